#pragma once
// What a player reports its state through. The wall makes one for each
// player; the player keeps it for its lifetime and calls set_state from the
// GUI thread or from its own threads.

#include "toolkit/gui_handover.h"

#include <atomic>
#include <cstdint>

class wx_Video_Controller;

constexpr int PLAYER_STOPPED = 0;
constexpr int PLAYER_PAUSED = 1;
constexpr int PLAYER_PLAYING = 2;

struct Video_Controller_Link {
    explicit Video_Controller_Link(wx_Video_Controller* controller);

    // Stores the state at once; with a control bar, posts the report to
    // the GUI thread and returns without waiting for it.
    void set_state(int new_state);
    int get_state() const;

    wx_Video_Controller* const controller; // not owned; may be null
    std::atomic<int> state{PLAYER_STOPPED};
    // The bar's generation when it attached this link's player; 0 before.
    // The bar moves on with every attachment, so the report of a player no
    // longer attached switches nothing.
    std::atomic<std::uint64_t> attachment{0};
    // The bar's hand-over, taken on the GUI thread: posts through it are
    // dropped once the bar has gone.
    const Gui_Handover::Sender reports;
};
