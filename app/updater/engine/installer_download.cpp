/*
 * Runs one installer download on its own thread: run() opens the target file, lets transfer()
 * stream the body into it, then keeps or discards the file and reports the result once through
 * on_finished. stop_requested is shared by the thread and the transfer, so stop() can end a
 * running download and have it reported as STOPPED.
 */
#include "app/updater/engine/installer_download.h"

#include "app/updater/engine/update_transfer.h"
#include "client/curl_body_writer.h"
#include "client/curl_transfer.h"

#include <algorithm>

Installer_Download::Installer_Download(Installer_Download_Events events)
    : events(std::move(events))
{
}

Installer_Download::~Installer_Download()
{
    stop();
}

void Installer_Download::start()
{
    if (!thread.joinable())
        thread = std::thread([this] { run(); });
}

void Installer_Download::stop()
{
    // The flag is set before the wake so that the woken transfer finds it set.
    stop_requested = true;
    transfer_run.wake();
    if (thread.joinable())
        thread.join();
}

void Installer_Download::run()
{
    Installer_Download_Result result;
    Installer_File target(path);
    if (!target.open())
        result.outcome = Installer_Outcome::CANNOT_WRITE;
    else
        result = transfer(target);
    // A stop outranks every other outcome, even a finished transfer, so a stopped download's file
    // is always discarded.
    if (stop_requested)
        result.outcome = Installer_Outcome::STOPPED;
    if (result.outcome == Installer_Outcome::COMPLETE)
        result.outcome = target.keep(installer.filesize, installer.sha256);
    else
        target.discard();
    if (events.on_finished)
        events.on_finished(result);
}

Installer_Download_Result Installer_Download::transfer(Installer_File& target)
{
    Installer_Download_Result result;
    Curl_Easy easy = open_update_transfer(installer.url, &stop_requested);
    // Without a handle the default result is returned: TRANSFER_FAILED with status 0.
    if (!easy)
        return result;
    CURL* curl = easy.get();
    Curl_Body_Writer body([&](const char* block, size_t size) {
        if (!target.write(block, size))
            return false;
        if (events.on_bytes)
            events.on_bytes(static_cast<int64_t>(size));
        return true;
    });
    // More than the description announced cannot be the installer either
    // (and a description without a size allows nothing).
    body.attach(curl, &stop_requested, std::max<int64_t>(installer.filesize, 0));
    const CURLcode code = transfer_run.run(curl, stop_requested);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);

    result.status = status;
    // The first matching cause wins; for example, a 404 answer together with a curl error gives
    // REFUSED with status 404.
    if (body.write_failed())
        result.outcome = Installer_Outcome::CANNOT_WRITE;
    else if (body.too_long())
        result.outcome = Installer_Outcome::WRONG_SIZE;
    else if (status != 0 && (status < 200 || status > 299))
        result.outcome = Installer_Outcome::REFUSED;
    else if (code != CURLE_OK)
        result.outcome = Installer_Outcome::TRANSFER_FAILED;
    else
        result.outcome = Installer_Outcome::COMPLETE; // its size and digest are checked next
    return result;
}
