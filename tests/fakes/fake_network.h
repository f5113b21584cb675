#pragma once
// Sockets in memory: what the core sends is handed to a peer the test
// plays (a router), and what the peer answers waits to be taken.

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Datagram {
    uint32_t Address;
    uint16_t Port;
    std::string Bytes;
};

struct FakeSocket {
    bool Open = false;
    bool Tcp = false;
    uint32_t Address = 0; // a TCP socket's peer
    uint16_t Port = 0;
    bool Connected = false; // TCP: the connection is made
    bool Refused = false;   // TCP: the connection failed
    std::string Sent;       // TCP: the request
    std::string Answer;     // TCP: what waits to be read
    bool PeerClosed = false;
    std::vector<Datagram> Inbox; // UDP
};

struct Network {
    std::vector<FakeSocket> Sockets; // a socket's number is its place + 1
    // The peer: called with the socket and what it was sent (a TCP request,
    // or a UDP datagram to address:port); it answers into the socket.
    std::function<void(FakeSocket&, uint32_t address, uint16_t port, const std::string& sent)> Peer;
    bool Refuse = false; // no socket can be made
    uint32_t Sends = 0;
};

extern Network net;
void ResetNetwork();
uint32_t OpenSockets();

} // namespace fake
