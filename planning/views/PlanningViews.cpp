#include "planning/views/PlanningViews.h"

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "planning/environment/EnvironmentHolders.h"
#include "planning/views/IxoLockCamera.h"
#include "planning/views/IxoToggleShadows.h"
#include "planning/views/IxoViewMode.h"
#include "planning/views/IxoViewModeDropDownController.h"
#include "planning/views/IxoZoomButton.h"
#include "planning/views/MatrixBlender.h"
#include "planning/views/MouseCoordinateTracker.h"
#include "planning/views/PerspectiveSwitcher.h"
#include "planning/views/RotateCamAround.h"
#include "planning/views/ViewManager.h"
#include "planning/views/VoskCamera.h"

namespace {

template <class T>
T* Ensure(engine::GameObject* object) {
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
}

engine::GameObject* Tagged(const char* name, const char* tag, engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->tag = tag;
    if (parent) object->transform()->SetParent(parent, false);
    return object;
}

// A marker whose world rotation is the view's: pitch down, then yaw.
void Marker(engine::Transform* holder, const char* view, float pitch, float yaw) {
    engine::GameObject* marker = engine::GameObject::Create(view);
    marker->transform()->SetParent(holder, false);
    marker->transform()->SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
    marker->AddComponent<ViewPosition>()->associatedViewName = view;
}

void BuildMarkers() {
    engine::Transform* holder = engine::GameObject::Create("ViewPositions")->transform();
    Marker(holder, "Front", 25.0f, 0.0f);
    Marker(holder, "Back", 25.0f, 180.0f);
    Marker(holder, "Left", 25.0f, 90.0f);
    Marker(holder, "Right", 25.0f, 270.0f);
    Marker(holder, "Top", 90.0f, 0.0f);
    Marker(holder, "Spin", 30.0f, 45.0f);
    Marker(holder, "Ground", 0.0f, 0.0f);
}

std::shared_ptr<engine::Sprite> Icon(const char* name, const engine::Color& color) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4));
    sprite->name = name;
    return sprite;
}

// A control in the toolbar row along the top left, slot by slot.
engine::GameObject* Control(engine::GameObject* bar, const char* name, int slot, float width = 48.0f) {
    engine::GameObject* control = engine::GameObject::Create(name);
    control->transform()->SetParent(bar->transform(), false);
    auto* rect = control->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->SetSizeDelta({width, 48.0f});
    rect->SetAnchoredPosition({8.0f + 56.0f * static_cast<float>(slot), -8.0f});
    control->AddComponent<engine::Image>();
    return control;
}

template <class C>
engine::Button* PressCalls(engine::GameObject* control, C* component) {
    auto* button = control->AddComponent<engine::Button>();
    engine::Ref<C> target(component);
    button->onClick.AddListener([target] {
        if (target) target->OnButtonDown();
    });
    return button;
}

void ViewStep(engine::GameObject* bar, const char* name, int slot, void (ViewManager::*step)()) {
    auto* button = Control(bar, name, slot)->AddComponent<engine::Button>();
    button->onClick.AddListener([step] {
        if (ViewManager* views = ViewManager::Instance()) (views->*step)();
    });
}

void BuildToolbar(engine::Camera* camera, VoskCamera* orbit, PerspectiveSwitcher* switcher) {
    if (!engine::EventSystem::current()) {
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        events->AddComponent<engine::PointerInputModule>();
    }
    engine::GameObject* bar = engine::GameObject::Create(PlanningViews::kToolbar);
    bar->AddComponent<engine::Canvas>();
    bar->AddComponent<engine::GraphicRaycaster>();

    engine::GameObject* lockObject = Control(bar, "LockCamera", 0);
    auto* lock = lockObject->AddComponent<IxoLockCamera>();
    lock->locked = Icon("Locked", {0.9f, 0.3f, 0.3f, 1.0f});
    lock->unlocked = Icon("Unlocked", {0.3f, 0.9f, 0.3f, 1.0f});
    lock->mCamera = orbit;
    lock->buttonImage->sprite = lock->unlocked;
    PressCalls(lockObject, lock);

    engine::GameObject* shadowsObject = Control(bar, "ToggleShadows", 1);
    auto* shadows = shadowsObject->AddComponent<IxoToggleShadows>();
    shadows->shadowsOn = Icon("ShadowsOn", {0.2f, 0.2f, 0.2f, 1.0f});
    shadows->shadowsOff = Icon("ShadowsOff", {0.9f, 0.9f, 0.9f, 1.0f});
    shadows->buttonImage->sprite = shadows->shadowsOff;
    PressCalls(shadowsObject, shadows);

    engine::GameObject* modeObject = Control(bar, "ViewMode", 2);
    auto* mode = modeObject->AddComponent<IxoViewMode>();
    mode->_2dMode = Icon("Mode2D", {0.3f, 0.5f, 0.9f, 1.0f});
    mode->_3dMode = Icon("Mode3D", {0.9f, 0.6f, 0.2f, 1.0f});
    mode->perspectiveSwitcher = switcher;
    mode->buttonImage->sprite = mode->_2dMode; // starts in 3D, offering 2D
    PressCalls(modeObject, mode);

    engine::GameObject* dropObject = Control(bar, "ViewDropdown", 3, 104.0f);
    auto* dropdown = dropObject->AddComponent<engine::Dropdown>();
    engine::GameObject* caption = engine::GameObject::Create("Label");
    caption->transform()->SetParent(dropObject->transform(), false);
    auto* captionRect = caption->AddComponent<engine::RectTransform>();
    captionRect->SetAnchorMin({0.0f, 0.0f});
    captionRect->SetAnchorMax({1.0f, 1.0f});
    captionRect->SetSizeDelta({0.0f, 0.0f});
    auto* captionText = caption->AddComponent<engine::Text>();
    captionText->raycastTarget = false;
    dropdown->captionText = captionText;
    std::vector<std::string> names(std::begin(PlanningViews::kViewNames), std::end(PlanningViews::kViewNames));
    dropdown->AddOptions(names);
    dropObject->AddComponent<IxoViewModeDropDownController>();

    auto* zoomIn = Control(bar, "ZoomIn", 5)->AddComponent<IxoZoomButton>();
    zoomIn->zoomValue = -25.0f;
    PressCalls(zoomIn->gameObject(), zoomIn);
    auto* zoomOut = Control(bar, "ZoomOut", 6)->AddComponent<IxoZoomButton>();
    zoomOut->zoomValue = 25.0f;
    PressCalls(zoomOut->gameObject(), zoomOut);

    ViewStep(bar, "PreviousAngle", 7, &ViewManager::PreviousAngle);
    ViewStep(bar, "NextAngle", 8, &ViewManager::NextAngle);
    ViewStep(bar, "NextHeight", 9, &ViewManager::NextHeight);
    ViewStep(bar, "PreviousHeight", 10, &ViewManager::PreviousHeight);

    engine::GameObject* readOut = Control(bar, "Coordinates", 11, 120.0f);
    engine::Object::DestroyImmediate(readOut->GetComponent<engine::Image>());
    auto* label = readOut->AddComponent<engine::Text>();
    label->raycastTarget = false;
    auto* tracker = readOut->AddComponent<MouseCoordinateTracker>();
    tracker->coordText = label;
    tracker->cam = camera;
}

} // namespace

void PlanningViews::Build() {
    engine::GameObject* cameraObject = engine::GameObject::Find("MainCamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        engine::Debug::LogError("PlanningViews: there is no camera \"MainCamera\"; the planning views are not built.");
        return;
    }

    // The spin rig turns the camera about the view target for the "Spin" view.
    engine::GameObject* spin = Tagged(kSpinRig, "RotateCam");
    spin->AddComponent<RotateCamAround>()->SetEnabled(false);
    if (!cameraObject->transform()->parent()) cameraObject->transform()->SetParent(spin->transform(), true);

    // The switcher and blender come first: the camera's first Init looks for them.
    auto* switcher = Ensure<PerspectiveSwitcher>(cameraObject);
    Ensure<MatrixBlender>(cameraObject);
    auto* orbit = Ensure<VoskCamera>(cameraObject);

    // Draws the dimension overlay over the view; the dimension display gives it its layer.
    engine::GameObject* overlayObject = engine::GameObject::Create(kOverlayCamera);
    overlayObject->transform()->SetParent(cameraObject->transform(), false);
    auto* overlay = overlayObject->AddComponent<engine::Camera>();
    overlay->depth = camera->depth + 1.0f;
    overlay->clearFlags = engine::CameraClearFlags::Depth;
    overlay->cullingMask = 0;

    engine::GameObject* rig = engine::GameObject::Create(kViewRig);
    engine::GameObject::Create(ViewManager::kTargetChild)->transform()->SetParent(rig->transform(), false);
    auto* views = rig->AddComponent<ViewManager>();
    views->startCamera = camera;
    views->overlayCamera = overlay;
    Tagged("CabView", "CabView");
    Tagged("GroundTarget", "GroundTarget");
    BuildMarkers();

    engine::GameObject::Create("DimensionSettings")->AddComponent<DimensionSettings>();
    BuildToolbar(camera, orbit, switcher);
}
