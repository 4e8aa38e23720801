#pragma once
// The phone viewer's walking panel: open while the attendee is not walking.
#include "venue/ui/HudPositionManager.h"

class CardboadHudPositionManager : public HudPositionManager {
    VQ_TYPE(CardboadHudPositionManager, HudPositionManager)

public:
    CardboadHudPositionManager() = default;
    CardboadHudPositionManager(const CardboadHudPositionManager& other) = default;

    void Update() override;
    // Acts only when the container's shown state changes.
    void SetActiveWalking(bool isActive);
    static void Register(engine::TypeInfo& type);
};
