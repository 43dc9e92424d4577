// The video screen: what it shows (rendered into memory) and how pictures
// from the present thread reach it.

#include "player/wx_video_screen.h"
#include "tests/support/gui_test.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

namespace {

// A picture whose pixel (x, y) tells its own position.
std::vector<std::uint8_t> position_picture(int width, int height, std::uint8_t blue)
{
    // Pixels are RGB triples, row by row, with red = x, green = y and the given blue, so pixel (3,
    // 2) with blue 9 is the bytes 3, 2, 9; positions above 255 would wrap, so every picture here
    // stays narrower and lower than 256.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(x));
            pixels.push_back(static_cast<std::uint8_t>(y));
            pixels.push_back(blue);
        }
    return pixels;
}

// Reads one pixel as a wxColour so EXPECT_EQ compares whole colours and, through PrintTo, prints
// them as "#RRGGBB" when they differ.
wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // namespace

// Colours in failure messages as "#RRGGBB".
void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

namespace {

const wxColour BLACK(0, 0, 0);
const wxColour WHITE(255, 255, 255);

// The bounding box of the dark pixels strictly inside the outline.
wxRect dark_area_inside(const wxImage& image)
{
    // Starts empty: the first dark pixel sets it and each later one widens it by Union. The loops
    // skip the one-pixel border, so the outline is never counted, and darkness is judged by the
    // red channel alone.
    wxRect area;
    for (int y = 1; y < image.GetHeight() - 1; ++y)
        for (int x = 1; x < image.GetWidth() - 1; ++x)
            if (image.GetRed(x, y) < 128)
                area = area.IsEmpty() ? wxRect(x, y, 1, 1) : area.Union(wxRect(x, y, 1, 1));
    return area;
}

class Video_Screen : public testing::Test {
protected:
    void SetUp() override
    {
        // The screen is the frame's child, so destroying the frame also destroys the screen.
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("screen"));
        screen = new wx_Video_Screen(frame);
        resize(400, 300);
    }
    void TearDown() override
    {
        // The frame is a weak reference that turns null only once wx really deletes the frame,
        // which happens later while events are pumped. Pumping until then keeps one fixture's
        // window from outliving its test.
        if (frame) {
            frame->Destroy();
            pump_until([&] { return !frame; });
        }
    }

    // The window sits at (0, 0), and the expected placements in the cases are worked out from this
    // size.
    void resize(int width, int height) { screen->SetSize(0, 0, width, height); }

    wxImage rendered()
    {
        // A 24-bit bitmap of the client size. The DC lives in an inner scope so it releases the
        // bitmap before ConvertToImage reads it.
        wxBitmap bitmap(screen->GetClientSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            screen->render(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The screen's own buffer, independent of the window's size and of the centring that render
    // applies.
    wxImage back_buffer() { return screen->get_back_buffer().ConvertToImage(); }

    void draw_on_present_thread(const std::vector<std::uint8_t>& pixels, int width, int height,
                                bool clear_first)
    {
        // Runs draw_picture on a second thread and joins it before returning, so `pixels`,
        // captured by reference, outlives the call. Callers then pump events before expecting
        // anything in the buffer.
        std::thread present([&] { screen->draw_picture(pixels.data(), width, height, clear_first); });
        present.join();
    }

    wxWeakRef<wxFrame> frame;
    wx_Video_Screen* screen = nullptr;
};

} // namespace

TEST_F(Video_Screen, FreshScreenIsAnOutlinedWhiteAreaCentredOnBlack)
{
    // Before any picture the buffer is 320 x 240.
    EXPECT_EQ(screen->get_back_buffer().GetSize(), wxSize(320, 240));
    // 400 x 300: the area lies from (40, 30) to (359, 269).
    const wxImage image = rendered();
    struct Case {
        int x, y;
        wxColour colour;
    };
    // Centred in 400 x 300, the area starts at (400 - 320) / 2 = 40 and (300 - 240) / 2 = 30. (40,
    // 30) and (359, 269) are the outline's corners, (41, 31) is the first white pixel and (39, 30)
    // lies just outside.
    const Case cases[] = {
        {0, 0, BLACK},     {39, 30, BLACK},   {40, 30, BLACK},   {41, 31, WHITE},
        {200, 150, WHITE}, {358, 268, WHITE}, {359, 269, BLACK}, {360, 150, BLACK},
        {200, 270, BLACK}, {399, 299, BLACK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(image, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Video_Screen, LoadingStandsLeftOfTheMiddleOrAtTheTopOfASmallPicture)
{
    struct Case {
        int width, height;
        int text_top;
    };
    // text_top is half the picture's height less 20, for example 60 / 2 - 20 = 10. Below 40 high
    // that would be negative, so the text goes to the top.
    const Case cases[] = {
        {320, 240, 100}, // 240 / 2 - 20
        {100, 60, 10},
        {100, 30, 0},    // less than 40 high: at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // An all-white picture, so the only dark pixels are the text's.
        const std::vector<std::uint8_t> pixels(static_cast<size_t>(c.width) * c.height * 3, 255);
        screen->draw_picture(pixels.data(), c.width, c.height, false);
        // Even from this thread the picture takes effect only once events are handled, so the loop
        // waits for the buffer to take the new height.
        ASSERT_TRUE(pump_until([&] { return screen->get_back_buffer().GetHeight() == c.height; }));
        screen->show_loading();
        const wxRect text = dark_area_inside(back_buffer());
        ASSERT_FALSE(text.IsEmpty());
        EXPECT_GE(text.GetLeft(), 10);
        EXPECT_LE(text.GetLeft(), 14);
        // Row 0 is the outline, which dark_area_inside skips, hence the floor of 1; the text may
        // sit up to 8 rows lower.
        EXPECT_GE(text.GetTop(), std::max(1, c.text_top));
        EXPECT_LE(text.GetTop(), c.text_top + 8);
    }
}

TEST_F(Video_Screen, CannotPlayIsCentredInWhatTheWindowShowsOfTheWhiteArea)
{
    struct Case {
        int window_width, window_height;
        int lines; // the text is broken where the window is narrow
    };
    // The white area is 320 x 240; a wall's cell shows only its middle.
    const Case cases[] = {{400, 300, 1}, {320, 240, 1}, {160, 120, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window_width);
        resize(c.window_width, c.window_height);
        screen->show_cannot_play();
        EXPECT_EQ(screen->shows(), Screen_Shows::cannot_play);
        // The part of the 320 x 240 area the window shows, in buffer coordinates. A 160 x 120
        // window shows (80, 60) to (239, 179), and a 400 x 300 window is clamped to the whole
        // area.
        const wxRect shown(std::max(0, (320 - c.window_width) / 2),
                           std::max(0, (240 - c.window_height) / 2), std::min(320, c.window_width),
                           std::min(240, c.window_height));
        const wxRect text = dark_area_inside(back_buffer());
        ASSERT_FALSE(text.IsEmpty());
        EXPECT_TRUE(shown.Contains(text)) << text.x << "," << text.y << " " << text.width << "x"
                                          << text.height;
        const int left = text.GetLeft() - shown.GetLeft();
        const int right = shown.GetRight() - text.GetRight();
        const int top = text.GetTop() - shown.GetTop();
        const int bottom = shown.GetBottom() - text.GetBottom();
        // Margins on opposite sides may differ by 3 pixels across and 4 down.
        EXPECT_LE(std::abs(left - right), 3) << left << " left, " << right << " right";
        EXPECT_LE(std::abs(top - bottom), 4) << top << " above, " << bottom << " below";
        const int line_height = screen->GetCharHeight();
        // The height must lie above (lines - 1) line heights and at most lines of them, so the
        // 160-wide window must break the text into exactly two lines.
        EXPECT_GT(text.GetHeight(), (c.lines - 1) * line_height);
        EXPECT_LE(text.GetHeight(), c.lines * line_height);
    }
    // Until the next play.
    screen->show_loading();
    // A later state replaces the failure message, and clear returns the screen to the white area.
    EXPECT_EQ(screen->shows(), Screen_Shows::loading);
    screen->clear();
    EXPECT_EQ(screen->shows(), Screen_Shows::white_area);
}

TEST_F(Video_Screen, PictureIsCentredAndClippedOnBothSides)
{
    struct Case {
        int window_width, window_height;
        int picture_width, picture_height;
    };
    const Case cases[] = {
        {200, 100, 250, 160}, // larger both ways
        {300, 200, 100, 60},  // smaller: black margins
        {160, 200, 240, 100}, // wider, lower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window_width << "x" << c.window_height);
        resize(c.window_width, c.window_height);
        const auto pixels = position_picture(c.picture_width, c.picture_height, 7);
        screen->draw_picture(pixels.data(), c.picture_width, c.picture_height, false);
        ASSERT_TRUE(pump_until([&] { return screen->get_back_buffer().GetWidth() == c.picture_width; }));
        const wxImage image = rendered();
        // Negative when the picture is larger, so both sides are clipped. For a 200 window and a
        // 250 picture, left is -25 and window column 0 shows picture column 25.
        const int left = (c.window_width - c.picture_width) / 2;
        const int top = (c.window_height - c.picture_height) / 2;
        // Samples every seventh pixel both ways. ASSERT stops at the first mismatch instead of
        // flooding the output.
        for (int y = 0; y < c.window_height; y += 7)
            for (int x = 0; x < c.window_width; x += 7) {
                const int px = x - left, py = y - top;
                const bool inside = px >= 0 && py >= 0 && px < c.picture_width && py < c.picture_height;
                // Inside the picture the expected colour is recovered from the position picture's
                // own encoding; outside it is the black margin.
                const wxColour expected = inside ? wxColour(px, py, 7) : BLACK;
                ASSERT_EQ(pixel(image, x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(Video_Screen, PictureFromAnotherThreadIsDrawnOnTheGuiThreadLatestFirst)
{
    const auto first = position_picture(64, 48, 1);
    const auto latest = position_picture(32, 24, 2);
    // Both pictures come from one thread without pumping in between, the first one clearing first.
    std::thread present([&] {
        screen->draw_picture(first.data(), 64, 48, true);
        screen->draw_picture(latest.data(), 32, 24, false);
    });
    present.join();
    // Nothing reached the window before the GUI thread handled its events.
    EXPECT_EQ(screen->get_back_buffer().GetSize(), wxSize(320, 240));

    // The final buffer must be the later, smaller picture; the blue value of 2 at both corners
    // rules out the first one.
    ASSERT_TRUE(pump_until([&] { return screen->get_back_buffer().GetSize() == wxSize(32, 24); }));
    const wxImage image = back_buffer();
    EXPECT_EQ(pixel(image, 0, 0), wxColour(0, 0, 2));
    EXPECT_EQ(pixel(image, 31, 23), wxColour(31, 23, 2));
}

TEST_F(Video_Screen, EachPictureReplacesTheWholeBufferExactly)
{
    // Same size each time: written over the buffer the last one was in,
    // also after a stop drew the white area into it.
    const auto first = position_picture(90, 50, 5);
    const auto second = position_picture(90, 50, 6);
    draw_on_present_thread(first, 90, 50, true);
    ASSERT_TRUE(pump_until([&] { return back_buffer().GetSize() == wxSize(90, 50); }));
    screen->clear();
    draw_on_present_thread(second, 90, 50, false);
    // Waiting for (1, 1, 6) tells the second picture from the first (blue 5) and from the white
    // area clear drew.
    ASSERT_TRUE(pump_until([&] { return pixel(back_buffer(), 1, 1) == wxColour(1, 1, 6); }));

    const wxImage image = back_buffer();
    ASSERT_EQ(image.GetSize(), wxSize(90, 50));
    // wxImage data is RGB row-major like position_picture, so the whole buffer must match byte for
    // byte.
    EXPECT_TRUE(std::equal(second.begin(), second.end(), image.GetData()));
    // With the window as big as the picture the offset is zero, so the rendered image must match
    // byte for byte too.
    resize(90, 50);
    const wxImage shown = rendered();
    EXPECT_TRUE(std::equal(second.begin(), second.end(), shown.GetData()));
}

TEST_F(Video_Screen, ABitmapHandedToTheScreenIsNeverWrittenByALaterPicture)
{
    wxImage grey(64, 48);
    grey.SetRGB(wxRect(0, 0, 64, 48), 128, 128, 128);
    const wxBitmap handed(grey);
    screen->draw_bitmap(handed, true);
    const auto pixels = position_picture(64, 48, 9);
    draw_on_present_thread(pixels, 64, 48, false);
    ASSERT_TRUE(pump_until([&] { return pixel(back_buffer(), 3, 2) == wxColour(3, 2, 9); }));
    // Converted after the later picture arrived, the handed bitmap is still grey at both corners,
    // so the later picture was not drawn into it.
    const wxImage kept = handed.ConvertToImage();
    EXPECT_EQ(pixel(kept, 3, 2), wxColour(128, 128, 128));
    EXPECT_EQ(pixel(kept, 63, 47), wxColour(128, 128, 128));
}

TEST_F(Video_Screen, ClearDropsAPictureStillOnItsWay)
{
    const auto pixels = position_picture(64, 48, 3);
    draw_on_present_thread(pixels, 64, 48, false);
    screen->clear(); // a stop: what the stream sent before it is stale
    bool settled = false;
    // CallAfter queues behind what is already in the event queue, so once `settled` is true,
    // everything queued before it has been handled.
    screen->CallAfter([&] { settled = true; });
    ASSERT_TRUE(pump_until([&] { return settled; }));
    EXPECT_EQ(screen->get_back_buffer().GetSize(), wxSize(320, 240));
    EXPECT_EQ(pixel(back_buffer(), 100, 100), WHITE);
}

TEST_F(Video_Screen, ClearKeepsTheSizeOfTheLastPicture)
{
    const auto pixels = position_picture(90, 50, 4);
    draw_on_present_thread(pixels, 90, 50, false);
    ASSERT_TRUE(pump_until([&] { return screen->get_back_buffer().GetWidth() == 90; }));
    screen->clear();
    // Clearing keeps 90 x 50: outline black at the corners, white in the middle.
    const wxImage image = back_buffer();
    EXPECT_EQ(image.GetSize(), wxSize(90, 50));
    EXPECT_EQ(pixel(image, 0, 0), BLACK);
    EXPECT_EQ(pixel(image, 45, 25), WHITE);
    EXPECT_EQ(pixel(image, 89, 49), BLACK);
}

// The white area a stop left grows to cover a larger window (its player
// went back to normal size), never shrinks, and only the white area does.
TEST_F(Video_Screen, TheWhiteAreaGrowsToCoverItsWindow)
{
    // Only a white area grows, and only along each side the cover exceeds: 60 x 100 over 90 x 50
    // gives 90 x 100, and 60 x 40 leaves 90 x 50. Loading and picture keep 90 x 50.
    struct Case {
        const char* shows;
        wxSize cover;
        wxSize after;
    } cases[] = {
        {"white area", {180, 100}, {180, 100}},
        {"white area", {60, 100}, {90, 100}},
        {"white area", {60, 40}, {90, 50}},
        {"loading", {180, 100}, {90, 50}},
        {"picture", {180, 100}, {90, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shows << " " << c.cover.x << "x" << c.cover.y);
        const auto pixels = position_picture(90, 50, 4);
        draw_on_present_thread(pixels, 90, 50, false);
        ASSERT_TRUE(pump_until([&] { return screen->get_back_buffer().GetSize() == wxSize(90, 50); }));
        if (std::string(c.shows) == "white area")
            screen->clear();
        else if (std::string(c.shows) == "loading")
            screen->show_loading();
        screen->cover_with_white_area(c.cover);
        const wxImage image = back_buffer();
        ASSERT_EQ(image.GetSize(), c.after);
        if (std::string(c.shows) == "white area") {
            EXPECT_EQ(screen->shows(), Screen_Shows::white_area);
            // The outline moves to the new edge: black at (0, 0) and the last pixel, white one
            // pixel inside it.
            EXPECT_EQ(pixel(image, 0, 0), BLACK);
            EXPECT_EQ(pixel(image, c.after.x / 2, c.after.y / 2), WHITE);
            EXPECT_EQ(pixel(image, c.after.x - 2, c.after.y - 2), WHITE);
            EXPECT_EQ(pixel(image, c.after.x - 1, c.after.y - 1), BLACK);
        }
    }
}

TEST_F(Video_Screen, RefusesPicturesWithoutABoundedSize)
{
    // Three bytes are enough, since every size here has a zero, negative or 4097 side and must be
    // refused without reading them; a null pointer with a valid size follows.
    const std::vector<std::uint8_t> pixels(3, 0);
    const int sizes[][2] = {{0, 10}, {10, 0}, {-1, 1}, {4097, 1}, {1, 4097}};
    for (const auto& size : sizes)
        screen->draw_picture(pixels.data(), size[0], size[1], true);
    screen->draw_picture(nullptr, 1, 1, true);
    bool settled = false;
    screen->CallAfter([&] { settled = true; });
    ASSERT_TRUE(pump_until([&] { return settled; }));
    // After the queue has settled, the buffer is still the fresh 320 x 240.
    EXPECT_EQ(screen->get_back_buffer().GetSize(), wxSize(320, 240));
}
