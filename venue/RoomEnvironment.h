#pragma once
// A room scene's own sun and sky: when its scene becomes the active one, the
// directional lights of the other loaded scenes (the main scene's sun) are
// switched off, so the room's lights alone light it and its sun casts the
// shadows, and the cameras that clear to a sky box show the room's sky. Both
// come back when the room goes, unless another sky was chosen meanwhile.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"

class RoomEnvironment : public engine::Behaviour {
    VQ_TYPE(RoomEnvironment, engine::Behaviour)

public:
    RoomEnvironment() = default;
    RoomEnvironment(const RoomEnvironment& other) : engine::Behaviour(other), sky(other.sky) {}
    static void Register(engine::TypeInfo& type);

    // The room's sky material (none: the sky stays as chosen).
    std::shared_ptr<engine::Material> sky;

    void Update() override;
    void OnDisable() override;

private:
    void TakeOver();
    void GiveBack();

    bool mShown = false;
    // What this room switched off or over, to give back.
    std::vector<engine::Ref<engine::Light>> mSwitchedOff;
    struct SkyOver {
        engine::Ref<engine::Skybox> box;
        std::shared_ptr<engine::Material> was;
    };
    std::vector<SkyOver> mSkies;
};
