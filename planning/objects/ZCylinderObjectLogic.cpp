/*
 * Applies a cylinder record as scale, local y rotation, image and description, and carries hand
 * edits back to it. The record supplies only the y angle; x and z are kept from the transform.
 * ApplySettings takes the rotation off to measure and scale, then puts it back, so the order of
 * its steps matters.
 */
#include "planning/objects/ZCylinderObjectLogic.h"

#include "core/Description.h"
#include "core/ExtensionMethods.h"
#include "core/SettingsManager.h"

VQ_DEFINE_TYPE(ZCylinderObjectLogic)

std::shared_ptr<ZCylinderSettingsParameter> ZCylinderObjectLogic::zCylSettings() const {
    return std::dynamic_pointer_cast<ZCylinderSettingsParameter>(mObjectSettings);
}

void ZCylinderObjectLogic::ApplySettings() {
    std::shared_ptr<ZCylinderSettingsParameter> record = zCylSettings();
    if (!record) return;
    const ZCylinderSettingsParameter& s = *record;
    // A change of parent keeps the local rotation, not the world one.
    engine::Quaternion local = transform()->localRotation();
    BasicObjectLogic::ApplySettings();
    // Undoes any change the base step made to the local rotation.
    transform()->SetLocalRotation(local);
    mGizmoRotationOffset = {90, 0, 0};
    local = transform()->localRotation();
    // World bounds follow the world axes, so a turned cylinder would measure wrongly; the local
    // rotation saved above is restored after scaling.
    transform()->SetRotation(engine::Quaternion::identity);
    if (mOriginalSize.sqrMagnitude() == 0) FetchOriginalSize();
    // Radius 2 and Size 10 over an unscaled 4 by 5 by 4 give a scale of 1, 2, 1.
    transform()->SetLocalScale(
        {2 * s.Radius / mOriginalSize.x, s.Size / mOriginalSize.y, 2 * s.Radius / mOriginalSize.z});
    transform()->SetLocalRotation(local);
    const engine::Vector3 e = transform()->localRotation().eulerAngles();
    // Replaces only the y angle; x and z come from the rotation just restored.
    transform()->SetLocalRotation(engine::Quaternion::Euler(e.x, s.Rotation, e.z));
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(e.x), GetRotation(s.Rotation), GetRotation(e.z));
    ApplyImage(s.ImageURL, s.Transparent, "VOSK/LitAlpha", ImageDone::RemapUVS);
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->InitSingleObject(gameObject(), s.Description.empty() && !GetComponent<Description>()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(s.Description));
}

// Measures the bounds with mZCylRotation as the world rotation, then puts the current one back, so
// the object ends up unturned by the call.
void ZCylinderObjectLogic::RecomputeBounds() {
    const engine::Quaternion rotation = transform()->rotation();
    transform()->SetRotation(mZCylRotation);
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
    transform()->SetRotation(rotation);
}

void ZCylinderObjectLogic::AdjustRotation(const engine::Vector3& angles) {
    std::shared_ptr<ZCylinderSettingsParameter> record = zCylSettings();
    if (!record) return;
    // Only angles.y is used; the x and z passed in are ignored.
    record->Rotation = angles.y;
    const engine::Vector3 e = transform()->localRotation().eulerAngles();
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(e.x), GetRotation(angles.y), GetRotation(e.z));
    transform()->SetLocalRotation(engine::Quaternion::Euler(e.x, angles.y, e.z));
}

void ZCylinderObjectLogic::AdjustScale(float diameter, float height, const engine::Vector3& position,
                                       bool leftOrRight) {
    // Radius and Size go in by reference, so the shared resize writes straight into the record.
    if (std::shared_ptr<ZCylinderSettingsParameter> record = zCylSettings())
        ResizeCylinder(*record, record->Radius, record->Size, diameter, height, position, leftOrRight);
}

void ZCylinderObjectLogic::FlipText(engine::Transform* text) {
    if (!text) return;
    engine::Vector3 scale = text->localScale();
    // Mirrors the text along its own y; a second call restores it, as 0.5 becomes -0.5 and then
    // 0.5 again.
    scale.y = -scale.y;
    text->SetLocalScale(scale);
}
