// The notification-area icon: its menu, the double-click that hides and
// shows the main window, and Exit, which closes the window the way its
// close box does.

#include "app/corvid_frame.h"
#include "app/corvid_taskbar.h"
#include "core/os/paths.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/weakref.h>

namespace {

// Inherits the constructor and makes the protected CreatePopupMenu callable from the tests.
class Reachable_TaskBar : public Corvid_TaskBar {
public:
    using Corvid_TaskBar::Corvid_TaskBar;
    using Corvid_TaskBar::CreatePopupMenu;
};

// The main frame with its panes, keeping its files in a folder of its own.
class Task_Bar : public testing::Test {
protected:
    void SetUp() override
    {
        // Points the settings at the fixture's temporary directory, so a save on close lands where
        // the test can check for it.
        set_config_directory(dir.path());
        frame = new Corvid_Frame(wxString::FromUTF8("Corvid"));
        frame->Show();
        // Wraps the frame's own stop_players callback, counting calls while still running the
        // original.
        std::function<void()> stop_players = frame->pane_targets().stop_players;
        frame->pane_targets().stop_players = [this, stop_players] {
            ++player_stops;
            stop_players();
        };
        task_bar = std::make_unique<Reachable_TaskBar>(frame);
    }

    void TearDown() override
    {
        // The icon goes first; then the frame is closed and waited for, unless a test has already
        // closed it and left frame null.
        task_bar.reset();
        if (frame) {
            frame->Close(true);
            pump_until([&] { return !frame; });
        }
        // Resets the settings location to the relative default.
        set_config_directory("config");
    }

    void double_click()
    {
        // Events go straight to the icon's handlers, with no real notification area involved.
        wxTaskBarIconEvent event(wxEVT_TASKBAR_LEFT_DCLICK, task_bar.get());
        task_bar->ProcessEvent(event);
    }

    void choose(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        task_bar->ProcessEvent(event);
    }

    Temp_Dir dir;
    wxWeakRef<Corvid_Frame> frame;
    std::unique_ptr<Reachable_TaskBar> task_bar;
    int player_stops = 0;
};

} // namespace

TEST_F(Task_Bar, PopupMenu)
{
    std::unique_ptr<wxMenu> menu(task_bar->CreatePopupMenu());
    ASSERT_TRUE(menu);
    struct Item {
        const char* label;
        int id;
        wxItemKind kind;
    } expected[] = {
        {"Config", wxID_OK, wxITEM_NORMAL},
        {"Check Subscribe", wxID_OK, wxITEM_NORMAL},
        {"", wxID_SEPARATOR, wxITEM_SEPARATOR},
        {"E&xit", wxID_EXIT, wxITEM_NORMAL},
    };
    // Config and Check Subscribe both carry wxID_OK, so they share one id.
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetItemLabel().utf8_string(), expected[i].label);
        EXPECT_EQ(item->GetId(), expected[i].id);
        EXPECT_EQ(item->GetKind(), expected[i].kind);
    }

    // Each request gets a menu of its own.
    std::unique_ptr<wxMenu> again(task_bar->CreatePopupMenu());
    // Distinct objects, because whoever receives a popup menu deletes it.
    EXPECT_NE(again.get(), menu.get());
    EXPECT_EQ(again->GetMenuItemCount(), std::size(expected));
}

TEST_F(Task_Bar, DoubleClicksHideThenShowTheWindow)
{
    ASSERT_TRUE(frame->IsShown());
    double_click();
    EXPECT_FALSE(frame->IsShown());
    double_click();
    EXPECT_TRUE(frame->IsShown());
    // Pumping events afterwards shows that hiding did not schedule the frame's destruction.
    pump_events();
    EXPECT_TRUE(frame);
}

TEST_F(Task_Bar, ExitClosesTheWindowThroughItsCloseHandler)
{
    ASSERT_FALSE(path_exists(dir / "corvid.xml"));
    choose(wxID_EXIT);
    // Exit goes through the frame's close handler, which stops players exactly once.
    EXPECT_EQ(player_stops, 1);
    EXPECT_TRUE(path_exists(dir / "corvid.xml")) << "the download list was saved";
    EXPECT_TRUE(pump_until([&] { return !frame; }));

    // The icon may outlive its window: a click then does nothing.
    double_click();
    choose(wxID_EXIT);
}

TEST_F(Task_Bar, ConfigAndCheckSubscribeChangeNothing)
{
    // Both wxID_OK items send the same id, so two presses cover both entries.
    choose(wxID_OK);
    choose(wxID_OK);
    pump_events();
    EXPECT_TRUE(frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(player_stops, 0);
    // No settings file was written, so neither item triggered a save.
    EXPECT_FALSE(path_exists(dir / "corvid.xml"));
}
