/*
 * Decides where the application's data lives and does the file work there. Each folder path sits
 * in a static slot, filled with its default when first read and replaceable through a setter; an
 * empty slot means not decided yet. Relative names are checked as text before they are joined to a
 * folder. Writes go to a randomly named temporary file that is renamed over the target, and the
 * clean-up recognises leftovers by the exact shape of those names.
 */
#include "engine/io/DataFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Debug.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

fs::path& PersistentSlot() {
    static fs::path path;
    return path;
}

fs::path& ReadOnlySlot() {
    static fs::path path;
    return path;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempNameLength = 16;

std::string RandomName() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name(kTempNameLength, '0');
    // One 64-bit number fills the 16 digits at four bits each, lowest first: a number ending in
    // hex 2f gives a name starting "f2".
    std::uint64_t bits = generator();
    for (char& c : name) {
        c = kDigits[bits & 15];
        bits >>= 4;
    }
    return name;
}

// A folder in the shared temporary folder is ours only when nobody else can
// have planted it or can read what we keep there.
std::string WhyNotPrivate(const fs::path& folder) {
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder fails the folder test below.
    if (::lstat(folder.c_str(), &st) != 0) return std::string("cannot be read: ") + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != ::getuid()) return "belongs to user " + std::to_string(st.st_uid);
    // 077 covers the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and is
    // refused.
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        return std::string("is open to other users (mode ") + mode + ")";
    }
    return {};
}

fs::path FallbackPersistent() {
    fs::path temp = fs::temp_directory_path();
    fs::path folder = temp / ("VirtualQuandor-" + std::to_string(::getuid()));
    // An existing folder is no error, since an earlier run may have made it; the check below
    // judges it either way.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Debug::LogError("Could not make the data folder " + folder.string() + ": " + std::strerror(errno));
    }
    std::string why = WhyNotPrivate(folder);
    if (why.empty()) return folder;
    // Someone else's folder: this run keeps its data in a fresh private one.
    std::string pattern = (temp / ("VirtualQuandor-" + std::to_string(::getuid()) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X characters in place, so pattern then holds the
    // real path.
    const char* made = ::mkdtemp(pattern.data());
    Debug::LogError("Refused the data folder " + folder.string() + ": it " + why +
                    (made ? "; this run keeps its data in " + pattern : std::string("; no data folder for this run")));
    return made ? fs::path(pattern) : fs::path("/nonexistent/VirtualQuandor");
}

fs::path DefaultPersistent() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute value counts; an empty or relative one falls through to HOME, which is
    // tested the same way.
    if (xdg && *xdg == '/') return fs::path(xdg) / "VirtualQuandor";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".local" / "share" / "VirtualQuandor";
    return FallbackPersistent();
}

bool IsTemporaryName(const std::string& name) {
    size_t mark = name.rfind(kTempMark);
    // For "data.json.tmp-" and 16 digits the mark is at 9 and the size must be 9 + 5 + 16 = 30. A
    // mark at 0 is refused because no target name stands before it.
    if (mark == std::string::npos || mark == 0 || name.size() != mark + kTempMark.size() + kTempNameLength)
        return false;
    return name.find_first_not_of("0123456789abcdef", mark + kTempMark.size()) == std::string::npos;
}

fs::path DefaultReadOnly() {
    const char* dir = std::getenv("VQ_ASSETS_DIR");
    // An empty variable counts as unset. The working directory is read when the default is first
    // needed, so changing it later does not move the folder.
    if (dir && *dir) return fs::path(dir);
    return fs::current_path() / "assets";
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write may accept only part of the text; the accepted part is dropped and the loop sends
        // the rest. An interrupted call is repeated.
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

const fs::path& DataFolders::persistentDataPath() {
    auto& slot = PersistentSlot();
    // Callers get a reference to the slot itself, so one that keeps it also sees a later change of
    // the path.
    if (slot.empty()) slot = DefaultPersistent();
    return slot;
}

void DataFolders::SetPersistentDataPath(fs::path path) { PersistentSlot() = std::move(path); }

const fs::path& DataFolders::readOnlyDataPath() {
    auto& slot = ReadOnlySlot();
    if (slot.empty()) slot = DefaultReadOnly();
    return slot;
}

void DataFolders::SetReadOnlyDataPath(fs::path path) { ReadOnlySlot() = std::move(path); }

std::optional<fs::path> DataFolders::ResolvePersistent(std::string_view relative) {
    return ResolveIn(persistentDataPath(), relative);
}

std::optional<fs::path> DataFolders::ResolveReadOnly(std::string_view relative) {
    return ResolveIn(readOnlyDataPath(), relative);
}

std::optional<fs::path> DataFolders::ResolveIn(const fs::path& folder, std::string_view relative) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        Debug::LogWarning("Refused data path \"" + std::string(relative) + "\": " + why);
        return std::nullopt;
    };
    if (relative.empty()) return refuse("empty");
    // System calls end a name at NUL, so the name opened would differ from the name checked.
    if (relative.find('\0') != std::string_view::npos) return refuse("contains NUL");
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return refuse("absolute");
    // Tested part by part before normalising: "a/../b" is refused although it would shorten to
    // "b", while "a..b" is an ordinary name and passes.
    for (const auto& part : rel)
        if (part == "..") return refuse("leaves the folder");
    return folder / rel.lexically_normal();
}

bool DataFolders::Exists(const fs::path& path) {
    std::error_code ec;
    // With an error code passed in, a failed lookup reads as false instead of throwing.
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> DataFolders::ReadAllText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogWarning("Could not open " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on the input stream: inserting an empty file sets the fail bit on text only, so
    // an empty file still gives empty text.
    if (in.bad()) {
        Debug::LogWarning("Could not read " + path.string());
        return std::nullopt;
    }
    return text.str();
}

bool DataFolders::WriteAllTextAtomic(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::path folder = path.parent_path();
    // An error here is not reported at once: without the folder the open below fails and logs.
    if (!folder.empty()) fs::create_directories(folder, ec);
    // A fresh name that nobody can have planted a link at: never followed, never reused.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = path;
        temp += std::string(kTempMark) + RandomName();
        // O_EXCL fails with EEXIST when the name is taken, and the loop then draws another, up to
        // eight times. Another kind of error ends the loop at once.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Debug::LogError("Could not write " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    int error = errno;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        Debug::LogError("Could not write " + path.string() + ": " + std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself survives a power loss only once the folder is flushed.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the folder does not fail the write, as the new content is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int DataFolders::RemoveStaleTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    // A folder that is missing or cannot be read ends the loop through ec, and the count stays 0.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        // The link test is separate because is_regular_file follows links. A write still in
        // progress has a file of this same shape, so no write should be running in the folder.
        if (!IsTemporaryName(file.filename().string()) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        std::error_code removeError;
        if (fs::remove(file, removeError)) {
            ++removed;
            Debug::Log("Removed " + file.string() + ", left by a run that stopped while writing");
        }
    }
    return removed;
}

fs::path DataFolders::SetAsideName(const fs::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path aside = path;
    aside += std::string(".damaged-") + stamp;
    std::error_code ec;
    // symlink_status also finds a link whose target is gone. The stamp counts whole seconds, so a
    // second file set aside within one second gets "-2", the next "-3". Only a name is chosen
    // here; nothing is created or moved.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = path;
        aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    return aside;
}

} // namespace engine
