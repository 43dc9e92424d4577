#pragma once

#include <expat.h>

// Prints the parser's error with its position for the developer
// ("<message> at line L, column C").
void report_xml_parse_error(XML_Parser parser);
