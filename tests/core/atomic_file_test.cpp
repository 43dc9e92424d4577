#include "core/os/atomic_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

size_t entry_count(const std::string& directory)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++count;
    return count;
}

std::vector<std::string> entry_names(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::string& path)
{
    struct stat status;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; a failed stat yields 0, which no expectation here accepts.
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Saves `content` over `path` in a child process that the system kills
// (SIGXFSZ) at its first write past a few bytes: a save killed mid-way.
void save_killed_mid_way(const std::string& path, const std::string& content)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ is reset to its default action so that exceeding the limit kills the child
        // instead of only failing the write; the parent then checks that the child died of that
        // signal.
        signal(SIGXFSZ, SIG_DFL);
        // A 16-byte soft and hard limit lets the save create its temporary but stops it long
        // before the 100000-byte contents are written.
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        write_file_atomically(path, content);
        // _exit skips the test framework's exit handlers in the child; it is reached only if the
        // save survives the limit, and the parent then fails on the exit status.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
}

} // namespace

TEST(AtomicFileTest, CreatesAndReplacesWholeFiles)
{
    Temp_Dir dir;
    const std::string path = dir / "settings.xml";
    // The length argument keeps the embedded NUL, so all 13 bytes must round-trip; an empty save
    // must leave an empty file, and a single entry at the end means no temporary was left.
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

    // Saving through a symlink must replace the file it points at, keep the link itself, and keep
    // the target's 0600 mode; two entries mean no temporary remains.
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
    // Two entries, plain and folder, with folder still holding only inside: each failed save left
    // no temporary and changed nothing.
    EXPECT_EQ(entry_count(dir.path()), 2u);
    EXPECT_EQ(entry_count(dir / "folder"), 1u);
}

TEST(AtomicFileTest, ASaveKilledMidWayLeavesOnlyATemporaryAsPrivateAsTheFile)
{
    Temp_Dir dir;
    const std::string path = dir / "corvid.xml";
    ASSERT_TRUE(write_file(path, "old"));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    for (int save = 0; save < 20; ++save)
        save_killed_mid_way(path, std::string(100000, 'x'));

    EXPECT_EQ(read_file(path), "old");
    const std::vector<std::string> names = entry_names(dir.path());
    // Each of the 20 killed saves leaves one temporary, so there are 21 entries; each temporary
    // must carry the 0600 of the file it would replace rather than a wider default.
    ASSERT_EQ(names.size(), 21u);
    for (const std::string& name : names) {
        if (name != "corvid.xml") {
            EXPECT_EQ(mode_of(dir / name), 0600u) << name;
        }
    }
    // Every child has ended, so the sweep removes all 20 temporaries and keeps the real file.
    remove_leftover_temporaries(dir.path());
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>{"corvid.xml"});
}

TEST(AtomicFileTest, OnlyLeftoversOfEndedProcessesAreRemoved)
{
    Temp_Dir dir;
    // A process id that no process has: one of a child that has ended.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    // waitpid reaps the child, so its id names a process that has ended.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended);
    const std::string own = std::to_string(getpid());
    // Each removed name matches "<base>.tmp-<pid>-<digits>" with an ended pid; the sweeping
    // process's own id counts as ended too, since a file under it must come from an earlier
    // process.
    const std::vector<std::string> removed = {
        "corvid.xml.tmp-" + gone + "-0", "bookmark.xml.tmp-" + gone + "-17",
        "corvid.xml.bad.tmp-" + gone + "-3",
        "corvid.xml.tmp-" + own + "-2", // an earlier process of the same id
    };
    // Each kept name breaks the pattern in one way: pid 1, which is running; no counter; an empty
    // or non-digit counter; an empty pid; an empty base name; or text after the counter.
    const std::vector<std::string> kept = {
        "corvid.xml", "corvid.xml.tmp-1-0", // the first process runs
        "corvid.xml.tmp-" + gone, "corvid.xml.tmp-" + gone + "-", "corvid.xml.tmp-" + gone + "-x",
        "corvid.xml.tmp--1", ".tmp-" + gone + "-0", "notes.tmp", "corvid.xml.tmp-" + gone + "-0.txt",
    };
    for (const std::string& name : removed)
        ASSERT_TRUE(write_file(dir / name, "x"));
    for (const std::string& name : kept)
        ASSERT_TRUE(write_file(dir / name, "x"));
    // A directory and a symlink with matching names must be kept, so only regular files are swept.
    ASSERT_TRUE(std::filesystem::create_directory(dir / ("folder.tmp-" + gone + "-1")));
    ASSERT_EQ(symlink("corvid.xml", (dir / ("link.tmp-" + gone + "-1")).c_str()), 0);
    Temp_Dir elsewhere;
    ASSERT_TRUE(write_file(elsewhere / ("corvid.xml.tmp-" + gone + "-0"), "x"));

    remove_leftover_temporaries(dir.path());

    std::vector<std::string> expected = kept;
    expected.push_back("folder.tmp-" + gone + "-1");
    expected.push_back("link.tmp-" + gone + "-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entry_names(dir.path()), expected);
    EXPECT_EQ(entry_names(elsewhere.path()).size(), 1u) << "only the directory named is swept";
}

TEST(AtomicFileTest, ANewFileHasTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    Temp_Dir dir;
    // With umask 022, a newly created file must get 0644.
    const mode_t previous_mask = umask(022);
    EXPECT_TRUE(write_file_atomically(dir / "new.xml", "x"));
    EXPECT_EQ(mode_of(dir / "new.xml"), 0644u);
    // Wider than the mask allows, and the mask does not narrow it.
    ASSERT_EQ(chmod((dir / "new.xml").c_str(), 0664), 0);
    // Replacing a 0664 file keeps 0664, which is wider than the mask allows, so an existing file's
    // mode carries over to the replacement instead of being recomputed from the umask.
    EXPECT_TRUE(write_file_atomically(dir / "new.xml", "y"));
    EXPECT_EQ(mode_of(dir / "new.xml"), 0664u);
    umask(previous_mask);
}
