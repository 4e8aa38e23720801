#include "planning/objects/BasicObjectLogic.h"

#include "core/ColorUtil.h"
#include "core/MainScene.h"
#include "core/SettingsManager.h"
#include "core/Utilities.h"
#include "engine/render/Camera.h"
#include "engine/render/OutlineHighlighter.h"
#include "engine/render/Renderer.h"
#include "planning/jobsite/Jobsite.h"

VQ_DEFINE_TYPE(BasicObjectLogic)

namespace {
constexpr float kObjectAlpha = 0.6f;
}

void BasicObjectLogic::Start() {
    AbstractObjectLogic::Start();
    if (auto* highlighter = GetComponent<engine::OutlineHighlighter>()) highlighter->SetEnabled(false);
}

void BasicObjectLogic::Settings(std::shared_ptr<BaseObjectSettingsParameter> aSettings) {
    SetSettings(std::move(aSettings));
    ApplySettings();
}

void BasicObjectLogic::SetSettings(std::shared_ptr<BaseObjectSettingsParameter> aSettings) {
    mObjectSettings = aSettings;
    mParam = std::move(aSettings);
}

void BasicObjectLogic::ApplySettings() {
    if (!mObjectSettings) return;
    const BaseObjectSettingsParameter& s = *mObjectSettings;
    const std::string name = s.IdText();
    // A renamed object gives up the entry of its old name.
    if (mApplied && gameObject()->name != name)
        if (Jobsite* jobsite = Jobsite::Instance()) jobsite->UnregisterObject(this);
    gameObject()->name = name;
    if (engine::GameObject* parent = RecordParent()) HangUnderBeforePosition(parent->transform());
    const engine::Vector3 position = s.PositionInMeters();
    // One look-up each: the renderer's own material is made by the first and only read after.
    auto* renderer = GetComponent<engine::Renderer>();
    if (std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr) {
        SettingsManager* settings = SettingsManager::Instance();
        std::shared_ptr<engine::Shader> shader =
            settings ? (s.Transparent ? settings->transDiffuse : settings->diffuse) : nullptr;
        if (shader) material->SetShader(shader);
        engine::Color c = material->color();
        c.a = kObjectAlpha;
        material->SetColor(c);
    }
    SetColor();
    transform()->SetLocalPosition(position);
    mObjectSettings->CraneID = Utilities::FindCraneParent(transform());
    AbstractObjectLogic::ApplySettings();
}

void BasicObjectLogic::SetColor() {
    if (!mObjectSettings || mObjectSettings->strColor.find('#') == std::string::npos) return;
    auto* renderer = GetComponent<engine::Renderer>();
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    engine::Color c = material->color();
    if (!ColorUtil::ColorFromHex(mObjectSettings->strColor, c)) return; // logged; the colour stays
    c.a = kObjectAlpha;
    material->SetColor(c);
}

engine::GameObject* BasicObjectLogic::RecordParent() const {
    if (!mObjectSettings || mObjectSettings->Parent.empty()) return nullptr;
    Jobsite* jobsite = Jobsite::Instance();
    engine::GameObject* parent = jobsite ? jobsite->FindGameObjectInJobSite(mObjectSettings->Parent)
                                         : engine::GameObject::Find(mObjectSettings->Parent);
    return parent != gameObject() ? parent : nullptr;
}

void BasicObjectLogic::SetToParent() {
    if (engine::GameObject* parent = RecordParent()) transform()->SetParent(parent->transform(), true);
}

void BasicObjectLogic::HangUnderBeforePosition(engine::Transform* parent) {
    engine::Transform* t = transform();
    if (t->parent()) {
        t->SetParent(parent, true);
        return;
    }
    // A root's world turn and scale are its local ones: the turn and scale that
    // keep them under the parent are worked out as a kept world pose would be,
    // without the world position, which the record's position replaces.
    const engine::Quaternion turn = t->localRotation();
    const engine::Vector3 scale = t->localScale();
    engine::Quaternion keptTurn;
    engine::Vector3 keptScale;
    engine::Transform::KeptUnder(parent, turn, scale, keptTurn, keptScale);
    t->SetLocalRotation(keptTurn);
    t->SetLocalScale(keptScale);
    t->SetParent(parent, false);
    if (t->parent() == parent) return;
    t->SetLocalRotation(turn); // refused (logged): the object stays as it was
    t->SetLocalScale(scale);
}

engine::Vector3 BasicObjectLogic::StartCameraPosition() {
    // The planning camera's eye, whoever is seen through now.
    engine::Camera* camera = MainScene::PlanningCamera();
    return camera ? camera->transform()->position() : engine::Vector3::zero;
}

engine::Vector3 BasicObjectLogic::GetClosestPoint(const engine::Vector3& a, const engine::Vector3& b) const {
    const engine::Vector3 eye = StartCameraPosition();
    return (a - eye).magnitude() < (b - eye).magnitude() ? a : b;
}

int BasicObjectLogic::GetCraneLevel() {
    if (craneLevel == -2) craneLevel = Utilities::FindLevelParentID(transform());
    return craneLevel;
}
