#include "tests/support/decode_cost.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <string>

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

namespace {

// A line "<field>: <n> kB" of /proc/self/status, in kilobytes; -1 when
// there is none.
long status_kb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

// Sets the peak resident memory back to what is resident now (Linux 4.0
// and later); false when it cannot.
bool reset_peak_memory()
{
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

} // namespace

Decode_Cost measure_decode(const std::function<bool()>& decode, Decode_Memory memory)
{
    if (memory == Decode_Memory::NEW_PAGES)
        malloc_trim(0);
    const bool peak_known = reset_peak_memory();
    const long resident = status_kb("VmRSS");
    const double started = thread_cpu_ms();
    Decode_Cost cost;
    cost.decoded = decode();
    cost.cpu_ms = thread_cpu_ms() - started;
    const long peak = status_kb("VmHWM");
    cost.memory_mb = peak_known && resident >= 0 && peak >= 0 ? static_cast<double>(peak - resident) / 1024.0 : -1;
    return cost;
}
