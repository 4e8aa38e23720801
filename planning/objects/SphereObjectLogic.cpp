/*
 * Applies a sphere record as scale, image and description, and writes hand resizes and moves back
 * to it. A scale is the wanted diameter over the unscaled size, both in feet, so AdjustScale does
 * nothing until ApplySettings has measured that size. Positions are metres in the transform and
 * feet with z negated in the record.
 */
#include "planning/objects/SphereObjectLogic.h"

#include "core/Description.h"
#include "core/ExtensionMethods.h"
#include "core/SettingsManager.h"
#include "core/UnitConversion.h"

VQ_DEFINE_TYPE(SphereObjectLogic)

std::shared_ptr<SphereSettingsParameter> SphereObjectLogic::sphereSettings() const {
    return std::dynamic_pointer_cast<SphereSettingsParameter>(mObjectSettings);
}

void SphereObjectLogic::ApplySettings() {
    std::shared_ptr<SphereSettingsParameter> record = sphereSettings();
    if (!record) return;
    BasicObjectLogic::ApplySettings();
    // Measured only while still zero; the measuring resets the scale to one, so it has to come
    // before the scale is set.
    if (mOriginalSize.sqrMagnitude() == 0) FetchOriginalSize();
    const SphereSettingsParameter& s = *record;
    // A Radius of 5 gives 10; over an unscaled size of 4 feet the scale is 2.5.
    const float d = 2 * s.Radius;
    transform()->SetLocalScale({d / mOriginalSize.x, d / mOriginalSize.y, d / mOriginalSize.z});
    ApplyImage(s.ImageURL, s.Transparent, "VOSK/LitAlpha", ImageDone::UpdateShader);
    // Passes nullopt only if the record has no text and the object has no Description; where a
    // Description exists, the empty text is passed on.
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->InitSingleObject(gameObject(), s.Description.empty() && !GetComponent<Description>()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(s.Description));
}

void SphereObjectLogic::AdjustScale(float diameter) {
    std::shared_ptr<SphereSettingsParameter> record = sphereSettings();
    // The unscaled size is the divisor below, so a size of zero has to stop here.
    if (!record || mOriginalSize.sqrMagnitude() == 0) return;
    lockSides = true;
    transform()->SetLocalScale({diameter / mOriginalSize.x, diameter / mOriginalSize.y, diameter / mOriginalSize.z});
    record->Radius = diameter / 2;
    const engine::Vector3 p = transform()->localPosition();
    record->X = UnitConversion::MetersToFeet(p.x);
    record->Y = UnitConversion::MetersToFeet(p.y);
    record->Z = -UnitConversion::MetersToFeet(p.z);
    // Taken after the new scale is set, so the bounds show the resized sphere.
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
}

void SphereObjectLogic::Position(const engine::Vector3& position) {
    lockSides = true;
    const engine::Vector3 now = transform()->localPosition();
    const engine::Vector3 p{position.x == 0 ? now.x : position.x, position.y == 0 ? now.y : position.y,
                            position.z == 0 ? now.z : position.z};
    transform()->SetLocalPosition(p);
    // The transform has already moved by now, even when there is no sphere record to update.
    if (std::shared_ptr<SphereSettingsParameter> record = sphereSettings()) {
        record->X = UnitConversion::MetersToFeet(p.x);
        record->Y = UnitConversion::MetersToFeet(p.y);
        record->Z = -UnitConversion::MetersToFeet(p.z);
    }
}

engine::Vector3 SphereObjectLogic::GetClosestPoint(const engine::Vector3& a, const engine::Vector3& b,
                                                   const engine::Vector3& c, const engine::Vector3& d) const {
    const engine::Vector3 eye = StartCameraPosition();
    engine::Vector3 best = a;
    float nearest = (a - eye).magnitude();
    for (const engine::Vector3* p : {&b, &c, &d}) {
        const float distance = (*p - eye).magnitude();
        if (distance < nearest) {
            nearest = distance;
            best = *p;
        }
    }
    return best;
}
