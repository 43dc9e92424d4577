/*
 * Builds the titled Setup dialog, whose window name is "dialog".
 */
#include "app/setup_dialog.h"

#include <wx/intl.h>

Setup_Dialog::Setup_Dialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Setup"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, wxString::FromUTF8("dialog"))
{
}
