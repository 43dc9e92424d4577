/*
 * Builds each toolbar tool on a shared base that holds the frame, an icon made from XPM data and
 * the untranslated label and help texts. The base answers the canvas's requests for icon, label
 * and help text. Each subclass only picks its data and, on a click, calls one method of the frame.
 * The frame pointer is used as given, so the frame must outlive its tools.
 */
#include "app/toolbar/toolbar_tools.h"

#include "app/corvid_frame.h"
#include "toolkit/toolkit_text.h"

#include <wx/intl.h>

#include "app/toolbar/icons/about.xpm"
#include "app/toolbar/icons/disk.xpm"
#include "app/toolbar/icons/download.xpm"
#include "app/toolbar/icons/open_url.xpm"
#include "app/toolbar/icons/setup.xpm"
#include "app/toolbar/icons/video_box.xpm"
#include "app/toolbar/icons/video_list.xpm"

// The texts are kept as pointers, not copied; every caller here passes a string literal, which
// lives as long as the program.
Icon_Toolbar_Tool::Icon_Toolbar_Tool(Corvid_Frame* frame, const char* const* xpm,
                                     const char* label, const char* help_text)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(xpm)), label(label), help_text(help_text)
{
}

void Icon_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    // A bitmap that failed to load leaves `out` as the caller set it.
    if (bitmap->IsOk())
        out = *bitmap;
}

void Icon_Toolbar_Tool::get_label(std::string& out)
{
    // Translated on each call, so the text follows whatever catalog is in use at that moment.
    out = utf8_from_wx_string(wxGetTranslation(wxString::FromUTF8(label)));
}

void Icon_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(wxGetTranslation(wxString::FromUTF8(help_text)));
}

// wxTRANSLATE only marks the literals for extraction; they stay in the source language until
// get_label or get_help_text translates them.
Disk_Toolbar_Tool::Disk_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, disk_xpm, wxTRANSLATE("Disk"), wxTRANSLATE("Local Disk"))
{
}

void Disk_Toolbar_Tool::on_click()
{
    frame->open_file();
}

Open_URL_Toolbar_Tool::Open_URL_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, open_url_xpm, wxTRANSLATE("Open URL"), wxTRANSLATE("Open Video URL Directly"))
{
}

void Open_URL_Toolbar_Tool::on_click()
{
    frame->open_url();
}

Download_Toolbar_Tool::Download_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, download_xpm, wxTRANSLATE("Download"), wxTRANSLATE("Show Download Pane"))
{
}

void Download_Toolbar_Tool::on_click()
{
    frame->toggle_download_pane();
}

Video_Box_Toolbar_Tool::Video_Box_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, video_box_xpm, wxTRANSLATE("Video Box"), wxTRANSLATE("Show Video Box Pane"))
{
}

void Video_Box_Toolbar_Tool::on_click()
{
    frame->toggle_video_box_pane();
}

Video_List_Toolbar_Tool::Video_List_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, video_list_xpm, wxTRANSLATE("Video List"), wxTRANSLATE("Show Video List Pane"))
{
}

void Video_List_Toolbar_Tool::on_click()
{
    frame->toggle_video_list_pane();
}

About_Toolbar_Tool::About_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, about_xpm, wxTRANSLATE("About"), wxTRANSLATE("This Corvid Information"))
{
}

void About_Toolbar_Tool::on_click()
{
    frame->show_about();
}

Setup_Toolbar_Tool::Setup_Toolbar_Tool(Corvid_Frame* frame)
    : Icon_Toolbar_Tool(frame, setup_xpm, wxTRANSLATE("Setup"), wxTRANSLATE("Setup Corvid"))
{
}

void Setup_Toolbar_Tool::on_click()
{
    frame->show_setup();
}
