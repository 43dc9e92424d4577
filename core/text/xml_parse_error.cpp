/*
 * Prints the expat parser's current error message, line and column to standard output, then
 * flushes so the report appears at once even when output is buffered.
 */
#include "core/text/xml_parse_error.h"

#include <cstdio>

void report_xml_parse_error(XML_Parser parser)
{
    std::printf("%s at line %u, column %u\n", XML_ErrorString(XML_GetErrorCode(parser)),
                static_cast<unsigned>(XML_GetCurrentLineNumber(parser)),
                static_cast<unsigned>(XML_GetCurrentColumnNumber(parser)));
    std::fflush(stdout);
}
