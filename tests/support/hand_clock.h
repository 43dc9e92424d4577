#pragma once
// A whole-second clock the test moves by hand, for the updater's progress
// line.

#include "app/updater/engine/installer_progress.h"

#include <ctime>

struct Hand_Clock {
    std::time_t now = 1000;
    Installer_Progress::Clock clock()
    {
        return [this] { return now; };
    }
};
