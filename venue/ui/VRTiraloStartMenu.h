#pragma once
// The enter step: loads the venue scene alone, replacing every loaded scene.
#include <string>

#include "engine/core/Behaviour.h"

class VRTiraloStartMenu : public engine::Behaviour {
    VQ_TYPE(VRTiraloStartMenu, engine::Behaviour)

public:
    VRTiraloStartMenu() = default;
    VRTiraloStartMenu(const VRTiraloStartMenu& other) = default;

    // The venue scene entered after signing in.
    static constexpr const char* kSceneName = "VRTiralo";

    std::string sceneToLoad = kSceneName;

    void LoadVRTiralo();
    static void Register(engine::TypeInfo& type);
};
