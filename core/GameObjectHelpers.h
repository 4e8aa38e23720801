#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"

struct GameObjectHelpers {
    // Every component on every active object that implements I: objects in
    // scene-search order, components in component order; disabled components
    // on active objects count.
    template <class I>
    static std::vector<I*> GetAllInterfaces() {
        static_assert(std::is_polymorphic_v<I> && !std::is_base_of_v<engine::Component, I>,
                      "Specified type is not an interface!");
        std::vector<I*> out;
        engine::ForEachGameObject([&](engine::GameObject* go) {
            for (const auto& c : go->components())
                if (auto* i = dynamic_cast<I*>(c.get())) out.push_back(i);
            return true;
        });
        return out;
    }
};
