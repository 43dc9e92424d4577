/*
 * Draws the player's control bar onto any DC from a view of its values and a set of icons, and
 * computes the values that view holds. The drawing sets font and colours, places the button icons
 * at fixed x positions on two rows, sizes the progress bar from the width, and puts the time text
 * after the bar and the title cut to a byte limit. The helpers turn play time, duration and
 * received bytes into whole percentages clamped to 0..100 and pick the title text.
 */
#include "player/video_controller_view.h"

#include "core/text/utf8.h"
#include "core/url/address_scheme.h"
#include "player/icons/bookmark.xpm"
#include "player/icons/close.xpm"
#include "player/icons/double_size.xpm"
#include "player/icons/download.xpm"
#include "player/icons/fourth_size.xpm"
#include "player/icons/half_size.xpm"
#include "player/icons/marker.xpm"
#include "player/icons/next.xpm"
#include "player/icons/normal_size.xpm"
#include "player/icons/pause.xpm"
#include "player/icons/play.xpm"
#include "player/icons/previous.xpm"
#include "player/icons/stop.xpm"
#include "toolkit/progress_bar.h"
#include "toolkit/toolkit_text.h"

#include <algorithm>
#include <cstdio>
#include <wx/font.h>

namespace {

// The layout's places, by their short names here.
constexpr int TOP_ROW_Y = CONTROLLER_TOP_ROW_Y;
constexpr int BOTTOM_ROW_Y = CONTROLLER_BOTTOM_ROW_Y;
constexpr int BUTTON_SIZE = CONTROLLER_BUTTON_SIZE;
constexpr int TITLE_X = CONTROLLER_TITLE_X;
constexpr int TITLE_Y = CONTROLLER_TITLE_Y;
constexpr int BAR_X = CONTROLLER_BAR_X;
constexpr int MARKER_WIDTH = 8;
// The bar is the client width less the buttons on its left and the time
// text on its right.
constexpr int BAR_SPARE_WIDTH = 171;
constexpr int RIGHT_GROUP_OFFSET = CONTROLLER_RIGHT_GROUP_OFFSET;

void draw_bitmap(wxDC& dc, int x, int y, const wxBitmap& bitmap)
{
    dc.DrawBitmap(bitmap, x, y, true);
}

void draw_text(wxDC& dc, int x, int y, const std::string& text)
{
    dc.DrawText(wx_string_from_utf8(text), x, y);
}

// The download in the bar, the play position as its marker.
void draw_progress(wxDC& dc, int length, const Video_Controller_View& view, const wxBitmap& marker)
{
    // The fill is the download share of the bar's length in whole pixels, rounded down: 37 % of
    // 200 pixels fills 74.
    draw_progress_bar(dc, BAR_X, TOP_ROW_Y, length, view.download_percent * length / 100);
    // At 0 % the marker starts at the bar's first pixel, at 100 % it ends
    // on its last one.
    const int marker_x = BAR_X + view.play_percent * length / 100 -
                         MARKER_WIDTH * view.play_percent / 100;
    // With a 200-pixel bar at 50 %, the marker lands at BAR_X + 100 - 4 = BAR_X + 96; at 100 % it
    // is at BAR_X + 192 and covers the last 8 pixels.
    draw_bitmap(dc, marker_x, TOP_ROW_Y, marker);
}

} // namespace

Video_Controller_Icons::Video_Controller_Icons()
    : previous(previous_xpm), play(play_xpm), pause(pause_xpm), stop(stop_xpm), next(next_xpm),
      marker(marker_xpm), close(close_xpm), half_size(half_size_xpm),
      normal_size(normal_size_xpm), double_size(double_size_xpm),
      fourth_size(fourth_size_xpm), download(download_xpm), bookmark(bookmark_xpm)
{
}

wxFont video_controller_font()
{
    return wxFont(wxFontInfo().FaceName(wxS("Arial")));
}

void draw_video_controller(wxDC& dc, int width, const Video_Controller_View& view,
                           const Video_Controller_Icons& icons)
{
    dc.SetFont(video_controller_font());
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    // Solid mode paints the text background white, so new time text covers the text drawn before
    // it without clearing the bar first.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);

    draw_bitmap(dc, 16, TOP_ROW_Y, icons.previous);
    draw_bitmap(dc, 32, TOP_ROW_Y, view.show_pause ? icons.pause : icons.play);
    draw_bitmap(dc, 48, TOP_ROW_Y, icons.stop);
    draw_bitmap(dc, 64, TOP_ROW_Y, icons.next);

    // With a 500-pixel width the bar is 329 long and the time text starts at 414; at no positive
    // length the bar and marker are skipped, but the texts are still drawn.
    const int length = width - BAR_SPARE_WIDTH;
    if (length > 0)
        draw_progress(dc, length, view, icons.marker);
    draw_text(dc, length + 85, TOP_ROW_Y, format_play_time(view.play_seconds, view.duration));
    draw_text(dc, TITLE_X, TITLE_Y, utf8_cut(view.title, CONTROLLER_TITLE_MAX_BYTES));

    draw_bitmap(dc, 16, BOTTOM_ROW_Y, icons.close);
    draw_bitmap(dc, 40, BOTTOM_ROW_Y, icons.half_size);
    draw_bitmap(dc, 64, BOTTOM_ROW_Y, icons.normal_size);
    draw_bitmap(dc, 88, BOTTOM_ROW_Y, icons.double_size);
    draw_bitmap(dc, 112, BOTTOM_ROW_Y, icons.fourth_size);
    draw_bitmap(dc, width - RIGHT_GROUP_OFFSET, BOTTOM_ROW_Y, icons.download);
    draw_bitmap(dc, width - RIGHT_GROUP_OFFSET + 24, BOTTOM_ROW_Y, icons.bookmark);
}

std::string format_play_time(int seconds, int duration)
{
    char text[32];
    // Minutes are not wrapped into hours, so 3725 seconds shows as "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d/%02d:%02d", seconds / 60, seconds % 60,
                  duration / 60, duration % 60);
    return text;
}

int play_percent_of(int seconds, int duration)
{
    // A missing or zero duration gives 0 instead of dividing by zero.
    if (duration <= 0)
        return 0;
    const double percent = static_cast<double>(seconds) / duration * 100;
    // 45 s of 180 gives 25; a position past the duration is held at 100.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

int download_percent_of(int received_bytes, int content_length)
{
    if (content_length <= 0)
        return 100;
    // The product is taken in double, so received_bytes * 100 cannot overflow int; 1,500,000 of
    // 3,000,000 gives 50.
    const double percent = static_cast<double>(received_bytes) * 100.0 / content_length;
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

int shown_download_percent(Player_Phase phase, bool local_file, int received_bytes,
                           int content_length)
{
    switch (phase) {
    case Player_Phase::stopped:
        return 0;
    // A loading service video with no announced length shows an empty bar, where
    // download_percent_of would report 100.
    case Player_Phase::loading:
        if (local_file)
            return 100;
        return content_length > 0 ? download_percent_of(received_bytes, content_length) : 0;
    case Player_Phase::reading:
        // While reading, a stream with no announced length shows as full.
        break;
    }
    return download_percent_of(received_bytes, content_length);
}

std::string video_title_or_path(const Video_Entry& video)
{
    std::string path;
    // The path is used only when the title is empty and local_file_path accepts the address.
    if (video.title.empty() && local_file_path(video.video_url, path))
        return path;
    return video.title;
}
