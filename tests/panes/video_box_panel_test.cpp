#include "app/corvid_frame.h"
#include "client/client_settings.h"
#include "client/youtube_client.h"
#include "core/os/paths.h"
#include "panes/video_box/video_box_panel.h"
#include "panes/video_list/video_list_canvas.h"
#include "panes/video_list/video_list_panel.h"
#include "service/stand_in_service.h"
#include "stores/bookmarks/corvid_db.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

namespace {

// One call to show_results, with the entries reduced to their addresses so results can be compared
// with what the client fetches directly.
struct Shown_Results {
    std::string title;
    std::vector<std::string> urls;
    int page;
    int total;
};

std::vector<std::string> urls_of(const std::vector<Video_Entry>& entries)
{
    std::vector<std::string> urls;
    for (const Video_Entry& entry : entries)
        urls.push_back(entry.video_url);
    return urls;
}

// A bookmark file as another version of the program may have left it.
const char BOOKMARK_FILE[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Corvid>\n"
    "<Bookmark>\n"
    "\t<Video>\n"
    "\t\t<Title>Two=20words</Title>\n"
    "\t\t<VideoData>http://www.youtube.com/watch?v=3Dfirst</VideoData>\n"
    "\t</Video>\n"
    "\t<Author>\n"
    "\t\t<Name>someone</Name>\n"
    "\t</Author>\n"
    "\t<Search>\n"
    "\t\t<Text>penguins</Text>\n"
    "\t</Search>\n"
    "\t<Video>\n"
    "\t\t<Title>=C3=9Cber</Title>\n"
    "\t\t<VideoData>http://www.youtube.com/watch?v=3Dlast</VideoData>\n"
    "\t</Video>\n"
    "</Bookmark>\n"
    "</Corvid>\n";

// A frame that records what reaches its result list and its player, with
// a Video Box pane in it. The pane's worker talks to the stand-in service.
class Video_Box : public testing::Test {
protected:
    void SetUp() override
    {
        // The config directory is set before the bookmark file is written and before the frame is
        // built, because bookmark_file() lies in that directory and the tree is filled from it.
        set_config_directory(dir.path());
        ASSERT_TRUE(write_file(bookmark_file(), BOOKMARK_FILE));
        ASSERT_TRUE(service.start());
        Client_Settings settings;
        settings.FEED_HOST = service.host();
        settings.WEB_HOST = service.host();
        set_client_settings(settings);

        frame = new Corvid_Frame(wxString::FromUTF8("Corvid"));
        // Each call is recorded in order, for the tests to read back by position.
        frame->pane_targets().show_results = [this](const std::string& title,
                                                    const std::vector<Video_Entry>& results,
                                                    int page, int total) {
            shown.push_back({title, urls_of(results), page, total});
        };
        frame->pane_targets().play_video = [this](const Video_Entry& video) {
            played.push_back(video.video_url);
        };
        pane = frame->get_video_box_panel();
        // The tree is found by its window name, and every helper below goes through it.
        tree = wxDynamicCast(wxWindow::FindWindowByName(wxASCII_STR("treeCtrl"), pane), wxTreeCtrl);
        ASSERT_TRUE(tree);
    }

    void TearDown() override
    {
        // A top-level frame's Destroy takes effect during event handling, so events are pumped
        // until the weak reference clears. Only then are the service and the global settings reset
        // for the next test.
        if (frame) {
            frame->Destroy();
            pump_until([&] { return !frame; });
        }
        service.stop();
        set_client_settings(Client_Settings());
        set_config_directory("config");
    }

    std::string bookmark_file() const { return dir / "bookmark.xml"; }

    std::vector<wxTreeItemId> children(const wxTreeItemId& parent) const
    {
        std::vector<wxTreeItemId> found;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie))
            found.push_back(child);
        return found;
    }

    std::vector<std::string> labels(const wxTreeItemId& parent) const
    {
        std::vector<std::string> found;
        for (const wxTreeItemId& child : children(parent))
            found.push_back(tree->GetItemText(child).utf8_string());
        return found;
    }

    // The root's first child is the feeds node and its second is the bookmarks node. at() throws
    // on a missing position rather than reading past the end.
    wxTreeItemId feeds_node() const { return children(tree->GetRootItem()).at(0); }
    wxTreeItemId bookmarks_node() const { return children(tree->GetRootItem()).at(1); }
    wxTreeItemId feed(size_t position) const { return children(feeds_node()).at(position); }
    wxTreeItemId bookmark(size_t position) const { return children(bookmarks_node()).at(position); }

    // Sends the event straight to the tree's handlers, as a click or activation would, without any
    // mouse.
    void send_tree_event(wxEventType type, const wxTreeItemId& item)
    {
        wxTreeEvent event(type, tree, item);
        tree->ProcessWindowEvent(event);
    }

    // Chooses "Delete" on the node's menu and answers the question.
    std::string delete_bookmark(size_t position, int answer, std::string* caption = nullptr)
    {
        // The node is selected first because the menu command acts on the selection. wxTEST_DIALOG
        // answers the message box with `answer` and records its text and caption.
        tree->SelectItem(bookmark(position));
        std::string question;
        wxCommandEvent event(wxEVT_MENU, ID_DELETE_BOOKMARK);
        wxTEST_DIALOG(pane->ProcessWindowEvent(event), Answer_Message(answer, &question, caption));
        return question;
    }

    bool wait_for_results(size_t count)
    {
        // Gives the worker up to 30 seconds to post; returns false if it never does.
        return pump_until([&] { return shown.size() >= count; }, std::chrono::seconds(30));
    }

    // What the service sends for a feed, fetched without the pane.
    Shown_Results feed_from_service(const std::string& feed_id, int start_index)
    {
        YouTube_Client client;
        std::vector<Video_Entry> entries;
        int total = -1;
        EXPECT_TRUE(client.get_standard_feed(feed_id, start_index, entries, total));
        // Results from the service carry the title "Search Result:" and the page start_index / 50,
        // so start 1 gives page 0 and start 51 gives page 1.
        return {"Search Result:", urls_of(entries), (start_index / 50), total};
    }

    void expect_shown(size_t at, const Shown_Results& expected)
    {
        ASSERT_LT(at, shown.size());
        EXPECT_EQ(shown[at].title, expected.title);
        EXPECT_EQ(shown[at].urls, expected.urls);
        EXPECT_EQ(shown[at].page, expected.page);
        EXPECT_EQ(shown[at].total, expected.total);
    }

    Temp_Dir dir;
    Stand_In_Service service;
    // Weak references, so TearDown can tell when the deferred destruction has run.
    wxWeakRef<Corvid_Frame> frame;
    wxWeakRef<Video_Box_Panel> pane;
    wxTreeCtrl* tree = nullptr;
    std::vector<Shown_Results> shown;
    std::vector<std::string> played;
};

} // namespace

TEST_F(Video_Box, TheTreeHoldsTheFeedsAndTheBookmarkFile)
{
    EXPECT_EQ(labels(tree->GetRootItem()), (std::vector<std::string>{"YouTube", "Bookmark"}));
    std::vector<Standard_Feed> feeds;
    YouTube_Client::get_standard_feeds(feeds);
    std::vector<std::string> names;
    for (const Standard_Feed& feed : feeds)
        names.push_back(feed.display_name);
    EXPECT_EQ(labels(feeds_node()), names);
    EXPECT_EQ(labels(bookmarks_node()),
              (std::vector<std::string>{"Video: Two words", "", "", "Video: Über"}));
    EXPECT_TRUE(tree->IsExpanded(feeds_node()));
    EXPECT_TRUE(tree->IsExpanded(bookmarks_node()));
    pump_events();
    EXPECT_TRUE(shown.empty());
}

TEST_F(Video_Box, OnlyFeedNodesStartRequests)
{
    // Selecting the group nodes or the non-feed bookmarks, or asking for an unknown feed, must
    // post nothing at all.
    for (const wxTreeItemId& node : {feeds_node(), bookmarks_node(), bookmark(0), bookmark(1)})
        tree->SelectItem(node);
    pane->get_standard_feed("no_such_feed", 1);
    EXPECT_TRUE(shown.empty());

    // Selecting a feed shows its "Getting Feed:" line at once, empty and at page 0, before the
    // worker answers.
    tree->SelectItem(feed(0));
    ASSERT_EQ(shown.size(), 1u);
    expect_shown(0, {"Getting Feed: top_rated", {}, 0, 0});
    ASSERT_TRUE(wait_for_results(2));
    expect_shown(1, feed_from_service("top_rated", 1));
    EXPECT_FALSE(shown[1].urls.empty());
    // rfind with position 0 is a starts-with test: the first logged request asked for the feed
    // from start index 1.
    EXPECT_EQ(service.requests().at(0).target.rfind("/feeds/api/standardfeeds/top_rated?start-index=1", 0),
              0u);

    // A right click selects the node, and so loads its feed.
    send_tree_event(wxEVT_TREE_ITEM_RIGHT_CLICK, feed(2));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].title, "Getting Feed: most_viewed");
    ASSERT_TRUE(wait_for_results(4));
    expect_shown(3, feed_from_service("most_viewed", 1));
}

TEST_F(Video_Box, ResultsCarryTheirPage)
{
    // Start index 51 falls on page 1 of 50 entries each.
    ASSERT_TRUE(pane->search_videos("ice & snow", 51, ORDER_RATING));
    expect_shown(0, {"Searching Video: ice & snow", {}, 0, 0});
    ASSERT_TRUE(wait_for_results(2));
    EXPECT_EQ(shown[1].title, "Search Result:");
    EXPECT_EQ(shown[1].page, 1);

    ASSERT_TRUE(pane->search_author("nobody at all", 101));
    expect_shown(2, {"Searching Author: nobody at all", {}, 0, 0});
    ASSERT_TRUE(wait_for_results(4));
    // The service knows no such author and says so: the list says the
    // request failed; the page stays that of the last start index reported.
    expect_shown(3, {"Searching Author: nobody at all failed", {}, 1, 0});
}

TEST_F(Video_Box, AFailedRequestSaysSo)
{
    // The faults are an error status, a body cut short, and no service at all.
    enum Fault { ERROR_STATUS, CUT_OFF, DEAD_SERVICE };
    struct Case {
        Fault fault;
        const char* path; // the requests the fault hits
        std::function<void(Video_Box_Panel&)> request;
        std::string failure_line;
    };
    // An empty search text leaves two spaces in its failure line.
    const Case cases[] = {
        {ERROR_STATUS, "/feeds/api/standardfeeds",
         [](Video_Box_Panel& p) { p.get_standard_feed("top_rated", 1); },
         "Getting Feed: top_rated failed"},
        {ERROR_STATUS, "/feeds/api/videos",
         [](Video_Box_Panel& p) { p.search_videos("cats", 1, ORDER_VIEW_COUNT); },
         "Searching Video: cats failed"},
        {CUT_OFF, "/feeds/api/standardfeeds",
         [](Video_Box_Panel& p) { p.get_standard_feed("most_viewed", 51); },
         "Getting Feed: most_viewed failed"},
        {CUT_OFF, "/feeds/api/videos",
         [](Video_Box_Panel& p) { p.search_videos("", 1, ORDER_RATING); },
         "Searching Video:  failed"},
        {DEAD_SERVICE, "", [](Video_Box_Panel& p) { p.search_author("someone", 1); },
         "Searching Author: someone failed"},
    };
    // DEAD_SERVICE comes last because it stops the service for every case after it. Each case
    // clears the shown lines and the hooks first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure_line);
        shown.clear();
        service.clear_hooks();
        if (c.fault == ERROR_STATUS) {
            service.fail_responses(c.path, 503);
        } else if (c.fault == CUT_OFF) {
            Body_Pacing cut;
            cut.cut_after_bytes = 3000; // among the first entries
            service.pace_responses(c.path, cut);
        } else {
            service.stop();
        }
        // Each request shows its own line at once and its failure line second, so two lines are
        // waited for.
        c.request(*pane);
        ASSERT_TRUE(wait_for_results(2));
        EXPECT_EQ(shown[1].title, c.failure_line);
    }
}

TEST_F(Video_Box, RepeatingARequestAsksForItsNextPage)
{
    pane->repeat_request(51); // nothing to repeat yet
    pump_events();
    EXPECT_TRUE(shown.empty());
    // Nothing was shown and nothing was asked of the service.
    EXPECT_TRUE(service.requests().empty());

    YouTube_Client client;
    std::vector<Video_Entry> entries;
    int total = 0;
    // A real author name from the service, so that the author search has results to repeat.
    ASSERT_TRUE(client.get_standard_feed("top_rated", 1, entries, total));
    ASSERT_FALSE(entries.empty());
    const std::string author = entries[0].author_name;

    struct Case {
        std::function<void()> request;
        std::string title;
        std::string repeated_target; // how the repeated request's address starts
    };
    const Case cases[] = {
        {[&] { pane->get_standard_feed("most_viewed", 1); }, "Getting Feed: most_viewed",
         "/feeds/api/standardfeeds/most_viewed?start-index=51&"},
        {[&] { pane->search_author(author, 1); }, "Searching Author: " + author, "/feeds/api/users/"},
        {[&] { pane->search_videos("a", 1, ORDER_RATING); }, "Searching Video: a",
         "/feeds/api/videos?vq=a&start-index=51&orderby=rating&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        shown.clear();
        c.request();
        ASSERT_TRUE(wait_for_results(2));
        // The log is cleared after the first result, so only the repeated request is left in it.
        service.clear_requests();
        pane->repeat_request(51);
        // The repeat shows the original title at once, then a result.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2].title, c.title);
        ASSERT_TRUE(wait_for_results(4));
        EXPECT_EQ(shown[3].title, "Search Result:");
        const std::vector<Logged_Request> seen = service.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].target.rfind(c.repeated_target, 0), 0u) << seen[0].target;
        EXPECT_NE(seen[0].target.find("start-index=51&"), std::string::npos) << seen[0].target;
    }
}

TEST_F(Video_Box, TheNextPageButtonPagesAStandardFeed)
{
    // The frame's own result list this time.
    Video_List_Panel* list = frame->get_video_list_panel();
    // Results now reach the list panel, which fills its page combo and its canvas.
    frame->pane_targets().show_results = [list](const std::string& title,
                                                const std::vector<Video_Entry>& results, int page,
                                                int total) { list->show_results(title, results, page, total); };
    tree->SelectItem(feed(2));
    wxComboBox* pages = list->get_page_combo();
    // The page combo fills once the first page arrives, with page 0 selected.
    ASSERT_TRUE(pump_until([&] { return pages->GetCount() > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(pages->GetSelection(), 0);
    service.clear_requests();

    wxButton* next = nullptr;
    // The next-page button is the child labelled ">".
    for (wxWindow* child : list->GetChildren()) {
        auto* button = dynamic_cast<wxButton*>(child);
        if (button && button->GetLabel() == wxASCII_STR(">"))
            next = button;
    }
    ASSERT_TRUE(next);
    wxCommandEvent click(wxEVT_BUTTON, next->GetId());
    click.SetEventObject(next);
    next->ProcessWindowEvent(click);
    // The title changes synchronously, before the worker answers.
    EXPECT_EQ(list->get_canvas()->get_title(), "Getting Feed: most_viewed");
    // Page 1 selected means the second page arrived. Its request started at 51, one page of 50
    // past the first.
    ASSERT_TRUE(pump_until([&] { return pages->GetSelection() == 1; }, std::chrono::seconds(30)));
    EXPECT_EQ(list->get_canvas()->get_title(), "Search Result:");
    const std::vector<Logged_Request> seen = service.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target.rfind("/feeds/api/standardfeeds/most_viewed?start-index=51&", 0), 0u)
        << seen[0].target;
}

TEST_F(Video_Box, ANewRequestTakesThePlaceOfTheRunningOne)
{
    // Only the top_favorites feed stalls, after the first piece of its body.
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/feeds/api/standardfeeds/top_favorites", stall);

    tree->SelectItem(feed(1));
    // Waits until the stalled request has reached the service, so the later requests replace one
    // that is really running.
    ASSERT_TRUE(pump_until([&] { return !service.requests().empty(); }));
    // Clicked while the stalled feed runs: each runs in the place of the last.
    tree->SelectItem(feed(0));
    EXPECT_TRUE(pane->search_videos("cats", 1, ORDER_VIEW_COUNT));
    // All three lines appear at once, in the order the requests were made.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Getting Feed: top_favorites");
    EXPECT_EQ(shown[1].title, "Getting Feed: top_rated");
    EXPECT_EQ(shown[2].title, "Searching Video: cats");

    // Without the stop, the stalled feed would hold the worker until the
    // transfer's time limit.
    ASSERT_TRUE(pump_until([&] { return shown.size() >= 4; }, std::chrono::seconds(20)));
    service.clear_hooks();
    YouTube_Client client;
    std::vector<Video_Entry> cats;
    int total = 0;
    // Fetched after the hooks are cleared, so the expected list comes straight from the service.
    ASSERT_TRUE(client.search_videos("cats", 1, ORDER_VIEW_COUNT, cats, total));
    expect_shown(3, {"Search Result:", urls_of(cats), 0, total});
    // What the replaced requests posted came before, and was dropped.
    pump_events();
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(Video_Box, ActivatingAVideoBookmarkPlaysIt)
{
    // Feed nodes, author and search bookmarks, and the bookmarks node itself play nothing when
    // activated.
    for (const wxTreeItemId& node : {feed(0), bookmark(1), bookmark(2), bookmarks_node()})
        send_tree_event(wxEVT_TREE_ITEM_ACTIVATED, node);
    EXPECT_TRUE(played.empty());
    send_tree_event(wxEVT_TREE_ITEM_ACTIVATED, bookmark(3));
    send_tree_event(wxEVT_TREE_ITEM_ACTIVATED, bookmark(0));
    // Plays follow the order of activation, and the addresses come out with the file's =XX escapes
    // decoded.
    EXPECT_EQ(played, (std::vector<std::string>{"http://www.youtube.com/watch?v=last",
                                                "http://www.youtube.com/watch?v=first"}));
}

TEST_F(Video_Box, DeletingAsksFirst)
{
    // The file's bytes before the change, to show that a cancelled delete writes nothing.
    const std::string before = read_file(bookmark_file());
    std::string caption;
    EXPECT_EQ(delete_bookmark(0, wxID_CANCEL, &caption),
              "Do you want to delete Two words ?");
    EXPECT_EQ(caption, "Delete Bookmark");
    EXPECT_EQ(read_file(bookmark_file()), before);
    EXPECT_EQ(labels(bookmarks_node()).size(), 4u);

    EXPECT_EQ(delete_bookmark(0, wxID_OK), "Do you want to delete Two words ?");
    EXPECT_EQ(labels(bookmarks_node()), (std::vector<std::string>{"", "", "Video: Über"}));
    // Authors and searches have no title to name.
    EXPECT_EQ(delete_bookmark(1, wxID_OK), "Do you want to delete  ?");
    EXPECT_EQ(labels(bookmarks_node()), (std::vector<std::string>{"", "Video: Über"}));

    // The later bookmarks moved up, in the file and in the tree.
    send_tree_event(wxEVT_TREE_ITEM_ACTIVATED, bookmark(1));
    EXPECT_EQ(played, std::vector<std::string>{"http://www.youtube.com/watch?v=last"});
    // A fresh store reads the file back: two bookmarks, with the author first.
    Corvid_DB file;
    ASSERT_EQ(file.count(), 2);
    Bookmark_Entry entry;
    ASSERT_TRUE(file.get(0, &entry));
    EXPECT_EQ(entry.get_type(), Bookmark_Entry::AUTHOR);
}

TEST_F(Video_Box, AFailedSaveIsShownAndUndone)
{
    const std::string before = read_file(bookmark_file());
    tree->SelectItem(bookmark(0));
    wxCommandEvent event(wxEVT_MENU, ID_DELETE_BOOKMARK);
    std::string question, failure;
    {
        // For this scope only, the file size limit makes the save fail. The pane then asks its
        // question and shows a failure message, and both are answered here.
        File_Size_Limit limit(16);
        wxTEST_DIALOG(pane->ProcessWindowEvent(event), Answer_Message(wxID_OK, &question),
                      Answer_Message(wxID_OK, &failure));
    }
    EXPECT_EQ(failure, "The bookmarks could not be saved, so the change was not made.");
    EXPECT_EQ(read_file(bookmark_file()), before);
    // The tree still holds all four nodes, because the failed delete was undone.
    EXPECT_EQ(labels(bookmarks_node()),
              (std::vector<std::string>{"Video: Two words", "", "", "Video: Über"}));

    Video_Entry video;
    video.title = "Not kept";
    {
        File_Size_Limit limit(16);
        // Adding asks nothing first, so only the failure message is answered.
        wxTEST_DIALOG(pane->add_bookmark(video), Answer_Message(wxID_OK, &failure));
    }
    EXPECT_EQ(labels(bookmarks_node()).size(), 4u);
    EXPECT_EQ(read_file(bookmark_file()), before);

    // The store holds what the file holds: the next save keeps all four.
    video.title = "Kept";
    pane->add_bookmark(video);
    // The four old bookmarks and "Kept" make 5; "Not kept" was not left in the store to be saved
    // with it.
    EXPECT_EQ(Corvid_DB().count(), 5);
}

TEST_F(Video_Box, TheSameVideoCanBeBookmarkedTwice)
{
    Video_Entry video;
    video.title = "Twice & again";
    video.video_url = "http://www.youtube.com/watch?v=twice";
    pane->add_bookmark(video);
    pane->add_bookmark(video);
    // There is no duplicate check: both nodes appear, and the file holds six bookmarks.
    EXPECT_EQ(labels(bookmarks_node()),
              (std::vector<std::string>{"Video: Two words", "", "", "Video: Über",
                                        "Video: Twice & again", "Video: Twice & again"}));
    Corvid_DB file;
    ASSERT_EQ(file.count(), 6);
    send_tree_event(wxEVT_TREE_ITEM_ACTIVATED, bookmark(5));
    EXPECT_EQ(played, std::vector<std::string>{"http://www.youtube.com/watch?v=twice"});
}

TEST_F(Video_Box, StoppingEndsAStalledRequestAndShowsNothingMore)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/feeds/api/standardfeeds", stall);
    tree->SelectItem(feed(0));
    ASSERT_TRUE(pump_until([&] { return !service.requests().empty(); }));

    // Times stop(): the stalled response never finishes by itself, so stop() must end the transfer
    // rather than wait for it.
    const auto started = std::chrono::steady_clock::now();
    pane->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)); // never ends
    pump_events();
    ASSERT_EQ(shown.size(), 1u); // "Getting Feed: top_rated" only
    // After stop() the pane takes no new request: search_videos returns false and shows nothing.
    EXPECT_FALSE(pane->search_videos("after", 1, ORDER_VIEW_COUNT));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Video_Box, DestroyingThePaneDuringAStalledRequest)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/feeds/api/standardfeeds", stall);
    tree->SelectItem(feed(0));
    ASSERT_TRUE(pump_until([&] { return !service.requests().empty(); }));

    // The pane leaves the AUI manager first, so the manager keeps no pointer to a destroyed
    // window.
    wxAuiManager::GetManager(frame)->DetachPane(pane);
    const auto started = std::chrono::steady_clock::now();
    // A child window's Destroy deletes it at once, so the weak reference is already empty on the
    // next line.
    pane->Destroy();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)); // never ends
    EXPECT_FALSE(pane);
    // The worker had ended before the pane went: anything it posted went
    // with the pane.
    pump_events();
    EXPECT_EQ(shown.size(), 1u);
}
