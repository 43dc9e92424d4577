#include "player/video_controller_link.h"

#include "player/wx_video_controller.h"

Video_Controller_Link::Video_Controller_Link(wx_Video_Controller* controller)
    : controller(controller), reports(controller ? controller->report_sender() : Gui_Handover::Sender())
{
}

void Video_Controller_Link::set_state(int new_state)
{
    state.store(new_state);
    if (!controller)
        return;
    // Posted, not a call into the bar: the bar's window work runs on the
    // GUI thread. Any player's change may start or end the attached one's
    // updates; only the attached player's report switches the icon.
    wx_Video_Controller* bar = controller;
    reports.post([bar] { bar->wake_update_thread(); });
    reports.post(attachment.load(), [bar, new_state] { bar->show_reported_state(new_state); });
}

int Video_Controller_Link::get_state() const
{
    return state.load();
}
