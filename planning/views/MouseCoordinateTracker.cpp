#include "planning/views/MouseCoordinateTracker.h"

#include "core/SettingsManager.h"
#include "engine/input/Input.h"
#include "engine/math/NumberFormat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(MouseCoordinateTracker)

void MouseCoordinateTracker::Awake() { coordText = gameObject()->GetComponent<engine::Text>(); }

void MouseCoordinateTracker::Update() {
    FindWorldPosition();
    if (coordText) coordText->text = Label(gameMousePosition);
}

std::string MouseCoordinateTracker::Label(const engine::Vector3& point) {
    return "X: " + engine::NumberFormat::Format(point.x, "0.#") +
           "\nZ: " + engine::NumberFormat::Format(-point.z, "0.#");
}

void MouseCoordinateTracker::FindWorldPosition() {
    gameMousePosition = {kNoGround, kNoGround, kNoGround};
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
    // Other objects may stand in front of the ground; the first terrain hit counts.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, kRayLength)) {
        if (!hit.collider || hit.collider->gameObject()->name != kTerrainName) continue;
        const engine::Vector3 ground(hit.point.x, 0.0f, hit.point.z);
        SettingsManager* settings = SettingsManager::Instance();
        gameMousePosition = settings ? settings->ConvertMetrics(ground, true) : ground;
        return;
    }
}
