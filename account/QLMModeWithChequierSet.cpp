/*
 * Admits a mode if either cheque book field is non-zero.
 */
#include "account/QLMModeWithChequierSet.h"

bool QLMModeWithChequierSet::IsMemberRecord(ConstStringPtr, const Mode& record)
{
    return record.Get(Mode::askForChequier) != 0 || record.Get(Mode::chequierID) != 0;
}
