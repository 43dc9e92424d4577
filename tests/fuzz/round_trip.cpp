/*
 * Sets the round trip up once per process and runs it for each input: standard output goes to
 * /dev/null, a fresh directory made with mkdtemp becomes the configuration directory and is
 * removed at exit, then each input is written to input.xml, loaded and saved to first.xml, that is
 * loaded and saved to second.xml, and the two are compared.
 */
#include "tests/fuzz/round_trip.h"

#include "core/os/paths.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string directory;

void remove_directory()
{
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::string read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_whole_file(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::freopen("/dev/null", "w", stdout);
    std::string pattern = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                          "/corvid-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    // Every path a run uses is built from it, so it is set before any input arrives.
    directory = pattern;
    std::atexit(remove_directory);
    set_config_directory(directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string input = directory + "/input.xml";
    const std::string first = directory + "/first.xml";
    const std::string second = directory + "/second.xml";
    write_whole_file(input, reinterpret_cast<const char*>(data), size);
    load_and_save(input, first);
    load_and_save(first, second);
    // The input itself may hold anything; only a file the program wrote must survive its own load
    // and save unchanged.
    FUZZ_CHECK(read_whole_file(first) == read_whole_file(second));
    return 0;
}
