/*
 * Tests how start-up derives HOME, picks and creates the configuration directory, removes save
 * temporaries left behind, and reads the install directory from the environment. The fixture
 * records HOME, HOMEDRIVE, HOMEPATH and the configuration directory when it is built and restores
 * them in TearDown, because each case changes process-wide state.
 */
#include "app/startup_environment.h"
#include "core/os/paths.h"
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// An empty optional unsets the variable, so restoring also brings back a variable that was absent
// at the start.
void set_or_unset(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

std::optional<std::string> get(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Keeps the process environment and configuration directory as they were.
class Startup_Environment : public testing::Test {
protected:
    void TearDown() override
    {
        set_or_unset("HOME", home);
        set_or_unset("HOMEDRIVE", drive);
        set_or_unset("HOMEPATH", path);
        set_config_directory(config);
    }
    // Captured when the fixture is constructed, before the test body changes anything.
    std::optional<std::string> home = get("HOME"), drive = get("HOMEDRIVE"), path = get("HOMEPATH");
    std::string config = config_directory;
};

} // namespace

TEST_F(Startup_Environment, HomeAndConfigurationDirectory)
{
    Temp_Dir dir;
    ASSERT_TRUE(write_file(dir / "placeholder", ""));
    ASSERT_EQ(mkdir((dir / "existing").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir / "existing/.corvid").c_str(), 0777), 0);
    ASSERT_TRUE(write_file(dir / "existing/.corvid/corvid.xml", "kept"));

    struct Case {
        const char* what;
        std::optional<std::string> home, drive, path;
        std::optional<std::string> expected_home;
        std::string expected_config;
    } cases[] = {
        {"HOME set", dir / "a", dir.path(), "/zzz", dir / "a", dir / "a/.corvid"},
        {"HOME from HOMEDRIVE and HOMEPATH", std::nullopt, dir.path(), "/b", dir / "b",
         dir / "b/.corvid"},
        {"HOME unset, HOMEPATH unset", std::nullopt, dir.path(), std::nullopt, std::nullopt,
         "config"},
        {"HOME unset, HOMEDRIVE unset", std::nullopt, std::nullopt, "/c", std::nullopt, "config"},
        {"directory already there", dir / "existing", std::nullopt, std::nullopt,
         dir / "existing", dir / "existing/.corvid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.home) {
            // EEXIST is accepted because the "existing" case's HOME was created above.
            ASSERT_TRUE(mkdir(c.home->c_str(), 0777) == 0 || errno == EEXIST);
        } else if (c.drive && c.path) {
            // HOMEDRIVE and HOMEPATH are joined by plain concatenation, which is the directory
            // HOME is expected to become.
            ASSERT_EQ(mkdir((*c.drive + *c.path).c_str(), 0777), 0);
        }
        set_or_unset("HOME", c.home);
        set_or_unset("HOMEDRIVE", c.drive);
        set_or_unset("HOMEPATH", c.path);
        // Resets to the relative fallback before each case, so a case without a HOME is seen to
        // keep it.
        set_config_directory("config");

        // Example: with HOME unset, HOMEDRIVE set to dir and HOMEPATH to /b, HOME becomes dir/b
        // and the configuration directory becomes dir/b/.corvid; if either part is missing, HOME
        // stays unset and the directory stays "config".
        derive_home_directory();
        init_config_directory();

        EXPECT_EQ(get("HOME"), c.expected_home);
        EXPECT_EQ(std::string(config_directory), c.expected_config);
        // Only cases with a HOME create a directory, and the relative fallback must not be
        // created.
        if (c.expected_config != "config") {
            EXPECT_TRUE(path_exists(c.expected_config));
        }
    }
    // The settings file that was already there survives untouched.
    EXPECT_EQ(read_file(dir / "existing/.corvid/corvid.xml"), "kept");
    EXPECT_FALSE(path_exists("config")) << "nothing is created without HOME";
}

TEST_F(Startup_Environment, StartUpRemovesTemporariesThatKilledSavesLeft)
{
    Temp_Dir dir;
    ASSERT_EQ(mkdir((dir / ".corvid").c_str(), 0777), 0);
    // This process's id: a file of that name was left by an earlier one.
    const std::string leftover = "corvid.xml.tmp-" + std::to_string(getpid()) + "-4";
    ASSERT_TRUE(write_file(dir / (".corvid/" + leftover), "half a save"));
    ASSERT_TRUE(write_file(dir / ".corvid/corvid.xml", "kept"));
    // A file of the same name outside the configuration directory must survive, so the clean-up
    // stays inside that directory.
    ASSERT_TRUE(write_file(dir / leftover, "not in the configuration directory"));
    setenv("HOME", dir.path().c_str(), 1);

    init_config_directory();

    EXPECT_FALSE(path_exists(dir / (".corvid/" + leftover)));
    EXPECT_EQ(read_file(dir / ".corvid/corvid.xml"), "kept");
    EXPECT_TRUE(path_exists(dir / leftover));
}

TEST_F(Startup_Environment, EmptyHomeCountsAsSet)
{
    setenv("HOME", "", 1);
    setenv("HOMEDRIVE", "/nowhere", 1);
    setenv("HOMEPATH", "/x", 1);
    derive_home_directory();
    // An empty HOME is kept as it is, not rebuilt from HOMEDRIVE and HOMEPATH.
    EXPECT_EQ(get("HOME"), std::optional<std::string>(""));
}

TEST(Install_Directory, ComesFromTheEnvironment)
{
    setenv("CORVID_INSTALL_DIR", "/opt/corvid ä", 1);
    EXPECT_EQ(read_install_dir(), "/opt/corvid ä");
    unsetenv("CORVID_INSTALL_DIR");
    EXPECT_EQ(read_install_dir(), "");
}
