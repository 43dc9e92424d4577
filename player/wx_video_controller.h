#pragma once
// The control bar under the wall: previous, play/pause, stop and next, the
// download progress with the play position, time and title, and a second
// row with close, the size modes, download and bookmark. It shows the
// wall's selected player: at once when the player is attached or stops,
// and every 500 ms from its own thread while that player's values change.

#include "client/video_entry.h"
#include "player/player_phase.h"
#include "player/video_controller_view.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <wx/window.h>

class wx_Flash_Player;
class wx_TV_Wall;
struct Video_Controller_Link;

class wx_Video_Controller : public wxWindow {
public:
    wx_Video_Controller(wxWindow* parent, wx_TV_Wall* wall);
    ~wx_Video_Controller() override;

    // The player the bar shows and acts on, with the link it reports
    // through (null, null: none). The bar shows the player as it is now;
    // only that link's reports switch the play/pause icon. The entry set
    // last gives the title.
    void attach_player(wx_Flash_Player* player, const Video_Controller_Link* link);
    void set_entry(const Video_Entry& video);
    void set_play_icon(bool pause);
    void set_play_time(int seconds, int duration);
    void set_download_progress(int percent);
    // Ends the update pass; the destructor does it when no one did.
    void stop_update_thread();

    // Held around anything that may destroy the attached player, since the
    // update pass queries that player under it. Recursive: the wall's
    // close runs under it and attaches the next player from inside.
    std::recursive_mutex& player_mutex() { return mutex; }

    wx_Flash_Player* attached_player();
    const Video_Controller_View& shown() const { return view; }
    const Video_Entry& shown_entry() const { return entry; }
    // True while the update pass looks at the player every 500 ms; false
    // while it waits for something to change.
    bool is_polling();

private:
    // The attached player's values, read under `mutex`.
    struct Player_Reading {
        int state = 0;
        Player_Phase phase = Player_Phase::stopped;
        int play_ms = -1;
        int duration = 0;
        int download_percent = 0;
        bool operator==(const Player_Reading& other) const;
    };

    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_state_report(wxThreadEvent& event);
    void run(Video_Controller_Action action);
    void refresh_area(const Layout_Rect& area);
    void show_attached_player();
    Player_Reading read_player();

    void wake_update_thread();
    void update_thread_main();
    // One pass; true while the attached player's values may still change.
    bool poll_player(bool forget_posted);
    void show_polled(std::uint64_t generation, int play_ms, int duration, int percent);

    wx_TV_Wall* const wall;
    Video_Controller_Icons icons;
    Video_Controller_View view;
    Video_Entry entry;
    int drawn_width = 0; // the width the click table follows
    std::uint64_t attached_link_id = 0; // GUI thread only; 0: none

    std::recursive_mutex mutex; // guards the four below
    wx_Flash_Player* player = nullptr;
    const Video_Controller_Link* link = nullptr;
    bool local_file = false; // the attached player plays a "file:///" address
    std::uint64_t generation = 0; // counts attachments; stale polls are dropped

    // The update pass's own: what it posted last, for which attachment.
    Player_Reading posted;
    std::uint64_t posted_generation = 0;

    std::mutex thread_mutex;
    std::condition_variable thread_signal;
    bool stop_requested = false;
    bool poll_wanted = false; // something changed: look again
    bool polling = false;
    std::thread thread;
};
