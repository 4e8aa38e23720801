#include "engine/ui/GUI.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

struct State {
    bool installed = false;
    bool inPass = false;
    std::vector<GUIControl> building, last;
    Vector2 origin; // of the window being drawn
    bool inModal = false;
    bool modalShown = false; // a modal window was drawn in this pass
    bool modalLastPass = false;
};

State& S() { return PerWorld<State>(); }

// Where a release happened this frame, in GUI coordinates.
bool ReleasedAt(const Rect& r) {
    Vector2 p;
    if (Input::GetMouseButtonUp(0)) {
        Vector3 m = Input::mousePosition();
        p = {m.x, m.y};
    } else {
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Ended) {
                p = t.position;
                found = true;
                break;
            }
        if (!found) return false;
    }
    Vector2 gui(p.x, static_cast<float>(Screen::height()) - p.y);
    return gui.x >= r.xMin() && gui.x < r.xMax() && gui.y >= r.yMin() && gui.y < r.yMax();
}

Rect DrawWindow(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title,
                bool modal) {
    State& s = S();
    s.building.push_back({GUIControlKind::Window, id, rect, std::string(title), modal});
    Vector2 savedOrigin = s.origin;
    bool savedModal = s.inModal;
    s.origin = {rect.x, rect.y};
    s.inModal = modal;
    if (modal) s.modalShown = true;
    if (contents) contents(id);
    s.origin = savedOrigin;
    s.inModal = savedModal;
    return rect;
}

} // namespace

void GUI::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    // Late in the render phase: after the cameras, as the GUI is drawn over them.
    Application::AddHook(
        FramePhase::Render, [] { GUI::RunPass(); }, 1000);
}

Rect GUI::Window(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title) {
    return DrawWindow(id, rect, contents, title, false);
}
Rect GUI::ModalWindow(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title) {
    return DrawWindow(id, rect, contents, title, true);
}

void GUI::Label(const Rect& rect, std::string_view text) {
    State& s = S();
    s.building.push_back({GUIControlKind::Label, 0,
                          Rect(rect.x + s.origin.x, rect.y + s.origin.y, rect.width, rect.height), std::string(text)});
}

bool GUI::Button(const Rect& rect, std::string_view text) {
    State& s = S();
    Rect r(rect.x + s.origin.x, rect.y + s.origin.y, rect.width, rect.height);
    s.building.push_back({GUIControlKind::Button, 0, r, std::string(text)});
    // While a modal window shows, only its own buttons take clicks; the last
    // pass counts too, for buttons drawn before the window in this one.
    if ((s.modalShown || s.modalLastPass) && !s.inModal) return false;
    return ReleasedAt(r);
}

const std::vector<GUIControl>& GUI::lastPass() { return S().last; }

void GUI::RunPass() {
    State& s = S();
    if (s.inPass) return;
    s.inPass = true;
    s.building.clear();
    s.origin = Vector2::zero;
    s.modalShown = s.inModal = false;
    s.modalLastPass = std::any_of(s.last.begin(), s.last.end(), [](const GUIControl& c) { return c.modal; });
    // Only behaviours with frame callbacks draw: the engine's own (renderers,
    // colliders...) have no OnGUI, and a handle each would cost every frame.
    std::vector<Ref<Behaviour>> targets;
    ForEachGameObject([&](GameObject* go) {
        for (const auto& c : go->components())
            if (Behaviour* b = c->AsBehaviour(); b && b->receivesFrameCallbacks() && b->isActiveAndEnabled())
                targets.emplace_back(b);
        return true;
    });
    for (auto& ref : targets)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) b->OnGUI();
    s.last = std::move(s.building);
    s.building.clear();
    s.inPass = false;
}

} // namespace engine
