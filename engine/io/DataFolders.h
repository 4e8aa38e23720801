#pragma once
// The application's data folders: the persistent one (preferences, "data.json",
// account files; writable) and the read-only one shipped with the application
// ("assets/"). Paths that come from outside input are resolved inside their
// folder: no absolute paths, no "..", no empty or NUL-containing names.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolders {
public:
    // Default: $XDG_DATA_HOME/VirtualQuandor, else ~/.local/share/VirtualQuandor,
    // else VirtualQuandor-<uid> in the temporary folder (made mode 0700; refused,
    // logged, when it is not a folder of this user closed to others, and a fresh
    // private folder used for the run).
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path); // empty: back to the default
    // Default: $VQ_ASSETS_DIR, else "assets" next to the working directory.
    static const std::filesystem::path& readOnlyDataPath();
    static void SetReadOnlyDataPath(std::filesystem::path path);

    // `relative` inside the folder; none (logged) when it would leave it.
    static std::optional<std::filesystem::path> ResolvePersistent(std::string_view relative);
    static std::optional<std::filesystem::path> ResolveReadOnly(std::string_view relative);
    static std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& folder,
                                                          std::string_view relative);

    // Whole-file helpers; failures are logged and reported as values.
    static bool Exists(const std::filesystem::path& path);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // Temporary file in the same folder (a random name beside the target, made
    // new, never through a link, mode 0600), flushed, then renamed over the
    // target, so a crash leaves either the old or the new content. Creates the folder.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);
    // Removes (logged) the temporary files that runs killed while writing left
    // in the folder; the count removed.
    static int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);
    // Where a damaged file is set aside: its name with ".damaged-" and the UTC
    // time, never the name of one set aside before.
    static std::filesystem::path SetAsideName(const std::filesystem::path& path);
};

} // namespace engine
