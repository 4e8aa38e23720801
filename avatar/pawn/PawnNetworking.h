#pragma once
// Writes one pawn's state into a pawn networking stream and reads it back
// into a remote pawn; instances remote pawns from the "RemotePawn" template.
//
// The record, in stream order: nwId (a 32-bit float, exact up to 2^24), id,
// the sender's time, the target mask (2 head, 4 left hand, 8 right hand),
// the pawn's position and rotation, then position and rotation of each
// target in the mask. A value of the wrong kind stops the read: what was not
// read whole stays as it was, with a warning at the levels Debug to Warning.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Kardel {
class Target;
}

namespace Kardel::Pawn {

class IPawnNetworking;
class PawnControl;

struct PawnNetworking {
    // A log line of the pawn records is written at Debug and Info.
    enum class DebugLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };
    enum class Smoothing { None = 0, Interpolation = 1, Extrapolation = 2 };

    // The networking log level, Error at start; per-world state.
    static DebugLevel debug();
    static void SetDebug(DebugLevel level);
    // The remote pawn template, loaded by Start; none until then.
    static engine::GameObject* remotePawnPrefab();

    static void Start(DebugLevel debug);
    static std::vector<PawnControl*> FindLocalPawns();
    static PawnControl* FindRemotePawn(const std::vector<PawnControl*>& pawns, int pawnId);
    // Receivers match on the owner's number as well as the pawn's.
    static PawnControl* FindRemotePawn(const std::vector<PawnControl*>& pawns, float nwId, int pawnId);
    // None, with an error, when there is no template.
    static PawnControl* StartPawn(uint64_t nwId, int pawnId, const std::string& name, const engine::Vector3& position,
                                  const engine::Quaternion& rotation);
    static PawnControl* InstantiateRemotePawn(engine::GameObject* prefab, const std::string& name,
                                              const engine::Vector3& position, const engine::Quaternion& rotation);

    static void SendPawn(IPawnNetworking& networking, PawnControl& pawn);
    static void SendTargets(IPawnNetworking& networking, PawnControl& pawn, uint8_t targetMask);
    static void SendTarget(IPawnNetworking& networking, engine::Transform& transform);
    static uint8_t DetermineActiveTargets(PawnControl& pawn);
    static uint8_t DetermineActiveTargets(PawnControl& pawn, int& activeTargetCount);
    static bool IsTargetActive(uint8_t targetMask, int targetIndex);

    // The stream stands after the pawn's number; returns the sender's time
    // (0 when the record stopped early).
    static float ReceivePawn(IPawnNetworking& networking, PawnControl& remotePawn, float lastTime);
    static bool ReceiveTargets(IPawnNetworking& networking, PawnControl& pawn, uint8_t targetMask);
    static bool ReceiveTarget(IPawnNetworking& networking, uint8_t targetMask, int targetId, Target* target);
    static bool ReceiveTransform(IPawnNetworking& networking, engine::Transform& transform);
    // A whole record: picks the remote pawn by (nwId, id) among the scene's
    // pawns, or starts one named after `name`, and reads the rest into it.
    static PawnControl* ReceiveRecord(IPawnNetworking& networking, const std::string& name);
};

// Two empty members of the toolkit's namespace.
class NetworkedTransform {};
class PawnTarvo : public engine::Behaviour {
    VQ_TYPE(PawnTarvo, engine::Behaviour)
};

} // namespace Kardel::Pawn
