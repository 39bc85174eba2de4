#pragma once
// Engine log: fixed-text lines at four levels, to stderr (warning and above),
// to an optional log file, and to any open LogCapture (tests). Registered
// secrets (Secrets.h) are written as "***" everywhere.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

// One recorded line.
struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Writing
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logs an exception's what() at exception level.
    static void Exception(const std::exception& e);
    // Logs a caught exception of any type (std::current_exception() or a stored one).
    static void Exception(std::exception_ptr e);
    static void Write(LogLevel level, std::string_view text);

    // Sinks
    // Opens (appends to) a log file that receives every line; empty path closes it.
    static bool SetFile(const std::string& path);
    // Lowest level copied to stderr (default Warning).
    static void SetStderrLevel(LogLevel level);
    // Suppresses stderr output entirely (tests that expect errors).
    static void SetStderrEnabled(bool enabled);

    static const char* LevelName(LogLevel level);

    // Quoting outside data (stored texts, file values) in a line: at most the first maxChars characters
    // (UTF-8 code points), followed by "..." when cut, so one huge value cannot flood the log.
    static constexpr size_t QuoteChars = 200;
    static std::string Quote(std::string_view text, size_t maxChars = QuoteChars);

    // Runs f; a throw is logged at exception level and goes no further. False when it threw.
    // Callbacks of game code go through this so one failure never takes the frame down.
    template <class F>
    static bool Guarded(F&& f) {
        try {
            f();
            return true;
        } catch (...) {
            Exception(std::current_exception());
            return false;
        }
    }
};

// Records every line written while it is alive (nested captures all record).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // True when a line with exactly this level and text was written.
    bool Has(LogLevel level, std::string_view text) const;
    // Number of lines at the given level.
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

} // namespace eng
