#pragma once
// The download window's count of received bytes and when its progress line
// is rewritten: at most once a second, and for every block above 95 %.

#include <cstdint>
#include <ctime>
#include <functional>

class Installer_Progress {
public:
    using Clock = std::function<std::time_t()>; // whole seconds

    explicit Installer_Progress(int64_t size, Clock clock = wall_clock);

    // Counts `bytes` more. True when the line should be rewritten now (a
    // size above 0, and the clock moved on since the last rewrite or the
    // download is past 95 %).
    bool add(int64_t bytes);

    int64_t received() const { return received_bytes; }
    int64_t size() const { return total; }
    // 0 to 100; 100 once the size is reached.
    int percent() const;

    static std::time_t wall_clock();

private:
    const int64_t total;
    const Clock clock;
    int64_t received_bytes = 0;
    std::time_t last_update_time = 0;
};
