#pragma once
// The 2D/3D button: switches the planning camera's projection and, in 2D,
// sets the sky to 0 through a full settings change, restoring it on the way back.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
}
class PerspectiveSwitcher;

class IxoViewMode : public engine::Behaviour {
    VQ_TYPE(IxoViewMode, engine::Behaviour)

public:
    IxoViewMode() : engine::Behaviour(false) {}
    IxoViewMode(const IxoViewMode& other) = default;

    void Awake() override;
    void OnButtonDown();
    void ChangeSkybox();
    void RevertSkybox();
    bool IsOrtho() const { return mIsOrtho; }

    std::shared_ptr<engine::Sprite> _3dMode, _2dMode;     // set in the scene
    engine::Ref<PerspectiveSwitcher> perspectiveSwitcher; // set in the scene
    int mOldSkybox = 0;
    engine::Ref<engine::Image> buttonImage;

    static void Register(engine::TypeInfo& type);

private:
    bool mIsOrtho = false;
};
