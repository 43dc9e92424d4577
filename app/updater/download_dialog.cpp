/*
 * Runs one installer download behind a small window. The constructor builds the controls and the
 * download job, whose news from its thread is posted through handover and handled here on the GUI
 * thread. The caller sets the path, the clock and the installer, then calls start(). Byte counts
 * update the progress line; the final result either enables Upgrade Now or shows why the download
 * failed. Upgrade Now launches the installer and asks the parent frame to close.
 */
#include "app/updater/download_dialog.h"

#include "app/updater/engine/installer_launch.h"
#include "app/updater/engine/updater_format_thousands.h"
#include "toolkit/toolkit_text.h"

#include <wx/msgdlg.h>

namespace {

wxString thousands(int64_t value)
{
    return wxString::FromUTF8(updater_format_thousands(value));
}

} // namespace

Download_Dialog::Download_Dialog(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, _("Download"), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxString::FromUTF8("frame"))
{
    create_controls();
    // The job reports on its own thread; its news is shown on the GUI
    // thread, and what is still on its way when the window goes is dropped.
    Installer_Download_Events events;
    // The lambdas capture this; they stay usable because the destructor joins the job's thread
    // before any member is destroyed.
    events.on_bytes = [this](int64_t bytes) { handover.post([this, bytes] { add_bytes(bytes); }); };
    events.on_finished = [this](const Installer_Download_Result& result) {
        handover.post([this, result] { on_finished(result); });
    };
    job = std::make_unique<Installer_Download>(events);
}

Download_Dialog::~Download_Dialog()
{
    // Joined here in the body, the thread can post no more by the time handover, the last member
    // and so the first destroyed, goes away.
    job->stop();
}

void Download_Dialog::create_controls()
{
    layout = create_updater_layout(this, wxString(), wxSize(360, 22));
    upgrade_button = add_updater_button(layout, wxID_OK, _("&Upgrade Now"));
    layout.button_row->AddStretchSpacer();
    close_button = add_updater_button(layout, wxID_CANCEL, _("&Close"));
    // Stays disabled until on_finished sees a COMPLETE download.
    upgrade_button->Disable();
    Bind(wxEVT_BUTTON, &Download_Dialog::on_upgrade_now, this, upgrade_button->GetId());
    Bind(wxEVT_BUTTON, &Download_Dialog::on_close_button, this, close_button->GetId());
    finish_updater_layout(this, layout);
}

void Download_Dialog::set_installer(const Installer_Info& record)
{
    installer = record;
    progress = std::make_unique<Installer_Progress>(installer.filesize, progress_clock);
}

void Download_Dialog::start()
{
    Show(true);
    job->set_installer(installer);
    job->set_path(path);
    job->start();
}

void Download_Dialog::add_bytes(int64_t bytes)
{
    // Bytes that arrive before set_installer() has made progress are not counted.
    if (progress && progress->add(bytes))
        show_progress();
}

void Download_Dialog::show_progress()
{
    show_updater_status(this, layout,
                        wxString::Format(_("Downloading %s bytes / %s bytes (%d %%)"),
                                         thousands(progress->received()),
                                         thousands(progress->size()), progress->percent()));
}

void Download_Dialog::on_finished(const Installer_Download_Result& result)
{
    switch (result.outcome) {
    case Installer_Outcome::COMPLETE:
        // complete is what on_upgrade_now checks, so the button's enabled state is not the only
        // guard.
        complete = true;
        show_progress();
        upgrade_button->Enable();
        // A window the user hid stays hidden, ready for when it is shown.
        if (IsShown())
            Raise();
        return;
    // A stopped download leaves the status line as it was.
    case Installer_Outcome::STOPPED:
        return;
    case Installer_Outcome::CANNOT_WRITE:
        show_updater_status(this, layout, wxString::Format(_("Cannot save the installer as %s"),
                                                           wx_string_from_utf8(path)));
        return;
    case Installer_Outcome::TRANSFER_FAILED:
        show_updater_status(this, layout, _("Download failed: the connection broke off."));
        return;
    case Installer_Outcome::REFUSED:
        // For example, a server answering 404 shows "Download failed: the server answered 404."
        show_updater_status(this, layout,
                            wxString::Format(_("Download failed: the server answered %ld."),
                                             result.status));
        return;
    case Installer_Outcome::WRONG_SIZE:
        show_updater_status(this, layout,
                            _("Download failed: the installer does not have the announced size."));
        return;
    case Installer_Outcome::WRONG_DIGEST:
        show_updater_status(this, layout,
                            _("Download failed: the installer's checksum does not match."));
        return;
    }
}

void Download_Dialog::on_upgrade_now(wxCommandEvent&)
{
    if (!complete)
        return;
    wxMessageDialog question(
        this, _("To run installer, you have to terminate Corvid.\nDo you want to terminate Corvid now ?"),
        _("Updater"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // No is the default button, so pressing Enter keeps the program running.
    if (question.ShowModal() != wxID_YES)
        return;
    // An installer that cannot start leaves everything as it was.
    if (!launch_installer(path))
        return;
    // Close(false) lets the frame veto the close; without a parent nothing is closed.
    if (wxWindow* frame = GetParent())
        frame->Close(false);
}

void Download_Dialog::on_close_button(wxCommandEvent&)
{
    // Hidden, not destroyed, so the job keeps running and its news is still handled.
    Hide();
}
