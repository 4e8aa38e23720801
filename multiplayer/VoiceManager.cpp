/*
 * Keeps the voice client's listen group and the recorder's transmit group in step.
 * JoinInterestGroup records the attendee's regular group, and AnnouncerVoice switches to group 0
 * and back without touching that record.
 */
#include "multiplayer/VoiceManager.h"

#include <string>

#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(VoiceManager)

void VoiceManager::Awake() {
    IxoSingleton<VoiceManager>::Awake();
    if (!recorder_) recorder_ = gameObject()->GetComponent<engine::VoiceRecorder>();
    if (!recorder_) recorder_ = gameObject()->AddComponent<engine::VoiceRecorder>();
}

// The wired pointer is checked for life on each call, so a client that has gone falls back to the
// main one.
engine::VoiceClient& VoiceManager::voiceClient() const {
    return voiceConnection && engine::VoiceClient::IsAlive(voiceConnection) ? *voiceConnection
                                                                            : engine::VoiceClient::Main();
}

void VoiceManager::JoinInterestGroup(uint8_t group, bool inBooth) {
    voiceClient().SetListenGroup(group);
    if (recorder_) recorder_->interestGroup = group;
    interestGroupID = group;
    isInBooth = inBooth;
    engine::Debug::Log("Voice Manager=>Changed Voice Group: " + std::to_string(group));
}

// The recorder's group is the only announcing state. With regular group 4, on sets both sides to 0
// and off brings back 4 from interestGroupID. A JoinInterestGroup call in between sets the
// recorder to the joined group.
bool VoiceManager::AnnouncerVoice(bool on) {
    if (!recorder_) return false;
    bool announcing = recorder_->interestGroup == kAnnouncerGroup;
    if (on == announcing) return false;
    uint8_t group = on ? kAnnouncerGroup : interestGroupID;
    voiceClient().SetListenGroup(group);
    recorder_->interestGroup = group;
    engine::Debug::Log(std::string("Voice Manager=>Announcer: ") + (on ? "True" : "False"));
    return true;
}
