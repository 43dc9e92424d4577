#pragma once
// Helpers for tests that drive windows: the toolkit was started once by the
// test program's main.

#include <chrono>
#include <functional>

// Handles pending events (posted calls, idle work, delayed deletions) once.
void pump_events();

// Handles events until `done` holds or `limit` has passed; returns `done`.
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(30));
