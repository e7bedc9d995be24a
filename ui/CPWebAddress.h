// Small readings of web addresses the web pane needs without the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CPWebAddress {
public:
    // The address without its query and fragment: what may be written to a log.
    static std::string ForLog(std::string_view url);
    // The local path of a "file:" address, percent escapes decoded; none for
    // any other address or for one naming another host.
    static std::optional<std::string> LocalPath(std::string_view url);
};
