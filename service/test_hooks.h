#pragma once
// The test hooks: paced bodies, failed answers and redirects for paths that start with
// a prefix. Of several hooks for one path the one set last counts.

#include "service/stand_in_service.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Test_Hooks {
public:
    void pace(const std::string& path_prefix, const Body_Pacing& pacing);
    void fail(const std::string& path_prefix, int status);
    void redirect(const std::string& path_prefix, const std::string& location);
    void clear();

    std::optional<Body_Pacing> pacing_for(const std::string& path) const;
    // The status to fail `path` with; 0 when none.
    int failure_for(const std::string& path) const;
    // Where to redirect `path` to; empty when nowhere.
    std::string redirect_for(const std::string& path) const;

private:
    template <typename T> struct Hook {
        std::string path_prefix;
        T value;
    };
    template <typename T>
    static const T* last_match(const std::vector<Hook<T>>& hooks, const std::string& path);

    mutable std::mutex mutex;
    std::vector<Hook<Body_Pacing>> pacings;
    std::vector<Hook<int>> failures;
    std::vector<Hook<std::string>> redirects;
};
