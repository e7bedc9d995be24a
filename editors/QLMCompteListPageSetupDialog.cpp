/*
 * Edits three print options of an operation list, the totals and a break on each of the two sort
 * keys. The dialog works on a copy of the list's preferences and updates it while it runs; the
 * outer function passes the result to the list only after OK.
 */
#include "editors/QLMCompteListPageSetupDialog.h"

#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPeer.h"

#include <string>
#include <utility>

namespace {

constexpr int32_t kPageSetupDialog = 1306;
constexpr int16_t kColumnNames = 399; // the kind k is item k + 1

} // namespace

QLMCompteListPageSetupDialog::QLMCompteListPageSetupDialog(QLMCompteListPrefs& prefs)
    : CPDialog(kPageSetupDialog, 0, nullptr, 1, 2), fPrefs(prefs)
{
}

QLMCompteListPageSetupDialog::~QLMCompteListPageSetupDialog() = default;

bool QLMCompteListPageSetupDialog::IsBreakKey(uint8_t kind)
{
    // The keys the printed list breaks on: category, mode, month, VAT rate, third party, deal, allocation.
    switch (kind) {
    case 4: case 5: case 6: case 10: case 20: case 21: case 22: return true;
    default: return false;
    }
}

bool QLMCompteListPageSetupDialog::Run()
{
    using P = QLMCompteListPrefs;
    CPDialog& d = *this;
    CPDialogCheckBox totaux(d, 3, fPrefs.Get(P::printTotaux) != 0);
    CPDialogCheckBox rupture1(d, 4, fPrefs.Get(P::rupture1) != 0);
    CPDialogCheckBox rupture2(d, 5, fPrefs.Get(P::rupture2) != 0);
    // Box 4 goes with the first sort key and box 5 with the second. Each title gets the column's
    // name added: kind 6 takes item 7 of the list.
    const std::pair<int16_t, uint8_t> keys[] = {{4, fPrefs.Get(P::classement1)}, {5, fPrefs.Get(P::classement2)}};
    for (const auto& [box, kind] : keys) {
        // A box that cannot break keeps its stored state, disabled.
        EnableItem(box, IsBreakKey(kind));
        CPDialogItemPeer* peer = GetPlatformItem(box);
        if (!peer)
            continue;
        Str255 column;
        peer->SetTitle(peer->GetTitle() + CPDialogTextToPlatform(CPGetIndString(kColumnNames, int16_t(kind + 1), column)));
    }
    d.Show();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // DoItemHit comes first so that the values read below include this click. They are written
        // at each hit, even one that cancels, which is why the dialog must be given a copy.
        const bool ends = d.DoItemHit(hit);
        fPrefs.Set(P::printTotaux, uint8_t(totaux.GetValue()));
        fPrefs.Set(P::rupture1, uint8_t(rupture1.GetValue()));
        fPrefs.Set(P::rupture2, uint8_t(rupture2.GetValue()));
        if (hit == 1)
            return true;
        if (ends)
            return false;
    }
}

bool QLMRunCompteListPageSetup(QLMCompteList& list)
{
    using P = QLMCompteListPrefs;
    QLMCompteListPrefs copy = list.GetListPrefs();
    QLMCompteListPageSetupDialog dialog(copy);
    if (!dialog.Run())
        return false;
    // The font and its size have no item in this dialog and go back as they were read.
    list.SetPrintSettings(copy.Get(P::rupture1) != 0, copy.Get(P::rupture2) != 0, copy.Get(P::printFont),
                          copy.Get(P::printSize), copy.Get(P::printTotaux) != 0);
    return true;
}
