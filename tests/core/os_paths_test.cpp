/*
 * Tests the path helpers. normalize_path makes a path absolute against the working directory and
 * resolves ".", ".." and repeated slashes. split_path breaks a path into its non-empty parts.
 * find_application_file looks for a file under the directory of the application path.
 * get_current_directory_utf8 copies the working directory into a bounded buffer. In_Directory
 * switches the working directory for a test body and switches back when it goes out of scope.
 */
#include "core/os/paths.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs the test body in `dir` and goes back afterwards.
class In_Directory {
public:
    // The previous directory is read before chdir so the destructor can return to it. Failures are
    // recorded as test expectations rather than stopping the test.
    explicit In_Directory(const std::string& dir) : previous(current_directory())
    {
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~In_Directory() { EXPECT_EQ(chdir(previous.c_str()), 0); }

private:
    std::string previous;
};

std::string normalized(const std::string& path)
{
    std::string out;
    normalize_path(path, out);
    return out;
}

} // namespace

TEST(Os_Paths, NormalizePath)
{
    Temp_Dir dir;
    // Two nested directories let "../x" resolve from w/d to w/x.
    ASSERT_EQ(mkdir((dir / "w").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir / "w/d").c_str(), 0777), 0);
    In_Directory inside(dir / "w/d");
    const std::string cwd = current_directory();
    // The expectations are built from dir, so they only hold if the working directory reads back
    // as that same path.
    ASSERT_EQ(cwd, dir / "w/d");

    // Relative paths, "" and "." included, are joined to the working directory. ".." drops one
    // part but never climbs above the root, a trailing slash is dropped, and only '/' separates
    // parts. For example, "/a/../../../b" drops a, stays at the root twice, and leaves "/b".
    struct Case {
        std::string path, expected;
    } cases[] = {
        {"../x", dir / "w/x"},
        {"a/b", cwd + "/a/b"},
        {"", cwd},
        {".", cwd},
        {"/a/./b/../c.txt", "/a/c.txt"},
        {"/", "/"},
        {"//a//b//", "/a/b"},
        {"/../x", "/x"},           // ".." at the root stays at the root
        {"/a/../../../b", "/b"},
        {"/a\\b/c", "/a\\b/c"},    // a backslash is an ordinary byte
        {"/видео/./файл.flv", "/видео/файл.flv"},
        {"/" + std::string(5000, 'x') + "/y", "/" + std::string(5000, 'x') + "/y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalized(c.path), c.expected) << "path: " << c.path;

    std::string out = "kept:";
    normalize_path("/a", out);
    EXPECT_EQ(out, "kept:/a") << "appends to what the caller passed";
}

TEST(Os_Paths, SplitPath)
{
    // Empty parts from leading, repeated or trailing slashes are skipped, so "" and "/" add
    // nothing.
    struct Case {
        std::string path;
        std::vector<std::string> parts;
    } cases[] = {
        {"//a//b/", {"a", "b"}},
        {"", {}},
        {"/", {}},
        {"rel/x y/ä", {"rel", "x y", "ä"}},
        {std::string(2000, 'p'), {std::string(2000, 'p')}}, // never cut
    };
    for (const Case& c : cases) {
        // Each vector starts with "first" to show that parts are appended after what is already
        // there.
        std::vector<std::string> parts{"first"};
        split_path(c.path, parts);
        std::vector<std::string> expected{"first"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected) << "path: " << c.path;
    }
}

TEST(Os_Paths, FindApplicationFile)
{
    Temp_Dir dir;
    ASSERT_EQ(mkdir((dir / "icon").c_str(), 0777), 0);
    ASSERT_TRUE(write_file(dir / "icon/corvid-logo.ico", "icon"));
    ASSERT_EQ(mkdir((dir / "folder.ico").c_str(), 0777), 0);

    // The name is looked up under the directory of the application path, and only an existing
    // regular file is reported.
    struct Case {
        std::string application_path, name;
        std::vector<std::string> found;
    } cases[] = {
        {dir / "corvid", "icon/corvid-logo.ico", {dir / "icon/corvid-logo.ico"}},
        {dir / "corvid", "icon/missing.ico", {}},
        {dir / "corvid", "folder.ico", {}},          // a directory is not a file
        {"corvid", "icon/corvid-logo.ico", {}},      // no directory part
    };
    for (const Case& c : cases) {
        set_application_path(c.application_path);
        std::vector<std::string> found;
        find_application_file(c.name, found);
        EXPECT_EQ(found, c.found) << c.application_path << " + " << c.name;
    }
    // Resets the process-wide application path so later tests do not search this temporary
    // directory.
    set_application_path("");
}

TEST(Os_Paths, CurrentDirectoryIsCutOnCharacterBoundaries)
{
    Temp_Dir dir;
    const std::string named = dir / "ab日本";
    ASSERT_EQ(mkdir(named.c_str(), 0777), 0);
    In_Directory inside(named);

    char buffer[4096];
    // With ample room the whole directory comes back.
    ASSERT_NE(get_current_directory_utf8(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), named);

    // Each character is copied only while six bytes are left, so the text
    // never ends inside a character.
    const size_t base = dir.path().size() + 3; // ".../ab"
    // A character starting at byte p is copied only if size - p is at least 6. For size base+6,
    // six bytes remain at byte base, so 日 is copied whole and ends at base+3. Only three bytes
    // then remain, so 本 is left out.
    struct Case {
        size_t size, length;
    } cases[] = {
        {base + 4, base - 1}, {base + 5, base}, {base + 6, base + 3},
        {base + 8, base + 3}, {base + 9, base + 6},
    };
    for (const Case& c : cases) {
        std::vector<char> small(c.size, '#');
        // The buffer given is returned even when the text had to be cut.
        ASSERT_EQ(get_current_directory_utf8(small.data(), small.size()), small.data());
        EXPECT_EQ(std::string(small.data()), named.substr(0, c.length)) << "size " << c.size;
    }
}
