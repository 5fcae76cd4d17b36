/*
 * Sends each log line to the live captures and to standard error, through one process-wide state
 * behind one mutex. Write counts errors, drops lines below the minimum level, then hands the rest
 * to the captures and, if printing is on, to stderr. A LogCapture enters its address in that state
 * when built and takes it out when destroyed, so Write can append to it from any thread in
 * between.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool print = true;
    int errors = 0;
    double stampSeconds = 0;
    std::uint64_t stampFrame = 0;
    std::vector<LogCapture*> captures;
};

// Built on first use, so code running during static initialisation can already log.
LogState& LogStateOf() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

// Matches the exact lower-case names; `out` keeps its value when the result is false.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    if (text == "debug") out = LogLevel::Debug;
    else if (text == "info") out = LogLevel::Info;
    else if (text == "warning") out = LogLevel::Warning;
    else if (text == "error") out = LogLevel::Error;
    else return false;
    return true;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = LogStateOf();
    // Ad networks may log from their own threads.
    std::lock_guard lock(s.mutex);
    // Counted ahead of the level and print checks, so silencing the output leaves the error count
    // right.
    if (level == LogLevel::Error) ++s.errors;
    if (level < s.minimum) return;
    // Each capture gets its own copy of the text, since the caller's view may not outlive this
    // call.
    for (LogCapture* capture : s.captures) capture->m_entries.push_back({level, std::string(message)});
    if (s.print) {
        // A string_view need not end in a null, so the length is passed along. A line reads like
        // "t=1.500 f=90 ERROR text".
        std::fprintf(stderr, "t=%.3f f=%llu %s %.*s\n", s.stampSeconds, static_cast<unsigned long long>(s.stampFrame),
                     ToString(level), static_cast<int>(message.size()), message.data());
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    // The mutex is not recursive: calling another Log function while holding it would deadlock.
    std::lock_guard lock(LogStateOf().mutex);
    LogStateOf().minimum = level;
}

LogLevel Log::MinimumLevel() {
    std::lock_guard lock(LogStateOf().mutex);
    return LogStateOf().minimum;
}

void Log::SetPrinting(bool print) {
    std::lock_guard lock(LogStateOf().mutex);
    LogStateOf().print = print;
}

int Log::ErrorCount() {
    std::lock_guard lock(LogStateOf().mutex);
    return LogStateOf().errors;
}

void Log::ResetErrorCount() {
    std::lock_guard lock(LogStateOf().mutex);
    LogStateOf().errors = 0;
}

// Both values change under one lock, so no line pairs the time of one frame with the number of
// another.
void Log::SetFrameStamp(double unscaledSeconds, std::uint64_t frame) {
    std::lock_guard lock(LogStateOf().mutex);
    LogStateOf().stampSeconds = unscaledSeconds;
    LogStateOf().stampFrame = frame;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogStateOf().mutex);
    LogStateOf().captures.push_back(this);
}

// Taking the lock waits for a Write in progress; after that none can reach the entries about to be
// destroyed.
LogCapture::~LogCapture() {
    std::lock_guard lock(LogStateOf().mutex);
    auto& list = LogStateOf().captures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

// Level and text must match in the same entry; an empty text matches any entry of that level.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
