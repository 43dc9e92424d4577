// The loaders against deliveries that never end on their own (a decode
// of minutes): no stop waits for one, and a new list is served meanwhile.

#include "panes/video_list/thumbnail_loaders.h"
#include "service/stand_in_service.h"
#include "tests/panes/held_gate.h"
#include "tests/support/wait_until.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// What the loaders delivered, in the order delivered.
class Deliveries {
public:
    void add(const Fetched_Thumbnail& fetched)
    {
        std::lock_guard<std::mutex> lock(mutex);
        delivered.push_back(fetched);
        changed.notify_all();
    }

    // The deliveries of `list` once there are `count` of them; fewer when
    // they did not come.
    std::vector<Fetched_Thumbnail> of_list(unsigned list, size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::vector<Fetched_Thumbnail> found;
        changed.wait_for(lock, 30s, [&] {
            found.clear();
            for (const Fetched_Thumbnail& fetched : delivered)
                if (fetched.list == list)
                    found.push_back(fetched);
            return found.size() >= count;
        });
        return found;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Fetched_Thumbnail> delivered;
};

// Loaders fetching from the stand-in service, whose deliveries of an
// address with "held" in it wait at the gate.
class Held_Deliveries : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        ids = service.video_ids();
        ASSERT_GE(ids.size(), 5u);
        // The delivery holds only what it shares: it may run on after the
        // test.
        loaders = std::make_unique<Thumbnail_Loaders>(
            [gate = gate, deliveries = deliveries](Fetched_Thumbnail&& fetched) {
                if (fetched.url.find("held") != std::string::npos)
                    gate->pass();
                deliveries->add(fetched);
            });
    }

    void TearDown() override
    {
        gate->open();
        loaders.reset();
        service.stop();
    }

    // The address of a thumbnail; `tag` makes it an address of its own.
    std::string picture(int id, const std::string& tag) const
    {
        return "http://" + service.host() + "/vi/" + ids[static_cast<size_t>(id)] + "/1.jpg?" + tag;
    }

    size_t requests_with(const std::string& tag) const
    {
        size_t count = 0;
        for (const Logged_Request& request : service.requests())
            count += request.target.find(tag) != std::string::npos;
        return count;
    }

    Stand_In_Service service;
    std::vector<std::string> ids;
    std::shared_ptr<Held_Gate> gate = std::make_shared<Held_Gate>();
    std::shared_ptr<Deliveries> deliveries = std::make_shared<Deliveries>();
    std::unique_ptr<Thumbnail_Loaders> loaders;
};

} // namespace

TEST_F(Held_Deliveries, StopAndTheLoadersEndWithoutWaitingForADelivery)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/vi/" + ids[3] + "/", stall);
    service.pace_responses("/vi/" + ids[4] + "/", stall);
    const unsigned list = loaders->start_list();
    for (int i = 0; i < 3; ++i)
        loaders->request(picture(i, "held"));
    loaders->request(picture(3, "stalled"));
    loaders->request(picture(4, "stalled"));
    ASSERT_TRUE(gate->wait_held(3));
    ASSERT_TRUE(wait_until([&] { return requests_with("stalled") == 2; }));

    auto started = Clock::now();
    loaders->stop();
    EXPECT_LT(milliseconds_since(started), 1000);
    loaders->request(picture(0, "after"));
    started = Clock::now();
    loaders.reset();
    EXPECT_LT(milliseconds_since(started), 1000);

    // The held deliveries end on their own threads, after the loaders.
    gate->open();
    const std::vector<Fetched_Thumbnail> delivered = deliveries->of_list(list, 3);
    ASSERT_EQ(delivered.size(), 3u);
    for (const Fetched_Thumbnail& fetched : delivered) {
        EXPECT_TRUE(fetched.fetched) << fetched.url;
        EXPECT_NE(fetched.url.find("held"), std::string::npos);
    }
    EXPECT_EQ(requests_with("after"), 0u);
}

TEST_F(Held_Deliveries, ANewListIsServedWhileTheOldListsDeliveriesAreHeld)
{
    const unsigned old_list = loaders->start_list();
    for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i)
        loaders->request(picture(i, "held"));
    ASSERT_TRUE(gate->wait_held(THUMBNAIL_LOADER_COUNT));

    const auto started = Clock::now();
    const unsigned list = loaders->start_list();
    EXPECT_LT(milliseconds_since(started), 1000);
    for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i)
        loaders->request(picture(i, "new"));
    const std::vector<Fetched_Thumbnail> delivered = deliveries->of_list(list, THUMBNAIL_LOADER_COUNT);
    EXPECT_EQ(delivered.size(), size_t{THUMBNAIL_LOADER_COUNT});
    for (const Fetched_Thumbnail& fetched : delivered)
        EXPECT_TRUE(fetched.fetched) << fetched.url;
    EXPECT_EQ(gate->held(), THUMBNAIL_LOADER_COUNT);
    EXPECT_EQ(deliveries->of_list(old_list, 0).size(), 0u);
}

// Lists whose every picture holds its loader: the threads stop growing at
// their bound, and a held delivery that ends serves the list then shown.
TEST_F(Held_Deliveries, HeldLoadersAreBoundedAndServeAgainOnceFree)
{
    static_assert(THUMBNAIL_THREAD_MAX % THUMBNAIL_LOADER_COUNT == 0, "whole lists of held loaders");
    int held = 0;
    for (int page = 0; held < THUMBNAIL_THREAD_MAX; ++page) {
        loaders->start_list();
        for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i)
            loaders->request(picture(i, "held" + std::to_string(page)));
        held += THUMBNAIL_LOADER_COUNT;
        ASSERT_TRUE(gate->wait_held(held));
    }

    const unsigned list = loaders->start_list();
    for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i)
        loaders->request(picture(i, "waiting"));
    // No thread is left for it.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(requests_with("waiting"), 0u);
    EXPECT_EQ(gate->held(), THUMBNAIL_THREAD_MAX);

    gate->let_through(1);
    const std::vector<Fetched_Thumbnail> delivered = deliveries->of_list(list, THUMBNAIL_LOADER_COUNT);
    EXPECT_EQ(delivered.size(), size_t{THUMBNAIL_LOADER_COUNT});
    EXPECT_EQ(gate->held(), THUMBNAIL_THREAD_MAX - 1);
}

// With every loader held, later requests wait in the queue: a loader that
// comes free takes the newest first, and an address asked for twice is
// fetched once.
TEST_F(Held_Deliveries, TheNewestRequestComesFirstAndEachAddressOnce)
{
    const unsigned list = loaders->start_list();
    for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i)
        loaders->request(picture(i, "held"));
    ASSERT_TRUE(gate->wait_held(THUMBNAIL_LOADER_COUNT));
    const std::vector<std::string> queued = {picture(0, "a"), picture(1, "b"), picture(2, "c")};
    for (const std::string& url : queued)
        loaders->request(url);
    loaders->request(queued[0]);

    gate->let_through(1);
    const std::vector<Fetched_Thumbnail> delivered = deliveries->of_list(list, 4);
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_NE(delivered[0].url.find("held"), std::string::npos);
    EXPECT_EQ(delivered[1].url, queued[2]);
    EXPECT_EQ(delivered[2].url, queued[1]);
    EXPECT_EQ(delivered[3].url, queued[0]);
    EXPECT_EQ(requests_with("?a"), 1u);
}

// The program ends, its list closed, while a decode is still under way:
// the end neither waits for it nor faults, the sanitizers' leak check at
// the end included.
TEST_F(Held_Deliveries, TheProgramEndsWhileADeliveryIsHeld)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            loaders->start_list();
            loaders->request(picture(0, "held"));
            if (!gate->wait_held(1))
                std::_Exit(2);
            const auto started = Clock::now();
            loaders.reset();
            if (milliseconds_since(started) >= 1000)
                std::_Exit(3);
            service.stop();
            // An end that waited for the held thread would be killed
            // long before the gate opens by itself.
            alarm(20);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
