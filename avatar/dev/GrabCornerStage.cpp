/*
 * Runs the grab corner from the moment the tracked avatar stands still: it loads the corner's
 * scene, turns it to face as the avatar does, adds a button and puts the telegrabber on the left
 * hand. A single coroutine then watches both hands frame by frame and logs what happens to the two
 * boxes. It moves nothing after the setup; the results come from the hands and the physics.
 * Objects that must outlive a frame are held in Refs and tested after each yield.
 */
#include "avatar/dev/GrabCornerStage.h"

#include <algorithm>
#include <cstdio>

#include "avatar/dev/AvatarStage.h"
#include "avatar/dev/TrackedHumanoidStage.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(GrabCornerStage)

void GrabCornerStage::Register(engine::TypeInfo& type) {
    type.Field("buttonPosition", &GrabCornerStage::buttonPosition);
}

// The component is wrapped in a Ref since the routine may wait many frames for the walk to end.
void GrabCornerStage::Begin(TrackedHumanoidStage& tracked) {
    StartCoroutine(GrabCorner(engine::Ref<TrackedHumanoidStage>(&tracked)));
}

engine::Routine GrabCornerStage::GrabCorner(engine::Ref<TrackedHumanoidStage> tracked) {
    Humanoid::HumanoidControl* found = tracked ? tracked->humanoid() : nullptr;
    auto* stage = GetComponent<AvatarStage>();
    if (!found || !found->leftHandTarget || !found->rightHandTarget || !stage) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    // A tracked stage that is gone also enters the loop, so that the check after the yield ends
    // the routine instead of the condition reading a dead object.
    while (!tracked || !tracked->humanoidStopped()) {
        co_yield nullptr;
        if (!humanoid || !tracked) co_return;
    }
    engine::SceneManager::LoadScene(AvatarStage::kGrabSceneName, engine::LoadSceneMode::Additive);
    // Gives the load a frame before the corner is looked up by name; the humanoid may have gone in
    // that frame and is tested again.
    co_yield nullptr;
    if (!humanoid) co_return;
    engine::GameObject* cornerObject = engine::GameObject::Find("Grab Corner");
    if (!cornerObject) {
        engine::Debug::LogWarning("Avatar stage: the grab scene has no \"Grab Corner\"");
        co_return;
    }
    // Before the avatar, turned as it is.
    engine::Transform* corner = cornerObject->transform();
    // Dropping the height keeps the table level when the avatar leans: a forward of (0.6, 0.64,
    // 0.48) becomes (0.6, 0, 0.48), which has the same heading but no tilt.
    const engine::Vector3 yawForward =
        engine::Vector3{humanoid->transform()->forward().x, 0.0f, humanoid->transform()->forward().z};
    corner->SetPositionAndRotation(humanoid->transform()->position(),
                                   engine::Quaternion::LookRotation(yawForward, engine::Vector3::up));
    // The bodies were moved by their parent, not by physics. A sleeping body is not simulated, so
    // they are woken to settle at the new place.
    for (engine::Rigidbody* body : cornerObject->GetComponentsInChildren<engine::Rigidbody>()) body->WakeUp();
    BuildGrabButton(corner);
    // Held across frames: a box the scene loses ends the watch.
    engine::Ref<engine::Transform> box(corner->Find("Grab Box"));
    engine::Ref<engine::Transform> farBox(corner->Find("Far Box"));
    engine::Transform* table = corner->Find("Grab Table");
    engine::Transform* grabber = corner->Find("Grab Telegrabber");
    // Both boxes and the table are required for the watch; the telegrabber is optional and is
    // tested by itself below.
    if (!box || !farBox || !table) co_return;
    // The telegrabber rides on the left hand, a little ahead of it (clear of
    // its colliders), aimed at the far box's grip.
    Humanoid::HandTarget* left = humanoid->leftHandTarget.get();
    Humanoid::HandTarget* right = humanoid->rightHandTarget.get();
    if (grabber && left->hand.bone->transform) {
        engine::Transform* grip = farBox->Find("Far Box Grip");
        const engine::Vector3 aim = grip ? grip->position() : farBox->position();
        const engine::Vector3 from = left->hand.bone->transform->position();
        const engine::Vector3 along = (aim - from).normalized();
        // Set 0.25 m from the hand bone on the line to the grip: with the hand at (0, 1, 0) and
        // the grip at (0, 1, 2) it sits at (0, 1, 0.25).
        grabber->SetPosition(from + along * 0.25f);
        grabber->LookAt(aim);
        // Parented last and keeping its world pose, so the position and aim just computed stay
        // true. From here on it turns with the hand.
        grabber->SetParent(left->transform(), true);
    }
    stage->Report("grab corner placed");

    // The pivot height serves only where the table has no collider. The value is taken once, so
    // the later height report assumes that the table stays where it is.
    float tableTop = table->position().y;
    if (auto* c = table->gameObject()->GetComponent<engine::Collider>()) tableTop = c->bounds().max().y;
    auto logBox = [](const char* what, engine::Transform* t, const char* tail) {
        const engine::Vector3 p = t->position();
        char text[200];
        std::snprintf(text, sizeof text, "Avatar stage: %s at (%.2f, %.2f, %.2f)%s", what, p.x, p.y, p.z, tail);
        engine::Debug::Log(text);
    };
    // The states run one way, from OnTable to AtRest, so the grab, the let-go and the rest are
    // each logged once; picking the box up again later logs nothing more.
    enum class Box { OnTable, Held, Falling, AtRest } state = Box::OnTable;
    const float startHeight = box->position().y;
    float highest = startHeight;
    float stillSince = 0.0f;
    bool telegrabbed = false;
    const engine::Vector3 farStart = farBox->position();
    for (;;) {
        co_yield nullptr;
        // The loop has no other exit of its own: after the first box has come to rest it goes on,
        // still watching for the telegrab.
        if (!humanoid || !box || !farBox) co_return;
        engine::GameObject* inRight = right->grabbedObject.get();
        if (state == Box::OnTable && inRight == box->gameObject()) {
            state = Box::Held;
            logBox("right hand grabbed Grab Box", box.get(), "");
        } else if (state == Box::Held) {
            // Updated before the release test, so the height in the frame of the let-go counts as
            // well. From 0.90 m at the start to a highest 1.25 m, the line says "lifted 0.35 m".
            highest = std::max(highest, box->position().y);
            if (inRight != box->gameObject()) {
                state = Box::Falling;
                char tail[64];
                std::snprintf(tail, sizeof tail, ", lifted %.2f m", highest - startHeight);
                logBox("right hand let go of Grab Box", box.get(), tail);
                stillSince = engine::Time::time();
            }
        } else if (state == Box::Falling) {
            auto* body = box->gameObject()->GetComponent<engine::Rigidbody>();
            // Any speed above 0.01 m/s restarts the clock, so the box must be still for half a
            // second without a break. This keeps the top of a bounce, where it is slow for a
            // moment, from passing as rest.
            if (body && body->velocity().magnitude() > 0.01f) stillSince = engine::Time::time();
            if (body && engine::Time::time() - stillSince >= 0.5f) {
                state = Box::AtRest;
                float bottom = box->position().y;
                if (auto* c = box->gameObject()->GetComponent<engine::Collider>()) bottom = c->bounds().min().y;
                char tail[80];
                // About 0 means that the box landed on the table; a negative value means that it
                // lies lower, such as -0.90 for a box on the floor beside a table 0.90 m high.
                std::snprintf(tail, sizeof tail, ", %.2f m above the table top", bottom - tableTop);
                logBox("Grab Box came to rest", box.get(), tail);
            }
        }
        // Has its own flag and is no part of the state chain, because the left hand may take the
        // far box at any time while the right hand is busy.
        if (!telegrabbed && left->grabbedObject.get() == farBox->gameObject()) {
            telegrabbed = true;
            engine::Transform* grip = farBox->Find("Far Box Grip");
            engine::Transform* palm = left->handPalm ? left->handPalm.get() : left->hand.bone->transform.get();
            char tail[80];
            // The pull is the straight distance from where the far box stood when the watch began.
            // A grip distance of -1.00 marks a missing grip or palm, as a real distance cannot be
            // negative.
            std::snprintf(tail, sizeof tail, ", pulled %.2f m, its grip %.2f m from the left palm",
                          engine::Vector3::Distance(farStart, farBox->position()),
                          grip && palm ? engine::Vector3::Distance(grip->position(), palm->position()) : -1.0f);
            logBox("left hand telegrabbed Far Box", farBox.get(), tail);
        }
    }
}

// The canvas is 30 by 30 units at a scale of 0.01, which makes a button 0.3 m wide and high.
// Scaling the canvas alone is enough, since the button is its child.
void GrabCornerStage::BuildGrabButton(engine::Transform* corner) {
    engine::GameObject* canvasObject = engine::GameObject::Create("Grab Button Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvasObject->GetComponent<engine::RectTransform>()->SetSizeDelta({30.0f, 30.0f});
    canvasObject->transform()->SetParent(corner, false);
    canvasObject->transform()->SetLocalPosition(buttonPosition);
    canvasObject->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    // Lets pointer events find the graphics on this canvas; the Image added to the button below is
    // what they hit.
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* buttonObject = engine::GameObject::Create("Grab Button");
    buttonObject->transform()->SetParent(canvasObject->transform(), false);
    auto* rect = buttonObject->AddComponent<engine::RectTransform>();
    // Anchors from corner to corner with no extra size stretch the button over the whole canvas,
    // so a new canvas size needs no change here.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    buttonObject->AddComponent<engine::Image>();
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->onClick.AddListener([] { engine::Debug::Log("Avatar stage: button clicked"); });
}

} // namespace Kardel::Dev
