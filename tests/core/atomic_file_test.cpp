#include "core/os/atomic_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

size_t entry_count(const std::string& directory)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++count;
    return count;
}

} // namespace

TEST(AtomicFileTest, CreatesAndReplacesWholeFiles)
{
    Temp_Dir dir;
    const std::string path = dir / "settings.xml";
    EXPECT_TRUE(write_file_atomically(path, std::string("first\0version", 13)));
    EXPECT_EQ(read_file(path), std::string("first\0version", 13));
    EXPECT_TRUE(write_file_atomically(path, "second"));
    EXPECT_EQ(read_file(path), "second");
    EXPECT_TRUE(write_file_atomically(path, ""));
    EXPECT_EQ(read_file(path), "");
    EXPECT_EQ(entry_count(dir.path()), 1u);
}

TEST(AtomicFileTest, KeepsPermissionsAndLinks)
{
    Temp_Dir dir;
    const std::string real = dir / "real.xml";
    const std::string link = dir / "link.xml";
    ASSERT_TRUE(write_file(real, "old"));
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(symlink("real.xml", link.c_str()), 0);

    EXPECT_TRUE(write_file_atomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(read_file(real), "new");
    struct stat status;
    ASSERT_EQ(stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(entry_count(dir.path()), 2u);
}

TEST(AtomicFileTest, UnwritablePlacesFailAndLeaveNothingBehind)
{
    Temp_Dir dir;
    ASSERT_TRUE(write_file(dir / "plain", "unchanged"));
    ASSERT_TRUE(std::filesystem::create_directory(dir / "folder"));
    ASSERT_TRUE(write_file(dir / "folder/inside", "kept"));
    const std::vector<std::string> unwritable = {
        dir / "missing/file.xml", // no such directory
        dir / "plain/file.xml",   // the directory is a file
        dir / "folder",               // the target is a directory
    };
    for (const std::string& path : unwritable)
        EXPECT_FALSE(write_file_atomically(path, "content")) << path;
    EXPECT_EQ(read_file(dir / "plain"), "unchanged");
    EXPECT_EQ(read_file(dir / "folder/inside"), "kept");
    EXPECT_EQ(entry_count(dir.path()), 2u);
    EXPECT_EQ(entry_count(dir / "folder"), 1u);
}
