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

    // A collected interface that reads null once its component is destroyed.
    template <class I>
    struct InterfaceRef {
        engine::Ref<engine::Component> component;
        I* item = nullptr;
        I* get() const { return component ? item : nullptr; }
    };
    // GetAllInterfaces, kept as handles by observers that outlive their components.
    template <class I>
    static std::vector<InterfaceRef<I>> GetAllInterfaceRefs() {
        std::vector<InterfaceRef<I>> out;
        for (I* i : GetAllInterfaces<I>())
            out.push_back({engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(i)), i});
        return out;
    }
};
