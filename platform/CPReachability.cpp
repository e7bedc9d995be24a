/*
 * Answers reachability questions by asking the system for a route, never by talking to the remote
 * host. The public functions go through one installed probe, which can be replaced; the default
 * one tries fixed public addresses for an empty name and otherwise resolves the host and tries its
 * addresses. Resolving a name may itself use the network and block the caller.
 */
#include "platform/CPReachability.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <string>

namespace {

// A datagram socket "connects" without sending anything: it only asks the
// system for a route to the address.
bool HasRoute(const sockaddr* address, socklen_t length)
{
    // A system without this address family fails here, which counts as no route.
    const int fd = ::socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool routed = ::connect(fd, address, length) == 0;
    ::close(fd);
    return routed;
}

// Letters, digits, "-" and "." (an IPv6 address adds ":"); at most 253 bytes.
bool IsHostText(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != ':')
            return false;
    return true;
}

std::string_view Unbracketed(std::string_view host)
{
    // The size test comes first because front and back are undefined on an empty view. "[::1]"
    // becomes "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

bool HasInternetRoute()
{
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(443);
    ::inet_pton(AF_INET, "1.1.1.1", &v4.sin_addr);
    // IPv6 is tried only when IPv4 has no route, so a machine with IPv6 alone still counts as
    // connected.
    if (HasRoute(reinterpret_cast<const sockaddr*>(&v4), sizeof v4))
        return true;
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(443);
    ::inet_pton(AF_INET6, "2606:4700:4700::1111", &v6.sin6_addr);
    return HasRoute(reinterpret_cast<const sockaddr*>(&v6), sizeof v6);
}

bool HasHostRoute(std::string_view host)
{
    host = Unbracketed(host);
    if (!IsHostText(host))
        return false;
    const std::string name(host);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), "443", &hints, &found) != 0)
        return false;
    bool reachable = false;
    // Stops at the first address with a route; found keeps the head, which freeaddrinfo needs.
    for (const addrinfo* a = found; a != nullptr && !reachable; a = a->ai_next)
        reachable = HasRoute(a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return reachable;
}

std::unique_ptr<CPReachabilityProbe>& InstalledProbe()
{
    static std::unique_ptr<CPReachabilityProbe> probe = std::make_unique<CPReachabilityProbe>();
    return probe;
}

} // namespace

std::optional<CPReachabilityFlags> CPReachabilityProbe::Flags(std::string_view host)
{
    CPReachabilityFlags flags;
    flags.reachable = host.empty() ? HasInternetRoute() : HasHostRoute(host);
    return flags;
}

CPReachabilityProbe& CPGetReachabilityProbe() { return *InstalledProbe(); }

void CPSetReachabilityProbe(std::unique_ptr<CPReachabilityProbe> probe)
{
    // Never left null, since CPGetReachabilityProbe dereferences it unchecked. References obtained
    // before this call are dead after it.
    InstalledProbe() = probe ? std::move(probe) : std::make_unique<CPReachabilityProbe>();
}

bool CPGetInternetStatus(uint8_t& status)
{
    const std::optional<CPReachabilityFlags> flags = CPGetReachabilityProbe().Flags({});
    if (!flags)
        return false;
    // An unreachable Internet is reported as such even when the probe also says a connection is
    // required.
    status = flags->reachable ? (flags->connectionRequired ? kCPReachableAfterConnection : kCPReachable)
                              : kCPNotReachable;
    return true;
}

bool CPIsInternetReachable()
{
    uint8_t status = 0;
    return CPGetInternetStatus(status) && status == kCPReachable;
}

bool CPIsHostReachable(std::string_view host)
{
    // The probe would take an empty name as a question about the Internet.
    if (host.empty())
        return false;
    const std::optional<CPReachabilityFlags> flags = CPGetReachabilityProbe().Flags(host);
    return flags && flags->reachable;
}

bool CPIsLoopbackHost(std::string_view host)
{
    host = Unbracketed(host);
    if (host == "localhost" || host == "::1")
        return true;
    in_addr v4{};
    const std::string name(host);
    return ::inet_pton(AF_INET, name.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}
