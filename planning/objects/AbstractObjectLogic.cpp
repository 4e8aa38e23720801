/*
 * Ties a planning object to the Jobsite registry and offers helpers for bounds, rotation and
 * shader. ApplySettings marks the object as applied and registers it; until then OnEnable and
 * ObjectRestored do nothing. ObjectDestroyed removes the entry, and ObjectRestored enters the
 * object again.
 */
#include "planning/objects/AbstractObjectLogic.h"

#include <cmath>

#include "core/CraneMarkers.h"
#include "core/ExtensionMethods.h"
#include "core/MaterialUtil.h"
#include "core/SettingsManager.h"
#include "engine/render/Renderer.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/ComplexObjectLogic.h"

VQ_DEFINE_TYPE(AbstractObjectLogic)

void AbstractObjectLogic::Start() { mIsSelectable = true; }

void AbstractObjectLogic::OnEnable() {
    if (!mApplied) return;
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->RegisterObject(this);
}

void AbstractObjectLogic::ApplySettings() {
    mApplied = true;
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->RegisterObject(this);
}

void AbstractObjectLogic::ObjectDestroyed() {
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->UnregisterObject(this);
}

void AbstractObjectLogic::ObjectRestored() {
    if (!mApplied) return;
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->RegisterObject(this);
}

void AbstractObjectLogic::RecomputeBounds() {
    engine::Transform* t = transform();
    mGoodRotation = t->rotation();
    // The box is aligned to the world axes, so it is measured unturned: a 10 x 2 object turned by
    // 45 degrees would measure about 8.5 x 8.5. The rotation is put back afterwards.
    t->SetRotation(engine::Quaternion::identity);
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
    t->SetRotation(mGoodRotation);
}

float AbstractObjectLogic::GetRotation(float angle) const {
    if (angle == 0) return angle; // most records: what the rule below gives, signed zero included
    if (angle < 0) angle += 360.0f;
    // Snaps to the nearest quarter turn, with an exact half going down: 135 gives 90, 136 gives
    // 180, and -90 becomes 270. The result is not wrapped, so 350 gives 360.
    float snapped = 90.0f * std::floor(angle / 90.0f);
    if (std::fmod(angle, 90.0f) > 45.0f) snapped += 90.0f;
    return snapped;
}

void AbstractObjectLogic::UpdateImageShader() {
    auto* renderer = GetComponent<engine::Renderer>();
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(material->mainTexture());
    if (texture && MaterialUtil::TextureHasAlpha(*texture)) {
        // A texture with alpha takes this shader whatever the settings hold.
        material->SetShader(engine::Shader::Find("VOSK/LitAlpha"));
    } else if (SettingsManager* settings = SettingsManager::Instance(); settings && settings->diffuse) {
        material->SetShader(settings->diffuse);
    }
}

bool AbstractObjectLogic::IsComplex(const engine::GameObject* object) {
    if (!object) return false;
    return object->GetComponent<ComplexObjectLogic>() || object->GetComponent<ICraneLogic>() ||
           object->GetComponent<ICranePartLogic>();
}

bool AbstractObjectLogic::IsPartOfCrane(const engine::GameObject* object) {
    // Starts at the object itself, so a crane root counts as part of its crane; null gives false.
    for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<ICraneLogic>() || t->gameObject()->GetComponent<ICranePartLogic>())
            return true;
    return false;
}
