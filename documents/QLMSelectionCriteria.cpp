/*
 * Keeps one unowned pointer for the whole program; the setter returns the old one for restoring.
 */
#include "documents/QLMSelectionCriteria.h"

namespace {
QLMSelectionCriteria* gCriteria = nullptr;
}

QLMSelectionCriteria* QLMSetSelectionCriteria(QLMSelectionCriteria* criteria)
{
    QLMSelectionCriteria* previous = gCriteria;
    gCriteria = criteria;
    return previous;
}

QLMSelectionCriteria* QLMGetSelectionCriteria() { return gCriteria; }
