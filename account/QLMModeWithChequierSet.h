// The account's payment modes tied to a cheque book: those that ask for one
// when used or have one of their own, in the order of the account's modes.
// A live view: it reads and writes through the modes set and follows it.
#pragma once

#include "records/CategorieRecords.h"
#include "storage/CPSubResourceSet.h"

class QLMModeWithChequierSet : public CPSubResourceSet_T<Mode> {
public:
    explicit QLMModeWithChequierSet(CPResourceSet* modes) : CPSubResourceSet_T<Mode>(modes) {}
    bool IsMemberRecord(ConstStringPtr name, const Mode& record) override;
};
