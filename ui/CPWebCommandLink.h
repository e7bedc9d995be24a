// Command links of the help pages: "…/callback?cmd=N" runs command N instead
// of loading. Only pages of the installed help folder may run them, and only
// the commands of the help pages; anywhere else such a link is a plain link.
#pragma once

#include "core/CPCommandHandler.h"

#include <string_view>

class CPWebCommandLink {
public:
    // N of a link whose path ends with "callback" (case and accents aside)
    // and whose query begins with "cmd=N"; 0 for any other link.
    static CPCommandID CommandOf(std::string_view path, std::string_view query);
    // The welcome links, the application's help commands and support.
    static bool IsAllowed(CPCommandID command);
    // Whether the page is a file inside the folder (an empty folder holds nothing).
    static bool IsHelpPage(std::string_view pageURL, std::string_view helpFolder);
};
