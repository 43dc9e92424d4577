#pragma once
// What a player reports its state through. The wall makes one for each
// player; the player keeps it for its lifetime and calls set_state from the
// GUI thread or from its own threads.

#include <atomic>
#include <cstdint>
#include <wx/event.h>

class wx_Video_Controller;

constexpr int PLAYER_STOPPED = 0;
constexpr int PLAYER_PAUSED = 1;
constexpr int PLAYER_PLAYING = 2;

// Queued to the control bar for every report: GetInt() is the state,
// GetExtraLong() the reporting link's id.
wxDECLARE_EVENT(EVT_PLAYER_STATE_REPORT, wxThreadEvent);

struct Video_Controller_Link {
    explicit Video_Controller_Link(wx_Video_Controller* controller);

    // Stores the state at once; with a control bar, queues the report to
    // the GUI thread and returns without waiting for it.
    void set_state(int new_state);
    int get_state() const;

    wx_Video_Controller* const controller; // not owned; may be null
    std::atomic<int> state{PLAYER_STOPPED};
    // Never reused, so a report that arrives after its player has gone
    // cannot be taken for another player's.
    const std::uint64_t id;
};
