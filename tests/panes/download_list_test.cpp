/*
 * Drives the download pane end to end against the fixture's local service: rows are written to the
 * download section of corvid.xml before the pane opens and read back after it acts, buttons are
 * clicked by sending their events, and dialogs are answered through wxTEST_DIALOG. Download_List
 * opens the pane in a frame of its own and closes it before the fixture's own teardown. pump_until
 * runs the event loop until a condition holds, since labels, files and stored states change while
 * events are handled.
 */
#include "app/corvid_frame.h"
#include "core/config/ide_config.h"
#include "panes/download/download_list_canvas.h"
#include "panes/download/video_download_panel.h"
#include "stores/download/download_list_store.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/download_fixture.h"
#include "tests/support/gui_test.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/weakref.h>

namespace {

using Clock = std::chrono::steady_clock;

// One stored download exactly as the file holds it, all strings, so a state the pane does not
// know, such as Stop, can be written as it stands.
struct Stored_Row {
    std::string state, url, title, path, size;
    bool operator==(const Stored_Row& other) const
    {
        return state == other.state && url == other.url && title == other.title
            && path == other.path && size == other.size;
    }
};

// Lets gtest print rows when an EXPECT_EQ on them fails.
std::ostream& operator<<(std::ostream& out, const Stored_Row& row)
{
    return out << "{" << row.state << ", " << row.url << ", " << row.title << ", " << row.path
               << ", " << row.size << "}";
}

// In the order of Stored_Row's fields; write_stored_rows pairs the two by index.
const char* const STORED_VARIABLES[] = {"state", "video_url", "video_title", "video_filepath",
                                        "video_filesize"};

void write_stored_rows(const std::vector<Stored_Row>& rows)
{
    IDE_Config config;
    IDE_Config_Section* section = config.section("download");
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string* values[] = {&rows[i].state, &rows[i].url, &rows[i].title,
                                       &rows[i].path, &rows[i].size};
        // The row's index is the value's index, so row i is the i-th value of each variable.
        for (size_t v = 0; v < 5; ++v)
            section->set_value(STORED_VARIABLES[v], *values[v], static_cast<int>(i));
    }
    // Saved before open_pane, which reads the file as the pane is made.
    ASSERT_TRUE(config.save());
}

std::vector<Stored_Row> read_stored_rows()
{
    // A fresh config on each call, so the rows are the ones in the file at that moment.
    IDE_Config config;
    IDE_Config_Section* section = config.section("download");
    std::vector<Stored_Row> rows;
    for (int i = 0; i < section->count("video_url"); ++i)
        rows.push_back({section->get_value("state", i), section->get_value("video_url", i),
                        section->get_value("video_title", i), section->get_value("video_filepath", i),
                        section->get_value("video_filesize", i)});
    return rows;
}

class Download_List : public Download_Test {
protected:
    void TearDown() override
    {
        // Runs after every test; close_pane returns at once when no frame was opened or it is
        // already gone.
        close_pane();
        Download_Test::TearDown();
    }

    // Makes the pane in a frame of its own, reading what corvid.xml holds.
    void open_pane()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("downloads"), wxDefaultPosition,
                            wxSize(1200, 400));
        pane = new Video_Download_Panel(frame, nullptr);
        frame->Show();
        canvas = pane->get_canvas();
        // Waits until the frame's 1200 pixels reach the canvas, so positions read later are those
        // of the shown pane.
        pump_until([&] { return canvas->GetClientSize().x > 800; });
    }

    void close_pane()
    {
        if (!frame)
            return;
        // The tests read the stored rows right after shutdown, so the list is written by it.
        pane->shutdown();
        frame->Destroy();
        // Destroy on a top-level window only schedules its deletion; the weak reference frame
        // turns null once it is done.
        pump_until([&] { return !frame; });
    }

    // Left at DOWNLOAD_DOWNLOADING, the row starts downloading as soon as it is added.
    Download_Item item_for(const std::string& id, const std::string& name,
                           int state = DOWNLOAD_DOWNLOADING)
    {
        Download_Item item;
        item.state = state;
        item.video_url = page_url(id);
        item.video_title = "Video " + id;
        item.video_filepath = dir / name;
        return item;
    }

    std::string label(size_t row) const { return canvas->state_button(row)->GetLabel().utf8_string(); }

    bool wait_for_label(size_t row, const char* text)
    {
        // row < item_count is checked first, so a row not yet added is never asked for its button;
        // 60 s allows for paced bodies.
        return pump_until([&] { return row < canvas->item_count() && label(row) == text; },
                          std::chrono::seconds(60));
    }

    wxPoint logical_position(wxWindow* button) const
    {
        // Button positions are in window coordinates; unscrolled ones stay the same however the
        // canvas is scrolled.
        return canvas->CalcUnscrolledPosition(button->GetPosition());
    }

    // A weak reference, null once wxWidgets has deleted the frame, whoever closed it.
    wxWeakRef<wxFrame> frame;
    Video_Download_Panel* pane = nullptr;
    Download_List_Canvas* canvas = nullptr;
};

} // namespace

TEST_F(Download_List, TheStoredListComesBackAndIsStoredAgain)
{
    const std::string ids[] = {service.video_ids().at(0), service.video_ids().at(1),
                               service.video_ids().at(2), service.video_ids().at(3)};
    // Only the running row's video gets a body, 300000 generated bytes.
    service.serve_generated_video(ids[3], 300000);
    // Stop with a capital is not the stopped state's name, stop, and is read as unknown.
    const std::vector<Stored_Row> stored = {
        {"completed", page_url(ids[0]), "Done one", dir / "done.flv", "2000000"},
        {"Stop", page_url(ids[1]), "Odd state", dir / "odd.flv", "-1"},
        {"stop", page_url(ids[2]), "Stopped", dir / "part.flv", "2000000"},
        {"downloading", page_url(ids[3]), "Running", dir / "running.flv", "300000"},
    };
    write_stored_rows(stored);
    // The stopped row's partial file: its 500000 bytes, not the stored 2000000, are what the
    // worker counts as received.
    ASSERT_TRUE(write_file(dir / "part.flv", std::string(500000, 'p')));
    // Shorter than the 300000 bytes to come, so the restarted download must replace it, not add to
    // it.
    ASSERT_TRUE(write_file(dir / "running.flv", "left by the last run"));

    open_pane();
    ASSERT_EQ(canvas->item_count(), 4u);
    EXPECT_EQ(canvas->item(0).state, DOWNLOAD_COMPLETED);
    EXPECT_EQ(canvas->item(1).state, DOWNLOAD_UNKNOWN);
    EXPECT_EQ(canvas->item(2).state, DOWNLOAD_STOPPED);
    EXPECT_EQ(canvas->item(2).video_title, "Stopped");
    EXPECT_EQ(canvas->worker(2).received(), 500000);
    EXPECT_TRUE(wait_for_label(0, "Done"));
    EXPECT_TRUE(wait_for_label(2, "Start"));
    EXPECT_EQ(label(1), "Stop"); // an unknown state keeps the first label

    // A stored running download starts again from byte 0.
    EXPECT_TRUE(wait_for_label(3, "Done"));
    EXPECT_TRUE(read_file(dir / "running.flv") == generated_bytes(300000));
    // Its end was saved as it happened.
    EXPECT_EQ(read_stored_rows().at(3).state, "completed");

    // Only the running one went to the network.
    for (const Logged_Request& request : service.requests())
        EXPECT_EQ(request.target.find(ids[0]), std::string::npos) << request.target;

    pane->shutdown();
    std::vector<Stored_Row> expected = stored;
    expected[0].state = "completed";
    // Row 1's unknown state is written back as stop; row 3 finished while the pane was open.
    expected[1].state = "stop";
    expected[3].state = "completed";
    EXPECT_EQ(read_stored_rows(), expected);
}

TEST_F(Download_List, AnEmptyFileGivesAnEmptyList)
{
    open_pane();
    // Nothing was written to the download section before opening.
    EXPECT_EQ(canvas->item_count(), 0u);
    pane->shutdown();
    EXPECT_TRUE(read_stored_rows().empty());
    // The file is still written when the list is empty.
    EXPECT_TRUE(path_exists(dir / "corvid.xml"));
}

TEST_F(Download_List, RefusalsSayWhyAndTouchNoFile)
{
    open_pane();
    // Stopped, so nothing downloads while the refusals are tried.
    ASSERT_TRUE(canvas->add_item(item_for(video_id, "listed.flv", DOWNLOAD_STOPPED)));
    const std::string other = service.video_ids().at(1);
    const std::string chosen = dir / "chosen.flv";
    ASSERT_TRUE(write_file(chosen, "keep me"));

    struct Case {
        const char* name;
        std::string url, path;
        std::string message;
    };
    // Both get past the save dialog with a path and are then refused in a message box, one for an
    // address already listed and one for a path a listed row uses; the texts are compared word for
    // word.
    const Case cases[] = {
        {"same address", page_url(video_id), chosen,
         "This video has added to download list:\n" + page_url(video_id)},
        {"same path", page_url(other), dir / "listed.flv",
         "This video file has used by another video:\n" + (dir / "listed.flv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message, caption;
        bool confirmed = false;
        wxTEST_DIALOG(confirmed = pane->download_video(c.url, "Title"), Choose_Path(c.path),
                      Answer_Message(wxID_OK, &message, &caption));
        // A refusal still returns true; the single row and the untouched file show that nothing
        // was added.
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(caption, "Add Download");
        EXPECT_EQ(canvas->item_count(), 1u);
        EXPECT_EQ(read_file(chosen), "keep me");
    }

    // A full list refuses without a word.
    for (int i = 1; i < 80; ++i)
        ASSERT_TRUE(canvas->add_item(item_for("id" + std::to_string(i), std::to_string(i) + ".flv",
                                              DOWNLOAD_STOPPED)));
    bool confirmed = false;
    // Rows id1 to id79 brought the list to 80; only the save dialog is answered, so a message box
    // shown as well would fail wxTEST_DIALOG.
    wxTEST_DIALOG(confirmed = pane->download_video(page_url(other), "81st"), Choose_Path(chosen));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(canvas->item_count(), 80u);
    EXPECT_EQ(read_file(chosen), "keep me");
    // Rows are stored as they are added, with no shutdown between.
    EXPECT_EQ(read_stored_rows().size(), 80u);
}

TEST_F(Download_List, TheSaveDialogOffersTheEscapedTitleAndReplacesTheOldFile)
{
    open_pane();
    EXPECT_FALSE(pane->download_video("file:///home/me/video.flv", "Local")); // no dialog

    std::string offered;
    bool confirmed = true;
    wxTEST_DIALOG(confirmed = pane->download_video(page_url(video_id), "a/b:c?"),
                  Choose_Path("", &offered, wxID_CANCEL));
    EXPECT_FALSE(confirmed);
    // The slash, colon and question mark become named entities, and .flv is appended.
    EXPECT_EQ(offered, "a&sol;b&colon;c&quest;.flv");
    EXPECT_EQ(canvas->item_count(), 0u);

    const std::string path = dir / "replaced.flv";
    // 400000 old bytes against 100000 new: a file not truncated would keep a tail and fail the
    // compare below.
    ASSERT_TRUE(write_file(path, std::string(400000, 'o')));
    service.serve_generated_video(video_id, 100000);
    wxTEST_DIALOG(confirmed = pane->download_video(page_url(video_id), "a/b:c?"), Choose_Path(path));
    EXPECT_TRUE(confirmed);
    ASSERT_EQ(canvas->item_count(), 1u);
    // The row keeps the title as given; only the offered file name was escaped.
    EXPECT_EQ(canvas->item(0).video_title, "a/b:c?");
    EXPECT_TRUE(wait_for_label(0, "Done"));
    EXPECT_TRUE(read_file(path) == generated_bytes(100000));
    const std::vector<Stored_Row> expected = {
        {"completed", page_url(video_id), "a/b:c?", path, "100000"}};
    EXPECT_EQ(read_stored_rows(), expected);
}

TEST_F(Download_List, TheStateButtonStopsAndRestarts)
{
    Body_Pacing slow;
    slow.piece_size = 4096;
    // 4096 bytes every 40 ms keep the download running long enough to be stopped midway.
    slow.pause = std::chrono::milliseconds(40);
    service.pace_responses("/get_video", slow);
    open_pane();
    ASSERT_TRUE(canvas->add_item(item_for(video_id, "button.flv")));
    // Waits for the first bytes, so the click stops a download that has started.
    ASSERT_TRUE(pump_until([&] { return canvas->worker(0).received() > 0; }));

    // Sends the button event straight to the button, as a click would.
    auto click = [&] {
        wxButton* button = canvas->state_button(0);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    };
    click();
    EXPECT_EQ(canvas->item(0).state, DOWNLOAD_STOPPED);
    EXPECT_TRUE(wait_for_label(0, "Start"));
    // Stored at once, without a shutdown.
    EXPECT_EQ(read_stored_rows().at(0).state, "stop");

    // Drops the pacing set above, so the restart runs at full speed.
    service.clear_hooks();
    click();
    EXPECT_TRUE(wait_for_label(0, "Done"));
    // Stopped and restarted, the file still matches the served video byte for byte.
    EXPECT_EQ(read_file(dir / "button.flv"), read_file(service.video_file(video_id)));
    click(); // a completed download stays as it is
    EXPECT_EQ(canvas->item(0).state, DOWNLOAD_COMPLETED);
}

TEST_F(Download_List, RemovingARowLeavesTheOthersTheirOwnDownloads)
{
    const std::vector<std::string> ids = {service.video_ids().at(0), service.video_ids().at(1),
                                          service.video_ids().at(2)};
    Body_Pacing slow;
    slow.piece_size = 8192;
    slow.pause = std::chrono::milliseconds(40);
    service.pace_responses("/get_video", slow);
    open_pane();
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_TRUE(canvas->add_item(item_for(ids[i], "row" + std::to_string(i) + ".flv")));
    // Waits until the last row added shows Stop, so it is downloading too.
    ASSERT_TRUE(wait_for_label(2, "Stop"));
    // Taken before the removal, to check that the rows below move up by one.
    const wxPoint second = logical_position(canvas->state_button(1));
    const wxPoint third_remove = logical_position(canvas->remove_button(2));

    std::string question, caption;
    // A downloading row asks before it is removed; No keeps it.
    wxTEST_DIALOG(canvas->remove_item(0), Answer_Message(wxID_NO, &question, &caption));
    EXPECT_EQ(question, "This video is downloading, do you want to stop and remove it ?");
    EXPECT_EQ(caption, "Remove Download");
    EXPECT_EQ(canvas->item_count(), 3u);

    wxTEST_DIALOG(canvas->remove_item(0), Answer_Message(wxID_YES, &question));
    ASSERT_EQ(canvas->item_count(), 2u);
    EXPECT_EQ(canvas->item(0).video_url, page_url(ids[1]));
    EXPECT_EQ(canvas->item(1).video_url, page_url(ids[2]));
    // Each remaining button moves up by exactly one row pitch.
    const wxPoint pitch(0, canvas->row_layout().row_pitch());
    EXPECT_EQ(logical_position(canvas->state_button(0)), second - pitch);
    EXPECT_EQ(logical_position(canvas->remove_button(1)), third_remove - pitch);
    EXPECT_EQ(read_stored_rows().size(), 2u);

    ASSERT_TRUE(wait_for_label(0, "Done"));
    ASSERT_TRUE(wait_for_label(1, "Done"));
    for (size_t row = 0; row < 2; ++row) {
        // Row i now holds ids[i + 1]; its file and byte count must be its own, not the removed
        // row's.
        const std::string bytes = read_file(service.video_file(ids[row + 1]));
        EXPECT_EQ(read_file(canvas->item(row).video_filepath), bytes) << row;
        EXPECT_EQ(canvas->worker(row).received(), int64_t(bytes.size())) << row;
    }
    EXPECT_TRUE(path_exists(dir / "row0.flv")); // the removed row's file stays
}

TEST_F(Download_List, TheRemoveButtonRemovesItsRow)
{
    open_pane();
    ASSERT_TRUE(canvas->add_item(item_for(video_id, "a.flv", DOWNLOAD_STOPPED)));
    ASSERT_TRUE(canvas->add_item(item_for(service.video_ids().at(1), "b.flv", DOWNLOAD_COMPLETED)));
    wxButton* button = canvas->remove_button(0);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
    // The row may go only after the event returns, so the count is polled.
    ASSERT_TRUE(pump_until([&] { return canvas->item_count() == 1; }));
    EXPECT_EQ(canvas->item(0).video_filepath, dir / "b.flv");
}

TEST_F(Download_List, ProgressIsPolledOnlyWhileSomethingChanges)
{
    // A completed row and a stopped one: neither has anything to download.
    write_stored_rows({{"completed", page_url(video_id), "Done one", dir / "done.flv", "100"},
                       {"stop", page_url(service.video_ids().at(1)), "Stopped one",
                        dir / "stopped.flv", "-1"}});
    open_pane();
    // The first pass gives the stored rows their labels, then the list rests.
    EXPECT_TRUE(wait_for_label(0, "Done"));
    EXPECT_TRUE(wait_for_label(1, "Start"));
    // Once both labels are shown, the polling stops.
    EXPECT_TRUE(pump_until([&] { return !canvas->is_repainting(); }));

    // A download in progress is polled until its end has been shown.
    ASSERT_TRUE(canvas->add_item(item_for(service.video_ids().at(2), "new.flv")));
    // Adding a downloading row starts the polling at once.
    EXPECT_TRUE(canvas->is_repainting());
    EXPECT_TRUE(wait_for_label(2, "Done"));
    EXPECT_TRUE(pump_until([&] { return !canvas->is_repainting(); }));

    // So is a restarted one.
    wxButton* button = canvas->state_button(1);
    wxCommandEvent start(wxEVT_BUTTON, button->GetId());
    start.SetEventObject(button);
    button->ProcessWindowEvent(start);
    // Row 1 was stopped; the click starts it, and the polling with it.
    EXPECT_TRUE(canvas->is_repainting());
    EXPECT_TRUE(wait_for_label(1, "Done"));
    EXPECT_TRUE(pump_until([&] { return !canvas->is_repainting(); }));
}

TEST_F(Download_List, ButtonsFollowTheRightEdge)
{
    open_pane();
    ASSERT_TRUE(canvas->add_item(item_for(video_id, "a.flv", DOWNLOAD_STOPPED)));
    for (int frame_width : {1000, 1300}) {
        frame->SetSize(wxSize(frame_width, 400));
        ASSERT_TRUE(pump_until([&] {
            const int width = canvas->GetClientSize().x;
            // The state button stays 140 pixels and the remove button 85 from the canvas's right
            // edge, at both widths.
            return logical_position(canvas->state_button(0)).x == width - 140
                && logical_position(canvas->remove_button(0)).x == width - 85;
        })) << frame_width;
    }
}

// The whole program's close, with the frame's own pane.
TEST_F(Download_List, ClosingDuringStalledDownloadsIsQuickAndKeepsTheList)
{
    Body_Pacing stall;
    stall.piece_size = 1000;
    // Each body sends one 1000-byte piece and then nothing, so no download ends by itself.
    stall.stall_after_first_piece = true;
    service.pace_responses("/get_video", stall);
    // The main frame itself, so its own close runs; the weak reference tells when it is gone.
    wxWeakRef<Corvid_Frame> corvid = new Corvid_Frame(wxASCII_STR("Corvid"));
    Download_List_Canvas* list = corvid->get_video_download_panel()->get_canvas();
    for (int i = 0; i < 3; ++i) {
        const std::string id = service.video_ids().at(i);
        ASSERT_TRUE(list->add_item(item_for(id, id + ".flv")));
    }
    // Closes only once each row has bytes, so all three are mid-download.
    ASSERT_TRUE(pump_until([&] {
        for (size_t row = 0; row < 3; ++row)
            if (list->worker(row).received() == 0)
                return false;
        return true;
    }));

    const auto asked = Clock::now();
    // true forces the close, so nothing can veto it.
    corvid->Close(true);
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(10)); // the bodies never end
    ASSERT_TRUE(pump_until([&] { return !corvid; }));
    const std::vector<Stored_Row> rows = read_stored_rows();
    ASSERT_EQ(rows.size(), 3u);
    // Cut off while running, each row is kept as downloading, which the first test shows is
    // started again when the list is read back.
    for (const Stored_Row& row : rows)
        EXPECT_EQ(row.state, "downloading");
}
