/*
 * Plays a fixed physics sequence on one humanoid and reports each outcome to the log. Awake builds
 * the humanoid on the avatar object, and Begin starts a coroutine that walks it ahead for three
 * seconds, has its right hand press on a table, then moves a pillar into and out of its head. Each
 * step works from where the one before left the humanoid, so their order matters. The coroutine
 * takes its start delay from an AvatarStage on the same object and ends early when a piece it
 * needs is absent.
 */
#include "avatar/dev/PhysicsCornerStage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "avatar/dev/AvatarStage.h"
#include "avatar/dev/ScriptedTracker.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/TransformExtension.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(PhysicsCornerStage)

void PhysicsCornerStage::Register(engine::TypeInfo& type) {
    type.Field("avatar", &PhysicsCornerStage::avatar);
    type.Field("table", &PhysicsCornerStage::table);
    type.Field("tableAt", &PhysicsCornerStage::tableAt);
    type.Field("tableTop", &PhysicsCornerStage::tableTop);
    type.Field("pillar", &PhysicsCornerStage::pillar);
}

void PhysicsCornerStage::Awake() {
    engine::GameObject* holder = avatar.get();
    if (!holder) return;
    holder->SetActive(false); // its physics flag is scene data, set before it wakes
    AvatarStage::BuildHumanoid(*holder)->physics = true;
    holder->SetActive(true);
}

void PhysicsCornerStage::Begin() { StartCoroutine(PhysicsCorner()); }

engine::Routine PhysicsCornerStage::PhysicsCorner() {
    Humanoid::HumanoidControl* found = avatar ? avatar->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    auto* stage = GetComponent<AvatarStage>();
    // The control, its right hand and the stage's delay are all needed later, so with any of them
    // absent the coroutine ends here without a log line.
    if (!found || !found->rightHandTarget || !stage) co_return;
    // The humanoid can be destroyed while the coroutine is suspended, so the Ref is tested again
    // after each wait before it is used.
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    co_yield engine::WaitForSeconds(stage->humanoidWalkStart);
    if (!humanoid) co_return;
    // Ahead until the wall stops it: the body contact's normal is logged once.
    const float started = engine::Time::time();
    humanoid->Move({0.0f, 0.0f, 1.0f});
    bool met = false;
    while (engine::Time::time() - started < 3.0f) {
        co_yield nullptr;
        if (!humanoid) co_return;
        // A zero normal is passed over, so a trigger without a contact direction does not use up
        // the single report. The loop still runs its full three seconds after the contact.
        if (!met && humanoid->triggerEntered && humanoid->hitNormal != engine::Vector3::zero) {
            met = true;
            const engine::Vector3 n = humanoid->hitNormal;
            const engine::Vector3 p = humanoid->GetHumanoidPosition();
            char text[160];
            std::snprintf(text, sizeof text,
                          "Avatar stage: physics avatar met the wall at (%.2f, %.2f, %.2f), normal (%.2f, %.2f, %.2f)",
                          p.x, p.y, p.z, n.x, n.y, n.z);
            engine::Debug::Log(text);
        }
    }
    humanoid->Stop();
    const engine::Vector3 p = humanoid->GetHumanoidPosition();
    char text[160];
    std::snprintf(text, sizeof text, "Avatar stage: physics avatar stopped at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    engine::Debug::Log(text);

    // Then it presses its right hand down onto a table beside it, its target
    // going on 10 cm below the table top.
    const engine::Vector3 root = humanoid->transform()->position();
    const float top = tableTop;
    auto* board = table ? table->GetComponent<engine::BoxCollider>() : nullptr;
    if (!board) {
        engine::Debug::LogWarning("Avatar stage: the physics corner has no table");
        co_return;
    }
    // Half the collider's height comes off because the position is that of the board's middle:
    // with a top of 1.0 and a board 0.8 high it lies 0.6 above the root. The y of tableAt plays no
    // part.
    table->transform()->SetPosition(root + engine::Vector3{tableAt.x, top - board->size().y * 0.5f, tableAt.z});
    // Activated only once it is in place, so it does not first touch things where the scene left
    // it.
    table->SetActive(true);
    const float pressStart = engine::Time::time();
    auto tracker = std::make_shared<ScriptedTracker>();
    // The script receives game time, hence the subtraction of pressStart. The drop grows from 0 to
    // 0.3 m within one second and then holds: with a top of 1.0 the target starts at 1.2, passes
    // the table top after about 0.67 s and rests at 0.9.
    tracker->Add(&humanoid->rightHandTarget->hand, [pressStart, top](float t) {
        const float down = std::min(1.0f, (t - pressStart) / 1.0f) * 0.3f;
        return ScriptedTracker::Pose{{0.35f, top + 0.2f - down, -0.3f}, engine::Quaternion::Euler(0.0f, -90.0f, 0.0f)};
    });
    humanoid->SetEngineTracker(tracker);
    // The scripted controller holds the hand: the idle-arm animator stays out of it.
    if (humanoid->rightHandTarget->armAnimator) humanoid->rightHandTarget->armAnimator->enabled = false;
    // Two seconds cover the one-second descent and leave about another for the hand to settle.
    co_yield engine::WaitForSeconds(2.0f);
    if (!humanoid) co_return;
    engine::Transform* bone = humanoid->rightHandTarget->hand.bone->transform.get();
    if (!bone) co_return;
    // The lowest point of the hand's colliders.
    float lowest = bone->position().y;
    // The bone's own height is the starting value, so it remains the answer when the hand has no
    // colliders.
    for (engine::Collider* c : bone->gameObject()->GetComponentsInChildren<engine::Collider>())
        lowest = std::min(lowest, c->bounds().min().y);
    // Both figures are measured from the world height root.y + top, since tableTop counts from the
    // humanoid's root. A hand held up by the table gives a first figure near 0 while the second
    // nears 0.10.
    std::snprintf(text, sizeof text, "Avatar stage: right hand %.2f m above the table top, its target %.2f m below it",
                  lowest - (root.y + top), root.y + top - humanoid->rightHandTarget->transform()->position().y);
    engine::Debug::Log(text);

    // Last, a pillar is pushed through its head: with the interaction
    // library's head handler and the engine head's camera, the view fades.
    Humanoid::HeadTarget* head = humanoid->headTarget.get();
    // The component is looked up by type name and reached through its interface. The cast gives
    // null both for no component and for one that does not implement the interface, and the
    // sequence then ends.
    auto* handler = head ? dynamic_cast<Humanoid::HeadTarget::ICollisionHandler*>(
                               head->gameObject()->GetComponent(Humanoid::HeadTarget::kCollisionHandlerType))
                         : nullptr;
    if (!handler || !head->engine) co_return;
    head->collisionFader = true;
    head->engine->enabled = true;
    head->engine->Start(humanoid.get(), head->transform());
    handler->Initialize(humanoid.get());
    // Only its camera and fader are wanted here: no headset leads the head.
    head->engine->enabled = false;
    engine::Transform* fader = Humanoid::TransformExtension::FindDeepChild(humanoid->transform(), "Fader");
    auto* renderer = fader ? fader->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    // The colour is read at each call, so one lambda serves both reports. It also gives 0 when the
    // fader, its renderer or its material is absent, so a logged 0.00 alone does not show that a
    // fader was found.
    auto alpha = [renderer] {
        auto material = renderer ? renderer->sharedMaterial() : nullptr;
        return material ? material->color().a : 0.0f;
    };
    if (!pillar) co_return;
    // The offset is in the head's own space, so the pillar lands just along the head's z axis
    // whichever way it is turned.
    pillar->transform()->SetPosition(head->transform()->TransformPoint({0.0f, 0.0f, 0.05f}));
    pillar->SetActive(true);
    co_yield engine::WaitForSeconds(0.5f);
    if (!humanoid) co_return;
    std::snprintf(text, sizeof text, "Avatar stage: inside the pillar, the view at alpha %.2f", alpha());
    engine::Debug::Log(text);
    // This shift follows the world's z axis, not the head's.
    pillar->transform()->SetPosition(pillar->transform()->position() + engine::Vector3{0.0f, 0.0f, 1.0f});
    co_yield engine::WaitForSeconds(0.5f);
    if (!humanoid) co_return;
    std::snprintf(text, sizeof text, "Avatar stage: out of the pillar, the view at alpha %.2f", alpha());
    engine::Debug::Log(text);
}

} // namespace Kardel::Dev
