#pragma once
// What UI events carry: the raycast record, and the pointer's state as an
// input module tracks it across frames.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class BaseInputModule;
class BaseRaycaster;
class EventSystem;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f; // metres from the camera; 0 on an overlay
    float index = 0.0f;    // order within its raycaster's results
    int depth = 0;         // draw order within the canvas; higher is on top
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr);
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const;
    // The module that made these data when it said so, else the event
    // system's current module.
    BaseInputModule* currentInputModule() const;
    void SetCurrentInputModule(BaseInputModule* module);
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* go);

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    Ref<EventSystem> eventSystem_;
    Ref<BaseInputModule> module_;
    bool used_ = false;
};

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;
    InputButton button = InputButton::Left;

    GameObject* pointerPress() const { return pointerPress_.get(); }
    // The previous pressed object becomes lastPress.
    void SetPointerPress(GameObject* go);

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

private:
    Ref<GameObject> pointerPress_;
};

} // namespace engine
