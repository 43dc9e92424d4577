#pragma once
// SDL's audio driver chosen for the life of the object (SDL reads it when
// its audio starts); the one set before comes back after.

#include <optional>
#include <string>

class Audio_Driver {
public:
    // `disk_file`: where the "disk" driver writes, a buffer's length after
    // the one before, as a device plays; empty leaves it as it is.
    explicit Audio_Driver(const std::string& name, const std::string& disk_file = "");
    ~Audio_Driver();
    Audio_Driver(const Audio_Driver&) = delete;
    Audio_Driver& operator=(const Audio_Driver&) = delete;

private:
    std::optional<std::string> previous_driver;
    std::optional<std::string> previous_file;
    std::optional<std::string> previous_delay;
};
