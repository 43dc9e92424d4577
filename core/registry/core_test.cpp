/*
 * Core_Test is a registry object of kind "core.test" holding a list of suites, and each suite
 * points back to its test through its `test` field. add_suite, remove_suite_at and both
 * destructors keep these links matching. To run a case, find_suite locates the suite, the suite's
 * run_case runs it, and the reporter hears the result. core_find_test lets a suite locate such an
 * object in a Core.
 */
#include "core/registry/core_test.h"

#include "core/registry/core.h"
#include "core/registry/core_log.h"
#include "core/registry/core_test_case.h"
#include "core/registry/core_test_suite.h"

#include <algorithm>

Core_Test::Core_Test(Core* core, const char* instance_name)
    : Core_Object(core, "core.test", instance_name)
{
}

Core_Test::~Core_Test()
{
    // Suites are not owned; clearing each back pointer stops a later suite destructor from calling
    // forget_suite on this destroyed test.
    for (Core_Test_Suite* suite : suites)
        suite->test = nullptr;
}

int Core_Test::set_reporter(Core_Test_Reporter* reporter)
{
    this->reporter = reporter;
    return 1;
}

void Core_Test::add_entry(void* data, const std::string& name)
{
    entries.emplace_back(name, data);
}

void Core_Test::add_suite(Core_Test_Suite* suite)
{
    // A suite belongs to one test at a time, so its old test drops it first. Adding a suite to the
    // test it already belongs to appends a second entry, which is why forget_suite removes every
    // entry.
    if (suite->test && suite->test != this)
        suite->test->forget_suite(suite);
    suites.push_back(suite);
    suite->test = this;
    // Without a reporter, nothing is logged either.
    if (!reporter)
        return;
    core_log_0x11("test suite: %s with %d test case", suite->get_name().c_str(),
                  suite->case_count());
    int index = 0;
    // Cases come in name order, as the suite keeps them in a map.
    for (const auto& [case_name, test_case] : suite->cases) {
        core_log_0x11("test case %d: %s - %s", index++, case_name.c_str(),
                      test_case->get_description().c_str());
        reporter->on_case_added(suite->get_name(), case_name);
    }
}

void Core_Test::remove_suite(const std::string& name)
{
    auto found = std::find_if(suites.begin(), suites.end(),
                              [&](const Core_Test_Suite* suite) { return suite->has_name(name); });
    if (found != suites.end())
        remove_suite_at(found);
}

void Core_Test::forget_suite(Core_Test_Suite* suite)
{
    for (auto position = suites.begin(); position != suites.end();) {
        // The next position is taken first because erasing the current entry invalidates its
        // iterator.
        auto next = std::next(position);
        if (*position == suite)
            remove_suite_at(position);
        position = next;
    }
}

// Only the case names are used: a suite being destroyed may have lost its
// cases already.
void Core_Test::remove_suite_at(std::list<Core_Test_Suite*>::iterator position)
{
    Core_Test_Suite* suite = *position;
    const std::string suite_name = suite->get_name();
    if (reporter)
        for (const auto& entry : suite->cases)
            reporter->on_case_removed(suite_name, entry.first);
    suites.erase(position);
    // The back pointer is cleared only when no other entry of the suite remains; removing one of
    // two entries leaves the suite belonging here.
    if (std::find(suites.begin(), suites.end(), suite) == suites.end())
        suite->test = nullptr;
}

Core_Test_Suite* Core_Test::find_suite(const std::string& name) const
{
    for (Core_Test_Suite* suite : suites)
        if (suite->has_name(name))
            return suite;
    return nullptr;
}

int Core_Test::run_case(const std::string& suite_name, const std::string& case_name)
{
    Core_Test_Suite* suite = find_suite(suite_name);
    if (!suite)
        return CORE_TEST_MISSING;
    std::string message;
    const int result = suite->run_case(case_name, &message);
    // A suite without that case also gives CORE_TEST_MISSING, and the reporter does not hear of
    // it.
    if (reporter && result != CORE_TEST_MISSING)
        reporter->on_case_result(suite_name, case_name, result == CORE_TEST_PASSED);
    return result;
}

int Core_Test::list_suites(std::vector<std::string>* out) const
{
    out->clear();
    for (const Core_Test_Suite* suite : suites)
        suite->append_name(out);
    return 1;
}

int Core_Test::list_cases(const std::string& suite_name, std::vector<std::string>* out) const
{
    out->clear();
    if (const Core_Test_Suite* suite = find_suite(suite_name))
        for (const auto& entry : suite->cases)
            out->push_back(entry.first);
    return 1;
}

Core_Test* core_find_test(Core* core, const char* name)
{
    if (!core)
        return nullptr;
    // Index 0 is the first instance in instance-name order. dynamic_cast gives null when that
    // object is another kind of Core_Object.
    return dynamic_cast<Core_Test*>(core->instance_at(name, 0));
}
