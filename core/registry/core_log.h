#pragma once
// The process-wide, in-memory log of formatted messages with a level.

#include <cstdarg>
#include <ctime>

struct Core_Log_Record {
    int level = 0;
    time_t time = 0;
    char* text = nullptr; // owned by the log
};

class Core_Log_Listener {
public:
    virtual ~Core_Log_Listener() = default;
    virtual void on_records_removed(int first, int last) = 0;
    virtual void on_record_added(Core_Log_Record* record) = 0;
};

// The longest text a record keeps, in bytes; longer texts are cut on a
// character boundary.
constexpr int CORE_LOG_TEXT_MAX = 511;

int core_log_append(int level, const char* fmt, va_list args);
int core_log(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int core_log_0x10(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x11(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x20(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x21(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x30(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x31(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x40(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int core_log_0x41(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

int core_log_set_listener(Core_Log_Listener* listener);
int core_log_count();
// Copies the record at `index` into `out` (the text stays owned by the log,
// valid until the record is removed). False, `out` untouched, when out of range.
bool core_log_get(int index, Core_Log_Record* out);
// Removes the records first..last that exist (a negative first counts from
// 0) and returns how many went. The listener hears of the range actually
// removed, and only when something was.
int core_log_remove(int first, int last);
void core_log_clear();
