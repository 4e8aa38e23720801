/*
 * Keeps one process-wide set of preferences in memory and mirrors it to a JSON file. Each access
 * goes through Loaded, which reads the file on first use and again when the persistent folder
 * changes. Setters and deletes change the map and mark it dirty; a PostFrame hook then calls Save
 * once, however many changes the frame made. Save splits the values by type into three JSON
 * sections, and Load relies on those sections to restore the types.
 */
#include "engine/io/PlayerPrefs.h"

#include <cmath>
#include <map>
#include <system_error>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/DataFolders.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Record.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using PrefValue = std::variant<std::string, int, float>;

struct Store {
    fs::path loadedFrom; // the store follows the persistent folder when it is changed
    bool loaded = false;
    bool dirty = false;
    bool hookInstalled = false; // per world
    std::map<std::string, PrefValue, std::less<>> values;
};

// The reset hook is registered once, with the store's first use. A world reset clears only
// hookInstalled, so the values survive it and the next MarkDirty adds the frame hook again.
Store& TheStore() {
    static Store store;
    static bool resetHook = [] {
        World::AddResetHook([] { TheStore().hookInstalled = false; });
        return true;
    }();
    (void)resetHook;
    return store;
}

fs::path StorePath() { return DataFolders::persistentDataPath() / PlayerPrefs::kFileName; }

void Load(Store& store) {
    store.values.clear();
    store.dirty = false;
    // Set before the file is read, so that a missing or damaged file also counts as loaded and is
    // not tried again on each access.
    store.loaded = true;
    store.loadedFrom = DataFolders::persistentDataPath();
    fs::path path = StorePath();
    if (!DataFolders::Exists(path)) return;
    std::optional<std::string> text = DataFolders::ReadAllText(path);
    std::string error;
    std::optional<Json> json;
    if (text)
        json = JsonRecord::Parse(*text, &error);
    else
        error = "unreadable";
    if (json && !json->is_object()) error = "not a JSON object";
    if (!json || !json->is_object()) {
        // Kept for inspection; the next save starts a fresh store.
        fs::path aside = DataFolders::SetAsideName(path);
        std::error_code ec;
        fs::rename(path, aside, ec);
        Debug::LogError("Preferences in " + path.string() + " are damaged (" + error + "); moved to " + aside.string() +
                        " and starting empty");
        return;
    }
    // A section that is absent or not an object is skipped. The sections run in order into one
    // map, so a key listed under both "strings" and "floats" ends as the float.
    auto section = [&](const char* name, auto accept) {
        auto found = json->find(name);
        if (found == json->end() || !found->is_object()) return;
        for (const auto& [key, value] : found->items()) accept(key, value);
    };
    section("strings", [&](const std::string& key, const Json& v) {
        if (v.is_string()) store.values[key] = v.get<std::string>();
    });
    section("ints", [&](const std::string& key, const Json& v) {
        if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
            store.values[key] = static_cast<int>(v.get<long long>());
    });
    section("floats", [&](const std::string& key, const Json& v) {
        if (v.is_number()) store.values[key] = static_cast<float>(v.get<double>());
    });
}

Store& Loaded() {
    Store& store = TheStore();
    if (!store.loaded || store.loadedFrom != DataFolders::persistentDataPath()) Load(store);
    return store;
}

void MarkDirty(Store& store) {
    store.dirty = true;
    if (!store.hookInstalled) {
        store.hookInstalled = true;
        // The PostFrame hook checks the folder first because Save goes through Loaded, which would
        // load the new folder's store after a change of folder.
        Application::AddHook(FramePhase::PostFrame, [] {
            Store& s = TheStore();
            // A failed write is logged once; the next change (or Save) tries again.
            if (s.dirty && s.loadedFrom == DataFolders::persistentDataPath() && !PlayerPrefs::Save()) s.dirty = false;
        });
    }
}

// A key holds one value of one kind: SetInt on a key that held a text replaces the text. Setting
// an equal value still marks the store dirty.
template <class T>
void Set(std::string_view key, T value) {
    Store& store = Loaded();
    // The map's transparent comparison finds a string_view as it is; a std::string key is built
    // only for a new entry.
    auto found = store.values.find(key);
    if (found == store.values.end())
        store.values.emplace(std::string(key), PrefValue(std::move(value)));
    else
        found->second = PrefValue(std::move(value));
    MarkDirty(store);
}

// Null when the key is absent or holds another kind, with no conversion: after SetInt("v", 3),
// GetFloat("v", 1.0f) gives 1.0f. The pointer leads into the store, so callers copy the value at
// once.
template <class T>
const T* Get(std::string_view key) {
    Store& store = Loaded();
    auto found = store.values.find(key);
    if (found == store.values.end()) return nullptr;
    return std::get_if<T>(&found->second);
}

} // namespace

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Get<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Get<float>(key);
    return v ? *v : defaultValue;
}

// True for a value of any kind, so GetInt may still return its default for a key this reports.
bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = Loaded();
    return store.values.find(key) != store.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    auto found = store.values.find(key);
    // Deleting an absent key changes nothing and so causes no write.
    if (found == store.values.end()) return;
    store.values.erase(found);
    MarkDirty(store);
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    store.values.clear();
    // The next save writes three empty sections; the file itself stays.
    MarkDirty(store);
}

bool PlayerPrefs::Save() {
    Store& store = Loaded();
    std::string strings, ints, floats;
    for (const auto& [key, value] : store.values) {
        // The value's type picks its section. A float may be written without a fraction, so the
        // section is what tells it from an int on loading.
        std::string* out = std::visit(
            [&](const auto& v) -> std::string* {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    return &strings;
                else if constexpr (std::is_same_v<V, int>)
                    return &ints;
                else
                    return &floats;
            },
            value);
        // Each section is its own string, so an empty one means this is its first entry and needs
        // no comma.
        if (!out->empty()) *out += ',';
        detail::WriteJsonString(key, *out);
        *out += ':';
        // A float that is not finite is written as 0: WriteFloat would give null, which Load
        // skips, and the key would be lost.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    detail::WriteJsonString(v, *out);
                else if constexpr (std::is_same_v<V, int>)
                    detail::WriteInt(v, *out);
                else if (std::isfinite(v))
                    detail::WriteFloat(v, *out);
                else
                    *out += "0";
            },
            value);
    }
    std::string text = "{\"strings\":{" + strings + "},\"ints\":{" + ints + "},\"floats\":{" + floats + "}}\n";
    // A failed write returns with dirty still set; the frame hook clears it itself to stop
    // retrying each frame.
    if (!DataFolders::WriteAllTextAtomic(StorePath(), text)) return false;
    store.dirty = false;
    return true;
}

} // namespace engine
