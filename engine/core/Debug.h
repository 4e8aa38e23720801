#pragma once
// The log every subsystem writes to. Tests swap the sink to assert exact texts.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

// Limits of the log itself, so that a flood from outside cannot fill it.
struct LogLimits {
    // Longer messages are cut here (at a character boundary) with their full length noted.
    size_t maxMessageBytes = 1024;
    // A source that may repeat a warning per message writes at most one this
    // often; the next one written tells how many were held back.
    double repeatSeconds = 1.0;
};

class Debug {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view where, std::string_view what);
    // Warnings and errors that outside input can repeat at any rate (one per
    // message, per connection): throttled per source (a fixed name such as
    // "Room: calls"), see LogLimits.
    static void LogWarningFrom(std::string_view source, std::string_view message);
    static void LogErrorFrom(std::string_view source, std::string_view message);

    static void SetLimits(LogLimits limits);
    static LogLimits Limits();
    // Outside text made safe to log or echo on one line: control characters
    // escaped (\n, \xNN), cut after maxLength bytes (at a character boundary) with "...".
    static std::string Printable(std::string_view text, size_t maxLength = 100);

    // Installs a sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void Write(LogType type, std::string_view message);
    // Write with `note` after the message once it is cut to the limit.
    static void WriteNoted(LogType type, std::string_view message, std::string_view note);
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

    // A copy: other threads may still be logging.
    std::vector<Entry> entries() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Debug::Sink previous_;
};

} // namespace engine
