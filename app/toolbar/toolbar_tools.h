#pragma once
// The toolbar's tools. Each runs one command of the main frame; the frame
// creates them and the toolbar owns them.

#include "app/toolbar/toolbar_tool.h"

#include <memory>
#include <wx/bitmap.h>

class Corvid_Frame;

// What every tool has: the frame it acts on, its icon, its label and its
// help text (both translated when asked for).
class Icon_Toolbar_Tool : public Toolbar_Tool {
public:
    void get_bitmap(wxBitmap& out) override;
    void get_label(std::string& out) override;
    void get_help_text(std::string& out) override;

protected:
    Icon_Toolbar_Tool(Corvid_Frame* frame, const char* const* xpm, const char* label,
                      const char* help_text);

    Corvid_Frame* frame;

private:
    std::unique_ptr<wxBitmap> bitmap;
    const char* label;
    const char* help_text;
};

// Opens a local video file.
class Disk_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit Disk_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};

// Opens a video page by its address.
class Open_URL_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit Open_URL_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};

// Shows or hides the download pane.
class Download_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit Download_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};

// Shows or hides the Video Box pane.
class Video_Box_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit Video_Box_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};

// Shows or hides the Video List pane.
class Video_List_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit Video_List_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};

// Shows the About dialog.
class About_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit About_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};

// Shows the Setup dialog.
class Setup_Toolbar_Tool : public Icon_Toolbar_Tool {
public:
    explicit Setup_Toolbar_Tool(Corvid_Frame* frame);
    void on_click() override;
};
