#pragma once
// The room service's handle on one networked object. Views of an instantiated
// object are numbered actor × 1000 + k (k from 1) by the actor that created
// it; the owner is the actor whose copy writes the serialisation stream.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SerializationStream.h"

namespace engine {

class RoomClient;

enum class ViewSynchronization { Off, UnreliableOnChange };
// Fixed: requests are ignored. Takeover: the owner hands the view over to
// whoever asks. Request: the owner's callback targets decide.
enum class OwnershipOption { Fixed, Takeover, Request };

struct StreamInfo {
    int senderActor = 0;
    int viewNumber = 0;
};

// A component the view observes: it writes its state on the owner and reads
// it on the other peers, item by item in the same order.
class IStreamObserver {
public:
    virtual ~IStreamObserver() = default;
    virtual void OnSerializeView(SerializationStream& stream, const StreamInfo& info) = 0;
};

struct InstantiateInfo {
    int ownerActor = 0;
    int viewNumber = 0; // the root view
};

// Components of an instantiated object that want to know when the room made it.
class INetworkInstantiated {
public:
    virtual ~INetworkInstantiated() = default;
    virtual void OnNetworkInstantiate(const InstantiateInfo& info) = 0;
};

class NetworkView final : public Behaviour {
    VQ_TYPE(NetworkView, Behaviour)

public:
    NetworkView() : Behaviour(false) {}
    // A copy is a new, unnumbered view with the same settings.
    NetworkView(const NetworkView& other);
    ~NetworkView() override;

    int viewID() const { return viewId_; }
    int ownerActorNr() const { return owner_; }
    int creatorActorNr() const { return viewId_ / 1000; }
    bool IsMine() const;
    RoomClient* client() const { return client_; }

    uint8_t group = 0; // interest group its stream and calls go to
    ViewSynchronization synchronization = ViewSynchronization::UnreliableOnChange;
    OwnershipOption ownershipTransfer = OwnershipOption::Fixed;
    std::vector<Ref<Component>> observed;
    void AddObserved(Component* component) { observed.emplace_back(component); }

    // A remote call by method name to every peer (this one included) or to the others.
    bool Rpc(std::string_view method, RpcTarget target, RpcArg arg = {});
    bool RequestOwnership();
    bool TransferOwnership(int actorNumber);

    // The application client's view with that number.
    static NetworkView* Find(int viewNumber);
    // The view on the component's object, or on its nearest ancestor.
    static NetworkView* Get(const Component* component);
    static NetworkView* Get(const GameObject* object);

    void RemapReferences(const ObjectRemap& remap) override;
    void OnDestroy() override;

private:
    friend class RoomClient;
    RoomClient* client_ = nullptr;
    int viewId_ = 0;
    int owner_ = 0;
    int rootViewId_ = 0;           // first view of the instantiated object
    Ref<GameObject> instanceRoot_; // the object the room instantiated
    uint16_t sendSequence_ = 0;
    uint16_t receivedSequence_ = 0;
    bool receivedAny_ = false;
    std::vector<StreamItem> lastSent_;
    bool sentAny_ = false;
};

// Streams the object's transform: the owner writes position and rotation
// (world space) at each serialisation tick, the others set them on read.
class TransformSync final : public Behaviour, public IStreamObserver {
    VQ_TYPE(TransformSync, Behaviour)

public:
    TransformSync() : Behaviour(false) {}
    TransformSync(const TransformSync& other) = default;

    bool synchronizePosition = true;
    bool synchronizeRotation = true;

    void OnSerializeView(SerializationStream& stream, const StreamInfo& info) override;
};

} // namespace engine
