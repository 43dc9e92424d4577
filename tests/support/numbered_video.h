#pragma once
// Files whose pictures carry their own number, played by the player's
// engine on a screen that reads the number of each picture drawn and the
// sound clock at that moment: how a play's pictures follow its sound, for
// the sync and timeline tests and their benchmark.

#include "player/video/picture_sink.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Media_Clock;

// Pictures a second, unless a layout says otherwise.
constexpr int numbered_frame_rate = 30;
// The files' sound: one pure tone.
constexpr int numbered_tone_hz = 440;
// A stand of the clock this long or longer is noted apart (Clock_Readings).
constexpr int long_stand_ms = 1000;

// How a file's pictures are coded: Sorenson H.263, each picture stored in
// its order, or H.264 with B-frames, stored out of the order they are shown
// in, each FLV tag with its composition time.
enum class Numbered_Codec { sorenson, h264_b_frames };

// Where a file's pictures and sound lie, in seconds of the file.
struct Numbered_Layout {
    double seconds = 3;       // the last picture's end
    double pictures_from = 0; // the first picture
    double sound_from = 0;
    double sound_to = 3;
    double gap_from = 0; // no sound from here to gap_to (equal: no gap)
    double gap_to = 0;
    int frame_rate = numbered_frame_rate;
    // No picture written from here to pictures_gap_to (equal: none left
    // out): the one before stands still.
    double pictures_gap_from = 0;
    double pictures_gap_to = 0;
    // Of the pictures, only every this many-th written: a slide show.
    int one_picture_in = 1;
    // The first picture's number, the others counting on from it: a piece
    // of a file joined from pieces, numbered on from the piece before.
    int first_number = 0;
    // H.264: a key picture every second, exactly (no scene cuts), and three
    // B-frames between the others, always.
    Numbered_Codec codec = Numbered_Codec::sorenson;
};

struct Numbered_Video {
    std::string path; // empty when ffmpeg could not make it
    int pictures = 0; // written in the file
    int frame_rate = numbered_frame_rate;
    // When its pictures start, in ms from the file's start (the earliest
    // start of its streams): not only the layout's, as the muxer may shift
    // every stream by the mp3 encoder's priming samples.
    int start_ms = -1;
    int first_number = 0; // the first picture's
};

// 320x240 pictures with mp3 sound (44100 Hz stereo), laid out as `layout`
// says: the picture N after the first shows first_number + N in binary as
// black and white stripes, its low eight bits in the upper half, the next
// eight in the lower.
Numbered_Video make_numbered_video(const std::string& path, const Numbered_Layout& layout);

// The default layout (3 s, sound over all of it), made once per process.
const Numbered_Video& numbered_video();

// When the file's first picture lies, in ms from the file's start: FFmpeg's
// start of its video stream less the start of the whole file. -1 when it
// cannot be read.
int first_picture_ms(const std::string& path);

// How long the file's sound lasts as its decoder gives it: every sample
// decoded, the encoder's priming and padding too, at its rate, in ms. -1
// when it cannot be decoded.
double decoded_sound_ms(const std::string& path);

// The number a picture carries: its stripes read from `rgb` (3 bytes a
// pixel, rows without padding), at any size.
int picture_number(const std::uint8_t* rgb, int width, int height);

// The number of every picture of the file, decoded in the order they are
// shown. Empty when the file's pictures cannot be decoded.
std::vector<int> decoded_picture_numbers(const std::string& path);

// Picture `number`'s time in the file, in ms from the file's start, as its
// content goes: from the first picture's time and the rate of the pictures.
int picture_time_ms(int number, int start_ms, int frame_rate);

struct Shown_Picture {
    int number;
    std::int64_t clock_ms;
    // The picture's time in the file minus the clock. Its time goes by its
    // number, as its content does where a file's timestamps jump or step.
    int ahead_ms;
    int width;
    int height;
};

// Reads each picture's number and the clock when it is drawn.
class Numbered_Screen : public Picture_Sink {
public:
    explicit Numbered_Screen(int start_ms, int frame_rate = numbered_frame_rate)
        : start_ms(start_ms), frame_rate(frame_rate)
    {
    }
    void watch(Media_Clock* clock) { this->clock = clock; }

    void draw_picture(const std::uint8_t* pixels, int width, int height, bool) override;
    std::vector<Shown_Picture> pictures();

private:
    const int start_ms;
    const int frame_rate;
    Media_Clock* clock = nullptr;
    std::mutex mutex;
    std::vector<Shown_Picture> shown;
};

// The clock, read every millisecond or so while a play runs: how often it
// went back from one reading to the next, and by how much at most; and how
// long it stood, giving the same reading.
struct Clock_Readings {
    int reads = 0;
    int steps_back = 0;
    std::int64_t largest_step_back_ms = 0;
    std::int64_t first_back_from_ms = 0; // the first step back: from this reading
    std::int64_t first_back_to_ms = 0;   // to this
    // Stands count from the clock's first move away from its first reading
    // on (a play over http waits for data before its clock starts). A stand
    // lasts the wall time it surely did: from just after the reading that
    // first gave its value to just before the last that gave it, so the
    // sampler's own delays never lengthen it. One still going on when the
    // sampling stops counts as long as it has lasted.
    std::int64_t longest_stand_ms = 0;
    std::int64_t longest_stand_at_ms = -1; // the clock during it; -1: none
    // The clock during the first stand of long_stand_ms or longer; -1: none.
    std::int64_t first_long_stand_at_ms = -1;
};

struct Numbered_Play {
    bool ended = false; // by itself, within the limit
    int opened = 0;     // reports of an opened stream
    std::vector<std::uint64_t> ended_generations;
    std::uint64_t generation = 0; // of the play asked for
    std::vector<Shown_Picture> shown;
    int presented = 0; // the video player's counts at the end: shown or dropped
    int dropped = 0;
    Clock_Readings clock; // from the play asked for to its end (or the limit)
};

// Plays `video` to its end (or `limit`) in an engine of its own, heard as
// the panel's player is, then stops.
Numbered_Play play_numbered_video(const Numbered_Video& video, std::chrono::seconds limit);
// The same from `address`, which serves `video`: an http address is read
// through the engine's stream cache, as the panel's plays are.
Numbered_Play play_numbered_address(const Numbered_Video& video, const std::string& address,
                                    std::chrono::seconds limit);

// Whether a picture `ahead_ms` ahead of the sound is within [-10, +20] ms.
bool shown_in_time(int ahead_ms);
