/*
 * Checks the parser's results on argument lists, and runs the built program with a temporary HOME
 * to check that help and a bad option print the exact usage text and exit before the settings
 * directory is created. Raw argument bytes must also reach the parser unchanged.
 */
#include "app/command_line.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Exact standard output expected both for help and after a bad option.
const char* const USAGE =
    "NAME\n"
    "\n"
    "    Corvid - Watch YouTube Video\n"
    "\n"
    "SYNOPSIS\n"
    "\n"
    "     corvid [OPTION]...\n"
    "\n"
    "DESCRIPTION\n"
    "\n"
    "  --help\n"
    "          Show this help information.\n"
    "\n"
    "CONTACT\n"
    "\n"
    "    Corvid is made by Quillon.\n"
    "\n"
    "    Send questions and reports to Quillon.\n";

} // namespace

TEST(Command_Line, ParserResults)
{
    struct Case {
        std::vector<std::string> arguments;
        Command_Line_Result result;
    } cases[] = {
        {{"corvid"}, Command_Line_Result::RUN},
        {{"corvid", "clip.flv", "ще один"}, Command_Line_Result::RUN},
        {{"corvid", "-h"}, Command_Line_Result::HELP},
        {{"corvid", "--help"}, Command_Line_Result::HELP},
        {{"corvid", "file", "--help"}, Command_Line_Result::HELP},
        {{"corvid", "--hel"}, Command_Line_Result::HELP}, // an unambiguous prefix
        {{"corvid", "-x"}, Command_Line_Result::BAD_OPTION},
        {{"corvid", "--bogus"}, Command_Line_Result::BAD_OPTION},
        {{"corvid", "--", "-h"}, Command_Line_Result::RUN},
    };
    // Bad options make the parser complain on standard error; the capture keeps test output quiet,
    // and the captured text is discarded.
    testing::internal::CaptureStderr();
    // Each failure is labelled by the last argument. A help option after a file operand still
    // gives HELP, while anything after "--" is an operand, so "--" followed by "-h" gives RUN.
    for (const Case& c : cases)
        EXPECT_EQ(parse_command_line(c.arguments), c.result) << c.arguments.back();
    testing::internal::GetCapturedStderr();
}

TEST(Command_Line, HelpPrintsTheUsageAndStartsNothing)
{
    for (const char* option : {"-h", "--help"}) {
        Temp_Dir home;
        Program_Result result = run_program({CORVID_EXE, option}, {{"HOME", home.path()}});
        EXPECT_EQ(result.exit_code, 0) << option;
        EXPECT_EQ(result.out, USAGE) << option;
        EXPECT_EQ(result.err, "") << option;
        // Since no settings directory appears under HOME, help exited before start-up created one.
        EXPECT_FALSE(path_exists(home / ".corvid")) << option;
    }
}

TEST(Command_Line, UnknownOptionComplainsThenPrintsTheUsage)
{
    Temp_Dir home;
    Program_Result result =
        run_program({CORVID_EXE, "--bogus"}, {{"HOME", home.path()}, {"DISPLAY", std::nullopt}});
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find("unrecognized option '--bogus'"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, USAGE);
    EXPECT_FALSE(path_exists(home / ".corvid"));
}

TEST(Command_Line, ArgumentsReachTheParserByteForByte)
{
    const std::vector<std::string> arguments = {
        "/opt/corvid/corvid",
        "/home/ann/видео/日本語 clip.flv",
        "/home/ann/clip\xE9\xFF.flv", // Latin-1 bytes in a name: not UTF-8
        "broken \xE4\xB8 and \xC3(",
        "\xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF",
    };
    // The arguments must come back byte for byte, including sequences that are not valid UTF-8.
    EXPECT_EQ(command_line_arguments(arguments), arguments);

    std::vector<std::string> with_help = arguments;
    with_help.push_back("--help");
    EXPECT_EQ(parse_command_line(arguments), Command_Line_Result::RUN);
    EXPECT_EQ(parse_command_line(with_help), Command_Line_Result::HELP);
}
