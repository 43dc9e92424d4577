/*
 * Keeps a set of tag texts and a two-level sorted map from kind name to instance name to object
 * pointer. Core_Object adds and removes itself through add_name, add_instance and remove_instance.
 * Lookups go by name or by index in byte order.
 */
#include "core/registry/core.h"

#include "core/registry/core_log.h"
#include "core/registry/core_object.h"

#include <iterator>

Core::~Core()
{
    core_log_clear();
    for (auto& [name, table] : names)
        for (auto& [instance_name, object] : table)
            object->detach_from_core();
}

bool Core::add_tag(const char* text)
{
    // insert reports false for a tag already present, leaving the set unchanged.
    return tags.insert(text).second;
}

bool Core::remove_tag(const char* text)
{
    return tags.erase(text) > 0;
}

int Core::tag_count() const
{
    return static_cast<int>(tags.size());
}

bool Core::add_name(const char* name)
{
    // emplace leaves an existing name and its table untouched and returns false.
    return names.emplace(name, Core_Instance_Table{}).second;
}

bool Core::remove_name(const char* name)
{
    auto found = names.find(name);
    // A name whose table still holds an object stays, so no registered object loses its kind.
    if (found == names.end() || !found->second.empty())
        return false;
    names.erase(found);
    return true;
}

bool Core::add_instance(const char* name, const char* instance_name, Core_Object* object)
{
    auto found = names.find(name);
    if (found == names.end()) {
        core_log_0x11("Core: Can't find object_instance for '%s'", name);
        return false;
    }
    return found->second.emplace(instance_name, object).second;
}

bool Core::remove_named_instance(const char* name, const char* instance_name)
{
    auto found = names.find(name);
    return found != names.end() && found->second.erase(instance_name) > 0;
}

bool Core::remove_instance(Core_Object* object)
{
    bool removed = false;
    for (auto& [name, table] : names) {
        // erase returns the following entry, so the iterator advances only when nothing was
        // removed. Every table is searched because one object may sit under several names.
        for (auto entry = table.begin(); entry != table.end();) {
            if (entry->second == object) {
                entry = table.erase(entry);
                removed = true;
            } else {
                ++entry;
            }
        }
    }
    return removed;
}

int Core::name_count() const
{
    return static_cast<int>(names.size());
}

const std::string& Core::name_at(int index) const
{
    // Allocated once and never freed, so the reference returned for a bad index stays valid for
    // the rest of the process.
    static const std::string* empty = new std::string;
    if (index < 0 || index >= name_count())
        return *empty;
    // std::next walks the map from its start, so each indexed lookup takes linear time; index 2
    // steps past the first two names.
    return std::next(names.begin(), index)->first;
}

int Core::instance_count(const std::string& name) const
{
    auto found = names.find(name);
    // -1 tells an absent name apart from a name with an empty table (0); register_object relies on
    // this to decide whether to add the kind.
    return found == names.end() ? -1 : static_cast<int>(found->second.size());
}

int Core::instance_count(const char* name) const
{
    return instance_count(std::string(name));
}

Core_Object* Core::find_instance(const std::string& name, const std::string& instance_name) const
{
    auto found = names.find(name);
    if (found == names.end())
        return nullptr;
    auto entry = found->second.find(instance_name);
    return entry == found->second.end() ? nullptr : entry->second;
}

Core_Object* Core::find_instance(const char* name, const char* instance_name) const
{
    return find_instance(std::string(name), std::string(instance_name));
}

Core_Object* Core::instance_at(const std::string& name, int index) const
{
    auto found = names.find(name);
    if (found == names.end() || index < 0 || index >= static_cast<int>(found->second.size()))
        return nullptr;
    return std::next(found->second.begin(), index)->second;
}

Core_Object* Core::instance_at(const char* name, int index) const
{
    return instance_at(std::string(name), index);
}

int Core::dump_objects() const
{
    for (const auto& entry : names)
        core_log_0x11("Object: '%s'", entry.first.c_str());
    return name_count();
}
