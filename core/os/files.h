#pragma once
// core/os: the platform layer. Files, directories, paths, processes and
// system services, as POSIX calls by UTF-8 path.
//
// File calls by UTF-8 path. Paths are handed to the system unchanged: the
// file system takes UTF-8 bytes as they are, so no conversion can lose a
// character. Failures are the system call's own (null or -1, errno set).

#include <cstdio>
#include <sys/stat.h>

FILE* utf8_fopen(const char* path, const char* mode);
int utf8_stat(const char* path, struct stat* out);
int utf8_rename(const char* old_path, const char* new_path);
int utf8_unlink(const char* path);
int utf8_mkdir(const char* path);

// True when `mode` (from utf8_stat) describes a regular file.
inline bool is_regular_file_mode(unsigned mode) { return (mode & 0xF000) == 0x8000; }
