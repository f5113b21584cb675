/*
 * Plays the platform's socket calls against the sockets held in net. Each call that takes a socket
 * number looks it up first, and a closed socket counts as missing. A send runs the test's peer on
 * the spot, before it returns, so what the peer puts into Inbox or Answer is there for the next
 * receive.
 */
#include "fakes/fake_network.h"

namespace fake {

Network net;

void ResetNetwork() {
    net.Sockets.clear();
    net.Peer = nullptr;
    net.Refuse = false;
    net.Sends = 0;
}

uint32_t OpenSockets() {
    uint32_t n = 0;
    for (const FakeSocket& s : net.Sockets)
        n += s.Open ? 1 : 0;
    return n;
}

namespace {

// Numbers start at 1: socket 3 is Sockets[2]. The pointer leads into the vector and holds only
// until another socket is made.
FakeSocket* Get(platform::Socket socket) {
    if (socket <= 0 || static_cast<size_t>(socket) > net.Sockets.size())
        return nullptr;
    FakeSocket& s = net.Sockets[static_cast<size_t>(socket - 1)];
    return s.Open ? &s : nullptr;
}

platform::Socket Make(bool tcp, uint32_t address, uint16_t port) {
    if (net.Refuse)
        return platform::kNoSocket;
    FakeSocket s;
    s.Open = true;
    s.Tcp = tcp;
    s.Address = address;
    s.Port = port;
    // TCP counts as connected from the start, so a first send goes through unless the test changes
    // the flags.
    s.Connected = tcp;
    net.Sockets.push_back(s);
    return static_cast<platform::Socket>(net.Sockets.size());
}

} // namespace
} // namespace fake

namespace platform {

Socket UdpOpen() {
    return fake::Make(false, 0, 0);
}

bool UdpSend(Socket socket, uint32_t address, uint16_t port, const void* data, uint32_t length) {
    fake::FakeSocket* s = fake::Get(socket);
    if (s == nullptr || s->Tcp)
        return false;
    ++fake::net.Sends;
    if (fake::net.Peer)
        fake::net.Peer(*s, address, port, std::string(static_cast<const char*>(data), length));
    return true;
}

int32_t UdpReceive(Socket socket, void* buffer, uint32_t room, uint32_t* fromAddress,
                   uint16_t* fromPort) {
    fake::FakeSocket* s = fake::Get(socket);
    if (s == nullptr || s->Inbox.empty())
        return -1;
    const fake::Datagram d = s->Inbox.front();
    s->Inbox.erase(s->Inbox.begin());
    // What doesn't fit is lost with its datagram: 600 bytes into room for 512 give 512.
    const uint32_t n = d.Bytes.size() < room ? static_cast<uint32_t>(d.Bytes.size()) : room;
    d.Bytes.copy(static_cast<char*>(buffer), n);
    *fromAddress = d.Address;
    *fromPort = d.Port;
    return static_cast<int32_t>(n);
}

Socket TcpConnect(uint32_t address, uint16_t port) {
    return fake::Make(true, address, port);
}

int32_t TcpSendWhenConnected(Socket socket, const void* data, uint32_t length) {
    fake::FakeSocket* s = fake::Get(socket);
    if (s == nullptr || s->Refused)
        return -1;
    if (!s->Connected)
        return 0;
    s->Sent.assign(static_cast<const char*>(data), length);
    ++fake::net.Sends;
    if (fake::net.Peer)
        fake::net.Peer(*s, s->Address, s->Port, s->Sent);
    return 1;
}

int32_t TcpReceive(Socket socket, void* buffer, uint32_t room) {
    fake::FakeSocket* s = fake::Get(socket);
    if (s == nullptr)
        return -2;
    // Waiting bytes come before the close: 0 is returned only once Answer is drained.
    if (s->Answer.empty())
        return s->PeerClosed ? 0 : -1;
    const uint32_t n = s->Answer.size() < room ? static_cast<uint32_t>(s->Answer.size()) : room;
    s->Answer.copy(static_cast<char*>(buffer), n);
    // Here the rest stays: 600 bytes with room for 512 give 512, then 88.
    s->Answer.erase(0, n);
    return static_cast<int32_t>(n);
}

void SocketClose(Socket socket) {
    // The entry stays in the vector, so other sockets keep their numbers.
    if (fake::FakeSocket* s = fake::Get(socket))
        s->Open = false;
}

} // namespace platform
