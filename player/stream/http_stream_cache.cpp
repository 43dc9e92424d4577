/*
 * A transfer thread waits for a URL, downloads it through libcurl into a cache file and signals
 * each change on `progress`, where start(), read() and stop() wait. Readers share the writer's
 * FILE, seeking to their offset and back to the append position under the mutex. stop() closes
 * that file so that the write callback refuses further data, then waits for the thread to let go
 * of the transfer.
 */
#include "player/stream/http_stream_cache.h"

#include "client/curl_transfer.h"
#include "core/os/files.h"
#include "player/stream/cache_files.h"
#include "player/stream/read_wait_rule.h"

#include <algorithm>

Http_Stream_Cache::Http_Stream_Cache(Stream_Cache_Limits limits) : limits(limits)
{
    transfer_thread = std::thread(&Http_Stream_Cache::thread_main, this);
}

Http_Stream_Cache::~Http_Stream_Cache()
{
    // Stopping first ends a running download, so the thread is back in its wait when `quitting`
    // asks it to leave and the join returns.
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    request.notify_all();
    transfer_thread.join();
    if (file)
        fclose(file);
    if (!file_name.empty())
        utf8_unlink(file_name.c_str());
}

void Http_Stream_Cache::thread_main()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        request.wait(lock, [this] { return quitting || !request_url.empty(); });
        if (quitting)
            return;
        std::string url;
        url.swap(request_url);
        transfer_busy = true;
        // The lock is released during the download so that readers and stop() can run;
        // `transfer_busy` tells stop() that the thread still holds the transfer.
        lock.unlock();
        download(url);
        lock.lock();
        transfer_busy = false;
        // Clearing `downloading` ends the read waits: what the file holds is then the whole
        // stream.
        downloading = false;
        start_answered = true;
        progress.notify_all();
    }
}

void Http_Stream_Cache::start(const std::string& url)
{
    std::unique_lock<std::mutex> lock(mutex);
    // A second call, an empty URL or a stop before start returns without waiting.
    if (started || stopped || url.empty())
        return;
    started = true;
    request_url = url;
    request.notify_all();
    progress.wait(lock, [this] { return start_answered || stopped; });
}

void Http_Stream_Cache::download(const std::string& url)
{
    Curl_Easy transfer = open_transfer(url, &stop_requested);
    {
        std::lock_guard<std::mutex> lock(mutex);
        received = 0;
        read_offset = 0;
        content_length = -1;
        // A stop that came while the transfer was opening leaves no file, so reads see an empty
        // stream.
        if (transfer && !stopped)
            file = create_cache_file(file_name);
        downloading = file != nullptr;
        start_answered = true;
        progress.notify_all();
        if (!downloading)
            return;
    }
    CURL* handle = transfer.get();
    curl = handle; // only the transfer thread and its write callback use it
    curl_easy_setopt(handle, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Http_Stream_Cache::on_curl_write);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    transfer_run.run(handle, stop_requested);
    curl = nullptr;
}

size_t Http_Stream_Cache::on_curl_write(char* data, size_t size, size_t count, void* cache_pointer)
{
    Http_Stream_Cache& cache = *static_cast<Http_Stream_Cache*>(cache_pointer);
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.file)
        return 0; // stopped: libcurl ends the transfer
    // The announced length is asked for on each block until it is known; a negative answer keeps
    // -1, so SEEK_END fails.
    if (cache.content_length < 0) {
        curl_off_t announced = -1;
        if (curl_easy_getinfo(cache.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
            cache.content_length = announced < 0 ? -1 : static_cast<std::int64_t>(announced);
    }
    // A block cut short, or refused, ends the transfer: readers then see
    // the end of the stream where the bound stopped it.
    size_t written = fwrite(data, 1, cache.bytes_allowed(size * count), cache.file);
    cache.received += static_cast<std::int64_t>(written);
    cache.progress.notify_all();
    return written;
}

size_t Http_Stream_Cache::bytes_allowed(size_t length) const
{
    const std::int64_t room = std::max<std::int64_t>(limits.max_file_bytes - received, 0);
    // For example, with 100 bytes left below max_file_bytes, a 16384-byte block is cut to 100.
    if (static_cast<std::uint64_t>(room) < length)
        length = static_cast<size_t>(room);
    const std::int64_t free_bytes = free_disk_bytes(file);
    // A block that would leave less than the free-space minimum is refused whole; when the free
    // space is unknown, it sets no limit.
    if (free_bytes >= 0 && free_bytes - static_cast<std::int64_t>(length) < limits.min_free_disk_bytes)
        return 0;
    return length;
}

int Http_Stream_Cache::read(void* buffer, int length)
{
    std::unique_lock<std::mutex> lock(mutex);
    std::int64_t margin = 0;
    // The first check uses no margin; after each wait the margin rises to at least
    // read_ahead_margin(received) and never falls.
    while (read_must_wait(downloading, received, read_offset, length, margin)) {
        margin = std::max(margin, read_ahead_margin(received));
        progress.wait(lock);
    }
    // `read_offset` stays -1 until a download resets it, so nothing is read before that.
    if (length <= 0 || !file || read_offset < 0)
        return 0;
    // One FILE for writer and reader: keep the writer's append position.
    off_t append_position = ftello(file);
    size_t count = 0;
    if (fseeko(file, static_cast<off_t>(read_offset), SEEK_SET) == 0) {
        count = fread(buffer, 1, static_cast<size_t>(length), file);
        read_offset += static_cast<std::int64_t>(count);
    }
    // The position is restored even after a failed seek or read, so the writer keeps appending at
    // the end.
    fseeko(file, append_position, SEEK_SET);
    return static_cast<int>(count);
}

std::int64_t Http_Stream_Cache::seek(std::int64_t offset, int whence)
{
    std::lock_guard<std::mutex> lock(mutex);
    std::int64_t position = offset;
    if (whence == SEEK_CUR) {
        position = read_offset + offset;
    } else if (whence == SEEK_END) {
        if (content_length < 0)
            return -1;
        position = content_length + offset;
    }
    if (position < 0)
        return -1;
    read_offset = position;
    return position;
}

void Http_Stream_Cache::stop()
{
    std::unique_lock<std::mutex> lock(mutex);
    stopped = true;
    stop_requested = true;
    // With the file gone, the write callback returns 0 for the next block, which ends the transfer
    // mid-download.
    if (downloading) {
        fclose(file);
        file = nullptr;
        downloading = false;
    }
    transfer_run.wake();
    progress.notify_all();
    progress.wait(lock, [this] { return !transfer_busy; });
}

std::string Http_Stream_Cache::cache_file_name() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return file_name;
}
