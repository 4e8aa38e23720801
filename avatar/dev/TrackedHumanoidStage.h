#pragma once
// The avatar stage's tracked humanoid: a humanoid over the test avatar built
// on the stage's "Stage Avatar", standing on the floor. A scripted tracker (the
// headset's stand-in unless a headset is worn) sways its head, crouches it,
// waves its left hand and reaches its right out beyond its arm's length; each
// second the log shows its feet, head, hands and targets. After the walk start
// it walks ahead by Move at 1 m/s for 2 s, then Stop. Two seconds in, the
// stage camera's picture goes to "avatar-stage.png" in the data folder.
#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {
class HumanoidControl;
}

namespace Kardel::Dev {

class TrackedHumanoidStage : public engine::Behaviour {
    VQ_TYPE(TrackedHumanoidStage, engine::Behaviour)

public:
    // The stage object the humanoid is built on, and the camera of the picture.
    engine::Ref<engine::GameObject> avatar;
    engine::Ref<engine::GameObject> camera;

    static void Register(engine::TypeInfo& type);

    // Builds the humanoid, wearing the headset where one runs.
    void Awake() override;
    void BeginSway();
    void BeginWalk();

    Humanoid::HumanoidControl* humanoid() const;
    bool worn() const;
    bool humanoidStopped() const { return humanoidStopped_; }

private:
    // Tracks the head and hands by script and logs the feet, head and hands each second.
    engine::Routine Sway();
    engine::Routine WalkHumanoid();
    // Once: the tracker objects under the avatar's "Real World".
    static void LogTrackingSpace(Humanoid::HumanoidControl* humanoid);
    // The stage camera's view as a PNG in the data folder; the path is logged.
    void WritePicture();
    bool trackingSpaceLogged_ = false;
    bool humanoidStopped_ = false;
};

} // namespace Kardel::Dev
