#pragma once
// The program's options: only the help option means anything.

#include <cstdio>
#include <string>
#include <vector>

enum class Command_Line_Result {
    RUN,        // start the program
    HELP,       // -h or --help
    BAD_OPTION, // an option the parser does not know (it has complained on stderr)
};

// Parses the process's arguments (argument 0 is the program). Arguments that
// are not options are ignored.
Command_Line_Result parse_command_line(const std::vector<std::string>& arguments);

void print_usage(FILE* out);
