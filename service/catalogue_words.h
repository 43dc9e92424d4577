#pragma once
// The words the generated catalogue is made of. Titles mix accented Latin,
// Cyrillic, Greek and CJK text and XML's special characters, and every
// title holds one of five topic words, so that a search for a topic finds
// more than a page of fifty.

#include <cstddef>
#include <string>

constexpr size_t catalogue_size = 300;

std::string catalogue_title(size_t index);
std::string catalogue_author(size_t index);
std::string catalogue_category(size_t index);
std::string catalogue_keywords(size_t index);
