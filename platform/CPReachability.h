// Whether the network can be used before a request is made: a route to the
// outside world, and a host name that resolves to an address with a route.
// No connection is established and nothing is sent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// What the platform says of a host: reachable, and whether a connection
// has to be made first (Linux never says so).
struct CPReachabilityFlags {
    bool reachable = false;
    bool connectionRequired = false;
};

// Where the flags come from; tests install their own.
class CPReachabilityProbe {
public:
    virtual ~CPReachabilityProbe() = default;
    // The flags of a host name, or of the Internet for an empty name;
    // nothing when they cannot be read.
    virtual std::optional<CPReachabilityFlags> Flags(std::string_view host);
};
CPReachabilityProbe& CPGetReachabilityProbe();
// Null puts the platform's own back.
void CPSetReachabilityProbe(std::unique_ptr<CPReachabilityProbe> probe);

// Reachability states of the Internet.
enum : uint8_t { kCPNotReachable = 1, kCPReachableAfterConnection = 2, kCPReachable = 3 };
// False when the flags cannot be read.
bool CPGetInternetStatus(uint8_t& status);

// The status is reachable: a route to a public address (no name is resolved).
bool CPIsInternetReachable();
// The host name (or numeric address) resolves and one of its addresses has
// a route (whether a connection must be made first does not matter).
// False for a text that cannot be a host name.
bool CPIsHostReachable(std::string_view host);
// "localhost", 127.0.0.0/8 or ::1: reached without the outside network.
bool CPIsLoopbackHost(std::string_view host);
