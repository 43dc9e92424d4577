#pragma once
// The Video Box pane's listener on the client worker. It collects one
// request's report on the worker thread and, when the request ends, hands
// a copy of it to the pane. Only the worker thread touches what it holds.

#include "client/youtube_client_event.h"
#include "panes/video_box/client_results.h"

class Video_Box_Panel;
class YouTube_Client_Thread;

class Video_Box_Client_Event final : public YouTube_Client_Event {
public:
    explicit Video_Box_Client_Event(Video_Box_Panel* panel) : panel(panel) {}
    // The worker that calls this listener, set before its first request:
    // it numbers the requests.
    void set_worker(const YouTube_Client_Thread* client_thread) { worker = client_thread; }

    void on_status(const std::string& text) override;
    void on_total_results(int total) override;
    void on_start_index(int index) override;
    void on_entry(const Video_Entry& entry) override;
    void on_finished(int status) override;

private:
    Video_Box_Panel* panel;
    const YouTube_Client_Thread* worker = nullptr;
    Client_Results collected;
};
