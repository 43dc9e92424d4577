#pragma once
// The round trip of a file the program reads and writes: whatever the file
// holds, what was read from it is saved so that it reads back the same.
// round_trip.cpp is the fuzzer's side: it loads and saves the input, loads
// and saves the saved file again, and checks that the two saved files are
// byte for byte the same. Parse errors (reported on standard output) are
// kept out of sight, and the configuration directory is one of its own that
// holds no file, in /dev/shm where there is one (saves flush to disk).

#include <string>

// Each target defines it: loads the file `from` into a store of its own and
// saves that store to `to`.
void load_and_save(const std::string& from, const std::string& to);
