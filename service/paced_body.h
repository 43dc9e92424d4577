#pragma once
// Sends a body as a test hook asks: in pieces with pauses, stalled after
// its first piece or some bytes until the service stops, or cut off.

#include "service/stand_in_service.h"
#include "service/stop_signal.h"

#include <httplib.h>
#include <memory>
#include <string>

// A content provider for `body`. A stalled body whose pacing gives no piece
// size sends half of it first. `stop` outlives every transfer.
httplib::ContentProvider paced_body(std::shared_ptr<const std::string> body,
                                    const Body_Pacing& pacing, Stop_Signal& stop);
