#pragma once
// A stand-in service serving its first video, and a fresh configuration
// directory for the cache files of each test.

#include "service/stand_in_service.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

class Stream_Test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves the video in `piece_size` pieces and then nothing more, until
    // the service stops.
    void stall_after(size_t piece_size);

    Stand_In_Service service;
    Temp_Dir config;
    std::string video_url;    // the stand-in's address of the video
    std::string video_bytes;  // the whole video as the service sends it

private:
    std::string previous_config_directory;
};

// Every byte a cache gives from its read position to its end, read in
// `chunk`-byte calls.
class Http_Stream_Cache;
std::string read_to_end(Http_Stream_Cache& cache, int chunk);

// Bytes on disk of `path`; -1 when it does not exist.
long long file_size(const std::string& path);
