#pragma once
// The core library's test registry: registered in the core registry as
// kind "core.test", it collects suites, lists them and runs single cases,
// telling an optional reporter and the core log.

#include "core/registry/core_object.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class Core_Test_Suite;

class Core_Test_Reporter {
public:
    virtual ~Core_Test_Reporter() = default;
    virtual void on_case_added(const std::string& suite_name, const std::string& case_name) = 0;
    virtual void on_case_removed(const std::string& suite_name, const std::string& case_name) = 0;
    virtual void on_case_result(const std::string& suite_name, const std::string& case_name,
                                bool passed) = 0;
};

class Core_Test : public Core_Object {
public:
    // Registers as kind "core.test" under `instance_name`; a name already
    // taken leaves the object unregistered (is_registered() is false).
    Core_Test(Core* core, const char* instance_name);
    // The suites stay, no longer belonging to any test.
    ~Core_Test() override;

    // Not owned; null removes it. Always 1.
    int set_reporter(Core_Test_Reporter* reporter);
    void add_entry(void* data, const std::string& name);

    // Appends the suite (taking it out of any other test first); with a
    // reporter, logs the suite and its cases and reports each case added.
    void add_suite(Core_Test_Suite* suite);
    // Removes the first suite of that name, reporting its cases removed.
    void remove_suite(const std::string& name);
    // The first suite of that name, or null.
    Core_Test_Suite* find_suite(const std::string& name) const;
    // CORE_TEST_MISSING without such a suite, else the suite's run_case;
    // the reporter hears every result but a missing one.
    int run_case(const std::string& suite_name, const std::string& case_name);
    // Both empty `out` first. Always 1.
    int list_suites(std::vector<std::string>* out) const;
    int list_cases(const std::string& suite_name, std::vector<std::string>* out) const;

private:
    friend class Core_Test_Suite;
    // Takes out every entry of a suite that is being destroyed.
    void forget_suite(Core_Test_Suite* suite);
    // Takes out the entry at `position` and reports its cases removed.
    void remove_suite_at(std::list<Core_Test_Suite*>::iterator position);

    Core_Test_Reporter* reporter = nullptr;
    std::list<std::pair<std::string, void*>> entries;
    std::list<Core_Test_Suite*> suites;
};

// The registry's first object of kind `name` when it is a Core_Test; null
// otherwise and for a null registry.
Core_Test* core_find_test(Core* core, const char* name);
