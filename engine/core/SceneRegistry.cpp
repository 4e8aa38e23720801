/*
 * Keeps scene builders in one function-local static list, searched in order by name.
 */
#include "engine/core/SceneRegistry.h"

#include <vector>

namespace engine {

namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void SceneRegistry::Register(std::string name, SceneManager::Builder builder) {
    for (auto& e : Entries())
        if (e.name == name) {
            // Registering a known name again replaces its builder in place, so its index does not
            // change.
            e.builder = std::move(builder);
            return;
        }
    Entries().push_back({std::move(name), std::move(builder)});
}

const SceneManager::Builder* SceneRegistry::Find(std::string_view name) {
    // The pointer leads into the vector: registering a new name may move the entries and leave it
    // dangling.
    for (auto& e : Entries())
        if (e.name == name) return &e.builder;
    return nullptr;
}

int SceneRegistry::IndexOf(std::string_view name) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
