/*
 * Walks the reply line by line, skipping each run of CR and LF so empty lines are never examined,
 * and returns the first line that begins with the token prefix.
 */
#include "client/login_reply.h"

#include "core/text/ascii_case.h"

namespace {

const char TOKEN_PREFIX[] = "Auth=";
const size_t TOKEN_PREFIX_LENGTH = sizeof TOKEN_PREFIX - 1;

} // namespace

std::string find_token_line(const std::string& reply)
{
    size_t pos = reply.find_first_not_of("\r\n");
    while (pos != std::string::npos) {
        size_t line_end = reply.find_first_of("\r\n", pos);
        if (line_end == std::string::npos)
            line_end = reply.size();
        // A line shorter than "Auth=" cannot match and is skipped.
        if (line_end - pos >= TOKEN_PREFIX_LENGTH
            && ascii_prefix_ignoring_case(reply.c_str() + pos, TOKEN_PREFIX, TOKEN_PREFIX_LENGTH))
            return reply.substr(pos, line_end - pos);
        pos = reply.find_first_not_of("\r\n", line_end);
    }
    return std::string();
}
