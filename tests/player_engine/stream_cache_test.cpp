#include "core/os/paths.h"
#include "player/stream/http_stream_cache.h"
#include "player/stream/read_wait_rule.h"
#include "tests/player_engine/stream_fixture.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace std::chrono;

TEST_F(Stream_Test, DrippedVideoReadsBackWholeAndItsFileGoesWithTheCache)
{
    Body_Pacing pacing;
    // With pieces of a little over an eighth of the body, 20 ms apart, the body arrives in at most
    // eight pieces, so the reads overlap the transfer.
    pacing.piece_size = video_bytes.size() / 8 + 1;
    pacing.pause = milliseconds(20);
    service.pace_responses("/get_video", pacing);

    std::string cache_file;
    {
        Http_Stream_Cache cache;
        // Before start there is no transfer, so the length is unknown and reads as -1.
        EXPECT_EQ(cache.get_content_length(), -1);
        cache.start(video_url);
        cache_file = cache.cache_file_name();
        ASSERT_FALSE(cache_file.empty());
        // An rfind at position 0 is a starts-with test: the file lies in the configuration
        // directory and its name begins with corvid.
        EXPECT_EQ(cache_file.rfind(config.path() + "/corvid", 0), 0u) << cache_file;
        EXPECT_GE(file_size(cache_file), 0);

        EXPECT_EQ(read_to_end(cache, 5000), video_bytes);
        EXPECT_EQ(cache.get_received(), static_cast<std::int64_t>(video_bytes.size()));
        EXPECT_EQ(cache.get_content_length(), static_cast<std::int64_t>(video_bytes.size()));
        EXPECT_EQ(file_size(cache_file), static_cast<long long>(video_bytes.size()));
        // The transfer has ended: reads at the end return at once.
        char byte;
        EXPECT_EQ(cache.read(&byte, 1), 0);
        cache.stop();
        // After stop the file stays, so seeking back and reading again gives the whole body.
        EXPECT_EQ(cache.seek(0, SEEK_SET), 0);
        EXPECT_EQ(read_to_end(cache, 65536), video_bytes) << "an ended transfer stays readable";
    }
    // The destructor removed the file; file_size gives -1 for a path that does not exist.
    EXPECT_EQ(file_size(cache_file), -1);
}

TEST_F(Stream_Test, CacheFileHoldsWhatHasArrivedWhileTheServerWaits)
{
    const size_t first_piece = 30000;
    // The service sends the first 30000 bytes and then holds the connection open. The read must
    // return them without waiting for the end, and the length is already known from the response.
    stall_after(first_piece);
    Http_Stream_Cache cache;
    cache.start(video_url);
    std::string arrived(first_piece, '\0');
    size_t have = 0;
    while (have < first_piece) {
        int count = cache.read(&arrived[have], static_cast<int>(first_piece - have));
        ASSERT_GT(count, 0);
        have += static_cast<size_t>(count);
    }
    EXPECT_EQ(arrived, video_bytes.substr(0, first_piece));
    EXPECT_EQ(file_size(cache.cache_file_name()), static_cast<long long>(first_piece));
    // The body has not ended, yet the full length is already known.
    EXPECT_EQ(cache.get_content_length(), static_cast<std::int64_t>(video_bytes.size()));
    cache.stop();
}

TEST_F(Stream_Test, CutOffBodyReadsAsFarAsItCame)
{
    Body_Pacing pacing;
    pacing.cut_after_bytes = 20000;
    service.pace_responses("/get_video", pacing);
    Http_Stream_Cache cache;
    cache.start(video_url);
    // A body cut at 20000 bytes reads as a stream that ends there, with no error.
    EXPECT_EQ(read_to_end(cache, 4096), video_bytes.substr(0, 20000));
}

TEST_F(Stream_Test, StopReleasesABlockedReaderAgainstAStalledServer)
{
    // Past the first 48 KiB, so the waiting read also asks for the margin.
    const size_t first_piece = 60000;
    stall_after(first_piece);
    Http_Stream_Cache cache;
    cache.start(video_url);

    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    std::promise<int> last_read;
    std::thread reader([&] {
        std::string head(first_piece, '\0');
        size_t have = 0;
        while (have < first_piece) {
            int count = cache.read(&head[have], static_cast<int>(first_piece - have));
            if (count <= 0)
                break;
            have += static_cast<size_t>(count);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            reading = true;
        }
        changed.notify_all();
        char byte;
        // This read asks for byte 60000, which never comes, so it blocks until stop.
        last_read.set_value(cache.read(&byte, 1));
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits until the reader holds its 60000 bytes and is about to make the read that blocks.
        ASSERT_TRUE(changed.wait_for(lock, seconds(30), [&] { return reading; }));
    }
    std::future<int> result = last_read.get_future();
    auto stop_started = steady_clock::now();
    cache.stop();
    EXPECT_LT(steady_clock::now() - stop_started, seconds(10)); // the body never ends
    ASSERT_EQ(result.wait_for(seconds(10)), std::future_status::ready);
    // A read ended by stop returns 0, the same as the end of the stream.
    EXPECT_EQ(result.get(), 0);
    reader.join();
}

TEST_F(Stream_Test, StopBeforeStartLeavesAnEmptyStream)
{
    Http_Stream_Cache cache;
    cache.stop();
    // A start after stop makes no file and no transfer.
    cache.start(video_url);
    char byte;
    EXPECT_EQ(cache.read(&byte, 1), 0);
    EXPECT_EQ(cache.cache_file_name(), "");
    EXPECT_EQ(cache.get_received(), 0);
}

TEST_F(Stream_Test, EightCachesAtOnceGetEightFiles)
{
    // The stall keeps all eight transfers open, so their files exist side by side while the names
    // are compared.
    stall_after(1000);
    std::vector<std::unique_ptr<Http_Stream_Cache>> caches;
    for (int i = 0; i < 8; ++i)
        caches.push_back(std::make_unique<Http_Stream_Cache>());
    std::vector<std::thread> starters;
    for (auto& cache : caches)
        starters.emplace_back([&cache, this] { cache->start(video_url); });
    for (auto& starter : starters)
        starter.join();

    std::set<std::string> names;
    for (auto& cache : caches) {
        names.insert(cache->cache_file_name());
        EXPECT_GE(file_size(cache->cache_file_name()), 0);
    }
    // Eight distinct, non-empty names: starts on eight threads at once never share a file.
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(names.count(""), 0u);
    caches.clear();
    for (const std::string& name : names)
        EXPECT_EQ(file_size(name), -1) << name;
}

TEST_F(Stream_Test, SeeksMoveTheReadPosition)
{
    Http_Stream_Cache cache;
    cache.start(video_url);
    EXPECT_EQ(read_to_end(cache, 65536).size(), video_bytes.size());
    const std::int64_t length = static_cast<std::int64_t>(video_bytes.size());

    struct Case {
        std::int64_t offset;
        int whence;
        std::int64_t result;    // and the position after it
        std::int64_t position;
    };
    // A seek before the start returns -1 and leaves the position where it was. A seek past the end
    // is allowed, and a read there returns 0.
    const Case cases[] = {
        {100, SEEK_SET, 100, 100},
        {50, SEEK_CUR, 150, 150},
        {-10, SEEK_END, length - 10, length - 10},
        {-1, SEEK_SET, -1, length - 10},       // before the start: refused
        {-length, SEEK_CUR, -1, length - 10},
        {length + 5, SEEK_SET, length + 5, length + 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.seek(c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(cache.seek(0, SEEK_CUR), c.position) << c.offset << " " << c.whence;
    }
    char byte;
    EXPECT_EQ(cache.read(&byte, 1), 0) << "past the end";
    cache.seek(-10, SEEK_END);
    // From ten bytes before the end, the last ten bytes read back.
    EXPECT_EQ(read_to_end(cache, 3), video_bytes.substr(video_bytes.size() - 10));
}

TEST_F(Stream_Test, NoCacheFileMeansAnEmptyStream)
{
    struct Case {
        const char* what;
        bool fill_every_name;
        bool directory_missing;
    };
    const Case cases[] = {
        {"every name taken", true, false},
        {"no configuration directory", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Dir directory;
        std::string cache_directory = c.directory_missing ? directory / "missing" : directory.path();
        set_config_directory(cache_directory);
        {
            // The first cache of the process sweeps the directory once.
            Http_Stream_Cache first;
            first.start(video_url);
        }
        // The names are filled only after the first cache has swept, because the sweep would
        // remove files named this way.
        if (c.fill_every_name) {
            // With corvid0000.flv to corvid0999.flv all present, start finds no free name.
            for (int n = 0; n < 1000; ++n) {
                char name[32];
                snprintf(name, sizeof name, "corvid%04d.flv", n);
                ASSERT_TRUE(write_file(directory / name, "old"));
            }
        }
        Http_Stream_Cache cache;
        cache.start(video_url); // returns although no transfer runs
        EXPECT_EQ(cache.cache_file_name(), "");
        char byte;
        EXPECT_EQ(cache.read(&byte, 1), 0);
        if (c.fill_every_name) {
            // An existing file is left as it was.
            EXPECT_EQ(read_file(directory / "corvid0999.flv"), "old");
        }
    }
}

TEST(Stream_Read_Wait_Rule, MarginStartsPastTheFirst48KiB)
{
    struct Case {
        std::int64_t received;
        std::int64_t margin;
    };
    // The margin is 0 up to 49152 bytes (48 KiB) received and 524288 (512 KiB) past that.
    const Case cases[] = {{0, 0}, {49152, 0}, {49153, 524288}, {10000000, 524288}};
    for (const Case& c : cases)
        EXPECT_EQ(read_ahead_margin(c.received), c.margin) << c.received;
}

TEST(Stream_Read_Wait_Rule, ReadWaitsForItsBytesAndMarginWhileDownloading)
{
    struct Case {
        bool downloading;
        std::int64_t received, offset, length, margin;
        bool waits;
    };
    // Example: received 1000, offset 500, length 501 needs bytes up to 1001, so the read waits.
    // With the margin, 59000 + 1000 + 524288 = 584288, which equals 60000 + 524288, so that read
    // goes on; one byte fewer and it waits.
    const Case cases[] = {
        {true, 0, 0, 1, 0, true},                   // nothing yet
        {true, 1000, 0, 1000, 0, false},            // exactly what was asked
        {true, 1000, 500, 501, 0, true},            // one byte short
        {true, 49152, 49000, 152, 0, false},
        {true, 60000, 59000, 1000, 524288, true},   // after catching up: the margin too
        {true, 60000 + 524288, 59000, 1000, 524288, false},
        {true, 60000 + 524287, 59000, 1000, 524288, true},
        {false, 0, 0, 4096, 0, false},              // transfer over: never waits
        {false, 100, 5000, 4096, 524288, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_must_wait(c.downloading, c.received, c.offset, c.length, c.margin), c.waits)
            << c.received << " " << c.offset << " " << c.length << " " << c.margin;
}

// A stream without end, or a disk without room, ends the transfer at the
// bound: the cache reads as a stream that ends there.
TEST_F(Stream_Test, TheCacheFileStopsGrowingAtItsBounds)
{
    // The stream must be longer than 100000 bytes, so the first case's bound really cuts it.
    ASSERT_GT(video_bytes.size(), 100000u);
    struct Case {
        const char* what;
        Stream_Cache_Limits limits;
        size_t kept;
    };
    // The case named for a nearly full disk sets the second limit to INT64_MAX and keeps no bytes
    // at all.
    const Case cases[] = {
        {"size bound", {100000, 0}, 100000},
        {"size bound past the stream", {std::int64_t{1} << 40, 0}, video_bytes.size()},
        {"disk nearly full", {std::int64_t{1} << 40, INT64_MAX}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Http_Stream_Cache cache(c.limits);
        cache.start(video_url);
        EXPECT_EQ(read_to_end(cache, 4096), video_bytes.substr(0, c.kept));
        EXPECT_EQ(cache.get_received(), static_cast<std::int64_t>(c.kept));
        EXPECT_EQ(file_size(cache.cache_file_name()), static_cast<long long>(c.kept));
        char byte;
        // At the bound the transfer is over, so a read at the end returns 0 at once instead of
        // waiting.
        EXPECT_EQ(cache.read(&byte, 1), 0) << "the transfer has ended";
    }
}
