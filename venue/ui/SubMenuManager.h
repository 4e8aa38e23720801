#pragma once
// A group of menus of which at most one is open.
#include <vector>

#include "engine/core/Behaviour.h"

class SubMenuManager : public engine::Behaviour {
    VQ_TYPE(SubMenuManager, engine::Behaviour)

public:
    SubMenuManager() = default;
    SubMenuManager(const SubMenuManager& other) = default;

    std::vector<engine::Ref<engine::GameObject>> menus;
    int activeMenuIndex = 0;

    // The given menu shown or hidden by isActive, every other one hidden.
    void ActivateSelectedMenu(engine::GameObject* menu, bool isActive);
    void ActivateSelectedMenu(int index, bool isActive);

    void RemapReferences(const engine::ObjectRemap& remap) override {
        for (auto& menu : menus) remap(menu);
    }
    static void Register(engine::TypeInfo& type);
};
