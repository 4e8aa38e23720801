/*
 * Ties a networked object to its RoomClient and streams its transform. A copied view keeps its
 * settings but starts without client, number or owner; RemapReferences supplies these from
 * gPendingViews when a room instantiation is under way, then registers the view. Calls and
 * ownership requests are passed on to that client and fail without one. TransformSync is an
 * observer that writes and reads the same sequence of items.
 */
#include "engine/net/NetworkView.h"

#include "engine/core/Debug.h"
#include "engine/net/RoomClient.h"
#include "engine/net/detail/PendingViews.h"

namespace engine {

namespace detail {
// Null when no numbering is pending; copies remapped then stay unnetworked.
PendingViews* gPendingViews = nullptr;
}

VQ_DEFINE_TYPE(NetworkView)
VQ_DEFINE_TYPE(TransformSync)

NetworkView::NetworkView(const NetworkView& other)
    : Behaviour(other), group(other.group), synchronization(other.synchronization),
      ownershipTransfer(other.ownershipTransfer), observed(other.observed) {}

NetworkView::~NetworkView() {
    // The view may outlive its client, so the pointer is used only after IsAlive confirms it.
    if (client_ && RoomClient::IsAlive(client_)) client_->Unregister(this);
}

// Owner 0 means no owner, so it never counts as mine, even if the local actor number is 0 too.
bool NetworkView::IsMine() const { return client_ && owner_ != 0 && owner_ == client_->LocalPlayer().actorNumber; }

bool NetworkView::Rpc(std::string_view method, RpcTarget target, RpcArg arg) {
    if (!client_) {
        Debug::LogWarning("Room: view " + std::to_string(viewId_) + " is not networked; call " + std::string(method) +
                          " not sent");
        return false;
    }
    return client_->Rpc(*this, method, target, std::move(arg));
}

bool NetworkView::RequestOwnership() { return client_ && client_->RequestOwnership(*this); }

bool NetworkView::TransferOwnership(int actorNumber) {
    return client_ && client_->TransferOwnership(*this, actorNumber);
}

NetworkView* NetworkView::Find(int viewNumber) { return RoomClient::Main().FindView(viewNumber); }

NetworkView* NetworkView::Get(const Component* component) {
    return component ? component->GetComponentInParent<NetworkView>(true) : nullptr;
}

NetworkView* NetworkView::Get(const GameObject* object) {
    return object ? object->GetComponentInParent<NetworkView>(true) : nullptr;
}

void NetworkView::RemapReferences(const ObjectRemap& remap) {
    // References are remapped for every copy, networked or not, before the early return below.
    for (auto& ref : observed) remap(ref);
    auto* pending = detail::gPendingViews;
    if (!pending || !pending->numbers || pending->next >= pending->numbers->size()) return;
    client_ = pending->client;
    // Takes the next number in the order the copies are remapped: with numbers 2001 and 2002, the
    // first view gets 2001 and the second 2002. Views beyond the list have already returned above.
    viewId_ = static_cast<int>((*pending->numbers)[pending->next++]);
    owner_ = pending->owner;
    group = pending->group;
    // Comes last, so the client sees the view with its number, owner and group set.
    client_->Register(this);
}

void NetworkView::OnDestroy() {
    if (client_ && RoomClient::IsAlive(client_)) client_->Unregister(this);
    // With the pointer cleared, the destructor does not unregister a second time.
    client_ = nullptr;
}

void TransformSync::OnSerializeView(SerializationStream& stream, const StreamInfo&) {
    // A flag byte first, so a reader whose own switches differ stays in step.
    if (stream.isWriting()) {
        // Bit 1 announces a position and bit 2 a rotation, so 3 means both follow. A disabled
        // component sends a lone 0, which still keeps the item order intact.
        uint8_t flags = enabled() ? static_cast<uint8_t>((synchronizePosition ? 1 : 0) | (synchronizeRotation ? 2 : 0))
                                  : uint8_t{0};
        stream.SendNext(flags);
        if (flags & 1) stream.SendNext(transform()->position());
        if (flags & 2) stream.SendNext(transform()->rotation());
        return;
    }
    auto flags = stream.ReceiveNext<uint8_t>();
    if (!flags) return;
    if (*flags & 1) {
        // The item is taken from the stream even if it is not applied; otherwise the rotation read
        // would meet the position instead.
        auto p = stream.ReceiveNext<Vector3>();
        if (p && enabled() && synchronizePosition) transform()->SetPosition(*p);
    }
    if (*flags & 2) {
        auto q = stream.ReceiveNext<Quaternion>();
        if (q && enabled() && synchronizeRotation) transform()->SetRotation(*q);
    }
}

} // namespace engine
