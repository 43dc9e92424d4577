#pragma once
// The round trip of a file the program reads and writes: whatever the file
// holds, what was read from it is saved so that it reads back the same.
// The input is loaded and saved, the saved file loaded and saved again, and
// the two saved files must be byte for byte the same.

#include <cstddef>
#include <cstdint>
#include <string>

// Loads the file `from` into a store of its own and saves it to `to`.
using Load_And_Save = void (*)(const std::string& from, const std::string& to);

// For LLVMFuzzerInitialize: parse errors (reported on standard output) out
// of sight, and a configuration directory of its own that holds no file, in
// /dev/shm where there is one (saves flush to disk).
void start_round_trip_target();

// For LLVMFuzzerTestOneInput.
void check_round_trip(const std::uint8_t* data, size_t size, Load_And_Save load_and_save);
