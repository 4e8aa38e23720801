/*
 * Takes over ENet's send and receive functions, so that the traffic of a hooked socket goes
 * through a DatagramSender and a DatagramReceiver. Constructing an EnetSocketHooks makes it the
 * calling thread's current hook and destroying it brings back the outer one, so hooks must be
 * destroyed in reverse order on the thread that made them.
 */
#include "engine/net/EnetSocketHooks.h"

#include <cstring>
#include <dlfcn.h>
#include <enet/enet.h>

#include "engine/net/DatagramReceiver.h"
#include "engine/net/DatagramSender.h"

namespace engine::net {

namespace {

thread_local EnetSocketHooks* current = nullptr;

using SendFunction = int (*)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);
using ReceiveFunction = int (*)(ENetSocket, ENetAddress*, ENetBuffer*, size_t);

template <class F>
F Library(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    // RTLD_NEXT searches past this module's own definitions, which would otherwise be found and
    // call themselves.
    void* f = dlsym(RTLD_NEXT, name);
    F out;
    std::memcpy(&out, &f, sizeof out);
    return out;
}

} // namespace

EnetSocketHooks* EnetSocketHooks::For(int socket) {
    EnetSocketHooks* h = current;
    // Compares the innermost hook only; an outer hook for the same socket is not looked for.
    return h && h->socket_ == socket ? h : nullptr;
}

EnetSocketHooks::EnetSocketHooks(int socket, DatagramSender* sender, DatagramReceiver* receiver)
    : socket_(socket), sender_(sender), receiver_(receiver), outer_(current) {
    current = this;
}

EnetSocketHooks::~EnetSocketHooks() { current = outer_; }

} // namespace engine::net

using engine::net::EnetSocketHooks;

// These take the place of ENet's own functions of the same name, which the
// shared library calls through its symbol table; any socket without a hook is
// handed to ENet's.
extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                                size_t bufferCount) {
    // Looked up once, at the first call.
    static const auto library = engine::net::Library<engine::net::SendFunction>("enet_socket_send");
    auto* hooks = EnetSocketHooks::For(socket);
    engine::net::DatagramSender* sender = hooks ? hooks->sender() : nullptr;
    if (!sender || !address) return library(socket, address, buffers, bufferCount);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // ENet holds the port in host order but the address already in network order.
    to.sin_port = ENET_HOST_TO_NET_16(address->port);
    to.sin_addr.s_addr = address->host;
    // ENet's buffers are laid out as iovecs on this platform.
    static_assert(sizeof(ENetBuffer) == sizeof(iovec));
    const auto* parts = reinterpret_cast<const iovec*>(buffers);
    sender->Add(to, parts, bufferCount);
    size_t length = 0;
    for (size_t i = 0; i < bufferCount; ++i) length += parts[i].iov_len;
    // Reports the full length as sent, though the datagram goes out only with the sender's Send; a
    // later failure shows in the sender's stats and not here.
    return static_cast<int>(length);
}

extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
    static const auto library = engine::net::Library<engine::net::ReceiveFunction>("enet_socket_receive");
    auto* hooks = EnetSocketHooks::For(socket);
    engine::net::DatagramReceiver* receiver = hooks ? hooks->receiver() : nullptr;
    // The receiver copies into one buffer, so any other count goes to ENet's function.
    if (!receiver || bufferCount != 1) return library(socket, address, buffers, bufferCount);
    sockaddr_in from{};
    int length = receiver->Next(from, {buffers[0].data, buffers[0].dataLength});
    // With 0 or -1 no datagram was handed out, so the caller's address is left alone.
    if (length > 0 && address) {
        address->host = from.sin_addr.s_addr;
        address->port = ENET_NET_TO_HOST_16(from.sin_port);
    }
    return length;
}
