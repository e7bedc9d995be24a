/*
 * Gathers the accounts a transfer may go to, lets the user pick one, and returns the id of that
 * destination in the account. QLMBuildVirementItems fills a list from three sources in a fixed
 * order, and AddOnce keeps each file single. ChooseVirementDestination shows the file names in
 * that same order, so a row leads straight back to its item. An item with id 0 is first made a
 * destination of the account, which gives it the id to return.
 */
#include "editors/QLMVirementDestinationChooser.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMEntryRules.h"
#include "records/CategorieRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogListItem.h"

namespace {

constexpr int16_t kChooseTitle = 29; // list 353: "Choisissez une destination :"
constexpr int16_t kDeferred = 5;     // list 375: "À la saisie"

// The first entry of a file wins. The account's destinations must therefore be added before the
// group's and the open files: a file found in both keeps its id, instead of an id of 0 that would
// have it added again.
void AddOnce(CPArray_T<QLMVirementItem>& items, const CPFileSpec& own, ResID id, const CPFileSpec& file)
{
    if (CPFileSpecsEqual(file, own))
        return;
    QLMVirementItem listed;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        items.GetItem(i, listed);
        if (CPFileSpecsEqual(listed.file, file))
            return;
    }
    QLMVirementItem item;
    item.id = id;
    item.file = file;
    items.AddItem(item);
}

} // namespace

void QLMBuildVirementItems(QLMCompte& compte, std::span<const CPFileSpec> groupFiles,
                           std::span<const CPFileSpec> openFiles, CPArray_T<QLMVirementItem>& out)
{
    out.RemoveAllItems();
    CPFileSpec own{};
    compte.GetFileSpec(own);
    // An account without a set of targets still gets the group's and the open files.
    if (CPResourceSet* targets = compte.GetTargetsSet()) {
        for (int16_t index = 1; index <= targets->CountResources(); ++index) {
            const ResID id = targets->GetIdAtIndex(index);
            Str255 name;
            targets->GetResourceName(id, name);
            CompteTarget record;
            InitCompteTarget(record);
            targets->ReadResource(id, &record, int32_t(sizeof(record)));
            CPFileSpec file{};
            // One that cannot be found is still offered, under its name.
            if (!compte.ResolveDestination(record, name, file, false))
                CPPathToFileSpec(name, file);
            AddOnce(out, own, id, file);
        }
    }
    for (const CPFileSpec& file : groupFiles)
        AddOnce(out, own, 0, file);
    for (const CPFileSpec& file : openFiles)
        AddOnce(out, own, 0, file);
}

bool ChooseVirementDestination(QLMCompte& compte, bool deferred, std::span<const CPFileSpec> groupFiles,
                               std::span<const CPFileSpec> openFiles, ResID& outId, int32_t* position)
{
    CPArray_T<QLMVirementItem> items;
    QLMBuildVirementItems(compte, groupFiles, openFiles, items);
    Str255 title, cancel;
    CPGetIndString(kQLMEntryQuestions, kChooseTitle, title);
    // Without deferred, the null text leaves the cancel button to the dialog.
    CPChooseItemListDialog chooser(title, deferred ? CPGetIndString(kQLMEntryTexts, kDeferred, cancel) : nullptr,
                                   false);
    QLMVirementItem item;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        items.GetItem(i, item);
        Str255 name;
        CPGetFileName(item.file, name, true);
        chooser.List().AddTextRow(name, false);
    }
    // The list's rows count from 0, the items from 1.
    int16_t row = 0;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    // Stands in for the position when the caller passes none.
    int32_t centred = -1;
    // The range test also covers an empty list, where row stays 0 and the count is 0. outId is
    // left as it was on this way out.
    if (!chooser.Choose(row, typed, modifiers, position ? *position : centred) || row < 0 ||
        uint32_t(row) >= items.GetCount())
        return false;
    items.GetItem(uint32_t(row) + 1, item);
    if (item.id != 0) {
        outId = item.id;
        return true;
    }
    // The file is not a destination yet: AddDestination sets outId, and its result is the answer.
    // The record it fills is not used here.
    Str255 name;
    CPGetFileName(item.file, name, false);
    CompteTarget record;
    return compte.AddDestination(item.file, name, outId, record);
}
