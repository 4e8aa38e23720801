/*
 * Cuts, throttles and delivers log messages to one process-wide sink, or to stderr when none is
 * set. The per-source calls pass through WriteFrom, which drops repeats and counts them; what
 * remains reaches WriteNoted, the one place that cuts text and calls the sink. One mutex guards
 * the limits and the repeat table, another the sink itself, and the first is released before a
 * message is written. LogCapture sits on top as a sink that stores messages until it is destroyed.
 */
#include "engine/core/Debug.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/CallOutcome.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Guards the limits and the repeat table; the sink itself is under SinkCallMutex. Not recursive,
// so it must not be held while calling anything that logs.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

// Held while a sink runs, so that a sink is never replaced (and what it writes
// to never freed) while another thread is still in it. Recursive: a sink may log.
std::recursive_mutex& SinkCallMutex() {
    static std::recursive_mutex m;
    return m;
}

Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}

LogLimits& CurrentLimits() {
    static LogLimits limits;
    return limits;
}

// When a source last got a message written, and how many have been dropped since.
struct Repeats {
    std::chrono::steady_clock::time_point last;
    long long held = 0;
};

// Per source; sources are fixed names, so this stays small.
std::map<std::string, Repeats, std::less<>>& RepeatsBySource() {
    static std::map<std::string, Repeats, std::less<>> sources;
    return sources;
}

// The start of `text` of at most `bytes` bytes that does not end inside a character.
std::string_view CutAtCharacter(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[end] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut falls inside a character, so it moves back. For the bytes 61 C3 A9 and a limit of 2, A9
    // moves the end to 1, C3 stops it, and "a" remains.
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Log:
        return "";
    case LogType::Warning:
        return "Warning: ";
    case LogType::Error:
        return "Error: ";
    case LogType::Exception:
        return "Exception: ";
    }
    // Reached only by a value outside the enum.
    return "";
}

} // namespace

void Debug::Write(LogType type, std::string_view message) { WriteNoted(type, message, {}); }

void Debug::WriteNoted(LogType type, std::string_view message, std::string_view note) {
    size_t maxBytes;
    {
        // Only the limit is copied under this lock. It is free again before the sink runs, because
        // a sink that logs comes back through here.
        std::lock_guard lock(SinkMutex());
        maxBytes = CurrentLimits().maxMessageBytes;
    }
    std::string cut;
    if (message.size() > maxBytes) {
        cut = CutAtCharacter(message, maxBytes);
        cut += "... (" + std::to_string(message.size()) + " bytes in all)";
    }
    // Added after the cut, so a long message cannot push the note out; the final text may
    // therefore exceed the limit.
    if (!note.empty()) {
        if (cut.empty()) cut = message;
        cut += note;
    }
    // message now views the local string, which has to outlive the sink call below.
    if (!cut.empty()) message = cut;
    if (type != LogType::Log) CallOutcome::Noted(message);
    std::lock_guard calling(SinkCallMutex());
    if (const Sink& sink = CurrentSink()) {
        sink(type, message);
        return;
    }
    // A string_view has no terminator to rely on, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

namespace {

// Writes at most one message per source in each interval. With 1 second and messages at 0, 0.2,
// 0.5 and 1.3, the first is written, two are held, and the last goes out with "(2 more like it
// held back)". The key is the source alone, so its warnings and errors share one interval and one
// count, whatever their texts.
void WriteFrom(LogType type, std::string_view source, std::string_view message) {
    // Per world: a new world starts with no source held back.
    static const bool hooked = (World::AddResetHook([] {
                                    std::lock_guard lock(SinkMutex());
                                    RepeatsBySource().clear();
                                }),
                                true);
    (void)hooked;
    long long held = 0;
    {
        std::lock_guard lock(SinkMutex());
        auto& sources = RepeatsBySource();
        auto it = sources.find(source);
        const auto now = std::chrono::steady_clock::now();
        const auto every = std::chrono::duration<double>(CurrentLimits().repeatSeconds);
        if (it != sources.end() && now - it->second.last < every) {
            // `last` stays as it is, so a steady flood still gets a message through each interval
            // instead of being silenced for good.
            ++it->second.held;
            return;
        }
        if (it == sources.end()) it = sources.emplace(std::string(source), Repeats{}).first;
        held = it->second.held;
        it->second = {now, 0};
    }
    // Outside the block above because writing locks SinkMutex again.
    if (held == 0) return Debug::Write(type, message);
    Debug::WriteNoted(type, message, " (" + std::to_string(held) + " more like it held back)");
}

} // namespace

void Debug::LogWarningFrom(std::string_view source, std::string_view message) {
    WriteFrom(LogType::Warning, source, message);
}
void Debug::LogErrorFrom(std::string_view source, std::string_view message) {
    WriteFrom(LogType::Error, source, message);
}

void Debug::SetLimits(LogLimits limits) {
    std::lock_guard lock(SinkMutex());
    CurrentLimits() = limits;
    // Sources start afresh under the new limits; counts not yet reported are dropped.
    RepeatsBySource().clear();
}

LogLimits Debug::Limits() {
    std::lock_guard lock(SinkMutex());
    return CurrentLimits();
}

void Debug::LogException(std::string_view where, std::string_view what) {
    std::string text(where);
    text += ": ";
    text += what;
    Write(LogType::Exception, text);
}

// maxLength counts bytes of the input, so the escaped result can be longer: a control byte may
// take four characters. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
std::string Debug::Printable(std::string_view text, size_t maxLength) {
    bool cut = text.size() > maxLength;
    if (cut) {
        size_t end = maxLength;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end; // not inside a character
        text = text.substr(0, end);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 3);
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // characters below.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            // One hex digit per half of the byte: 0x1b gives 1 and 11, written as \x1b.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    if (cut) out += "...";
    return out;
}

Debug::Sink Debug::SetSink(Sink sink) {
    // Waits for a sink running on another thread, so once this returns the caller may free what
    // the old sink wrote to.
    std::lock_guard calling(SinkCallMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// The sink holds `this`, so the capture must stay at one address. Captures nest, each keeping the
// sink it replaced, and must end in reverse order for the right one to come back.
LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](LogType type, std::string_view text) {
        // Needed besides the lock around sink calls, because the readers below take only this one.
        std::lock_guard lock(mutex_);
        entries_.push_back({type, std::string(text)});
    });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Substring search; an empty text matches as soon as there is one entry.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.type == type && e.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
}

} // namespace engine
