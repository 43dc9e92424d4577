// Download speed: a download worker fetching a 200 MiB video from the
// stand-in service into a file, beside `curl -s -o` fetching the same
// address from the same server in the same run.
//
// Usage: download [runs]

#include "client/client_settings.h"
#include "client/youtube_client.h"
#include "core/os/network.h"
#include "service/stand_in_service.h"
#include "stores/download/download_worker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Environment handed to the curl child.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// 200 MiB, 209715200 bytes: the size served and the size each finished file must have.
constexpr uint64_t VIDEO_SIZE = 200ull * 1024 * 1024;

long long file_size(const std::string& path)
{
    struct stat status;
    // -1 when stat fails, as for a missing file, which never matches VIDEO_SIZE.
    return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

// Seconds the worker takes from its start to the completed file; negative
// when it does not complete.
double worker_seconds(const std::string& page_url, const std::string& path)
{
    // The worker gets the item's address and changes its state; the loop below watches that state.
    Download_Item item;
    item.state = DOWNLOAD_DOWNLOADING;
    item.video_url = page_url;
    item.video_filepath = path;
    Download_Worker worker(&item);
    const auto start = Clock::now();
    worker.start();
    // Polled every millisecond, so the time is good to about 1 ms; any state other than
    // downloading ends the wait, and only completed counts as success.
    while (item.state == DOWNLOAD_DOWNLOADING)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return item.state == DOWNLOAD_COMPLETED ? seconds : -1;
}

// Seconds `curl -s -o path stream_url` takes; negative when it fails.
double curl_seconds(const std::string& stream_url, const std::string& path)
{
    const char* argv[] = {"curl", "-s", "-o", path.c_str(), stream_url.c_str(), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    // No file actions, so curl keeps this process's output; -s silences its progress.
    if (posix_spawnp(&child, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // A non-numeric argument reads as 0 through atoi and is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
#ifndef NDEBUG
    std::printf("note: not a Release build, figures are not meaningful\n");
#endif
    init_network();
    Stand_In_Service service;
    if (!service.start()) {
        std::fprintf(stderr, "the stand-in service cannot listen\n");
        return 1;
    }
    Client_Settings settings;
    // Points the client's web host at the local service, so that page addresses resolve there.
    settings.WEB_HOST = service.host();
    set_client_settings(settings);
    const std::string id = service.video_ids().at(0);
    // This id is served generated content of exactly VIDEO_SIZE bytes.
    service.serve_generated_video(id, VIDEO_SIZE);
    const std::string page_url = "http://" + service.host() + "/watch?v=" + id;
    std::string stream_url;
    // curl gets the resolved stream address directly, while the worker starts from the page
    // address.
    if (!YouTube_Client().get_video_url(page_url, stream_url)) {
        std::fprintf(stderr, "the video page does not resolve\n");
        return 1;
    }

    char directory[] = "/tmp/corvid-download-bench-XXXXXX";
    if (!mkdtemp(directory)) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    const std::string path = std::string(directory) + "/video.flv";

    // Alternating runs, so that both sides see the same machine; the best
    // of each counts.
    double best_worker = 0;
    double best_curl = 0;
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
        const double worker = worker_seconds(page_url, path);
        // `failed` gathers every check; the size check also catches a file that came out short.
        failed |= worker < 0 || file_size(path) != static_cast<long long>(VIDEO_SIZE);
        // Removed before curl runs, so the worker's file cannot pass curl's size check.
        unlink(path.c_str());
        const double curl = curl_seconds(stream_url, path);
        failed |= curl < 0 || file_size(path) != static_cast<long long>(VIDEO_SIZE);
        unlink(path.c_str());
        if (!failed) {
            // The loop stops at the first failure, so recorded runs start at 0 and run 0 seeds
            // both bests.
            best_worker = run == 0 ? worker : std::min(best_worker, worker);
            best_curl = run == 0 ? curl : std::min(best_curl, curl);
        }
    }
    rmdir(directory);
    if (failed) {
        std::fprintf(stderr, "a download failed or came out short\n");
        return 1;
    }
    // Decimal megabytes: 209.7152.
    const double megabytes = VIDEO_SIZE / 1e6;
    std::printf("200 MiB from the stand-in, best of %d runs each\n", runs);
    std::printf("%12s %12s %7s\n", "worker MB/s", "curl MB/s", "ratio");
    // The ratio is worker speed over curl speed: the worker at 2.0 s and curl at 2.5 s give 1.25,
    // above 1 meaning the worker was faster.
    std::printf("%12.1f %12.1f %7.2f\n", megabytes / best_worker, megabytes / best_curl,
                best_curl / best_worker);
    return 0;
}
