/*
 * Wraps one IDE_Config_Variables and passes each accessor straight to it, so a section behaves
 * exactly as its variable lists do. Reading a position grows a list, and typed values are printed
 * to text and parsed back from it. IDE_Config, as a friend, fills the lists while reading the file
 * and writes the section out.
 */
#pragma once
// One named section of the settings: its variables and their accessors.
// Sections are owned by the shared section map of IDE_Config.

#include "core/config/ide_config_variables.h"

class IDE_Config_Section {
public:
    int count(const char* name) { return variables.count(name); }

    // Writing through the reference changes the stored text. The reference holds only until that
    // list grows or the variable is erased.
    std::string& get_value(const char* name, int index) { return variables.get_value(name, index); }
    int get_int(const char* name, int index) { return variables.get_int(name, index); }
    bool get_bool(const char* name, int index) { return variables.get_bool(name, index); }
    void get_colour(const char* name, unsigned char& r, unsigned char& g, unsigned char& b, int index)
    {
        variables.get_colour(name, r, g, b, index);
    }

    int find_value(const char* name, const std::string& value) { return variables.find_value(name, value); }
    // A null value is searched for as the empty text.
    int find_value(const char* name, const char* value)
    {
        return variables.find_value(name, std::string(value ? value : ""));
    }
    int find_int(const char* name, int value) { return variables.find_int(name, value); }

    void set_value(const char* name, const std::string& value, int index)
    {
        variables.set_value(name, value, index);
    }
    void set_value(const char* name, const char* value, int index) { variables.set_value(name, value, index); }
    void set_int(const char* name, int value, int index) { variables.set_int(name, value, index); }
    void set_bool(const char* name, bool value, int index) { variables.set_bool(name, value, index); }
    void set_colour(const char* name, unsigned char r, unsigned char g, unsigned char b, int index)
    {
        variables.set_colour(name, r, g, b, index);
    }

    void insert_value(const char* name, const std::string& value, int index)
    {
        variables.insert_value(name, value, index);
    }
    void insert_value(const char* name, const char* value, int index)
    {
        variables.insert_value(name, value, index);
    }
    void insert_int(const char* name, int value, int index) { variables.insert_int(name, value, index); }

    // Unlike the variables' forms, these always report true.
    bool erase_value(const char* name, int index)
    {
        // Erasing a missing value does nothing here, and a variable left empty is removed.
        variables.erase_value(name, index);
        return true;
    }
    bool clear_values(const char* name)
    {
        variables.clear_values(name);
        return true;
    }

private:
    // The file object reads whole lists and writes the section.
    friend class IDE_Config;

    // The only store of this section's values; IDE_Config reads and writes it directly.
    IDE_Config_Variables variables;
};
