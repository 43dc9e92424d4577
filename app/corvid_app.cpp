#include "app/corvid_app.h"

#include "app/corvid_frame.h"
#include "app/instance.h"
#include "app/native_window.h"
#include "app/startup_environment.h"
#include "app/updater/engine/update_settings.h"
#include "client/client_settings.h"
#include "core/os/network.h"
#include "core/os/paths.h"
#include "core/os/process_arguments.h"
#include "core/registry/core.h"
#include "player/decode/silence_ffmpeg.h"

#include <cstdio>
#include <unistd.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/strconv.h>

std::vector<Language_Info> language_table;

bool Corvid_App::OnInit()
{
    install_dir.clear();

    // main() has already answered the options; what remains of the command
    // line is the program's own path.
    std::string application_path;
    normalize_path(program_file_path(), application_path);
    set_application_path(application_path);

    init_environment();
    // Thumbnails are decoded long before the first play silences FFmpeg.
    silence_ffmpeg();
    install_directory = install_dir.c_str();

    if (find_running_instance()) {
        std::fflush(stdout);
        _exit(1);
    }

    init_config_directory();
    wxConvUI = &wxConvUTF8;
    init_locale();
    wxInitAllImageHandlers();

    core = new Core;
    core->init();

    auto* frame = new Corvid_Frame(_("Corvid"));
    core->dump_objects();

    SetTopWindow(frame);
    show_maximized(frame);
    mark_instance_window(frame);
    return true;
}

int Corvid_App::OnExit()
{
    delete core;
    core = nullptr;
    return 0;
}

void Corvid_App::init_environment()
{
    init_network();
    load_client_settings(); // fixed before the first worker thread starts
    load_update_settings();
    install_dir = read_install_dir();
    derive_home_directory();
}

void Corvid_App::init_locale()
{
    language_table.push_back({wxLANGUAGE_ENGLISH_US, _("English-US"), "en_US"});
    language_table.push_back({wxLANGUAGE_CHINESE_TAIWAN, _("Traditional Chinese"), "zh_TW"});
    const wxString chosen = wxString::FromUTF8(language_table.front().canonical_name);

    // A locale or catalog that is missing is not worth a message box.
    wxLogNull quiet;
    wxLocale::AddCatalogLookupPathPrefix(wxString::FromUTF8("locale/"));
    for (const Language_Info& language : language_table) {
        if (chosen.CmpNoCase(wxString::FromUTF8(language.canonical_name)) == 0) {
            locale.Init(language.wx_language, wxLOCALE_LOAD_DEFAULT);
            break;
        }
    }
    if (!locale.AddCatalog(wxString::FromUTF8("corvid")))
        std::printf("Load locale fail!!\n");
    ensure_utf8_ctype();
}
