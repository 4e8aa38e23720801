#pragma once
// The avatar stage's grab corner, where the scene file "AvatarStageGrab" is
// registered and the stage avatar wears the headset: once the avatar has
// stopped walking, that file's "Grab Corner" is put before it (a table with a
// 1 kg box, a second box with a handle across the stage, a telegrabber put on
// the left hand, aimed at that box, and the button X binding that clicks it);
// beside the table a world-space button logs its click. What the hands do
// with the boxes is logged.
#include "engine/core/Behaviour.h"

namespace Kardel::Dev {

class TrackedHumanoidStage;

class GrabCornerStage : public engine::Behaviour {
    VQ_TYPE(GrabCornerStage, engine::Behaviour)

public:
    // Where the left index finger presses the button, in the grab corner's space.
    engine::Vector3 buttonPosition{-0.2f, 1.4f, 0.55f};

    static void Register(engine::TypeInfo& type);

    // Watches the tracked humanoid until it stops walking, then places the corner.
    void Begin(TrackedHumanoidStage& tracked);

private:
    // Logs the grabs, the let-go, where the box came to rest and the telegrab.
    engine::Routine GrabCorner(engine::Ref<TrackedHumanoidStage> tracked);
    void BuildGrabButton(engine::Transform* corner);
};

} // namespace Kardel::Dev
