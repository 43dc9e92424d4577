/*
 * Sets SDL's audio environment variables for the object's life and puts each one's earlier value,
 * or its absence, back at destruction. The constructor records all three before changing any, so
 * the destructor restores even those it left alone.
 */
#include "tests/support/audio_driver.h"

#include "player/audio/device_format.h"

#include <cstdlib>
#include <string>

namespace {

std::optional<std::string> current(const char* name)
{
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

Audio_Driver::Audio_Driver(const std::string& name, const std::string& disk_file)
    : previous_driver(current("SDL_AUDIODRIVER")), previous_file(current("SDL_DISKAUDIOFILE")),
      previous_delay(current("SDL_DISKAUDIODELAY"))
{
    setenv("SDL_AUDIODRIVER", name.c_str(), 1);
    if (!disk_file.empty()) {
        setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
        // In whole ms, as SDL waits; its own default is 150 ms a buffer.
        const int buffer_ms = device_buffer_frames * 1000 / device_sample_rate;
        setenv("SDL_DISKAUDIODELAY", std::to_string(buffer_ms).c_str(), 1);
    }
}

Audio_Driver::~Audio_Driver()
{
    restore("SDL_AUDIODRIVER", previous_driver);
    restore("SDL_DISKAUDIOFILE", previous_file);
    restore("SDL_DISKAUDIODELAY", previous_delay);
}
