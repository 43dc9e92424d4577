#include "player/video_controller_link.h"

#include "player/wx_video_controller.h"

wxDEFINE_EVENT(EVT_PLAYER_STATE_REPORT, wxThreadEvent);

namespace {

std::uint64_t next_link_id()
{
    static std::atomic<std::uint64_t> last_id{0};
    return ++last_id;
}

} // namespace

Video_Controller_Link::Video_Controller_Link(wx_Video_Controller* controller)
    : controller(controller), id(next_link_id())
{
}

void Video_Controller_Link::set_state(int new_state)
{
    state.store(new_state);
    if (!controller)
        return;
    // A queued event, not a call into the bar: the bar's window work runs
    // on the GUI thread, and the toolkit drops the event if the bar has
    // been destroyed by then.
    auto* report = new wxThreadEvent(EVT_PLAYER_STATE_REPORT);
    report->SetInt(new_state);
    report->SetExtraLong(static_cast<long>(id));
    wxQueueEvent(controller, report);
}

int Video_Controller_Link::get_state() const
{
    return state.load();
}
