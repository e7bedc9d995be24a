/*
 * Connects the entry dialog interface to the functions that run the dialogs, turning what a caller
 * has at hand into their arguments. Where colours are needed, the overloads given a group read its
 * colours set, while those given an account go through ColorsOf and take the number format from a
 * QLMAmountDisplay. The record and the name go by reference to one dialog function, whose result
 * is handed back unchanged.
 */
#include "business/records/QLMBusinessRecordDialogs.h"

#include "business/records/QLMDeclarationTVADialog.h"
#include "business/records/QLMTauxTVADialog.h"
#include "business/records/QLMTiersDialog.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"

bool QLMBusinessRecordDialogs::RunTauxTVADialog(QLMUserPreferences&, StringPtr name, TauxTVA& record,
                                                int16_t decimals, bool thousands)
{
    // With false the dialog opens on the name field; the account's overload can ask for the
    // account number field instead.
    return QLMRunTauxTVADialog(name, record, false, decimals, thousands);
}

bool QLMBusinessRecordDialogs::RunAffaireDialog(QLMUserPreferences& group, StringPtr name, UserAffaire& record,
                                                bool thousands)
{
    return QLMRunAffaireDialog(name, record, thousands, group.GetColorsSet(), ChooserPosition());
}

bool QLMBusinessRecordDialogs::RunArticleDialog(QLMUserPreferences& group, StringPtr name, Article& record,
                                                int16_t decimals, bool thousands)
{
    return QLMRunArticleDialog(group, name, record, decimals, thousands, ChooserPosition());
}

bool QLMBusinessRecordDialogs::RunFamilleDialog(QLMUserPreferences& group, StringPtr name, UserCatFamily& record)
{
    return QLMRunFamilleDialog(name, record, false, group.GetColorsSet(), ChooserPosition());
}

bool QLMBusinessRecordDialogs::RunImmobilisationDialog(QLMUserPreferences& group, StringPtr name,
                                                       Immobilisation& record, int16_t decimals, bool thousands)
{
    return QLMRunImmobilisationDialog(name, record, decimals, thousands, group.GetColorsSet(), ChooserPosition());
}

bool QLMBusinessRecordDialogs::RunExternLinkDialog(QLMUserPreferences& group, StringPtr name, QLMExternLink& record)
{
    return QLMRunExternLinkDialog(group, name, record);
}

bool QLMBusinessRecordDialogs::RunDeclarationTVADialog(QLMUserPreferences& group, DeclarationTVA& record,
                                                       StringPtr name)
{
    // This dialog takes its place from the position the group keeps for invoices, not from
    // ChooserPosition(). It writes that value back on closing, so moving this window also changes
    // the place read through that pointer next time.
    return QLMRunDeclarationTVADialog(group, record, name, group.GetFactureDialogPos());
}

bool QLMBusinessRecordDialogs::RunTauxTVADialog(StringPtr name, TauxTVA& record, int16_t focusAccount,
                                                const QLMAmountDisplay& display)
{
    // A nonzero focusAccount puts the selection in the account number field first.
    return QLMRunTauxTVADialog(name, record, focusAccount != 0, display.decimals, display.thousandsSeparator);
}

bool QLMBusinessRecordDialogs::RunAffaireDialog(QLMCompte& compte, StringPtr name, UserAffaire& record,
                                                const QLMAmountDisplay& display)
{
    // The deal's target is edited in whole units, so the display's decimals are not needed, just
    // its separator.
    return QLMRunAffaireDialog(name, record, display.thousandsSeparator, ColorsOf(compte), ChooserPosition());
}

bool QLMBusinessRecordDialogs::RunTiersDialog(QLMUserPreferences& group, StringPtr name, UserTiers& record,
                                              StringPtr personId, StringPtr companyId, bool thousands)
{
    return QLMRunTiersDialog(&group, name, record, true, personId, companyId, false, thousands, group.GetColorsSet(),
                             ChooserPosition());
}

bool QLMBusinessRecordDialogs::RunTiersDialog(QLMCompte& compte, StringPtr name, UserTiers& record,
                                              const QLMAmountDisplay& display)
{
    // An account's third parties have no directory part; the company's links still fill the generic pop-up.
    Str255 person{}, company{};
    // The cast gives null when the account's group is not a QLMUserPreferences, so the first
    // argument may be null here, unlike in the overload above.
    return QLMRunTiersDialog(dynamic_cast<QLMUserPreferences*>(compte.GetGroup()), name, record, false, person,
                             company, false, display.thousandsSeparator, ColorsOf(compte), ChooserPosition());
}
