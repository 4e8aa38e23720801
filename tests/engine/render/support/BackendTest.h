/*
 * Provides the fixture and helpers for tests that compare rendered pixels. SetUp selects the
 * backend given as the test parameter and then builds the camera; a test places boxes with Box and
 * reads the picture from Shot. VQ_FOR_BOTH_BACKENDS must follow a suite's TEST_P cases to make
 * them run.
 */
#pragma once
// A fresh world drawn by each backend in turn: the camera "Cam" with a 90°
// view clearing to black, objects painted with a shader, 160 × 120 pictures.
// OpenGL must start (CI installs EGL and Mesa).
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

namespace vqtest {

// Uses WithParamInterface because WorldTest already brings in the gtest base class; TestWithParam
// would add a second one.
class BackendTest : public WorldTest, public ::testing::WithParamInterface<engine::OffscreenRenderer::Backend> {
protected:
    void SetUp() override {
        // The world has to exist before the camera object is created in it.
        WorldTest::SetUp();
        // A fatal failure here ends SetUp and skips the test body, so no test runs with cam still
        // null.
        ASSERT_TRUE(engine::OffscreenRenderer::UseBackend(GetParam())) << engine::detail::GLRenderer::failure();
        engine::GameObject* go = engine::GameObject::Create("Cam");
        cam = go->AddComponent<engine::Camera>();
        cam->fieldOfView = 90.0f;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Color::black;
    }
    static void Paint(engine::GameObject* go, const engine::Color& color, const char* shader = "Standard") {
        // A new material per call, so tinting one object leaves the others alone. The object must
        // have a Renderer.
        auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
        m->SetColor(color);
        go->GetComponent<engine::Renderer>()->SetSharedMaterial(m);
    }
    static engine::GameObject* Box(const engine::Vector3& at, const engine::Vector3& size,
                                   const engine::Color& color = engine::Color::white, const char* shader = "Standard") {
        engine::GameObject* box = engine::CreatePrimitive(engine::PrimitiveType::Cube);
        box->transform()->SetPosition(at);
        // The cube has unit edges, so the scale equals the size in metres.
        box->transform()->SetLocalScale(size);
        Paint(box, color, shader);
        return box;
    }
    // Renders anew on each call, so changes made between two shots show up.
    std::shared_ptr<engine::Texture2D> Shot() { return engine::OffscreenRenderer::Capture(*cam, 160, 120); }
    engine::Camera* cam = nullptr;
};

inline std::string BackendName(const ::testing::TestParamInfo<engine::OffscreenRenderer::Backend>& info) {
    return info.param == engine::OffscreenRenderer::Backend::OpenGL ? "OpenGL" : "Software";
}

// Instantiates a BackendTest suite for both backends, named by backend.
#define VQ_FOR_BOTH_BACKENDS(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Backends, Suite,                                                                                               \
        ::testing::Values(engine::OffscreenRenderer::Backend::Software, engine::OffscreenRenderer::Backend::OpenGL),   \
        ::vqtest::BackendName)

} // namespace vqtest
