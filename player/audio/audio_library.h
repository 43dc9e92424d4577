#pragma once
// SDL's audio subsystem, started by the first user and shut down by the
// last. Each successful start must be matched by one release.

// Starts SDL's audio subsystem when no user holds it and counts the
// caller. On failure prints "Could not initialize SDL - <reason>" to
// standard error and returns false (the caller is not counted).
bool start_audio_library();

// Uncounts one user; the last one shuts SDL down.
void release_audio_library();
