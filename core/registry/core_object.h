#pragma once
// An object that registers itself in a core registry for its lifetime.

#include <string>

class Core;

class Core_Object {
public:
    // Registers as kind "core.noname", instance "Unname-1".
    explicit Core_Object(Core* core);
    Core_Object(Core* core, const char* name, const char* instance_name);
    virtual ~Core_Object();
    Core_Object(const Core_Object&) = delete;
    Core_Object& operator=(const Core_Object&) = delete;

    // Adds the kind name when the registry lacks it, then the object.
    Core_Object* register_object(const char* name, const char* instance_name);
    const std::string& get_name() const { return name; }
    bool is_registered() const { return registered; }

private:
    friend class Core;
    // Called by a registry that is going away before this object.
    void detach_from_core();

    Core* core = nullptr;
    bool registered = false;
    std::string name;
};
