#pragma once
// The avatar stage: a development scene, "AvatarStage" (the scene file
// assets/scenes/AvatarStage.scene.json), loaded additively (--avatar-stage) to
// see the avatar layer run in the application: a floor, a light, a camera and
// a pawn with a capsule that walks 2 m ahead and reports when it got there.
// On the way the pawn crosses the zone of the scene file "AvatarStageZone"
// (loaded beside the stage when it is registered), whose events count the
// entry and issue a view-mode command. The stage's director, this class,
// starts the other stages on its object, in order:
//   TrackedHumanoidStage  a humanoid swaying, reaching and walking by script,
//                         and the stage picture "avatar-stage.png";
//   PhysicsCornerStage    a humanoid with physics walking into a wall, pressing
//                         a table and fading inside a pillar;
//   PadStage              a third avatar walked by a game pad ("AvatarStagePad");
//   GrabCornerStage       the worn avatar's grabs ("AvatarStageGrab").
#include <string_view>

#include "avatar/dev/AvatarContent.h"
#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {
class HumanoidControl;
}

namespace Kardel::Dev {

class AvatarStage : public engine::Behaviour {
    VQ_TYPE(AvatarStage, engine::Behaviour)

public:
    static constexpr const char* kSceneName = "AvatarStage";
    static constexpr const char* kZoneSceneName = "AvatarStageZone";
    static constexpr const char* kPictureName = "avatar-stage.png";
    static constexpr const char* kPadSceneName = "AvatarStagePad";
    static constexpr const char* kPadAvatarName = "Stage Pad Avatar";
    static constexpr const char* kHumanoidTemplate = "StageHumanoid";
    // The tracking layer's component for an avatar wearing the running XR device.
    static constexpr const char* kHeadsetWearerType = "HeadsetWearer";
    static constexpr const char* kPhysicsAvatarName = "Stage Physics Avatar";
    static constexpr const char* kGrabSceneName = "AvatarStageGrab";
    // The tracking layer's input component, which curls the fingers by the controllers.
    static constexpr const char* kControllerInputType = "ControllerInput";
    // Where the pawn walks, metres in the stage's space.
    engine::Vector3 walkTarget{0.0f, 0.0f, 2.0f};
    float humanoidWalkStart = 1.0f; // seconds after loading
    // Longest wait after Stop for a stepping foot to land before the report.
    static constexpr float kFeetSettleTime = 1.0f;

    static void Register(engine::TypeInfo& type);

    // "Avatar stage: " and the text, for scene files to log their progress by.
    void Report(std::string_view text);
    // The six body targets' poses and main-bone confidences.
    static void LogTargets(Humanoid::HumanoidControl* humanoid);
    // A humanoid on `holder` over the test avatar, its model the child "<holder> Model".
    static Humanoid::HumanoidControl* BuildHumanoid(engine::GameObject& holder);

    void Awake() override;
    void Start() override;

private:
    engine::Routine Walk();
    float loadedAt_ = 0.0f; // game time when the stage was built
};

} // namespace Kardel::Dev
