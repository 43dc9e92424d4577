// The core library's own test framework: suites of cases in a test
// registry, run one case at a time and reported.

#include "core/registry/core.h"
#include "core/registry/core_log.h"
#include "core/registry/core_object.h"
#include "core/registry/core_test.h"
#include "core/registry/core_test_case.h"
#include "core/registry/core_test_suite.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A case whose outcome is fixed at construction. The counters record how often prepare and run
// were called, so the tests can tell which framework calls reach them.
class Scripted_Case : public Core_Test_Case {
public:
    // Every instance gets case number 0, so cases are told apart by name only.
    Scripted_Case(const std::string& name, const std::string& description, bool passes,
                  const std::string& failure = "")
        : Core_Test_Case(0, name, description), passes(passes), failure(failure)
    {
    }
    void prepare() override { ++prepared; }
    bool run() override
    {
        ++runs;
        return passes;
    }
    // Gives the failure text even when the case passes; the tests show that only a failed run
    // hands it out.
    const std::string& get_message() override { return failure; }

    int prepared = 0;
    int runs = 0;

private:
    bool passes;
    std::string failure;
};

// A minimal concrete suite: init has nothing to set up, and the number is 1 until set() changes
// it.
class Named_Suite : public Core_Test_Suite {
public:
    explicit Named_Suite(const char* name) : Core_Test_Suite(1, name) {}
    void init() override {}
};

// Turns each reporter callback into one line of text, kept in call order.
class Recording_Reporter : public Core_Test_Reporter {
public:
    void on_case_added(const std::string& suite, const std::string& name) override
    {
        heard.push_back("added " + suite + "/" + name);
    }
    void on_case_removed(const std::string& suite, const std::string& name) override
    {
        heard.push_back("removed " + suite + "/" + name);
    }
    void on_case_result(const std::string& suite, const std::string& name, bool passed) override
    {
        heard.push_back(suite + "/" + name + (passed ? " passed" : " failed"));
    }
    Texts heard;
};

// Every log text, checking that each was written at level 0x11.
Texts log_texts()
{
    Texts texts;
    for (int i = 0; i < core_log_count(); ++i) {
        Core_Log_Record record;
        // The result is not checked because i stays below the count that was just read.
        core_log_get(i, &record);
        EXPECT_EQ(record.level, 0x11) << record.text;
        texts.push_back(record.text);
    }
    return texts;
}

class Core_Test_Framework : public testing::Test {
protected:
    void SetUp() override { core_log_clear(); }
    void TearDown() override { core_log_clear(); }

    // Declared first: outlives every test object below.
    Core core;
    // The reporter and the cases are members, so they outlive the Core_Test objects and suites
    // built in the test bodies, which keep pointers to them.
    Recording_Reporter reporter;
    Scripted_Case adds{"adds", "Adds two numbers", true};
    Scripted_Case divides{"divides", "Divides by zero", false, "division by zero"};
};

} // namespace

TEST_F(Core_Test_Framework, RunCaseResults)
{
    Core_Test test(&core, "main");
    Named_Suite math("math");
    math.add_case(&divides);
    math.add_case(&adds);
    test.add_suite(&math);
    test.set_reporter(&reporter);
    // Adding the suite before the reporter is set still logs nothing; the clear makes sure each
    // row below starts empty.
    core_log_clear();

    // A found case is run, its result is reported and "Running <name>" is logged. An unknown suite
    // or case, empty names included, gives CORE_TEST_MISSING with nothing reported or logged.
    struct Case {
        const char* suite;
        const char* name;
        int result;
        Texts heard;
        Texts logged;
    } cases[] = {
        {"math", "adds", CORE_TEST_PASSED, {"math/adds passed"}, {"Running adds"}},
        {"math", "divides", CORE_TEST_FAILED, {"math/divides failed"}, {"Running divides"}},
        {"math", "absent", CORE_TEST_MISSING, {}, {}},
        {"physics", "adds", CORE_TEST_MISSING, {}, {}},
        {"", "", CORE_TEST_MISSING, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suite) + "/" + c.name);
        reporter.heard.clear();
        core_log_clear();
        EXPECT_EQ(test.run_case(c.suite, c.name), c.result);
        EXPECT_EQ(reporter.heard, c.heard);
        EXPECT_EQ(log_texts(), c.logged);
    }
    // Each case ran exactly once over the whole table, so no missing lookup ran anything.
    EXPECT_EQ(adds.runs, 1);
    EXPECT_EQ(divides.runs, 1);
    EXPECT_EQ(adds.prepared + divides.prepared, 0) << "running a case does not prepare it";

    // The suite itself hands out the failure's message.
    std::string message = "untouched";
    // Suite-level run_case writes the message only after a failure and accepts a null message
    // pointer.
    EXPECT_EQ(math.run_case("adds", &message), CORE_TEST_PASSED);
    EXPECT_EQ(message, "untouched");
    EXPECT_EQ(math.run_case("divides", &message), CORE_TEST_FAILED);
    EXPECT_EQ(message, "division by zero");
    EXPECT_EQ(math.run_case("divides", nullptr), CORE_TEST_FAILED);
}

// A suite added without a reporter is silent. With one, adding logs a header and then each case
// with its index and description, and reports each case. Both lists follow name order (adds, then
// divides), although divides was added first.
TEST_F(Core_Test_Framework, AddingASuiteLogsAndReportsOnlyWithAReporter)
{
    Core_Test test(&core, "main");
    Named_Suite quiet("quiet"), math("math");
    quiet.add_case(&adds);
    math.add_case(&divides);
    math.add_case(&adds);
    core_log_clear();

    test.add_suite(&quiet);
    EXPECT_TRUE(log_texts().empty());

    test.set_reporter(&reporter);
    test.add_suite(&math);
    EXPECT_EQ(log_texts(), (Texts{"test suite: math with 2 test case",
                                  "test case 0: adds - Adds two numbers",
                                  "test case 1: divides - Divides by zero"}));
    EXPECT_EQ(reporter.heard, (Texts{"added math/adds", "added math/divides"}));

    reporter.heard.clear();
    // Removal reports the cases in the same name order and clears the suite's pointer back to its
    // test.
    test.remove_suite("math");
    EXPECT_EQ(reporter.heard, (Texts{"removed math/adds", "removed math/divides"}));
    Texts names;
    test.list_suites(&names);
    EXPECT_EQ(names, Texts{"quiet"});
    EXPECT_EQ(math.get_test(), nullptr);

    reporter.heard.clear();
    test.remove_suite("math"); // no longer there: nothing happens
    EXPECT_TRUE(reporter.heard.empty());
}

TEST_F(Core_Test_Framework, SuiteCases)
{
    Named_Suite math("math");
    Scripted_Case other_adds("adds", "Another", true);
    // add_case returns 1 even for a second "adds". The newcomer is not stored, so the count stays
    // at 2 and the first case keeps its description.
    EXPECT_EQ(math.add_case(&divides), 1);
    EXPECT_EQ(math.add_case(&adds), 1);
    EXPECT_EQ(math.add_case(&other_adds), 1);
    EXPECT_EQ(math.case_count(), 2);

    std::string text = "untouched";
    EXPECT_TRUE(math.case_description("adds", &text));
    EXPECT_EQ(text, "Adds two numbers") << "the first case of a name stays";
    // Failed lookups leave the output string as it was.
    EXPECT_FALSE(math.case_description("absent", &text));
    EXPECT_EQ(text, "Adds two numbers");

    // Indexes follow name order, not the order the cases were added.
    EXPECT_TRUE(math.case_name_at(0, &text));
    EXPECT_EQ(text, "adds");
    EXPECT_TRUE(math.case_name_at(1, &text));
    EXPECT_EQ(text, "divides");
    EXPECT_FALSE(math.case_name_at(2, &text));
    EXPECT_FALSE(math.case_name_at(-1, &text));
    EXPECT_EQ(text, "divides");

    EXPECT_TRUE(math.remove_case("adds"));
    EXPECT_FALSE(math.remove_case("adds"));
    EXPECT_EQ(math.case_count(), 1);

    // Name comparison is case-sensitive, and set() replaces both the number and the name.
    EXPECT_TRUE(math.has_name("math"));
    EXPECT_FALSE(math.has_name("Math"));
    math.set(7, "algebra");
    EXPECT_EQ(math.get_name(), "algebra");
    EXPECT_EQ(math.get_number(), 7);
}

// With two suites of one name, lookups find the one added first, so a case held only by the second
// is reported missing. Removing by name takes just that first suite and clears its back pointer;
// the second then answers.
TEST_F(Core_Test_Framework, SuitesOfOneNameAnswerWithTheFirst)
{
    Core_Test test(&core, "main");
    Named_Suite first("math"), second("math");
    first.add_case(&divides);
    second.add_case(&adds);
    test.add_suite(&first);
    test.add_suite(&second);

    EXPECT_EQ(test.find_suite("math"), &first);
    EXPECT_EQ(test.find_suite("absent"), nullptr);
    EXPECT_EQ(test.run_case("math", "divides"), CORE_TEST_FAILED);
    EXPECT_EQ(test.run_case("math", "adds"), CORE_TEST_MISSING);
    // list_cases replaces the vector's contents rather than appending, and leaves it empty for an
    // unknown suite.
    Texts names = {"stale"};
    test.list_cases("math", &names);
    EXPECT_EQ(names, Texts{"divides"});
    test.list_cases("absent", &names);
    EXPECT_TRUE(names.empty());

    test.remove_suite("math");
    EXPECT_EQ(test.find_suite("math"), &second);
    EXPECT_EQ(first.get_test(), nullptr);
    EXPECT_EQ(second.get_test(), &test);
}

// register_suite needs a Core_Test filed under core.test. An object of another class filed there,
// or no registry at all, logs the same line and leaves the suite unattached.
TEST_F(Core_Test_Framework, RegisterSuiteNeedsACoreTestObject)
{
    Named_Suite math("math");
    math.add_case(&adds);

    Core_Object not_a_test(&core, "core.test", "imposter"); // right kind, wrong class
    for (Core* registry : {&core, static_cast<Core*>(nullptr)}) {
        core_log_clear();
        math.register_suite(registry);
        EXPECT_EQ(log_texts(), Texts{"Can't find 'core.test' !!"});
        EXPECT_EQ(math.get_test(), nullptr);
    }

    Core_Test test(&core, "main");
    ASSERT_EQ(core_find_test(&core, "core.test"), nullptr) << "\"imposter\" sorts first";
    // Once the foreign object is gone, the real test is the one found.
    ASSERT_TRUE(core.remove_named_instance("core.test", "imposter"));
    EXPECT_EQ(core_find_test(&core, "core.test"), &test);
    // A null registry gives null rather than a lookup.
    EXPECT_EQ(core_find_test(nullptr, "core.test"), nullptr);
    core_log_clear();
    math.register_suite(&core);
    EXPECT_TRUE(log_texts().empty());
    EXPECT_EQ(math.get_test(), &test);
    Texts names;
    test.list_suites(&names);
    EXPECT_EQ(names, Texts{"math"});
}

TEST_F(Core_Test_Framework, ADuplicateInstanceNameIsRefused)
{
    Core_Test first(&core, "main");
    auto second = std::make_unique<Core_Test>(&core, "main");
    EXPECT_TRUE(first.is_registered());
    // The second test collides on instance name "main" and stays out of the registry.
    EXPECT_FALSE(second->is_registered());
    EXPECT_EQ(core.instance_count("core.test"), 1);
    EXPECT_EQ(core_find_test(&core, "core.test"), &first);

    // Destroying the refused one leaves the registered one in place.
    second.reset();
    EXPECT_EQ(core_find_test(&core, "core.test"), &first);
}

// Destroying a suite that is still attached takes it out of its test and reports its cases as
// removed. Later lookups and runs then treat it as missing.
TEST_F(Core_Test_Framework, SuiteDestroyedBeforeItsTest)
{
    Core_Test test(&core, "main");
    test.set_reporter(&reporter);
    auto math = std::make_unique<Named_Suite>("math");
    math->add_case(&adds);
    Named_Suite text("text");
    test.add_suite(math.get());
    test.add_suite(&text);
    reporter.heard.clear();

    math.reset();
    EXPECT_EQ(reporter.heard, Texts{"removed math/adds"});
    Texts names;
    test.list_suites(&names);
    EXPECT_EQ(names, Texts{"text"});
    EXPECT_EQ(test.find_suite("math"), nullptr);
    EXPECT_EQ(test.run_case("math", "adds"), CORE_TEST_MISSING);
}

TEST_F(Core_Test_Framework, TestDestroyedBeforeItsSuites)
{
    Named_Suite math("math");
    math.add_case(&adds);
    {
        Core_Test test(&core, "main");
        // Adding the same suite twice is accepted. Destroying the test clears the suite's back
        // pointer and removes the test's registry entry.
        test.add_suite(&math);
        test.add_suite(&math);
        EXPECT_EQ(math.get_test(), &test);
    }
    EXPECT_EQ(math.get_test(), nullptr);
    EXPECT_EQ(core.instance_count("core.test"), 0);

    // The suite lives on and can join another test.
    Core_Test later(&core, "later");
    // The suite finds the new test through the registry and attaches to it.
    math.register_suite(&core);
    EXPECT_EQ(later.run_case("math", "adds"), CORE_TEST_PASSED);
}

// Adding a suite to a second test moves it there, and the first test no longer finds it.
TEST_F(Core_Test_Framework, ASuiteBelongsToOneTestAtATime)
{
    Core_Test first(&core, "first"), second(&core, "second");
    Named_Suite math("math");
    first.add_suite(&math);
    second.add_suite(&math);
    EXPECT_EQ(math.get_test(), &second);
    EXPECT_EQ(first.find_suite("math"), nullptr);
    EXPECT_EQ(second.find_suite("math"), &math);
}

TEST_F(Core_Test_Framework, CaseHelpers)
{
    Texts names = {"x"};
    // append_name pushes the case's name after what the vector already holds.
    adds.append_name(&names);
    EXPECT_EQ(names, (Texts{"x", "adds"}));
    EXPECT_TRUE(Core_Test_Case::strings_equal("a", "a"));
    EXPECT_FALSE(Core_Test_Case::strings_equal("a", "A"));

    // prepare_case, run_case and case_message call through to the overridden prepare, run and
    // get_message.
    adds.prepare_case();
    EXPECT_EQ(adds.prepared, 1);
    EXPECT_FALSE(divides.run_case());
    EXPECT_EQ(divides.case_message(), "division by zero");
    static_assert(std::has_virtual_destructor_v<Core_Test_Case>,
                  "a case may be destroyed through its base");
}
