#include "tests/client/recording_listener.h"

std::string describe(const Video_Entry& entry)
{
    return "id=" + entry.id + " published=" + std::to_string(entry.published)
        + " title=" + entry.title + " author_name=" + entry.author_name
        + " author_uri=" + entry.author_uri + " video_url=" + entry.video_url
        + " content=" + entry.content + " duration=" + std::to_string(entry.duration)
        + " thumbnail_url=" + entry.thumbnail_url
        + " thumbnail=" + std::to_string(entry.thumbnail_width) + "x"
        + std::to_string(entry.thumbnail_height) + " view_count="
        + std::to_string(entry.view_count) + " rating=" + std::to_string(entry.rating);
}

std::vector<std::string> describe(const std::vector<Video_Entry>& entries)
{
    std::vector<std::string> lines;
    for (const Video_Entry& entry : entries)
        lines.push_back(describe(entry));
    return lines;
}

void Recording_Listener::record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(mutex);
    recorded.push_back(call);
    changed.notify_all();
}

void Recording_Listener::on_status(const std::string& text)
{
    record("status " + text);
}

void Recording_Listener::on_total_results(int total)
{
    record("total " + std::to_string(total));
}

void Recording_Listener::on_start_index(int index)
{
    record("start " + std::to_string(index));
}

void Recording_Listener::on_entry(const Video_Entry& entry)
{
    if (entry_hook)
        entry_hook(entry);
    {
        std::lock_guard<std::mutex> lock(mutex);
        kept.push_back(entry);
    }
    record("entry " + entry.id);
}

void Recording_Listener::on_finished(int status)
{
    if (finished_hook)
        finished_hook();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
    }
    record("finished " + std::to_string(status));
}

std::vector<std::string> Recording_Listener::calls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return recorded;
}

std::vector<Video_Entry> Recording_Listener::entries() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return kept;
}

bool Recording_Listener::wait_for_calls(size_t count, std::chrono::milliseconds deadline)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, deadline, [&] { return recorded.size() >= count; });
}

bool Recording_Listener::wait_for_finished(int count, std::chrono::milliseconds deadline)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, deadline, [&] { return finished >= count; });
}
