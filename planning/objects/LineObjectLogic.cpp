/*
 * Scales a box along x to the record's length, tags it when its direct parent carries a Jobsite,
 * and writes a hand rotation back to the record.
 */
#include "planning/objects/LineObjectLogic.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "planning/jobsite/Jobsite.h"

VQ_DEFINE_TYPE(LineObjectLogic)

engine::Vector3 LineObjectLogic::SizeScale(const BoxSettingsParameter& s) const {
    // Only x follows the record: a Length of 10 over an unscaled x of 2 gives 5.
    return {s.Length / GetOriginalSize().x, 0.1f, 0.2f};
}

void LineObjectLogic::FinishApply(const BoxSettingsParameter&) {
    engine::Transform* parent = transform()->parent();
    if (parent && parent->GetComponent<Jobsite>()) gameObject()->tag = "Line";
}

void LineObjectLogic::ObjectDestroyed() {
    engine::Debug::Log("ObjectDestroyed");
    BoxObjectLogic::ObjectDestroyed();
}

void LineObjectLogic::AdjustRotation(const engine::Vector3& angles) {
    std::shared_ptr<BoxSettingsParameter> record = BoxSettings();
    if (!record) return;
    record->RotationX = angles.x;
    record->Rotation = angles.y;
    record->Angle = angles.z;
    // The default rotation takes each angle through GetRotation; the transform gets the raw
    // angles.
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(angles.x), GetRotation(angles.y), GetRotation(angles.z));
    transform()->SetLocalRotation(engine::Quaternion::Euler(angles.x, angles.y, angles.z));
}
