#pragma once
// Moderator keys: secrets that let a room server trust a peer's moderator
// calls. The server reads the keys it accepts, a client the one it sends with
// its hello, each from a file only its owner may read or write. A key is
// never logged, shown or taken from the command line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ModeratorKeys {
public:
    // The file names inside the data folder.
    static constexpr const char* kServerFile = "moderator-keys"; // one key a line
    static constexpr const char* kClientFile = "moderator-key";  // the key on its first line

    // The keys of a server's file: lines of printable text (at most 128 bytes),
    // blank lines and lines starting with '#' skipped. No file: no keys, no
    // error. A file that others may read or write, that is not a regular file
    // of this user, or that holds a bad line gives none, with the reason in
    // *error (the key itself never).
    static std::optional<std::vector<std::string>> LoadServerKeys(const std::filesystem::path& file,
                                                                  std::string* error = nullptr);
    // A client's key, empty when there is no file; none with the reason when
    // the file is refused as above.
    static std::optional<std::string> LoadClientKey(const std::filesystem::path& file, std::string* error = nullptr);

    // Compares without stopping at the first difference.
    static bool Matches(std::string_view given, const std::vector<std::string>& keys);
};

} // namespace engine
