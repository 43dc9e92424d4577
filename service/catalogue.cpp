/*
 * Builds catalogue_size videos once, at construction, and answers lookups over them. Each field of
 * an entry comes from catalogue_words or from number_for(index, salt), which mixes the index with
 * a per-field salt, so a given index always yields the same video. The constructor then draws an
 * id for each entry, retrying until it is unique, and records the entry's position in by_id. find,
 * search and uploads return pointers into entries, which nothing changes after construction.
 */
#include "service/catalogue.h"

#include "service/case_fold.h"
#include "service/catalogue_words.h"

#include <cstdint>
#include <set>

namespace {

// A fixed pseudo-random sequence, so that every run has the same catalogue.
uint64_t mixed(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

uint64_t number_for(size_t index, uint64_t salt)
{
    return mixed(mixed(salt) ^ index);
}

std::string characters_from(uint64_t bits, size_t count, const char* alphabet)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += alphabet[bits & 63];
        bits >>= 6;
    }
    return text;
}

const char id_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const char token_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Eleven characters, as the real service's ids have.
std::string video_id(size_t index, uint64_t salt)
{
    // Ten characters take 60 of the 64 bits, so the eleventh comes from the next salt's number.
    return characters_from(number_for(index, salt), 10, id_alphabet) +
           characters_from(number_for(index, salt + 1), 1, id_alphabet);
}

// A client that puts the token into a query unescaped sends "%3D" where
// the token holds the three characters "%3D", so it never gets the video.
std::string video_token(size_t index)
{
    // The token is 8 characters, '+', 8 more, '/' and then '%3D': 21 characters in all.
    uint64_t bits = number_for(index, 7);
    return characters_from(bits, 8, token_alphabet) + "+" +
           characters_from(number_for(index, 8), 8, token_alphabet) + "/" + "%3D";
}

std::string description_for(const Catalogue_Video& video)
{
    return video.title + "\n" + std::to_string(video.media->seconds) + " seconds of test picture, " +
           video.media->sound + " sound. Uploaded by " + video.author + " & friends.";
}

Catalogue_Video generated_video(size_t index)
{
    Catalogue_Video video;
    video.title = catalogue_title(index);
    video.folded_title = fold_case(video.title);
    video.author = catalogue_author(index);
    video.category = catalogue_category(index);
    video.keywords = catalogue_keywords(index);
    video.token = video_token(index);
    video.media = &media_videos()[index % media_videos().size()];
    // Runs from 1 to size - 1 and is never 0; it needs at least two thumbnails.
    video.small_thumbnail = 1 + index % (media_thumbnails().size() - 1);
    // 2006-01-01 and the following seven years.
    video.published = 1136073600 + static_cast<long long>(number_for(index, 2) % (7 * 365 * 86400ull));
    video.view_count = static_cast<int>(number_for(index, 3) % 50000000);
    // The divisor runs from 50 to 499: 1,000,000 views with a divisor of 200 give 5,000 favorites.
    video.favorite_count = video.view_count / static_cast<int>(50 + number_for(index, 4) % 450);
    video.comment_count = static_cast<int>(number_for(index, 5) % 20000);
    video.link_count = static_cast<int>(number_for(index, 9) % 700);
    video.response_count = static_cast<int>(number_for(index, 10) % 90);
    // Every seventeenth video has no rating yet.
    if (index % 17 != 16) {
        // Both values come from salt 6, so they rise and fall together. The average runs from 1.0
        // (remainder 0) to 5.0 (remainder 400000).
        video.rater_count = 1 + static_cast<int>(number_for(index, 6) % 10000);
        video.rating_average = 1.0 + static_cast<double>(number_for(index, 6) % 400001) / 100000.0;
    }
    // Comes after media is set, since the description reads its seconds and sound.
    video.description = description_for(video);
    return video;
}

} // namespace

Catalogue::Catalogue()
{
    std::set<std::string> ids;
    for (size_t index = 0; index < catalogue_size; ++index) {
        Catalogue_Video video = generated_video(index);
        // Tries salts 0, 16, 32 and so on, using each one's successor for the eleventh character,
        // so an id never draws on the salts 2 to 10 that other fields use. A failed insert means a
        // duplicate and forces another try.
        uint64_t salt = 0;
        do
            video.id = video_id(index, salt++ * 16);
        while (!ids.insert(video.id).second);
        by_id[video.id] = entries.size();
        entries.push_back(video);
    }
}

const Catalogue_Video* Catalogue::find(const std::string& id) const
{
    auto found = by_id.find(id);
    return found == by_id.end() ? nullptr : &entries[found->second];
}

Video_List Catalogue::search(const std::string& query) const
{
    if (const Catalogue_Video* named = find(query))
        return {named};
    std::vector<std::string> words;
    std::string folded = fold_case(query);
    // Splits on spaces only, and runs of spaces yield no empty words: '  Cat  Γάτα' gives 'cat'
    // and 'γάτα'.
    size_t start = 0;
    while (start < folded.size()) {
        size_t end = folded.find(' ', start);
        if (end == std::string::npos)
            end = folded.size();
        if (end > start)
            words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    Video_List found;
    for (const Catalogue_Video& video : entries) {
        bool all = true;
        // Each word is a substring test on the folded title, so 'cat' also matches titles holding
        // 'Cats & Dogs'.
        for (const std::string& word : words)
            all = all && video.folded_title.find(word) != std::string::npos;
        if (all)
            found.push_back(&video);
    }
    return found;
}

Video_List Catalogue::uploads(const std::string& author) const
{
    Video_List found;
    for (const Catalogue_Video& video : entries)
        if (video.author == author)
            found.push_back(&video);
    return found;
}

bool Catalogue::has_author(const std::string& author) const
{
    return !uploads(author).empty();
}
