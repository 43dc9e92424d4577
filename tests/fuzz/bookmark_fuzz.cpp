// The bookmark file's round trip (see round_trip.h).

#include "stores/bookmarks/corvid_db.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/round_trip.h"

void load_and_save(const std::string& from, const std::string& to)
{
    Corvid_DB bookmarks; // reads the configuration directory's file: none
    FUZZ_CHECK(bookmarks.count() == 0);
    FUZZ_CHECK(bookmarks.load(from.c_str()));
    FUZZ_CHECK(bookmarks.write(to.c_str()));
}
