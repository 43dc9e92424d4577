// The bookmark file's round trip (see round_trip.h).

#include "panes/bookmarks/corvid_db.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/round_trip.h"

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
    start_round_trip_target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    check_round_trip(data, size, load_and_save);
    return 0;
}
