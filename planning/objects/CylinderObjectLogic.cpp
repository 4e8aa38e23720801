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
    if (mOriginalSize.sqrMagnitude() == 0) FetchOriginalSize();
    transform()->SetRotation(engine::Quaternion::identity);
    transform()->SetLocalScale(
        {2 * s.Radius / mOriginalSize.x, s.Size / mOriginalSize.y, 2 * s.Radius / mOriginalSize.z});
    transform()->SetLocalRotation(engine::Quaternion::Euler(s.RotationX, s.Rotation, s.Angle));
    mDefaultRotation =
        engine::Quaternion::Euler(GetRotation(s.RotationX), GetRotation(s.Rotation), GetRotation(s.Angle));
    ApplyImage(s.ImageURL, s.Transparent, nullptr, ImageDone::RemapUVS);
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->InitSingleObject(gameObject(), s.Description.empty() && !GetComponent<Description>()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(s.Description));
}

void CylinderObjectLogic::AdjustScale(float diameter, float height, const engine::Vector3& position, bool top) {
    std::shared_ptr<CylinderSettingsParameter> record = cylinderSettings();
    if (!record || mOriginalSize.sqrMagnitude() == 0) return;
    lockSides = true;
    engine::Vector3 scale;
    if (diameter != 0 && height == 0 && top) {
        scale = {diameter / mOriginalSize.x, record->Size / mOriginalSize.y, diameter / mOriginalSize.z};
        record->Radius = diameter / 2;
    } else {
        if (diameter == 0) diameter = 2 * record->Radius;
        if (height == 0) height = record->Size;
        scale = {diameter / mOriginalSize.x, height / mOriginalSize.y, diameter / mOriginalSize.z};
        record->Radius = diameter / 2;
        record->Size = height;
        const engine::Vector3 own = record->PositionInMeters();
        transform()->SetLocalPosition({position.x == 0 ? own.x : position.x, position.y == 0 ? own.y : position.y,
                                       position.z == 0 ? own.z : position.z});
    }
    transform()->SetLocalScale(scale);
    const engine::Vector3 p = transform()->localPosition();
    record->X = UnitConversion::MetersToFeet(p.x);
    record->Y = UnitConversion::MetersToFeet(p.y);
    record->Z = -UnitConversion::MetersToFeet(p.z);
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
}
