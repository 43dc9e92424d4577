/*
 * Tests Download_Worker against the local video service of the Download_Test fixture, which can
 * pace, stall, fail or redirect its answers. A worker updates its Download_Item in place. start
 * begins a run that resolves the page, fetches the "/get_video" stream into video_filepath and
 * moves state from DOWNLOADING to COMPLETED or STOPPED; the tests poll that state through
 * wait_until. stop and the destructor end a run in bounded time, even on a stalled body. received
 * and content_length report the bytes counted and the size announced.
 */
#include "stores/download/download_worker.h"
#include "tests/support/download_fixture.h"
#include "tests/support/file_size_limit.h"

#include <chrono>
#include <memory>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

class Download_Worker_Test : public Download_Test {
protected:
    // The item starts in DOWNLOADING with its file inside the temp directory; a size of -1 means
    // no size is known.
    Download_Item item_for(const std::string& url, const std::string& name, int64_t size = -1)
    {
        Download_Item item;
        item.state = DOWNLOAD_DOWNLOADING;
        item.video_url = url;
        item.video_title = "title";
        item.video_filepath = dir / name;
        item.video_filesize = size;
        return item;
    }

    bool wait_for_state(const Download_Item& item, int state)
    {
        // The lambda reads the caller's item by reference, so it sees the state the worker writes.
        return wait_until([&] { return item.state == state; });
    }

    // These are the bytes a full download of the catalogue video must equal.
    std::string catalogue_bytes() const { return read_file(service.video_file(video_id)); }

    // The catalogue's video (about 150 KB) in pieces of 4 KB `pause` apart.
    static Body_Pacing slow_pieces(std::chrono::milliseconds pause)
    {
        Body_Pacing slow;
        slow.piece_size = 4096;
        slow.pause = pause;
        return slow;
    }
};

} // namespace

TEST_F(Download_Worker_Test, AWholeStreamCompletesWithItsBytesAndSize)
{
    // 1 MiB, which is 1048576 bytes.
    const uint64_t size = 1024 * 1024;
    service.serve_generated_video(video_id, size);
    Download_Item item = item_for(page_url(video_id), "whole.flv");
    Download_Worker worker(&item);
    worker.start();
    ASSERT_TRUE(wait_for_state(item, DOWNLOAD_COMPLETED));
    EXPECT_EQ(worker.content_length(), int64_t(size));
    EXPECT_EQ(worker.received(), int64_t(size));
    EXPECT_EQ(item.video_filesize, int64_t(size));
    EXPECT_TRUE(read_file(item.video_filepath) == generated_bytes(size));

    // The size learned stays with the worker, whatever the service says later.
    service.serve_generated_video(video_id, 2 * size);
    worker.start();
    // received reaching 2 MiB shows the larger stream was fetched in full.
    ASSERT_TRUE(wait_until([&] { return worker.received() == int64_t(2 * size); }));
    ASSERT_TRUE(wait_for_state(item, DOWNLOAD_COMPLETED));
    EXPECT_EQ(worker.content_length(), int64_t(size));
}

TEST_F(Download_Worker_Test, StopEndsASlowStreamAndARestartFetchesItWhole)
{
    // Nearly 20 s of stream: far longer than a stop may take.
    service.pace_responses("/get_video", slow_pieces(std::chrono::milliseconds(500)));
    Download_Item item = item_for(page_url(video_id), "slow.flv");
    Download_Worker worker(&item);
    worker.start();
    EXPECT_EQ(item.state, DOWNLOAD_DOWNLOADING);
    // Waiting for the first bytes makes stop interrupt the run mid-body.
    ASSERT_TRUE(wait_until([&] { return worker.received() > 0; }));

    const auto asked = Clock::now();
    worker.stop();
    // stop returns only after the run has ended, with the state already STOPPED.
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(10));
    EXPECT_EQ(item.state, DOWNLOAD_STOPPED);
    const std::string partial = read_file(item.video_filepath);
    EXPECT_EQ(int64_t(partial.size()), worker.received()); // closed, every block in it
    EXPECT_LT(worker.received(), worker.content_length());
    // The partial file is a prefix of the real stream.
    EXPECT_EQ(partial, catalogue_bytes().substr(0, partial.size()));

    worker.stop(); // idle: nothing to do
    EXPECT_EQ(item.state, DOWNLOAD_STOPPED);

    service.clear_hooks();
    // With the hooks cleared, a new start fetches from the beginning and the file becomes the
    // whole stream.
    worker.start();
    ASSERT_TRUE(wait_for_state(item, DOWNLOAD_COMPLETED));
    EXPECT_TRUE(read_file(item.video_filepath) == catalogue_bytes());
    EXPECT_EQ(worker.received(), int64_t(catalogue_bytes().size()));
}

TEST_F(Download_Worker_Test, AStartDuringARunChangesNothing)
{
    // A few seconds of stream: still running at the second start.
    service.pace_responses("/get_video", slow_pieces(std::chrono::milliseconds(100)));
    Download_Item item = item_for(page_url(video_id), "twice.flv");
    Download_Worker worker(&item);
    worker.start();
    ASSERT_TRUE(wait_until([&] { return worker.received() > 0; }));
    worker.start();
    EXPECT_GT(worker.received(), 0); // a new run would have counted from 0
    service.clear_hooks();
    ASSERT_TRUE(wait_for_state(item, DOWNLOAD_COMPLETED));
    int get_video_requests = 0;
    for (const Logged_Request& request : service.requests())
        get_video_requests += request.target.rfind("/get_video", 0) == 0;
    // A single request shows the second start began no run of its own.
    EXPECT_EQ(get_video_requests, 1);
}

TEST_F(Download_Worker_Test, AStalledServerHoldsNeitherStopNorTheDestructor)
{
    Body_Pacing stall;
    stall.piece_size = 1000;
    stall.stall_after_first_piece = true;
    // The service sends one 1000-byte piece and then holds the connection open without sending
    // more.
    service.pace_responses("/get_video", stall);
    for (bool by_destructor : {false, true}) {
        SCOPED_TRACE(by_destructor ? "destructor" : "stop");
        Download_Item item = item_for(page_url(video_id), by_destructor ? "b.flv" : "a.flv");
        auto worker = std::make_unique<Download_Worker>(&item);
        worker->start();
        ASSERT_TRUE(wait_until([&] { return worker->received() == 1000; }));
        const auto asked = Clock::now();
        // Either way of ending must return despite the open connection and leave the received
        // piece on disk.
        if (by_destructor)
            worker.reset();
        else
            worker->stop();
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(10)); // the body never ends
        EXPECT_EQ(item.state, DOWNLOAD_STOPPED);
        EXPECT_EQ(read_file(item.video_filepath).size(), 1000u);
    }
}

TEST_F(Download_Worker_Test, ARunThatFailsBeforeTheStreamAnswersLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        const char* path;     // the service's answers to paths that start with it fail
        int status;           // with this status; 0: they redirect in a loop
        bool unknown_page;    // the page cannot be resolved
        bool dead_service;    // nothing listens any more
    };
    const Case cases[] = {
        {"page error", "/v/", 500, false, false},
        {"page in a redirect loop", "/v/", 0, false, false},
        {"unknown video", "", 0, true, false},
        {"stream not found", "/get_video", 404, false, false},
        {"stream server error", "/get_video", 500, false, false},
        {"stream in a redirect loop", "/get_video", 0, false, false},
        {"dead service", "", 0, false, true}, // last: the service stays down
    };
    const std::string complete = catalogue_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nonzero status makes answers under the path fail with it. Status 0 with a path
        // redirects them to "/loop". An empty path adds no hook.
        service.clear_hooks();
        if (c.status)
            service.fail_responses(c.path, c.status);
        else if (*c.path)
            service.redirect_responses(c.path, "http://" + service.host() + "/loop");
        const std::string url = page_url(c.unknown_page ? "no-such-video" : video_id);
        if (c.dead_service)
            service.stop();

        // A new item over an old file, and a finished one restored from the list.
        for (const bool restored : {false, true}) {
            SCOPED_TRACE(restored ? "restored complete" : "new");
            // The new item has "old content" and no size; the restored one has the full stream and
            // its size. Either way the run must fail without touching the file.
            const std::string before = restored ? complete : "old content";
            const int64_t size = restored ? int64_t(complete.size()) : -1;
            Download_Item item = item_for(url, "kept.flv", size);
            ASSERT_TRUE(write_file(item.video_filepath, before));
            Download_Worker worker(&item);
            worker.start();
            // The run ends in STOPPED on its own, so the extra stop finds the worker idle.
            ASSERT_TRUE(wait_for_state(item, DOWNLOAD_STOPPED));
            worker.stop();
            EXPECT_TRUE(read_file(item.video_filepath) == before); // byte for byte
            EXPECT_EQ(item.video_filesize, size);
            EXPECT_EQ(worker.received(), restored ? size : 0); // what lies on disk
        }
    }
}

TEST_F(Download_Worker_Test, AnEmptyStreamEmptiesTheFile)
{
    service.serve_generated_video(video_id, 0);
    Download_Item item = item_for(page_url(video_id), "empty.flv");
    ASSERT_TRUE(write_file(item.video_filepath, "old content"));
    Download_Worker worker(&item);
    worker.start();
    // An empty stream still completes; it truncates the old content and records size 0.
    ASSERT_TRUE(wait_for_state(item, DOWNLOAD_COMPLETED));
    EXPECT_EQ(read_file(item.video_filepath), "");
    EXPECT_EQ(item.video_filesize, 0);
}

TEST_F(Download_Worker_Test, AFailedWriteStopsTheTransfer)
{
    service.serve_generated_video(video_id, 4 * 1024 * 1024);
    Download_Item item = item_for(page_url(video_id), "full.flv");
    Download_Worker worker(&item);
    {
        File_Size_Limit limit(100 * 1000);
        worker.start();
        // While a File_Size_Limit of 100 * 1000 is in scope, a write fails and the run ends
        // STOPPED.
        ASSERT_TRUE(wait_for_state(item, DOWNLOAD_STOPPED));
    }
    EXPECT_LE(worker.received(), 100 * 1000);
    // The transfer ended at the failed write; it did not read on to the end.
    EXPECT_LT(worker.received(), worker.content_length());
}

TEST_F(Download_Worker_Test, AFileThatCannotBeOpenedLeavesTheItemStopped)
{
    // The parent directories do not exist, so opening the file fails.
    Download_Item item = item_for(page_url(video_id), "missing/dir/video.flv");
    Download_Worker worker(&item);
    testing::internal::CaptureStdout();
    worker.start();
    // The failure is reported synchronously: the message is printed and the state is STOPPED by
    // the time start returns, and no request reaches the service.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "no fp(" + item.video_filepath + ")\n");
    EXPECT_EQ(item.state, DOWNLOAD_STOPPED);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Download_Worker_Test, ARestoredItemShowsWhatLiesOnDisk)
{
    struct Case {
        const char* name;
        int64_t stored_size;
        const char* on_disk; // "file", "none" or "directory"
        int64_t received;
    };
    // received comes from the file's size only when a positive size was stored and a file, not a
    // directory, lies at the path; otherwise it is 0. content_length is the stored size as given,
    // including -1 and 0.
    const Case cases[] = {
        {"known size, part on disk", 2000000, "file", 500000},
        {"no size announced", -1, "file", 0},
        {"size zero", 0, "file", 0},
        {"no file", 2000000, "none", 0},
        {"a directory", 2000000, "directory", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own path, so earlier files and directories cannot interfere.
        const std::string path = dir / ("restored" + std::to_string(n++));
        if (std::string(c.on_disk) == "file") {
            ASSERT_TRUE(write_file(path, std::string(500000, 'x')));
        } else if (std::string(c.on_disk) == "directory") {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        }
        Download_Item item;
        item.state = DOWNLOAD_STOPPED;
        item.video_filepath = path;
        item.video_filesize = c.stored_size;
        Download_Worker worker(&item);
        EXPECT_EQ(worker.received(), c.received);
        EXPECT_EQ(worker.content_length(), c.stored_size);
    }
}

TEST_F(Download_Worker_Test, ARestartOfARestoredItemCountsFromZero)
{
    const std::string path = dir / "restart.flv";
    ASSERT_TRUE(write_file(path, std::string(500000, 'x')));
    Body_Pacing stall;
    stall.piece_size = 100;
    stall.stall_after_first_piece = true;
    service.pace_responses("/get_video", stall);
    Download_Item item = item_for(page_url(video_id), "restart.flv", 2000000);
    Download_Worker worker(&item);
    // Before the start, received shows the 500000 bytes already on disk.
    EXPECT_EQ(worker.received(), 500000);
    worker.start();
    // The stream stalls after its first 100-byte piece, and received has counted from 0 again.
    ASSERT_TRUE(wait_until([&] { return worker.received() == 100; }));
    worker.stop();
    EXPECT_EQ(read_file(path).size(), 100u); // truncated, then written from byte 0
    EXPECT_EQ(item.state, DOWNLOAD_STOPPED);
}
