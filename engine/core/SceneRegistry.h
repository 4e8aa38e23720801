#pragma once
// The application's scenes by name, kept across world resets.
#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"

namespace engine {

class SceneRegistry {
public:
    static void Register(std::string name, SceneManager::Builder builder);
    static const SceneManager::Builder* Find(std::string_view name);
    // Registration order, as a build index; -1 when not registered.
    static int IndexOf(std::string_view name);
};

} // namespace engine
