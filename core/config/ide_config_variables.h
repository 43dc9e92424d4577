#pragma once
// The variables of one settings section: named, ordered lists of texts,
// with typed accessors. Names are C strings; a null name counts as "".
//
// Positions are from 0. Reading or writing past the end of a list first
// grows it with empty texts. A negative position, or one the list cannot
// grow to, reads as an empty text that nothing keeps and ignores writes.

#include <map>
#include <string>
#include <vector>

// The longest encoded text of one value in the settings file, in bytes.
constexpr int CONFIG_TEXT_MAX = 4096;
// The number of values of one variable that are saved.
constexpr int CONFIG_VALUES_SAVED = 1000;

class IDE_Config_Variables {
public:
    virtual ~IDE_Config_Variables() = default;

    // The variable's list, created empty when missing. When it cannot be
    // created, an empty list that nothing keeps.
    std::vector<std::string>& get_values(const char* name);
    // Creates a missing variable (which is not saved while it stays empty).
    int count(const char* name);

    std::string& get_value(const char* name, int index);
    int get_int(const char* name, int index);
    // True only for exactly "true".
    bool get_bool(const char* name, int index);
    // "#rrggbb" in hexadecimal digits of either case; (0, 0, 0) without "#".
    void get_colour(const char* name, unsigned char& r, unsigned char& g, unsigned char& b,
                    int index);

    // Position of the first value equal to `value` (or reading as that
    // number), -1 when there is none. Both create a missing variable.
    int find_value(const char* name, const std::string& value);
    int find_int(const char* name, int value);

    void set_value(const char* name, const std::string& value, int index);
    void set_value(const char* name, const char* value, int index);
    void set_int(const char* name, int value, int index);
    void set_bool(const char* name, bool value, int index);
    void set_colour(const char* name, unsigned char r, unsigned char g, unsigned char b,
                    int index);

    // Inserts before position `index`, growing the list to `index` values
    // first when it is shorter.
    void insert_value(const char* name, const std::string& value, int index);
    void insert_value(const char* name, const char* value, int index);
    void insert_int(const char* name, int value, int index);

    // False when there is no such value. A variable left without values is
    // removed.
    bool erase_value(const char* name, int index);
    // False when the variable is missing; otherwise removes it.
    bool clear_values(const char* name);

    // Appends the settings file's lines for every variable that has values,
    // `indent` tabs deep.
    bool write(std::string& out, int indent) const;

private:
    // The variable's list, created when missing; null when it cannot be.
    std::vector<std::string>* find_or_create(const char* name);

    std::map<std::string, std::vector<std::string>> variables;
    std::vector<std::string> empty_values;
    std::string unkept_value;
};
