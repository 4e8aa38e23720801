/*
 * Simulates mouse input frame by frame to check that clicks on a collider reach the behaviours on
 * its object. Each input change is followed by RunFrame, so press and release fall in separate
 * frames.
 */
#include "engine/ui/ColliderPointer.h"

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

class Clickable : public Behaviour {
public:
    // Keeps the order of the calls, so the comparison also catches a missing or repeated event.
    std::vector<std::string> events;
    void OnMouseDown() override { events.push_back("down"); }
    void OnMouseUpAsButton() override { events.push_back("upAsButton"); }
};

class ColliderPointerTest : public vqtest::UiTest {};

TEST_F(ColliderPointerTest, ClickOnAColliderUnderTheMouseReachesItsBehaviours) {
    ColliderPointer::Install();
    auto* box = GameObject::Create("Capsule");
    box->AddComponent<BoxCollider>();
    auto* clicks = box->AddComponent<Clickable>();
    input->SetMousePresent(true);
    input->SetMousePosition({640, 360}); // the middle of the screen: straight ahead of the camera
    Application::RunFrame(0.02f);
    input->SetMouseButton(0, true);
    Application::RunFrame(0.02f);
    input->SetMouseButton(0, false);
    Application::RunFrame(0.02f);
    EXPECT_EQ(clicks->events, (std::vector<std::string>{"down", "upAsButton"}));

    // Drops the first click's events, so that the final check sees only the click beside the box.
    clicks->events.clear();
    input->SetMousePosition({10, 10}); // beside the box
    input->SetMouseButton(0, true);
    Application::RunFrame(0.02f);
    input->SetMouseButton(0, false);
    Application::RunFrame(0.02f);
    EXPECT_TRUE(clicks->events.empty());
}

} // namespace
