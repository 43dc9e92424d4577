/*
 * Builds the modal About dialog, with a notebook of two read-only text pages above a Close button.
 * The constructor lays the windows out first and only then binds the button, because the binding
 * needs close_button's id and only build_layout sets it. Every page comes from create_text_page,
 * which wraps one text in a panel owned by the notebook. The dialog's sizer then makes the pages'
 * least size the dialog's own, and the button ends the modal loop with wxID_OK.
 */
#include "app/about_dialog.h"

#include "app/built_in_version.h"
#include "core/os/platform_name.h"
#include "toolkit/toolkit_text.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

wxString license_text()
{
    // Each line goes through the translation macro on its own, so the catalog holds separate
    // entries. The version and platform names are converted from UTF-8 before they are formatted
    // in.
    return wxString::Format(_("Corvid %s for %s\n\n"), wx_string_from_utf8(BUILT_IN_VERSION),
                            wx_string_from_utf8(CORVID_PLATFORM_NAME)) +
           _("Build Date: Oct  3 2008\n\n") +
           _("Corvid is made by Quillon.\n");
}

wxString contributors_text()
{
    // One translatable line per project, joined in the order shown.
    return _("This product use follow open source projects:\n\n") +
           _("  expat: https://libexpat.github.io/\n") +
           _("  ffmpeg: https://ffmpeg.org/\n") +
           _("  iconv: https://www.gnu.org/software/libiconv/\n") +
           _("  libcurl: https://curl.se/libcurl/\n") +
           _("  NSIS: https://nsis.sourceforge.io/\n") +
           _("  OpenSSL: https://www.openssl.org/\n") +
           _("  wxWidgets: https://www.wxwidgets.org/\n");
}

// A notebook page holding one read-only text.
wxPanel* create_text_page(wxNotebook* notebook, const wxString& text)
{
    // The panel is parented to the notebook, which AddPage needs for the panel to become one of
    // its pages.
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER, wxASCII_STR("panel"));
    // With wxHSCROLL on a multiline control, long lines scroll sideways instead of wrapping.
    auto* text_control = new wxTextCtrl(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                        wxHSCROLL | wxTE_MULTILINE | wxTE_READONLY,
                                        wxDefaultValidator, wxASCII_STR("text"));
    text_control->SetBackgroundColour(*wxWHITE);
    // This least size carries up to the dialog through SetSizeHints. With the 10 px border on each
    // side, every page asks for at least 420 by 220.
    text_control->SetMinSize(wxSize(400, 200));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 with wxEXPAND makes the text fill the page, less 10 px on every side.
    sizer->Add(text_control, 1, wxEXPAND | wxALL, 10);
    page->SetSizer(sizer);
    return page;
}

} // namespace

About_Dialog::About_Dialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("About Corvid"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, wxASCII_STR("dialog"))
{
    build_layout();
    // The button was created with wxID_OK, and the handler ends the loop with the same id, so
    // ShowModal returns wxID_OK.
    Bind(wxEVT_BUTTON, &About_Dialog::on_close_button, this, close_button->GetId());
}

wxPanel* About_Dialog::create_license_page(wxNotebook* notebook)
{
    return create_text_page(notebook, license_text());
}

wxPanel* About_Dialog::create_contributors_page(wxNotebook* notebook)
{
    return create_text_page(notebook, contributors_text());
}

void About_Dialog::build_layout()
{
    auto* notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                    wxASCII_STR("notebook"));
    notebook->AddPage(create_license_page(notebook), _("License"), false);
    notebook->AddPage(create_contributors_page(notebook), _("Contributors"), false);

    close_button = new wxButton(this, wxID_OK, _("&Close"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxASCII_STR("button"));
    auto* button_row = new wxBoxSizer(wxHORIZONTAL);
    button_row->Add(close_button, 0, wxLEFT, 10);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 in a vertical sizer keeps the notebook at its least height, and wxEXPAND only
    // widens it.
    sizer->Add(notebook, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
    sizer->Add(button_row, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // SetSizeHints makes the sizer's least size the dialog's least size, and Fit then sizes the
    // dialog to exactly that.
    sizer->SetSizeHints(this);
    Fit();

    // As the default button, Close is pressed by Enter, and it also takes the focus.
    close_button->SetDefault();
    close_button->SetFocus();
}

void About_Dialog::on_close_button(wxCommandEvent&)
{
    EndModal(wxID_OK);
}
