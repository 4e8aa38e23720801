#pragma once
// The thumb-index pinch of a hand: the tests hand interaction uses, and a
// component of its own that pinches what its hand touches into the hand's
// pinch socket and drops it when the fingers open or the hand is pulled away.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Kardel {

namespace Humanoid {
class HandTarget;
}
class Socket;

class PinchInteraction : public engine::Behaviour {
    VQ_TYPE(PinchInteraction, engine::Behaviour)

public:
    using HandTarget = Humanoid::HandTarget;

    static constexpr float pinchDistance = 0.04f;
    static constexpr float dropMargin = 0.02f;
    static constexpr float tipLength = 0.02f;
    static constexpr float maxPinchCurl = 1.0f;

    engine::Ref<HandTarget> handTarget;
    engine::Ref<Socket> pinchSocket;
    bool pinching = false;
    bool pinchChecking = false;

    // Distance between the thumb and index tips; 0 when either distal bone is
    // missing (such a hand then counts as not pinching).
    static float GetPinchDistance(HandTarget* hand);
    static bool HasPinchBones(HandTarget* hand);
    static bool IsPinching(HandTarget* hand);
    static bool IsNotPinching(HandTarget* hand);
    static bool IsPinchDropping(HandTarget* hand);
    static bool PulledLoose(HandTarget* hand, Socket* socket);

    void Start() override;
    void FixedUpdate() override;
    void PinchCheck(HandTarget* hand, engine::GameObject* obj);
    void SocketCheck();
};

} // namespace Kardel
