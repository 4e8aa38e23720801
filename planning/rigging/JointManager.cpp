/*
 * Builds a load line when it awakes: a cylinder is placed along a line renderer, jointed to a
 * kinematic hook body and then parented to the hook. The other methods prepare objects for
 * JointCreator, which makes joints on contact, or remove those components again.
 */
#include "planning/rigging/JointManager.h"

#include "core/IxoSceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "planning/rigging/JointCreator.h"

VQ_DEFINE_TYPE(JointManager)

void JointManager::Register(engine::TypeInfo& type) {
    type.Method("SetupCreatorsBelow", &JointManager::SetupCreatorsBelow);
    type.Method("SetupCreatorsOnChildren", &JointManager::SetupCreatorsOnChildren);
}

void JointManager::Awake() {
    engine::GameObject* lineObject = engine::GameObject::Find(kLineObject);
    auto* line = lineObject ? lineObject->GetComponent<engine::LineRenderer>() : nullptr;
    engine::GameObject* hook = engine::GameObject::Find(kHookObject);
    // Collects both lookups before giving up, so one warning can name everything that is absent,
    // joined by " and ".
    std::string missing;
    if (!line || line->positionCount() < 2) missing = std::string("\"") + kLineObject + "\" with a line of two points";
    if (!hook) missing += std::string(missing.empty() ? "" : " and ") + "\"" + kHookObject + "\"";
    if (!missing.empty()) {
        engine::Debug::LogWarning("JointManager: the scene has no " + missing + "; no load line built.");
        return;
    }
    engine::GameObject* cylinder = engine::CreatePrimitive(engine::PrimitiveType::Cylinder);
    IxoSceneManager* scene = IxoSceneManager::Instance();
    if (engine::GameObject* root = scene ? scene->jobsite.get() : nullptr)
        cylinder->transform()->SetParent(root->transform(), true);
    // Index 1 is read as well, which is why a line with fewer than two points counts as missing
    // above.
    const engine::Vector3 top = line->GetPosition(0);
    const float d = (line->GetPosition(1) - top).magnitude();
    cylinder->transform()->SetPosition(top);
    // The cylinder primitive is two units high and centred on its position. For a length of 6 the
    // y scale is 3, and the shift down by 3 in the next step brings its upper end to the first
    // point.
    cylinder->transform()->SetLocalScale({0.1f, d / 2, 0.1f});
    cylinder->transform()->SetLocalPosition(cylinder->transform()->localPosition() - engine::Vector3(0, d / 2, 0));
    auto* hookBody = hook->GetComponent<engine::Rigidbody>();
    if (!hookBody) hookBody = hook->AddComponent<engine::Rigidbody>();
    hookBody->SetUseGravity(false);
    // A kinematic body is not moved by the joint's pull, so the hook holds still while the
    // cylinder swings.
    hookBody->SetIsKinematic(true);
    cylinder->AddComponent<engine::Rigidbody>();
    cylinder->AddComponent<engine::CharacterJoint>()->SetConnectedBody(hookBody);
    cylinder->transform()->SetParent(hook->transform(), true);
}

namespace {
// Reuses an existing body or adds one; gravity is switched off in both cases.
engine::Rigidbody* BodyWithoutGravity(engine::GameObject* object) {
    auto* body = object->GetComponent<engine::Rigidbody>();
    if (!body) body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
}
} // namespace

void JointManager::SetupCreatorsBelow() {
    if (engine::GameObject* target = engine::GameObject::Find(kTargetObject)) BodyWithoutGravity(target);
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>()) {
        engine::GameObject* object = collider->gameObject();
        // The search also returns colliders on the manager's own object, which must not become a
        // creator.
        if (object == gameObject()) continue;
        BodyWithoutGravity(object);
        // An object with two colliders comes up twice in this loop; the check keeps it at one
        // JointCreator.
        if (!object->GetComponent<JointCreator>()) object->AddComponent<JointCreator>();
    }
}

void JointManager::SetupCreatorsOnChildren() {
    engine::GameObject* target = engine::GameObject::Find(kTargetObject);
    // Unlike SetupCreatorsBelow, this leaves the gravity setting of the target's body alone.
    if (target && !target->GetComponent<engine::Rigidbody>()) target->AddComponent<engine::Rigidbody>();
    for (engine::Transform* child : transform()->children()) {
        if (!child->GetComponent<engine::Collider>()) continue;
        auto* creator = child->GetComponent<JointCreator>();
        if (!creator) creator = child->gameObject()->AddComponent<JointCreator>();
        // Without a target object in the scene this stores null, and the creators are still added.
        creator->target = target;
    }
}

engine::Routine JointManager::DestroyCreators() {
    co_yield engine::WaitForSeconds(0.1f);
    // Only the JointCreator components go. Fixed joints they have added are separate components
    // and stay.
    for (JointCreator* creator : engine::FindObjectsOfType<JointCreator>()) engine::Object::Destroy(creator);
}
