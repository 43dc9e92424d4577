// Whatever a bookmark file holds, what is read from it is saved so that it
// reads back the same: load, save, load again, save again, and the two
// saved files are byte for byte the same.

#include "core/os/paths.h"
#include "panes/bookmarks/corvid_db.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_files.h"

#include <cstdio>

namespace {

void load_and_save(const std::string& from, const std::string& to)
{
    Corvid_DB bookmarks;
    FUZZ_CHECK(bookmarks.count() == 0);
    FUZZ_CHECK(bookmarks.load(from.c_str()));
    FUZZ_CHECK(bookmarks.write(to.c_str()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::freopen("/dev/null", "w", stdout); // parse errors are reported there
    set_config_directory(fuzz_directory()); // holds no bookmark.xml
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
