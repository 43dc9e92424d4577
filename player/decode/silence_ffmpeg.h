#pragma once
// FFmpeg's messages go nowhere: what it would say of a broken stream or
// picture is no message for the user.

// Silences them once for the process; safe to call from any thread.
void silence_ffmpeg();
