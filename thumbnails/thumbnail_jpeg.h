#pragma once
// What of a JPEG thumbnail reaches the decoder: a JPEG rebuilt from the
// segments our own walk parsed and understood. FFmpeg's decoder skips
// bytes between segments, takes a second frame header, and reads Exif and
// colour profiles on its own (an Exif block that points to itself costs it
// minutes), so it never sees the body itself: no metadata, nothing out of
// place, no frame kind it is not meant to decode.

#include "thumbnails/body_bytes.h"
#include "thumbnails/thumbnail_header.h"

#include <cstdint>
#include <string>

// The tables an encoder defines, bounded by what encoders write, since
// the decoder builds each anew. libjpeg writes each quantization table
// once (there are four slots); twice that leaves room for an encoder that
// repeats them. Its progressive and optimized pictures carry before each
// scan the Huffman tables that scan uses: one for an AC scan, a DC table
// for each colour of a DC scan, two for each colour of a sequential scan.
// Four a scan, at the scan bound, is more than any encoder writes.
constexpr std::uint32_t JPEG_QUANTIZATION_TABLES_MAX = 8;
constexpr std::uint32_t JPEG_HUFFMAN_TABLES_MAX = 4 * THUMBNAIL_PROGRESSIVE_SCANS_MAX;
// A restart interval is written once, or again before a scan that
// changes it.
constexpr std::uint32_t JPEG_RESTART_INTERVALS_MAX = THUMBNAIL_PROGRESSIVE_SCANS_MAX;

// A progressive picture codes each coefficient first a few bits coarser
// (its point transform), then refines it a bit a scan, each refinement a
// pass over the coefficients of every block up to the last one set. The
// format allows 13 bits; libjpeg starts 2 bits coarser, mozjpeg 3.
constexpr unsigned JPEG_POINT_TRANSFORM_MAX = 3;

// The header of the JPEG `bytes` holds (they start with its SOI): its
// frame's size and its scans. UNKNOWN when a byte lies between segments, a
// marker is out of place or unknown, a segment is not understood, the
// frame is of a kind not decoded, or a bound on its tables is passed.
Picture_Header jpeg_header(const Body_Bytes& bytes);

// The JPEG in `body` rebuilt from its picture's segments alone into
// `kept`; false when jpeg_header() refuses it.
bool jpeg_for_decoding(const std::string& body, std::string& kept);
