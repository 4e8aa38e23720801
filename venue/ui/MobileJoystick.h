#pragma once
// The phone HUD's two sticks: the left walks the local avatar within its
// walking gates, the right turns it and pitches its first-person camera
// within limits. It also tells the system when a stick is in use.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"

class MobileJoystick : public engine::Behaviour {
    VQ_TYPE(MobileJoystick, engine::Behaviour)

public:
    // Turn step per frame: the stick's value times the avatar's turn speed times this.
    static constexpr float kTurnFactor = 0.8f;
    static constexpr float kPitchLimit = 26.0f;
    static constexpr float kSeatPitchLimit = 35.0f;
    static constexpr float kSeatYawLimit = 45.0f;

    MobileJoystick() = default;
    MobileJoystick(const MobileJoystick& other) = default;

    bool DebugOn = false;
    engine::Ref<engine::Joystick> LeftStick;
    engine::Ref<engine::Joystick> RightStick;
    float rotY = 0.0f, rotX = 0.0f;
    engine::Ref<engine::Text> debugTextOutput;
    engine::Ref<engine::Transform> cardboardCamera;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(LeftStick), remap(RightStick), remap(debugTextOutput), remap(cardboardCamera);
    }
    static void Register(engine::TypeInfo& type);

private:
    static bool IsActive(const engine::Joystick* stick);
    void Look();
};
