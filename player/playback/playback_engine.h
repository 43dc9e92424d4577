#pragma once
// player/playback: one player's playback without a window.
//
// The audio and video paths and a demux thread that resolves a video page,
// opens the requested stream, reads ahead as far as its streams need, feeds
// its packets to the decoders on the file's one timeline and, at the
// stream's end, lets the queued pictures and sound play out. The panel
// drives it from the GUI thread; the queries are safe from any thread.

#include "player/audio/audio_decoder.h"
#include "player/audio/audio_player.h"
#include "player/playback/file_timeline.h"
#include "player/playback/read_ahead.h"
#include "player/playback/stream_gate.h"
#include "player/video/video_decoder.h"
#include "player/video/video_player.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
struct AVFormatContext;
}
class Http_Stream_Cache;
class Picture_Sink;
class YouTube_Client;

class Playback_Engine {
public:
    struct Reports {
        // On the demux thread, with the engine's lock held, so no stop comes
        // between the open and this report: the stream opened, its sound
        // paused when a pause came while it loaded. Must not wait for any
        // thread.
        std::function<void(bool paused)> opened;
        // On the demux thread, holding no lock: play `generation` ended by
        // itself (played to its end, failed while reading, or did not
        // open). The owner stops the engine from its own thread.
        std::function<void(std::uint64_t generation)> ended;
    };

    Playback_Engine(Picture_Sink* screen, Reports reports);
    ~Playback_Engine(); // shut_down()

    Playback_Engine(const Playback_Engine&) = delete;
    Playback_Engine& operator=(const Playback_Engine&) = delete;

    // Hands the address to the demux thread without waiting; a newer
    // request replaces one not taken yet. A video page (`is_page`) is
    // resolved into its stream address first, on the demux thread. Returns
    // the play's generation.
    std::uint64_t request_play(const std::string& address, bool is_page = false);

    // Ends the play: a request not taken yet is dropped, a page resolution,
    // an open or a read in progress is interrupted, the decoders and players
    // close. Returns once the demux thread is idle and the stream is closed;
    // harmless when nothing plays.
    void stop();

    // stop(), then ends the demux thread; nothing plays afterwards.
    void shut_down();

    // True whenever no stream is read: from construction, and from the end
    // of a play (stopped, played out, failed) to the next successful open.
    bool is_reading_stopped();
    // True from a request until its stream has opened or the play ended:
    // the page is resolved or the stream opened meanwhile.
    bool is_loading();

    // The sound of the open stream pauses and resumes; a play still loading
    // remembers the pause and opens paused.
    void pause();
    void resume();
    bool is_paused();

    // The size pictures are shown at; a paused stream's still picture is
    // drawn again at once. A size out of bounds changes nothing.
    void set_output_size(int width, int height);

    Audio_Player& audio() { return audio_player; }
    Video_Player& video() { return video_player; }
    const Video_Decoder& pictures() const { return video_decoder; }

    // ms of sound played, -1 without a known duration.
    int get_play_time();
    // s of the open stream; 0 when none is open.
    int get_duration() const { return duration.load(); }
    // The stream cache's counters; -1 without a cache (local file, stopped).
    std::int64_t get_received_bytes();
    std::int64_t get_content_length();

private:
    void demux_thread_main();
    void play_stream(const std::string& address, bool is_page);
    bool resolve_page(const std::string& page_url, std::string& stream_url);
    bool open_stream(const std::string& url, const std::shared_ptr<Http_Stream_Cache>& cache);
    bool open_paths();
    void read_loop();
    void play_out();
    bool played_out();
    void close_paths();
    void close_stream();

    Audio_Player audio_player;
    Video_Player video_player;
    Stream_Gate stream_gate;
    Video_Decoder video_decoder;
    Audio_Decoder audio_decoder;
    Read_Ahead read_ahead;
    Reports reports;

    // The engine's lock. Never held while FFmpeg reads or the read-ahead
    // waits for room: a stop takes it while the demux thread is blocked,
    // and wakes the read-ahead to free it.
    std::mutex mutex;
    // A request came, the demux thread went idle, a stop or quit began.
    std::condition_variable changed;
    std::string request_url;
    bool request_is_page = false;
    bool request_pending = false;
    std::uint64_t request_generation = 0;
    std::uint64_t taken_generation = 0;
    bool idle = false;
    bool quitting = false;
    // A stop came for the play in progress. Written under the lock; also
    // read without it by the demux loop, the stream's reads, FFmpeg's waits
    // and the page resolution.
    std::atomic<bool> cancelled{false};
    bool reading_stopped = true;
    bool loading = false;
    bool open_paused = false;        // a pause came while the play loaded
    bool audio_library_held = false; // this engine counts as an SDL user

    // The demux thread's own while a play runs.
    AVFormatContext* format_context = nullptr;
    int video_stream_index = -1;
    int audio_stream_index = -1;
    File_Timeline timeline;

    // The client resolving the page of the play in progress, under the
    // engine's lock; `cancelled` is its stop flag.
    YouTube_Client* page_client = nullptr;

    // The open stream's cache, for stop and the queries: under its own
    // short lock, since a query must never wait for a stop.
    std::mutex cache_mutex;
    std::shared_ptr<Http_Stream_Cache> stream_cache;

    std::atomic<int> duration{0};
    std::thread demux_thread; // started once everything else is made
};
