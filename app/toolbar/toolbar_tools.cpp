#include "app/toolbar/toolbar_tools.h"

#include "app/corvid_frame.h"
#include "core/text/toolkit_text.h"

#include <wx/intl.h>

#include "app/toolbar/icons/about.xpm"
#include "app/toolbar/icons/disk.xpm"
#include "app/toolbar/icons/download.xpm"
#include "app/toolbar/icons/open_url.xpm"
#include "app/toolbar/icons/setup.xpm"
#include "app/toolbar/icons/video_box.xpm"
#include "app/toolbar/icons/video_list.xpm"

namespace {

void copy_icon(const wxBitmap& icon, wxBitmap& out)
{
    if (icon.IsOk())
        out = icon;
}

} // namespace

Disk_Toolbar_Tool::Disk_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(disk_xpm))
{
}

void Disk_Toolbar_Tool::on_click()
{
    frame->open_file();
}

void Disk_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void Disk_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("Disk"));
}

void Disk_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("Local Disk"));
}

Open_URL_Toolbar_Tool::Open_URL_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(open_url_xpm))
{
}

void Open_URL_Toolbar_Tool::on_click()
{
    frame->open_url();
}

void Open_URL_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void Open_URL_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("Open URL"));
}

void Open_URL_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("Open Video URL Directly"));
}

Download_Toolbar_Tool::Download_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(download_xpm))
{
}

void Download_Toolbar_Tool::on_click()
{
    frame->toggle_download_pane();
}

void Download_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void Download_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("Download"));
}

void Download_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("Show Download Pane"));
}

Video_Box_Toolbar_Tool::Video_Box_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(video_box_xpm))
{
}

void Video_Box_Toolbar_Tool::on_click()
{
    frame->toggle_video_box_pane();
}

void Video_Box_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void Video_Box_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("Video Box"));
}

void Video_Box_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("Show Video Box Pane"));
}

Video_List_Toolbar_Tool::Video_List_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(video_list_xpm))
{
}

void Video_List_Toolbar_Tool::on_click()
{
    frame->toggle_video_list_pane();
}

void Video_List_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void Video_List_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("Video List"));
}

void Video_List_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("Show Video List Pane"));
}

About_Toolbar_Tool::About_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(about_xpm))
{
}

void About_Toolbar_Tool::on_click()
{
    frame->show_about();
}

void About_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void About_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("About"));
}

void About_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("This Corvid Information"));
}

Setup_Toolbar_Tool::Setup_Toolbar_Tool(Corvid_Frame* frame)
    : frame(frame), bitmap(std::make_unique<wxBitmap>(setup_xpm))
{
}

void Setup_Toolbar_Tool::on_click()
{
    frame->show_setup();
}

void Setup_Toolbar_Tool::get_bitmap(wxBitmap& out)
{
    copy_icon(*bitmap, out);
}

void Setup_Toolbar_Tool::get_label(std::string& out)
{
    out = utf8_from_wx_string(_("Setup"));
}

void Setup_Toolbar_Tool::get_help_text(std::string& out)
{
    out = utf8_from_wx_string(_("Setup Corvid"));
}
