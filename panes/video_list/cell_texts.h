#pragma once
// The texts a result cell shows for its entry, each cut on a character
// boundary to the length of a drawn line.

#include <string>

struct Video_Entry;

struct Cell_Texts {
    std::string duration; // "01:05"
    std::string author;   // "Author: name"
    std::string views;    // "View: 1,234"
    std::string rating;   // "Rating: 4.37"
};

// The texts of `entry`, with the translated formats of the labels.
Cell_Texts cell_texts_of(const Video_Entry& entry);
