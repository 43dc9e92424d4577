#pragma once
// panes/download: the "Video Download" pane. The download list's canvas and
// its rows; the items, their workers and the stored list are in
// stores/download.
//
// The "Video Download" pane: the download list, and the save dialog that
// adds a video to it.

#include <string>
#include <wx/panel.h>

class Download_List_Canvas;
class Pane_Mediators;

class Video_Download_Panel : public wxPanel {
public:
    // The frame's mediators call the pane; the pane needs nothing of it.
    Video_Download_Panel(wxWindow* parent, Pane_Mediators* frame);

    // Asks where to save the video at `url` and adds the download; true
    // when the user chose a file, whether or not the list took it. A local
    // file ("file:///") is not downloaded.
    bool download_video(const std::string& url, const std::string& title);
    // Saves the list and stops every download; from the frame's close.
    void shutdown();

    Download_List_Canvas* get_canvas() const { return canvas; }

private:
    void create_canvas();

    Download_List_Canvas* canvas = nullptr;
};
