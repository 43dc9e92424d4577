// Whatever a settings file holds, what is read from it is saved so that it
// reads back the same: load, save, load again, save again, and the two
// saved files are byte for byte the same.

#include "core/config/ide_config.h"
#include "core/os/paths.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_files.h"

#include <cstdio>

namespace {

// Loads `from` into sections of their own (dropped with the last object)
// and saves them to `to`.
void load_and_save(const std::string& from, const std::string& to)
{
    IDE_Config config;
    FUZZ_CHECK(config.load(from.c_str()));
    FUZZ_CHECK(config.write(to.c_str()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::freopen("/dev/null", "w", stdout); // parse errors are reported there
    set_config_directory(fuzz_directory()); // holds no corvid.xml
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string input = fuzz_directory() + "/input.xml";
    const std::string first = fuzz_directory() + "/first.xml";
    const std::string second = fuzz_directory() + "/second.xml";
    write_whole_file(input, std::string(reinterpret_cast<const char*>(data), size));
    load_and_save(input, first);
    load_and_save(first, second);
    FUZZ_CHECK(read_whole_file(first) == read_whole_file(second));
    return 0;
}
