#include "tests/support/heard_sound.h"

#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr int rate = 44100;
// A frame whose samples are all this near zero is silent: -60 dBFS, far
// under any tone, far over any rounding.
constexpr int quiet = 32;
// Silence this long between two sounds is a break: a tone lingers near
// zero for one sample at a time only.
constexpr long min_silence_frames = rate * 5 / 1000;
// The encoder's own edges (an mp3 frame of 1152 samples rings at a sound's
// start and end) are not judged for cuts.
constexpr long edge_frames = 1152;
// A frame that breaks the tone's recurrence by more than this share of its
// amplitude is a cut. Clean mp3 of a tone stays under 0.2%; a jump of its
// phase by 0.1 radian puts up to 10% here.
constexpr double cut_share = 0.03;
// The frames of one cut disturb the recurrence over a few samples.
constexpr long one_cut_frames = rate / 100;

int to_ms(long frames)
{
    return static_cast<int>(frames * 1000 / rate);
}

struct Stretch {
    long from;
    long to; // one past its last frame
};

class Tone_Recording {
public:
    Tone_Recording(const std::vector<std::int16_t>& samples, int tone_hz)
        : samples(samples), frames(static_cast<long>(samples.size() / 2)),
          recurrence(2 * std::cos(2 * M_PI * tone_hz / rate))
    {
    }

    Heard_Sound hear()
    {
        Heard_Sound heard;
        long first = 0;
        while (first < frames && silent(first))
            ++first;
        long last = frames - 1;
        while (last > first && silent(last))
            --last;
        if (first >= frames)
            return heard;
        heard.first_ms = to_ms(first);
        heard.last_ms = to_ms(last);

        const std::vector<Stretch> silences = silences_within(first, last);
        long silent_frames = 0;
        for (const Stretch& silence : silences) {
            heard.breaks.push_back({Sound_Break::Kind::silence, to_ms(silence.from), to_ms(silence.to - silence.from)});
            silent_frames += silence.to - silence.from;
        }
        heard.sound_ms = to_ms(last + 1 - first - silent_frames);

        // Cuts within each stretch of sound, away from its edges.
        const double threshold = cut_share * amplitude(first, last, silences);
        long from = first;
        for (std::size_t i = 0; i <= silences.size(); ++i) {
            const long to = i < silences.size() ? silences[i].from : last + 1;
            for (long cut : cuts(from + edge_frames, to - edge_frames, threshold))
                heard.breaks.push_back({Sound_Break::Kind::cut, to_ms(cut), 0});
            if (i < silences.size())
                from = silences[i].to;
        }
        std::sort(heard.breaks.begin(), heard.breaks.end(),
                  [](const Sound_Break& a, const Sound_Break& b) { return a.at_ms < b.at_ms; });
        return heard;
    }

private:
    std::int16_t sample(long frame, int channel) const { return samples[2 * frame + channel]; }

    bool silent(long frame) const
    {
        return std::abs(sample(frame, 0)) <= quiet && std::abs(sample(frame, 1)) <= quiet;
    }

    std::vector<Stretch> silences_within(long first, long last) const
    {
        std::vector<Stretch> found;
        long frame = first;
        while (frame <= last) {
            long end = frame;
            while (end <= last && silent(end))
                ++end;
            if (end - frame >= min_silence_frames)
                found.push_back({frame, end});
            frame = end + 1;
        }
        return found;
    }

    // The tone's peak, from its power: a stray spike does not raise it.
    double amplitude(long first, long last, const std::vector<Stretch>& silences) const
    {
        double power = 0;
        long counted = 0;
        std::size_t next_silence = 0;
        for (long frame = first; frame <= last; ++frame) {
            if (next_silence < silences.size() && frame >= silences[next_silence].from) {
                frame = silences[next_silence++].to - 1;
                continue;
            }
            const double value = sample(frame, 0);
            power += value * value;
            ++counted;
        }
        return counted ? std::sqrt(2 * power / static_cast<double>(counted)) : 0;
    }

    // Where s[n+1] = 2cos(w)s[n] - s[n-1], which a pure tone keeps, fails.
    std::vector<long> cuts(long from, long to, double threshold) const
    {
        std::vector<long> found;
        for (long frame = std::max(from, 1L); frame + 1 < std::min(to, frames); ++frame) {
            for (int channel = 0; channel < 2; ++channel) {
                const double residual = sample(frame + 1, channel) - recurrence * sample(frame, channel)
                    + sample(frame - 1, channel);
                if (std::fabs(residual) > threshold) {
                    found.push_back(frame);
                    frame += one_cut_frames;
                    break;
                }
            }
        }
        return found;
    }

    const std::vector<std::int16_t>& samples;
    const long frames;
    const double recurrence;
};

} // namespace

Heard_Sound hear_tone(const std::vector<std::int16_t>& samples, int tone_hz)
{
    return Tone_Recording(samples, tone_hz).hear();
}

std::vector<std::int16_t> read_recording(const std::string& path)
{
    const std::string bytes = read_file(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::string describe_breaks(const std::vector<Sound_Break>& breaks)
{
    if (breaks.empty())
        return "none";
    std::ostringstream text;
    for (const Sound_Break& found : breaks) {
        if (&found != breaks.data())
            text << ", ";
        if (found.kind == Sound_Break::Kind::silence)
            text << "silence of " << found.length_ms << " ms at " << found.at_ms << " ms";
        else
            text << "cut at " << found.at_ms << " ms";
    }
    return text.str();
}
