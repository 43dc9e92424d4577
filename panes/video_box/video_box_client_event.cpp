#include "panes/video_box/video_box_client_event.h"

#include "client/youtube_client_thread.h"
#include "panes/video_box/video_box_panel.h"

// The pane shows no status text.
void Video_Box_Client_Event::on_status(const std::string&)
{
}

void Video_Box_Client_Event::on_total_results(int total)
{
    collected.total = total;
}

void Video_Box_Client_Event::on_start_index(int index)
{
    collected.start_index = index;
}

void Video_Box_Client_Event::on_entry(const Video_Entry& entry)
{
    collected.entries.push_back(entry);
}

// Every request ends here, whether its transfer succeeded or not. The
// start index carries over to the next request; the total and the entries
// start again from nothing.
void Video_Box_Client_Event::on_finished(int status)
{
    collected.failed = status != REQUEST_SUCCEEDED;
    collected.request_number = worker ? worker->running_request_number() : 0;
    panel->on_client_finished(collected);
    collected.entries.clear();
    collected.total = 0;
}
