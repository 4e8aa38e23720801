/*
 * Places the panel from two tracked transforms: the chest gives position and heading, the head
 * gives height. Each call computes the pose once, so following the avatar takes repeated calls.
 */
#include "core/FieldOperatorInfo.h"

#include "core/GameStateManager.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(FieldOperatorInfo)

void FieldOperatorInfo::Register(engine::TypeInfo& type) {
    type.Method("UpdateHUDLocation", &FieldOperatorInfo::UpdateHUDLocation);
    type.Field("chestTarget", &FieldOperatorInfo::chestTarget);
    type.Field("headTarget", &FieldOperatorInfo::headTarget);
    type.Field("distanceInFront", &FieldOperatorInfo::distanceInFront);
}

void FieldOperatorInfo::UpdateHUDLocation() {
    GameStateManager* state = GameStateManager::Instance();
    if (!state || state->currentGameState != GameStateManager::GameState::START_GAME) return;
    // Only the first component that offers the menus interface is told; the break skips later
    // ones.
    for (const auto& component : gameObject()->components())
        if (auto* menus = dynamic_cast<IFieldOperatorMenus*>(component.get())) {
            menus->SetMenusActive();
            break;
        }
    engine::Transform* t = transform();
    if (engine::Transform* chest = chestTarget.get()) t->SetPositionAndRotation(chest->position(), chest->rotation());
    // Forward must be read before the next line levels the panel, so a chest pitched by 60 degrees
    // moves it only half of distanceInFront horizontally.
    t->SetPosition(t->position() + t->forward() * distanceInFront);
    t->SetLocalEulerAngles({0, t->localEulerAngles().y, 0});
    if (engine::Transform* head = headTarget.get()) {
        engine::Vector3 p = t->position();
        p.y = head->position().y;
        t->SetPosition(p);
    }
}
