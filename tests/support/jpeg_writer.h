#pragma once
// JPEGs written from their quantized coefficients, for the pictures
// FFmpeg's encoder cannot write: progressive ones of any progression,
// four colours, restart markers. Its Huffman tables give one symbol a
// one-bit code (DC: no difference; AC: a coefficient of 1 right after the
// last) and every other symbol nine bits (DC: five).

#include <functional>
#include <string>
#include <vector>

struct Jpeg_Scan {
    std::vector<int> components; // indexes into the plan's components
    int first = 0;               // Ss, Se: the coefficients (zigzag order)
    int last = 63;
    int high = 0; // Ah, Al: the point transforms before and after
    int low = 0;
};

struct Jpeg_Plan {
    int width = 0;
    int height = 0;
    struct Sampling {
        int horizontal;
        int vertical;
    };
    std::vector<Sampling> components; // 1 to 4; ids are 1, 2, ...
    bool progressive = false;
    std::vector<Jpeg_Scan> scans; // sequential: one scan of all components when empty
    int restart_interval = 0;     // in MCUs; 0: no restart markers
    int quantizer = 8;            // every quantization table entry
    // The quantized coefficient `k` (zigzag order) of the block at
    // (`x`, `y`) of component `c`, counted in blocks.
    std::function<int(int c, int x, int y, int k)> coefficient;
};

std::string write_jpeg(const Jpeg_Plan& plan);

// libjpeg's progression for three colours (ten scans, refinement
// included).
std::vector<Jpeg_Scan> libjpeg_progression();

// A segment: marker, length, `data`.
std::string jpeg_segment(unsigned marker, const std::string& data);
