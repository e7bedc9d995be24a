/*
 * Opens a storage's 'HIER' records as a set linked to its group.
 */
#include "group/QLMUserResIndexesSet.h"

QLMUserResIndexesSet::QLMUserResIndexesSet(QLMUserPreferences* group, CPResourceStorage* storage)
    : CPResourceSet(storage, CPFourCC("HIER"), -1), QLMUserSetLink(group)
{
}
