// The frame's mediators and the commands of its menus and toolbar.

#include "app/corvid_frame.h"

#include "app/updater/updater_frame.h"
#include "client/client_settings.h"
#include "client/service_address.h"
#include "client/video_entry.h"
#include "client/video_lookup.h"
#include "core/url/address_scheme.h"
#include "toolkit/toolkit_text.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

void Corvid_Frame::search_videos(const std::string& query, int start_index, int order)
{
    if (targets.search_videos)
        targets.search_videos(query, start_index, order);
}

void Corvid_Frame::search_author(const std::string& author, int start_index)
{
    if (targets.search_author)
        targets.search_author(author, start_index);
}

void Corvid_Frame::repeat_request(int start_index)
{
    if (targets.repeat_request)
        targets.repeat_request(start_index);
}

void Corvid_Frame::show_results(const std::string& title, const std::vector<Video_Entry>& results,
                                int page, int total)
{
    if (targets.show_results)
        targets.show_results(title, results, page, total);
}

void Corvid_Frame::play_video(const Video_Entry& video)
{
    if (targets.play_video)
        targets.play_video(video);
}

void Corvid_Frame::add_bookmark(const Video_Entry& video)
{
    if (targets.add_bookmark)
        targets.add_bookmark(video);
}

void Corvid_Frame::download_video(const std::string& url, const std::string& title)
{
    if (targets.download_video)
        targets.download_video(url, title);
}

namespace {

std::string clipboard_text()
{
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || !clipboard->Open())
        return std::string();
    std::string text;
    if (clipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject data;
        if (clipboard->GetData(data))
            text = utf8_from_wx_string(data.GetText());
    }
    clipboard->Close();
    return text;
}

} // namespace

void Corvid_Frame::open_url()
{
    wxTextEntryDialog dialog(nullptr, _("Please input YouTube video URL:"), _("YouTube URL"),
                             wx_string_from_utf8(default_address_from(clipboard_text())),
                             wxOK | wxCANCEL | wxCENTRE);
    // Fixed at its fitted size: a window manager puts its resize handle
    // under the buttons of a dialog that can be resized.
    dialog.SetSizeHints(dialog.GetSize(), dialog.GetSize());
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    const std::string address = utf8_from_wx_string(dialog.GetValue());

    if (!is_service_address(address, client_settings().WEB_HOST)) {
        wxMessageBox(_("Support YouTube only"), _("YouTube URL"), wxOK | wxICON_EXCLAMATION);
        return;
    }

    // A lookup still running belongs to an address typed earlier: this one
    // takes its place.
    stop_url_lookup();
    std::string video_id;
    if (!watch_page_video_id(address, video_id)) {
        Video_Entry video;
        video.video_url = address;
        play_video(video);
        return;
    }
    // The window goes on while the service answers, with the busy cursor;
    // the play starts when it has.
    lookup_busy = std::make_unique<wxBusyCursor>();
    const std::uint64_t lookup = lookup_handover.generation();
    url_lookup = std::make_unique<Video_Lookup>(
        video_id, [this, sender = lookup_handover.sender(), lookup, address](const Video_Entry& first) {
            Video_Entry video = first;
            video.video_url = address;
            sender.post(lookup, [this, video] { play_looked_up(video); });
        });
}

void Corvid_Frame::play_looked_up(const Video_Entry& video)
{
    stop_url_lookup(); // its thread has ended or is ending
    play_video(video);
}

void Corvid_Frame::stop_url_lookup()
{
    url_lookup.reset();
    lookup_busy.reset();
    lookup_handover.next_generation();
}

void Corvid_Frame::open_file()
{
    wxFileDialog dialog(this, wx_string_from_utf8(utf8_from_wx_string(_("Open FLV file"), 255)),
                        wxString(), wxString(),
                        wxString::FromUTF8("Flash Video (*.flv)|*.flv|All files (*.*)|*.*;*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        wxString::FromUTF8("filedlg"));
    dialog.SetFilterIndex(0);
    if (dialog.ShowModal() != wxID_OK)
        return;
    Video_Entry video;
    video.video_url = local_file_address(utf8_from_wx_string(dialog.GetPath()));
    play_video(video);
}

// One update window at a time: made by the first request, shown again as
// it was by later ones.
void Corvid_Frame::check_update()
{
    if (!updater_frame)
        updater_frame = new Updater_Frame(this);
    updater_frame->Show(true);
}
