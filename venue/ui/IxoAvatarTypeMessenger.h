#pragma once
// An avatar option button: the preview image takes the option's sprite, the
// preview mesh the texture of that name, and the option's name is sent.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoAvatarTypeMessenger : public IxoMessenger {
    VQ_TYPE(IxoAvatarTypeMessenger, IxoMessenger)

public:
    static constexpr const char* kSpriteFolder = "Imgs/";

    IxoAvatarTypeMessenger() = default;
    IxoAvatarTypeMessenger(const IxoAvatarTypeMessenger& other) = default;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Renderer> meshRenderer;
    std::string storedPrefKey;
    bool bSendInt = false;

    void Awake() override;
    void OnButtonPress();
    void SendMessage();

    void RemapReferences(const engine::ObjectRemap& remap) override {
        IxoMessenger::RemapReferences(remap);
        remap(button), remap(image), remap(meshRenderer);
    }
    static void Register(engine::TypeInfo& type);

private:
    void ShowTexture(const std::string& name);
};
