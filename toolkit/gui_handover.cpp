#include "toolkit/gui_handover.h"

#include <wx/app.h>

void Gui_Handover::Sender::post(std::function<void()> work) const
{
    queue(false, 0, std::move(work));
}

void Gui_Handover::Sender::post(std::uint64_t generation, std::function<void()> work) const
{
    queue(true, generation, std::move(work));
}

std::uint64_t Gui_Handover::Sender::generation() const
{
    return state ? state->generation.load() : 0;
}

// The call is queued on the application, which outlives every window, so
// posting never touches a window that may be going on the GUI thread; the
// shared state decides on the GUI thread whether the call still runs. The
// generation is not looked at before: a worker that numbers its own jobs
// may post before the GUI thread has made that number the current one.
void Gui_Handover::Sender::queue(bool tagged, std::uint64_t generation,
                                 std::function<void()> work) const
{
    if (!state || !work)
        return;
    std::lock_guard<std::mutex> lock(state->queuing);
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !state->open)
        return;
    app->CallAfter([state = state, tagged, generation, work = std::move(work)] {
        if (state->open && (!tagged || state->generation == generation))
            work();
    });
}
