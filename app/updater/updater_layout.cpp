#include "app/updater/updater_layout.h"

#include "app/frame_icon.h"

namespace {

const char ICON_PATH[] = "icon/corvid-logo.ico";

} // namespace

Updater_Layout create_updater_layout(wxFrame* frame, const wxString& status, wxSize status_min)
{
    wxIcon icon = load_frame_icon(ICON_PATH);
    if (icon.IsOk())
        frame->SetIcon(icon);

    Updater_Layout layout;
    layout.panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxNO_BORDER, wxASCII_STR("panel"));
    layout.status_text = new wxStaticText(layout.panel, wxID_ANY, status, wxDefaultPosition,
                                          wxDefaultSize, 0, wxASCII_STR("staticText"));
    layout.status_text->SetMinSize(status_min);
    layout.status_min = status_min;
    layout.button_row = new wxBoxSizer(wxHORIZONTAL);
    return layout;
}

wxButton* add_updater_button(const Updater_Layout& layout, wxWindowID id, const wxString& label)
{
    auto* button = new wxButton(layout.panel, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxASCII_STR("button"));
    layout.button_row->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    return button;
}

void finish_updater_layout(wxFrame* frame, const Updater_Layout& layout)
{
    auto* status_sizer = new wxBoxSizer(wxVERTICAL);
    status_sizer->Add(layout.status_text, 0, wxEXPAND, 0);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(status_sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    outer->Add(layout.button_row, 0, wxEXPAND | wxALL, 5);
    layout.panel->SetSizer(outer);

    auto* frame_sizer = new wxBoxSizer(wxVERTICAL);
    frame_sizer->Add(layout.panel, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    frame->SetSizer(frame_sizer);
    frame_sizer->SetSizeHints(frame);
    frame->Fit();
}

void show_updater_status(wxFrame* frame, const Updater_Layout& layout, const wxString& text)
{
    if (layout.status_text->GetLabel() == text)
        return;
    layout.status_text->SetLabel(text);
    // The status line keeps its least size and widens to show a longer
    // text whole (its best size counts its least size in).
    layout.status_text->SetMinSize(layout.status_min);
    layout.status_text->SetMinSize(
        wxSize(layout.status_text->GetBestSize().x, layout.status_min.y));
    // Only a size that changes is set: wxGTK, setting a fixed-size window
    // to the size it has while it takes in the window manager's frame,
    // gives it a zero width and the window shrinks to a sliver.
    wxSizer* sizer = frame->GetSizer();
    if (sizer->ComputeFittingClientSize(frame) != frame->GetClientSize())
        sizer->SetSizeHints(frame);
    frame->Layout();
}
