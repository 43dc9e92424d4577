#pragma once
// The control bar under the wall: previous, play/pause, stop and next, the
// download progress with the play position, time and title, and a second
// row with close, the size modes, download and bookmark. It shows the
// wall's selected player: at once when the player is attached or stops,
// and every 500 ms from its own thread while that player's values change.

#include "client/video_entry.h"
#include "player/player_phase.h"
#include "player/video_controller_view.h"
#include "toolkit/gui_handover.h"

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
    void attach_player(wx_Flash_Player* player, Video_Controller_Link* link);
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

    // What links post their players' reports through; its generation
    // counts attachments.
    Gui_Handover::Sender report_sender() const { return handover.sender(); }
    // Any thread: a player's state changed, which may start or end the
    // attached player's updates.
    void wake_update_thread();
    // The attached player's report of its new state.
    void show_reported_state(int state);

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
    void on_left_click(wxMouseEvent& event);
    void run(Video_Controller_Action action);
    void refresh_area(const Layout_Rect& area);
    void show_attached_player();
    // Under `mutex`: what was read or reported of the player so far is
    // stale, and dropped when it arrives.
    void renew_attachment();
    Player_Reading read_player();

    void update_thread_main();
    // One pass; true while the attached player's values may still change.
    bool poll_player(bool forget_posted);
    void show_polled(int play_ms, int duration, int percent);

    wx_TV_Wall* const wall;
    Video_Controller_Icons icons;
    Video_Controller_View view;
    Video_Entry entry;
    int drawn_width = 0; // the width the click table follows

    // Guards the three below; an attachment moves the hand-over's
    // generation under it, so a pass tags its values with their player's.
    std::recursive_mutex mutex;
    wx_Flash_Player* player = nullptr;
    Video_Controller_Link* link = nullptr;
    bool local_file = false; // the attached player plays a local file

    // The update pass's own: what it posted last, for which attachment.
    Player_Reading posted;
    std::uint64_t posted_generation = 0;

    std::mutex thread_mutex;
    std::condition_variable thread_signal;
    bool stop_requested = false;
    bool poll_wanted = false; // something changed: look again
    bool polling = false;
    std::thread thread;

    // Its generation counts attachments: what was posted for a player
    // attached before the current one is dropped.
    Gui_Handover handover;
};
