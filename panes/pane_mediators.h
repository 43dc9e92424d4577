#pragma once
// Browsing, bookmarks and downloads: the Video List, Video Box and Video
// Download panes, which reach each other only through the frame.
//
// The frame's mediators as the panes see them. The main frame implements
// them and forwards each call to the pane that owns the work.

#include <string>
#include <vector>

struct Video_Entry;

class Pane_Mediators {
public:
    virtual void search_videos(const std::string& query, int start_index, int order) = 0;
    virtual void search_author(const std::string& author, int start_index) = 0;
    // Runs the request whose results the list shows again from `start_index`.
    virtual void repeat_request(int start_index) = 0;
    virtual void show_results(const std::string& title, const std::vector<Video_Entry>& results,
                              int page, int total) = 0;
    virtual void play_video(const Video_Entry& video) = 0;
    virtual void add_bookmark(const Video_Entry& video) = 0;
    virtual void download_video(const std::string& url, const std::string& title) = 0;

protected:
    // Not deleted through this interface: the frame is a window.
    ~Pane_Mediators() = default;
};
