#pragma once
// The floating menu beside the venue screen last pointed at: it turns and
// resizes that screen. Its gaze buttons send their messages here.
#include "engine/core/Behaviour.h"

class FloatingMenuManager : public engine::Behaviour {
    VQ_TYPE(FloatingMenuManager, engine::Behaviour)

public:
    static constexpr const char* kObjectName = "FloatingMenuManager";
    static constexpr float kTurnStep = 0.5f;  // degrees
    static constexpr float kZoomStep = 0.01f; // scale

    FloatingMenuManager() = default;
    FloatingMenuManager(const FloatingMenuManager& other) = default;

    engine::Ref<engine::Transform> targetScreen, targetScreenToRotate, floatingMenuAnchorPoint;
    engine::Ref<engine::GameObject> floatingMenuContainer;

    void LaunchFloatingMenu();
    void CloseFloatingMenu();
    void RotateScreenLeft() { RotateScreen(-kTurnStep); }
    void RotateScreenRight() { RotateScreen(kTurnStep); }
    void ZoomIn() { Zoom(kZoomStep); }
    void ZoomOut() { Zoom(-kZoomStep); }
    void DeleteScreen();

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(targetScreen), remap(targetScreenToRotate), remap(floatingMenuAnchorPoint), remap(floatingMenuContainer);
    }
    static void Register(engine::TypeInfo& type);

private:
    void RotateScreen(float degrees);
    void Zoom(float step);
    void MoveToAnchor();
};
