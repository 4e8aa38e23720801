/*
 * Previews the stored choice at Awake, and on a press previews and sends the button's own one. The
 * name of the sprite on this object is the key to both: it picks the mesh texture and is the value
 * sent. Restoring sends no message, and a press does not write the preference.
 */
#include "venue/ui/IxoAvatarTypeMessenger.h"

#include <charconv>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

VQ_DEFINE_TYPE(IxoAvatarTypeMessenger)

void IxoAvatarTypeMessenger::Register(engine::TypeInfo& type) {
    type.Field("image", &IxoAvatarTypeMessenger::image)
        .Field("meshRenderer", &IxoAvatarTypeMessenger::meshRenderer)
        .Field("storedPrefKey", &IxoAvatarTypeMessenger::storedPrefKey)
        .Field("bSendInt", &IxoAvatarTypeMessenger::bSendInt)
        .Method("OnButtonPress", &IxoAvatarTypeMessenger::OnButtonPress)
        .Method("SendMessage", &IxoAvatarTypeMessenger::SendMessage);
}

void IxoAvatarTypeMessenger::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener(Guarded([this] { OnButtonPress(); }));
    // Without an image the stored name is not applied to the mesh either.
    if (storedPrefKey.empty() || !image) return;
    const std::string stored = engine::PlayerPrefs::GetString(storedPrefKey);
    if (stored.empty()) return;
    // A stored "hat" loads the sprite "Imgs/hat", but the texture under plain "hat".
    image->sprite = engine::Resources::Load<engine::Sprite>(kSpriteFolder + stored);
    ShowTexture(stored);
}

void IxoAvatarTypeMessenger::ShowTexture(const std::string& name) {
    if (!meshRenderer) return;
    if (std::shared_ptr<engine::Material> material = meshRenderer->material())
        material->SetMainTexture(engine::Resources::Load<engine::Texture>(name)); // none when missing
}

void IxoAvatarTypeMessenger::OnButtonPress() { SendMessage(); }

void IxoAvatarTypeMessenger::SendMessage() {
    auto* own = gameObject()->GetComponent<engine::Image>();
    std::shared_ptr<engine::Sprite> sprite = own ? own->sprite : nullptr;
    // The preview changes before the receiver is checked; a button without a sprite clears it.
    if (image) image->sprite = sprite;
    const std::string name = sprite ? sprite->name : std::string();
    ShowTexture(name);
    if (!Receiver()) return;
    if (!bSendInt) {
        Send(functionName, engine::Value(name));
        return;
    }
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name has to be a number: "12" sends 12, while "12a", an empty name or a value too
    // large for int sends nothing.
    if (ec == std::errc() && end == name.data() + name.size() && !name.empty())
        Send(functionName, engine::Value(number));
}
