// The seam's sockets: Winsock 2, loaded at the first use from the system
// directory by its full path, every socket non-blocking.

// Winsock's header must come before <windows.h>.
#include <winsock2.h>

#include "platform/platform.h"
#include "platform/win32/system_library.h"

#include <windows.h>

namespace {

// The functions the program uses, looked up by their ordinals, which
// WS2_32.DLL has kept since Windows 95's Winsock 2 (the import library's
// numbers), in this order.
enum {
    kStartup,
    kSocket,
    kSendTo,
    kRecvFrom,
    kConnect,
    kSend,
    kRecv,
    kSelect,
    kClose,
    kIoctl,
    kLastError,
    kCount
};
const uint8_t kOrdinals[kCount] = {115, 23, 20, 17, 4, 19, 16, 18, 3, 10, 111};
FARPROC g_Ws[kCount];
bool g_Loaded = false;

template <typename Function> Function Ws(int which) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(g_Ws[which]));
}

bool Load() {
    if (g_Loaded)
        return true;
    HMODULE module = win32::LoadSystemLibrary("WS2_32.DLL");
    if (module == nullptr)
        return false;
    for (int i = 0; i < kCount; ++i)
        if ((g_Ws[i] = GetProcAddress(module, MAKEINTRESOURCEA(kOrdinals[i]))) == nullptr)
            return false;
    WSADATA data;
    if (Ws<int(WSAAPI*)(WORD, WSADATA*)>(kStartup)(MAKEWORD(2, 2), &data) != 0)
        return false;
    g_Loaded = true;
    return true;
}

// The seam's socket is Winsock's plus one: INVALID_SOCKET is kNoSocket, 0,
// which zero-filled memory holds.
SOCKET Raw(platform::Socket socket) {
    return static_cast<SOCKET>(socket - 1);
}

platform::Socket Open(int type) {
    if (!Load())
        return platform::kNoSocket;
    const auto s = static_cast<platform::Socket>(
        Ws<SOCKET(WSAAPI*)(int, int, int)>(kSocket)(AF_INET, type, 0) + 1);
    u_long on = 1;
    if (s != platform::kNoSocket &&
        Ws<int(WSAAPI*)(SOCKET, long, u_long*)>(kIoctl)(Raw(s), FIONBIO, &on) != 0) {
        platform::SocketClose(s);
        return platform::kNoSocket;
    }
    return s;
}

sockaddr_in Address(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = static_cast<u_short>((port >> 8) | (port << 8));
    a.sin_addr.s_addr = __builtin_bswap32(address); // network order
    return a;
}

} // namespace

namespace platform {

Socket UdpOpen() {
    return Open(SOCK_DGRAM);
}

bool UdpSend(Socket socket, uint32_t address, uint16_t port, const void* data, uint32_t length) {
    if (socket == kNoSocket)
        return false;
    const sockaddr_in to = Address(address, port);
    return Ws<int(WSAAPI*)(SOCKET, const char*, int, int, const sockaddr*, int)>(kSendTo)(
               Raw(socket), static_cast<const char*>(data), static_cast<int>(length), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<int>(length);
}

int32_t UdpReceive(Socket socket, void* buffer, uint32_t room, uint32_t* fromAddress,
                   uint16_t* fromPort) {
    if (socket == kNoSocket)
        return -1;
    sockaddr_in from{};
    int size = sizeof from;
    const int n = Ws<int(WSAAPI*)(SOCKET, char*, int, int, sockaddr*, int*)>(kRecvFrom)(
        Raw(socket), static_cast<char*>(buffer), static_cast<int>(room), 0,
        reinterpret_cast<sockaddr*>(&from), &size);
    // A datagram longer than the room is cut to it (WSAEMSGSIZE) and read as that.
    if (n < 0 && Ws<int(WSAAPI*)()>(kLastError)() != WSAEMSGSIZE)
        return -1;
    *fromAddress = __builtin_bswap32(from.sin_addr.s_addr);
    *fromPort = static_cast<uint16_t>((from.sin_port >> 8) | (from.sin_port << 8));
    return n < 0 ? static_cast<int32_t>(room) : n;
}

Socket TcpConnect(uint32_t address, uint16_t port) {
    const Socket s = Open(SOCK_STREAM);
    if (s == kNoSocket)
        return s;
    const sockaddr_in to = Address(address, port);
    if (Ws<int(WSAAPI*)(SOCKET, const sockaddr*, int)>(kConnect)(
            Raw(s), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 &&
        Ws<int(WSAAPI*)()>(kLastError)() != WSAEWOULDBLOCK) {
        SocketClose(s);
        return kNoSocket;
    }
    return s;
}

int32_t TcpSendWhenConnected(Socket socket, const void* data, uint32_t length) {
    // One socket in each set, so a set that is not empty afterwards holds it.
    fd_set writable{1, {Raw(socket)}};
    fd_set failed{1, {Raw(socket)}};
    timeval now{0, 0};
    const int n = Ws<int(WSAAPI*)(int, fd_set*, fd_set*, fd_set*, const timeval*)>(kSelect)(
        0, nullptr, &writable, &failed, &now);
    if (n < 0 || failed.fd_count != 0)
        return -1;
    if (writable.fd_count == 0)
        return 0;
    return Ws<int(WSAAPI*)(SOCKET, const char*, int, int)>(kSend)(
               Raw(socket), static_cast<const char*>(data), static_cast<int>(length), 0) ==
                   static_cast<int>(length)
               ? 1
               : -1;
}

int32_t TcpReceive(Socket socket, void* buffer, uint32_t room) {
    const int n = Ws<int(WSAAPI*)(SOCKET, char*, int, int)>(kRecv)(
        Raw(socket), static_cast<char*>(buffer), static_cast<int>(room), 0);
    if (n >= 0)
        return n;
    return Ws<int(WSAAPI*)()>(kLastError)() == WSAEWOULDBLOCK ? -1 : -2;
}

void SocketClose(Socket socket) {
    if (socket != kNoSocket)
        Ws<int(WSAAPI*)(SOCKET)>(kClose)(Raw(socket));
}

} // namespace platform
