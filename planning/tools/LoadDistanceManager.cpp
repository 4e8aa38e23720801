/*
 * Replaces a scene box with a target model and stretches two guide lines from that target to the
 * active load. Init makes the target first and draws second, because drawing needs both loadTarget
 * and activeLoad. Once loadTarget is set, the search creates nothing more, so later draws reuse
 * the same target.
 */
#include "planning/tools/LoadDistanceManager.h"

#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "planning/objects/BoxObjectLogic.h"
#include "planning/records/BoxSettingsParameter.h"

VQ_DEFINE_TYPE(LoadDistanceManager)

void LoadDistanceManager::Register(engine::TypeInfo& type) {
    type.Method("Init", &LoadDistanceManager::Init);
    type.Method("CreateLoadTarget", &LoadDistanceManager::CreateLoadTarget);
    type.Method("DrawLinesToLoad", &LoadDistanceManager::DrawLinesToLoad);
    type.Method("SetActive", &LoadDistanceManager::SetActive);
    type.Field("loadTarget", &LoadDistanceManager::loadTarget);
    type.Field("activeLoad", &LoadDistanceManager::activeLoad);
    type.Field("loadLineHeight", &LoadDistanceManager::loadLineHeight);
    type.Field("loadLineDistanceFromMid", &LoadDistanceManager::loadLineDistanceFromMid);
}

void LoadDistanceManager::Init() {
    CreateLoadTarget();
    DrawLinesToLoad();
}

void LoadDistanceManager::CreateLoadTarget() {
    for (BoxObjectLogic* box : engine::FindObjectsOfType<BoxObjectLogic>()) {
        // Tested on each pass, so the pass after a successful creation ends the search and further
        // matching boxes stay as they are.
        if (loadTarget) return;
        auto record = std::dynamic_pointer_cast<BoxSettingsParameter>(box->Settings());
        // The cast gives null for a box with another kind of record. The search is case-sensitive:
        // "target.png" matches, "Target.png" does not.
        if (!record || record->ImageURL.empty() || record->ImageURL.find("target") == std::string::npos) continue;
        engine::GameObject* prefab = engine::Resources::LoadTemplate("VRLoadTarget");
        if (!prefab) return; // logged by the resources
        loadTarget = engine::Object::Instantiate(prefab, box->transform()->position(), engine::Quaternion::identity);
        box->gameObject()->SetActive(false);
    }
}

void LoadDistanceManager::DrawLinesToLoad() {
    if (!loadTarget || !activeLoad) {
        // This call draws nothing; a target made here gets its lines on the next call.
        CreateLoadTarget();
        return;
    }
    const engine::Vector3 t = loadTarget->transform()->position();
    const engine::Vector3 l = activeLoad->transform()->position();
    // The corner takes the target's x and z and the load's height. Target (2, 0, 3) and load (5,
    // 4, 7) give (2, 4, 3): a vertical line of length 4, then a level one of length 5.
    const engine::Vector3 p(t.x, l.y, t.z);
    auto draw = [](engine::GameObject* object, const engine::Vector3& a, const engine::Vector3& b) {
        if (!object) return;
        object->SetActive(true);
        if (auto* line = object->GetComponent<engine::LineRenderer>()) {
            // The points are world positions, so the line object's own transform must not be
            // applied to them.
            line->useWorldSpace = true;
            line->SetPositions({a, b});
        }
    };
    draw(loadLineHeight.get(), t, p);
    draw(loadLineDistanceFromMid.get(), p, l);
}

void LoadDistanceManager::SetActive(bool active) {
    if (loadTarget) loadTarget->SetActive(active);
    if (loadLineHeight) loadLineHeight->SetActive(active);
    if (loadLineDistanceFromMid) loadLineDistanceFromMid->SetActive(active);
}
