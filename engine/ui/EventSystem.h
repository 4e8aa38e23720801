#pragma once
// The UI event system: which object is selected, the raycasters that find what
// a screen point hits, and the input module that turns a device into pointer
// events. Each frame the system runs its module's processing step.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"

namespace engine {

class Camera;
class Canvas;

class EventSystem : public Behaviour {
    VQ_TYPE(EventSystem, Behaviour)

public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold) {}

    // The first active and enabled event system in the scenes' search order.
    static EventSystem* current();

    int pixelDragThreshold = 10; // pixels before a press becomes a drag

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object and selects the new one (null clears).
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& data);
    bool alreadySelecting() const { return selecting_; }

    // Every active raycaster's hits at the data's position, best first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // A pointer of the current module is over a UI object (-1: any pointer).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // The first active and enabled input module on this object.
    class BaseInputModule* currentInputModule() const;

    void OnEnable() override;
    void Update() override;

private:
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

// The hits of one raycaster, sorted by the event system.
class BaseRaycaster : public Behaviour {
    VQ_TYPE(BaseRaycaster, Behaviour)

public:
    BaseRaycaster() : Behaviour(false) {}
    BaseRaycaster(const BaseRaycaster& other) = default;

    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;

    // Active and enabled raycasters in the order they were enabled.
    static std::vector<BaseRaycaster*> All();

    void OnEnable() override;
    void OnDisable() override;
};

// Hits the graphics of the canvas on its object: overlay canvases by screen
// rectangle, world-space canvases by the ray from the event camera.
class GraphicRaycaster : public BaseRaycaster {
    VQ_TYPE(GraphicRaycaster, BaseRaycaster)

public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& other) = default;
    static void Register(TypeInfo& type);

    // Skip graphics whose face points toward the camera (seen from behind).
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
};

// Base of input modules: a per-frame processing step that subclasses fill in,
// and the enter/exit bookkeeping they share.
class BaseInputModule : public Behaviour {
    VQ_TYPE(BaseInputModule, Behaviour)

public:
    BaseInputModule() : Behaviour(false) {}
    // A module that does its work in its own frame step.
    explicit BaseInputModule(bool receivesFrameCallbacks) : Behaviour(receivesFrameCallbacks) {}
    BaseInputModule(const BaseInputModule& other) = default;

    // Called by the event system every frame.
    virtual void Process() = 0;
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int pointerId) const;

    EventSystem* eventSystem() const;

    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);

protected:
    // Exit from the old object up to the common ancestor, enter up from the new one.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
};

// Mouse and touches from engine Input as pointer events (press, release,
// click, enter/exit, drag, scroll), and Return as a submit to the selected
// object. The mouse is pointer -1, touches use their finger ids.
class PointerInputModule : public BaseInputModule {
    VQ_TYPE(PointerInputModule, BaseInputModule)

public:
    PointerInputModule() = default;
    PointerInputModule(const PointerInputModule& other) : BaseInputModule(other) {}

    static constexpr int kMouseLeftId = -1;

    void Process() override;
    bool IsPointerOverGameObject(int pointerId) const override;
    // Null when that pointer has no data yet.
    PointerEventData* GetPointerData(int pointerId) const;

private:
    void SendSubmitEventToSelectedObject();
    PointerEventData& Data(int pointerId);
    void Cast(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessDrag(PointerEventData& data);
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
};

} // namespace engine
