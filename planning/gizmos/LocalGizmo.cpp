/*
 * Makes one object copy another's position and rotation on each Update. Setting a target measures
 * it once and fixes the scale from that; Update then only moves and turns, so a target that later
 * grows keeps the gizmo's old size.
 */
#include "planning/gizmos/LocalGizmo.h"

#include <algorithm>

#include "core/ExtensionMethods.h"
#include "core/LastCreated.h"
#include "engine/core/GameObject.h"
#include "planning/objects/AbstractObjectLogic.h"

VQ_DEFINE_TYPE(LocalGizmo)

void LocalGizmo::Register(engine::TypeInfo&) {}

LocalGizmo* LocalGizmo::Instance() { return LastCreated<LocalGizmo>::Get(); }

void LocalGizmo::Awake() {
    LastCreated<LocalGizmo>::Set(this);
    gameObject()->SetActive(false);
}

void LocalGizmo::Update() {
    engine::Transform* t = mTarget.get();
    if (!t) return;
    transform()->SetPosition(t->position());
    engine::Vector3 angles = t->eulerAngles();
    if (AbstractObjectLogic* logic = mLogic.get()) angles += logic->GizmoRotationOffset();
    transform()->SetEulerAngles(angles);
}

void LocalGizmo::target(engine::Transform* value) {
    gameObject()->SetActive(false);
    mTarget = value;
    if (!value) return;
    mLogic = value->GetComponent<AbstractObjectLogic>();
    const engine::Bounds box = ExtensionMethods::ComputeBounds(value->gameObject());
    const engine::Vector3 size = box.size();
    // The longest side sets one scale for the three axes: a 20 x 5 x 8 box gives side 20 and scale
    // 2.
    const float side = std::max({size.x, size.y, size.z});
    transform()->SetLocalScale(engine::Vector3::one * (side / 10.0f));
}
