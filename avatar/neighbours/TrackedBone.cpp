/*
 * Builds the scene object behind a tracked bone together with its line, and hands back a shared
 * record pointing at the object's transform.
 */
#include "avatar/neighbours/TrackedBone.h"

#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/render/LineRenderer.h"

namespace Kardel {

namespace {
struct BoneMaterial {
    std::shared_ptr<engine::Material> white;
};
} // namespace

const std::shared_ptr<engine::Material>& TrackedBone::boneWhite() {
    auto& m = engine::PerWorld<BoneMaterial>();
    // The material is made once per world, so a change to it shows on all bone lines there.
    if (!m.white) {
        m.white = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
        m.white->name = "BoneWhite";
        m.white->SetColor(engine::Color(1, 1, 1, 1));
    }
    return m.white;
}

std::shared_ptr<TrackedBone> TrackedBone::Create(std::string_view name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(std::string(name));
    go->transform()->SetParent(parent, false);
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetWidth(0.01f, 0.01f);
    line->useWorldSpace = false;
    // Both ends start at the object's own origin, so the line has no length until its points are
    // set.
    line->SetPositions({engine::Vector3::zero, engine::Vector3::zero});
    line->generateLightingData = true;
    line->SetSharedMaterial(boneWhite());
    auto bone = std::make_shared<TrackedBone>();
    bone->transform = go->transform();
    return bone;
}

} // namespace Kardel
