/*
 * Keeps a single pointer to the installed assistant, read again at each export command, so that
 * the command does nothing while none is installed.
 */
#include "account/list/QLMCompteListExportComptable.h"

#include "account/list/QLMCompteList.h"

namespace {

QLMCompteExportComptable* gExportComptable = nullptr;

} // namespace

QLMCompteExportComptable* QLMSetCompteExportComptable(QLMCompteExportComptable* opener)
{
    // Returned so that the caller can put the former assistant back.
    QLMCompteExportComptable* previous = gExportComptable;
    gExportComptable = opener;
    return previous;
}

QLMCompteExportComptable* QLMGetCompteExportComptable() { return gExportComptable; }

void QLMCompteList::ExportComptable()
{
    if (QLMCompteExportComptable* opener = QLMGetCompteExportComptable())
        opener->OpenExportComptable(*this);
}
