/*
 * Holds every log record in one process-wide vector guarded by a mutex. Each entry point formats
 * its message, cuts it to CORE_LOG_TEXT_MAX bytes and appends a heap-allocated record. One
 * optional listener hears of additions and removals. It is called after the mutex is released, so
 * it may call back into the log. Records and their texts stay until core_log_remove or
 * core_log_clear frees them.
 */
#include "core/registry/core_log.h"

#include "core/text/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// `records` owns each record and its text; `listener` is not owned and may be null.
struct Core_Log {
    std::mutex mutex;
    std::vector<Core_Log_Record*> records;
    Core_Log_Listener* listener = nullptr;
};

// Never destroyed: threads may still log while the process exits.
Core_Log& the_log()
{
    static Core_Log* log = new Core_Log;
    return *log;
}

void delete_record(Core_Log_Record* record)
{
    delete[] record->text;
    delete record;
}

} // namespace

int core_log_append(int level, const char* fmt, va_list args)
{
    // vsnprintf consumes the va_list it is given, so a copy measures the length and the original
    // then writes the text.
    va_list measure;
    va_copy(measure, args);
    int wanted = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    // A negative length from a format error gives an empty text. The +1 gives vsnprintf room for
    // its terminating null, which std::string keeps past size(). For example, "%d items" with 12
    // gives wanted 8, a string of 8 bytes and a buffer of 9.
    std::string formatted(wanted > 0 ? wanted : 0, '\0');
    if (wanted > 0)
        std::vsnprintf(formatted.data(), formatted.size() + 1, fmt, args);
    const std::string text = utf8_cut(formatted, CORE_LOG_TEXT_MAX);
    const size_t length = text.size();

    auto* record = new Core_Log_Record;
    record->level = level;
    record->time = std::time(nullptr);
    record->text = new char[length + 1];
    std::memcpy(record->text, text.data(), length);
    record->text[length] = '\0';

    Core_Log& log = the_log();
    Core_Log_Listener* listener;
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        log.records.push_back(record);
        // The listener is read under the lock but called after the lock is released.
        listener = log.listener;
    }
    if (listener)
        listener->on_record_added(record);
    return 1;
}

// Defines one function per listed level, core_log_0x10 to core_log_0x41, each passing its
// arguments to core_log_append with the level in its name.
#define CORE_LOG_AT(level)                                                    \
    int core_log_##level(const char* fmt, ...)                                \
    {                                                                         \
        va_list args;                                                         \
        va_start(args, fmt);                                                  \
        int result = core_log_append(level, fmt, args);                       \
        va_end(args);                                                         \
        return result;                                                        \
    }
CORE_LOG_AT(0x10)
CORE_LOG_AT(0x11)
CORE_LOG_AT(0x20)
CORE_LOG_AT(0x21)
CORE_LOG_AT(0x30)
CORE_LOG_AT(0x31)
CORE_LOG_AT(0x40)
CORE_LOG_AT(0x41)
#undef CORE_LOG_AT

int core_log(int level, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int result = core_log_append(level, fmt, args);
    va_end(args);
    return result;
}

int core_log_set_listener(Core_Log_Listener* listener)
{
    Core_Log& log = the_log();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.listener = listener;
    return 1;
}

int core_log_count()
{
    Core_Log& log = the_log();
    std::lock_guard<std::mutex> lock(log.mutex);
    return static_cast<int>(log.records.size());
}

bool core_log_get(int index, Core_Log_Record* out)
{
    Core_Log& log = the_log();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (index < 0 || index >= static_cast<int>(log.records.size()))
        return false;
    *out = *log.records[index];
    return true;
}

int core_log_remove(int first, int last)
{
    Core_Log& log = the_log();
    Core_Log_Listener* listener;
    int count;
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        // With 5 records, remove(-3, 9) clamps to 0..4 and removes 5. remove(3, 1) gives count 0
        // and returns before any listener call.
        first = std::max(first, 0);
        last = std::min(last, static_cast<int>(log.records.size()) - 1);
        count = last >= first ? last - first + 1 : 0;
        if (count == 0)
            return 0;
        auto begin = log.records.begin() + first;
        // Records are freed before their pointers leave the vector, both under the lock, so no
        // other thread sees a freed record.
        std::for_each(begin, begin + count, delete_record);
        log.records.erase(begin, begin + count);
        listener = log.listener;
    }
    // The listener receives the clamped bounds, not the ones asked for.
    if (listener)
        listener->on_records_removed(first, last);
    return count;
}

void core_log_clear()
{
    Core_Log& log = the_log();
    std::lock_guard<std::mutex> lock(log.mutex);
    // Unlike core_log_remove, clearing tells no listener.
    std::for_each(log.records.begin(), log.records.end(), delete_record);
    log.records.clear();
}
