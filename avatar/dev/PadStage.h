#pragma once
// The avatar stage's pad corner, where the scene file "AvatarStagePad" is
// registered: a third avatar, "Stage Pad Avatar", stands behind the camera for
// a game pad to walk. That file binds the pad's lists (the walk, a shelf
// socket's attach and release, a lever), holds the tools on a table, and
// spawns an avatar per joystick from the template "StageHumanoid"; its events
// log through AvatarStage/Report.
#include "engine/core/Behaviour.h"

namespace Kardel::Dev {

class PadStage : public engine::Behaviour {
    VQ_TYPE(PadStage, engine::Behaviour)

public:
    // Where the pad avatar stands, in the stage's space.
    engine::Vector3 avatarPosition{4.0f, 0.0f, -4.5f};

    static void Register(engine::TypeInfo& type);

    // Builds the pad avatar, then loads the pad's scene file, which binds to it.
    void Begin();

private:
    // The pad avatar's targets each second.
    engine::Routine LogPadAvatar();
};

} // namespace Kardel::Dev
