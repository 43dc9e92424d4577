// Result canvas painting speed: a full page of 50 entries with their
// thumbnails, laid out and painted into a memory DC in each view mode,
// beside the same texts and bitmaps drawn with plain DC calls in a fixed
// grid (no cell bitmaps, no wrapping) in the same run.

#include "client/video_entry.h"
#include "panes/video_list/cell_icons.h"
#include "panes/video_list/cell_texts.h"
#include "panes/video_list/dc_cell_surface.h"
#include "panes/video_list/video_list_canvas.h"
#include "service/stand_in_service.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

using Clock = std::chrono::steady_clock;

// Each side is timed for at least this long in every view mode; seconds_per_page repeats its paint
// until the elapsed time passes it.
constexpr double SECONDS_PER_SIDE = 0.5;

std::vector<Video_Entry> page_of_results(const Stand_In_Service& service)
{
    const std::vector<std::string> ids = service.video_ids();
    std::vector<Video_Entry> page;
    for (int i = 0; i < 50; ++i) {
        Video_Entry entry;
        entry.title = "Generated entry number " + std::to_string(i)
            + " \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 with a title that wraps over lines";
        entry.author_name = "author" + std::to_string(i);
        entry.duration = 60 * i + 7;
        entry.view_count = 1234567 + i;
        entry.rating = 437;
        // The URLs cycle over the service's ids and over pictures 1 to 3, so entry 4 asks for
        // ids[4 % n] and picture 2.
        entry.thumbnail_url = "http://" + service.host() + "/vi/" + ids[static_cast<size_t>(i) % ids.size()]
            + "/" + std::to_string(1 + i % 3) + ".jpg";
        page.push_back(entry);
    }
    return page;
}

// Pending events are processed on each pass, with a 5 ms sleep between checks; false once 30 s go
// by without every entry's thumbnail settled.
bool wait_for_thumbnails(Video_List_Canvas& canvas, const std::vector<Video_Entry>& page)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        wxTheApp->ProcessPendingEvents();
        bool settled = true;
        for (const Video_Entry& entry : page)
            settled = settled && canvas.thumbnail_settled(entry.thumbnail_url);
        if (settled)
            return true;
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Seconds per run of `paint`, repeated for SECONDS_PER_SIDE.
template <typename Paint> double seconds_per_page(Paint paint)
{
    // The first, untimed call makes the average count only steady runs.
    paint();
    int runs = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> spent{0};
    // The do-while makes at least one timed run, so runs is never zero; a 0.02 s paint gives about
    // 25 runs in 0.5 s and a result of 0.5 / 25.
    do {
        paint();
        ++runs;
        spent = Clock::now() - start;
    } while (spent.count() < SECONDS_PER_SIDE);
    return spent.count() / runs;
}

// The peer: every text on one line and every bitmap drawn straight onto
// the DC at fixed places of a fixed grid.
void paint_plain_grid(wxDC& dc, const std::vector<Video_Entry>& page, Video_List_Canvas& canvas,
                      const Cell_Icons& icons, const wxFont& font, const Cell_Grid& grid)
{
    set_up_text(dc, font);
    dc.DrawText(wxString::FromUTF8("Search Result:"), 10, 5);
    for (size_t i = 0; i < page.size(); ++i) {
        int x = 0, y = 0;
        grid.cell_origin(static_cast<int>(i), x, y);
        const Cell_Texts texts = cell_texts_of(page[i]);
        // Thumbnail mode draws no text and list mode no thumbnail, matching what each mode of the
        // canvas shows.
        if (grid.mode != VIEW_THUMBNAIL) {
            dc.DrawText(wxString::FromUTF8(page[i].title), x + 135, y + 5);
            dc.DrawText(wxString::FromUTF8(texts.duration), x + 135, y + 55);
            dc.DrawText(wxString::FromUTF8(texts.author), x + 195, y + 55);
            dc.DrawText(wxString::FromUTF8(texts.views), x + 135, y + 70);
            dc.DrawText(wxString::FromUTF8(texts.rating), x + 235, y + 70);
        }
        dc.DrawBitmap(icons.play, x + 5, y + 102, true);
        dc.DrawBitmap(icons.download, x + 25, y + 102, true);
        dc.DrawBitmap(icons.add, x + 45, y + 102, true);
        // thumbnail_of can return null, and then that cell gets no picture.
        if (grid.mode != VIEW_LIST)
            if (const wxBitmap* thumbnail = canvas.thumbnail_of(page[i].thumbnail_url))
                dc.DrawBitmap(*thumbnail, x + 2, y + 5, true);
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    // Registers the toolkit's image handlers before any thumbnail is loaded.
    wxInitAllImageHandlers();
    int status = 0;
    {
        Stand_In_Service service;
        if (!service.start()) {
            std::fprintf(stderr, "the stand-in service cannot listen\n");
            return 1;
        }
        auto* window = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("result canvas"));
        auto* canvas = new Video_List_Canvas(window, nullptr);
        window->SetClientSize(1000, 700);
        const std::vector<Video_Entry> page = page_of_results(service);
        canvas->set_results("Search Result:", page);

        const Cell_Icons icons = make_cell_icons();
        const wxFont font = cell_font();
        std::printf("%-10s %14s %14s %8s\n", "mode", "canvas ms", "plain DC ms", "ratio");
        const char* names[] = {"Detail", "List", "Thumbnail"};
        for (int mode : {VIEW_DETAIL, VIEW_LIST, VIEW_THUMBNAIL}) {
            // The grid is read after the mode is set, since its size and cell places depend on the
            // mode.
            canvas->set_view_mode(mode);
            const Cell_Grid& grid = canvas->get_grid();
            // The bitmap covers the grid's whole virtual area, so all 50 cells are painted, not
            // only those a 1000x700 window would show.
            const wxSize size(grid.virtual_width(), grid.virtual_height());
            wxBitmap bitmap(size);
            wxMemoryDC dc(bitmap);
            // This first paint only starts the thumbnail requests; the timing waits until all of
            // them have settled.
            canvas->paint_area(dc, wxRect(size)); // asks for the thumbnails
            if (!wait_for_thumbnails(*canvas, page)) {
                std::fprintf(stderr, "the thumbnails did not arrive\n");
                status = 1;
                break;
            }
            // The mode is set again inside each run, so whatever set_view_mode does counts as part
            // of the canvas's cost.
            const double canvas_seconds = seconds_per_page([&] {
                canvas->set_view_mode(mode);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                canvas->paint_area(dc, wxRect(size));
            });
            // The peer draws into the same DC at the same size and reuses the canvas's loaded
            // thumbnails, so only the way of painting differs.
            const double plain_seconds = seconds_per_page([&] {
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                paint_plain_grid(dc, page, *canvas, icons, font, grid);
            });
            // names is indexed by the mode value, which takes VIEW_DETAIL, VIEW_LIST and
            // VIEW_THUMBNAIL to be 0, 1 and 2; a ratio above 1 means the canvas is slower, as 3.0
            // ms against 1.5 ms gives 2.00.
            std::printf("%-10s %14.3f %14.3f %8.2f\n", names[mode], canvas_seconds * 1000,
                        plain_seconds * 1000, canvas_seconds / plain_seconds);
        }
        // Pending events are processed after Destroy, while the service is still alive and before
        // the toolkit is cleaned up.
        window->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    wxEntryCleanup();
    return status;
}
