#pragma once
// The enter step: loads the venue scene alone, replacing every loaded scene.
#include <string>

#include "engine/core/Behaviour.h"

class VRTiraloStartMenu : public engine::Behaviour {
    VQ_TYPE(VRTiraloStartMenu, engine::Behaviour)

public:
    VRTiraloStartMenu() = default;
    VRTiraloStartMenu(const VRTiraloStartMenu& other) = default;

    std::string sceneToLoad = "VRTiralo";

    void LoadVRTiralo();
    static void Register(engine::TypeInfo& type);
};
