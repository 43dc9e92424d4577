/*
 * Checks remove_stale_cache_files. In a directory it removes files named corvid…flv, ignoring
 * case, and keeps other names and directories. A path that cannot be listed makes it remove
 * nothing.
 */
#include "player/stream/cache_files.h"
#include "core/os/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

TEST(Stream_Cache_Files, SweepRemovesOnlyLeftOverCacheFiles)
{
    Temp_Dir directory;
    struct Case {
        const char* name;
        bool removed;
    };
    const Case files[] = {
        {"corvid0000.flv", true},
        {"CORVID0007.FLV", true},
        {"corvid.flv", true},
        {"Corvid-old.Flv", true},
        {"corvid.txt", false},
        {"xcorvid0.flv", false},
        {"corvid.fl", false},
        {"corvid", false},
    };
    for (const Case& file : files)
        ASSERT_TRUE(write_file(directory / file.name, "x"));
    // A directory with a matching name shows the sweep removes files only.
    ASSERT_EQ(utf8_mkdir((directory / "corvid0001.flv").c_str()), 0);

    remove_stale_cache_files(directory.path().c_str());

    for (const Case& file : files)
        EXPECT_EQ(path_exists(directory / file.name), !file.removed) << file.name;
    EXPECT_TRUE(path_exists(directory / "corvid0001.flv")) << "a directory stays";
}

// A path that cannot be listed (missing, a file, a path through a file)
// removes nothing: not the cache file it may name, nor one beside it.
TEST(Stream_Cache_Files, SweepOfAPathThatCannotBeListedRemovesNothing)
{
    Temp_Dir directory;
    const std::string cache_file = directory / "corvid0000.flv";
    ASSERT_TRUE(write_file(cache_file, "x"));
    // Tried in turn: a missing path, the cache file itself, and a path through that file.
    for (const std::string& path : {directory / "missing", cache_file, cache_file + "/corvid"}) {
        SCOPED_TRACE(path);
        remove_stale_cache_files(path.c_str());
        EXPECT_TRUE(path_exists(cache_file));
        EXPECT_FALSE(path_exists(directory / "missing"));
    }
}
