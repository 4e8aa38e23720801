#pragma once
// The attendee's voice groups: what the voice client listens to and what the
// recorder transmits to move together, except while announcing (group 0,
// which every listener in the room hears).
#include <cstdint>

#include "core/IxoSingleton.h"
#include "core/services/MultiplayerServices.h"
#include "engine/net/VoiceClient.h"

class VoiceManager : public IxoSingleton<VoiceManager>, public IVoiceManager, public IVoiceRecorder {
    VQ_TYPE(VoiceManager, IxoSingleton<VoiceManager>)

public:
    static constexpr uint8_t kAnnouncerGroup = 0;
    static constexpr uint8_t kDefaultGroup = 1;

    // Wired by the scene; a recorder is added to this object when none is.
    engine::Ref<engine::VoiceRecorder> recorder_;
    // Default: the application's voice client.
    engine::VoiceClient* voiceConnection = nullptr;
    uint8_t interestGroupID = kDefaultGroup;
    bool isInBooth = false;

    void Awake() override;

    void JoinInterestGroup(uint8_t group, bool inBooth);
    // On: fails when already transmitting to group 0. Off: fails when not.
    bool AnnouncerVoice(bool on);
    engine::VoiceClient& voiceClient() const;

    // IVoiceManager / IVoiceRecorder: the recorder behind the phone HUD's push-to-talk.
    IVoiceRecorder* recorder() override { return this; }
    bool transmitEnabled() const override { return recorder_ && recorder_->transmitEnabled; }
    void SetTransmitEnabled(bool on) override {
        if (recorder_) recorder_->transmitEnabled = on;
    }
    bool voiceDetected() const override { return recorder_ && recorder_->voiceDetected(); }
};
