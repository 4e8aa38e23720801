#pragma once
// The read-out of the ground point under the mouse, in the planning units:
// x as it is, z negated to follow the planning records' axis.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Text;
} // namespace engine

class MouseCoordinateTracker : public engine::Behaviour {
    VQ_TYPE(MouseCoordinateTracker, engine::Behaviour)

public:
    static constexpr const char* kTerrainName = "BaseTerrain";
    static constexpr float kRayLength = 5000.0f;
    static constexpr float kNoGround = 999.0f;

    void Awake() override;
    void Update() override;
    void FindWorldPosition();
    static std::string Label(const engine::Vector3& point);

    engine::Ref<engine::Camera> cam; // set in the scene
    engine::Vector3 gameMousePosition;
    engine::Ref<engine::Text> coordText;
};
