#pragma once
// The account host's login reply: lines of "Name=value" separated by CR
// and LF characters.

#include <string>

// The first line that starts with "Auth=" (ignoring ASCII case), whole and
// as written, up to its line end; empty when there is none.
std::string find_token_line(const std::string& reply);
