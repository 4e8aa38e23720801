#pragma once
// The pawn networking interface: a stream of typed values with its settings
// and four notifications. Each Send appends one value to the outgoing stream;
// each Receive takes the next incoming value, which must be of that kind: an
// implementer returns empty on a value of another kind or an exhausted
// stream, and the reader then stops reading its record.
#include <cstdint>
#include <optional>

#include "avatar/pawn/PawnNetworking.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace Kardel::Pawn {

class PawnControl;
class PawnHand;

class IPawnNetworking {
public:
    virtual ~IPawnNetworking() = default;

    virtual void Send(bool b) = 0;
    virtual void Send(uint8_t b) = 0;
    virtual void Send(int32_t x) = 0;
    virtual void Send(float f) = 0;
    virtual void Send(const engine::Vector3& v) = 0;
    virtual void Send(const engine::Quaternion& q) = 0;
    virtual std::optional<bool> ReceiveBool() = 0;
    virtual std::optional<uint8_t> ReceiveByte() = 0;
    virtual std::optional<int32_t> ReceiveInt() = 0;
    virtual std::optional<float> ReceiveFloat() = 0;
    virtual std::optional<engine::Vector3> ReceiveVector3() = 0;
    virtual std::optional<engine::Quaternion> ReceiveQuaternion() = 0;
    virtual float sendRate() const = 0;
    virtual PawnNetworking::DebugLevel debug() const = 0;
    virtual PawnNetworking::Smoothing smoothing() const = 0;
    virtual bool createLocalRemotes() const = 0;
    virtual void SetCreateLocalRemotes(bool value) = 0;
    virtual bool isLocal() const = 0;
    virtual void InstantiatePawn(PawnControl* pawn) = 0;
    virtual void DestroyPawn(PawnControl* pawn) = 0;
    virtual void Grab(PawnHand* controllerTarget, engine::GameObject* obj, bool rangeCheck) = 0;
    virtual void LetGo(PawnHand* controllerTarget) = 0;
};

} // namespace Kardel::Pawn
