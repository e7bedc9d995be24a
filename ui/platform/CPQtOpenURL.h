// Addresses shown by the desktop's application for their scheme.
#pragma once

#include <string_view>

// The address (UTF-8) to the desktop (QDesktopServices); false when it
// cannot be parsed or the desktop refuses it.
bool CPQtOpenURL(std::string_view utf8);
