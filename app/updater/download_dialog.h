#pragma once
// The "Download" window: downloads one installer with a progress line and,
// once it is whole and checked, offers to start it while the program
// closes.

#include "app/updater/engine/installer_download.h"
#include "app/updater/engine/installer_info.h"
#include "app/updater/engine/installer_progress.h"
#include "app/updater/updater_layout.h"
#include "toolkit/gui_handover.h"

#include <memory>
#include <string>
#include <wx/frame.h>

class Download_Dialog : public wxFrame {
public:
    explicit Download_Dialog(wxWindow* parent);
    // Ends the transfer and waits for its thread; a file not complete by
    // then is removed.
    ~Download_Dialog() override;

    void set_path(const std::string& target) { path = target; }
    // Also starts the count of the progress line.
    void set_installer(const Installer_Info& record);
    // The whole-second clock of the progress line; before set_installer().
    void set_clock(Installer_Progress::Clock clock) { progress_clock = std::move(clock); }
    // Shows the window and starts the download.
    void start();

    // On the GUI thread: the download's news.
    void add_bytes(int64_t bytes);
    void on_finished(const Installer_Download_Result& result);

    bool is_complete() const { return complete; }
    wxStaticText* get_status_text() const { return layout.status_text; }
    wxButton* get_upgrade_button() const { return upgrade_button; }
    wxButton* get_close_button() const { return close_button; }

private:
    void create_controls();
    void show_progress();
    void on_upgrade_now(wxCommandEvent& event);
    void on_close_button(wxCommandEvent& event);

    Installer_Info installer;
    std::string path;
    Installer_Progress::Clock progress_clock = Installer_Progress::wall_clock;
    std::unique_ptr<Installer_Progress> progress;
    std::unique_ptr<Installer_Download> job;
    bool complete = false;
    Updater_Layout layout;
    wxButton* upgrade_button = nullptr;
    wxButton* close_button = nullptr;
    Gui_Handover handover; // the job's news
};
