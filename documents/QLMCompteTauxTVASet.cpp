/*
 * Gives four small account sets their labels, default names and editors, while storage and
 * ordering stay with the base classes. A rate or bank-label rule is edited through the installed
 * dialogs; a word or a list presentation needs only a text prompt for its name. Adding a VAT rate
 * is the one operation here that also notifies the account.
 */
#include "documents/QLMCompteTauxTVASet.h"

#include "core/CPAlerts.h"
#include "core/CPStringLists.h"

namespace {
constexpr int16_t kTVALabels = 633;
}

// The last argument names the array record in indexes that holds the user's order, so it must
// differ from the id of every other sortable set sharing indexes.
QLMCompteTauxTVASet::QLMCompteTauxTVASet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("TVA "), indexes, 1004)
{
}

StringPtr QLMCompteTauxTVASet::GetItemsLabel(StringPtr outLabel) { return GetAppListString(kTVALabels, 9, outLabel); }
StringPtr QLMCompteTauxTVASet::GetDefaultName(StringPtr outName) { return GetAppListString(kTVALabels, 10, outName); }

void QLMCompteTauxTVASet::AddRecord(ResID id, StringPtr name, const TauxTVA& record, int16_t* outPosition)
{
    // Stored before the message goes out, so a listener that looks the rate up finds it.
    QLMCompteReferencedSet_T::AddRecord(id, name, record, outPosition);
    TellCompte(kCpteTauxTVAAdded);
}

bool QLMCompteTauxTVASet::RunRecordEditDialog(StringPtr name, TauxTVA& record)
{
    // The amount settings are taken from the group at each call, so a change there shows the next
    // time the editor opens.
    return QLMGetCompteSetDialogs().RunTauxTVADialog(name, record, 0, QLMGetAmountDisplay(*GetCompte()));
}

QLMCompteDicoSet::QLMCompteDicoSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : CPSortableResourceSet_T<CPNullStruct>(storage, CPFourCC("TIER"), indexes, 1013), QLMCompteSetLink(compte)
{
}

StringPtr QLMCompteDicoSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 57, outLabel);
}
StringPtr QLMCompteDicoSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 58, outName);
}

bool QLMCompteDicoSet::RunRecordEditDialog(StringPtr name, CPNullStruct&)
{
    // The prompt works on name directly, and its answer is passed back as the editor's own.
    return CPAskTextFromList(kQLMCompteSetLabels, 59, name);
}

QLMCompteLibellesSet::QLMCompteLibellesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteSortableSet_T<LibelleTelematique>(compte, storage, CPFourCC("LIBM"), indexes, 1010)
{
}

StringPtr QLMCompteLibellesSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 24, outLabel);
}
StringPtr QLMCompteLibellesSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 25, outName);
}

bool QLMCompteLibellesSet::RunRecordEditDialog(StringPtr name, LibelleTelematique& record)
{
    return QLMGetCompteSetDialogs().RunLibelleTelematiqueDialog(*GetCompte(), name, record);
}

StringPtr QLMCompteListColumnsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 42, outLabel);
}

bool QLMCompteListColumnsSet::RunEditDialog(StringPtr name, void*, uint32_t)
{
    return CPAskTextFromList(kQLMCompteSetLabels, 44, name);
}
