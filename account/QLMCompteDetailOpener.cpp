/*
 * Holds the installed opener in one pointer, which the setter swaps so that its caller can put the
 * previous one back.
 */
#include "account/QLMCompteDetailOpener.h"

namespace {

QLMCompteDetailOpener* gOpener = nullptr;

} // namespace

QLMCompteDetailOpener* QLMSetCompteDetailOpener(QLMCompteDetailOpener* opener)
{
    QLMCompteDetailOpener* previous = gOpener;
    gOpener = opener;
    return previous;
}

QLMCompteDetailOpener* QLMGetCompteDetailOpener() { return gOpener; }
