#pragma once
// The format of the one audio device, and of every audio player's ring:
// decoded sound is converted to it before it is stored.

constexpr int device_sample_rate = 44100;
constexpr int device_channels = 2;
constexpr int device_frame_bytes = 2 * device_channels; // signed 16-bit samples
constexpr int device_buffer_frames = 1024;
