#pragma once
// The headset's start screen: lifts the start panel to the wearer's eyes,
// then moves on to the company login on the first frame the view is centred,
// asking the wearer to recenter while it is not.
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class OculusCenteredCheck : public engine::Behaviour {
    VQ_TYPE(OculusCenteredCheck, engine::Behaviour)

public:
    static constexpr const char* kRecenterText = "Please hold Oculus button to recenter camera";
    static constexpr float kHeightDelay = 0.25f; // seconds

    OculusCenteredCheck() = default;
    OculusCenteredCheck(const OculusCenteredCheck& other) = default;

    engine::Ref<engine::Transform> parentContainer;
    engine::Ref<engine::Transform> centerEye;
    engine::Ref<engine::Text> warningText;
    float offset = 0.08f; // metres sideways that still count as centred
    bool showText = false;
    bool heightSet = false;

    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Routine SetHeight();
    bool loginStarted_ = false;
};
