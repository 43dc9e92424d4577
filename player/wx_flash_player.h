#pragma once
// One player: a panel with its video screen, decoders and players, and a
// demux thread that opens a stream and feeds its packets to the decoders.

#include "player/player_phase.h"
#include "toolkit/gui_handover.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <wx/panel.h>

struct Video_Controller_Link;
class Playback_Engine;
class wx_Video_Screen;

class wx_Flash_Player : public wxPanel {
public:
    wx_Flash_Player(wxWindow* parent, Video_Controller_Link* controller_link);
    ~wx_Flash_Player() override;

    // Stops the stream, ends every thread and frees the decoders and
    // players. Called before the window is destroyed.
    bool destroy();

    // On the GUI thread. play: an empty address is refused; otherwise the
    // play is handed to the demux thread and play returns at once. A
    // service page ("http://", "https://") is resolved there first, a
    // "file:///" address is opened as it is; a play that cannot start stops
    // the panel by itself, its screen saying that the video cannot be
    // played until the next play.
    bool play(const std::string& url);
    void stop();
    void pause();
    void resume();
    void toggle_pause();
    void activate_audio();
    void resize(int width, int height);
    void get_video_size(int* width, int* height);

    // Safe from any thread, also while the panel stops.
    Player_Phase get_phase();
    int get_play_time();        // ms, -1 without a known duration
    int get_duration();         // s, 0 when stopped
    int get_received_bytes();   // -1 without a stream cache
    int get_content_length();   // -1 without a stream cache

private:
    void create_screen();
    void on_paint(wxPaintEvent& event);
    // The play ended by itself: played out, failed while reading, or never
    // opened its stream.
    void stop_at_end();
    void report(int state);
    // The state the panel reported last.
    int reported_state() const;

    Video_Controller_Link* const controller_link;
    wx_Video_Screen* screen = nullptr;
    // The decoders, players and demux thread; gone after destroy(). The
    // queries reach it under engine_mutex, so destroy() never pulls it
    // from under one.
    std::unique_ptr<Playback_Engine> engine;
    std::mutex engine_mutex;
    std::string current_url;
    // The play in progress, or the one that ended last, opened its stream.
    // Set on the demux thread, read on the GUI thread once it has ended.
    std::atomic<bool> stream_opened{false};
    // Its generation is the engine's number of the play in progress, 0
    // after a stop: the end of a play that a stop or a newer play
    // replaced is dropped.
    Gui_Handover handover;
};
