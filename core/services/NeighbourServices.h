#pragma once
// Finds the implementations of the neighbour interfaces among the scene's
// components: the first component of an active object that implements the
// interface, in scene-search order. Null when none is there (the library that
// provides it is not linked, or its object is not in the scene).
#include <string_view>

#include "core/GameObjectHelpers.h"
#include "core/services/AvatarServices.h"
#include "core/services/InteractionServices.h"
#include "core/services/MultiplayerServices.h"
#include "core/services/PlanningVenueServices.h"

struct NeighbourServices {
    template <class I>
    static I* Find() {
        std::vector<I*> all = GameObjectHelpers::GetAllInterfaces<I>();
        return all.empty() ? nullptr : all.front();
    }
    // The component implementing I on the active object of that name.
    template <class I>
    static I* FindOn(std::string_view objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        if (!object) return nullptr;
        for (const auto& c : object->components())
            if (auto* i = dynamic_cast<I*>(c.get())) return i;
        return nullptr;
    }

    static IIxoHumanoidManger* LocalAvatar() { return Find<IIxoHumanoidManger>(); }
    static IHumanoidMovement* LocalMovement() {
        IIxoHumanoidManger* avatar = LocalAvatar();
        return avatar ? avatar->humanoidMovement() : nullptr;
    }
    static ILogInOnPC* RoomDriver() { return Find<ILogInOnPC>(); }
    static IMobileHUD* MobileHud() { return FindOn<IMobileHUD>(IMobileHUD::kObjectName); }
};
