#pragma once
// core/registry: the core object registry with its log, and the small
// unit-test framework that registers its tests there.
//
// The core registry: named kinds, each with a table of named objects.

#include <map>
#include <set>
#include <string>

class Core_Object;

// Instance name -> object. The registry never owns the objects.
using Core_Instance_Table = std::map<std::string, Core_Object*>;

class Core {
public:
    Core() = default;
    // Clears the log and detaches every object still registered, so an
    // object that outlives its registry never reaches back into it.
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    void init() {}

    bool add_tag(const char* text);
    bool remove_tag(const char* text);
    int tag_count() const;

    bool add_name(const char* name);
    // False when the name is absent or its table still holds an object.
    bool remove_name(const char* name);

    // False, with one log record, when the kind name is absent; false when
    // the instance name is taken (the entry already there stays).
    bool add_instance(const char* name, const char* instance_name, Core_Object* object);
    bool remove_named_instance(const char* name, const char* instance_name);
    // Removes every entry of `object`, under any name; true when one went.
    bool remove_instance(Core_Object* object);

    int name_count() const;
    // The index-th name in byte order; an empty string when out of range.
    const std::string& name_at(int index) const;
    // -1 when the name is absent.
    int instance_count(const std::string& name) const;
    int instance_count(const char* name) const;
    Core_Object* find_instance(const char* name, const char* instance_name) const;
    Core_Object* find_instance(const std::string& name, const std::string& instance_name) const;
    Core_Object* instance_at(const std::string& name, int index) const;
    Core_Object* instance_at(const char* name, int index) const;

    // Logs "Object: '<name>'" for every name; returns how many.
    int dump_objects() const;

private:
    std::set<std::string> tags;
    std::map<std::string, Core_Instance_Table> names;
};
