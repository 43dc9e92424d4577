/*
 * Prepares the process environment before start-up. It reads the install directory, fills HOME
 * from HOMEDRIVE and HOMEPATH when HOME is missing, and sets up the configuration directory under
 * HOME. It also switches the character locale to UTF-8.
 */
#include "app/startup_environment.h"

#include "core/os/atomic_file.h"
#include "core/os/files.h"
#include "core/os/paths.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

const char* install_directory = "";

std::string read_install_dir()
{
    const char* value = std::getenv("CORVID_INSTALL_DIR");
    return value ? value : "";
}

void derive_home_directory()
{
    if (std::getenv("HOME"))
        return;
    const char* drive = std::getenv("HOMEDRIVE");
    const char* path = std::getenv("HOMEPATH");
    // For example, "C:" and "\Users\me" give HOME "C:\Users\me". Only the first value is written,
    // with no separator added.
    if (drive && path)
        setenv("HOME", (std::string(drive) + path).c_str(), 1);
}

void init_config_directory()
{
    const char* home = std::getenv("HOME");
    if (!home)
        return;
    std::string path = std::string(home) + "/.corvid";
    struct stat record;
    // The directory is created only when stat fails.
    if (utf8_stat(path.c_str(), &record) != 0)
        utf8_mkdir(path.c_str());
    set_config_directory(path);
    // Saves killed mid-way in earlier runs left their temporaries here.
    remove_leftover_temporaries(path);
}

void ensure_utf8_ctype()
{
    // This reports the codeset of the current LC_CTYPE locale. Only that category is replaced
    // below.
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0)
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
