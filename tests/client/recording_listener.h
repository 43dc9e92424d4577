#pragma once
// A feed listener that records every call, for the client tests.

#include "client/youtube_client_event.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Every field of the entry, one line, for comparisons that show what differs.
std::string describe(const Video_Entry& entry);
std::vector<std::string> describe(const std::vector<Video_Entry>& entries);

class Recording_Listener : public YouTube_Client_Event {
public:
    void on_status(const std::string& text) override;
    void on_total_results(int total) override;
    void on_start_index(int index) override;
    void on_entry(const Video_Entry& entry) override;
    void on_finished(int status) override;

    // "status Search....", "total 12", "start 1", "entry <id>", "finished 0".
    std::vector<std::string> calls() const;
    std::vector<Video_Entry> entries() const;
    // Waits until `count` calls have been recorded; false at the deadline.
    bool wait_for_calls(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(30));
    bool wait_for_finished(int count = 1, std::chrono::milliseconds deadline = std::chrono::seconds(30));

    // Run inside the matching call, on the calling thread, before it is
    // recorded: a waiter that sees the call also sees what the hook did.
    std::function<void(const Video_Entry&)> entry_hook;
    std::function<void()> finished_hook;

private:
    void record(const std::string& call);

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> recorded;
    std::vector<Video_Entry> kept;
    int finished = 0;
};
