#pragma once
// The About box: the product's license lines and the open-source projects
// it uses, on two notebook pages, and a Close button.

#include <wx/dialog.h>

class wxButton;
class wxCommandEvent;
class wxNotebook;
class wxPanel;

class About_Dialog : public wxDialog {
public:
    explicit About_Dialog(wxWindow* parent);

private:
    void build_layout();
    wxPanel* create_license_page(wxNotebook* notebook);
    wxPanel* create_contributors_page(wxNotebook* notebook);

    void on_close_button(wxCommandEvent& event);

    wxButton* close_button = nullptr;
};
