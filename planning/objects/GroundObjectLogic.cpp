/*
 * Places a ground slab under a holder object, origin: ApplySettings gives the holder the origin
 * point and rotation, and the slab its offset and scale. The holder is created on the first apply,
 * which has to come before AdjustScale, as that does nothing without it. The record keeps the
 * origin and the offset apart, both in feet. RemovalRoot and OnDestroy make the holder go together
 * with the slab.
 */
#include "planning/objects/GroundObjectLogic.h"

#include "core/SettingsManager.h"
#include "core/UnitConversion.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "planning/jobsite/Jobsite.h"

VQ_DEFINE_TYPE(GroundObjectLogic)

using engine::Vector3;

namespace {
// A point of 10, 0, 10 ft becomes 3.048, 0, -3.048 m, as scene Z runs against record Z.
Vector3 FeetToScene(float x, float y, float z) {
    return {UnitConversion::FeetToMeters(x), UnitConversion::FeetToMeters(y), -UnitConversion::FeetToMeters(z)};
}
} // namespace

std::shared_ptr<GroundSettingsParameter> GroundObjectLogic::GroundSettings() const {
    return std::dynamic_pointer_cast<GroundSettingsParameter>(mObjectSettings);
}

void GroundObjectLogic::ApplySettings() {
    std::shared_ptr<GroundSettingsParameter> record = GroundSettings();
    if (!record) return;
    const GroundSettingsParameter& s = *record;
    const std::string name = s.IdText();
    // An earlier apply registered the slab under its old name, so that entry is removed before the
    // rename.
    if (mApplied && gameObject()->name != name)
        if (Jobsite* jobsite = Jobsite::Instance()) jobsite->UnregisterObject(this);
    gameObject()->name = name;
    if (!origin) {
        engine::GameObject* holder = engine::GameObject::Create();
        // Where the slab is now, so that the slab does not jump under its new holder.
        if (engine::Transform* parent = transform()->parent()) holder->transform()->SetParent(parent, false);
        origin = holder->transform();
    }
    // Set in world space, after which SetToParent moves the holder under its parent without
    // changing where it stands.
    origin->SetPosition(FeetToScene(s.OriginX, s.OriginY, s.OriginZ));
    SetToParent();
    auto* renderer = GetComponent<engine::Renderer>();
    if (std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr) {
        SettingsManager* settings = SettingsManager::Instance();
        std::shared_ptr<engine::Shader> shader =
            settings ? (s.Transparent ? settings->transDiffuse : settings->diffuse) : nullptr;
        if (shader) material->SetShader(shader);
        engine::Color c = material->color();
        c.a = 0.6f;
        material->SetColor(c);
    }
    SetColor();
    transform()->SetParent(origin.get(), false);
    transform()->SetLocalPosition(s.PositionInMeters());
    AbstractObjectLogic::ApplySettings(); // registration
    mDefaultRotation =
        engine::Quaternion::Euler(GetRotation(s.RotationX), GetRotation(s.Rotation), GetRotation(s.Angle));
    if (GetOriginalSize().sqrMagnitude() == 0) FetchOriginalSize();
    transform()->SetLocalScale(SizeScale(s));
    // Turning the holder instead of the slab swings the slab about the origin point, not about its
    // own position.
    origin->SetLocalRotation(engine::Quaternion::Euler(s.RotationX, s.Rotation, s.Angle));
    ApplyBoxOffsets(s);
    ApplyImageAndGlass(s);
}

void GroundObjectLogic::SetToParent() {
    std::shared_ptr<GroundSettingsParameter> record = GroundSettings();
    if (!record || record->Parent.empty() || !origin) return;
    Jobsite* jobsite = Jobsite::Instance();
    engine::GameObject* parent =
        jobsite ? jobsite->FindGameObjectInJobSite(record->Parent) : engine::GameObject::Find(record->Parent);
    // A missing parent, or one that is the slab itself, leaves the holder where it is; hanging the
    // holder under its own slab would make a loop.
    if (parent && parent != gameObject()) origin->SetParent(parent->transform(), true);
}

// Removing only the slab would leave an empty holder behind, so the holder is returned as long as
// the slab hangs directly under it.
engine::GameObject* GroundObjectLogic::RemovalRoot() {
    engine::Transform* holder = origin.get();
    return holder && transform()->parent() == holder ? holder->gameObject() : gameObject();
}

void GroundObjectLogic::OnDestroy() {
    BoxObjectLogic::OnDestroy();
    if (engine::Transform* holder = origin.get()) engine::Object::Destroy(holder->gameObject());
}

void GroundObjectLogic::ResetOrigin(int duplicateID) {
    std::shared_ptr<GroundSettingsParameter> record = GroundSettings();
    if (!record) return;
    // Moves the offset into the origin: OriginX 100 and X 5 become 105 and 0.
    record->OriginX += record->X;
    record->OriginY += record->Y;
    record->OriginZ += record->Z;
    record->X = record->Y = record->Z = 0;
    // Any other ID changes only the record and leaves the object as it stands.
    if (duplicateID == -1) Settings(record);
}

void GroundObjectLogic::AdjustScale(const Vector3& size, const Vector3& position) {
    std::shared_ptr<GroundSettingsParameter> record = GroundSettings();
    if (!record || !origin || GetOriginalSize().sqrMagnitude() == 0) return;
    lockSides = true;
    const Vector3 unscaled = GetOriginalSize();
    const Vector3 wanted{size.x == 0 ? record->Length : size.x, size.y == 0 ? record->Depth : size.y,
                         size.z == 0 ? record->Width : size.z};
    const Vector3 scale{wanted.x / unscaled.x, wanted.y / unscaled.y, wanted.z / unscaled.z};
    record->Length = scale.x * unscaled.x;
    record->Depth = scale.y * unscaled.y;
    record->Width = scale.z * unscaled.z;
    // Position is in scene metres, so a zero axis is filled from offset plus origin, and the
    // holder's position is taken off again below. For an unturned slab, p.x 5 with the holder at 3
    // gives a local x of 2 m.
    Vector3 p{position.x == 0 ? UnitConversion::FeetToMeters(record->X + record->OriginX) : position.x,
              position.y == 0 ? UnitConversion::FeetToMeters(record->Y + record->OriginY) : position.y,
              position.z == 0 ? -UnitConversion::FeetToMeters(record->Z + record->OriginZ) : position.z};
    if (p.x != 0 || p.y != 0 || p.z != 0) {
        const Vector3 pivot = origin->position();
        const engine::Quaternion back =
            engine::Quaternion::Euler(-record->RotationX, -record->Rotation, -record->Angle);
        transform()->SetLocalPosition(back * (p - pivot));
    }
    // Read back from the transform so that the record matches it even when no move was made.
    const Vector3 local = transform()->localPosition();
    record->X = UnitConversion::MetersToFeet(local.x);
    record->Y = UnitConversion::MetersToFeet(local.y);
    record->Z = -UnitConversion::MetersToFeet(local.z);
    transform()->SetLocalScale(scale);
    RecomputeBounds();
}

void GroundObjectLogic::AdjustRotation(const Vector3& angles) {
    std::shared_ptr<GroundSettingsParameter> record = GroundSettings();
    if (!record) return;
    record->RotationX = angles.x;
    record->Rotation = angles.y;
    record->Angle = angles.z;
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(angles.x), GetRotation(angles.y), GetRotation(angles.z));
    transform()->SetLocalRotation(engine::Quaternion::Euler(angles.x, angles.y, angles.z));
}
