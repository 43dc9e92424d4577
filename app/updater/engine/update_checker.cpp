#include "app/updater/engine/update_checker.h"

#include "app/updater/engine/installer_list.h"
#include "app/updater/engine/update_settings.h"
#include "app/updater/engine/update_transfer.h"
#include "client/curl_body_writer.h"
#include "core/os/platform_name.h"

#include <cstdio>

namespace {

// A description is a few hundred bytes; a reply far beyond that is not one.
constexpr int64_t DESCRIPTION_LIMIT = 1024 * 1024;

Update_Checker* process_checker = nullptr;

} // namespace

Update_Checker::Update_Checker()
{
    thread = std::thread([this] { thread_main(); });
}

Update_Checker::~Update_Checker()
{
    stop();
}

void Update_Checker::request_check(const void* new_target, Delivery new_delivery)
{
    std::lock_guard<std::mutex> lock(mutex);
    target = new_target;
    deliver = std::move(new_delivery);
    if (!checking) {
        requested = true;
        checking = true; // busy from now, not from when the thread wakes
        cond.notify_all();
    }
}

void Update_Checker::forget_target(const void* old_target)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (target == old_target) {
        target = nullptr;
        deliver = nullptr;
    }
}

void Update_Checker::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
        stop_requested = true;
        cond.notify_all();
    }
    transfer_run.wake();
    if (thread.joinable())
        thread.join();
}

void Update_Checker::thread_main()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        cond.wait(lock, [this] { return requested || quit; });
        if (quit)
            return;
        requested = false;
        lock.unlock();
        const Update_Check_Result result = check();
        lock.lock();
        // Under the mutex, so a receiver that forgets itself is never
        // called afterwards, and a request made during the check (which
        // only changed the receiver) gets this result.
        if (target && !quit)
            deliver(result);
        target = nullptr;
        deliver = nullptr;
        checking = false;
    }
}

Update_Check_Result Update_Checker::check()
{
    Update_Check_Result result;
    Curl_Easy transfer = open_update_transfer(update_description_address(), &stop_requested);
    if (!transfer)
        return result;
    FILE* file = std::tmpfile();
    if (!file)
        return result;
    Curl_Body_Writer body(
        [file](const char* block, size_t size) { return std::fwrite(block, 1, size, file) == size; });
    // A reply past the limit ends the transfer as failed.
    body.attach(transfer.get(), &stop_requested, DESCRIPTION_LIMIT);
    const CURLcode code = transfer_run.run(transfer.get(), stop_requested);
    if (transfer_succeeded(transfer.get(), code) && body.written() > 0 && std::fflush(file) == 0) {
        Installer_List list;
        const bool well_formed = list.parse(file);
        const bool found = list.find(CORVID_PLATFORM_NAME, result.installer);
        // A document that breaks off still counts for what it said before.
        result.succeeded = well_formed || found;
    }
    std::fclose(file);
    return result;
}

Update_Checker& shared_update_checker()
{
    if (!process_checker)
        process_checker = new Update_Checker;
    return *process_checker;
}

Update_Checker* existing_update_checker()
{
    return process_checker;
}

void stop_shared_update_checker()
{
    delete process_checker; // stops and joins
    process_checker = nullptr;
}
