#pragma once
// The headset wearer's loading screen: while a room loads, a closed room of six
// walls (the venue's VRLoadingBox) stands around the first-person camera with
// "Loading…" before the eyes, hiding the half-built room; it goes once the room
// is built. On the local avatar, added when it wears a headset.
#include <string>

#include "engine/core/Behaviour.h"

class VRLoadingBox;

class HeadsetLoadingBox : public engine::Behaviour {
    VQ_TYPE(HeadsetLoadingBox, engine::Behaviour)

public:
    static constexpr const char* kBoxName = "VR Loading Box";
    static constexpr const char* kText = "Loading…";

    void Start() override;
    void Update() override;
    bool shown() const { return mShown; }

private:
    void Build(engine::Transform& camera);
    engine::Ref<VRLoadingBox> mBox;
    bool mShown = false;
    std::string mRoom; // the room it shows for
};
