#pragma once
// Directory listing by UTF-8 path, in the shape of a POSIX listing: every
// entry (including "." and "..") once, then null.

#include <cstdint>

struct Utf8_Dir_Entry {
    long inode = 0;     // always 0
    long offset = 0;    // always 0
    unsigned short record_length = 0; // always 0
    uint8_t type = 0;   // UTF8_DIR_FILE, or UTF8_DIR_FILE | UTF8_DIR_DIRECTORY_BIT
    char name[256] = {}; // UTF-8, NUL-terminated
};

constexpr uint8_t UTF8_DIR_FILE = 8;
constexpr uint8_t UTF8_DIR_DIRECTORY_BIT = 4;
constexpr uint8_t UTF8_DIR_DIRECTORY = UTF8_DIR_FILE | UTF8_DIR_DIRECTORY_BIT;

struct Utf8_Dir;

// Null when the directory cannot be opened. The caller owns the handle until
// utf8_closedir.
Utf8_Dir* utf8_opendir(const char* path);
// The next entry, or null at the end. The entry lives in the handle and is
// overwritten by the next call.
Utf8_Dir_Entry* utf8_readdir(Utf8_Dir* dir);
int utf8_closedir(Utf8_Dir* dir);
