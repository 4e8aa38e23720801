#pragma once
// The scene's input module for pointing with finger tips and pointer
// components. Eight slots: 0 stays empty (the head), 1 and 2 are the local
// avatar's index finger tips (Touch records), 3 to 7 pointer components in the
// order they register (Point records). Each frame a finger tip near a UI
// surface hovers it (within 6 cm), presses it (within 1 cm), drags while it
// moves pressed and releases when withdrawn; pointer components raise their
// own events with their record's event data.
#include <array>
#include <memory>

#include "avatar/tracking_data/Controllers.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "interaction/pointers/InteractionEventData.h"

namespace Kardel {

namespace Humanoid {
class HumanoidControl;
}

class InteractionModule : public engine::BaseInputModule {
    VQ_TYPE(InteractionModule, engine::BaseInputModule)

public:
    enum class PointerType { Point = 0, Touch = 1 };

    // One pointing device. Distances in metres, times in game seconds.
    struct InteractionPointer {
        InteractionPointer(PointerType type, engine::Transform* pointerTransform, engine::EventSystem* eventSystem,
                           InteractionModule* module);

        engine::Ref<engine::Transform> pointerTransform;
        engine::Vector3 localPointingDirection{0.0f, 0.0f, 1.0f}; // in the pointer transform's frame
        std::unique_ptr<InteractionEventData> data;
        bool focusingEnabled = false;
        bool focusing = false;
        engine::Ref<engine::GameObject> focusObject;
        engine::Ref<engine::GameObject> previousFocusObject;
        engine::Vector3 focusPosition;
        engine::Quaternion focusRotation = engine::Quaternion::identity;
        engine::Vector2 previousScreenPosition;
        engine::Vector3 previousFocusPosition;
        engine::Vector3 focusPositionDelta;
        float focusStart = 0.0f;
        float focusTimeToTouch = 2.0f; // 0: no timed click
        bool externalRayCast = false;
        bool clicking = false;
        engine::Ref<engine::GameObject> touchedObject;
        engine::Vector3 touchPosition;
        ControllerSide* controllerInputSide = nullptr;
        Controller::Button controllerButton = Controller::Button::None;
        bool hasClicked = false;
        PointerType type = PointerType::Point;

        void ProcessFocus();
        void ProcessNoFocus();
        void ProcessTouch();
        void ProcessNoTouch();
        void ProcessClick();

    private:
        engine::GameObject* RaycastOrFocusObject() const;
    };

    static constexpr int maxInteractions = 8;
    static constexpr int kFirstPointerSlot = 3;
    static constexpr float kTouchDistance = 0.0f;  // at or within 1 cm of the surface
    static constexpr float kHoverDistance = 0.05f; // within 6 cm

    InteractionModule();
    InteractionModule(const InteractionModule& other);
    ~InteractionModule() override;

    std::array<std::unique_ptr<InteractionPointer>, maxInteractions> pointers;

    // A Point record in the next free slot 3..7 with data made for the event
    // system (the module's own when none is given); -1, logged once, when all
    // five are taken.
    int CreateNewInteraction(engine::Transform* transform, float timedClick);
    int CreateNewInteraction(engine::Transform* transform, float timedClick, engine::EventSystem* eventSystem);
    // The finger record of one hand in slot 1 (left) or 2 (right).
    void EnableTouchInput(Humanoid::HumanoidControl* humanoid, bool isLeft, float autoActivation);
    // Whether a finger slot already follows a finger of an avatar other than this one.
    bool FingersOfAnotherAvatar(const Humanoid::HumanoidControl* humanoid) const;

    // Every slot operation ignores a slot number outside 0..7 and an empty slot.
    InteractionPointer* GetPointer(int inputDevice) const;
    void ActivatePointing(int inputDevice, bool active);
    bool IsPointing(int inputDevice) const;
    void SetPointingDirection(int inputDevice, const engine::Vector3& direction);
    bool IsTimedClick(int inputDevice) const;
    void ClickDown(int inputDevice);
    void ClickUp(int inputDevice);
    void ActivateFingerPointing(bool isPointing, bool isLeft);
    void OnFingerTouchStart(bool isLeft, engine::GameObject* object);
    void OnFingerTouchEnd(bool isLeft);
    void HandInteractionActivation(bool isLeft);
    engine::Vector3 GetFocusPoint(int inputDevice) const;
    engine::Quaternion GetFocusRotation(int inputDevice) const;
    engine::GameObject* GetFocusObject(int inputDevice) const;
    engine::GameObject* GetTouchObject(int inputDevice) const;
    float GetGazeDuration(int inputDevice) const;
    void SetExternalRayCast(int inputDevice, const engine::Vector3& focusPosition,
                            const engine::Quaternion& focusRotation, engine::GameObject* focusObject);

    // The event system's step: the work is done in the frame step.
    void Process() override {}
    void Update() override;

    // d below 0: within 1 cm of the surface or behind it; above 0.05: more
    // than 6 cm in front (surfaces face away from the viewer).
    static float TipDistance(const engine::Transform& tip, const engine::Transform& surface);

private:
    void ProcessRecord(int slot, InteractionPointer& record);
    // The tip's UI cast: false when it accepted nothing.
    bool CastTouch(InteractionPointer& record, engine::Camera& camera);
    InteractionPointer* Finger(bool isLeft) const;

    int nInteractions = kFirstPointerSlot;
    bool fullLogged_ = false;
    std::vector<engine::RaycastResult> results_;
};

} // namespace Kardel
