#pragma once
// The planning scene with the game started (the views initialised on the main
// camera), scripted input, and angle helpers.
#include <cmath>

#include "core/GameStateManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "planning/support/PlanningFixture.h"
#include "planning/views/PerspectiveSwitcher.h"
#include "planning/views/ViewManager.h"
#include "planning/views/VoskCamera.h"

namespace vqtest {

class ViewsTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        input = &engine::ScriptedInput::Install();
        GameStateManager::Instance()->StartGame();
        views = ViewManager::Instance();
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        cam = camera->transform();
        orbit = camera->gameObject()->GetComponent<VoskCamera>();
        switcher = camera->gameObject()->GetComponent<PerspectiveSwitcher>();
        ASSERT_NE(orbit, nullptr);
        ASSERT_NE(switcher, nullptr);
        Frame();
    }
    // Long enough for a view tween (0.5 s) and a focus tween (1 s) to end.
    void Settle() { Frame(60); }
    // Turns the camera and lets the orbit logic take the new placement.
    void Face(float pitch, float yaw) {
        cam->SetLocalEulerAngles({pitch, yaw, 0.0f});
        orbit->Init();
        Frame();
    }
    static float AngleGap(float a, float b) {
        float d = std::fmod(a - b, 360.0f);
        if (d < -180.0f) d += 360.0f;
        if (d > 180.0f) d -= 360.0f;
        return std::fabs(d);
    }

    engine::ScriptedInput* input = nullptr;
    ViewManager* views = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* cam = nullptr;
    VoskCamera* orbit = nullptr;
    PerspectiveSwitcher* switcher = nullptr;
};

} // namespace vqtest
