/*
 * ppp_tap_helper: holds a kernel interface of PPP link type open and moves
 * exact amounts of traffic through it, for the end-to-end traffic tests.
 *
 *   ppp_tap_helper [--tap | --ether] [--control FIFO] [--port N] IFNAME
 *
 * The device is made through /dev/net/tun (IFF_TUN by default, IFF_TAP with
 * --tap; IFF_NO_PI either way) and switched to ARPHRD_PPP with TUNSETLINK
 * while it is still down; the kernel refuses the switch on a device that is up.
 * With --ether the device is a TAP device left as it is, an Ethernet one, as
 * a USB modem in network card mode or a tethered phone shows itself.
 * Then one line "ready ifname=... ifindex=... mode=..." goes to stdout and the
 * caller brings the device up, gives it an address and routes. The device
 * lives as long as this process holds it: it disappears when the process ends.
 *
 * Commands, one per line, from stdin or from the control FIFO (opened
 * read-write, so writers may come and go without an end of file):
 *
 *   in N [PEER]   write frames of N bytes in all into the device; the kernel
 *                 counts them as received (rx_bytes). They carry UDP datagrams
 *                 from PEER (default 192.0.2.2) to the helper's own socket on
 *                 the device, so the stack delivers them and sends nothing back.
 *   out N [DEST]  send UDP datagrams from a socket bound to the device so that
 *                 N bytes of frames leave through it (tx_bytes), and wait until
 *                 they are read back out of the device. DEST defaults to
 *                 192.0.2.2; only the device can carry them whatever DEST is.
 *   stats         report the counts only.
 *   quit          close the device and end.
 *
 * A line may start with "@TAG "; the reply then starts with the same tag.
 * Every reply is one line:
 *   [@TAG ]ok CMD n=N in=TOTAL_IN out=TOTAL_OUT drained=DRAINED udp=UDP_RX
 *   [@TAG ]err CMD message
 * in is what was written into the device, out what this helper sent out
 * through it, drained what it read back out of the device (anything the
 * kernel sent, the helper's own datagrams included), udp the payload bytes its
 * socket received. N must be at least one frame of an IPv4 header and a UDP
 * header (28 bytes, 42 with --tap). Frames are as large as the device's MTU
 * allows at the time of the command; with an MTU of 65535, 4 GiB take about
 * a second.
 *
 * The frame sizes add up to N exactly, and the kernel counts whole frames
 * (with --tap including their 14-byte Ethernet header), so rx_bytes and
 * tx_bytes move by exactly N as long as nothing else uses the device.
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum {
    kIpHeaderLength = 20,
    kUdpHeaderLength = 8,
    kEtherHeaderLength = 14,
    kMaxIpLength = 65535,
    kDefaultPort = 9999,
    kDrainTimeoutMs = 5000,
    kMaxFrame = kEtherHeaderLength + kMaxIpLength,
};

struct Helper {
    int tun;
    int udp_rx;
    int udp_tx;
    int control;
    int tap;
    int ether; /* with tap: no switch to PPP, the device stays an Ethernet one */
    int mtu;
    uint16_t port;
    char ifname[IFNAMSIZ];
    unsigned long long total_in;
    unsigned long long total_out;
    unsigned long long drained;
    unsigned long long udp_rx_bytes;
};

static int LinkHeaderLength(const struct Helper* h) {
    return h->tap ? kEtherHeaderLength : 0;
}
static int MinFrame(const struct Helper* h) {
    return LinkHeaderLength(h) + kIpHeaderLength + kUdpHeaderLength;
}
static int MaxFrame(const struct Helper* h) {
    return LinkHeaderLength(h) + h->mtu;
}

static void ReadMtu(struct Helper* h) {
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    memcpy(ifr.ifr_name, h->ifname, sizeof ifr.ifr_name);
    int mtu = ioctl(h->udp_tx, SIOCGIFMTU, &ifr) == 0 ? ifr.ifr_mtu : 1500;
    if (mtu > kMaxIpLength)
        mtu = kMaxIpLength;
    if (mtu < 2 * (kIpHeaderLength + kUdpHeaderLength))
        mtu = 2 * (kIpHeaderLength + kUdpHeaderLength);
    h->mtu = mtu;
}

/* The next frame size when `left` bytes are still to go: full frames, except
 * that the last two are balanced so that neither is below the minimum. */
static int NextFrameSize(const struct Helper* h, unsigned long long left) {
    unsigned long long min = (unsigned long long)MinFrame(h);
    unsigned long long max = (unsigned long long)MaxFrame(h);
    if (left <= max)
        return (int)left;
    if (left - max < min)
        return (int)(left - min);
    return (int)max;
}

static uint16_t Checksum(const unsigned char* p, int length) {
    uint32_t sum = 0;
    for (int i = 0; i + 1 < length; i += 2)
        sum += (uint32_t)(p[i] << 8 | p[i + 1]);
    if (length & 1)
        sum += (uint32_t)(p[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return (uint16_t)~sum;
}

static void Put16(unsigned char* p, unsigned v) {
    p[0] = (unsigned char)(v >> 8);
    p[1] = (unsigned char)v;
}

/* One frame of `size` bytes: [Ethernet header,] IPv4 header, UDP header, zero
 * payload, from `peer` to the device's own address `self` (network order). */
static void BuildInFrame(const struct Helper* h, unsigned char* frame, int size, uint32_t peer,
                         uint32_t self) {
    memset(frame, 0, (size_t)size);
    unsigned char* ip = frame;
    if (h->tap) {
        /* A device of link type PPP has no hardware address of its own
         * (length 0), so only a broadcast destination reaches its stack. */
        memset(frame, 0xff, 6);
        frame[6] = 0x02; /* a locally administered sender */
        frame[11] = 0x02;
        Put16(frame + 12, 0x0800);
        ip = frame + kEtherHeaderLength;
    }
    int ip_length = size - LinkHeaderLength(h);
    ip[0] = 0x45;
    Put16(ip + 2, (unsigned)ip_length);
    ip[8] = 64;
    ip[9] = IPPROTO_UDP;
    memcpy(ip + 12, &peer, 4);
    memcpy(ip + 16, &self, 4);
    Put16(ip + 10, Checksum(ip, kIpHeaderLength));
    unsigned char* udp = ip + kIpHeaderLength;
    Put16(udp, h->port);
    Put16(udp + 2, h->port);
    Put16(udp + 4, (unsigned)(ip_length - kIpHeaderLength));
    /* UDP checksum 0: none, which IPv4 allows. */
}

static long long NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static void DrainDevice(struct Helper* h) {
    static unsigned char frame[kMaxFrame];
    for (;;) {
        ssize_t n = read(h->tun, frame, sizeof frame);
        if (n <= 0)
            return;
        h->drained += (unsigned long long)n;
    }
}

static void DrainSocket(struct Helper* h) {
    static unsigned char buffer[65536];
    for (;;) {
        ssize_t n = recv(h->udp_rx, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0)
            return;
        h->udp_rx_bytes += (unsigned long long)n;
    }
}

/* The device's first IPv4 address in network order, 0 if it has none. */
static uint32_t DeviceAddress(const struct Helper* h) {
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    memcpy(ifr.ifr_name, h->ifname, sizeof ifr.ifr_name);
    ifr.ifr_addr.sa_family = AF_INET;
    if (ioctl(h->udp_tx, SIOCGIFADDR, &ifr) < 0)
        return 0;
    struct sockaddr_in sin;
    memcpy(&sin, &ifr.ifr_addr, sizeof sin);
    return sin.sin_addr.s_addr;
}

static int ParseCount(const char* text, unsigned long long* count) {
    if (!text || !*text)
        return 0;
    char* end = NULL;
    errno = 0;
    unsigned long long v = strtoull(text, &end, 10);
    if (errno || *end || text[0] == '-')
        return 0;
    *count = v;
    return 1;
}

static int ParseAddress(const char* text, const char* fallback, uint32_t* address) {
    struct in_addr a;
    if (inet_pton(AF_INET, text ? text : fallback, &a) != 1)
        return 0;
    *address = a.s_addr;
    return 1;
}

static const char* CommandIn(struct Helper* h, unsigned long long n, uint32_t peer) {
    uint32_t self = DeviceAddress(h);
    if (!self)
        return "device has no IPv4 address";
    static unsigned char frame[kMaxFrame];
    while (n > 0) {
        int size = NextFrameSize(h, n);
        BuildInFrame(h, frame, size, peer, self);
        ssize_t written = write(h->tun, frame, (size_t)size);
        if (written != size)
            return written < 0 ? strerror(errno) : "short write";
        h->total_in += (unsigned long long)size;
        n -= (unsigned long long)size;
        DrainSocket(h);
        DrainDevice(h);
    }
    return NULL;
}

static const char* CommandOut(struct Helper* h, unsigned long long n, uint32_t dest) {
    static unsigned char payload[kMaxIpLength];
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(h->port);
    to.sin_addr.s_addr = dest;
    unsigned long long target = h->drained;
    while (n > 0) {
        int size = NextFrameSize(h, n);
        size_t length = (size_t)(size - MinFrame(h));
        if (sendto(h->udp_tx, payload, length, 0, (struct sockaddr*)&to, sizeof to) < 0)
            return strerror(errno);
        h->total_out += (unsigned long long)size;
        target += (unsigned long long)size;
        n -= (unsigned long long)size;
        DrainDevice(h);
    }
    /* Reply only once the frames have come out of the device, so that the
     * kernel's tx counter already holds them when the caller looks. */
    long long deadline = NowMs() + kDrainTimeoutMs;
    while (h->drained < target) {
        long long wait = deadline - NowMs();
        if (wait <= 0)
            return "timed out waiting for the frames to leave the device";
        struct pollfd p = {h->tun, POLLIN, 0};
        if (poll(&p, 1, (int)wait) > 0)
            DrainDevice(h);
    }
    return NULL;
}

static void Reply(const struct Helper* h, const char* tag, const char* command, const char* error,
                  unsigned long long n) {
    if (tag)
        printf("%s ", tag);
    if (error)
        printf("err %s %s\n", command, error);
    else
        printf("ok %s n=%llu in=%llu out=%llu drained=%llu udp=%llu\n", command, n, h->total_in,
               h->total_out, h->drained, h->udp_rx_bytes);
    fflush(stdout);
}

/* Returns 0 when the helper should end. */
static int HandleLine(struct Helper* h, char* line) {
    char* words[4] = {NULL, NULL, NULL, NULL};
    int count = 0;
    for (char *save = NULL, *w = strtok_r(line, " \t\r\n", &save); w && count < 4;
         w = strtok_r(NULL, " \t\r\n", &save))
        words[count++] = w;
    if (count == 0)
        return 1;
    const char* tag = NULL;
    char** args = words;
    if (words[0][0] == '@') {
        tag = words[0];
        args++;
        count--;
        if (count == 0)
            return 1;
    }
    const char* command = args[0];
    unsigned long long n = 0;
    uint32_t address = 0;
    if (strcmp(command, "quit") == 0) {
        Reply(h, tag, command, NULL, 0);
        return 0;
    }
    if (strcmp(command, "stats") == 0) {
        DrainSocket(h);
        DrainDevice(h);
        Reply(h, tag, command, NULL, 0);
        return 1;
    }
    if (strcmp(command, "in") != 0 && strcmp(command, "out") != 0) {
        Reply(h, tag, command, "unknown command", 0);
        return 1;
    }
    if (!ParseCount(args[1], &n)) {
        Reply(h, tag, command, "expects a byte count", 0);
        return 1;
    }
    if (n > 0 && n < (unsigned long long)MinFrame(h)) {
        Reply(h, tag, command, "byte count below one frame", 0);
        return 1;
    }
    if (!ParseAddress(count > 2 ? args[2] : NULL, "192.0.2.2", &address)) {
        Reply(h, tag, command, "bad IPv4 address", 0);
        return 1;
    }
    ReadMtu(h);
    const char* error = command[0] == 'i' ? CommandIn(h, n, address) : CommandOut(h, n, address);
    Reply(h, tag, command, error, n);
    return 1;
}

static int OpenDevice(struct Helper* h) {
    h->tun = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (h->tun < 0) {
        perror("ppp_tap_helper: /dev/net/tun");
        return 0;
    }
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    ifr.ifr_flags = (short)((h->tap ? IFF_TAP : IFF_TUN) | IFF_NO_PI);
    memcpy(ifr.ifr_name, h->ifname, sizeof ifr.ifr_name);
    if (ioctl(h->tun, TUNSETIFF, &ifr) < 0) {
        perror("ppp_tap_helper: TUNSETIFF");
        return 0;
    }
    memcpy(h->ifname, ifr.ifr_name, sizeof h->ifname);
    h->ifname[IFNAMSIZ - 1] = '\0';
    /* The link type can only change while the device is down, which a fresh
     * device is. */
    if (!h->ether && ioctl(h->tun, TUNSETLINK, (unsigned long)ARPHRD_PPP) < 0) {
        perror("ppp_tap_helper: TUNSETLINK");
        return 0;
    }
    int flags = fcntl(h->tun, F_GETFL);
    fcntl(h->tun, F_SETFL, flags | O_NONBLOCK);
    return 1;
}

static int OpenSockets(struct Helper* h, int* ifindex) {
    h->udp_rx = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    h->udp_tx = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (h->udp_rx < 0 || h->udp_tx < 0) {
        perror("ppp_tap_helper: socket");
        return 0;
    }
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    memcpy(ifr.ifr_name, h->ifname, sizeof ifr.ifr_name);
    if (ioctl(h->udp_tx, SIOCGIFINDEX, &ifr) < 0) {
        perror("ppp_tap_helper: SIOCGIFINDEX");
        return 0;
    }
    *ifindex = ifr.ifr_ifindex;
    if (h->tap) {
        /* A PPP link resolves no neighbours. */
        if (ioctl(h->udp_tx, SIOCGIFFLAGS, &ifr) == 0) {
            ifr.ifr_flags = (short)(ifr.ifr_flags | IFF_NOARP);
            ioctl(h->udp_tx, SIOCSIFFLAGS, &ifr);
        }
    }
    /* Both sockets are tied to the device: nothing they send can leave by
     * another interface, and they hear only what comes in through it. */
    size_t name_length = strlen(h->ifname) + 1;
    int big = 4 << 20;
    if (setsockopt(h->udp_rx, SOL_SOCKET, SO_BINDTODEVICE, h->ifname, (socklen_t)name_length) < 0 ||
        setsockopt(h->udp_tx, SOL_SOCKET, SO_BINDTODEVICE, h->ifname, (socklen_t)name_length) < 0) {
        perror("ppp_tap_helper: SO_BINDTODEVICE");
        return 0;
    }
    setsockopt(h->udp_rx, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    struct sockaddr_in any;
    memset(&any, 0, sizeof any);
    any.sin_family = AF_INET;
    any.sin_port = htons(h->port);
    if (bind(h->udp_rx, (struct sockaddr*)&any, sizeof any) < 0) {
        perror("ppp_tap_helper: bind");
        return 0;
    }
    return 1;
}

static void Usage(void) {
    fprintf(stderr, "usage: ppp_tap_helper [--tap | --ether] [--control FIFO] [--port N] IFNAME\n");
}

int main(int argc, char** argv) {
    struct Helper h;
    memset(&h, 0, sizeof h);
    h.port = kDefaultPort;
    h.control = STDIN_FILENO;
    const char* control_path = NULL;
    const char* name = NULL;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--tap") == 0) {
            h.tap = 1;
        } else if (strcmp(argv[i], "--ether") == 0) {
            h.tap = 1;
            h.ether = 1;
        } else if (strcmp(argv[i], "--control") == 0 && i + 1 < argc) {
            control_path = argv[++i];
        } else if (strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            unsigned long long port = 0;
            if (!ParseCount(argv[++i], &port) || port == 0 || port > 65535) {
                Usage();
                return 2;
            }
            h.port = (uint16_t)port;
        } else if (argv[i][0] != '-' && !name) {
            name = argv[i];
        } else {
            Usage();
            return 2;
        }
    }
    if (!name || strlen(name) >= IFNAMSIZ) {
        Usage();
        return 2;
    }
    memcpy(h.ifname, name, strlen(name) + 1);
    if (control_path) {
        h.control = open(control_path, O_RDWR | O_CLOEXEC);
        if (h.control < 0) {
            perror("ppp_tap_helper: control FIFO");
            return 1;
        }
    }
    int ifindex = 0;
    if (!OpenDevice(&h) || !OpenSockets(&h, &ifindex))
        return 1;
    printf("ready ifname=%s ifindex=%d mode=%s\n", h.ifname, ifindex,
           h.ether ? "ether"
           : h.tap ? "tap"
                   : "tun");
    fflush(stdout);

    char line[512];
    size_t used = 0;
    for (;;) {
        struct pollfd p[3] = {{h.control, POLLIN, 0}, {h.tun, POLLIN, 0}, {h.udp_rx, POLLIN, 0}};
        if (poll(p, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            perror("ppp_tap_helper: poll");
            return 1;
        }
        if (p[1].revents & POLLIN)
            DrainDevice(&h);
        if (p[2].revents & POLLIN)
            DrainSocket(&h);
        if (!(p[0].revents & (POLLIN | POLLHUP)))
            continue;
        ssize_t n = read(h.control, line + used, sizeof line - 1 - used);
        if (n <= 0)
            return 0; /* end of the commands */
        used += (size_t)n;
        line[used] = '\0';
        char* start = line;
        char* newline;
        while ((newline = strchr(start, '\n')) != NULL) {
            *newline = '\0';
            if (!HandleLine(&h, start))
                return 0;
            start = newline + 1;
        }
        used = strlen(start);
        memmove(line, start, used);
        if (used == sizeof line - 1)
            used = 0; /* an overlong line is dropped */
    }
}
