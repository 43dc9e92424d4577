/*
 * Hands a transfer's body to the owner's Write function block by block. attach installs take as
 * the curl write callback and clears the counts. Each refusal returns 0, which makes curl end the
 * transfer with a write error.
 */
#include "client/curl_body_writer.h"

#include "client/curl_transfer.h"

#include <utility>

Curl_Body_Writer::Curl_Body_Writer(Write write, Begin begin)
    : write(std::move(write)), begin(std::move(begin))
{
}

void Curl_Body_Writer::attach(CURL* transfer, const std::atomic<bool>* stop_flag, int64_t most)
{
    handle = transfer;
    stop = stop_flag;
    limit = most;
    taken = 0;
    begun = false;
    exceeded = false;
    failed = false;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_curl_write);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
}

size_t Curl_Body_Writer::on_curl_write(char* block, size_t size, size_t count, void* writer)
{
    return static_cast<Curl_Body_Writer*>(writer)->take(block, size * count);
}

size_t Curl_Body_Writer::take(const char* block, size_t bytes)
{
    if (stop && *stop)
        return 0;
    if (!begun) {
        // A redirect followed hands no body over: the blocks that follow
        // belong to this same answer.
        if (!answer_is_success(handle))
            return 0;
        begun = true;
        if (begin && !begin()) {
            failed = true;
            return 0;
        }
    }
    // Compared as `bytes > limit - taken` so the sum cannot overflow: with limit 100 and taken 90,
    // a block of 11 is refused whole and nothing of it is written.
    if (limit >= 0 && static_cast<int64_t>(bytes) > limit - taken) {
        exceeded = true;
        return 0;
    }
    if (!write(block, bytes)) {
        failed = true;
        return 0;
    }
    taken += static_cast<int64_t>(bytes);
    return bytes;
}
