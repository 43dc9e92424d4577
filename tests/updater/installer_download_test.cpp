/*
 * Tests the installer download window, first by hand and then through real downloads. ProgressLine
 * drives Download_Dialog with a hand-moved clock to pin down its status line. The fixtures then
 * download from the fixture's update service into a temporary folder. They check that only a
 * complete file whose size and digest match ends up at the chosen path, that every failure keeps
 * the old file and leaves no other file, and how destroying or closing the window acts. Later
 * fixtures reach the window through Updater_Frame's save dialog and through Upgrade Now. Upgrade
 * Now asks before closing the parent and starting the installer, whose run is recorded in a file
 * named by an environment variable.
 */
#include "app/updater/download_dialog.h"
#include "app/updater/engine/update_checker.h"
#include "app/updater/updater_frame.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/gui_test.h"
#include "tests/support/hand_clock.h"
#include "tests/support/update_host_fixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <wx/testing.h>
#include <wx/weakref.h>

namespace {

using namespace std::chrono_literals;

// The status label is read as UTF-8, so the expected lines are compared as byte strings.
std::string status(const Download_Dialog* window)
{
    return window->get_status_text()->GetLabel().utf8_string();
}

// Bytes that differ from block to block.
std::string installer_bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xff);
    return bytes;
}

// Lists the names in `dir` without "." and "..". A folder that cannot be opened gives an empty
// list. The order is whatever readdir returns, so callers compare only lists of zero or one name.
std::vector<std::string> files_in(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* listing = opendir(dir.c_str())) {
        while (dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(listing);
    }
    return names;
}

} // namespace

TEST(Download_Window, ProgressLine)
{
    Hand_Clock time;
    // The weak reference turns null once the dialog is really destroyed; the pump at the end waits
    // for exactly that.
    wxWeakRef<Download_Dialog> window = new Download_Dialog(nullptr);
    EXPECT_EQ(window->GetTitle().utf8_string(), "Download");
    EXPECT_EQ(window->get_upgrade_button()->GetId(), wxID_OK);
    EXPECT_EQ(window->get_upgrade_button()->GetLabel().utf8_string(), "&Upgrade Now");
    EXPECT_EQ(window->get_close_button()->GetId(), wxID_CANCEL);
    EXPECT_EQ(status(window), "");
    Installer_Info info;
    // With 2,000,000 bytes announced, 1,500,000 received gives 1,500,000 / 2,000,000 = 75 %.
    info.filesize = 2000000;
    window->set_clock(time.clock());
    window->set_installer(info);

    // The clock moves one tick before the first bytes; the adds that follow do not move it.
    ++time.now;
    window->add_bytes(1500000);
    EXPECT_EQ(status(window), "Downloading 1,500,000 bytes / 2,000,000 bytes (75 %)");
    window->add_bytes(400000); // 95 %, the same second
    EXPECT_EQ(status(window), "Downloading 1,500,000 bytes / 2,000,000 bytes (75 %)");
    window->add_bytes(20000);
    EXPECT_EQ(status(window), "Downloading 1,920,000 bytes / 2,000,000 bytes (96 %)");
    window->add_bytes(1000);
    EXPECT_EQ(status(window), "Downloading 1,921,000 bytes / 2,000,000 bytes (96 %)");
    window->add_bytes(79000);
    EXPECT_EQ(status(window), "Downloading 2,000,000 bytes / 2,000,000 bytes (100 %)");
    // 100 % of the bytes is not yet a checked installer.
    EXPECT_FALSE(window->get_upgrade_button()->IsEnabled());

    Installer_Info large;
    // 3,000,000,000 is too large for a 32-bit int, so the line must count in 64 bits:
    // 2,250,000,000 of it is 75 %.
    large.filesize = 3000000000;
    wxWeakRef<Download_Dialog> second = new Download_Dialog(nullptr);
    second->set_clock(time.clock());
    second->set_installer(large);
    ++time.now;
    second->add_bytes(2250000000);
    EXPECT_EQ(status(second), "Downloading 2,250,000,000 bytes / 3,000,000,000 bytes (75 %)");

    // Destroy on a top-level window is deferred, so the weak references clear only while events
    // are pumped.
    window->Destroy();
    second->Destroy();
    EXPECT_TRUE(pump_until([&] { return !window && !second; }));
}

namespace {

// Runs whole downloads. TearDown destroys any download window still alive and waits for it to go
// before handing over to Update_Host_Test::TearDown.
class Installer_Download_Test : public Update_Host_Test {
protected:
    void TearDown() override
    {
        for (wxWeakRef<Download_Dialog>* window : {&download, &other_download})
            if (*window)
                (*window)->Destroy();
        pump_until([&] { return !download && !other_download; });
        Update_Host_Test::TearDown();
    }

    // Builds an offer that matches `bytes` exactly: the size and sha256 come from the bytes and
    // the url points at the service's installer path. Tests then change single fields to create
    // mismatches.
    Installer_Info offered(const std::string& bytes)
    {
        Installer_Info info;
        info.major = 0;
        info.minor = 6;
        info.url = address(Stand_In_Service::installer_path());
        info.filename = "corvid-0.6.0-setup";
        info.filesize = static_cast<int64_t>(bytes.size());
        info.sha256 = sha256_of(bytes);
        return info;
    }

    // Starts a download of `info` to `path`, with `parent` as the window's.
    void start(const Installer_Info& info, const std::string& path, wxWindow* parent = nullptr)
    {
        // Path and installer are set before start(), the order every test here uses.
        download = new Download_Dialog(parent);
        download->set_path(path);
        download->set_installer(info);
        download->start();
    }

    // The download ended: complete, or its line says why not.
    bool wait_for_end()
    {
        // rfind(prefix, 0) == 0 is a prefix test. The wait gives up after 60 s and returns false,
        // so a hanging download fails the ASSERT instead of blocking.
        return pump_until(
            [&] {
                return download->is_complete() || status(download).rfind("Download failed", 0) == 0
                       || status(download).rfind("Cannot save", 0) == 0;
            },
            60s);
    }

    void click_upgrade()
    {
        // Sends the upgrade button's event straight to it, in place of a real click.
        wxCommandEvent event(wxEVT_BUTTON, download->get_upgrade_button()->GetId());
        event.SetEventObject(download->get_upgrade_button());
        download->get_upgrade_button()->ProcessWindowEvent(event);
    }

    wxWeakRef<Download_Dialog> download;
    wxWeakRef<Download_Dialog> other_download;
};

} // namespace

TEST_F(Installer_Download_Test, AWholeCheckedInstallerLandsAtThePathReadyToRun)
{
    const std::string bytes = installer_bytes(300000);
    service.set_installer(bytes);
    const std::string path = dir / "corvid-setup";
    start(offered(bytes), path);
    EXPECT_TRUE(download->IsShown());
    ASSERT_TRUE(wait_for_end()) << status(download);
    EXPECT_TRUE(download->is_complete()) << status(download);
    EXPECT_TRUE(download->get_upgrade_button()->IsEnabled());
    EXPECT_EQ(status(download), "Downloading 300,000 bytes / 300,000 bytes (100 %)");
    EXPECT_EQ(read_file(path), bytes);
    struct stat record;
    ASSERT_EQ(stat(path.c_str(), &record), 0);
    // Masking with 07777 drops the file-type bits; the installer must be exactly 0700: owner read,
    // write and execute, nothing for anyone else.
    EXPECT_EQ(record.st_mode & 07777, 0700u);
    // Only the final name is left: no partial or temporary file stays beside it.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"corvid-setup"});
}

TEST_F(Installer_Download_Test, NamesUpToTheFileSystemsLimitAreSaved)
{
    const std::string bytes = installer_bytes(1000);
    service.set_installer(bytes);
    // Names of 250 and 255 characters must both be saved whole. Each round removes the file and
    // destroys the window so the next round starts from an empty folder.
    for (const size_t length : {250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        start(offered(bytes), dir / name);
        ASSERT_TRUE(wait_for_end());
        EXPECT_TRUE(download->is_complete()) << status(download);
        EXPECT_EQ(read_file(dir / name), bytes);
        EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{name});
        ASSERT_EQ(std::remove((dir / name).c_str()), 0);
        download->Destroy();
        ASSERT_TRUE(pump_until([&] { return !download; }));
    }
}

TEST_F(Installer_Download_Test, AnInstallerWithoutDigestIsCheckedBySize)
{
    const std::string bytes = installer_bytes(1000);
    service.set_installer(bytes);
    Installer_Info info = offered(bytes);
    // With the digest empty, the announced size alone decides whether the file is complete.
    info.sha256.clear();
    start(info, dir / "setup");
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(download->is_complete()) << status(download);
}

TEST_F(Installer_Download_Test, AnythingElseLeavesNothingAtThePath)
{
    const std::string bytes = installer_bytes(200000);
    // Each case arranges one fault and gives the exact status line it must produce; in every case
    // the old file at the path must survive untouched.
    struct Case {
        const char* name;
        std::function<void(Installer_Info&)> arrange;
        std::string line;
    } cases[] = {
        {"a cut-off body",
         [&](Installer_Info&) {
             Body_Pacing cut;
             cut.cut_after_bytes = 50000;
             service.pace_responses(Stand_In_Service::installer_path(), cut);
         },
         "Download failed: the connection broke off."},
        {"extra bytes",
         [&](Installer_Info&) { service.set_installer(bytes + "tail"); },
         "Download failed: the installer does not have the announced size."},
        {"fewer bytes",
         [&](Installer_Info& info) { info.filesize += 1; info.sha256.clear(); },
         "Download failed: the installer does not have the announced size."},
        {"a wrong digest",
         [&](Installer_Info& info) { info.sha256 = sha256_of("something else"); },
         "Download failed: the installer's checksum does not match."},
        {"404",
         [&](Installer_Info&) { service.fail_responses(Stand_In_Service::installer_path(), 404); },
         "Download failed: the server answered 404."},
        {"a redirect, not followed",
         [&](Installer_Info& info) {
             info.url = address("/moved");
             service.redirect_responses("/moved", address(Stand_In_Service::installer_path()));
         },
         "Download failed: the server answered 302."},
        {"plain http",
         [&](Installer_Info& info) {
             // The same host and path over plain http must end with the broken-connection line,
             // like a cut-off body.
             info.url = "http://" + service.host() + Stand_In_Service::installer_path();
         },
         "Download failed: the connection broke off."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hooks and the installer are reset each round so that an earlier case's pacing, failure
        // or redirect does not carry over.
        service.clear_hooks();
        service.set_installer(bytes);
        Installer_Info info = offered(bytes);
        c.arrange(info);
        const std::string path = dir / "corvid-setup";
        // A file already at the path; failing downloads must leave its content as it is.
        ASSERT_TRUE(write_file(path, "the old file"));
        start(info, path);
        ASSERT_TRUE(wait_for_end());
        EXPECT_FALSE(download->is_complete());
        EXPECT_FALSE(download->get_upgrade_button()->IsEnabled());
        EXPECT_EQ(status(download), c.line);
        EXPECT_EQ(read_file(path), "the old file");
        EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"corvid-setup"});
        download->Destroy();
        ASSERT_TRUE(pump_until([&] { return !download; }));
    }
}

TEST_F(Installer_Download_Test, AFolderThatCannotBeWrittenIsNamed)
{
    const std::string bytes = installer_bytes(1000);
    service.set_installer(bytes);
    // The subfolder does not exist, so the path cannot be written.
    const std::string path = dir / "missing/setup";
    start(offered(bytes), path);
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(status(download), "Cannot save the installer as " + path);
    EXPECT_FALSE(download->get_upgrade_button()->IsEnabled());
    // No request reaches the service at all.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Installer_Download_Test, DestroyingTheWindowEndsAStalledDownloadAndRemovesItsFile)
{
    const std::string bytes = installer_bytes(200000);
    service.set_installer(bytes);
    Body_Pacing stalled;
    // One 10,000-byte piece is sent and then the body stalls, so the download never ends on its
    // own.
    stalled.piece_size = 10000;
    stalled.stall_after_first_piece = true;
    service.pace_responses(Stand_In_Service::installer_path(), stalled);
    start(offered(bytes), dir / "setup");
    // The first piece has reached the partial file.
    ASSERT_TRUE(pump_until([&] { return !status(download).empty(); }, 60s));
    // Exactly one file, the partial download, exists before the window goes.
    ASSERT_EQ(files_in(dir.path()).size(), 1u);
    const auto before = std::chrono::steady_clock::now();
    download->Destroy();
    ASSERT_TRUE(pump_until([&] { return !download; }));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s); // the body never ends
    // Destroying the window removed the partial file too.
    EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST_F(Installer_Download_Test, CloseHidesAndTheDownloadGoesOn)
{
    const std::string bytes = installer_bytes(100000);
    service.set_installer(bytes);
    Body_Pacing slow;
    // 20,000-byte pieces with 50 ms pauses keep the download running long enough for Close to act
    // in the middle of it.
    slow.piece_size = 20000;
    slow.pause = 50ms;
    service.pace_responses(Stand_In_Service::installer_path(), slow);
    start(offered(bytes), dir / "setup");
    // The toolkit may show a new window only once it is mapped: a Hide
    // before that would be undone.
    ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(download->GetHandle()); }));
    // Cancel is the close button's id, so this event acts as a click on Close.
    wxCommandEvent event(wxEVT_BUTTON, wxID_CANCEL);
    event.SetEventObject(download->get_close_button());
    download->get_close_button()->ProcessWindowEvent(event);
    EXPECT_FALSE(download->IsShown());
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(download->is_complete());
    EXPECT_TRUE(download->get_upgrade_button()->IsEnabled());
    // Finishing the download does not show the hidden window again.
    EXPECT_FALSE(download->IsShown());
}

namespace {

// Notes what a file dialog offered, and chooses `path` or cancels.
class Save_As : public wxExpectModalBase<wxFileDialog, Save_As> {
public:
    struct Seen {
        std::string title, name;
        bool overwrite_prompt = false;
    };
    // OnInvoked records the dialog's title, proposed file name and overwrite flag into `seen`,
    // then lets `chooser`, built from `path` and `answer`, give the dialog's result; `seen` must
    // outlive the dialog call.
    Save_As(const std::string& path, Seen* seen, int answer = wxID_OK)
        : chooser(path, nullptr, answer), seen(seen)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        seen->title = dialog->GetMessage().utf8_string();
        seen->name = dialog->GetFilename().utf8_string();
        seen->overwrite_prompt = dialog->HasFlag(wxFD_OVERWRITE_PROMPT);
        return static_cast<const wxModalExpectation&>(chooser).Invoke(dialog);
    }

private:
    Choose_Path chooser;
    Seen* seen;
};

class Updater_Download : public Installer_Download_Test {
protected:
    void TearDown() override
    {
        if (updater)
            updater->Destroy();
        pump_until([&] { return !updater; });
        Installer_Download_Test::TearDown();
    }

    // Serves a 5,000-byte installer and an update description that offers it under `filename`,
    // with the same url, size and digest. It then opens an Updater_Frame and waits up to 60 s for
    // Download to become enabled.
    void open_newer(const std::string& filename)
    {
        const std::string bytes = installer_bytes(5000);
        service.set_installer(bytes);
        Installer_Info info = offered(bytes);
        service.set_update_description(
            "<Quillon><product name='Corvid'><installer><version>0.6.0</version><OS>Linux</OS><url>"
            + info.url + "</url><filename>" + filename + "</filename><filesize>5000</filesize>"
            "<sha256>" + info.sha256 + "</sha256></installer></product></Quillon>");
        updater = new Updater_Frame(nullptr);
        updater->Show();
        ASSERT_TRUE(pump_until([&] { return updater->get_download_button()->IsEnabled(); }, 60s));
    }

    void click_download()
    {
        wxCommandEvent event(wxEVT_BUTTON, updater->get_download_button()->GetId());
        event.SetEventObject(updater->get_download_button());
        updater->get_download_button()->ProcessWindowEvent(event);
    }

    // The download window the updater opened; null when none.
    Download_Dialog* opened_download()
    {
        // Deferred destruction leaves windows in wxTopLevelWindows for a while, so windows already
        // being deleted are skipped.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<Download_Dialog*>(window))
                if (!found->IsBeingDeleted())
                    return found;
        return nullptr;
    }

    wxWeakRef<Updater_Frame> updater;
};

} // namespace

TEST_F(Updater_Download, SaveDialogProposesAPlainNameAndAsksBeforeOverwriting)
{
    // The offered filename carries directory parts; the save dialog must propose only the last
    // one.
    open_newer("../../bin/corvid-0.6.0-setup");
    Save_As::Seen seen;
    const std::string path = dir / "chosen-setup";
    wxTEST_DIALOG(click_download(), Save_As(path, &seen));
    EXPECT_EQ(seen.title, "Save installer as");
    EXPECT_EQ(seen.name, "corvid-0.6.0-setup");
    EXPECT_TRUE(seen.overwrite_prompt);
    // Storing the window in `download` lets the fixture's TearDown destroy it.
    download = opened_download();
    ASSERT_TRUE(download);
    EXPECT_FALSE(updater->IsShown());
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(download->is_complete()) << status(download);
    EXPECT_EQ(read_file(path), installer_bytes(5000));
}

TEST_F(Updater_Download, CancelledSaveDialogDoesNothing)
{
    open_newer("setup");
    Save_As::Seen seen;
    wxTEST_DIALOG(click_download(), Save_As(dir / "x", &seen, wxID_CANCEL));
    EXPECT_EQ(opened_download(), nullptr);
    EXPECT_TRUE(updater->IsShown());
}

namespace {

// A parent window whose close handler notes each close.
class Closing_Parent : public wxFrame {
public:
    // The close handler counts each close request and vetoes it, so the window stays alive to be
    // read; TearDown destroys it.
    Closing_Parent() : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("parent"))
    {
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            ++closes;
            event.Veto(); // the test destroys it
        });
    }
    int closes = 0;
};

class Upgrade_Now : public Installer_Download_Test {
protected:
    void SetUp() override
    {
        Installer_Download_Test::SetUp();
        trace = dir / "trace.txt";
        // The variable is set before anything runs, so the installer can write its trace to this
        // file.
        setenv("CORVID_INSTALLER_TRACE", trace.c_str(), 1);
        parent = new Closing_Parent;
        // The stand-in's own offer: the test installer program.
        Update_Checker checker;
        std::mutex mutex;
        std::condition_variable cond;
        std::optional<Update_Check_Result> result;
        // Runs a real check of the service's update description: the callback stores the result
        // under the mutex and wakes the wait, which gives up after 60 s.
        checker.request_check(this, [&](const Update_Check_Result& checked) {
            std::lock_guard<std::mutex> lock(mutex);
            result = checked;
            cond.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(cond.wait_for(lock, 60s, [&] { return result.has_value(); }));
        ASSERT_TRUE(result->succeeded);
        installer = result->installer;
    }
    void TearDown() override
    {
        // Unsets the variable, then the base TearDown destroys the download windows, whose parent
        // is `parent`; only after that is the parent destroyed.
        unsetenv("CORVID_INSTALLER_TRACE");
        Installer_Download_Test::TearDown();
        if (parent)
            parent->Destroy();
        pump_until([&] { return !parent; });
    }

    void download_installer()
    {
        // The installer is saved under its own filename, with `parent` as the window's parent so
        // that Upgrade Now can ask that frame to close.
        start(installer, dir / installer.filename, parent);
        ASSERT_TRUE(wait_for_end());
        ASSERT_TRUE(download->is_complete()) << status(download);
    }

    std::string trace;
    Installer_Info installer;
    wxWeakRef<Closing_Parent> parent;
};

} // namespace

TEST_F(Upgrade_Now, YesStartsTheInstallerAndClosesTheFrame)
{
    download_installer();
    std::string message, caption;
    // Answer_Message answers Yes and records the message and caption the question showed.
    wxTEST_DIALOG(click_upgrade(), Answer_Message(wxID_YES, &message, &caption));
    EXPECT_EQ(message, "To run installer, you have to terminate Corvid.\n"
                       "Do you want to terminate Corvid now ?");
    EXPECT_EQ(caption, "Updater");
    // Yes asks the parent to close exactly once.
    EXPECT_EQ(parent->closes, 1);
    // The installer writes its trace on its own, so the test waits up to 60 s for the file.
    ASSERT_TRUE(pump_until([&] { return path_exists(trace); }, 60s));
    const std::string ran = read_file(trace);
    // The trace must show argv[0] as the bare filename, one argument, standard input on /dev/null,
    // no other open descriptors, and a session of its own.
    EXPECT_NE(ran.find("argv[0]: " + installer.filename + "\n"), std::string::npos) << ran;
    EXPECT_NE(ran.find("arguments: 1\n"), std::string::npos) << ran;
    EXPECT_NE(ran.find("standard input: /dev/null\n"), std::string::npos) << ran;
    EXPECT_NE(ran.find("other descriptors: none\n"), std::string::npos) << ran;
    EXPECT_NE(ran.find("own session: yes\n"), std::string::npos) << ran;
}

TEST_F(Upgrade_Now, NoDoesNothing)
{
    download_installer();
    std::string message;
    wxTEST_DIALOG(click_upgrade(), Answer_Message(wxID_NO, &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(parent->closes, 0);
    EXPECT_TRUE(download->IsShown());
    EXPECT_TRUE(download->get_upgrade_button()->IsEnabled());
    EXPECT_FALSE(path_exists(trace));
}

TEST_F(Upgrade_Now, AnInstallerThatCannotStartLeavesTheProgramOpen)
{
    download_installer();
    // Dropping the execute bits makes the start fail; the parent is not asked to close and the
    // download window stays alive.
    ASSERT_EQ(chmod((dir / installer.filename).c_str(), 0600), 0);
    std::string message;
    wxTEST_DIALOG(click_upgrade(), Answer_Message(wxID_YES, &message));
    EXPECT_EQ(parent->closes, 0);
    EXPECT_TRUE(download);
}
