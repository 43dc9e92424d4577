/*
 * Hosts the download list canvas inside a panel with a 5 px margin. It turns a download request
 * into a save dialog and a new running item. The chosen file is removed only once the canvas
 * accepts the item, just before its worker can start.
 */
#include "panes/download/video_download_panel.h"

#include "core/os/files.h"
#include "core/url/address_scheme.h"
#include "panes/download/download_list_canvas.h"
#include "stores/download/download_file_name.h"
#include "toolkit/toolkit_text.h"

#include <wx/filedlg.h>
#include <wx/sizer.h>

Video_Download_Panel::Video_Download_Panel(wxWindow* parent, Pane_Mediators*)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxASCII_STR("panel"))
{
    create_canvas();
}

void Video_Download_Panel::create_canvas()
{
    canvas = new Download_List_Canvas(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);
    Fit();
}

bool Video_Download_Panel::download_video(const std::string& url, const std::string& title)
{
    // Local addresses are turned away before any dialog is shown.
    if (is_local_file_address(url))
        return false;
    wxFileDialog dialog(this, _("Download Video"), wxString(),
                        wx_string_from_utf8(download_file_name(title)),
                        wxString::FromUTF8("Flash Video (*.flv)|*.flv|All files (*.*)|*.*;*"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                        wxASCII_STR("filedlg"));
    // The .flv filter is preselected.
    dialog.SetFilterIndex(0);
    if (dialog.ShowModal() != wxID_OK)
        return false;

    Download_Item item;
    item.state = DOWNLOAD_DOWNLOADING;
    item.video_url = url;
    item.video_title = title;
    item.video_filepath = utf8_from_wx_string(dialog.GetPath());
    item.video_filesize = -1;
    // The old file goes before the new download opens its own, never after.
    canvas->add_item(item, [&item] { utf8_unlink(item.video_filepath.c_str()); });
    return true;
}

void Video_Download_Panel::shutdown()
{
    // The canvas saves the list and then stops its workers; calling this again does nothing.
    canvas->shutdown();
}
