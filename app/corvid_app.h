#pragma once
// app: the application shell. Start-up, the one-instance probe, the main
// frame with its menus, commands and mediators, the dialogs and the task-bar
// icon.
//
// The application object: start-up in a fixed order, then the main frame.

#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/intl.h>

class Core;

struct Language_Info {
    int wx_language;
    wxString description; // translated display name
    const char* canonical_name;
};

// The program's languages, filled by start-up.
extern std::vector<Language_Info> language_table;

class Corvid_App : public wxApp {
public:
    Corvid_App() = default;
    ~Corvid_App() override = default;

    bool OnInit() override;
    int OnExit() override;

private:
    void init_environment();
    void init_locale();

    Core* core = nullptr;
    wxLocale locale;
    std::string install_dir;
};

wxDECLARE_APP(Corvid_App);
