/*
 * SetMuteIconActive lets a caller switch the out-of-range icon, while Update drives the speaking
 * icon from the voice each frame. They meet in the out-of-range icon's active flag, which gives
 * that icon priority.
 */
#include "multiplayer/local_avatar/PointersController.h"

#include "engine/core/Transform.h"
#include "engine/net/VoiceClient.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "venue/RoomLoader.h"

VQ_DEFINE_TYPE(PointersController)

namespace {
void PutTexture(engine::GameObject* object, const std::shared_ptr<engine::Texture>& texture) {
    if (!object) return;
    if (auto* mesh = object->GetComponent<engine::MeshRenderer>())
        if (auto material = mesh->material()) material->SetMainTexture(texture);
}
} // namespace

void PointersController::RemapReferences(const engine::ObjectRemap& remap) {
    Behaviour::RemapReferences(remap);
    remap(speakingIcon);
    remap(outOfRangeIcon);
    remap(relayVoiceView);
}

void PointersController::SetMuteIconActive(bool active, bool isInBooth) {
    if (!outOfRangeIcon) return;
    // With no RoomLoader the attendee counts as outside the meeting room, so the icon follows
    // active alone.
    RoomLoader* rooms = RoomLoader::Instance();
    bool meetingRoom = rooms && rooms->currentRoom == RoomLoader::ROOMS::MEETING_ROOM;
    outOfRangeIcon->SetActive(active && !meetingRoom);
    // Done for a hidden icon too, so its picture is already right when it next appears.
    SetMuteIconToBooth(isInBooth);
}

void PointersController::SetMuteIconToBooth(bool isInBooth) {
    // Without a booth picture the icon keeps the texture it has, outside a booth as well.
    if (!muteInBoothIcon || !outOfRangeIcon) return;
    const std::shared_ptr<engine::Texture>& texture = isInBooth ? muteInBoothIcon : muteIcon;
    PutTexture(outOfRangeIcon.get(), texture);
    engine::Transform* icon = outOfRangeIcon->transform();
    if (icon->childCount() > 0) PutTexture(icon->GetChild(0)->gameObject(), texture);
}

void PointersController::Start() {
    // A voice view wired beforehand wins over one on this object.
    if (!relayVoiceView) relayVoiceView = GetComponent<engine::VoiceSpeaker>();
}

void PointersController::Update() {
    if (outOfRangeIcon && outOfRangeIcon->activeSelf()) {
        if (speakingIcon) speakingIcon->SetActive(false);
        return;
    }
    if (!speakingIcon) return;
    bool speaking = relayVoiceView && relayVoiceView->isSpeaking();
    if (speakingIcon->activeSelf() != speaking) speakingIcon->SetActive(speaking);
}
