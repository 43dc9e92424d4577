#pragma once
// Percent-encoding of request targets and form bodies.

#include <map>
#include <string>

// Query or form keys and values, decoded; of a key given twice the first
// value counts.
using Query = std::map<std::string, std::string>;

// Decodes each "%XX"; a "%" without two hexadecimal digits stays as it is,
// and "+" stays a plus (clients escape a plus as %2B).
std::string percent_decode(const std::string& text);

// Escapes every byte but letters, digits and "-._~".
std::string percent_escape(const std::string& text);

// Parses "a=1&b=2" (a query or a form body).
Query parse_query(const std::string& text);

// The value of `key`, or `fallback` when absent.
std::string query_value(const Query& query, const std::string& key,
                        const std::string& fallback = std::string());

// Splits a request target in origin form into its decoded path and query.
void split_target(const std::string& target, std::string& path, Query& query);
