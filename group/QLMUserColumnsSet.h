// Named column layouts of lists kept in the group, in name order: 'UCOL'
// for the group's accounts list, 'LCOL' for the account lists (offered in
// every account beside the account's own). A record is the list header's
// 48-byte column entries one after the other; only its name is edited here.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "storage/CPSortedResourceIndex.h"

class QLMUserColumnsSet : public CPSortedResourceSet, public QLMUserSetLink {
public:
    static constexpr uint32_t kColumnSize = 48;

    QLMUserColumnsSet(QLMUserPreferences* group, CPResourceStorage* storage, ResType type = CPFourCC("UCOL"),
                      int16_t title = 40);
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    // Asks "Nom de la présentation :"; the record is kept.
    bool RunEditDialog(StringPtr name, void* record, uint32_t count) override;

private:
    int16_t fTitle;
};

class QLMUserListColumnsSet : public QLMUserColumnsSet {
public:
    QLMUserListColumnsSet(QLMUserPreferences* group, CPResourceStorage* storage)
        : QLMUserColumnsSet(group, storage, CPFourCC("LCOL"), 41)
    {
    }
};
