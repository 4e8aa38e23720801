#pragma once
// ENet sends and reads each datagram with a system call of its own. While a
// hook is set on a thread, ENet's sends on that socket are handed to a
// DatagramSender and its reads served by a DatagramReceiver instead; every
// other socket (clients in the same process) goes straight to ENet.
namespace engine::net {

class DatagramReceiver;
class DatagramSender;

class EnetSocketHooks {
public:
    EnetSocketHooks(int socket, DatagramSender* sender, DatagramReceiver* receiver);
    ~EnetSocketHooks();
    EnetSocketHooks(const EnetSocketHooks&) = delete;
    EnetSocketHooks& operator=(const EnetSocketHooks&) = delete;

    // The hook this thread has set on the socket, if any.
    static EnetSocketHooks* For(int socket);
    DatagramSender* sender() const { return sender_; }
    DatagramReceiver* receiver() const { return receiver_; }

private:
    int socket_;
    DatagramSender* sender_;
    DatagramReceiver* receiver_;
    EnetSocketHooks* outer_;
};

} // namespace engine::net
