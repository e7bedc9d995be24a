/*
 * Supplies the defaults of an index that holds no order, and the arithmetic that flattens members
 * and sub-items into one list of entries, each member directly followed by its sub-items. That
 * arithmetic keeps no state of its own: it walks the owner's members by position and asks the
 * virtual CountSubItems and GetSubItemAt, so a subclass overriding those two changes every such
 * lookup. Positions and entries count from 1.
 */
#include "storage/CPResourceSetIndex.h"

#include "core/CPException.h"
#include "storage/CPResourceSet.h"

void CPResourceSetIndex::Rebuild(CPResourceSet*) {}
ResID CPResourceSetIndex::GetIdAt(int16_t, bool) { return 0; }
int16_t CPResourceSetIndex::GetPositionOfId(ResID) { return 0; }
void CPResourceSetIndex::InsertId(ResID, ConstStringPtr, int16_t, int16_t*) {}
void CPResourceSetIndex::RemoveId(ResID) {}
bool CPResourceSetIndex::CanMove(int16_t, int16_t) { return false; }
void CPResourceSetIndex::Move(int16_t, int16_t) {}
int16_t CPResourceSetIndex::CountSubItems(ResID) { return 0; }
ResID CPResourceSetIndex::GetSubItemAt(ResID, int16_t) { return 0; }
bool CPResourceSetIndex::GetSubItemPosition(ResID, ResID, int16_t&) { return false; }
bool CPResourceSetIndex::FindSubItemEntry(ResID, int16_t&) { return false; }

// Searches linearly in member order, so the first member that lists the sub-item wins. Both
// outputs stay untouched when the answer is false.
bool CPResourceSetIndex::FindSubItem(ResID subItemId, ResID& outMemberId, int16_t& outPosition)
{
    int16_t n = fOwner->CountResources();
    if (n <= 0 || !fOwner->HasLinkedSet())
        return false;
    for (int16_t i = 1; i <= n; ++i) {
        ResID member = fOwner->GetIdAtIndex(i, true);
        int16_t k = CountSubItems(member);
        for (int16_t j = 1; j <= k; ++j) {
            if (GetSubItemAt(member, j) == subItemId) {
                outMemberId = member;
                outPosition = j;
                return true;
            }
        }
    }
    return false;
}

bool CPResourceSetIndex::FindParentOfSubItem(ResID subItemId, ResID& outMemberId)
{
    int16_t position = 0;
    return FindSubItem(subItemId, outMemberId, position);
}

bool CPResourceSetIndex::FindPositionInParent(ResID subItemId, int16_t& outPosition)
{
    ResID member = 0;
    return FindSubItem(subItemId, member, outPosition);
}

int16_t CPResourceSetIndex::CountEntries(bool withSubItems)
{
    int16_t n = fOwner->CountResources();
    if (!withSubItems || !fOwner->HasLinkedSet())
        return n;
    int32_t total = n;
    for (int16_t i = 1; i <= n; ++i)
        total += CountSubItems(fOwner->GetIdAtIndex(i, true));
    return int16_t(total);
}

int16_t CPResourceSetIndex::GetEntryOfId(ResID memberId, bool withSubItems)
{
    if (!withSubItems || !fOwner->HasLinkedSet())
        return fOwner->GetIndexOfId(memberId);
    // A member's entry is its position plus the sub-items of all members before it: when the first
    // member has two, the second is entry 2 + 2 = 4.
    int16_t n = fOwner->CountResources();
    int32_t before = 0;
    for (int16_t i = 1; i <= n; ++i) {
        ResID member = fOwner->GetIdAtIndex(i, true);
        if (member == memberId)
            return int16_t(i + before);
        before += CountSubItems(member);
    }
    CPThrowCode(kCPErrNotFound);
}

ResID CPResourceSetIndex::GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem)
{
    outIsSubItem = false;
    if (!withSubItems || !fOwner->HasLinkedSet())
        return fOwner->GetIdAtIndex(entry, true);
    int16_t n = fOwner->CountResources();
    // d is the entry of the current member. With two sub-items under the first member, entry 3
    // passes 1 + 2 >= 3 and gives its sub-item 3 - 1 = 2, while entry 4 moves d on to 4, the
    // second member.
    int32_t d = 1;
    for (int16_t i = 1; i <= n; ++i) {
        ResID member = fOwner->GetIdAtIndex(i, true);
        if (entry == d)
            return member;
        int16_t k = CountSubItems(member);
        if (d + k >= entry) {
            outIsSubItem = true;
            return GetSubItemAt(member, int16_t(entry - d));
        }
        d += k + 1;
    }
    CPThrowCode(kCPErrNotFound);
}
