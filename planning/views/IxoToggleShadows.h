#pragma once
// The shadows button: the sun casts hard shadows or none, the global flag
// follows, and the page hears of it when the settings record changes.
#include <memory>

#include "core/IxoSingleton.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
class Light;
} // namespace engine

class IxoToggleShadows : public IxoSingleton<IxoToggleShadows> {
    VQ_TYPE(IxoToggleShadows, IxoSingleton<IxoToggleShadows>)

public:
    IxoToggleShadows() = default;
    IxoToggleShadows(const IxoToggleShadows& other) = default;

    void Awake() override;
    void OnButtonDown();
    void ShadowsOn(bool on);

    std::shared_ptr<engine::Sprite> shadowsOn, shadowsOff; // set in the scene
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Light> mDirectional;
    bool mShadowsOn = false;

    static void Register(engine::TypeInfo& type);
};
