/*
 * One scratch directory per process for the round-trip fuzzers, made on first use under /dev/shm
 * when it exists or else /tmp and removed at exit; whole files are read and written in binary, and
 * a failed write stops the fuzzer.
 */
#include "tests/fuzz/fuzz_files.h"

#include "tests/fuzz/fuzz_check.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

std::string make_directory()
{
    std::string pattern = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                          "/corvid-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    return pattern;
}

void remove_directory()
{
    std::error_code ignored;
    std::filesystem::remove_all(fuzz_directory(), ignored);
}

} // namespace

const std::string& fuzz_directory()
{
    static const std::string directory = make_directory();
    // Registered only after directory is built, so at exit remove_directory runs before that
    // string is destroyed and can still ask fuzz_directory for it.
    static const bool cleanup_registered = std::atexit(remove_directory) == 0;
    (void)cleanup_registered;
    return directory;
}

std::string read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_whole_file(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    FUZZ_CHECK(out.good());
}
