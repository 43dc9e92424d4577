// The main of every test program that opens windows: starts the toolkit
// once, turns toolkit assertions into test failures, runs the tests.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

void fail_on_assert(const wxString& file, int line, const wxString& function,
                    const wxString& condition, const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion in " << function.utf8_string() << ": "
        << condition.utf8_string() << " " << message.utf8_string();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display

    wxApp::SetInstance(new wxApp);
    // A start that fails says why on standard error: the toolkit's own log
    // would wait for a window that never opens. A start that succeeds
    // deletes this target and logs as usual from then on.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    wxSetAssertHandler(fail_on_assert);
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
