#pragma once
// Start-up steps that depend only on the process environment.

#include <string>

// The installation directory, published for the frame's icon lookup; empty
// when none is configured.
extern const char* install_directory;

// The installation directory from CORVID_INSTALL_DIR; empty when unset.
std::string read_install_dir();

// When HOME is unset but HOMEDRIVE and HOMEPATH are both set, sets HOME to
// their concatenation. HOME set (even empty) is left alone.
void derive_home_directory();

// With HOME set: creates HOME + "/.corvid" when it does not exist and makes
// it the configuration directory, and removes the temporaries that saves
// killed in earlier runs left there. Without HOME nothing changes.
void init_config_directory();

// Makes sure text is handled as UTF-8: C.UTF-8 replaces a character type
// locale that is not UTF-8.
void ensure_utf8_ctype();
