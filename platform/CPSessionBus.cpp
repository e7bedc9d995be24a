#include "platform/CPSessionBus.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// A transport neither library knows: every connection fails at once, nothing is started.
constexpr std::string_view kNoBus = "disabled:";

// Every entry of the address list an autolaunch ("autolaunch:" and its options).
bool OnlyAutolaunch(std::string_view address)
{
    while (!address.empty()) {
        const size_t end = address.find(';');
        if (!address.substr(0, end).starts_with("autolaunch:"))
            return false;
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
    }
    return true;
}

// The user's bus where the libraries look for it, only when it is a socket of this user's.
bool UserBusSocket()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    const std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

} // namespace

bool CPSessionBusGiven()
{
    const char* address = std::getenv(kAddressVariable);
    if (address && *address)
        return std::string_view(address) != kNoBus && !OnlyAutolaunch(address);
    return UserBusSocket();
}

void CPKeepToGivenSessionBus()
{
    if (!CPSessionBusGiven())
        ::setenv(kAddressVariable, std::string(kNoBus).c_str(), 1);
}
