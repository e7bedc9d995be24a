// Whether the network can be used before a request is made: a route to the
// outside world, and a host name that resolves to an address with a route.
// No connection is established and nothing is sent.
#pragma once

#include <string_view>

// A route to a public address (no name is resolved).
bool CPIsInternetReachable();
// The host name (or numeric address) resolves and one of its addresses has
// a route. False for a text that cannot be a host name.
bool CPIsHostReachable(std::string_view host);
// "localhost", 127.0.0.0/8 or ::1: reached without the outside network.
bool CPIsLoopbackHost(std::string_view host);
