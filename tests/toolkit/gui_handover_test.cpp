#include "toolkit/gui_handover.h"

#include "tests/support/gui_test.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <wx/frame.h>

namespace {

// Everything posted before this call has run or been dropped.
void settle()
{
    Gui_Handover marker;
    bool done = false;
    marker.post([&] { done = true; });
    ASSERT_TRUE(pump_until([&] { return done; }));
}

// A window that is handed work, as the program's windows are.
std::atomic<bool> window_gone{false};

class Receiving_Window : public wxFrame {
public:
    Receiving_Window() : wxFrame(nullptr, wxID_ANY, wxS("hand-over")) { window_gone = false; }
    ~Receiving_Window() override { window_gone = true; }

    Gui_Handover handover;
    std::vector<int> received; // GUI thread only
};

} // namespace

TEST(Gui_Handover, AWorkersCallRunsLaterOnTheGuiThreadWithItsCopies)
{
    Gui_Handover handover;
    const std::thread::id gui_thread = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::thread::id ran_on;
    std::thread worker([&] {
        std::string text = "copied";
        handover.post([&ran, &ran_on, text] {
            ran.push_back(text);
            ran_on = std::this_thread::get_id();
        });
        text = "changed after the post";
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "never run on the posting thread";
    settle();
    ASSERT_EQ(ran, std::vector<std::string>{"copied"});
    EXPECT_EQ(ran_on, gui_thread);

    // Posted on the GUI thread itself: not run inside the caller either.
    handover.post([&] { ran.push_back("gui"); });
    EXPECT_EQ(ran.size(), 1u);
    settle();
    EXPECT_EQ(ran.back(), "gui");
}

TEST(Gui_Handover, ACallOfAGenerationThatMovedOnIsDropped)
{
    Gui_Handover handover;
    std::vector<std::string> ran;
    auto record = [&ran](const char* name) { return [&ran, name] { ran.push_back(name); }; };

    const std::uint64_t first = handover.next_generation();
    handover.post(first, record("first, moved on before it ran"));
    handover.post(record("untagged"));
    const std::uint64_t second = handover.next_generation();
    EXPECT_NE(first, second);
    EXPECT_EQ(handover.generation(), second);
    handover.post(second, record("second"));
    handover.post(first, record("first, stale when posted"));
    settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"untagged", "second"}));

    // A worker's own job numbers: a job may end before the GUI thread has
    // made its number the current one.
    ran.clear();
    handover.set_generation(41);
    std::thread([&] {
        handover.post(40, record("job 40"));
        handover.post(41, record("job 41"));
        handover.post(42, record("job 42"));
    }).join();
    handover.set_generation(42);
    settle();
    EXPECT_EQ(ran, std::vector<std::string>{"job 42"});
}

TEST(Gui_Handover, NothingRunsOnceClosedWheneverItWasPosted)
{
    bool ran = false;
    Gui_Handover::Sender kept;
    {
        Gui_Handover handover;
        kept = handover.sender();
        handover.post([&] { ran = true; });
        kept.post(kept.generation(), [&] { ran = true; });
        handover.close();
        kept.post([&] { ran = true; });
    }
    kept.post([&] { ran = true; }); // its owner has gone
    Gui_Handover::Sender().post([&] { ran = true; });
    settle();
    EXPECT_FALSE(ran);
}

TEST(Gui_Handover, CallsQueuedForAWindowAreDroppedWhenItIsDestroyed)
{
    auto* window = new Receiving_Window;
    std::atomic<int> late_runs{0};
    std::thread worker([&, sender = window->handover.sender()] {
        for (int i = 0; i < 3; ++i)
            sender.post([&late_runs, window, i] {
                if (window_gone)
                    ++late_runs;
                else
                    window->received.push_back(i);
            });
    });
    worker.join();
    delete window;
    settle();
    EXPECT_EQ(late_runs, 0);
}

// Workers keep posting while the GUI thread destroys the window: nothing
// runs on the destroyed window (AddressSanitizer would see it), and what
// was posted before runs.
TEST(Gui_Handover, PostsFromManyThreadsWhileTheWindowIsDestroyed)
{
    auto* window = new Receiving_Window;
    const Gui_Handover::Sender sender = window->handover.sender();
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::atomic<int> ran{0};
    std::atomic<int> late_runs{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&, t] {
            while (!stop) {
                sender.post(sender.generation(), [&ran, &late_runs, window, t] {
                    if (window_gone) {
                        ++late_runs;
                        return;
                    }
                    window->received.push_back(t);
                    ++ran;
                });
                ++posted;
                // Paced, so that the GUI thread keeps up while it pumps.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ASSERT_TRUE(pump_until([&] { return ran >= 100; }, std::chrono::seconds(60)));
    // Calls pile up while the GUI thread is busy elsewhere; the window goes
    // with them on their way and the workers still posting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (posted < ran + 200 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(posted, ran + 200);
    delete window;
    ASSERT_TRUE(window_gone);
    const int posted_at_destruction = posted;
    ASSERT_TRUE(pump_until([&] { return posted >= posted_at_destruction + 200; },
                           std::chrono::seconds(60)));
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    settle();
    EXPECT_EQ(late_runs, 0);
}
