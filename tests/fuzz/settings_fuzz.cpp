// The settings file's round trip (see round_trip.h).

#include "core/config/ide_config.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/round_trip.h"

// The sections are the process's own while an object lives, and are
// dropped with the last one.
void load_and_save(const std::string& from, const std::string& to)
{
    IDE_Config config;
    FUZZ_CHECK(config.load(from.c_str()));
    FUZZ_CHECK(config.write(to.c_str()));
}
