// links: interaction
// Cost of a frame of pointing: five pointers (one of each ray type, two
// straight) and two finger tips over 50 world-space panels among 1,000
// box colliders, beside the same scene without them.
//
//   BM_PointerFrame/<pointing>: one frame per iteration, in microseconds;
//     pointing 0 runs the scene alone, 1 with the pointers and tips sweeping.
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/pointers/InteractionModule.h"
#include "interaction/pointers/InteractionPointer.h"

using namespace engine;
using Kardel::InteractionModule;
using Kardel::InteractionPointer;

namespace {

constexpr int kPanels = 50;
constexpr int kColliders = 999; // and the floor
constexpr float kFrame = 1.0f / 60.0f;

// The canvas is 40 units square at a scale of 0.01, so it measures 0.4 in the world. With centres
// 0.5 apart, neighbouring panels have a gap of 0.1 between them.
void Panel(int i) {
    auto* canvasObject = GameObject::Create("Panel Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvasObject->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
    // Ten columns by five rows at z = 1: panel 0 sits at x = -2.5, y = 1.0 and panel 49 at x =
    // 2.0, y = 3.0. The integer division i / 10 picks the row.
    canvasObject->transform()->SetPosition(
        {static_cast<float>(i % 10) * 0.5f - 2.5f, 1.0f + static_cast<float>(i / 10) * 0.5f, 1.0f});
    canvasObject->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    canvasObject->AddComponent<GraphicRaycaster>();
    auto* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = panel->AddComponent<RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the image over the whole canvas,
    // so its size follows the canvas alone.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    panel->AddComponent<Image>();
}

// Owns the world for one benchmark run: the constructor resets and fills it, the destructor resets
// it again. aims holds the five hands first and the two tips after them, and Move tells them apart
// by that order.
struct Scene {
    std::vector<Transform*> aims;

    explicit Scene(bool pointing) {
        World::Reset();
        Screen::SetResolution(1280, 720);
        Kardel::InteractionLibrary::Install();
        auto* camera = GameObject::Create("Main Camera");
        camera->tag = Camera::kMainCameraTag;
        camera->transform()->SetPosition({0, 1.5f, -1});
        camera->AddComponent<Camera>();
        auto* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 10});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 40});
        for (int i = 0; i < kPanels; ++i) Panel(i);
        // Boxes fill 40 columns, ten depth rows two units apart and layers of 400. Box 998, the
        // last, lands at x = 18, y = 2, z = 11. They start at z = 3, behind the panels as seen
        // from the camera.
        for (int i = 0; i < kColliders; ++i) {
            auto* box = GameObject::Create("Box");
            box->transform()->SetPosition({static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 400),
                                           3.0f + static_cast<float>((i / 40) % 10) * 2.0f});
            box->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        }
        // Without pointing, aims stays empty, so Move loops over nothing and the timed loop
        // measures the bare scene.
        if (!pointing) return;
        auto* hands = GameObject::Create("Pointing");
        hands->AddComponent<EventSystem>();
        auto* module = hands->AddComponent<InteractionModule>();
        using RayType = InteractionPointer::RayType;
        for (RayType type :
             {RayType::Straight, RayType::Bezier, RayType::Gravity, RayType::SphereCast, RayType::Straight}) {
            auto* hand = GameObject::Create("Hand");
            hand->transform()->SetPosition({0, 1.2f, 0});
            InteractionPointer::Add(hand->transform())->rayType = type;
            aims.push_back(hand->transform());
        }
        // The tips are written straight into the module's pointer table under keys 1 and 2, and
        // the module owns the records from then on. They start 0.03 in front of the panel plane at
        // z = 1.
        for (int slot : {1, 2}) {
            auto* tip = GameObject::Create("Tip");
            tip->transform()->SetPosition({slot == 1 ? -0.2f : 0.2f, 1.5f, 0.97f});
            auto record = std::make_unique<InteractionModule::InteractionPointer>(
                InteractionModule::PointerType::Touch, tip->transform(), hands->GetComponent<EventSystem>(), module);
            record->focusingEnabled = true;
            record->focusTimeToTouch = 0.0f;
            module->pointers[slot] = std::move(record);
            aims.push_back(tip->transform());
        }
        // One frame before timing starts, so what the new pointers do on their first frame stays
        // out of the measurement.
        Application::RunFrame(kFrame);
    }
    ~Scene() { World::Reset(); }

    // The pointers sweep across the panels and boxes; the tips move in and out.
    void Move(int frame) {
        // Time comes from the frame number, not from a clock, so a given frame has the same poses
        // in each run. Adding i to the phase keeps the five hands from pointing the same way.
        const float t = static_cast<float>(frame) * kFrame;
        for (size_t i = 0; i < aims.size(); ++i) {
            if (i < 5) {
                aims[i]->SetRotation(Quaternion::Euler(5.0f * std::sin(t + i), 40.0f * std::sin(0.5f * t + i), 0));
            } else {
                Vector3 p = aims[i]->position();
                // z runs between 0.92 and 1.02, so a tip crosses the panel plane at z = 1 and
                // comes back, about once every 126 frames.
                p.z = 0.97f + 0.05f * std::sin(3.0f * t);
                aims[i]->SetPosition(p);
            }
        }
    }
};

void BM_PointerFrame(benchmark::State& state) {
    // Built once per run, outside the timed loop; the loop then measures Move together with the
    // frame.
    Scene scene(state.range(0) != 0);
    int frame = 0;
    for (auto _ : state) {
        scene.Move(++frame);
        Application::RunFrame(kFrame);
    }
}
BENCHMARK(BM_PointerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
