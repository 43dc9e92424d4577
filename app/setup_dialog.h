#pragma once
// The Setup dialog: titled, without settings yet.

#include <wx/dialog.h>

class Setup_Dialog : public wxDialog {
public:
    explicit Setup_Dialog(wxWindow* parent);
};
