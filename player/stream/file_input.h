#pragma once
// The "file" source: a local file named by a "file:///" address.

#include "player/stream/input_source.h"

#include <cstdio>
#include <memory>
#include <string>

class File_Input : public Input_Source {
public:
    // The address loses its first 8 characters (the "file:///" prefix); the
    // rest is a UTF-8 path. Null when that file cannot be opened for reading.
    static std::unique_ptr<File_Input> open(const std::string& url);
    ~File_Input() override;

    int read_packet(std::uint8_t* buffer, int size) override;
    // AVSEEK_SIZE answers the file's size.
    std::int64_t seek(std::int64_t offset, int whence) override;

private:
    explicit File_Input(FILE* file) : file(file) {}
    FILE* file;
};
