/*
 * Counts received bytes against the expected size and limits progress-line rewrites by the
 * injected clock.
 */
#include "app/updater/engine/installer_progress.h"

Installer_Progress::Installer_Progress(int64_t size, Clock clock)
    : total(size), clock(std::move(clock))
{
}

bool Installer_Progress::add(int64_t bytes)
{
    if (bytes <= 0)
        return false;
    received_bytes += bytes;
    if (total <= 0)
        return false;
    const std::time_t now = clock();
    // Within one clock second, a block that leaves the download at 96 % still returns true.
    if (now - last_update_time > 0 || percent() > 95) {
        last_update_time = now;
        return true;
    }
    return false;
}

int Installer_Progress::percent() const
{
    if (total <= 0)
        return 0;
    if (received_bytes >= total)
        return 100;
    // The product needs more than 64 bits for sizes beyond 2^63 / 100.
    return static_cast<int>(static_cast<__int128>(received_bytes) * 100 / total);
}

std::time_t Installer_Progress::wall_clock()
{
    return std::time(nullptr);
}
