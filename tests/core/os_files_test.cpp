/*
 * Tests the UTF-8 wrappers for mkdir, fopen, stat, rename, unlink and directory listing, using
 * non-ASCII paths inside a temporary directory. The integer-returning wrappers give 0 on success
 * and -1 on failure, the opening ones give null on failure, and the listing yields each entry's
 * name with a numeric type.
 */
#include "core/os/directory.h"
#include "core/os/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

TEST(Os_Files, WrappersTakeNonAsciiPathsUnchanged)
{
    Temp_Dir dir;
    const std::string folder = dir / "Ünïcödé 目录";
    const std::string file = folder + "/видео файл.flv";
    const std::string renamed = folder + "/名前 ✓.flv";

    ASSERT_EQ(utf8_mkdir(folder.c_str()), 0);
    EXPECT_EQ(utf8_mkdir(folder.c_str()), -1) << "a directory that exists";

    FILE* out = utf8_fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fputs("FLV", out);
    fclose(out);

    struct stat record;
    ASSERT_EQ(utf8_stat(file.c_str(), &record), 0);
    // is_regular_file_mode tells the file from the directory, and the size matches the three bytes
    // written.
    EXPECT_TRUE(is_regular_file_mode(record.st_mode));
    EXPECT_EQ(record.st_size, 3);
    ASSERT_EQ(utf8_stat(folder.c_str(), &record), 0);
    EXPECT_FALSE(is_regular_file_mode(record.st_mode));

    ASSERT_EQ(utf8_rename(file.c_str(), renamed.c_str()), 0);
    EXPECT_EQ(read_file(renamed), "FLV");
    EXPECT_EQ(utf8_unlink(renamed.c_str()), 0);
    // The second unlink fails because the file is already gone.
    EXPECT_EQ(utf8_unlink(renamed.c_str()), -1);
}

TEST(Os_Files, FailuresLeaveTheStatRecordAlone)
{
    Temp_Dir dir;
    struct stat record;
    // st_size is prefilled so the test can see that a failed stat leaves the caller's record
    // untouched.
    record.st_size = 12345;
    EXPECT_EQ(utf8_stat((dir / "missing").c_str(), &record), -1);
    EXPECT_EQ(record.st_size, 12345);
    EXPECT_EQ(utf8_fopen((dir / "missing/x").c_str(), "rb"), nullptr);
    EXPECT_EQ(utf8_rename((dir / "a").c_str(), (dir / "b").c_str()), -1);
}

TEST(Os_Directory, ListsEveryEntryWithItsType)
{
    Temp_Dir dir;
    ASSERT_TRUE(write_file(dir / "clip ä.flv", "x"));
    ASSERT_EQ(utf8_mkdir((dir / "sub 日本").c_str()), 0);
    // The plain symlink call from unistd.h gives the listing an entry that points at a directory.
    ASSERT_EQ(symlink((dir / "sub 日本").c_str(), (dir / "link").c_str()), 0);

    Utf8_Dir* listing = utf8_opendir(dir.path().c_str());
    ASSERT_NE(listing, nullptr);
    std::map<std::string, int> types;
    while (Utf8_Dir_Entry* entry = utf8_readdir(listing))
        types[entry->name] = entry->type;
    EXPECT_EQ(utf8_closedir(listing), 0);

    // The listing includes "." and "..". The link is reported with the same type number as the
    // directory it points to, and the regular file with a different one.
    const std::map<std::string, int> expected = {
        {".", 12}, {"..", 12}, {"clip ä.flv", 8}, {"sub 日本", 12}, {"link", 12},
    };
    EXPECT_EQ(types, expected);
}

TEST(Os_Directory, MissingDirectoryGivesNull)
{
    Temp_Dir dir;
    EXPECT_EQ(utf8_opendir((dir / "nothing here").c_str()), nullptr);
    ASSERT_TRUE(write_file(dir / "plain", "x"));
    // A path that names a regular file is not a directory, so listing it also gives null.
    EXPECT_EQ(utf8_opendir((dir / "plain").c_str()), nullptr);
}
