#pragma once
// A numbered file played from an address of any scheme the player takes:
// an http address is read through the engine's stream cache, as the
// panel's plays are.

#include "tests/support/numbered_video.h"

#include <chrono>
#include <string>

// Plays `address`, which serves `video`, to its end (or `limit`) in an
// engine of its own, heard as the panel's player is, then stops; as
// play_numbered_video does with the file itself.
Numbered_Play play_numbered_address(const Numbered_Video& video, const std::string& address,
                                    std::chrono::seconds limit);
