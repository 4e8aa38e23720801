#include "engine/io/DataFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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

fs::path DefaultPersistent() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "VirtualQuandor";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".local" / "share" / "VirtualQuandor";
    return fs::temp_directory_path() / "VirtualQuandor";
}

fs::path DefaultReadOnly() {
    const char* dir = std::getenv("VQ_ASSETS_DIR");
    if (dir && *dir) return fs::path(dir);
    return fs::current_path() / "assets";
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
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
    if (relative.find('\0') != std::string_view::npos) return refuse("contains NUL");
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return refuse("absolute");
    for (const auto& part : rel)
        if (part == "..") return refuse("leaves the folder");
    return folder / rel.lexically_normal();
}

bool DataFolders::Exists(const fs::path& path) {
    std::error_code ec;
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
    if (in.bad()) {
        Debug::LogWarning("Could not read " + path.string());
        return std::nullopt;
    }
    return text.str();
}

bool DataFolders::WriteAllTextAtomic(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::path folder = path.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Debug::LogError("Could not write " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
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
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace engine
