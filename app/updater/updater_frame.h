#pragma once
// app/updater: the updater's windows; what they show is worked out in
// engine/, which links no toolkit.
//
// The "Web Updater" window: asks the update checker whether the maker
// offers a newer version, says so, and leads to the installer's download.

#include "app/updater/engine/installer_info.h"
#include "app/updater/engine/update_checker.h"
#include "app/updater/updater_layout.h"
#include "toolkit/gui_handover.h"

#include <memory>
#include <wx/frame.h>
#include <wx/weakref.h>

class Updater_Frame : public wxFrame {
public:
    // Shows nothing yet; starts a check at once.
    explicit Updater_Frame(wxWindow* parent);
    // Nothing more is delivered to the window once it goes.
    ~Updater_Frame() override;

    // On the GUI thread: shows a check's result.
    void on_check_result(const Update_Check_Result& result);

    // True until a check finds a newer version than this one.
    bool is_up_to_date() const;
    // The installer entry of the last successful check; null before one.
    const Installer_Info* get_latest() const { return latest.get(); }
    wxStaticText* get_status_text() const { return layout.status_text; }
    wxButton* get_check_button() const { return check_button; }
    wxButton* get_close_button() const { return close_button; }
    wxButton* get_download_button() const { return download_button; }

private:
    void create_controls();
    void request_check();
    void on_check_now(wxCommandEvent& event);
    void on_close_button(wxCommandEvent& event);
    void on_download(wxCommandEvent& event);

    std::unique_ptr<Installer_Info> latest;
    Updater_Layout layout;
    wxButton* check_button = nullptr;
    wxButton* close_button = nullptr;
    wxButton* download_button = nullptr;
    Gui_Handover handover;
    // From a request until its result is shown: a request meanwhile makes
    // no check of its own, it waits for the same result.
    bool awaiting_result = false;
};

// The one update window while it exists; Help > Check Update makes it.
extern wxWeakRef<Updater_Frame> updater_frame;
