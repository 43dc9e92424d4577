#pragma once
// core/config: the settings store. Named sections of typed values, kept in
// "corvid.xml" and written whole and safely.
//
// The settings file "corvid.xml" in the configuration directory and the
// named sections it holds.
//
// Every live IDE_Config works on one shared set of sections: the first one
// created reads the file into it, the last one destroyed drops it. Only
// the object that read the file can save it. Callers make one on the stack
// for each use, on the GUI thread only: the shared set has no lock, and the
// sections it hands out are used without one.

#include "core/config/ide_config_section.h"
#include "core/os/damaged_files.h"

#include <string>

class IDE_Config {
public:
    IDE_Config();
    ~IDE_Config();
    IDE_Config(const IDE_Config&) = delete;
    IDE_Config& operator=(const IDE_Config&) = delete;

    // The shared section of that name, created empty when missing. Valid
    // while any IDE_Config lives.
    IDE_Config_Section* section(const char* name);

    // Writes the file this object read; false for any other object, or when
    // the file cannot be written (the old file then stays as it was).
    bool save();

    // Reads the file at `path` into the shared sections; false when it
    // cannot be opened. Parse errors are reported on standard output and
    // what was read before them is kept; the first write over a file that
    // was not read whole copies it aside first (see Damaged_Files).
    bool load(const char* path);

    // Writes every shared section to `path`, replacing the file whole;
    // false, with the old file unchanged, when that fails.
    bool write(const char* path);

private:
    enum Reader_State { OUTSIDE_ROOT, IN_ROOT, IN_SECTION, IN_VARIABLE, IN_VALUE };

    static void on_start_element(void* user_data, const char* name, const char** attributes);
    static void on_end_element(void* user_data, const char* name);
    static void on_character_data(void* user_data, const char* data, int length);

    void start_element(const char* name, const char** attributes);
    void end_element(const char* name);
    void collect_text(const char* data, int length);

    int state = OUTSIDE_ROOT;
    std::string variable_name;
    std::string text;
    bool text_was_cut = false;
    IDE_Config_Section own_section;
    IDE_Config_Section* current_section = &own_section;
    std::string path; // empty unless this object read the file
    Damaged_Files damaged;
};
