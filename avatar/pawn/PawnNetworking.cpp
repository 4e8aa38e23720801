/*
 * Writes a pawn's pose and targets to a stream of typed values and rebuilds them on a remote pawn.
 * Sending and receiving mirror each other: SendPawn on one side and ReceiveRecord with ReceivePawn
 * on the other must handle the same values in the same order, since the values are sent without
 * names. The target mask goes ahead of the target poses and tells the reader which of them follow.
 * The log level and the remote pawn template live in one state per world, so Start has to run
 * before StartPawn can make a pawn.
 */
#include "avatar/pawn/PawnNetworking.h"

#include "avatar/neighbours/IPawnNetworking.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "avatar/pawn/PawnHead.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Time.h"

namespace Kardel::Pawn {

VQ_DEFINE_TYPE(PawnTarvo)

namespace {

struct NetworkingState {
    PawnNetworking::DebugLevel level = PawnNetworking::DebugLevel::Error;
    engine::Ref<engine::GameObject> remotePawnPrefab;
};

NetworkingState& State() { return engine::PerWorld<NetworkingState>(); }

bool Logs() {
    auto level = PawnNetworking::debug();
    return level == PawnNetworking::DebugLevel::Debug || level == PawnNetworking::DebugLevel::Info;
}

// A record that stopped early: said at the levels up to Warning.
void StopWarning(const PawnControl& pawn, const char* what) {
    // Lower levels say more: Error (3) lies above Warning (2) and silences this, and Error is the
    // level a new state starts with.
    if (PawnNetworking::debug() > PawnNetworking::DebugLevel::Warning) return;
    engine::Debug::LogWarning(std::to_string(pawn.nwId) + ": Receive Pawn " + std::to_string(pawn.id) +
                              " stopped: " + what + " is missing or of another kind");
}

std::string Number(uint64_t nwId) { return std::to_string(nwId); }

} // namespace

PawnNetworking::DebugLevel PawnNetworking::debug() { return State().level; }
void PawnNetworking::SetDebug(DebugLevel level) { State().level = level; }
engine::GameObject* PawnNetworking::remotePawnPrefab() { return State().remotePawnPrefab.get(); }

void PawnNetworking::Start(DebugLevel level) {
    State().level = level;
    State().remotePawnPrefab = engine::Resources::LoadTemplate("RemotePawn");
}

std::vector<PawnControl*> PawnNetworking::FindLocalPawns() {
    std::vector<PawnControl*> out;
    for (PawnControl* pawn : engine::FindObjectsOfType<PawnControl>())
        if (!pawn->isRemote) out.push_back(pawn);
    return out;
}

PawnControl* PawnNetworking::FindRemotePawn(const std::vector<PawnControl*>& pawns, int pawnId) {
    for (PawnControl* pawn : pawns)
        if (pawn && pawn->isRemote && pawn->id == pawnId) return pawn;
    return nullptr;
}

PawnControl* PawnNetworking::FindRemotePawn(const std::vector<PawnControl*>& pawns, float nwId, int pawnId) {
    // nwId arrived as a float, so the stored number is rounded the same way before comparing: an
    // owner 16777217 travels as 16777216, and a pawn holding either value still matches.
    for (PawnControl* pawn : pawns)
        if (pawn && pawn->isRemote && pawn->id == pawnId && static_cast<float>(pawn->nwId) == nwId) return pawn;
    return nullptr;
}

// Does not look for a pawn already started for this owner and number; ReceiveRecord does that
// first. The new pawn gets its numbers only after it was instantiated, and FindRemotePawn needs
// them to find it again.
PawnControl* PawnNetworking::StartPawn(uint64_t nwId, int pawnId, const std::string& name,
                                       const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (Logs()) engine::Debug::Log(Number(nwId) + ": Receive StartPawn " + std::to_string(pawnId));
    engine::GameObject* prefab = remotePawnPrefab();
    if (!prefab) {
        engine::Debug::LogError("Remote pawn " + std::to_string(pawnId) + " cannot start: no RemotePawn template");
        return nullptr;
    }
    PawnControl* pawn = InstantiateRemotePawn(prefab, name, position, rotation);
    if (!pawn) return nullptr;
    pawn->nwId = nwId;
    pawn->id = pawnId;
    if (Logs()) engine::Debug::Log(Number(nwId) + ": Remote Pawn " + std::to_string(pawn->id) + " Added");
    return pawn;
}

PawnControl* PawnNetworking::InstantiateRemotePawn(engine::GameObject* prefab, const std::string& name,
                                                   const engine::Vector3& position,
                                                   const engine::Quaternion& rotation) {
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(prefab, position, rotation);
    copy->name = name + " (Remote)";
    PawnControl* pawn = copy->GetComponent<PawnControl>();
    // The mark that FindRemotePawn and FindLocalPawns go by; without it the copy would count as a
    // local pawn.
    if (pawn) pawn->isRemote = true;
    return pawn;
}

uint8_t PawnNetworking::DetermineActiveTargets(PawnControl& pawn) {
    int count = 0;
    return DetermineActiveTargets(pawn, count);
}

uint8_t PawnNetworking::DetermineActiveTargets(PawnControl& pawn, int& activeTargetCount) {
    activeTargetCount = 0;
    uint8_t mask = 0;
    // The order fixes the target index: 0 head, 1 left hand, 2 right hand. SendTargets and
    // ReceiveTargets use the same indices.
    const bool present[3] = {pawn.headTarget() != nullptr, pawn.leftHandTarget() != nullptr,
                             pawn.rightHandTarget() != nullptr};
    for (int i = 0; i < 3; ++i)
        if (present[i]) {
            // Index i takes bit i + 1. A pawn with a head and a right hand but no left hand gives
            // 2 | 8 = 10 and a count of 2.
            mask |= static_cast<uint8_t>(1 << (i + 1));
            ++activeTargetCount;
        }
    return mask;
}

bool PawnNetworking::IsTargetActive(uint8_t targetMask, int targetIndex) {
    // Seven indices fit, as index 6 already uses the top bit of the byte. With mask 10, index 0
    // tests 2 and is active, index 1 tests 4 and is not.
    return targetIndex >= 0 && targetIndex < 7 && (targetMask & (1 << (targetIndex + 1))) != 0;
}

void PawnNetworking::SendTarget(IPawnNetworking& networking, engine::Transform& transform) {
    networking.Send(transform.position());
    networking.Send(transform.rotation());
}

void PawnNetworking::SendTargets(IPawnNetworking& networking, PawnControl& pawn, uint8_t targetMask) {
    // A bit without a target writes nothing, so the mask has to come from the same pawn, as in
    // SendPawn; otherwise the reader expects a pose that was not sent.
    if (IsTargetActive(targetMask, 0) && pawn.headTarget()) SendTarget(networking, *pawn.headTarget()->transform());
    if (IsTargetActive(targetMask, 1) && pawn.leftHandTarget())
        SendTarget(networking, *pawn.leftHandTarget()->transform());
    if (IsTargetActive(targetMask, 2) && pawn.rightHandTarget())
        SendTarget(networking, *pawn.rightHandTarget()->transform());
}

void PawnNetworking::SendPawn(IPawnNetworking& networking, PawnControl& pawn) {
    // The record's layout carries the owner's number as a float (exact up to 2^24).
    networking.Send(static_cast<float>(pawn.nwId));
    networking.Send(static_cast<int32_t>(pawn.id));
    networking.Send(engine::Time::time());
    const uint8_t mask = DetermineActiveTargets(pawn);
    networking.Send(mask);
    if (Logs())
        engine::Debug::Log(Number(pawn.nwId) + ": Send Pawn " + std::to_string(pawn.id) +
                           ", targetMask = " + std::to_string(mask));
    SendTarget(networking, *pawn.transform());
    SendTargets(networking, pawn, mask);
}

bool PawnNetworking::ReceiveTransform(IPawnNetworking& networking, engine::Transform& transform) {
    // Both values are read before either is applied, so a failed rotation does not leave the
    // transform with a new position and an old rotation.
    auto position = networking.ReceiveVector3();
    if (!position) return false;
    auto rotation = networking.ReceiveQuaternion();
    if (!rotation) return false;
    transform.SetPosition(*position);
    transform.SetRotation(*rotation);
    return true;
}

bool PawnNetworking::ReceiveTarget(IPawnNetworking& networking, uint8_t targetMask, int targetId, Target* target) {
    if (!IsTargetActive(targetMask, targetId)) return true;
    if (target) return ReceiveTransform(networking, *target->transform());
    // A target the remote pawn lacks still takes its values off the stream.
    return networking.ReceiveVector3() && networking.ReceiveQuaternion();
}

bool PawnNetworking::ReceiveTargets(IPawnNetworking& networking, PawnControl& pawn, uint8_t targetMask) {
    // && stops at the first failed target and keeps the stream order; targets read before it keep
    // their new poses.
    return ReceiveTarget(networking, targetMask, 0, pawn.headTarget()) &&
           ReceiveTarget(networking, targetMask, 1, pawn.leftHandTarget()) &&
           ReceiveTarget(networking, targetMask, 2, pawn.rightHandTarget());
}

float PawnNetworking::ReceivePawn(IPawnNetworking& networking, PawnControl& remotePawn, float) {
    auto time = networking.ReceiveFloat();
    if (!time) {
        StopWarning(remotePawn, "the time");
        return 0.0f;
    }
    auto mask = networking.ReceiveByte();
    if (!mask) {
        StopWarning(remotePawn, "the target mask");
        return 0.0f;
    }
    if (Logs())
        engine::Debug::Log(Number(remotePawn.nwId) + ": Receive Pawn " + std::to_string(remotePawn.id) +
                           ", targetMask = " + std::to_string(*mask));
    // Applied at once: if a target fails later, the pawn keeps this new pose although 0 is
    // returned.
    if (!ReceiveTransform(networking, *remotePawn.transform())) {
        StopWarning(remotePawn, "the pawn's pose");
        return 0.0f;
    }
    if (!ReceiveTargets(networking, remotePawn, *mask)) {
        StopWarning(remotePawn, "a target's pose");
        return 0.0f;
    }
    return *time;
}

PawnControl* PawnNetworking::ReceiveRecord(IPawnNetworking& networking, const std::string& name) {
    auto nwId = networking.ReceiveFloat();
    auto id = nwId ? networking.ReceiveInt() : std::nullopt;
    if (!nwId || !id) {
        if (debug() <= DebugLevel::Warning)
            engine::Debug::LogWarning("Receive Pawn: the record has no owner or number");
        return nullptr;
    }
    PawnControl* pawn = FindRemotePawn(engine::FindObjectsOfType<PawnControl>(), *nwId, *id);
    // A first record starts the pawn at the origin, and the poses read below then move it. An
    // owner that is not above 0 is stored as 0, since a negative float has no defined conversion
    // to an unsigned integer.
    if (!pawn)
        pawn = StartPawn(*nwId > 0 ? static_cast<uint64_t>(*nwId) : 0, *id, name, engine::Vector3::zero,
                         engine::Quaternion::identity);
    if (!pawn) return nullptr;
    // The returned time is dropped, so the caller gets the pawn even when its record stopped
    // early.
    ReceivePawn(networking, *pawn, 0.0f);
    return pawn;
}

} // namespace Kardel::Pawn
