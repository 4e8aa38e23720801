#pragma once
// Preferences by key (texts, ints, floats), kept in "prefs.json" in the
// persistent data folder. Changes are written at the end of the frame in
// which they were made, or at once by Save; every write replaces the file
// atomically. A damaged store is reported, moved aside and read as empty.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    // The default when the key is absent or holds another kind of value.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // False (logged) when the store could not be written.
    static bool Save();

    static constexpr const char* kFileName = "prefs.json";
};

} // namespace engine
