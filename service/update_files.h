#pragma once
// The maker's update host: "/update.xml", a description that offers a newer
// Corvid, and the installer it names. By default the installer is a file
// (the test installer the build makes) and the description is made from
// it, with its size and SHA-256 digest; test hooks replace either.

#include "service/service_message.h"

#include <mutex>
#include <optional>
#include <string>

class Update_Files {
public:
    // Where the installer lies on the host.
    static constexpr const char* INSTALLER_PATH = "/downloads/corvid-0.6.0-linux-installer";

    explicit Update_Files(std::string installer_file);

    void set_description(const std::string& document);
    void set_installer(const std::string& bytes);
    void clear(); // back to the defaults

    // Answers the update host's addresses; false for any other.
    bool answer(const Service_Request& request, Service_Reply& reply) const;

private:
    std::string installer_bytes() const; // under the mutex

    const std::string installer_file;
    mutable std::mutex mutex;
    std::optional<std::string> description;
    std::optional<std::string> installer;
};
