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

// The arguments the option parser reads: each written out character by
// character through the registry's UTF-8 encoding (the arguments as they
// are when it has none). A byte that starts no UTF-8 character is kept as
// it is, so no path loses a byte.
std::vector<std::string> command_line_arguments(const std::vector<std::string>& arguments);

void print_usage(FILE* out);
