#pragma once
// The toolbar's tools. Each runs one command of the main frame; the frame
// creates them and the toolbar owns them.

#include "app/toolbar/toolbar_tool.h"

#include <memory>
#include <wx/bitmap.h>

class Corvid_Frame;

// Opens a local video file.
class Disk_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit Disk_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};

// Opens a video page by its address.
class Open_URL_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit Open_URL_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};

// Shows or hides the download pane.
class Download_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit Download_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};

// Shows or hides the Video Box pane.
class Video_Box_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit Video_Box_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};

// Shows or hides the Video List pane.
class Video_List_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit Video_List_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};

// Shows the About dialog.
class About_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit About_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};

// Shows the Setup dialog. The frame does not put it on the toolbar.
class Setup_Toolbar_Tool : public Toolbar_Tool {
public:
    explicit Setup_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

private:
    Corvid_Frame* frame;
    std::unique_ptr<wxBitmap> bitmap;
};
