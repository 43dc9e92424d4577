#include "tests/support/heard_play.h"

#include "tests/support/audio_driver.h"
#include "tests/support/temp_dir.h"

Heard_Play play_numbered_video_heard(const Numbered_Video& video, std::chrono::seconds limit)
{
    Temp_Dir directory;
    const std::string recording = directory / "heard.raw";
    Heard_Play heard;
    {
        Audio_Driver disk("disk", recording);
        // The device closes, and its file is complete, as the play stops.
        heard.play = play_numbered_video(video, limit);
    }
    heard.sound = hear_tone(read_recording(recording), numbered_tone_hz);
    return heard;
}
