#pragma once
// The download of one installer on a thread of its own: one transfer into
// an Installer_File, reported block by block and once at the end.

#include "app/updater/engine/installer_file.h"
#include "app/updater/engine/installer_info.h"
#include "client/wakeable_transfer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

struct Installer_Download_Result {
    Installer_Outcome outcome = Installer_Outcome::TRANSFER_FAILED;
    long status = 0; // the server's answer when REFUSED
};

// Called on the download thread; each must hand its news on without
// waiting for any other thread.
struct Installer_Download_Events {
    std::function<void(int64_t bytes)> on_bytes; // bytes written since the last call
    std::function<void(const Installer_Download_Result&)> on_finished;
};

class Installer_Download {
public:
    explicit Installer_Download(Installer_Download_Events events);
    ~Installer_Download(); // stop()
    Installer_Download(const Installer_Download&) = delete;
    Installer_Download& operator=(const Installer_Download&) = delete;

    void set_installer(const Installer_Info& record) { installer = record; }
    void set_path(const std::string& target) { path = target; }
    // Starts the thread; nothing when it was started before.
    void start();
    // Ends the transfer at once and joins the thread; a file not complete
    // by then is removed and on_finished reports STOPPED.
    void stop();

private:
    void run();
    Installer_Download_Result transfer(Installer_File& file);

    const Installer_Download_Events events;
    Installer_Info installer;
    std::string path;

    std::atomic<bool> stop_requested{false};
    Wakeable_Transfer transfer_run;

    std::thread thread;
};
