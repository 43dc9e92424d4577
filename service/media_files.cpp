/*
 * Lists the catalogue's media files and loads them. Media_Store's constructor reads each listed
 * video and thumbnail from its directory into memory once. After that, bytes hands out shared
 * read-only contents without touching the disk. A file that failed to read is stored as null, so
 * bytes gives null both for names it never listed and for unreadable ones.
 */
#include "service/media_files.h"

#include "core/os/files.h"

#include <cstdio>

const std::vector<Media_Video>& media_videos()
{
    // Each entry gives the file name, its sound codec and its length in seconds.
    static const std::vector<Media_Video> videos = {
        {"sound_mp3.flv", "mp3", 5},
        {"sound_nellymoser.flv", "nellymoser", 4},
        {"sound_pcm.flv", "pcm", 3},
        {"sound_adpcm.flv", "adpcm", 4},
    };
    return videos;
}

const std::vector<Media_Thumbnail>& media_thumbnails()
{
    static const std::vector<Media_Thumbnail> thumbnails = {
        {"thumbnail_large.jpg", 320, 240},
        {"thumbnail_small_1.jpg", 120, 90},
        {"thumbnail_small_2.jpg", 120, 90},
        {"thumbnail_small_3.jpg", 120, 90},
    };
    return thumbnails;
}

namespace {

// Reads in 64 KiB blocks until fread gives 0. Returns null when the file does not open or a read
// error occurred, so a partly read file is never kept.
std::shared_ptr<const std::string> read_whole_file(const std::string& path)
{
    FILE* stream = utf8_fopen(path.c_str(), "rb");
    if (!stream)
        return nullptr;
    auto content = std::make_shared<std::string>();
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        content->append(buffer, count);
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed)
        return nullptr;
    return content;
}

} // namespace

Media_Store::Media_Store(const std::string& directory) : directory(directory)
{
    // Every listed name gets an entry, holding null when the read failed.
    for (const Media_Video& video : media_videos())
        files[video.file] = read_whole_file(path(video.file));
    for (const Media_Thumbnail& thumbnail : media_thumbnails())
        files[thumbnail.file] = read_whole_file(path(thumbnail.file));
}

// Joins the directory and the name with "/" and checks nothing. The service also reports this path
// as a video's file.
std::string Media_Store::path(const std::string& file) const
{
    return directory + "/" + file;
}

std::shared_ptr<const std::string> Media_Store::bytes(const std::string& file) const
{
    auto found = files.find(file);
    return found == files.end() ? nullptr : found->second;
}
