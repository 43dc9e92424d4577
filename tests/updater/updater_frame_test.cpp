/*
 * Tests Updater_Frame against the fixture's update service. It covers the window's look and its
 * immediate check, and how version answers and failures set the status line, the Download button
 * and get_latest. It also checks that a click while a result is queued, or showing the window
 * again, makes no second request, and that a result for a destroyed window is dropped.
 * Frame_Check_Update then drives Corvid_Frame::check_update: it reuses one updater window through
 * the shared updater_frame reference until that window is destroyed. Closing the main frame ends a
 * stalled check at once.
 */
#include "app/corvid_frame.h"
#include "app/updater/updater_frame.h"
#include "tests/support/gui_test.h"
#include "tests/support/update_host_fixture.h"

#include <chrono>
#include <thread>
#include <wx/weakref.h>

namespace {

using namespace std::chrono_literals;

const char CHECKING[] = "Checking...";
const char UP_TO_DATE[] = "Your Corvid is up-to-date";
const char FAILED[] = "Checking for updates failed. Please try again later.";

std::string status(const Updater_Frame* frame)
{
    return frame->get_status_text()->GetLabel().utf8_string();
}

class Updater_Window : public Update_Host_Test {
protected:
    void TearDown() override
    {
        if (window)
            window->Destroy();
        pump_until([&] { return !window; });
        Update_Host_Test::TearDown();
    }

    // A result shown: Check Now is enabled again.
    bool wait_for_result()
    {
        // Check Now is disabled while a check runs, so seeing it enabled again means a result was
        // shown; the wait gives up after 60 s.
        return pump_until([&] { return window->get_check_button()->IsEnabled(); }, 60s);
    }

    void check_now()
    {
        wxCommandEvent event(wxEVT_BUTTON, window->get_check_button()->GetId());
        event.SetEventObject(window->get_check_button());
        window->get_check_button()->ProcessWindowEvent(event);
    }

    wxWeakRef<Updater_Frame> window;
};

} // namespace

TEST_F(Updater_Window, StartsCheckingAtOnce)
{
    // The answer stalls after its first piece, so the window stays in its checking state while it
    // is examined.
    Body_Pacing stalled;
    stalled.stall_after_first_piece = true;
    service.pace_responses("/update.xml", stalled);
    window = new Updater_Frame(nullptr);
    EXPECT_EQ(window->GetTitle().utf8_string(), "Web Updater");
    EXPECT_EQ(window->GetName().utf8_string(), "frame");
    EXPECT_FALSE(window->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(window->HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(window->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(window->HasFlag(wxCLOSE_BOX));
    EXPECT_EQ(status(window), CHECKING);
    EXPECT_EQ(window->get_check_button()->GetId(), wxID_OK);
    EXPECT_EQ(window->get_check_button()->GetLabel().utf8_string(), "C&heck Now");
    EXPECT_EQ(window->get_close_button()->GetId(), wxID_CANCEL);
    EXPECT_EQ(window->get_close_button()->GetLabel().utf8_string(), "&Close");
    EXPECT_EQ(window->get_download_button()->GetLabel().utf8_string(), "&Download");
    EXPECT_FALSE(window->get_check_button()->IsEnabled());
    EXPECT_FALSE(window->get_download_button()->IsEnabled());
    EXPECT_FALSE(window->IsShown()); // the frame shows it
    EXPECT_EQ(window->get_latest(), nullptr);
}

TEST_F(Updater_Window, TellsWhetherANewerVersionExists)
{
    struct Case {
        const char* version;
        int64_t size;
        const char* text;
        bool newer;
    } cases[] = {
        {"0.6.0", 2500000, "The latest Corvid is 0.6.0 has 2,500,000 bytes.", true},
        {"1.0", 21474836480, "The latest Corvid is 1.0.0 has 21,474,836,480 bytes.", true},
        {"0.5.0", 2500000, UP_TO_DATE, false},
        {"0.4.9", 2500000, UP_TO_DATE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Clearing the request log lets requests_for count only this window's check.
        service.clear_requests();
        service.set_update_description(description(c.version, "https://h/setup", c.size));
        window = new Updater_Frame(nullptr);
        ASSERT_TRUE(wait_for_result());
        EXPECT_EQ(status(window), c.text);
        EXPECT_EQ(window->get_download_button()->IsEnabled(), c.newer);
        EXPECT_EQ(window->is_up_to_date(), !c.newer);
        ASSERT_NE(window->get_latest(), nullptr);
        EXPECT_EQ(window->get_latest()->filesize, c.size);
        // The constructor's two requests made one check.
        EXPECT_EQ(requests_for("/update.xml"), 1);
        window->Destroy();
        ASSERT_TRUE(pump_until([&] { return !window; }));
    }
}

TEST_F(Updater_Window, AFailedCheckNeverSaysUpToDate)
{
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        // Each failure starts from a freshly reset host, so an earlier failure cannot shape the
        // next one.
        reset_host();
        failure.arrange();
        window = new Updater_Frame(nullptr);
        ASSERT_TRUE(wait_for_result());
        EXPECT_EQ(status(window), FAILED);
        EXPECT_TRUE(window->get_check_button()->IsEnabled());
        EXPECT_FALSE(window->get_download_button()->IsEnabled());
        EXPECT_EQ(window->get_latest(), nullptr);
        window->Destroy();
        ASSERT_TRUE(pump_until([&] { return !window; }));
    }
}

TEST_F(Updater_Window, ARequestWhileTheResultIsOnItsWayMakesNoSecondCheck)
{
    window = new Updater_Frame(nullptr);
    Update_Checker* checker = existing_update_checker();
    ASSERT_NE(checker, nullptr);
    // The check has ended and posted its result, which the window has not
    // seen yet: no events are handled meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The test sleeps without pumping events, so the result that was posted stays queued while the
    // checker goes idle.
    while (checker->busy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(checker->busy());
    check_now();
    // The click must not start a new check: the checker stays idle and the service still sees one
    // request.
    EXPECT_FALSE(checker->busy());
    ASSERT_TRUE(wait_for_result());
    EXPECT_NE(window->get_latest(), nullptr);
    EXPECT_EQ(requests_for("/update.xml"), 1);
}

TEST_F(Updater_Window, DownloadFollowsTheLastAnswer)
{
    service.set_update_description(description("0.6.0", "https://h/setup", 10));
    window = new Updater_Frame(nullptr);
    ASSERT_TRUE(wait_for_result());
    EXPECT_TRUE(window->get_download_button()->IsEnabled());

    // A failed check changes neither the entry nor Download.
    service.fail_responses("/update.xml", 503);
    check_now();
    // The status line and Check Now change as soon as the click is handled, before any answer
    // arrives.
    EXPECT_EQ(status(window), CHECKING);
    EXPECT_FALSE(window->get_check_button()->IsEnabled());
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(status(window), FAILED);
    EXPECT_TRUE(window->get_download_button()->IsEnabled());
    ASSERT_NE(window->get_latest(), nullptr);
    EXPECT_EQ(window->get_latest()->minor, 6);

    // An answer that is not newer turns it off.
    service.clear_hooks();
    service.set_update_description(description("0.5.0", "https://h/setup", 10));
    check_now();
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(status(window), UP_TO_DATE);
    EXPECT_FALSE(window->get_download_button()->IsEnabled());
}

TEST_F(Updater_Window, CloseHidesAndKeepsTheState)
{
    window = new Updater_Frame(nullptr);
    window->Show();
    ASSERT_TRUE(wait_for_result());
    const std::string shown = status(window);
    wxCommandEvent event(wxEVT_BUTTON, wxID_CANCEL);
    event.SetEventObject(window->get_close_button());
    window->get_close_button()->ProcessWindowEvent(event);
    EXPECT_FALSE(window->IsShown());
    // Showing the window again keeps the earlier status and makes no new request.
    window->Show();
    pump_events();
    EXPECT_EQ(status(window), shown);
    EXPECT_EQ(requests_for("/update.xml"), 1);
}

TEST_F(Updater_Window, AResultForAWindowThatIsGoneIsDropped)
{
    Body_Pacing slow;
    // 100-byte pieces with 50 ms pauses keep the check running after the window is destroyed.
    slow.piece_size = 100;
    slow.pause = 50ms;
    service.pace_responses("/update.xml", slow);
    window = new Updater_Frame(nullptr);
    ASSERT_TRUE(pump_until([&] { return requests_for("/update.xml") == 1; }));
    window->Destroy();
    ASSERT_TRUE(pump_until([&] { return !window; }));
    Update_Checker* checker = existing_update_checker();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(pump_until([&] { return !checker->busy(); }, 60s));
    pump_events(); // nothing queued for the window may run now
}

namespace {

class Frame_Check_Update : public Update_Host_Test {
protected:
    void SetUp() override
    {
        Update_Host_Test::SetUp();
        // Each test gets a new main frame; TearDown destroys it if it still exists.
        frame = new Corvid_Frame(wxString::FromUTF8("Corvid"));
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        pump_until([&] { return !frame; });
        Update_Host_Test::TearDown();
    }

    wxWeakRef<Corvid_Frame> frame;
};

} // namespace

TEST_F(Frame_Check_Update, MakesTheWindowOnceAndShowsItAgain)
{
    // No updater window exists before the first check_update.
    EXPECT_FALSE(updater_frame);
    frame->check_update();
    ASSERT_TRUE(updater_frame);
    Updater_Frame* first = updater_frame;
    EXPECT_EQ(first->GetParent(), frame);
    EXPECT_TRUE(first->IsShown());
    ASSERT_TRUE(pump_until([&] { return first->get_check_button()->IsEnabled(); }, 60s));

    first->Hide();
    frame->check_update();
    // A second check_update shows the same window again instead of making a new one.
    EXPECT_EQ(updater_frame.get(), first);
    EXPECT_TRUE(first->IsShown());
    pump_events();
    EXPECT_EQ(requests_for("/update.xml"), 1); // shown again, not checked again

    // Once destroyed, the next request makes a new window.
    first->Destroy();
    ASSERT_TRUE(pump_until([&] { return !updater_frame; }));
    frame->check_update();
    ASSERT_TRUE(updater_frame);
    // The new window makes its own check, so the service sees a second request.
    EXPECT_TRUE(pump_until([&] { return requests_for("/update.xml") == 2; }, 60s));
}

TEST_F(Frame_Check_Update, HelpMenuOpensIt)
{
    // The Help menu command with ID_CHECK_UPDATE must reach check_update and create the updater
    // window.
    wxCommandEvent event(wxEVT_MENU, ID_CHECK_UPDATE);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    EXPECT_TRUE(updater_frame);
}

TEST_F(Frame_Check_Update, CloseStopsAStalledCheckAtOnce)
{
    Body_Pacing stalled;
    stalled.stall_after_first_piece = true;
    service.pace_responses("/update.xml", stalled);
    frame->check_update();
    ASSERT_TRUE(pump_until([&] { return requests_for("/update.xml") == 1; }));
    const auto before = std::chrono::steady_clock::now();
    // A forced close must return within 10 s even though the answer never ends, and no
    // Update_Checker may be left afterwards.
    frame->Close(true);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s); // the body never ends
    EXPECT_EQ(existing_update_checker(), nullptr);
    EXPECT_TRUE(pump_until([&] { return !frame && !updater_frame; }));
}
