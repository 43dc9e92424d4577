#pragma once
// What the control bar shows: its values, its icons and the drawing of the
// whole bar on any DC, at the places of its layout. Kept apart from the
// window so it can be drawn and checked alone.

#include "client/video_entry.h"
#include "player/layout/control_bar_layout.h"
#include "player/player_phase.h"

#include <string>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>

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

constexpr size_t CONTROLLER_TITLE_MAX_BYTES = 127;

// The font of the bar's texts.
wxFont video_controller_font();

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
