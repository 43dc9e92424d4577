/*
 * Tests the main frame's Video List pane by driving its widgets the way a user would. The fixture
 * points the settings directory at a temporary folder and opens a Corvid_Frame whose pane targets
 * record each search, author search or repeated request as a string instead of running it. Buttons
 * are found by label and combo boxes are changed through synthesized command events. Each test
 * then checks the recorded strings, the combo contents and the selections.
 */
#include "app/corvid_frame.h"
#include "client/video_entry.h"
#include "core/os/paths.h"
#include "panes/video_list/video_list_canvas.h"
#include "panes/video_list/video_list_panel.h"
#include "stores/search_history.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/weakref.h>

namespace {

// The main frame's Video List pane; searches are recorded instead of run.
class Video_List : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings, and with them the search history, go to the temporary folder, so each test
        // starts from an empty settings file.
        set_config_directory(dir.path());
        open_frame();
    }

    void TearDown() override
    {
        close_frame();
        // This is reset only after the frame is closed.
        set_config_directory("config");
    }

    void open_frame()
    {
        frame = new Corvid_Frame(wxString::FromUTF8("Corvid"));
        // Each request becomes one comparable string with its 1-based start: sort choice 2 and a
        // search for "ice & snow" record "videos ice & snow 1 2".
        frame->pane_targets().search_videos = [this](const std::string& query, int start, int order) {
            searches.push_back("videos " + query + " " + std::to_string(start) + " " + std::to_string(order));
        };
        frame->pane_targets().search_author = [this](const std::string& author, int start) {
            searches.push_back("author " + author + " " + std::to_string(start));
        };
        frame->pane_targets().repeat_request = [this](int start) {
            searches.push_back("repeat " + std::to_string(start));
        };
        pane = frame->get_video_list_panel();
        // A failed ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(pane);
    }

    void close_frame()
    {
        // Destroy is deferred, so the pump below runs events until the weak reference turns null.
        // If the frame is already gone, the wait ends at once.
        if (frame)
            frame->Destroy();
        pump_until([&] { return !frame; });
    }

    wxButton* button(const char* label) const
    {
        // Only the pane's direct children are searched. The first button with a matching label
        // wins, and null means none matched.
        for (wxWindow* child : pane->GetChildren()) {
            auto* found = dynamic_cast<wxButton*>(child);
            if (found && found->GetLabel() == wxString::FromUTF8(label))
                return found;
        }
        return nullptr;
    }

    void click(const char* label)
    {
        wxButton* target = button(label);
        ASSERT_TRUE(target) << label;
        // The event goes straight through the button's handler chain, so no shown window or real
        // mouse input is needed.
        wxCommandEvent event(wxEVT_BUTTON, target->GetId());
        event.SetEventObject(target);
        target->ProcessWindowEvent(event);
    }

    void choose(wxComboBox* combo, int selection)
    {
        // The selection is set before the event is sent, and the event carries the same index, so
        // a handler can read either one.
        combo->SetSelection(selection);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(selection);
        combo->ProcessWindowEvent(event);
    }

    void search(const std::string& text)
    {
        pane->get_search_combo()->SetValue(wxString::FromUTF8(text));
        click("Search");
    }

    std::vector<std::string> combo_items(wxComboBox* combo) const
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetString(i).utf8_string());
        return items;
    }

    // The result list is empty; only the total and the shown page matter to the page chooser.
    void show_total(int total, int page = 0) { pane->show_results("Search Result:", {}, page, total); }

    Temp_Dir dir;
    // Both weak references become null when their window is destroyed, and close_frame waits on
    // that.
    wxWeakRef<Corvid_Frame> frame;
    wxWeakRef<Video_List_Panel> pane;
    std::vector<std::string> searches;
};

} // namespace

TEST_F(Video_List, TheFieldOffersTheHistoryAndAnEmptySearchIsNotKept)
{
    // What the history keeps is the store's (tests/stores/search_history_test.cpp);
    // the pane adds a search to it and shows it in its field's list.
    struct Case {
        std::vector<std::string> searched;
        std::vector<std::string> history;
    };
    const Case cases[] = {
        {{"penguin", "ice", "penguin"}, {"penguin", "ice"}},
        {{"kept", ""}, {"kept"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty settings file.
        close_frame();
        // Removing the file between a close and an open gives each case its own empty history.
        std::remove((dir / "corvid.xml").c_str());
        open_frame();
        for (const std::string& text : c.searched)
            search(text);
        EXPECT_EQ(search_history(), c.history);
        EXPECT_EQ(combo_items(pane->get_search_combo()), c.history);
    }
}

TEST_F(Video_List, ASearchAsksTheFrameAndEmptiesTheField)
{
    choose(pane->get_sort_combo(), 2);
    search("ice & snow");
    // The sort combo's index is passed as the order, and a new search starts at result 1.
    EXPECT_EQ(searches, std::vector<std::string>{"videos ice & snow 1 2"});
    EXPECT_TRUE(pane->get_search_combo()->GetValue().empty());

    search("");
    // An empty field asks the frame for nothing.
    EXPECT_EQ(searches.size(), 1u);
}

TEST_F(Video_List, TheHistorySurvivesARestart)
{
    search("first");
    search("second");
    close_frame();
    open_frame();
    // The newest search comes first after the reload.
    EXPECT_EQ(combo_items(pane->get_search_combo()), (std::vector<std::string>{"second", "first"}));
}

TEST_F(Video_List, ThePageChooserListsThePagesOfTheTotal)
{
    struct Case {
        int total, page;
        std::vector<std::string> items;
        int selected;
    };
    // Each page holds 50 results, so 101 gives three pages. A page past the last one leaves
    // nothing selected.
    const Case cases[] = {
        {0, 0, {}, wxNOT_FOUND},
        {1, 0, {"1"}, 0},
        {49, 0, {"1"}, 0},
        {50, 0, {"1"}, 0},
        {51, 1, {"1", "2"}, 1},
        {100, 1, {"1", "2"}, 1},
        {101, 2, {"1", "2", "3"}, 2},
        {120, 2, {"1", "2", "3"}, 2},
        {120, 0, {"1", "2", "3"}, 0},
        {50, 1, {"1"}, wxNOT_FOUND}, // pages beyond the total
        {100, 2, {"1", "2"}, wxNOT_FOUND},
        {100, 7, {"1", "2"}, wxNOT_FOUND},
    };
    for (const Case& c : cases) {
        show_total(c.total, c.page);
        EXPECT_EQ(combo_items(pane->get_page_combo()), c.items) << c.total << " on page " << c.page;
        EXPECT_EQ(pane->get_page_combo()->GetSelection(), c.selected) << c.total << " on page " << c.page;
    }
}

TEST_F(Video_List, NextOnTheLastPageDoesNothing)
{
    search("cats");
    struct Case {
        int total, last_page;
    };
    for (const Case& c : {Case{1, 0}, Case{50, 0}, Case{51, 1}, Case{100, 1}, Case{101, 2}}) {
        show_total(c.total, c.last_page);
        searches.clear();
        click(">");
        // On the last page, ">" sends no request and the selection stays where it was.
        EXPECT_EQ(searches, std::vector<std::string>()) << c.total;
        EXPECT_EQ(pane->get_page_combo()->GetSelection(), c.last_page) << c.total;
    }
}

TEST_F(Video_List, PagingRepeatsTheShownRequestAtThePageStart)
{
    search("cats");
    show_total(120);
    searches.clear();

    click(">");
    click(">");
    click(">"); // on the last page: nothing
    click("<");
    choose(pane->get_page_combo(), 2);
    choose(pane->get_page_combo(), 0);
    click("<"); // on the first page: nothing
    // Page n starts at result n*50+1. The clicks trace pages 1, 2, (none), 1, 2 and 0, giving
    // starts 51, 101, 51, 101 and 1.
    EXPECT_EQ(searches, (std::vector<std::string>{"repeat 51", "repeat 101", "repeat 51", "repeat 101",
                                                  "repeat 1"}));
    EXPECT_EQ(pane->get_page_combo()->GetSelection(), 0);
}

TEST_F(Video_List, PagingWithoutPages)
{
    show_total(0);
    click(">");
    click("<");
    EXPECT_TRUE(searches.empty());

    // With nothing selected, ">" goes to the first page.
    show_total(120);
    // This simulates a chooser with no page selected.
    pane->get_page_combo()->SetSelection(wxNOT_FOUND);
    click(">");
    EXPECT_EQ(searches, std::vector<std::string>{"repeat 1"});
    EXPECT_EQ(pane->get_page_combo()->GetSelection(), 0);
}

TEST_F(Video_List, ResultsAndTheViewModeReachTheCanvas)
{
    std::vector<Video_Entry> results(3);
    // The results go through the frame, so this checks that they reach the pane's canvas.
    frame->show_results("Search Result:", results, 0, 3);
    Video_List_Canvas* canvas = pane->get_canvas();
    EXPECT_EQ(canvas->get_grid().count, 3);
    EXPECT_EQ(canvas->get_title(), "Search Result:");
    EXPECT_EQ(canvas->get_selected(), 0);

    struct Case {
        int selection, mode, cell_width;
    };
    // View combo index 2 gives thumbnails 140 wide, 1 gives a list 780 wide and 0 gives details
    // 320 wide. The cell count stays 3 across each change.
    for (const Case& c : {Case{2, VIEW_THUMBNAIL, 140}, Case{1, VIEW_LIST, 780}, Case{0, VIEW_DETAIL, 320}}) {
        choose(pane->get_view_combo(), c.selection);
        EXPECT_EQ(canvas->get_grid().mode, c.mode);
        EXPECT_EQ(canvas->get_grid().cell.width, c.cell_width);
        EXPECT_EQ(canvas->get_grid().count, 3);
    }
}
