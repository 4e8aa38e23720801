#pragma once
// The marks over another attendee's presence object: the speaking icon while
// the attendee's voice arrives, and the out-of-range icon while the attendee
// is near but in another voice group (never in the meeting room), with its
// picture for an attendee inside or outside a booth.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"

namespace engine {
class VoiceSpeaker;
}

class PointersController : public engine::Behaviour {
    VQ_TYPE(PointersController, engine::Behaviour)

public:
    PointersController() = default;
    PointersController(const PointersController& other) = default;

    engine::Ref<engine::GameObject> speakingIcon;
    engine::Ref<engine::GameObject> outOfRangeIcon; // with a mesh, as is its first child
    std::shared_ptr<engine::Texture> muteIcon;
    std::shared_ptr<engine::Texture> muteInBoothIcon;
    engine::Ref<engine::VoiceSpeaker> relayVoiceView;

    void SetMuteIconActive(bool active, bool isInBooth);
    void SetMuteIconToBooth(bool isInBooth);

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;
};
