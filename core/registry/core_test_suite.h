#pragma once
// A named group of test cases. The suite does not own its cases; while it
// belongs to a test registry (Core_Test) it leaves it when destroyed.

#include <map>
#include <string>
#include <vector>

class Core;
class Core_Test;
class Core_Test_Case;

// run_case results.
enum {
    CORE_TEST_PASSED = 0,
    CORE_TEST_FAILED = 1,
    CORE_TEST_MISSING = 2, // no such suite or case
};

class Core_Test_Suite {
public:
    Core_Test_Suite(int number, const std::string& name);
    Core_Test_Suite(int number, const char* name);
    virtual ~Core_Test_Suite();
    Core_Test_Suite(const Core_Test_Suite&) = delete;
    Core_Test_Suite& operator=(const Core_Test_Suite&) = delete;

    // The suite's own set-up, for its writer to call; the framework never does.
    virtual void init() = 0;

    void set(int number, const std::string& name);
    int get_number() const { return number; }
    const std::string& get_name() const { return name; }
    bool has_name(const std::string& other) const { return name == other; }
    void append_name(std::vector<std::string>* out) const { out->push_back(name); }

    // A name already present keeps its first case. Always 1.
    int add_case(Core_Test_Case* test_case);
    bool remove_case(const std::string& case_name);
    int case_count() const;
    // The index-th case name in name order; false when out of range.
    bool case_name_at(int index, std::string* out) const;
    bool case_description(const std::string& case_name, std::string* out) const;
    // CORE_TEST_PASSED, CORE_TEST_FAILED (with the case's message in
    // `message` when given) or CORE_TEST_MISSING.
    int run_case(const std::string& case_name, std::string* message);

    // Adds the suite to the registry's "core.test" object; logs when there
    // is none.
    void register_suite(Core* core);

    // The test registry the suite belongs to, or null.
    Core_Test* get_test() const { return test; }

private:
    friend class Core_Test;

    int number;
    std::string name;
    std::map<std::string, Core_Test_Case*> cases;
    Core_Test* test = nullptr;
};
