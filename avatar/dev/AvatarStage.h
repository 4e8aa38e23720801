#pragma once
// The avatar stage: a development scene, "AvatarStage", loaded additively
// (--avatar-stage) to see the avatar layer run in the application: a floor,
// a light, a camera and a pawn with a capsule that walks 2 m ahead and
// reports when it got there. Beside it a humanoid over the test avatar
// stands on the floor, its head swaying and crouching by script, its left hand
// waving and its right reaching out beyond its arm's length. On the way the pawn crosses the zone of the scene
// file "AvatarStageZone" (loaded beside the stage when it is registered),
// whose events count the entry and issue a view-mode command. A humanoid
// with physics walks into a wall and presses a hand onto a table. Two seconds
// in, the stage camera's picture goes to "avatar-stage.png" in the data folder.
// Where the scene file "AvatarStagePad" is registered, a third avatar stands
// behind the camera for a game pad to walk: that file binds the pad's lists
// (the walk, a shelf socket's attach and release, a lever), holds the tools
// on a table, and spawns an avatar per joystick from the template
// "StageHumanoid"; its events log through Report. Where the scene file
// "AvatarStageGrab" is registered and the stage avatar wears the headset, the
// avatar has physics and controller input for its fingers, and once it has
// stopped walking that file's "Grab Corner" is put before it: a table with a
// 1 kg box, a second box with a handle across the stage, a telegrabber (put
// on the left hand, aimed at that box) and the button X binding that clicks
// it; beside the table a world-space button logs its click. What the hands
// do with the boxes is logged.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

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

    // Builds the stage's objects into the scene being loaded.
    static void Build(engine::Scene& scene);
    // "Avatar stage: " and the text, for scene files to log their progress by.
    void Report(std::string_view text);

    void Awake() override;
    void Start() override;

private:
    engine::Routine Walk();
    // Tracks the stage humanoid's head and hands by script and logs its feet,
    // head and hands each second.
    engine::Routine Sway();
    // The humanoid walks ahead by Move at 1 m/s for 2 s, then Stop.
    engine::Routine WalkHumanoid();
    // The humanoid with physics walks into the wall (its contact normal
    // logged once), stops, then presses its right hand onto a table.
    engine::Routine PhysicsCorner();
    // Each second: the six body targets' poses and main-bone confidences;
    // once: the tracker objects under the avatar's "Real World".
    static void LogTargets(Humanoid::HumanoidControl* humanoid);
    static void LogTrackingSpace(Humanoid::HumanoidControl* humanoid);
    // Puts the grab corner before the worn avatar once it stopped walking,
    // then logs the grabs, the let-go, where the box came to rest and the
    // telegrab.
    engine::Routine GrabCorner();
    static void BuildGrabButton(engine::Transform* corner);
    // The pad avatar's targets each second.
    engine::Routine LogPadAvatar();
    // The stage camera's view as a PNG in the data folder; the path is logged.
    static void WritePicture();
    float loadedAt_ = 0.0f; // game time when the stage was built
    bool trackingSpaceLogged_ = false;
    bool humanoidStopped_ = false;
};

// Registers the avatar layer's types and its development content (the stage scene).
void RegisterAvatarContent();

} // namespace Kardel::Dev
