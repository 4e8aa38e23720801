#pragma once
// The headset wearer's panels: each venue panel (HudPositionManager) that a
// room hangs in the world rides, while closed, with the wearer's head, before
// the eyes, and when opened hangs in the room where it then is, as panels do in
// a headset (the meeting-room panel that a door opens comes up before the
// wearer). Panels are taken over once each room is built and go with their
// room. On the local avatar, added when it wears a headset.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class HudPositionManager;

class HeadsetPanels : public engine::Behaviour {
    VQ_TYPE(HeadsetPanels, engine::Behaviour)

public:
    // Where a closed panel rides, in the first-person camera's frame (metres).
    static constexpr engine::Vector3 kBeforeTheEyes{0.0f, -0.1f, 1.0f};

    void Update() override;

private:
    void TakeOver(HudPositionManager& panel, engine::Transform& camera);
    std::vector<engine::Ref<HudPositionManager>> mTaken;
    bool mBuilt = false; // the current room has been looked through
};
