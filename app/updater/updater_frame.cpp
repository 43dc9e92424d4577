#include "app/updater/updater_frame.h"

#include "app/built_in_version.h"
#include "app/updater/download_dialog.h"
#include "app/updater/engine/installer_file_name.h"
#include "app/updater/engine/updater_format_thousands.h"
#include "toolkit/toolkit_text.h"

#include <wx/filedlg.h>

wxWeakRef<Updater_Frame> updater_frame;

Updater_Frame::Updater_Frame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, _("Web Updater"), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxString::FromUTF8("frame"))
{
    create_controls();
    // Two requests in a row make one check: the second finds the first's
    // result still on its way.
    request_check();
    wxCommandEvent check_now;
    on_check_now(check_now);
}

Updater_Frame::~Updater_Frame()
{
    if (Update_Checker* checker = existing_update_checker())
        checker->forget_target(this);
}

void Updater_Frame::create_controls()
{
    layout = create_updater_layout(this, _("Press \"Check Now\" to check latest available Corvid..."),
                                   wxSize(300, 22));
    check_button = add_updater_button(layout, wxID_OK, _("C&heck Now"));
    close_button = add_updater_button(layout, wxID_CANCEL, _("&Close"));
    download_button = add_updater_button(layout, wxID_ANY, _("&Download"));
    download_button->Disable();
    Bind(wxEVT_BUTTON, &Updater_Frame::on_check_now, this, check_button->GetId());
    Bind(wxEVT_BUTTON, &Updater_Frame::on_close_button, this, close_button->GetId());
    Bind(wxEVT_BUTTON, &Updater_Frame::on_download, this, download_button->GetId());
    finish_updater_layout(this, layout);
}

// The result comes on the checker's thread and is shown on the GUI thread;
// it is dropped should the window go first. The checker is idle again as
// soon as it has posted the result, so the window itself tells that its
// result is still on the way.
void Updater_Frame::request_check()
{
    if (awaiting_result)
        return;
    awaiting_result = true;
    shared_update_checker().request_check(
        this, [this, sender = handover.sender()](const Update_Check_Result& result) {
            sender.post([this, result] { on_check_result(result); });
        });
}

void Updater_Frame::on_check_now(wxCommandEvent&)
{
    check_button->Disable();
    show_updater_status(this, layout, _("Checking..."));
    request_check();
}

void Updater_Frame::on_close_button(wxCommandEvent&)
{
    Hide();
}

bool Updater_Frame::is_up_to_date() const
{
    return !latest || !is_newer_than(*latest, BUILT_IN_VERSION);
}

void Updater_Frame::on_check_result(const Update_Check_Result& result)
{
    awaiting_result = false;
    if (result.succeeded) {
        latest = std::make_unique<Installer_Info>(result.installer);
        download_button->Enable(!is_up_to_date());
        if (is_up_to_date())
            show_updater_status(this, layout, _("Your Corvid is up-to-date"));
        else
            show_updater_status(
                this, layout,
                wxString::Format(_("The latest Corvid is %d.%d.%d has %s bytes."), latest->major,
                                 latest->minor, latest->micro,
                                 wx_string_from_utf8(updater_format_thousands(latest->filesize))));
    } else {
        // What was known before stays: the last entry and its Download.
        show_updater_status(this, layout, _("Checking for updates failed. Please try again later."));
    }
    check_button->Enable();
    // A window the user hid stays hidden.
    if (IsShown())
        Raise();
}

void Updater_Frame::on_download(wxCommandEvent&)
{
    if (is_up_to_date())
        return;
    wxFileDialog dialog(this, _("Save installer as"), wxString(),
                        wx_string_from_utf8(installer_file_name(latest->filename)),
                        wxString::FromUTF8("*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, wxString::FromUTF8("filedlg"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    auto* download = new Download_Dialog(GetParent());
    download->set_path(utf8_from_wx_string(dialog.GetPath()));
    download->set_installer(*latest);
    download->start();
    Hide();
}
