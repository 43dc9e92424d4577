#pragma once
// Polls a condition that another thread makes true, for tests without an
// event loop (those with one use pump_until, gui_test.h).

#include <chrono>
#include <functional>

// Polls `done` until it holds (true) or `limit` has passed (false).
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(60));
