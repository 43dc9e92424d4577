#include "player/playback/read_ahead.h"

bool Read_Ahead::is_full() const
{
    return pictures.queued_bytes() + sound.queued_bytes() >= byte_bound;
}

bool Read_Ahead::has_room() const
{
    return !is_full() && (pictures.queued_ms() < enough_ms || sound.queued_ms() < enough_ms);
}

bool Read_Ahead::wait_for_room(const std::atomic<bool>& stop)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return stop.load() || has_room(); });
    return !stop.load();
}

void Read_Ahead::wake()
{
    // Taken under the lock, so a waiter that has just found no room is
    // already waiting when told.
    { std::lock_guard<std::mutex> lock(mutex); }
    changed.notify_all();
}
