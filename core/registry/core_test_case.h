#pragma once
// One case of the core library's own test framework: a named check that a
// subclass writes.

#include <string>
#include <vector>

class Core_Test_Case {
public:
    Core_Test_Case(int number, const std::string& name, const std::string& description)
        : name(name), description(description), number(number)
    {
    }
    virtual ~Core_Test_Case() = default;
    Core_Test_Case(const Core_Test_Case&) = delete;
    Core_Test_Case& operator=(const Core_Test_Case&) = delete;

    virtual void prepare() = 0;
    // True when the case passed.
    virtual bool run() = 0;
    // Why the case failed.
    virtual const std::string& get_message() = 0;

    const std::string& get_name() const { return name; }
    const std::string& get_description() const { return description; }
    int get_number() const { return number; }
    void append_name(std::vector<std::string>* out) const { out->push_back(name); }

    // What a suite calls, so that the checks stay the subclass's own.
    void prepare_case() { prepare(); }
    bool run_case() { return run(); }
    const std::string& case_message() { return get_message(); }

    static bool strings_equal(const std::string& a, const std::string& b) { return a == b; }

private:
    std::string name;
    std::string description;
    int number;
};
