#pragma once
// What one decode costs: the CPU time of the thread that runs it (not the
// wall clock, so other work on the machine does not count against it)
// and the growth of the process's resident memory at its peak.

#include <functional>

struct Decode_Cost {
    double cpu_ms = 0;
    double memory_mb = 0; // negative when the peak cannot be read
    bool decoded = false;
};

// Where the decode's memory comes from: pages given back to the system
// first, so that it touches all of its memory anew, as the first decode of
// a thread does (the costliest, page faults counting as CPU time); or
// whatever earlier decodes left free.
enum class Decode_Memory { NEW_PAGES, REUSED };

// The CPU time this thread has used, in milliseconds.
double thread_cpu_ms();

// Runs `decode` once on this thread and measures it; `decoded` is what it
// returned.
Decode_Cost measure_decode(const std::function<bool()>& decode, Decode_Memory memory = Decode_Memory::NEW_PAGES);
