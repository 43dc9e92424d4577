/*
 * Derives each entry's words from its index alone. The index picks one of five topics (index mod
 * 5) and a round (index div 5). The round chooses the translation, the adjective and one of six
 * title templates. Every template includes the topic's English word, and the category and keywords
 * come from the same topic, so an entry's text fields agree with each other.
 */
#include "service/catalogue_words.h"

#include <vector>

namespace {

struct Topic {
    const char* word;
    const char* category;
    std::vector<const char*> translations;
};

const std::vector<Topic>& topics()
{
    static const std::vector<Topic> list = {
        {"Penguin", "Animals", {"Pingüino", "Пингвин", "企鹅", "Πιγκουίνος"}},
        {"Cat", "Pets", {"Chat noir", "Кошка", "猫", "Γάτα"}},
        {"Train", "Autos", {"Tren de vapor", "Поезд", "電車", "Τρένο"}},
        {"Guitar", "Music", {"Guitarra eléctrica", "Гитара", "吉他", "Κιθάρα"}},
        {"Ocean", "Travel", {"Océan Atlantique", "Океан", "海洋", "Ωκεανός"}},
    };
    return list;
}

const std::vector<const char*>& adjectives()
{
    static const std::vector<const char*> list = {
        "Funny", "Amazing", "Tiny",    "Sleepy",    "Brave", "Happy",
        "Curious", "Lost",  "Épatant", "Glückliche", "Dancing", "Wild",
    };
    return list;
}

const Topic& topic_of(size_t index)
{
    return topics()[index % topics().size()];
}

// The round: how many times the topics have come round before `index`.
size_t round_of(size_t index)
{
    return index / topics().size();
}

} // namespace

std::string catalogue_title(size_t index)
{
    const Topic& topic = topic_of(index);
    size_t round = round_of(index);
    std::string word = topic.word;
    std::string translation = topic.translations[round % topic.translations.size()];
    // Adding index mod 5 gives the five topics of one round different adjectives. Index 7 is Train
    // in round 1, so it gets translation 'Поезд' and adjective (7 + 2) mod 12 = 9, 'Glückliche'.
    // It uses template 1, which has no adjective, giving 'Train compilation #2 (Поезд)'.
    std::string adjective = adjectives()[(round * 7 + index % topics().size()) % adjectives().size()];
    std::string number = std::to_string(round + 1);
    switch (round % 6) {
    case 0:
        return adjective + " " + word + " — " + translation + " #" + number;
    case 1:
        return word + " compilation #" + number + " (" + translation + ")";
    case 2:
        return translation + ": " + adjective + " " + word + " at home #" + number;
    case 3:
        return "Cats & Dogs vs " + word + " <part " + number + "> " + translation;
    case 4:
        return word + " lesson in C++ — " + translation + " #" + number;
    default:
        return "Grandma's \"" + adjective + "\" " + word + " " + number + " · " + translation;
    }
}

std::string catalogue_author(size_t index)
{
    static const std::vector<const char*> authors = {
        "penguinpal", "railwaybuff", "catlady77", "oceanview",
        "strummer",   "liz",         "nightowl",  "quietcamera",
    };
    // One prolific author, so that an author's uploads fill more than a page.
    if (index % 3 == 0)
        return "corvidfan";
    // Indices divisible by 3 give corvidfan 100 of the 300 entries. The rest cycle through the
    // eight names: index 4 takes authors[(1 + 4) mod 8], 'liz'.
    return authors[(index / 3 + index) % authors.size()];
}

std::string catalogue_category(size_t index)
{
    return topic_of(index).category;
}

std::string catalogue_keywords(size_t index)
{
    const Topic& topic = topic_of(index);
    size_t round = round_of(index);
    // Uses round mod 12 for the adjective, unlike the title, so index 7 gives 'Train, Поезд,
    // Amazing'.
    return std::string(topic.word) + ", " + topic.translations[round % topic.translations.size()] +
           ", " + adjectives()[round % adjectives().size()];
}
