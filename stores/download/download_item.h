#pragma once
// One download of the download list: what is fetched, into which file, and
// how far it got.

#include <atomic>
#include <cstdint>
#include <string>

enum Download_State {
    DOWNLOAD_UNKNOWN = 0,     // a stored state text that was not recognised
    DOWNLOAD_STOPPED = 1,     // stopped, failed, or ended short of its size
    DOWNLOAD_DOWNLOADING = 2, // a transfer was asked for or is running
    DOWNLOAD_COMPLETED = 3,   // ended whole
};

// `state` and `video_filesize` are written by the item's worker thread
// while the GUI thread reads them. Copies take all six fields.
struct Download_Item {
    Download_Item() = default;
    Download_Item(const Download_Item& other) { *this = other; }
    Download_Item& operator=(const Download_Item& other)
    {
        state = other.state.load();
        last_state = other.last_state;
        video_url = other.video_url;
        video_title = other.video_title;
        video_filepath = other.video_filepath;
        video_filesize = other.video_filesize.load();
        return *this;
    }

    std::atomic<int> state{DOWNLOAD_UNKNOWN};
    int last_state = DOWNLOAD_UNKNOWN; // the state the row's button label shows
    std::string video_url;             // the video page address
    std::string video_title;           // UTF-8
    std::string video_filepath;        // UTF-8
    std::atomic<int64_t> video_filesize{-1}; // -1: no size announced yet
};
