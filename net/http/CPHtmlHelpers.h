// The one-shot web helpers the rest of the program calls: a GET into a
// file, a POST of a short text, and handing an address to the desktop.
// Reachability is the platform's (platform/CPReachability.h).
#pragma once

#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"

struct CPTextPair {
    Str255 first = {0};
    Str255 second = {0};

    CPTextPair() = default;
};

// GET through a temporary session, then the bytes into a new file (an
// existing one replaced). On a failed GET no file is touched; any error of
// the file step answers false, and a half-written file is removed.
bool CPHtmlDownloadToFile(ConstStringPtr url, const CPFileSpec& file, OSType creator, OSType type);
// POST of a short text's bytes through a temporary session.
bool CPHtmlPostText(ConstStringPtr url, ConstStringPtr body, Handle& ioData);
// Hands an http, https or mailto address to the desktop; 1 when it took it,
// 0 for any other scheme or a refusal.
int32_t CPOpenURL(ConstStringPtr url);
