/*
 * Assembles the shared ball from components on a given root object and registers that builder
 * under the template's name. Install has to run before the template is loaded by name; Build then
 * adds network sync, physics, the handle and a child object for the visible sphere.
 */
#include "multiplayer/SharedBallTemplate.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "interaction/Handle.h"

namespace SharedBallTemplate {

void Build(engine::GameObject& root) {
    auto* view = root.AddComponent<engine::NetworkView>();
    view->ownershipTransfer = engine::OwnershipOption::Takeover;
    // The view streams the transform sync through its observed list, so the sync is added to the
    // object and to that list in one step.
    view->AddObserved(root.AddComponent<engine::TransformSync>());
    root.AddComponent<engine::SphereCollider>()->SetRadius(kRadius);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(kMass);
    // It floats, and comes to rest soon after it was let go.
    body->SetUseGravity(false);
    body->SetDrag(kDrag);
    root.AddComponent<Kardel::Handle>();
    // Seen as a sphere of its collider's size.
    engine::GameObject* look = engine::GameObject::CreateTemplate("Ball Look");
    look->transform()->SetParent(root.transform(), false);
    // The sphere mesh is one unit across, so the scale is the diameter: 2 * 0.04 = 0.08 metres.
    // The scale sits on the child, which leaves the root's collider radius unscaled.
    look->transform()->SetLocalScale(engine::Vector3::one * (2.0f * kRadius));
    look->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::GetMesh(engine::PrimitiveType::Sphere));
    look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Primitives::DefaultMaterial());
}

void Install() { engine::Resources::RegisterTemplate(kTemplateName, Build); }

} // namespace SharedBallTemplate
