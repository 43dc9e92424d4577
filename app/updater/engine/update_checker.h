#pragma once
// app/updater/engine: the updater without its windows (no toolkit header
// here). The update description and its check, the installer's download,
// file, progress line and start.
//
// The update-check worker: fetches the maker's update description on a
// thread of its own and hands the installer entry for this platform to
// whoever asked. One per process.

#include "app/updater/engine/installer_info.h"
#include "client/wakeable_transfer.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct Update_Check_Result {
    // False when the description could not be had or read: a transfer that
    // failed, a reply that was not 2xx, an empty or unreadable document.
    bool succeeded = false;
    // The entry for this platform; version 0.0.0 when the description has
    // none.
    Installer_Info installer;
};

class Update_Checker {
public:
    // Called on the checker thread with the result; it must hand the result
    // on without waiting for any other thread.
    using Delivery = std::function<void(const Update_Check_Result&)>;

    Update_Checker();
    ~Update_Checker(); // stop()
    Update_Checker(const Update_Checker&) = delete;
    Update_Checker& operator=(const Update_Checker&) = delete;

    // Makes `deliver` (on behalf of `target`) the receiver of the next
    // result and starts a check unless one is running, whose result then
    // goes to `deliver`.
    void request_check(const void* target, Delivery deliver);
    // After this returns, nothing more is delivered on behalf of `target`.
    void forget_target(const void* target);
    // True from a request that starts a check until its result is handed on.
    bool busy() const { return checking; }

    // Ends a running transfer at once and joins the thread.
    void stop();

private:
    void thread_main();
    Update_Check_Result check();

    mutable std::mutex mutex;
    std::condition_variable cond;
    const void* target = nullptr; // whom `deliver` speaks for; null when nobody
    Delivery deliver;
    bool requested = false;
    bool quit = false;
    std::atomic<bool> checking{false};
    std::atomic<bool> stop_requested{false};
    Wakeable_Transfer transfer_run;
    std::thread thread; // last: starts once everything above is ready
};

// The process's checker, created by the first call.
Update_Checker& shared_update_checker();
// The process's checker; null when none was created or it was stopped.
Update_Checker* existing_update_checker();
// Stops and joins the process's checker, if any; the next
// shared_update_checker() makes a new one. GUI thread only, like the two
// above.
void stop_shared_update_checker();
