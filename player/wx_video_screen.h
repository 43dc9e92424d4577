#pragma once
// The window in which one player shows its pictures: the picture drawn
// last (the back buffer) centred on black. Before a stream it shows
// "Loading", after a stop a white area of the last picture's size, and
// after a play that could not start a text that says so.
//
// Pictures arrive on the video present thread through draw_picture(): the
// latest one waits in a one-picture mailbox and is drawn on the GUI thread,
// written into the back buffer in place (one pass over its pixels; the
// toolkit keeps painting from the same surface).
// Every other operation is for the GUI thread only. The present thread
// must have stopped before the screen is destroyed.

#include "player/video/picture_sink.h"
#include "toolkit/gui_handover.h"

#include <cstdint>
#include <mutex>
#include <vector>
#include <wx/bitmap.h>
#include <wx/window.h>

class wxDC;

// What a video screen shows.
enum class Screen_Shows { white_area, loading, cannot_play, picture };

class wx_Video_Screen : public wxWindow, public Picture_Sink {
public:
    explicit wx_Video_Screen(wxWindow* parent);
    ~wx_Video_Screen() override;

    // The back buffer becomes a white area with a black outline, of its
    // own size. A picture still waiting to be drawn is dropped.
    void clear();
    // When the screen shows the white area, it grows to cover `size` where
    // it is smaller, so that it fills its window again.
    void cover_with_white_area(const wxSize& size);
    // The white area with "Loading" on it. A waiting picture is dropped.
    void show_loading();
    // The white area saying that the video cannot be played, centred in
    // the part of it the window shows. A waiting picture is dropped.
    void show_cannot_play();
    // `bitmap` becomes the back buffer and is shown centred; `refresh`
    // also erases the margins around it. The bitmap is shared, never
    // written: the next picture goes into a buffer of the screen's own.
    void draw_bitmap(const wxBitmap& bitmap, bool refresh);
    void draw_frame(const wxBitmap& bitmap);

    // Any thread; never waits for the GUI thread.
    void draw_picture(const std::uint8_t* pixels, int width, int height,
                      bool clear_first) override;

    // What the window shows at its size: black, the back buffer centred
    // (clipped when larger).
    void render(wxDC& dc);
    const wxBitmap& get_back_buffer() const { return back_buffer; }
    Screen_Shows shows() const { return showing; }

private:
    struct Picture {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        bool clear_first = false;
    };

    void on_paint(wxPaintEvent& event);
    void on_size(wxSizeEvent& event);
    wxPoint centred_position(const wxBitmap& bitmap) const;
    void clear_back_buffer();
    // The white area with `text` on it, broken between words into lines
    // no wider than `break_width` (when above 0) and aligned in `place` as
    // wxDC::DrawLabel aligns them; the screen then shows `what`.
    void show_text(const wxString& text, int break_width, const wxRect& place, int alignment,
                   Screen_Shows what);
    void draw_waiting_picture();
    void show_picture(const std::uint8_t* pixels, int width, int height);
    void drop_waiting_picture();

    wxBitmap back_buffer;
    Screen_Shows showing = Screen_Shows::white_area;

    std::mutex mailbox_mutex;
    Picture mailbox;           // under mailbox_mutex
    bool mailbox_full = false; // under mailbox_mutex
    Gui_Handover handover;     // posts that the mailbox holds a picture
};
