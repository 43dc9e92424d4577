#pragma once
// toolkit: the program's own layer over the toolkit, for window code only:
// this hand-over, the string conversions, the small shared painters and the
// input-method hooks.
//
// The one way work goes from a worker thread to the GUI thread. A window
// keeps a Gui_Handover; a worker posts to it a call with copies of what it
// has and never waits. The call runs on the GUI thread, unless the
// handover was closed by then (its window has gone) or, for a call tagged
// with a generation, the handover's generation has moved on since: a stale
// call is dropped unrun.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class Gui_Handover {
    struct State {
        std::atomic<bool> open{true};
        std::atomic<std::uint64_t> generation{0};
        // Held while a call is queued and while the handover closes, so
        // that no post is on its way to the application once close() has
        // returned: a worker that outlives its window (a thumbnail's
        // decode) may post while the program ends and the application goes.
        std::mutex queuing;
    };

public:
    // What a worker posts through. Any thread, also while and after the
    // handover's owner goes: a copy keeps nothing of the window alive, and
    // once the handover is closed its posts are dropped.
    class Sender {
    public:
        Sender() = default; // posts nothing

        // Runs `work` on the GUI thread while the handover is open.
        void post(std::function<void()> work) const;
        // Runs `work` on the GUI thread while the handover is open and its
        // generation is still `generation`.
        void post(std::uint64_t generation, std::function<void()> work) const;
        std::uint64_t generation() const;

    private:
        friend class Gui_Handover;
        explicit Sender(std::shared_ptr<State> state) : state(std::move(state)) {}
        void queue(bool tagged, std::uint64_t generation, std::function<void()> work) const;

        std::shared_ptr<State> state;
    };

    Gui_Handover() = default;
    // Closes: a window's member goes before the window does.
    ~Gui_Handover() { close(); }
    Gui_Handover(const Gui_Handover&) = delete;
    Gui_Handover& operator=(const Gui_Handover&) = delete;

    // Any thread, as through a Sender.
    void post(std::function<void()> work) const { sender_.post(std::move(work)); }
    void post(std::uint64_t generation, std::function<void()> work) const
    {
        sender_.post(generation, std::move(work));
    }
    std::uint64_t generation() const { return sender_.generation(); }
    Sender sender() const { return sender_; }

    // GUI thread. Moving the generation on drops every call tagged with an
    // earlier one; next_generation() returns the new one. set_generation
    // serves a worker that numbers its jobs itself.
    std::uint64_t next_generation() { return ++sender_.state->generation; }
    void set_generation(std::uint64_t generation) { sender_.state->generation = generation; }
    // Nothing posted runs any more, whenever it was posted.
    void close()
    {
        std::lock_guard<std::mutex> lock(sender_.state->queuing);
        sender_.state->open = false;
    }

private:
    Sender sender_{std::make_shared<State>()};
};
