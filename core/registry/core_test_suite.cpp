/*
 * A suite keeps its cases in a map by name, plus the test it belongs to. register_suite finds the
 * Core's "core.test" object and joins it through Core_Test::add_suite, which sets `test`. The
 * destructor leaves that test through forget_suite.
 */
#include "core/registry/core_test_suite.h"

#include "core/registry/core_log.h"
#include "core/registry/core_test.h"
#include "core/registry/core_test_case.h"

#include <iterator>

Core_Test_Suite::Core_Test_Suite(int number, const std::string& name)
    : number(number), name(name)
{
}

Core_Test_Suite::Core_Test_Suite(int number, const char* name)
    : Core_Test_Suite(number, std::string(name ? name : ""))
{
}

// A test registry must never keep a pointer to a suite that is gone.
Core_Test_Suite::~Core_Test_Suite()
{
    if (test)
        test->forget_suite(this);
}

void Core_Test_Suite::set(int number, const std::string& name)
{
    this->number = number;
    this->name = name;
}

int Core_Test_Suite::add_case(Core_Test_Case* test_case)
{
    // emplace keeps the case already stored under that name.
    cases.emplace(test_case->get_name(), test_case);
    return 1;
}

bool Core_Test_Suite::remove_case(const std::string& case_name)
{
    return cases.erase(case_name) > 0;
}

int Core_Test_Suite::case_count() const
{
    return static_cast<int>(cases.size());
}

bool Core_Test_Suite::case_name_at(int index, std::string* out) const
{
    if (index < 0 || index >= case_count())
        return false;
    *out = std::next(cases.begin(), index)->first;
    return true;
}

bool Core_Test_Suite::case_description(const std::string& case_name, std::string* out) const
{
    auto found = cases.find(case_name);
    if (found == cases.end())
        return false;
    *out = found->second->get_description();
    return true;
}

int Core_Test_Suite::run_case(const std::string& case_name, std::string* message)
{
    auto found = cases.find(case_name);
    if (found == cases.end())
        return CORE_TEST_MISSING;
    core_log_0x11("Running %s", case_name.c_str());
    Core_Test_Case* test_case = found->second;
    if (test_case->run_case())
        return CORE_TEST_PASSED;
    // `message` is written only on failure; a passing case leaves it unchanged.
    if (message)
        *message = test_case->case_message();
    return CORE_TEST_FAILED;
}

void Core_Test_Suite::register_suite(Core* core)
{
    // "core.test" here is the kind name, and the first object of that kind is used.
    Core_Test* registry_test = core_find_test(core, "core.test");
    if (!registry_test) {
        core_log_0x11("Can't find 'core.test' !!");
        return;
    }
    registry_test->add_suite(this);
}
