// The control bar: its drawing, its values and the state reports that
// reach it from players' threads (its click table: tests/player_layout).

#include "player/video_controller_link.h"
#include "player/video_controller_view.h"
#include "player/wx_flash_player.h"
#include "player/wx_video_controller.h"
#include "tests/support/audio_driver.h"
#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

namespace {

wxImage render(const Video_Controller_View& view, int width = CONTROLLER_WIDTH)
{
    // Built once on first use and shared by every render call, so each drawing uses the same icon
    // set.
    static const Video_Controller_Icons icons;
    wxBitmap bitmap(width, CONTROLLER_HEIGHT);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    // Every pixel that the controller does not paint reads back as WHITE, which the drawing tests
    // use to find where the bar and text end.
    dc.Clear();
    draw_video_controller(dc, width, view, icons);
    // Deselects the bitmap from the memory DC before conversion, since wxWidgets needs a bitmap
    // released from its DC before other use.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// "r,g,b", which a failure prints readably.
std::string pixel(const wxImage& image, int x, int y)
{
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

// Scans the inclusive rectangle x1..x2, y1..y2 and returns at the first pixel whose three channels
// are all below 100; this is how the tests detect drawn text without depending on exact glyph
// shapes.
bool has_dark_pixel(const wxImage& image, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100)
                return true;
    return false;
}

bool same_pixels(const wxImage& a, const wxImage& b)
{
    // Three bytes per pixel, because wxImage keeps its RGB data apart from any alpha.
    const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
    // The size check comes first, so std::equal never reads past b's data when the images differ
    // in size.
    return a.GetSize() == b.GetSize() && std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

// The four colours in the format pixel() returns: the bar's unfilled grey, the fill's middle row,
// the fill's top and bottom rows, and the cleared background.
const std::string UNFILLED = "144,144,144";
const std::string MIDDLE_BAND = "49,138,255";
const std::string EDGE_BAND = "177,210,255";
const std::string WHITE = "255,255,255";

} // namespace

TEST(Control_Bar_Drawing, ProgressBarFillsWithTheDownload)
{
    // A 466-pixel bar spans x 80 to 374; the marker sits at the start.
    struct Case {
        int percent;
        // Worked from 80 + 295 * percent / 100 - 1, since x 80..374 is 295 pixels; for 50 that is
        // 80 + 147 - 1 = 226.
        int last_filled_x; // 79: nothing filled
    } cases[] = {{0, 79}, {50, 226}, {100, 374}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        Video_Controller_View view;
        view.download_percent = c.percent;
        const wxImage image = render(view);
        // Below x 100 the marker at the bar's start covers the fill, so 0 percent checks only the
        // unfilled side.
        if (c.last_filled_x >= 100) {
            EXPECT_EQ(pixel(image, c.last_filled_x, 15), MIDDLE_BAND);
            EXPECT_EQ(pixel(image, c.last_filled_x, 8), EDGE_BAND);
            EXPECT_EQ(pixel(image, c.last_filled_x, 23), EDGE_BAND);
        }
        if (c.last_filled_x < 374) {
            // Clamped to 100 so that the 0 percent case looks past the marker instead of at x 80.
            EXPECT_EQ(pixel(image, std::max(c.last_filled_x + 1, 100), 15), UNFILLED);
        }
        EXPECT_EQ(pixel(image, 375, 15), WHITE) << "the bar ends at x 374";
        // Rows 8 and 23 carry the edge colour and row 24 is white, so the bar occupies rows 8 to
        // 23.
        EXPECT_EQ(pixel(image, 100, 24), WHITE) << "the bar is 16 rows high";
    }
}

TEST(Control_Bar_Drawing, MarkerFollowsThePlayPositionInsideTheBar)
{
    struct Case {
        int percent;
        int marker_x;
    } cases[] = {{0, 80}, {37, 80 + 37 * 295 / 100 - 8 * 37 / 100}, {100, 367}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        Video_Controller_View view;
        view.play_percent = c.percent;
        const wxImage image = render(view);
        // The knob is yellow in its middle and leaves the bar grey beside it.
        const int middle = c.marker_x + 4;
        EXPECT_GT(image.GetRed(middle, 15), 200);
        EXPECT_GT(image.GetGreen(middle, 15), 180);
        EXPECT_LT(image.GetBlue(middle, 15), 120);
        // At 0 percent the knob starts at the bar's first column, so it has no bar pixel on its
        // left.
        if (c.marker_x > 80) {
            EXPECT_EQ(pixel(image, c.marker_x - 1, 15), UNFILLED);
        }
        // At 100 percent x 375 is past the bar and white, so the right-hand check is skipped.
        if (c.marker_x + 8 <= 374) {
            EXPECT_EQ(pixel(image, c.marker_x + 8, 15), UNFILLED);
        }
    }
}

TEST(Control_Bar_Drawing, TimeTextStandsRightOfTheBar)
{
    Video_Controller_View view;
    view.play_seconds = 75;
    view.duration = 200;
    const wxImage image = render(view);
    // The text for 75 of 200 seconds must fall in x 380..465, leaving the five columns between the
    // bar's end and the text blank.
    EXPECT_TRUE(has_dark_pixel(image, 380, 8, 465, 26));
    EXPECT_FALSE(has_dark_pixel(image, 375, 8, 379, 26));
}

TEST(Control_Bar_Drawing, NarrowBarDrawsNoProgressButStillTimeAndTitle)
{
    for (int width : {171, 150, 100}) {
        SCOPED_TRACE(width);
        Video_Controller_View view;
        view.download_percent = 100;
        view.play_percent = 50;
        view.title = "Title";
        const wxImage image = render(view, width);
        // Row 8 is an edge row of the bar, so neither the fill nor the grey may appear anywhere
        // from x 80 to the right border.
        for (int x = 80; x < width; ++x) {
            ASSERT_NE(pixel(image, x, 8), EDGE_BAND) << x;
            ASSERT_NE(pixel(image, x, 8), UNFILLED) << x;
        }
        EXPECT_TRUE(has_dark_pixel(image, 16, 27, width - 1, 50)) << "title";
        // The time is sought in the rightmost 86 columns; every width listed here is at least 86.
        if (width - 86 >= 0) {
            EXPECT_TRUE(has_dark_pixel(image, width - 86, 8, width - 1, 26)) << "time";
        }
    }
}

TEST(Control_Bar_Drawing, TitleIsCutTo127BytesOnACharacterBoundary)
{
    auto rendered_title = [](const std::string& title) {
        Video_Controller_View view;
        view.title = title;
        // A 2000-pixel width fits the whole title, so any shortening comes from the byte limit and
        // not from the window.
        return render(view, 2000);
    };
    // Equal to 127 characters but different from 126, so exactly the first 127 bytes are drawn.
    EXPECT_TRUE(same_pixels(rendered_title(std::string(200, 'W')),
                            rendered_title(std::string(127, 'W'))));
    EXPECT_FALSE(same_pixels(rendered_title(std::string(200, 'W')),
                             rendered_title(std::string(126, 'W'))));
    // A two-byte character over the limit goes whole.
    EXPECT_TRUE(same_pixels(rendered_title(std::string(126, 'W') + "\xC3\xA9" + "W"),
                            rendered_title(std::string(126, 'W'))));
}

TEST(Control_Bar_Values, TimeTextAndPercentages)
{
    struct Case {
        int seconds, duration;
        const char* text;
        int percent;
    } cases[] = {
        {75, 200, "01:15/03:20", 37},
        {10, 0, "00:10/00:00", 0},
        {250, 200, "04:10/03:20", 100},
        {0, 0, "00:00/00:00", 0},
        {6000, 7200, "100:00/120:00", 83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_play_time(c.seconds, c.duration), c.text);
        EXPECT_EQ(play_percent_of(c.seconds, c.duration), c.percent);
    }

    struct Download {
        int received, length, percent;
    } downloads[] = {
        {-1, -1, 100}, // a local file
        {500, 0, 100}, // no announced length
        {0, 1000, 0},  {500, 1000, 50}, {999, 1000, 99},
        {2000, 1000, 100},
        {2000000000, 2100000000, 95}, // no overflow on large files
    };
    for (const Download& d : downloads) {
        SCOPED_TRACE(d.received);
        EXPECT_EQ(download_percent_of(d.received, d.length), d.percent);
    }
}

TEST(Control_Bar_Values, TitleOfAnEntry)
{
    struct Case {
        const char* title;
        const char* url;
        const char* shown;
    } cases[] = {
        {"A song", "file:///tmp/a.flv", "A song"},
        {"", "file:///tmp/my video.flv", "tmp/my video.flv"},
        {"", "http://www.youtube.com/watch?v=x", ""},
        {"", "file://host/a.flv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Video_Entry video;
        video.title = c.title;
        video.video_url = c.url;
        EXPECT_EQ(video_title_or_path(video), c.shown);
    }
}

namespace {

class Control_Bar : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("control bar"));
        // Not the frame's only child, which the frame would stretch.
        auto* host = new wxPanel(frame);
        // The bar is a child of the host panel and so is deleted with the frame.
        bar = new wx_Video_Controller(host, nullptr);
        frame->Show();
    }
    void TearDown() override
    {
        // wxWidgets deletes a destroyed top-level window later, so the test pumps events until the
        // weak reference reports it gone.
        frame->Destroy();
        pump_until([&] { return !frame; });
    }

    // Coordinates are in the bar's own client space.
    void click(int x, int y) { send_mouse_event(bar, wxEVT_LEFT_DOWN, x, y); }

    // A player attached with the entry of the short local video, which it
    // plays when told to.
    wx_Flash_Player* attach_short_video_player(Video_Controller_Link& link)
    {
        auto* player = new wx_Flash_Player(frame, &link);
        Video_Entry video;
        // The entry holds the URL that the tests later pass to play() through shown_entry().
        video.video_url = file_url(short_video());
        bar->set_entry(video);
        bar->attach_player(player, &link);
        return player;
    }

    // Handles every event queued before this call, the reports and the
    // update pass's values among them: queued the way they are.
    void settle()
    {
        bool done = false;
        bar->report_sender().post([&] { done = true; });
        // A fatal assertion here returns only from settle, yet it still marks the test failed.
        ASSERT_TRUE(pump_until([&] { return done; }));
    }

    // A weak reference, so it becomes null once the frame is really deleted, which TearDown waits
    // for.
    wxWeakRef<wxFrame> frame;
    wx_Video_Controller* bar = nullptr;
};

} // namespace

TEST_F(Control_Bar, KeepsItsSizeAndStartsEmpty)
{
    EXPECT_EQ(bar->GetSize(), wxSize(CONTROLLER_WIDTH, CONTROLLER_HEIGHT));
    // The minimum size equals the size, so a sizer cannot shrink the bar.
    EXPECT_EQ(bar->GetMinSize(), wxSize(CONTROLLER_WIDTH, CONTROLLER_HEIGHT));
    EXPECT_EQ(bar->shown().download_percent, 0);
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_EQ(bar->attached_player(), nullptr);
}

TEST_F(Control_Bar, SetPlayTimeShowsANewTimeOrLength)
{
    bar->set_play_time(0, 0);
    bar->set_play_time(0, 120);
    // The second call changes only the length, and the new length shows although the time is
    // unchanged.
    EXPECT_EQ(bar->shown().duration, 120) << "a length shows while the time stands (paused)";
    EXPECT_EQ(bar->shown().play_seconds, 0);
    bar->set_play_time(1, 120);
    EXPECT_EQ(bar->shown().play_seconds, 1);
    EXPECT_EQ(bar->shown().duration, 120);
    bar->set_play_time(250, 200);
    // Capped as in play_percent_of: 250 of 200 shows 100.
    EXPECT_EQ(bar->shown().play_percent, 100);
}

TEST_F(Control_Bar, DownloadProgressIsBounded)
{
    struct Case {
        int given, shown;
    } cases[] = {{50, 50}, {150, 100}, {-20, 0}, {100, 100}};
    for (const Case& c : cases) {
        bar->set_download_progress(c.given);
        EXPECT_EQ(bar->shown().download_percent, c.shown) << c.given;
    }
}

TEST_F(Control_Bar, ClicksWithoutAPlayerAreIgnored)
{
    bar->set_play_time(75, 200);
    bar->set_download_progress(40);
    // With no player attached, clicks on the top row and on row 54, the stop button at x 48
    // included, change no shown value.
    for (int x : {16, 32, 48, 64, 100})
        click(x, 8);
    for (int x : {16, 40, 64, 88, 112, 418, 442})
        click(x, 54);
    EXPECT_EQ(bar->shown().play_seconds, 75);
    EXPECT_EQ(bar->shown().download_percent, 40);
}

TEST_F(Control_Bar, StopButtonResetsIconTimeAndProgress)
{
    Video_Controller_Link link(bar);
    auto* player = new wx_Flash_Player(frame, &link);
    bar->attach_player(player, &link);
    bar->set_play_icon(true);
    bar->set_play_time(75, 200);
    bar->set_download_progress(40);

    click(100, 8); // the progress bar: nothing
    EXPECT_EQ(bar->shown().play_seconds, 75);
    // x 48 on row 8 is the stop button: the icon returns to play, and time, length and fill return
    // to zero.
    click(48, 8);
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_EQ(bar->shown().play_seconds, 0);
    EXPECT_EQ(bar->shown().duration, 0);
    EXPECT_EQ(bar->shown().download_percent, 0);

    // Detached first so the bar no longer points at the player; destroy() is the player's own
    // shutdown, and Destroy() is the window's deferred deletion.
    bar->attach_player(nullptr, nullptr);
    player->destroy();
    player->Destroy();
    // Handles events that are still queued for the bar before TearDown destroys the frame.
    settle();
}

TEST_F(Control_Bar, ReportFromAnotherThreadArrivesWithoutWaitingForTheGuiThread)
{
    Video_Controller_Link attached(bar);
    Video_Controller_Link other(bar);
    auto* player = new wx_Flash_Player(frame, &attached);
    bar->attach_player(player, &attached);
    settle();

    // The reporting thread ends while the GUI thread handles nothing.
    std::thread reporter([&] { attached.set_state(PLAYER_PLAYING); });
    reporter.join();
    // The link stores the state at once on the reporting thread, but the icon changes only when
    // the GUI thread handles the queued report.
    EXPECT_EQ(attached.get_state(), PLAYER_PLAYING);
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_TRUE(pump_until([&] { return bar->shown().show_pause; }));

    // Another player's report leaves the icon alone.
    std::thread([&] { other.set_state(PLAYER_STOPPED); }).join();
    settle();
    EXPECT_TRUE(bar->shown().show_pause);
    EXPECT_EQ(other.get_state(), PLAYER_STOPPED);

    // A report from the GUI thread is queued as well and needs pumping before it shows.
    attached.set_state(PLAYER_PAUSED);
    EXPECT_TRUE(pump_until([&] { return !bar->shown().show_pause; }));

    bar->attach_player(nullptr, nullptr);
    player->destroy();
    player->Destroy();
    settle();
}

TEST_F(Control_Bar, ReportsOfADetachedPlayerAreDropped)
{
    Video_Controller_Link link(bar);
    auto* player = new wx_Flash_Player(frame, &link);
    bar->attach_player(player, &link);
    link.set_state(PLAYER_PLAYING);
    // The report is still queued when the player is detached; when it is handled, it no longer
    // matches the attached link and is dropped.
    bar->attach_player(nullptr, nullptr);
    settle();
    EXPECT_FALSE(bar->shown().show_pause);
    player->destroy();
    player->Destroy();
}

TEST_F(Control_Bar, LinkWithoutABarOnlyStores)
{
    Video_Controller_Link link(nullptr);
    EXPECT_EQ(link.get_state(), PLAYER_STOPPED);
    // The link stores any int, including 7, which is none of the named states.
    for (int state : {PLAYER_PLAYING, PLAYER_PAUSED, 7, PLAYER_STOPPED}) {
        link.set_state(state);
        EXPECT_EQ(link.get_state(), state);
    }
}

TEST_F(Control_Bar, UpdatePassRunsOnlyWhileTheAttachedPlayerChanges)
{
    ASSERT_FALSE(short_video().empty());
    Video_Controller_Link link(bar);
    wx_Flash_Player* player = attach_short_video_player(link);
    // A player that never played changes nothing: no pass runs.
    EXPECT_TRUE(pump_until([&] { return !bar->is_polling(); }));
    EXPECT_EQ(bar->shown().download_percent, 0);

    // Playing: the time and the whole local file show.
    ASSERT_TRUE(player->play(bar->shown_entry().video_url));
    EXPECT_TRUE(pump_until([&] {
        return bar->shown().play_seconds >= 1 && bar->shown().download_percent == 100;
    }));
    EXPECT_TRUE(bar->is_polling());
    // Paused with the whole file there, nothing changes any more.
    player->pause();
    // Paused with the whole local file received, nothing changes any more, so the passes end;
    // resume starts them again.
    EXPECT_TRUE(pump_until([&] { return !bar->is_polling(); }));
    player->resume();
    EXPECT_TRUE(pump_until([&] { return bar->is_polling(); }));
    // Played to its end: the bar shows it stopped, and the passes end.
    EXPECT_TRUE(pump_until([&] { return player->get_phase() == Player_Phase::stopped; }));
    EXPECT_TRUE(pump_until([&] { return !bar->is_polling(); }));
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_GE(bar->shown().play_seconds, 1) << "its last time stays";
    // Once stopped, the fill reads 0 although the whole file had been read.
    EXPECT_EQ(bar->shown().download_percent, 0);

    bar->attach_player(nullptr, nullptr);
    player->destroy();
    player->Destroy();
}

TEST_F(Control_Bar, StoppedReportOfAPlayerWithoutAClockKeepsTimeAndMarker)
{
    // A player that never played has no clock, as an ended one.
    Video_Controller_Link link(bar);
    auto* player = new wx_Flash_Player(frame, &link);
    bar->attach_player(player, &link);
    // A negative play time means no clock, the same as a player that played to its end.
    ASSERT_LT(player->get_play_time(), 0);
    bar->set_play_icon(true);
    bar->set_play_time(75, 200);
    bar->set_download_progress(40);

    std::thread([&] { link.set_state(PLAYER_STOPPED); }).join();
    settle();
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_EQ(bar->shown().play_seconds, 75);
    EXPECT_EQ(bar->shown().duration, 200);
    // The time and length stay, so the marker stays at 75 * 100 / 200 = 37; only the icon and the
    // fill are reset.
    EXPECT_EQ(bar->shown().play_percent, 37);
    EXPECT_EQ(bar->shown().download_percent, 0) << "a stopped player's fill, as the pass shows it";

    bar->attach_player(nullptr, nullptr);
    player->destroy();
    player->Destroy();
    settle();
}

TEST_F(Control_Bar, PlayedToItsEndKeepsItsLastTimeUntilTheStopButton)
{
    ASSERT_FALSE(short_video().empty());
    Video_Controller_Link link(bar);
    wx_Flash_Player* player = attach_short_video_player(link);
    ASSERT_TRUE(player->play(bar->shown_entry().video_url));
    ASSERT_TRUE(pump_until([&] {
        return bar->shown().show_pause && bar->shown().play_seconds >= 1;
    }));
    const int seen_seconds = bar->shown().play_seconds;

    // The end's report turns the icon back; after it nothing is left to show.
    ASSERT_TRUE(pump_until([&] { return !bar->shown().show_pause; }));
    ASSERT_TRUE(pump_until([&] {
        return player->get_phase() == Player_Phase::stopped && link.get_state() == PLAYER_STOPPED
            && !bar->is_polling();
    }));
    settle();
    ASSERT_LT(player->get_play_time(), 0) << "an ended player has no clock";
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_GE(bar->shown().play_seconds, seen_seconds);
    // The short video lasts 2 seconds, so the last time seen is 1 or 2, which gives at least 50
    // percent.
    EXPECT_LE(bar->shown().play_seconds, 2);
    EXPECT_EQ(bar->shown().duration, 2);
    EXPECT_EQ(bar->shown().play_percent, play_percent_of(bar->shown().play_seconds, 2));
    EXPECT_GE(bar->shown().play_percent, 50);
    EXPECT_EQ(bar->shown().download_percent, 0);

    // The stop button clears them, and its own report leaves them clear.
    click(48, 8);
    settle();
    EXPECT_FALSE(bar->shown().show_pause);
    EXPECT_EQ(bar->shown().play_seconds, 0);
    EXPECT_EQ(bar->shown().duration, 0);
    EXPECT_EQ(bar->shown().play_percent, 0);
    EXPECT_EQ(bar->shown().download_percent, 0);

    bar->attach_player(nullptr, nullptr);
    player->destroy();
    player->Destroy();
}

TEST_F(Control_Bar, TimeRunsAsUsualWithoutASoundDevice)
{
    ASSERT_FALSE(short_video().empty());
    // Held for the whole test, so the player runs under an audio driver name that does not exist.
    Audio_Driver no_device("no-such-driver");
    Video_Controller_Link link(bar);
    wx_Flash_Player* player = attach_short_video_player(link);
    ASSERT_TRUE(player->play(bar->shown_entry().video_url));

    EXPECT_TRUE(pump_until([&] { return bar->shown().show_pause; })) << "it plays";
    EXPECT_TRUE(pump_until([&] { return bar->shown().play_seconds >= 1; }));
    EXPECT_EQ(bar->shown().duration, 2);
    EXPECT_FALSE(screen_is_blank(player));
    // And on to its end, which stops it.
    EXPECT_TRUE(pump_until([&] { return player->get_phase() == Player_Phase::stopped; }));

    bar->attach_player(nullptr, nullptr);
    player->destroy();
    player->Destroy();
}

TEST_F(Control_Bar, UpdatePassStopsAtOnceAndOnlyOnce)
{
    const auto start = std::chrono::steady_clock::now();
    bar->stop_update_thread();
    // Stopping has to return within 2 seconds; the second call checks that stopping again is
    // allowed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    bar->stop_update_thread();
}
