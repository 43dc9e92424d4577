#include "stores/download/download_worker.h"

#include "client/curl_body_writer.h"
#include "client/curl_transfer.h"
#include "client/youtube_client.h"
#include "core/os/files.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t WRITE_BUFFER_SIZE = 256 * 1024;

} // namespace

Download_Worker::Download_Worker(Download_Item* item)
    : item(item), length(item->video_filesize.load())
{
    // A restored download shows how much of it lies on disk until it runs.
    struct stat status;
    if (length > 0 && utf8_stat(item->video_filepath.c_str(), &status) == 0
        && is_regular_file_mode(status.st_mode))
        written = status.st_size;
    thread = std::thread([this] { thread_main(); });
}

Download_Worker::~Download_Worker()
{
    begin_shutdown();
    thread.join();
}

void Download_Worker::begin_shutdown()
{
    std::lock_guard<std::mutex> lock(mutex);
    quit = true;
    stop_requested = true;
    transfer_run.wake();
    start_cond.notify_all();
}

void Download_Worker::thread_main()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        started = true;
        running = false;
        downloading = false;
        done_cond.notify_all();
        start_cond.wait(lock, [this] { return start_requested || quit; });
        if (quit) {
            done_cond.notify_all();
            return;
        }
        start_requested = false;
        running = true;
        stop_requested = false;
        lock.unlock();
        run();
        lock.lock();
    }
}

void Download_Worker::start()
{
    std::unique_lock<std::mutex> lock(mutex);
    done_cond.wait(lock, [this] { return started; });
    if (running || quit)
        return;
    start_requested = true;
    start_cond.notify_all();
    done_cond.wait(lock, [this] { return quit || (!start_requested && (downloading || !running)); });
}

void Download_Worker::stop()
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!running)
        return;
    stop_requested = true;
    transfer_run.wake();
    done_cond.wait(lock, [this] { return !running; });
}

void Download_Worker::run()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        file = open_keeping_content(item->video_filepath);
        if (!file) {
            printf("no fp(%s)\n", item->video_filepath.c_str());
            fflush(nullptr);
            // Shown as stopped, so the user can see it and start it again.
            item->state = DOWNLOAD_STOPPED;
            return;
        }
        // libcurl hands the body over in pieces of 16 KiB; the file takes
        // them in large aligned writes, far fewer calls for the same bytes.
        write_buffer.reset(new char[WRITE_BUFFER_SIZE]);
        setvbuf(file, write_buffer.get(), _IOFBF, WRITE_BUFFER_SIZE);
        downloading = true;
        done_cond.notify_all();
    }
    item->state = DOWNLOAD_DOWNLOADING;

    bool complete = false;
    {
        YouTube_Client client;
        client.set_stop_flag(&stop_requested);
        std::string stream_url;
        if (!stop_requested && client.get_video_url(item->video_url, stream_url))
            complete = transfer(stream_url);
    }
    // The last buffered blocks are written here, which can fail too.
    const bool flushed = fflush(file) == 0;
    if (!flushed)
        count_bytes_on_disk();
    const bool closed = fclose(file) == 0 && flushed;
    file = nullptr;
    write_buffer.reset();
    item->state = complete && closed ? DOWNLOAD_COMPLETED : DOWNLOAD_STOPPED;
}

FILE* Download_Worker::open_keeping_content(const std::string& path)
{
    FILE* opened = utf8_fopen(path.c_str(), "r+b");
    if (!opened && errno == ENOENT)
        opened = utf8_fopen(path.c_str(), "wb");
    return opened;
}

bool Download_Worker::transfer(const std::string& stream_url)
{
    Curl_Easy easy = open_transfer(stream_url, &stop_requested);
    if (!easy)
        return false;
    CURL* curl = easy.get();
    Curl_Body_Writer body([this](const char* block, size_t size) { return write_block(block, size); },
                          [this, curl] { return begin_file(curl); });
    body.attach(curl, &stop_requested);
    curl_easy_setopt(curl, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Fewer, larger blocks: each costs a callback and a write.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024);
    const CURLcode result = transfer_run.run(curl, stop_requested);
    bool complete = transfer_succeeded(curl, result);
    // An empty stream hands over no block, yet the file must become it.
    if (complete && !body.began())
        complete = begin_file(curl);
    return complete && (length <= 0 || written >= length);
}

bool Download_Worker::begin_file(CURL* curl)
{
    if (length < 0) {
        // Learned once; later runs keep it.
        curl_off_t announced = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        length = announced;
        item->video_filesize = announced;
    }
    // Nothing was written yet: the file is still as this run found it.
    written = 0;
    // A file truncated to nothing makes its close wait for the disk on
    // some file systems (ext4 takes it for a rewrite in place), so a new,
    // empty file is left alone.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && status.st_size == 0)
        return true;
    return ftruncate(fileno(file), 0) == 0;
}

bool Download_Worker::write_block(const char* block, size_t size)
{
    if (fwrite(block, 1, size, file) != size) {
        count_bytes_on_disk();
        return false;
    }
    written += static_cast<int64_t>(size);
    return true;
}

void Download_Worker::count_bytes_on_disk()
{
    // Blocks counted as they entered the write buffer did not all reach the
    // file when a write failed.
    struct stat status;
    if (fstat(fileno(file), &status) == 0)
        written = status.st_size;
}
