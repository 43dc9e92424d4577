/*
 * Wraps a reply body in a content provider that applies a Body_Pacing. Each call checks the stop
 * signal, then the stall, pause, cut and stall-after-bytes rules, and then writes at most one
 * piece. The count of bytes sent lives in a shared counter, so copies of the provider agree on it.
 */
#include "service/paced_body.h"

#include <algorithm>

namespace {

// A piece_size of zero means everything the library asks for at once, or half the body when
// stalling after the first piece: a 1001-byte body sends 500 bytes and then stalls. The result
// never exceeds `remaining`.
size_t piece_size(const Body_Pacing& pacing, size_t body_size, size_t remaining)
{
    size_t size = pacing.piece_size;
    if (size == 0)
        size = pacing.stall_after_first_piece ? std::max<size_t>(1, body_size / 2) : remaining;
    return std::min(size, remaining);
}

} // namespace

httplib::ContentProvider paced_body(std::shared_ptr<const std::string> body,
                                    const Body_Pacing& pacing, Stop_Signal& stop)
{
    auto sent = std::make_shared<size_t>(0); // the provider may be copied
    return [body, pacing, sent, &stop](size_t offset, size_t length, httplib::DataSink& sink) {
        bool first = *sent == 0;
        if (stop.wait_for(std::chrono::milliseconds(0)))
            return false;
        // Before any later piece, holds the connection open without sending until the service
        // stops.
        if (!first && pacing.stall_after_first_piece) {
            stop.wait();
            return false;
        }
        // The pause sits between pieces; wait_for giving true means stop was raised during it.
        if (!first && pacing.pause.count() > 0 && stop.wait_for(pacing.pause))
            return false;
        if (pacing.cut_after_bytes && *sent >= pacing.cut_after_bytes)
            return false; // closes the connection
        if (pacing.stall_after_bytes && *sent >= pacing.stall_after_bytes) {
            stop.wait();
            return false;
        }
        size_t piece = piece_size(pacing, body->size(), length);
        // Clips the piece so it ends exactly at the cut or stall point, where the next call's
        // check catches it. With a cut at 1000 and 600 bytes sent, the piece is at most 400.
        if (pacing.cut_after_bytes)
            piece = std::min(piece, pacing.cut_after_bytes - *sent);
        if (pacing.stall_after_bytes)
            piece = std::min(piece, pacing.stall_after_bytes - *sent);
        *sent += piece;
        // A false from write ends the transfer.
        return sink.write(body->data() + offset, piece);
    };
}
