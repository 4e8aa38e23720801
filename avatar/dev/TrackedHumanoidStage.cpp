/*
 * Builds the stage's humanoid, drives it and logs how it behaves. Awake sets it up, with extra
 * components when a headset is in use; BeginSway and BeginWalk then each start a coroutine that
 * finds the humanoid again on the avatar object. Sway reports every second until the humanoid is
 * gone, while the walk ends once the feet have landed or the wait for them has run out. They can
 * overlap, as each keeps its progress in its own locals and its own member flag.
 */
#include "avatar/dev/TrackedHumanoidStage.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "avatar/dev/AvatarStage.h"
#include "avatar/dev/ScriptedTracker.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "engine/xr/XRSettings.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(TrackedHumanoidStage)

void TrackedHumanoidStage::Register(engine::TypeInfo& type) {
    type.Field("avatar", &TrackedHumanoidStage::avatar);
    type.Field("camera", &TrackedHumanoidStage::camera);
}

void TrackedHumanoidStage::Awake() {
    engine::GameObject* holder = avatar.get();
    if (!holder) return;
    // With an XR device running, the person wears it: the tracking layer's
    // wearer (found by name) switches the avatar over to the headset.
    const bool wearing = engine::XRSettings::enabled() && !engine::XRSettings::loadedDeviceName().empty() &&
                         engine::TypeRegistry::Instance().Find(AvatarStage::kHeadsetWearerType);
    // With the grab corner to come, the wearer's hands touch and grab: physics
    // and finger curls are scene data, set before the avatar wakes.
    const bool grabbing = wearing && engine::SceneManager::IsSceneRegistered(AvatarStage::kGrabSceneName);
    if (grabbing) holder->SetActive(false);
    Humanoid::HumanoidControl* control = AvatarStage::BuildHumanoid(*holder);
    if (grabbing) {
        control->physics = true;
        // The input component is optional: when its type is not registered, the humanoid still
        // gets physics.
        if (engine::TypeRegistry::Instance().Find(AvatarStage::kControllerInputType))
            holder->AddComponent(AvatarStage::kControllerInputType);
    }
    // By this point BuildHumanoid has run, so the wearer joins an object that already carries the
    // control.
    if (wearing) holder->AddComponent(AvatarStage::kHeadsetWearerType);
    if (grabbing) holder->SetActive(true);
}

Humanoid::HumanoidControl* TrackedHumanoidStage::humanoid() const {
    return avatar ? avatar->GetComponent<Humanoid::HumanoidControl>() : nullptr;
}

bool TrackedHumanoidStage::worn() const {
    // Awake keeps no flag for this; the wearer component it added by name is the only record.
    return avatar && avatar->GetComponent(AvatarStage::kHeadsetWearerType) != nullptr;
}

void TrackedHumanoidStage::BeginSway() { StartCoroutine(Sway()); }

void TrackedHumanoidStage::BeginWalk() { StartCoroutine(WalkHumanoid()); }

engine::Routine TrackedHumanoidStage::Sway() {
    Humanoid::HumanoidControl* found = humanoid();
    if (!found || !found->headTarget) {
        engine::Debug::LogWarning("Avatar stage: no humanoid on the stage");
        co_return;
    }
    // From here on this local hides the method of the same name. It is tested after each wait,
    // since the humanoid may be destroyed in between.
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    // A headset stand-in unless a headset is worn: the head sways sideways and
    // crouches 20 cm every 8 s.
    const bool worn = found->gameObject()->GetComponent(AvatarStage::kHeadsetWearerType) != nullptr;
    auto tracker = std::make_shared<ScriptedTracker>();
    // The hands go down with the crouch, as a person's would.
    auto crouchAt = [](float t) { return 0.1f * (1.0f - std::cos(t * 0.785f)); };
    // crouchAt is 0 at t = 0, 0.2 at t = 4, where the cosine reaches -1, and 0 again at about t =
    // 8, so the head moves between 1.62 and 1.42 m. As t is game time, the sway may begin partway
    // through a cycle.
    tracker->Add(&humanoid->headTarget->head, [crouchAt](float t) {
        float crouch = crouchAt(t);
        return ScriptedTracker::Pose{{0.06f * std::sin(t * 1.5f), 1.62f - crouch, 0.02f},
                                     engine::Quaternion::Euler(0.0f, 15.0f * std::sin(t), 0.0f)};
    });
    // The left hand waves above the shoulder; the right reaches ahead, out of
    // its arm's reach for half of every 6 s.
    Humanoid::HandTarget* left = humanoid->leftHandTarget.get();
    Humanoid::HandTarget* right = humanoid->rightHandTarget.get();
    if (left && right && left->upperArm.bone->transform && right->upperArm.bone->transform) {
        // The shoulders are measured once, as offsets from the root, because scripted poses are
        // given in tracking space. The offsets keep the world's axes, so they fit that space while
        // the two share an orientation.
        engine::Vector3 root = humanoid->transform()->position();
        engine::Vector3 ls = left->upperArm.bone->transform->position() - root;
        engine::Vector3 rs = right->upperArm.bone->transform->position() - root;
        tracker->Add(&left->hand, [ls, crouchAt](float t) {
            // One sine drives both the swing and the tilt, so they stay in step: at 1 the hand is
            // 0.1 to the side and rolled to -65 degrees, at -1 it is 0.3 to the side and rolled to
            // -115. A full wave takes about 1.6 s.
            float wave = std::sin(t * 4.0f);
            return ScriptedTracker::Pose{ls + engine::Vector3{-0.2f + 0.1f * wave, 0.35f - crouchAt(t), 0.08f},
                                         engine::Quaternion::Euler(0.0f, 0.0f, -90.0f + 25.0f * wave)};
        });
        tracker->Add(&right->hand, [rs, crouchAt](float t) {
            // The reach runs from 0.4 at t = 0 to 1.1 at t = 3 and back to 0.4 at about t = 6.
            float reach = 0.4f + 0.35f * (1.0f - std::cos(t * 1.047f));
            return ScriptedTracker::Pose{rs + engine::Vector3{0.05f, -0.05f - crouchAt(t), reach},
                                         engine::Quaternion::Euler(0.0f, -90.0f, 0.0f)};
        });
    }
    // With a headset worn the scripted tracker is never installed, but the reports below run
    // either way, so they then describe the wearer's movements.
    if (!worn) humanoid->SetEngineTracker(tracker);
    for (int second = 1;; ++second) {
        co_yield engine::WaitForSeconds(1.0f);
        if (!humanoid) co_return;
        // The counter only grows, so the picture is taken once, after the second wait.
        if (second == 2) WritePicture();
        Humanoid::FootTarget* l = humanoid->leftFootTarget.get();
        Humanoid::FootTarget* r = humanoid->rightFootTarget.get();
        char text[160];
        std::snprintf(text, sizeof text, "Avatar stage: humanoid feet %s/%s, head at %.2f m",
                      l && l->ground ? "grounded" : "in the air", r && r->ground ? "grounded" : "in the air",
                      humanoid->headTarget->transform()->position().y - humanoid->transform()->position().y);
        engine::Debug::Log(text);
        // Each hand bone's distance from its target: 0 within reach, the overshoot beyond.
        auto off = [](Humanoid::HandTarget* h) {
            // A missing hand or bone transform also gives 0, the same figure as a hand exactly on
            // its target.
            engine::Transform* b = h ? h->hand.bone->transform.get() : nullptr;
            return b ? engine::Vector3::Distance(b->position(), h->transform()->position()) : 0.0f;
        };
        std::snprintf(text, sizeof text, "Avatar stage: hands %.2f m (left) and %.2f m (right) from their targets",
                      off(humanoid->leftHandTarget.get()), off(humanoid->rightHandTarget.get()));
        engine::Debug::Log(text);
        AvatarStage::LogTargets(humanoid.get());
        // Logged after the first wait, when the trackers have had a second to create their
        // objects. The flag is a member, so starting the sway again does not repeat the line.
        if (!trackingSpaceLogged_) {
            LogTrackingSpace(humanoid.get());
            trackingSpaceLogged_ = true;
        }
    }
}

engine::Routine TrackedHumanoidStage::WalkHumanoid() {
    Humanoid::HumanoidControl* found = humanoid();
    auto* stage = GetComponent<AvatarStage>();
    // On this and the other early exits humanoidStopped_ stays false, so it does not tell a lost
    // humanoid from one still walking.
    if (!found || !stage) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    // Standing first, so the start is on the ground.
    co_yield engine::WaitForSeconds(stage->humanoidWalkStart);
    if (!humanoid) co_return;
    engine::Debug::Log("Avatar stage: walking");
    auto logAt = [](const char* what, Humanoid::HumanoidControl* h, const char* tail) {
        engine::Vector3 p = h->GetHumanoidPosition();
        char text[160];
        std::snprintf(text, sizeof text, "Avatar stage: %s (%.2f, %.2f, %.2f)%s", what, p.x, p.y, p.z, tail);
        engine::Debug::Log(text);
    };
    float started = engine::Time::time();
    float nextReport = started + 1.0f;
    // The walking request lasts until changed; the physics steps apply it.
    humanoid->Move({0.0f, 0.0f, 1.0f});
    while (engine::Time::time() - started < 2.0f) {
        co_yield nullptr;
        if (!humanoid) co_return;
        // The test follows the yield, so the frame that crosses two seconds can still report
        // before the loop ends, giving lines near 1 s and 2 s. Adding to the planned time instead
        // of the current one keeps a late frame from delaying later reports.
        if (engine::Time::time() >= nextReport) {
            logAt("humanoid walking at", humanoid.get(), "");
            nextReport += 1.0f;
        }
    }
    humanoid->Stop();
    // The leg animator finishes the step it is in: the report waits for both
    // feet to land, up to a second.
    auto grounded = [&humanoid] {
        // A missing foot counts as not grounded, so the wait below then runs to its limit.
        Humanoid::FootTarget* l = humanoid->leftFootTarget.get();
        Humanoid::FootTarget* r = humanoid->rightFootTarget.get();
        return l && l->ground && r && r->ground;
    };
    const float stopped = engine::Time::time();
    while (!grounded() && engine::Time::time() - stopped < AvatarStage::kFeetSettleTime) {
        co_yield nullptr;
        if (!humanoid) co_return;
    }
    // The feet are tested once more here, which tells a landing from a wait that ran out.
    logAt("stopped at", humanoid.get(), grounded() ? ", feet grounded" : ", feet in the air");
    // Set after the final report; it means the walk is over, whether or not the feet landed.
    humanoidStopped_ = true;
}

void TrackedHumanoidStage::LogTrackingSpace(Humanoid::HumanoidControl* humanoid) {
    engine::Transform* realWorld = humanoid->realWorld();
    std::string text = "Avatar stage: tracking space " + realWorld->gameObject()->name + ":";
    // Only direct children are listed, not objects deeper in the tracking space.
    for (engine::Transform* tracker : realWorld->children()) text += " \"" + tracker->gameObject()->name + "\"";
    if (realWorld->childCount() == 0) text += " no tracker object";
    engine::Debug::Log(text);
}

void TrackedHumanoidStage::WritePicture() {
    engine::Camera* lens = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    // A missing camera, a failed capture and a failed encoding each carry an empty result forward,
    // so the one test of png below covers all three.
    std::shared_ptr<engine::Texture2D> shot = lens ? engine::OffscreenRenderer::Capture(*lens, 640, 480) : nullptr;
    auto png = shot ? shot->EncodeToPNG() : std::nullopt;
    if (!png) {
        engine::Debug::LogError("Avatar stage: could not draw the stage picture");
        return;
    }
    std::filesystem::path path = engine::DataFolders::persistentDataPath() / AvatarStage::kPictureName;
    // The explicit size matters because PNG data contains zero bytes, which would cut a plain C
    // string short. The view only borrows the bytes, so png has to outlive the write.
    std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    if (!engine::DataFolders::WriteAllTextAtomic(path, bytes)) {
        engine::Debug::LogError("Avatar stage: could not write " + path.string());
        return;
    }
    engine::Debug::Log("Avatar stage: picture written to " + path.string());
}

} // namespace Kardel::Dev
