// The group's details: its own service, else those the entry installed.
#include "group/QLMUserPreferences.h"

namespace {

QLMUserDetails* gUserDetails = nullptr;

} // namespace

QLMUserDetails* QLMSetUserDetails(QLMUserDetails* details)
{
    QLMUserDetails* previous = gUserDetails;
    gUserDetails = details;
    return previous;
}

QLMUserDetails* QLMGetUserDetails(const QLMUserPreferences& group)
{
    return group.GetServices().details ? group.GetServices().details : gUserDetails;
}
