/*
 * Shared ground for the UI tests: an event recorder and a fixture that builds a small scene. SetUp
 * creates the camera and event system, then a test adds canvases and children, changes the
 * scripted input and calls Frame to have it processed. EventLog components can write to one common
 * vector, so the order of events across several objects can be compared in one go.
 */
#pragma once
// A world with scripted input, a main camera looking down +z from z = -10, an
// event system with the pointer module, and helpers to build panels.
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/WorldTest.h"

namespace vqtest {

// Logs every pointer event it receives as "<object>:<event>".
class EventLog : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    EventLog() : engine::Behaviour(false) {}
    // Not owned. It must be set before events are expected, since null silently drops them.
    // Loggers that share a vector give one sequence, such as "A:exit" followed by "B:enter".
    std::vector<std::string>* out = nullptr;
    void Note(const char* what) {
        if (out) out->push_back(gameObject()->name + ":" + what);
    }
    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begindrag"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("enddrag"); }
};

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Tests use literal pixels that depend on this size: (640, 360) is the exact middle and
        // (1275, 715) is close to the top right corner.
        engine::Screen::SetResolution(1280, 720);
        input = &engine::ScriptedInput::Install();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        // Ten units in front of z 0, so a panel centred at the origin is hit at distance 10.
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        auto* es = engine::GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<engine::EventSystem>();
        // Shares the object with the event system. A test that supplies its own module adds it to
        // this object and disables this one.
        module = es->AddComponent<engine::PointerInputModule>();
    }

    // A world-space panel `w` × `h` metres centred at `centre`, facing away from the camera.
    engine::GameObject* WorldPanel(const std::string& name, engine::Vector3 centre, float w, float h) {
        // The canvas takes the suffix so that the panel can carry the plain name, which is what
        // EventLog writes.
        auto* go = engine::GameObject::Create(name + " Canvas");
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        // The rectangle is laid out at 100 units per metre and scaled by 0.01 below: a width of 4
        // becomes 400 units, then 4 metres in the world. Adding the Canvas has already supplied
        // the RectTransform fetched here.
        go->GetComponent<engine::RectTransform>()->SetSizeDelta({w * 100, h * 100});
        go->transform()->SetPosition(centre);
        go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        go->AddComponent<engine::GraphicRaycaster>();
        auto* panel = Child(go, name, {0, 0}, {1, 1});
        panel->AddComponent<engine::Image>();
        // Returns the panel, not the canvas; callers reach the canvas and its raycaster through
        // the panel's parent.
        return panel;
    }

    // A child rectangle with the given anchors and zero offsets.
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 size = {0, 0}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        // The size is added to the span between the anchors. With equal anchors it is the whole
        // size; with anchors 0 to 1, the default zero makes the child fill its parent.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({0, 0});
        return go;
    }

    // Keeps the default render mode, in which the canvas covers the screen and one unit is one
    // pixel. Without the raycaster its graphics would not be found under the pointer.
    engine::GameObject* ScreenCanvas() {
        auto* go = engine::GameObject::Create("HUD");
        go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::GraphicRaycaster>();
        return go;
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Sets the position alone; events follow when Frame runs.
    void PointAt(engine::Vector2 screen) { input->SetMousePosition(screen); }
    void Frame() { engine::Application::RunFrame(0.02f); }
    // Presses and releases in separate frames, so each change is seen by a frame of its own. The
    // pointer must already be in place, and two frames have passed on return.
    void Click() {
        input->SetMouseButton(0, true);
        Frame();
        input->SetMouseButton(0, false);
        Frame();
    }

    // Raw pointers that SetUp fills in; they are null before it has run.
    engine::ScriptedInput* input = nullptr;
    engine::Camera* camera = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    engine::PointerInputModule* module = nullptr;
};

} // namespace vqtest
