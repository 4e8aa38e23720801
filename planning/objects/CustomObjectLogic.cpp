/*
 * Applies a model's record to its transform and takes hand edits back into that record.
 * ApplySettings works out the rotation before the kept sizes are exchanged, since the exchange
 * reads mDefaultRotation. Sizes stay in feet because the scale is a ratio of two record values,
 * while positions are converted to metres with Z negated. ChangeLayer and GetCrane work on the
 * object tree instead of the record.
 */
#include "planning/objects/CustomObjectLogic.h"

#include <cmath>

#include "core/CraneMarkers.h"
#include "core/ExtensionMethods.h"
#include "core/SettingsManager.h"
#include "core/UnitConversion.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Renderer.h"

VQ_DEFINE_TYPE(CustomObjectLogic)

using engine::Vector3;

std::shared_ptr<CustomSettingsParameter> CustomObjectLogic::CustomSettings() const {
    return std::dynamic_pointer_cast<CustomSettingsParameter>(mObjectSettings);
}

bool CustomObjectLogic::ShowDepth() const { return CustomSettings() && CustomSettings()->ShowDepth; }
bool CustomObjectLogic::ShowLength() const { return CustomSettings() && CustomSettings()->ShowLength; }
bool CustomObjectLogic::ShowWidth() const { return CustomSettings() && CustomSettings()->ShowWidth; }

void CustomObjectLogic::ApplySettings() {
    std::shared_ptr<CustomSettingsParameter> record = CustomSettings();
    if (!record) return;
    BasicObjectLogic::ApplySettings();
    const CustomSettingsParameter& s = *record;
    mIsCrane = s.IsCrane;
    const float turn = mIsCrane ? 0.0f : 180.0f;
    transform()->SetLocalRotation(engine::Quaternion::Euler(s.RotationX, s.Rotation + turn, -s.Angle));
    mDefaultRotation =
        engine::Quaternion::Euler(GetRotation(s.RotationX), GetRotation(s.Rotation + turn), GetRotation(-s.Angle));
    SetScale(s);
    mDefaultColors.clear();
    // Reloaded from the record on each apply, so the exchange in ShouldSwapDimensions starts from
    // unswapped values and does not pile up.
    mLength = s.Length;
    mWidth = s.Width;
    mDepth = s.Depth;
    ShouldSwapDimensions();
    MakeClone();
    if (SettingsManager* settings = SettingsManager::Instance()) {
        const std::optional<std::string> description =
            s.Description.empty() ? std::nullopt : std::optional<std::string>(s.Description);
        settings->InitSingleObject(gameObject(), description);
        for (engine::Transform* child : transform()->children())
            settings->InitSingleObject(child->gameObject(), description);
    }
}

void CustomObjectLogic::SetScale(const CustomSettingsParameter& record) {
    SetScale(Vector3(record.Length, record.Depth, record.Width), record);
}

void CustomObjectLogic::SetScale(const Vector3& size, const CustomSettingsParameter& record) {
    // Limits the warnings to one per call; the braces below are evaluated left to right, so it
    // names the first failing key in the order Length, Depth, Width.
    bool logged = false;
    auto factor = [&](float wanted, float own, const char* key) {
        // A wanted 12 over a default of 4 gives 3. 5 over 0 is infinite and 0 over 4 is zero, so
        // both fall back to 1 with a warning, while 0 over 0 falls back silently.
        const float q = wanted / own;
        if (std::isfinite(q) && q != 0) return q;
        if (!(wanted == 0 && own == 0) && !logged) {
            engine::Debug::LogWarning("Model " + gameObject()->name + ": \"" + key +
                                      "\" and its default size give no "
                                      "usable scale; 1 is used.");
            logged = true;
        }
        return 1.0f;
    };
    transform()->SetLocalScale({factor(size.x, record.DefaultL, "Length"), factor(size.y, record.DefaultD, "Depth"),
                                factor(size.z, record.DefaultW, "Width")});
}

// With length 10, width 4 and depth 2, a y turn of 90 gives 4, 10 and 2; a z turn of 90 on top of
// it gives 4, 2 and 10.
void CustomObjectLogic::ShouldSwapDimensions() {
    const Vector3 angles = mDefaultRotation.eulerAngles();
    const int y = static_cast<int>(std::floor(angles.y)) % 360;
    const int z = static_cast<int>(std::floor(angles.z)) % 360;
    if (y == 90 || y == 270) {
        std::swap(mLength, mWidth);
        if (z == 90 || z == 270) std::swap(mWidth, mDepth);
    } else if (z == 90 || z == 270) {
        std::swap(mLength, mDepth);
    }
}

void CustomObjectLogic::AdjustScale(const Vector3& size, const Vector3& position) {
    auto s = CustomSettings();
    if (!s) return;
    lockSides = true;
    // A zero keeps the record's value for that axis; y carries the depth and z the width.
    const Vector3 wanted{size.x == 0 ? s->Length : size.x, size.y == 0 ? s->Depth : size.y,
                         size.z == 0 ? s->Width : size.z};
    SetScale(wanted, *s);
    s->Length = mLength = wanted.x;
    s->Depth = mDepth = wanted.y;
    s->Width = mWidth = wanted.z;
    const Vector3 recordPosition = s->PositionInMeters();
    const Vector3 p{position.x == 0 ? recordPosition.x : position.x, position.y == 0 ? recordPosition.y : position.y,
                    position.z == 0 ? recordPosition.z : position.z};
    transform()->SetLocalPosition(p);
    s->X = UnitConversion::MetersToFeet(p.x);
    s->Y = UnitConversion::MetersToFeet(p.y);
    s->Z = -UnitConversion::MetersToFeet(p.z);
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
}

void CustomObjectLogic::AdjustRotation(const Vector3& angles) {
    auto s = CustomSettings();
    if (!s) return;
    s->RotationX = angles.x;
    s->Rotation = angles.y;
    s->Angle = angles.z;
    // 360 minus the angle is the same turn as the negated angle in ApplySettings: 30 becomes 330,
    // which equals -30.
    const Vector3 turned{angles.x, angles.y + 180.0f, 360.0f - angles.z};
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(turned.x), GetRotation(turned.y), GetRotation(turned.z));
    transform()->SetLocalRotation(engine::Quaternion::Euler(turned));
}

void CustomObjectLogic::ChangeLayer(int layer) {
    // Counts the materials handled across all renderers and serves as the index into
    // mDefaultColors, so materials skipped below do not use up an entry.
    int changed = 0;
    const bool toDefault = layer == engine::LayerMask::NameToLayer("Default");
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>()) {
        engine::GameObject* object = renderer->gameObject();
        engine::Debug::Log(object->name);
        // Objects already on the layer are skipped, so a repeated call does not darken them twice.
        if (object->name.find("clone") != std::string::npos || object->layer() == layer) continue;
        object->SetLayer(layer);
        for (const auto& material : renderer->materials()) {
            if (material->shader() && material->shader()->name == "Standard" && material->GetFloat("_Mode") == 1)
                continue;
            if (toDefault) {
                // Darkens to 60 percent with alpha 0, so a red of 0.5 becomes 0.3.
                const engine::Color c = material->color();
                material->SetColor(engine::Color(0.6f * c.r, 0.6f * c.g, 0.6f * c.b, 0));
            } else if (changed < static_cast<int>(mDefaultColors.size())) {
                material->SetColor(mDefaultColors[changed]);
            }
            ++changed;
        }
    }
}

// The search begins at start itself and climbs through the parents, so a crane root counts as part
// of its own crane; a null start gives null.
engine::GameObject* CustomObjectLogic::GetCrane(engine::GameObject* start) {
    for (engine::Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<ICraneLogic>()) return t->gameObject();
    return nullptr;
}
