/*
 * Sends each log line to its sinks. The writers for single levels and for exceptions end in Write,
 * which masks the text and then passes it to the open captures, the log file and stderr. Sinks and
 * settings share one process-wide state guarded by one mutex. A LogCapture enters that state when
 * built and leaves it when destroyed, and Write appends directly to its entries.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/core/Secrets.h"

namespace eng {
namespace {

struct LogState {
    // Not recursive: code that runs while it is held must not log.
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Warning;
    bool stderrEnabled = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}

std::string Log::Quote(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue; // inside a code point
        // Tested at the start of a character, so a cut never splits one and a text of exactly
        // maxChars comes back whole. With maxChars 2, "abc" gives "ab...".
        if (chars++ == maxChars) return std::string(text.substr(0, i)) + "...";
    }
    return std::string(text);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

void Log::Exception(std::exception_ptr e) {
    if (!e) return;
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Write(LogLevel::Exception, ex.what());
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception");
    }
}

void Log::Write(LogLevel level, std::string_view raw) {
    // Masked once, ahead of every sink, so none of them receives the raw text.
    const std::string masked = Secrets::Mask(raw);
    const std::string_view text = masked;
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Captures and the file take all levels; the level threshold applies to stderr alone.
    for (LogCapture* c : s.captures)
        c->_entries.push_back({level, std::string(text)});
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        // Flushed per line, so lines already written survive if the process dies.
        std::fflush(s.file);
    }
    if (s.stderrEnabled && level >= s.stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file closes first, so when the new one fails to open, no file is left and the result
    // is false.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    // Removed by address, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int LogCapture::Count(LogLevel level) const {
    return int(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

} // namespace eng
