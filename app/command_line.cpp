/*
 * Turns the raw process arguments into the strings the option parser reads, then tells start-up
 * whether to run, show help, or stop on an unknown option. command_line_arguments re-encodes each
 * argument one UTF-8 sequence at a time through the registry's encoding. parse_command_line hands
 * those copies to getopt_long, and print_usage writes the fixed help text.
 */
#include "app/command_line.h"

#include "core/encoding/character_encoding_registry.h"
#include "core/text/utf8.h"

#include <getopt.h>
#include <memory>

namespace {

std::string utf8_argument(Character_Encoding& utf8, const std::string& argument)
{
    std::string out;
    for (size_t pos = 0; pos < argument.size();) {
        // The sequence length chooses how many bytes go to the decoder. The result of the last
        // feed is taken as the character.
        const size_t length = utf8_sequence_length(argument, pos);
        // The reset comes before every sequence, so a broken sequence leaves no decoder state
        // behind for the next one.
        utf8.reset();
        int code = 0;
        for (size_t i = 0; i < length; ++i)
            code = utf8.feed_byte(static_cast<unsigned char>(argument[pos + i]));
        char bytes[CHARACTER_ENCODING_MAX_BYTES];
        // A code of 0 means no complete character was decoded. In that case, and also when
        // write_char writes nothing, the original bytes of the sequence are copied.
        const int written = code ? utf8.write_char(code, bytes) : 0;
        if (written > 0)
            out.append(bytes, written);
        else
            out.append(argument, pos, length);
        pos += length;
    }
    return out;
}

} // namespace

std::vector<std::string> command_line_arguments(const std::vector<std::string>& arguments)
{
    // find hands over an object that the unique_ptr deletes. If the registry has no UTF-8
    // encoding, the arguments come back unchanged.
    std::unique_ptr<Character_Encoding> utf8(character_encoding_registry().find("UTF-8"));
    if (!utf8)
        return arguments;
    std::vector<std::string> converted;
    for (const std::string& argument : arguments)
        converted.push_back(utf8_argument(*utf8, argument));
    return converted;
}

Command_Line_Result parse_command_line(const std::vector<std::string>& arguments)
{
    // getopt_long permutes its vector: hand it copies.
    std::vector<std::string> copies = command_line_arguments(arguments);
    // argv points into the buffers of the copies, so copies must outlive the parse. The null entry
    // ends the array, as getopt expects.
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    static const option long_options[] = {
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    optind = 0; // a full re-initialisation, so the parser may run more than once
    for (;;) {
        // The only options are -h and --help. An unknown option returns '?', and getopt reports it
        // on stderr. Any other return value just lets the loop go on.
        int option = getopt_long(static_cast<int>(copies.size()), argv.data(), "h",
                                 long_options, nullptr);
        if (option == -1)
            return Command_Line_Result::RUN;
        if (option == 'h')
            return Command_Line_Result::HELP;
        if (option == '?')
            return Command_Line_Result::BAD_OPTION;
    }
}

void print_usage(FILE* out)
{
    static const char* const lines[] = {
        "NAME",
        "",
        "    Corvid - Watch YouTube Video",
        "",
        "SYNOPSIS",
        "",
        "     corvid [OPTION]...",
        "",
        "DESCRIPTION",
        "",
        "  --help",
        "          Show this help information.",
        "",
        "CONTACT",
        "",
        "    Corvid is made by Quillon.",
        "",
        "    Send questions and reports to Quillon.",
    };
    // Each entry is written followed by a newline, and empty entries give blank lines.
    for (const char* line : lines)
        std::fprintf(out, "%s\n", line);
}
