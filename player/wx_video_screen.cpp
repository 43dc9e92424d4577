#include "player/wx_video_screen.h"

#include "player/rgb_bitmap_writer.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/intl.h>
#include <wx/arrstr.h>

namespace {

constexpr int initial_width = 320;
constexpr int initial_height = 240;
// Larger pictures are refused: no stream may ask for an unbounded bitmap.
constexpr int largest_side = 4096;
// Left free on either side of a centred text.
constexpr int text_margin = 5;

// A white area with a black outline over the whole of `dc`'s bitmap, with
// a fresh memory DC's pen and brush (one-pixel black, white).
void draw_white_area(wxMemoryDC& dc)
{
    // A crisp outline: cairo would blend a one-pixel line into the white.
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    const wxSize size = dc.GetSize();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
}

// `text` broken between words into lines no wider than `width`, as `dc`
// measures them; a word wider than that keeps a line alone.
wxString text_broken_to_width(const wxDC& dc, const wxString& text, int width)
{
    wxString lines;
    wxString line;
    for (const wxString& word : wxSplit(text, wxS(' '), wxS('\0'))) {
        const wxString longer = line.empty() ? word : line + wxS(' ') + word;
        if (!line.empty() && dc.GetTextExtent(longer).GetWidth() > width) {
            lines += line + wxS('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    return lines + line;
}

} // namespace

wx_Video_Screen::wx_Video_Screen(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxASCII_STR("panel")),
      back_buffer(initial_width, initial_height)
{
    SetBackgroundColour(*wxBLACK);
    // The font of the texts drawn on the white area.
    SetFont(wxFont(wxFontInfo().FaceName(wxASCII_STR("Arial"))));
    // The paint handler covers the whole window, margins included.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wx_Video_Screen::on_paint, this);
    Bind(wxEVT_SIZE, &wx_Video_Screen::on_size, this);
    clear();
}

wx_Video_Screen::~wx_Video_Screen() = default;

void wx_Video_Screen::clear()
{
    drop_waiting_picture();
    clear_back_buffer();
    showing = Screen_Shows::white_area;
}

void wx_Video_Screen::clear_back_buffer()
{
    {
        wxMemoryDC dc(back_buffer);
        draw_white_area(dc);
    }
    draw_bitmap(back_buffer, true);
}

void wx_Video_Screen::cover_with_white_area(const wxSize& size)
{
    if (showing != Screen_Shows::white_area
        || (size.GetWidth() <= back_buffer.GetWidth() && size.GetHeight() <= back_buffer.GetHeight()))
        return;
    back_buffer = wxBitmap(std::max(size.GetWidth(), back_buffer.GetWidth()),
                           std::max(size.GetHeight(), back_buffer.GetHeight()));
    clear();
}

void wx_Video_Screen::show_loading()
{
    show_text(_("Loading"), 0, wxRect(10, std::max(0, back_buffer.GetHeight() / 2 - 20), 0, 0),
              wxALIGN_LEFT | wxALIGN_TOP, Screen_Shows::loading);
}

void wx_Video_Screen::show_cannot_play()
{
    // The window may show only the middle of the white area (a wall's
    // cell): the text is broken into lines that fit what it shows, and
    // centred in it.
    const wxSize shown(std::min(back_buffer.GetWidth(), GetClientSize().GetWidth()),
                       std::min(back_buffer.GetHeight(), GetClientSize().GetHeight()));
    show_text(_("This video cannot be played"), shown.GetWidth() - 2 * text_margin,
              wxRect(back_buffer.GetSize()), wxALIGN_CENTRE, Screen_Shows::cannot_play);
}

void wx_Video_Screen::show_text(const wxString& text, int break_width, const wxRect& place,
                                int alignment, Screen_Shows what)
{
    drop_waiting_picture();
    {
        wxMemoryDC dc(back_buffer);
        draw_white_area(dc);
        dc.SetFont(GetFont());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextBackground(*wxWHITE);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawLabel(break_width > 0 ? text_broken_to_width(dc, text, break_width) : text, place,
                     alignment);
    }
    draw_bitmap(back_buffer, true);
    showing = what;
}

void wx_Video_Screen::draw_bitmap(const wxBitmap& bitmap, bool refresh)
{
    back_buffer = bitmap;
    showing = Screen_Shows::picture;
    // Drawing happens in the paint handler only (a window cannot be drawn
    // on outside its paint event here): ask for the picture's area, or for
    // the whole window with its margins.
    if (refresh) {
        Refresh();
        return;
    }
    RefreshRect(wxRect(centred_position(bitmap), bitmap.GetSize()), false);
}

void wx_Video_Screen::draw_frame(const wxBitmap& bitmap)
{
    draw_bitmap(bitmap, false);
}

void wx_Video_Screen::render(wxDC& dc)
{
    const wxPoint at = centred_position(back_buffer);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.DrawBitmap(back_buffer, at.x, at.y, false);
}

wxPoint wx_Video_Screen::centred_position(const wxBitmap& bitmap) const
{
    // Negative for a bitmap larger than the window: centred and clipped.
    const wxSize window = GetClientSize();
    return wxPoint((window.GetWidth() - bitmap.GetWidth()) / 2,
                   (window.GetHeight() - bitmap.GetHeight()) / 2);
}

void wx_Video_Screen::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    render(dc);
}

void wx_Video_Screen::on_size(wxSizeEvent&)
{
    Refresh(true);
}

void wx_Video_Screen::draw_picture(const std::uint8_t* pixels, int width, int height,
                                   bool clear_first)
{
    if (!pixels || width <= 0 || height <= 0 || width > largest_side || height > largest_side)
        return;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    bool post;
    {
        std::lock_guard<std::mutex> lock(mailbox_mutex);
        mailbox.pixels.assign(pixels, pixels + size);
        mailbox.width = width;
        mailbox.height = height;
        // A first picture replaced before it was drawn still clears.
        mailbox.clear_first = clear_first || (mailbox_full && mailbox.clear_first);
        post = !mailbox_full; // a post already on its way takes the latest
        mailbox_full = true;
    }
    if (post)
        handover.post([this] { draw_waiting_picture(); });
}

void wx_Video_Screen::draw_waiting_picture()
{
    Picture picture;
    {
        std::lock_guard<std::mutex> lock(mailbox_mutex);
        if (!mailbox_full)
            return; // dropped by a clear since it was posted
        picture = std::move(mailbox);
        mailbox = Picture();
        mailbox_full = false;
    }
    if (picture.clear_first)
        clear_back_buffer();
    show_picture(picture.pixels.data(), picture.width, picture.height);
}

void wx_Video_Screen::show_picture(const std::uint8_t* pixels, int width, int height)
{
    // The picture goes into the back buffer in place, so that the surface
    // the toolkit paints from lives as long as the buffer does: a new bitmap
    // (and surface) only for a new size, or when the buffer is shared with a
    // bitmap someone else holds.
    const bool reusable = back_buffer.GetWidth() == width && back_buffer.GetHeight() == height
        && back_buffer.GetDepth() == 24 && back_buffer.GetRefData()->GetRefCount() == 1;
    if (!reusable)
        back_buffer = wxBitmap(width, height, 24);
    if (write_rgb_pixels(back_buffer, pixels, width, height))
        draw_frame(back_buffer);
}

void wx_Video_Screen::drop_waiting_picture()
{
    std::lock_guard<std::mutex> lock(mailbox_mutex);
    mailbox = Picture();
    mailbox_full = false;
}
