// The group's record lists as the group knows them: whether a list's changes
// are offered to the group's accounts, and the ids of its page set-up, its
// display preferences and its column layout. Generated from
// group/tables/UserLists.tsv.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>
#include <string_view>

struct QLMUserListEntry {
    const char* className;
    bool propagate;
    ResID pageSetupId;
    ResID displayPrefsId;
    ResID layoutId;
};

extern const QLMUserListEntry kQLMUserLists[];
extern const size_t kQLMUserListCount;

// The entry of a list class; one that keeps nothing and does not propagate when the table has none.
inline const QLMUserListEntry& QLMFindUserList(std::string_view className)
{
    static constexpr QLMUserListEntry kNone{"", false, 0, 0, 0};
    for (size_t i = 0; i < kQLMUserListCount; ++i)
        if (kQLMUserLists[i].className == className)
            return kQLMUserLists[i];
    return kNone;
}
