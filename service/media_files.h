#pragma once
// The media the build makes for the catalogue (service/CMakeLists.txt makes
// the same files): one FLV per sound codec and a few thumbnails, each
// shared by many catalogue entries.

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Media_Video {
    const char* file;
    const char* sound; // "mp3", "nellymoser", "pcm", "adpcm"
    int seconds;
};

struct Media_Thumbnail {
    const char* file;
    int width;
    int height;
};

const std::vector<Media_Video>& media_videos();
// The first is the large one; the rest are small.
const std::vector<Media_Thumbnail>& media_thumbnails();

// The generated files, read once when the store is made.
class Media_Store {
public:
    explicit Media_Store(const std::string& directory);

    // The bytes of `file`; none when it could not be read.
    std::shared_ptr<const std::string> bytes(const std::string& file) const;
    std::string path(const std::string& file) const;

private:
    std::string directory;
    std::map<std::string, std::shared_ptr<const std::string>> files;
};
