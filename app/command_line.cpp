#include "app/command_line.h"

#include <getopt.h>

Command_Line_Result parse_command_line(const std::vector<std::string>& arguments)
{
    // getopt_long permutes its vector: hand it copies.
    std::vector<std::string> copies(arguments);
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
    for (const char* line : lines)
        std::fprintf(out, "%s\n", line);
}
