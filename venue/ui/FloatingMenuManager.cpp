/*
 * Shows or hides the menu container and applies small turns and scale changes to targetScreen.
 * Launching also hands this object to the container's gaze buttons as their target, so that their
 * messages arrive here by the registered names. The left/right and in/out methods share one
 * routine per pair and differ only in sign. Turning and zooming do nothing without a target
 * screen.
 */
#include "venue/ui/FloatingMenuManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "venue/ui/LookAtButton.h"

VQ_DEFINE_TYPE(FloatingMenuManager)

void FloatingMenuManager::Register(engine::TypeInfo& type) {
    type.Field("floatingMenuContainer", &FloatingMenuManager::floatingMenuContainer)
        .Method("LaunchFloatingMenu", &FloatingMenuManager::LaunchFloatingMenu)
        .Method("CloseFloatingMenu", &FloatingMenuManager::CloseFloatingMenu)
        .Method("RotateScreenLeft", &FloatingMenuManager::RotateScreenLeft)
        .Method("RotateScreenRight", &FloatingMenuManager::RotateScreenRight)
        .Method("ZoomIn", &FloatingMenuManager::ZoomIn)
        .Method("ZoomOut", &FloatingMenuManager::ZoomOut)
        .Method("DeleteScreen", &FloatingMenuManager::DeleteScreen);
}

void FloatingMenuManager::MoveToAnchor() {
    if (floatingMenuAnchorPoint) transform()->SetPosition(floatingMenuAnchorPoint->position());
}

void FloatingMenuManager::LaunchFloatingMenu() {
    if (floatingMenuContainer) {
        floatingMenuContainer->SetActive(true);
        engine::Transform* container = floatingMenuContainer->transform();
        // Looks at direct children only; a child without a LookAtButton is passed over.
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* button = container->GetChild(i)->gameObject()->GetComponent<LookAtButton>())
                button->target = gameObject();
    }
    // Runs even without a container, since it is this object that moves to the anchor, not the
    // container.
    MoveToAnchor();
    engine::Debug::Log("Floating menu launched at " + transform()->position().ToString(2));
}

void FloatingMenuManager::CloseFloatingMenu() {
    if (floatingMenuContainer) floatingMenuContainer->SetActive(false);
    engine::Debug::Log("Floating menu closed");
}

void FloatingMenuManager::RotateScreen(float degrees) {
    if (!targetScreen) return;
    // The anchor stays where it was in the world, also when it rides on the screen.
    engine::Vector3 anchorAt;
    engine::Quaternion anchorTurn;
    if (floatingMenuAnchorPoint)
        anchorAt = floatingMenuAnchorPoint->position(), anchorTurn = floatingMenuAnchorPoint->rotation();
    // Self space turns the screen about its own up axis. Calls add up: ten RotateScreenRight calls
    // at 0.5 degrees make 5 degrees.
    targetScreen->Rotate(engine::Vector3::up, degrees, engine::Space::Self);
    if (floatingMenuAnchorPoint) {
        floatingMenuAnchorPoint->SetPosition(anchorAt);
        floatingMenuAnchorPoint->SetRotation(anchorTurn);
    }
    engine::Debug::Log("Floating menu: " + targetScreen->gameObject()->name + " turned to " +
                       targetScreen->localEulerAngles().ToString(1));
}

void FloatingMenuManager::Zoom(float step) {
    if (!targetScreen) return;
    engine::Vector3 s = targetScreen->localScale();
    // The step is added, not multiplied: one ZoomIn takes a scale of 2.00 by 1.00 to 2.01 by 1.01.
    // Z becomes 1 whatever it was before.
    targetScreen->SetLocalScale({s.x + step, s.y + step, 1.0f});
    engine::Debug::Log("Floating menu: " + targetScreen->gameObject()->name + " scaled to " +
                       targetScreen->localScale().ToString(2));
}

void FloatingMenuManager::DeleteScreen() { MoveToAnchor(); }
