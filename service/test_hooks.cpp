/*
 * Keeps three lists of prefix hooks under one mutex; setters append, clear empties all three, and
 * each lookup scans its list newest first and returns a copy of the value so that it outlives the
 * lock.
 */
#include "service/test_hooks.h"

template <typename T>
const T* Test_Hooks::last_match(const std::vector<Hook<T>>& hooks, const std::string& path)
{
    // Walking from the back makes the hook set last win, whatever its prefix length; an empty
    // prefix matches every path.
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook)
        if (path.compare(0, hook->path_prefix.size(), hook->path_prefix) == 0)
            return &hook->value;
    return nullptr;
}

void Test_Hooks::pace(const std::string& path_prefix, const Body_Pacing& pacing)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Hooks pile up rather than replace one another; only clear() removes them.
    pacings.push_back({path_prefix, pacing});
}

void Test_Hooks::fail(const std::string& path_prefix, int status)
{
    std::lock_guard<std::mutex> lock(mutex);
    failures.push_back({path_prefix, status});
}

void Test_Hooks::redirect(const std::string& path_prefix, const std::string& location)
{
    std::lock_guard<std::mutex> lock(mutex);
    redirects.push_back({path_prefix, location});
}

void Test_Hooks::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    pacings.clear();
    failures.clear();
    redirects.clear();
}

std::optional<Body_Pacing> Test_Hooks::pacing_for(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const Body_Pacing* pacing = last_match(pacings, path);
    return pacing ? std::optional<Body_Pacing>(*pacing) : std::nullopt;
}

int Test_Hooks::failure_for(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const int* status = last_match(failures, path);
    // A status of 0 stands for no failure hook.
    return status ? *status : 0;
}

std::string Test_Hooks::redirect_for(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::string* location = last_match(redirects, path);
    return location ? *location : std::string();
}
