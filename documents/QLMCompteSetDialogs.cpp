/*
 * Holds the one pointer through which the account sets reach the record editors, with a static
 * base-class object standing in while it is null.
 */
#include "documents/QLMCompteSetDialogs.h"

#include "account/QLMCompte.h"

namespace {

QLMCompteSetDialogs gCancelling;
QLMCompteSetDialogs* gDialogs = nullptr;

} // namespace

QLMCompteSetDialogs* QLMSetCompteSetDialogs(QLMCompteSetDialogs* dialogs)
{
    // Handing back the earlier pointer lets a caller reinstall it afterwards.
    QLMCompteSetDialogs* previous = gDialogs;
    gDialogs = dialogs;
    return previous;
}

QLMCompteSetDialogs& QLMGetCompteSetDialogs() { return gDialogs ? *gDialogs : gCancelling; }

QLMAmountDisplay QLMGetAmountDisplay(const QLMCompte& compte)
{
    QLMAmountDisplay display;
    if (QLMCompteGroup* group = compte.GetGroup()) {
        display.decimals = group->GetDecimals();
        display.thousandsSeparator = group->UsesThousandsSeparator();
    }
    return display;
}

bool QLMGetRecordColor(QLMCompte& compte, int16_t colorId, CPRGBColor& out)
{
    // Ids such as 0 or -1 return before the dialogs are asked, leaving out untouched.
    if (colorId <= 0)
        return false;
    QLMGetCompteSetDialogs().GetColorEntry(compte, colorId, out);
    return true;
}
