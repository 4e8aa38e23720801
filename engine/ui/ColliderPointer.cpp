/*
 * Gives Physics a callback that builds a mouse sample from the main camera and mouse button 0.
 */
#include "engine/ui/ColliderPointer.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

void ColliderPointer::Install() {
    Physics::SetMouseSource([]() -> std::optional<Physics::MouseSample> {
        // Looked up on each call, so a change of main camera counts from the next sample.
        Camera* camera = Camera::main();
        if (!camera || !Input::mousePresent()) return std::nullopt;
        Physics::MouseSample sample;
        sample.ray = camera->ScreenPointToRay(Input::mousePosition());
        sample.buttonHeld = Input::GetMouseButton(0);
        sample.maxDistance = camera->farClipPlane;
        return sample;
    });
}

} // namespace engine
