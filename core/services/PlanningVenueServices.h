#pragma once
// What the core asks of the planning and venue libraries above it: the phone
// HUD, the planning views, the sky, and the booth layouts kept by the room
// loader. Those libraries implement the interfaces on their components.
#include <vector>

#include "engine/io/Record.h"

namespace engine {
class Camera;
}

// The phone HUD, found on the scene object "MobileHUD".
struct IMobileHUD {
    static constexpr const char* kObjectName = "MobileHUD";

    virtual ~IMobileHUD() = default;
    // true forces the third-person camera off.
    virtual void ToggleThirdPersonCamera(bool forceOff) = 0;
    // true hides the phone interface, false shows it.
    virtual void ToggleMobileGUI(bool hide) = 0;
    virtual void HideLookUI() = 0;
    virtual void ShowLookUI() = 0;
};

// The planning views.
struct IViewManager {
    virtual ~IViewManager() = default;
    virtual void SetStartCamera(engine::Camera* camera) = 0;
    virtual void Init() = 0;
};

struct ISkyboxHandler {
    virtual ~ISkyboxHandler() = default;
    virtual void SetSkyBox(int sky, bool makeCurrent) = 0;
};

// One booth layout of the web API.
struct BoothConfig : engine::Record {
    int Number = 0; // booth number
    int Layout = 0; // booth type; 0 the generic booth

    VQ_RECORD(BoothConfig, engine::Record)
    static void Fields(engine::RecordFields<BoothConfig>& f) {
        f.Field("Number", &BoothConfig::Number).Field("Layout", &BoothConfig::Layout);
    }
};

// The booth layouts the room loader reads (RoomLoader.boothConfigs); the core's
// booth-list fetch replaces them. Emptied on world reset.
struct BoothLayouts {
    static std::vector<BoothConfig>& boothConfigs();
};
