/*
 * Ties an object to a Core registry for its lifetime. The constructor registers it under a kind
 * and an instance name, and the destructor removes every entry of it. A registry destroyed first
 * calls detach_from_core, so the destructor then skips the registry.
 */
#include "core/registry/core_object.h"

#include "core/registry/core.h"
#include "core/registry/core_log.h"

Core_Object::Core_Object(Core* core)
    : Core_Object(core, "core.noname", "Unname-1")
{
}

Core_Object::Core_Object(Core* core, const char* name, const char* instance_name)
{
    // Without a registry the object stays unregistered, with an empty name.
    if (!core) {
        core_log_0x11("Core_Object: there is no core");
        return;
    }
    this->core = core;
    register_object(name, instance_name);
}

Core_Object::~Core_Object()
{
    if (core)
        core->remove_instance(this);
    registered = false;
}

Core_Object* Core_Object::register_object(const char* name, const char* instance_name)
{
    if (!core)
        return this;
    // A count of -1 means the kind is absent, so it is added before the instance.
    if (core->instance_count(name) < 0)
        core->add_name(name);
    registered = core->add_instance(name, instance_name, this);
    // The kind name is kept only when the instance was added.
    if (registered)
        this->name = name;
    return this;
}

void Core_Object::detach_from_core()
{
    core = nullptr;
    registered = false;
}
