#pragma once
// player: media playback. The windows are here: the centre pane, the wall,
// the control bar, player panels and screens; the engine is in the folders.
//
// The centre pane: the list of opened videos, the two mode buttons, the
// wall of players and the control bar under it. Every video to be played
// arrives here.

#include "client/video_entry.h"

#include <functional>
#include <string>
#include <wx/clntdata.h>
#include <wx/panel.h>

class wxBitmapButton;
class wxComboBox;
class wx_TV_Wall;
class wx_Video_Controller;

// What the pane hands on to the main frame.
struct Main_UI_Requests {
    std::function<void(const Video_Entry& video)> add_bookmark;
    std::function<void(const std::string& url, const std::string& title)> download_video;
};

// The client object of each item of the video list.
class wx_Video_List_Client_Data : public wxClientData {
public:
    explicit wx_Video_List_Client_Data(const std::string& video_url) : video_url(video_url) {}
    const std::string& get_video_url() const { return video_url; }

private:
    std::string video_url;
};

class Main_UI_Panel : public wxPanel {
public:
    Main_UI_Panel(wxWindow* parent, Main_UI_Requests requests);
    ~Main_UI_Panel() override;

    void play_video(const Video_Entry& video);
    // An untitled video is named by the user first; Cancel drops it.
    void bookmark_video(const Video_Entry& video);
    void download_video(const Video_Entry& video);
    // The first list item of the video's address; no selection event.
    void select_video(const Video_Entry& video);
    void remove_video(const Video_Entry& video);
    // The item of `old_video`'s address stands for `video` from now on.
    void replace_video(const Video_Entry& old_video, const Video_Entry& video);
    // Stops the control bar's update pass, then every player. Returns 1.
    int stop_all();

    wx_TV_Wall* get_wall() const { return wall; }
    wx_Video_Controller* get_controller() const { return controller; }
    wxComboBox* get_video_combo() const { return video_combo; }

private:
    void build_layout();
    int find_item(const std::string& video_url) const;
    void on_multi_view(wxCommandEvent& event);
    void on_single_view(wxCommandEvent& event);
    void on_video_selected(wxCommandEvent& event);

    Main_UI_Requests requests;
    wx_TV_Wall* wall = nullptr;
    wx_Video_Controller* controller = nullptr;
    wxComboBox* video_combo = nullptr;
    wxBitmapButton* multi_button = nullptr;
    wxBitmapButton* single_button = nullptr;
    bool stopped = false;
};

// The text of a video's list item: its title, the path of an untitled
// local file, or "Untitled".
std::string video_list_text(const Video_Entry& video);
