/*
 * Loads moderator keys from files with strict owner and permission checks, and compares a given
 * key with the loaded ones. Both loaders read the whole file through ReadOwnerOnly, split it with
 * Lines and test each candidate with GoodKey. A missing file is a normal result with no keys; a
 * refused file gives nullopt and a reason that names the file but does not quote the key.
 */
#include "engine/net/ModeratorKeys.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/net/Protocol.h"

namespace engine {
namespace {

// Returns false so that a caller can report and leave in one statement; a null error pointer just
// discards the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The whole file, read through one descriptor that was checked: a regular
// file of this user that group and others can neither read nor write.
// Missing: an empty result with ok set.
bool ReadOwnerOnly(const std::filesystem::path& file, std::string& out, bool& missing, std::string* error) {
    missing = false;
    // O_NOFOLLOW makes the open fail if the last path component is a symbolic link, and O_CLOEXEC
    // keeps the descriptor out of programs started by exec.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
            return true;
        }
        return Fail(error, file.string() + ": cannot be opened (" + std::strerror(errno) + ")");
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks describe the very file that is
    // read below, even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, file.string() + ": not a regular file");
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        return Fail(error, file.string() + ": belongs to another user");
    }
    // Any group or other bit is refused, execute included: 0600 and 0400 pass, 0640 does not.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        ::close(fd);
        return Fail(error, file.string() + ": others may read or change it; allow its owner only (chmod 600)");
    }
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return Fail(error, file.string() + ": cannot be read");
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // Checked after each block, so a file of exactly 1048576 bytes passes and memory use stays
        // within one block of that.
        if (out.size() > 1024 * 1024) {
            ::close(fd);
            return Fail(error, file.string() + ": too large for a key file");
        }
    }
    ::close(fd);
    return true;
}

// Accepts bytes 0x21 to 0x7e, which leaves out the space (0x20), control characters, DEL (0x7f)
// and anything beyond ASCII.
bool GoodKey(std::string_view key) {
    if (key.empty() || key.size() > net::kMaxModeratorKeyBytes) return false;
    for (unsigned char c : key)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= yields a last line even when it is empty: "a\n" gives "a" and "", and an empty text
    // gives one empty line. The result therefore has at least one element, which LoadClientKey
    // relies on for front().
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::optional<std::vector<std::string>> ModeratorKeys::LoadServerKeys(const std::filesystem::path& file,
                                                                      std::string* error) {
    std::string text;
    bool missing = false;
    if (!ReadOwnerOnly(file, text, missing, error)) return std::nullopt;
    std::vector<std::string> keys;
    int number = 0;
    // A missing file leaves the text empty, so its one empty line is skipped and the list comes
    // back empty.
    for (const std::string& line : Lines(text)) {
        // Skipped lines count too, so the number in an error matches what an editor shows.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (!GoodKey(line)) {
            Fail(error, file.string() + ": line " + std::to_string(number) +
                            " is not a key (1 to 128 printable characters, no spaces)");
            // One bad line refuses the whole file, keys already read included.
            return std::nullopt;
        }
        keys.push_back(line);
    }
    return keys;
}

std::optional<std::string> ModeratorKeys::LoadClientKey(const std::filesystem::path& file, std::string* error) {
    std::string text;
    bool missing = false;
    if (!ReadOwnerOnly(file, text, missing, error)) return std::nullopt;
    // Must come before the key check, which would refuse the empty text. A file that exists but is
    // empty does fail there.
    if (missing) return std::string();
    std::string key = Lines(text).front();
    if (!GoodKey(key)) {
        Fail(error, file.string() + ": its first line is not a key (1 to 128 printable characters, no spaces)");
        return std::nullopt;
    }
    return key;
}

bool ModeratorKeys::Matches(std::string_view given, const std::vector<std::string>& keys) {
    bool found = false;
    for (const std::string& key : keys) {
        // Differing lengths already leave a bit set: "abc" against "ab" starts with 3 ^ 2 = 1. The
        // loop then runs over the whole stored key, with 0 standing in for given bytes past the
        // end.
        unsigned diff = static_cast<unsigned>(key.size() ^ given.size());
        for (size_t i = 0; i < key.size(); ++i)
            diff |= static_cast<unsigned char>(key[i]) ^ static_cast<unsigned char>(i < given.size() ? given[i] : 0);
        // No early exit after a match, so the remaining keys are compared as well. An empty stored
        // key never matches.
        found = found || (diff == 0 && !key.empty());
    }
    return found;
}

} // namespace engine
