/*
 * Sizes and turns a cylinder from its record, applies its image and passes its description on;
 * hand resizing is handed to ResizeCylinder with the record's current values.
 */
#include "planning/objects/CylinderObjectLogic.h"

#include "core/Description.h"
#include "core/ExtensionMethods.h"
#include "core/SettingsManager.h"
#include "core/UnitConversion.h"

VQ_DEFINE_TYPE(CylinderObjectLogic)

std::shared_ptr<CylinderSettingsParameter> CylinderObjectLogic::cylinderSettings() const {
    return std::dynamic_pointer_cast<CylinderSettingsParameter>(mObjectSettings);
}

void CylinderObjectLogic::ApplySettings() {
    std::shared_ptr<CylinderSettingsParameter> record = cylinderSettings();
    if (!record) return;
    BasicObjectLogic::ApplySettings();
    const CylinderSettingsParameter& s = *record;
    // Has to come before the scaling, which divides by this size; a size already fetched is kept.
    if (mOriginalSize.sqrMagnitude() == 0) FetchOriginalSize();
    // The radius is doubled because the original size is a full width: radius 3 over a width of 2
    // gives 6 / 2 = 3.
    transform()->SetLocalScale(
        {2 * s.Radius / mOriginalSize.x, s.Size / mOriginalSize.y, 2 * s.Radius / mOriginalSize.z});
    transform()->SetLocalRotation(engine::Quaternion::Euler(s.RotationX, s.Rotation, s.Angle));
    mDefaultRotation =
        engine::Quaternion::Euler(GetRotation(s.RotationX), GetRotation(s.Rotation), GetRotation(s.Angle));
    ApplyImage(s.ImageURL, s.Transparent, nullptr, ImageDone::RemapUVS);
    // Empty text becomes nullopt only if the object has no Description yet; otherwise the empty
    // string itself is passed.
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->InitSingleObject(gameObject(), s.Description.empty() && !GetComponent<Description>()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(s.Description));
}

void CylinderObjectLogic::AdjustScale(float diameter, float height, const engine::Vector3& position, bool top) {
    if (std::shared_ptr<CylinderSettingsParameter> record = cylinderSettings())
        ResizeCylinder(*record, record->Radius, record->Size, diameter, height, position, top);
}
