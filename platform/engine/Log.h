#pragma once
// The engine's log: levelled lines "t=<s> f=<n> LEVEL message" on standard error, capturable by tests.
// Every function may be called from any thread: lines are written whole, in one order, under one lock, and the
// "t=... f=..." stamp is the frame time the running world last published (never read from the world itself).
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);
bool ParseLogLevel(std::string_view text, LogLevel& out);

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Concatenates any streamable values: Str("level ", id, " has ", n, " stars").
template <typename... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Lines below this level are neither printed nor captured.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Turns printing to standard error on or off (captures still see every line).
    static void SetPrinting(bool print);

    // Errors logged since the counter was last reset; the runner's exit code uses it.
    static int ErrorCount();
    static void ResetErrorCount();

    // The "t=<unscaled seconds> f=<frame>" stamp of later lines; the running world publishes it each frame.
    static void SetFrameStamp(double unscaledSeconds, std::uint64_t frame);
};

// Collects every line logged while it lives (nested captures each see every line). Lines from any thread are
// collected; read the entries once the threads that log have stopped (or from the only thread that logs).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { m_entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> m_entries;
};

}  // namespace engine
