#include "app/updater/engine/installer_download.h"

#include "app/updater/engine/update_transfer.h"
#include "client/curl_transfer.h"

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
    if (!easy)
        return result;
    curl = easy.get();
    file = &target;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_curl_write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    const CURLcode code = transfer_run.run(curl, stop_requested);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl = nullptr;
    file = nullptr;

    result.status = status;
    if (write_failed)
        result.outcome = Installer_Outcome::CANNOT_WRITE;
    else if (too_long)
        result.outcome = Installer_Outcome::WRONG_SIZE;
    else if (status != 0 && (status < 200 || status > 299))
        result.outcome = Installer_Outcome::REFUSED;
    else if (code != CURLE_OK)
        result.outcome = Installer_Outcome::TRANSFER_FAILED;
    else
        result.outcome = Installer_Outcome::COMPLETE; // its size and digest are checked next
    return result;
}

size_t Installer_Download::on_curl_write(char* block, size_t size, size_t count, void* data)
{
    auto* download = static_cast<Installer_Download*>(data);
    const size_t bytes = size * count;
    if (download->stop_requested)
        return 0;
    if (!answer_is_success(download->curl))
        return 0; // an error page is not the installer: none of it is kept
    // More than the description announced cannot be the installer either,
    // and must not fill the disk.
    if (static_cast<int64_t>(bytes) > download->installer.filesize - download->file->size()) {
        download->too_long = true;
        return 0;
    }
    if (!download->file->write(block, bytes)) {
        download->write_failed = true;
        return 0;
    }
    if (download->events.on_bytes)
        download->events.on_bytes(static_cast<int64_t>(bytes));
    return bytes;
}
