/*
 * Sorts trigger contacts by walking up from the touching collider: one under the local presence
 * object moves the attendee's own voice, one under an object of the remote name only re-marks that
 * object's group. Enter and exit resolve the contact in the same way. They share occupant, which
 * is set while the local presence is inside and cleared when it leaves.
 */
#include "multiplayer/InterestGroupTrigger.h"

#include "core/DoNotDestroyData.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "multiplayer/ProximityInterestGroupTrigger.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/VoiceManager.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

VQ_DEFINE_TYPE(InterestGroupTrigger)

namespace {

// The nearest ancestor (or the object itself) of that name.
engine::GameObject* AncestorNamed(engine::GameObject* from, const std::string& name) {
    for (engine::Transform* t = from->transform(); t; t = t->parent())
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

// Null while there is no avatar manager or it has no local player; contacts are then only matched
// against the remote name.
engine::GameObject* LocalPresence() {
    IxoHumanoidManger* avatar = IxoHumanoidManger::Instance();
    return avatar ? avatar->GetLocalPlayer() : nullptr;
}

void CheckLocal(engine::GameObject* local) {
    if (!local) return;
    if (auto* proximity = local->GetComponent<ProximityInterestGroupTrigger>()) proximity->CheckInterestGroupChange();
}

} // namespace

void InterestGroupTrigger::Init(uint8_t zone, bool booth) {
    audioZoneID = zone;
    isBooth = booth;
}

void InterestGroupTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->name != IRelayPlayer::kCenterColliderName) return;
    engine::GameObject* local = LocalPresence();
    engine::GameObject* found = local ? AncestorNamed(other->gameObject(), local->name) : nullptr;
    if (found) {
        // A repeated contact from the presence already inside stops here, so the voice group is
        // not joined twice and a booth visit is not reported twice.
        if (found == occupant.get()) return;
        if (VoiceManager* voice = VoiceManager::Instance()) voice->JoinInterestGroup(audioZoneID, isBooth);
        occupant = found;
        if (auto* proximity = found->GetComponent<ProximityInterestGroupTrigger>()) {
            if (proximity->relayPlayer) proximity->relayPlayer->UpdateInterestGroup(audioZoneID, isBooth);
            proximity->CheckInterestGroupChange();
        }
        if (isBooth) {
            DoNotDestroyData* data = DoNotDestroyData::Instance();
            std::shared_ptr<UserInfo> user = data ? data->GetCurrentUserInfo() : nullptr;
            // A booth zone with audioZoneID 107 reports booth 7; with no signed-in user the visit
            // goes out under user 0.
            WebCallsUtil::BoothVisit(user ? user->UserID : 0, audioZoneID - kBoothGroupBase);
        }
        return;
    }
    engine::GameObject* remote = AncestorNamed(other->gameObject(), IRelayPlayer::kRemoteName);
    if (!remote || remote == occupant.get()) return;
    if (auto* player = remote->GetComponent<RelayPlayer>()) player->UpdateInterestGroup(audioZoneID, isBooth);
    // Runs after the remote's group has changed, so the local proximity check works with the new
    // mark.
    CheckLocal(local);
}

void InterestGroupTrigger::OnTriggerExit(engine::Collider* other) {
    if (!other || other->gameObject()->name != IRelayPlayer::kCenterColliderName) return;
    engine::GameObject* local = LocalPresence();
    engine::GameObject* found = local ? AncestorNamed(other->gameObject(), local->name) : nullptr;
    if (found) {
        // Group 1, not a booth, is where leaving puts the attendee, whichever zone this was.
        if (VoiceManager* voice = VoiceManager::Instance()) voice->JoinInterestGroup(1, false);
        occupant = nullptr;
        if (auto* player = found->GetComponent<RelayPlayer>()) player->UpdateInterestGroup(1, false);
        CheckLocal(found);
        return;
    }
    engine::GameObject* remote = AncestorNamed(other->gameObject(), IRelayPlayer::kRemoteName);
    if (!remote || remote == occupant.get()) return;
    if (auto* player = remote->GetComponent<RelayPlayer>()) player->UpdateInterestGroup(1, false);
    CheckLocal(local);
}
