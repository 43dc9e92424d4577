#pragma once
// Reads a media file with FFmpeg's own file access, as the player's demux
// thread would, for tests that feed the engine's decoders.

#include <string>
#include <vector>

struct AVFormatContext;
struct AVPacket;
struct AVStream;
class Audio_Decoder;
class Video_Decoder;

class Media_File {
public:
    explicit Media_File(const std::string& path);
    ~Media_File();
    Media_File(const Media_File&) = delete;
    Media_File& operator=(const Media_File&) = delete;

    bool is_open() const { return format != nullptr; }
    const AVStream* video_stream() const; // null when there is none
    const AVStream* audio_stream() const;

    // The timestamps of every video packet in file order, read in a pass of
    // its own (the file is read from the start again afterwards).
    std::vector<int> video_times_ms();

    // Hands the next `packets` packets (all that are left when negative) to
    // their decoders (a null decoder skips its stream) and returns how many
    // a decoder refused.
    int feed(Video_Decoder* video, Audio_Decoder* audio, int packets = -1);

private:
    AVFormatContext* format = nullptr;
    int video_index = -1;
    int audio_index = -1;
};
