/*
 * Builds and runs ffmpeg command lines that generate FLV test files from lavfi sources. make_flv
 * takes a test pattern and a sine tone as inputs, encoding the picture with the flv encoder and
 * the sound with the chosen codec. make_flv_changing_size makes two such files and joins them with
 * the concat demuxer without re-encoding, removing its intermediate files whatever the outcome.
 */
#include "tests/support/flv_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

std::string number(double value)
{
    std::ostringstream text;
    // Default stream formatting: 2.0 becomes "2" and 0.5 stays "0.5".
    text << value;
    return text.str();
}

bool run_reporting(const std::vector<std::string>& arguments)
{
    Program_Result result = run_ffmpeg(arguments);
    if (result.exit_code != 0)
        std::fprintf(stderr, "ffmpeg failed (%d): %s\n", result.exit_code, result.err.c_str());
    return result.exit_code == 0;
}

} // namespace

std::string ffmpeg_program()
{
    const char* search = std::getenv("PATH");
    // With PATH unset only /usr/bin is searched; an empty entry means the current directory.
    std::istringstream folders(search ? search : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = (folder.empty() ? "." : folder) + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

Program_Result run_ffmpeg(const std::vector<std::string>& arguments)
{
    // -y overwrites an existing output; -v error leaves only errors on standard error.
    std::vector<std::string> command = {ffmpeg_program(), "-nostdin", "-v", "error", "-y"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program(command);
}

bool make_flv(const std::string& path, const Flv_Fixture& fixture)
{
    const std::string seconds = number(fixture.seconds);
    std::vector<std::string> arguments;
    if (fixture.video) {
        // -itsoffset applies to the next input only, delaying the pictures; their duration shrinks
        // by the same amount, so with 2 seconds and a 0.5 delay the pictures run 1.5 s from 0.5 s
        // and both streams end together.
        if (fixture.video_delay > 0)
            arguments.insert(arguments.end(), {"-itsoffset", number(fixture.video_delay)});
        arguments.insert(arguments.end(),
                         {"-f", "lavfi", "-i",
                          "testsrc=size=" + std::to_string(fixture.width) + "x"
                              + std::to_string(fixture.height) + ":rate=" + fixture.frame_rate
                              + ":duration=" + number(fixture.seconds - fixture.video_delay)});
    }
    if (fixture.audio)
        arguments.insert(arguments.end(),
                         {"-f", "lavfi", "-i",
                          "sine=frequency=" + std::to_string(fixture.tone_hz)
                              + ":sample_rate=" + std::to_string(fixture.sample_rate)
                              + ":duration=" + seconds});
    // Codec options come after all inputs, so they apply to the output.
    if (fixture.video)
        arguments.insert(arguments.end(), {"-c:v", "flv", "-b:v", "200k"});
    if (fixture.audio)
        arguments.insert(arguments.end(),
                         {"-c:a", fixture.audio_codec, "-ar", std::to_string(fixture.sample_rate),
                          "-ac", std::to_string(fixture.channels)});
    arguments.insert(arguments.end(), {"-f", "flv", path});
    return run_reporting(arguments);
}

bool make_flv_changing_size(const std::string& path, const Flv_Fixture& first,
                            int second_width, int second_height)
{
    Flv_Fixture second = first;
    second.width = second_width;
    second.height = second_height;
    const std::string first_part = path + ".1.flv";
    const std::string second_part = path + ".2.flv";
    const std::string list = path + ".parts";
    bool made = make_flv(first_part, first) && make_flv(second_part, second);
    if (made) {
        // The concat demuxer's list format; -safe 0 below lets it take any path.
        FILE* parts = std::fopen(list.c_str(), "w");
        made = parts && std::fprintf(parts, "file '%s'\nfile '%s'\n", first_part.c_str(),
                                     second_part.c_str()) > 0;
        if (parts)
            made = std::fclose(parts) == 0 && made;
    }
    // The join runs only if both parts and the list were written.
    made = made
        && run_reporting({"-f", "concat", "-safe", "0", "-i", list, "-c", "copy", "-f", "flv", path});
    // Removed whether or not the join worked.
    std::remove(first_part.c_str());
    std::remove(second_part.c_str());
    std::remove(list.c_str());
    return made;
}
