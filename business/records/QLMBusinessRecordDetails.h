// The group details of the business records that the group's commands open
// after their chooser: a partner's current account (2116), a client's (2119)
// or a supplier's account (2122), a deal (2128), and the outstanding amounts
// of the clients (2118) and of the suppliers (2121).
#pragma once

#include "core/CPTypes.h"

#include <cstdint>

class QLMDetailFilter;
class QLMUserPreferences;

// The filter, the caller's; null for another command.
QLMDetailFilter* QLMNewBusinessRecordDetailFilter(QLMUserPreferences& group, int64_t command, ResID chosen,
                                                  bool optionKey);
