#include "tests/support/heard_play.h"

#include "tests/support/audio_driver.h"
#include "tests/support/temp_dir.h"

#include <functional>

namespace {

// `play` run with SDL's disk driver, and what its device was given.
Heard_Play hear_play(const std::function<Numbered_Play()>& play)
{
    Temp_Dir directory;
    const std::string recording = directory / "heard.raw";
    Heard_Play heard;
    {
        Audio_Driver disk("disk", recording);
        // The device closes, and its file is complete, as the play stops.
        heard.play = play();
    }
    heard.sound = hear_tone(read_recording(recording), numbered_tone_hz);
    return heard;
}

} // namespace

Heard_Play play_numbered_video_heard(const Numbered_Video& video, std::chrono::seconds limit)
{
    return hear_play([&] { return play_numbered_video(video, limit); });
}

Heard_Play play_numbered_address_heard(const Numbered_Video& video, const std::string& address,
                                       std::chrono::seconds limit)
{
    return hear_play([&] { return play_numbered_address(video, address, limit); });
}
