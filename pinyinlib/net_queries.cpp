/*
 * Sends a single ICMP echo and looks up the host name, the IPv4 addresses and the current user
 * through system calls. Ping opens a socket, sends its request and reads packets until one passes
 * as the reply or the time is up. LocalIP and LocalIPs build on the same filtered interface list,
 * so the first address is the same in both while the interfaces stay unchanged. Failures show as
 * false or empty text.
 */
#include "pinyinlib/net_queries.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "pinyinlib/unique_fd.h"

namespace kestrum {
namespace {

constexpr char kEchoData[] = "Ping Digital Data";
// Leaves out the terminating zero, so 17 bytes of data are sent.
constexpr std::size_t kEchoDataSize = sizeof kEchoData - 1;
constexpr int kEchoTtl = 64;

// Unprivileged ping sockets where the system allows them, else a raw socket (CAP_NET_RAW). Raw sockets
// see every ICMP packet with its IP header; ping sockets only the replies to their own echoes.
unique_fd open_icmp_socket(bool& raw) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    // `raw` is also true when the second attempt fails, so the caller has to test the descriptor
    // too.
    raw = fd < 0;
    return unique_fd(raw ? ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP) : fd);
}

// The Internet checksum: the inverted ones' complement sum of big-endian 16-bit words. The
// checksum field inside `data` must still be zero.
std::uint16_t checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += (data[i] << 8) | data[i + 1];
    // An odd last byte counts as the high half of a word. The echo needs this, with 8 header and
    // 17 data bytes.
    if (size % 2)
        sum += data[size - 1] << 8;
    // Adds the carries back in until 16 bits are left: 0x1FFFE becomes 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum));
}

std::uint16_t random_identifier() {
    std::uint16_t id = 0;
    // The call does not wait for the random pool to be ready; the process ID serves when it gives
    // nothing.
    if (::getrandom(&id, sizeof id, GRND_NONBLOCK) != sizeof id)
        id = static_cast<std::uint16_t>(::getpid());
    return id;
}

// True when `packet` (without IP header) is the reply to our echo with our data.
bool is_our_reply(const unsigned char* packet, std::size_t size, std::uint16_t id, std::uint16_t sequence,
                  bool check_id) {
    // Demands one byte beyond the header because the last test reads it.
    if (size < sizeof(icmphdr) + 1)
        return false;
    icmphdr header;
    std::memcpy(&header, packet, sizeof header);
    if (header.type != ICMP_ECHOREPLY || header.un.echo.sequence != sequence)
        return false;
    // On a ping socket the kernel puts in its own identifier, so comparing it with ours would
    // reject genuine replies.
    if (check_id && header.un.echo.id != id)
        return false;
    return packet[sizeof header] == static_cast<unsigned char>(kEchoData[0]);
}

// Own IPv4 addresses of the interfaces that are up, in interface order, loopback left out.
std::vector<std::string> own_ipv4_addresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> guard(list, &::freeifaddrs);
    std::vector<std::string> addresses;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET)
            continue;
        if ((a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP))
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        // Also drops 127.x.x.x addresses set on an interface that is not marked as loopback.
        if ((ntohl(address.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN];
        if (::inet_ntop(AF_INET, &address, text, sizeof text) != nullptr)
            addresses.emplace_back(text);
    }
    return addresses;
}

}  // namespace

bool Ping(const char* address, unsigned int timeout_ms) {
    if (address == nullptr)
        return false;
    // inet_addr cannot tell 255.255.255.255 from a failure; neither is sent.
    const in_addr_t target = ::inet_addr(address);
    if (target == INADDR_NONE)
        return false;
    bool raw = false;
    const unique_fd socket = open_icmp_socket(raw);
    if (socket.get() < 0)
        return false;
    ::setsockopt(socket.get(), IPPROTO_IP, IP_TTL, &kEchoTtl, sizeof kEchoTtl);

    const std::uint16_t id = random_identifier();
    const std::uint16_t sequence = htons(1);
    unsigned char request[sizeof(icmphdr) + kEchoDataSize] = {};
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.id = id;
    header.un.echo.sequence = sequence;
    std::memcpy(request, &header, sizeof header);
    std::memcpy(request + sizeof header, kEchoData, kEchoDataSize);
    // The kernel fills in the checksum for ping sockets; on a raw socket the program must. The
    // header is copied again because `request` holds the earlier copy.
    if (raw) {
        header.checksum = checksum(request, sizeof request);
        std::memcpy(request, &header, sizeof header);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = target;
    if (::sendto(socket.get(), request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0)
        return false;

    // One fixed deadline for all reads, so unrelated packets use up the waiting time instead of
    // restarting it. The steady clock is not moved by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{socket.get(), POLLIN, 0};
        // A negative timeout would make poll wait forever, so it is raised to 0, which still picks
        // up a packet that has already arrived.
        if (::poll(&waiting, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0) <= 0)
            return false;
        unsigned char reply[1500];
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t size =
            ::recvfrom(socket.get(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
        if (size > 0 && from.sin_addr.s_addr == target) {
            std::size_t offset = 0;
            // The low four bits of the first IP byte give the header length in 32-bit words: 0x45
            // means 20 bytes.
            if (raw)
                offset = (reply[0] & 0x0F) * 4u;
            // Testing the offset first keeps size - offset from wrapping around.
            if (offset < static_cast<std::size_t>(size) &&
                is_our_reply(reply + offset, size - offset, id, sequence, raw))
                return true;
        }
        // Ends the loop even if foreign packets keep arriving, since poll would go on reporting
        // data after the deadline.
        if (left.count() <= 0)
            return false;
    }
}

std::string HostName() {
    // The last byte is held back and stays zero, because a truncated name may come without a
    // terminator.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    // If the name cannot be resolved, the plain host name is still a usable answer.
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0)
        return name;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(found, &::freeaddrinfo);
    // The result string is built before the guard frees the list that holds the canonical name.
    return found->ai_canonname != nullptr && *found->ai_canonname ? found->ai_canonname : name;
}

std::string LocalIP() {
    const std::vector<std::string> addresses = own_ipv4_addresses();
    return addresses.empty() ? std::string() : addresses.front();
}

std::string LocalIPs() {
    std::string joined;
    for (const std::string& address : own_ipv4_addresses()) {
        if (!joined.empty())
            joined += ',';
        joined += address;
    }
    return joined;
}

std::string NetUser() {
    // sysconf gives -1 when there is no fixed limit; the buffer then gets 16384 bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user ID without an entry is no error for getpwuid_r: it returns 0 and leaves `found` null,
    // hence both tests.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // pw_name points into `buffer`, so it is copied into the result before the buffer goes away.
    return entry.pw_name;
}

}  // namespace kestrum
