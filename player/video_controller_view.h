#pragma once
// What the control bar shows and where: its values, its icons, the drawing
// of the whole bar on any DC, and the table that turns a click into an
// action. Kept apart from the window so it can be drawn and checked alone.

#include "client/video_entry.h"
#include "player/player_phase.h"

#include <string>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

struct Video_Controller_View {
    int download_percent = 0; // 0..100: fill of the bar
    int play_percent = 0;     // 0..100: position of the marker
    int play_seconds = 0;
    int duration = 0; // seconds
    bool show_pause = false;
    std::string title;
};

struct Video_Controller_Icons {
    Video_Controller_Icons();

    wxBitmap previous, play, pause, stop, next, marker;
    wxBitmap close, half_size, normal_size, double_size, fourth_size;
    wxBitmap download, bookmark;
};

enum class Video_Controller_Action {
    NONE,
    PREVIOUS,
    TOGGLE_PAUSE,
    STOP,
    NEXT,
    PROGRESS_BAR,
    CLOSE,
    HALF_SIZE,
    NORMAL_SIZE,
    DOUBLE_SIZE,
    FOURTH_SIZE,
    DOWNLOAD,
    BOOKMARK,
};

constexpr int CONTROLLER_WIDTH = 466;
constexpr int CONTROLLER_HEIGHT = 78;
constexpr size_t CONTROLLER_TITLE_MAX_BYTES = 127;

// The font of the bar's texts.
wxFont video_controller_font();

// What a change of one value has to redraw, on a bar `width` pixels wide
// whose texts are `text_height` pixels tall: the play/pause button; the
// progress bar with its marker and the time text; the title line.
wxRect video_controller_icon_area();
wxRect video_controller_progress_area(int width, int text_height);
wxRect video_controller_title_area(int width, int text_height);

// The button under (x, y) on a bar drawn `width` pixels wide.
Video_Controller_Action video_controller_action_at(int x, int y, int width);

// Draws every element of the bar opaquely over what the DC shows.
void draw_video_controller(wxDC& dc, int width, const Video_Controller_View& view,
                           const Video_Controller_Icons& icons);

// "mm:ss/mm:ss".
std::string format_play_time(int seconds, int duration);

// seconds / duration in whole percent, 0 without a duration, at most 100.
int play_percent_of(int seconds, int duration);

// Percent of the announced length received; 100 without an announced
// length (a local file, or a server that gave none).
int download_percent_of(int received_bytes, int content_length);

// The fill the bar shows for a player in `phase`: nothing once it has
// stopped; while it loads, a local file is whole and a service video has
// what its stream cache holds; while it reads, download_percent_of.
int shown_download_percent(Player_Phase phase, bool local_file, int received_bytes,
                           int content_length);

// The video's title, or for an untitled local file the path after
// "file:///"; empty otherwise.
std::string video_title_or_path(const Video_Entry& video);
