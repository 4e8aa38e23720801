#pragma once
// The log every subsystem writes to. Tests swap the sink to assert exact texts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

class Debug {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view where, std::string_view what);
    // Outside text made safe to log or echo on one line: control characters
    // escaped (\n, \xNN), cut after maxLength bytes (at a character boundary) with "...".
    static std::string Printable(std::string_view text, size_t maxLength = 100);

    // Installs a sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void Write(LogType type, std::string_view message);
};

// Collects every message written while it lives (and still forwards nothing to stderr).
class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    std::vector<std::string> Texts() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    Debug::Sink previous_;
};

} // namespace engine
