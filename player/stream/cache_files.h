#pragma once
// The temporary files that stream caches fill: "corvidNNNN.flv" in the
// configuration directory, one per open stream, deleted at its close.

#include <cstdint>
#include <cstdio>
#include <string>

// Deletes from `directory` every file (not a directory) whose name begins
// with "corvid" and ends with ".flv", ignoring case: what earlier runs left
// behind. A directory that cannot be listed is left alone.
void remove_stale_cache_files(const char* directory);

// Creates a new cache file, opened for writing and reading, under the first
// free name from corvid0000.flv to corvid0999.flv in the configuration
// directory, and stores its path in `path`. The first call of the process
// sweeps stale files first. Names are taken under one process-wide lock and
// created exclusively, so two caches never share a file. Null (and `path`
// untouched) when every name is taken or the file cannot be created.
FILE* create_cache_file(std::string& path);

// Bytes free to an unprivileged user on the file system that holds `file`;
// -1 when that cannot be known.
std::int64_t free_disk_bytes(FILE* file);
