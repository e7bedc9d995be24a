// 'TIER': the group's dictionary of words, in the user's order (kept in
// 'HIER' 1013); a word is a record's name, the record carries nothing.
#pragma once

#include "group/QLMUserResourceSet.h"

class QLMUserDicoSet : public QLMUserSortableSet_T<CPNullStruct> {
public:
    QLMUserDicoSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    // The word is edited in place.
    bool RunRecordEditDialog(StringPtr name, CPNullStruct& record) override;
};
