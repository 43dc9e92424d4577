#include "app/corvid_frame.h"
#include "client/client_settings.h"
#include "client/video_entry.h"
#include "service/stand_in_service.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

namespace {

// Tests keep addresses and paths as UTF-8 std::string and convert only where a wx call needs a
// wxString.
wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

void set_clipboard(const std::string& text)
{
    // ASSERT_TRUE in a void helper returns only from this helper, so a failed Open leaves the
    // calling test running with the old clipboard content.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wx(text)));
    wxTheClipboard->Close();
}

class Frame_Commands : public testing::Test {
protected:
    void SetUp() override
    {
        // The service must be running first, because its host() is what both the feed and web
        // hosts are set to.
        ASSERT_TRUE(service.start());
        Client_Settings settings;
        settings.FEED_HOST = service.host();
        settings.WEB_HOST = service.host();
        set_client_settings(settings);
        frame = new Corvid_Frame(wx("Corvid"));
        // Every entry the frame would play lands here instead, so tests can count plays and
        // inspect their fields without a player.
        frame->pane_targets().play_video = [this](const Video_Entry& video) { played.push_back(video); };
        // An empty clipboard makes the URL dialog's offered text predictable for tests that don't
        // set their own.
        set_clipboard("");
    }
    void TearDown() override
    {
        // Destroy defers deletion to idle time. The weak reference clears only once pending events
        // are pumped, so the wait keeps the next test from starting while this frame is alive.
        if (frame)
            frame->Destroy();
        pump_until([&] { return !frame; });
        set_client_settings(Client_Settings());
    }

    Stand_In_Service service;
    // Becomes null when wx deletes the frame, which is how TearDown and the closing test notice
    // that destruction has happened.
    wxWeakRef<Corvid_Frame> frame;
    std::vector<Video_Entry> played;
};

} // namespace

TEST_F(Frame_Commands, OpenUrlRefusesOtherHostsWithoutARequest)
{
    const char* refused[] = {
        "",
        "http://youtube.com/watch?v=x",
        "http://evil.example?.www.youtube.com/",
        "http://youtube.com@evil.example/",
        "ftp://www.youtube.com/watch?v=x",
        "http://127.0.0.1/watch?v=x", // the web host's address, not its port
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        // The second expectation requires a modal message box, dismissed with OK, right after the
        // prompt, so a refusal that showed no box fails the test.
        wxTEST_DIALOG(frame->open_url(), Type_Text(address),
                      wxExpectModal<wxMessageDialog>(wxOK).Describe(wxASCII_STR("Support YouTube only")));
    }
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Frame_Commands, OpenUrlLooksUpAWatchPageAndPlaysTheTypedAddress)
{
    const std::string id = service.video_ids().at(0);
    // The service's own name, and the web host it is set to (here the
    // stand-in, whose feeds link to itself).
    for (const std::string& host : {std::string("www.youtube.com"), service.host()}) {
        SCOPED_TRACE(host);
        service.clear_requests();
        played.clear();
        // The trailing &feature parameter checks that only v becomes the search query, as the
        // expected target below shows.
        const std::string typed = "http://" + host + "/watch?v=" + id + "&feature=related";
        wxTEST_DIALOG(frame->open_url(), Type_Text(typed));
        // Right after the prompt closes the lookup is still pending, so the busy cursor must
        // already be on.
        EXPECT_TRUE(wxIsBusy()) << "nothing shows that the lookup is under way";
        // The lookup completes asynchronously; events are pumped for up to 30 s until the frame
        // plays.
        ASSERT_TRUE(pump_until([&] { return !played.empty(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(wxIsBusy());

        ASSERT_EQ(service.requests().size(), 1u);
        // Exactly one feed search: vq is the id, ordered by view count, from index 1, at most 50
        // results.
        EXPECT_EQ(service.requests()[0].target,
                  "/feeds/api/videos?vq=" + id + "&start-index=1&orderby=viewCount&format=5&max-results=50");
        ASSERT_EQ(played.size(), 1u);
        // The played address is the one typed, extras included, not a URL rebuilt from the search
        // result.
        EXPECT_EQ(played[0].video_url, typed);
        EXPECT_FALSE(played[0].title.empty()) << "the first search result's fields are kept";
    }
}

TEST_F(Frame_Commands, AFailedLookupPlaysTheTypedAddressAlone)
{
    const std::string typed = "http://www.youtube.com/watch?v=" + service.video_ids().at(0);
    // The service's failure answers 500 on the first pass and is stopped outright on the second.
    // The stop persists, so the error-answer case must come first while the service is still up.
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead service" : "error answer");
        played.clear();
        if (dead)
            service.stop();
        else
            service.fail_responses("/feeds/api/videos", 500);
        wxTEST_DIALOG(frame->open_url(), Type_Text(typed));
        ASSERT_TRUE(pump_until([&] { return !played.empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(played[0].video_url, typed);
        // With no search result, only video_url is filled and the other fields stay empty.
        EXPECT_EQ(played[0].title, "");
        EXPECT_EQ(played[0].id, "");
        EXPECT_FALSE(wxIsBusy()) << "the failed lookup still shows as under way";
    }
}

// While the service keeps silent, the window goes on handling events and
// nothing plays; closing the frame ends the lookup, and nothing plays later.
TEST_F(Frame_Commands, AStalledLookupLeavesTheWindowResponsive)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    // The feed search sends its first piece of body and then stalls, so the lookup neither
    // finishes nor fails.
    service.pace_responses("/feeds/api/videos", stall);
    wxTEST_DIALOG(frame->open_url(),
                  Type_Text("http://www.youtube.com/watch?v=" + service.video_ids().at(0)));
    // Seeing the request at the service shows the stalled transfer is really under way, not just
    // that the prompt closed.
    ASSERT_TRUE(pump_until([&] { return !service.requests().empty(); }));

    // A frozen window would run these only after the transfer's 60 s limit;
    // a busy machine under the sanitizers delays them far less.
    const auto longest_allowed = std::chrono::seconds(10);
    // Each round posts a callback to the frame and times how long the event loop takes to run it.
    // The 50 ms sleeps spread the ten rounds over about half a second of the stall.
    for (int i = 0; i < 10; ++i) {
        bool ran = false;
        frame->CallAfter([&] { ran = true; });
        const auto posted = std::chrono::steady_clock::now();
        ASSERT_TRUE(pump_until([&] { return ran; }));
        EXPECT_LT(std::chrono::steady_clock::now() - posted, longest_allowed);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(played.empty()) << "the lookup is still running";
    EXPECT_TRUE(wxIsBusy()) << "nothing shows that the lookup is under way";

    const auto closing = std::chrono::steady_clock::now();
    // Closing must return within 5 s instead of waiting out the stalled transfer.
    frame->Close(true);
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));
    pump_until([&] { return !frame; });
    // A further pump after the frame is gone drains any late completion event, so a play arriving
    // after destruction would still be caught.
    pump_events();
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(Frame_Commands, ANewOpenUrlTakesThePlaceOfALookupStillRunning)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/feeds/api/videos", stall);
    const std::string first = "http://www.youtube.com/watch?v=" + service.video_ids().at(0);
    wxTEST_DIALOG(frame->open_url(), Type_Text(first));
    ASSERT_TRUE(pump_until([&] { return !service.requests().empty(); }));

    // Clearing the service's hooks lets the second search be answered in full.
    service.clear_hooks();
    const std::string second = "http://www.youtube.com/watch?v=" + service.video_ids().at(1);
    wxTEST_DIALOG(frame->open_url(), Type_Text(second));
    ASSERT_TRUE(pump_until([&] { return !played.empty(); }, std::chrono::seconds(30)));
    // The extra pump gives the first lookup a chance to play late; the size check then proves it
    // never does.
    pump_events();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].video_url, second);
    EXPECT_FALSE(played[0].title.empty());
}

// These addresses pass the host check but are not watch pages with a v parameter, so they play at
// once without any search.
TEST_F(Frame_Commands, OpenUrlWithoutLookup)
{
    struct Case {
        const char* typed;
    } cases[] = {
        {"http://www.youtube.com/v/abc"},          // not a watch page
        {"http://www.youtube.com/watch?x=1"},      // no "v"
    };
    for (const Case& c : cases) {
        played.clear();
        wxTEST_DIALOG(frame->open_url(), Type_Text(c.typed));
        // Checked without pumping events: the play happens synchronously inside open_url.
        ASSERT_EQ(played.size(), 1u) << c.typed;
        Video_Entry only_address;
        only_address.video_url = c.typed;
        EXPECT_EQ(played[0].video_url, only_address.video_url);
        EXPECT_EQ(played[0].title, "");
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Frame_Commands, OpenUrlCancelDoesNothing)
{
    // The third argument cancels the prompt, so the typed text is never used.
    wxTEST_DIALOG(frame->open_url(),
                  Type_Text("http://www.youtube.com/v/abc", nullptr, wxID_CANCEL));
    EXPECT_TRUE(played.empty());
}

TEST_F(Frame_Commands, OpenUrlOffersTheClipboardText)
{
    struct Case {
        // The whole clipboard text is offered, surrounding words included, whenever it contains an
        // address. A non-YouTube address is offered too, because refusal only happens after the
        // prompt. Text with no address offers an empty field.
        std::string clipboard, offered;
    } cases[] = {
        {"look: http://www.youtube.com/watch?v=a !", "look: http://www.youtube.com/watch?v=a !"},
        {"https://x.example/", "https://x.example/"},
        {"no address here", ""},
    };
    for (const Case& c : cases) {
        set_clipboard(c.clipboard);
        // A sentinel: if the prompt never appeared, this text would be left in place and the
        // comparison would fail.
        std::string offered = "<not asked>";
        wxTEST_DIALOG(frame->open_url(), Type_Text("", &offered, wxID_CANCEL));
        EXPECT_EQ(offered, c.offered) << c.clipboard;
    }
}

TEST_F(Frame_Commands, OpenFilePlaysTheChosenPath)
{
    Temp_Dir dir;
    // A space and a non-ASCII letter check that the path reaches the played URL exactly as
    // written.
    const std::string path = dir / "clip ä.flv";
    ASSERT_TRUE(write_file(path, "FLV"));
    wxTEST_DIALOG(frame->open_file(), Choose_Path(path));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].video_url, "file:///" + path);
}

TEST_F(Frame_Commands, OpenFileCancelDoesNothing)
{
    // Cancellation is matched by dialog type alone; no path is chosen.
    wxTEST_DIALOG(frame->open_file(), wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL));
    EXPECT_TRUE(played.empty());
}
