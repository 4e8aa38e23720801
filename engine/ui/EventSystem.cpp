/*
 * Turns each frame's touches, mouse and Return key into calls on UI objects. The current
 * EventSystem's Update drives its first active module; Process updates one PointerEventData per
 * pointer, Cast fills in what lies under it, and the press, hover and drag steps send handler
 * calls through ExecuteEvents. RaycastAll gathers hits from the enabled raycasters, which add and
 * remove themselves in one shared list, and sorts them front to back. Pointer data outlive the
 * frame, so a press, its drag and its release are matched through fields that earlier frames left
 * there.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VQ_DEFINE_TYPE(EventSystem)
VQ_DEFINE_TYPE(BaseRaycaster)
VQ_DEFINE_TYPE(GraphicRaycaster)
VQ_DEFINE_TYPE(BaseInputModule)
VQ_DEFINE_TYPE(PointerInputModule)

namespace {
// Raycasters in the order they were enabled. The list is a local static so that it exists before
// its first use; the hook, added once on the first call, empties it when the world resets.
std::vector<Ref<BaseRaycaster>>& Raycasters() {
    static std::vector<Ref<BaseRaycaster>> list;
    static const bool hook = [] {
        World::AddResetHook([] { list.clear(); });
        return true;
    }();
    (void)hook;
    return list;
}
} // namespace

// ---- event data ----

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
EventSystem* BaseEventData::eventSystem() const { return eventSystem_.get(); }
BaseInputModule* BaseEventData::currentInputModule() const {
    if (BaseInputModule* own = module_.get()) return own;
    EventSystem* es = eventSystem_.get();
    return es ? es->currentInputModule() : nullptr;
}
void BaseEventData::SetCurrentInputModule(BaseInputModule* module) { module_ = Ref<BaseInputModule>(module); }
GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = eventSystem_.get();
    return es ? es->currentSelectedGameObject() : nullptr;
}
void BaseEventData::SetSelectedObject(GameObject* go) {
    if (EventSystem* es = eventSystem_.get()) es->SetSelectedGameObject(go, *this);
}

// The early return matters when null is set twice: a drag that cancels the press moves the object
// to lastPress, and the release then sets null again without wiping it.
void PointerEventData::SetPointerPress(GameObject* go) {
    if (pointerPress_.get() == go) return;
    lastPress = pointerPress_;
    pointerPress_ = Ref<GameObject>(go);
}

// ---- event system ----

EventSystem* EventSystem::current() {
    // The search runs on each call, so disabling the current event system hands control to the
    // next active one.
    for (Component* c : World::Instance().ComponentsOfKind(StaticType(), false))
        if (auto* es = static_cast<EventSystem*>(c); es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() { GUI::Install(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
    // Select and deselect handlers run inside this method. One that selects again is refused here,
    // even for the same object, so that selections cannot nest.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    // The old object hears of its deselection while it is still the selected one; the new one is
    // already selected when its handler runs.
    ExecuteEvents::Execute(selected_.get(), data, ExecuteEvents::deselectHandler);
    selected_ = Ref<GameObject>(go);
    ExecuteEvents::Execute(go, data, ExecuteEvents::selectHandler);
    selecting_ = false;
}

// Modules sit on the event system's own object, and the first active one wins.
BaseInputModule* EventSystem::currentInputModule() const {
    for (auto* m : GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) return m;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = currentInputModule();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::Update() {
    // Only the scene's current event system drives its module.
    if (current() != this) return;
    if (BaseInputModule* m = currentInputModule()) {
        m->UpdateModule();
        m->Process();
    }
}

// Replaces the contents of results, with the frontmost hit first, as FindFirstRaycast expects.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* r : BaseRaycaster::All()) r->Raycast(data, results);
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        BaseRaycaster* ma = a.module.get();
        BaseRaycaster* mb = b.module.get();
        // Hits of different raycasters are ranked by raycaster first. Camera depth counts only
        // when both have a camera. An overlay has none, so the choice falls to sort order, where
        // its sortingOrder beats the INT_MIN of a canvas seen through a camera. With two overlays
        // of orders 5 and 1, hits of the first come ahead whatever their depths.
        if (ma != mb && ma && mb) {
            Camera* ca = ma->eventCamera();
            Camera* cb = mb->eventCamera();
            if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
            if (ma->sortOrderPriority() != mb->sortOrderPriority())
                return ma->sortOrderPriority() > mb->sortOrderPriority();
            if (ma->renderOrderPriority() != mb->renderOrderPriority())
                return ma->renderOrderPriority() > mb->renderOrderPriority();
        }
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Depth is an index within one canvas, so it is not compared between raycasters.
        if (ma == mb && a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
}

// ---- raycasters ----

int BaseRaycaster::sortOrderPriority() const { return INT_MIN; }
int BaseRaycaster::renderOrderPriority() const { return INT_MIN; }

// Builds a new vector, so a raycaster enabled or disabled during a cast does not disturb the
// caller's loop.
std::vector<BaseRaycaster*> BaseRaycaster::All() {
    std::vector<BaseRaycaster*> out;
    for (auto& r : Raycasters())
        if (BaseRaycaster* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

void BaseRaycaster::OnEnable() {
    auto& list = Raycasters();
    // Dropping its own entry first keeps a raycaster from being listed, and so cast, twice. Dead
    // references go at the same time.
    std::erase_if(list, [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
}
void BaseRaycaster::OnDisable() {
    std::erase_if(Raycasters(), [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
}

void GraphicRaycaster::Register(TypeInfo& type) {
    type.Requires<Canvas>();
    type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = GetComponent<Canvas>();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay ? c->sortingOrder : INT_MIN;
}
// Still puts an overlay ahead of a camera canvas should their sort order priorities tie.
int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay ? 0 : INT_MIN;
}

// Appends a hit for each graphic of this canvas under data.position, topmost first; results
// already there are kept.
void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    // Brings a root overlay in line with the current screen size before anything is tested against
    // it.
    canvas->UpdateScreenPlacement();
    Camera* camera = eventCamera();
    if (canvas->renderMode != RenderMode::ScreenSpaceOverlay && !camera) return;
    // Pre-order is draw order: later graphics are drawn on top.
    auto graphics = GetComponentsInChildren<Graphic>();
    struct Hit {
        Graphic* graphic;
        int depth;
        Vector3 point;
        float distance;
    };
    std::vector<Hit> hits;
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        // Graphics of a nested canvas are skipped; that canvas needs a raycaster of its own.
        if (!g->isActiveAndEnabled() || !g->raycastTarget || g->canvas() != canvas) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Transform* t = g->transform();
        // A graphic facing the same way as the camera gives a positive product. Edge-on gives 0
        // and turned away gives a negative one, and both are skipped. An overlay has no camera and
        // skips this test.
        if (camera && ignoreReversedGraphics && Vector3::Dot(camera->transform()->forward(), t->forward()) <= 0.0f)
            continue;
        Vector3 world;
        float distance = 0.0f;
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, data.position, camera, world, &distance))
            continue;
        if (camera && distance < camera->nearClipPlane) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, data.position, camera)) continue;
        if (!g->Raycast(data.position, camera)) continue;
        // Depth is the position among the graphics found, before filtering: if only graphics 2 and
        // 7 are hit, their depths are 2 and 7, and 7 sorts first.
        hits.push_back({g, static_cast<int>(i), world, distance});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
    for (const Hit& h : hits) {
        RaycastResult r;
        r.gameObject = Ref<GameObject>(h.graphic->gameObject());
        r.module = Ref<BaseRaycaster>(this);
        r.distance = h.distance;
        // Counts on from hits that other raycasters already put in results, so it breaks ties in
        // favour of the earlier raycaster.
        r.index = static_cast<float>(results.size());
        r.depth = h.depth;
        r.sortingLayer = canvas->sortingLayerID;
        r.sortingOrder = canvas->sortingOrder;
        r.worldPosition = h.point;
        r.worldNormal = -h.graphic->transform()->forward();
        r.screenPosition = data.position;
        results.push_back(r);
    }
}

// ---- input modules ----

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

bool BaseInputModule::IsPointerOverGameObject(int) const { return false; }

// Skips hits without an object. If none is left, the empty result means the pointer is over
// nothing.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (const auto& r : results)
        if (r.isValid()) return r;
    return {};
}

// Finds the nearest shared ancestor, counting an object as its own ancestor: for a parent and its
// child it is the parent. Null when the two stand in separate trees.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

// Sends exits and enters up the hierarchy as far as the shared ancestor, which gets neither. Going
// from Panel/A to Panel/B exits A and enters B, while Panel stays hovered. A null newEnter exits
// whatever is in hovered.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Loops over a copy, since handlers receive data and could change its hovered list.
        auto hovered = data.hovered;
        for (auto& h : hovered) ExecuteEvents::Execute(h.get(), data, ExecuteEvents::pointerExitHandler);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;
    GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnter);
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (common && common->transform() == t) break;
            ExecuteEvents::Execute(t->gameObject(), data, ExecuteEvents::pointerExitHandler);
            std::erase_if(data.hovered, [t](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
        }
    }
    data.pointerEnter = Ref<GameObject>(newEnter);
    // Enters child before parent. Without a common root the climb goes to the top of the tree;
    // when newEnter is itself the common root, nothing is entered.
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), data, ExecuteEvents::pointerEnterHandler);
        data.hovered.emplace_back(t->gameObject());
    }
}

PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

PointerEventData& PointerInputModule::Data(int pointerId) {
    // The first use of an id creates an empty slot. The data sit behind a unique_ptr, so their
    // address stays the same when other pointers are added.
    auto& slot = pointers_[pointerId];
    if (!slot) {
        slot = std::make_unique<PointerEventData>(eventSystem());
        slot->pointerId = pointerId;
    }
    return *slot;
}

// An id of -1 asks about any pointer; other ids must match their own entry.
bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : pointers_)
        if ((pointerId == -1 || id == pointerId) && data->pointerEnter) return true;
    return false;
}

void PointerInputModule::Cast(PointerEventData& data) {
    std::vector<RaycastResult> results;
    if (EventSystem* es = eventSystem()) es->RaycastAll(data, results);
    data.pointerCurrentRaycast = FindFirstRaycast(results);
}

void PointerInputModule::Process() {
    // Goes first, so Return acts on the object selected before this frame's presses can change it.
    SendSubmitEventToSelectedObject();
    if (Input::touchCount() > 0) {
        for (const Touch& touch : Input::touches()) {
            PointerEventData& data = Data(touch.fingerId);
            data.Reset();
            bool pressed = touch.phase == TouchPhase::Began;
            bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            // A new finger has no earlier position to measure from.
            data.delta = pressed ? Vector2::zero : touch.position - data.position;
            data.position = touch.position;
            data.button = InputButton::Left;
            Cast(data);
            // A finger that lands enters what it touches before pressing it.
            if (pressed) HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
            ProcessPress(data, pressed, released);
            if (released) {
                HandlePointerExitAndEnter(data, nullptr);
                // data refers into this entry, so nothing may use it after the erase. Erasing also
                // stops a lifted finger from counting in IsPointerOverGameObject.
                pointers_.erase(touch.fingerId);
                continue;
            }
            HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
            ProcessDrag(data);
        }
        // Any touch takes the whole frame; the mouse is not read.
        return;
    }
    if (!Input::mousePresent()) return;
    PointerEventData& data = Data(kMouseLeftId);
    data.Reset();
    Vector3 m = Input::mousePosition();
    Vector2 position(m.x, m.y);
    data.delta = position - data.position;
    data.position = position;
    data.scrollDelta = Input::mouseScrollDelta();
    data.button = InputButton::Left;
    Cast(data);
    // Runs before the hover update, so pointerEnter still holds the last frame's object here.
    ProcessPress(data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
    ProcessDrag(data);
    if (data.IsScrolling())
        ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.get(), data,
                                        ExecuteEvents::scrollHandler);
}

void PointerInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected || !Input::GetKeyDown(KeyCode::Return)) return;
    BaseEventData data(es);
    ExecuteEvents::Execute(selected, data, ExecuteEvents::submitHandler);
}

// Both flags may be set in one frame; the press runs first, so the release finds the object it
// set.
void PointerInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        // Keeps ProcessDrag idle in the frame of the press.
        data.delta = Vector2::zero;
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        EventSystem* es = eventSystem();
        // Clears the selection unless the select handler found for the pressed object is already
        // the selected one. Selecting the new object is not done here.
        if (es && ExecuteEvents::GetEventHandler<ISelectHandler>(over) != es->currentSelectedGameObject())
            es->SetSelectedGameObject(nullptr, data);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(over, data, ExecuteEvents::pointerDownHandler);
        // An object with a click handler but no pointer-down handler must be remembered too, or
        // its release could not match a click.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        float now = Time::unscaledTime();
        // lastPress was set when the previous press ended. Presses on the same object at 1.0 s and
        // 1.2 s give a clickCount of 2; another at 1.6 s is 0.4 s later and starts again at 1.
        if (newPressed && newPressed == data.lastPress.get() && now - data.clickTime < 0.3f)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.SetPointerPress(newPressed);
        data.rawPointerPress = Ref<GameObject>(over);
        // The drag target is chosen at the press and kept until release. Its initialize handler
        // runs after useDragThreshold was reset, so it can clear the flag to start dragging at the
        // first movement.
        data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
        if (data.pointerDrag)
            ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::initializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
        // A click needs the release to be over the same handler as the press. Sliding off a button
        // before letting go sends the pointer-up call but no click.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerClickHandler);
        if (data.pointerDrag && data.dragging)
            ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::endDragHandler);
        // The press state is cleared only after the up, click and end-drag calls, which read it.
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
        data.dragging = false;
        data.pointerDrag = nullptr;
        // Leaves the old object fully before entering the one under the pointer, so even ancestors
        // they share get an exit and an enter.
        if (over != data.pointerEnter.get()) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, over);
        }
    }
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        EventSystem* es = eventSystem();
        float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 36 +
        // 64 = 100 and starts the drag; (6, 7) gives 85 and does not.
        if (!data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::beginDragHandler);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // Dragging something other than the pressed object, such as a list around a button, ends the
    // press: the button gets its pointer-up call now and no click later. If both are the same
    // object, the click stays possible.
    if (data.pointerPress() != data.pointerDrag.get()) {
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::dragHandler);
}

} // namespace engine
