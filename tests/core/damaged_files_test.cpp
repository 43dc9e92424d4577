/*
 * Tests how damaged files are kept aside before they are overwritten. keep_copy remembers the
 * bytes of a file. On the next ready_to_replace for that file, those bytes are written once to
 * file.bad, or to file.bad.1 when .bad is taken, before the call answers true. A refused file, or
 * one whose copy cannot be written, is never reported ready.
 */
#include "core/os/damaged_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

TEST(Damaged_Files, KeptBytesAreCopiedAsideOnceBeforeTheFirstReplace)
{
    Temp_Dir dir;
    const std::string file = dir / "corvid.xml";
    Damaged_Files damaged;
    EXPECT_TRUE(damaged.ready_to_replace(file)) << "a file read whole";

    // keep_copy only stores the bytes; nothing reaches the disk until ready_to_replace is asked
    // about the file.
    damaged.keep_copy(file, "<Quillon><sect");
    EXPECT_FALSE(path_exists(file + ".bad"));
    EXPECT_TRUE(damaged.ready_to_replace(file));
    EXPECT_EQ(read_file(file + ".bad"), "<Quillon><sect");
    // The copy was already written, so a second call makes no further one.
    EXPECT_TRUE(damaged.ready_to_replace(file));
    EXPECT_FALSE(path_exists(file + ".bad.1"));
}

TEST(Damaged_Files, EarlierCopiesStay)
{
    Temp_Dir dir;
    const std::string file = dir / "bookmark.xml";
    ASSERT_TRUE(write_file(file + ".bad", "first"));
    Damaged_Files damaged;
    damaged.keep_copy(file, "second");
    EXPECT_TRUE(damaged.ready_to_replace(file));
    EXPECT_EQ(read_file(file + ".bad"), "first");
    EXPECT_EQ(read_file(file + ".bad.1"), "second");
}

TEST(Damaged_Files, RefusedOrUncopyableFilesAreNotReplaced)
{
    Temp_Dir dir;
    Damaged_Files damaged;
    damaged.refuse(dir / "unreadable.xml");
    EXPECT_FALSE(damaged.ready_to_replace(dir / "unreadable.xml"));
    EXPECT_TRUE(damaged.ready_to_replace(dir / "other.xml"));

    // No copy can be written into a directory that is not there.
    const std::string nowhere = dir / "missing/bookmark.xml";
    // The copy stays pending after the failed write, and the file keeps being reported not ready.
    damaged.keep_copy(nowhere, "bytes");
    EXPECT_FALSE(damaged.ready_to_replace(nowhere));
    EXPECT_FALSE(damaged.ready_to_replace(nowhere)) << "still waiting for its copy";
}
