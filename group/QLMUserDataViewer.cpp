/*
 * Connects a list of group records with the copies of those records in the group's account files.
 * Additions, edits and deletions go through the base viewer for the group's own record, and the
 * accounts are then, or for a deletion beforehand, visited one by one through ForEachCompte.
 * Concrete lists supply the names by GetRecordName and the work in one account by the InCompte and
 * FromCompte methods, which do nothing here. The provider at the end turns list lines into record
 * ids and leaves the changes to a resource handler.
 */
#include "group/QLMUserDataViewer.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserResourceHandler.h"
#include "storage/CPResourceSet.h"


namespace {

constexpr int16_t kUpdateQuestionList = 425, kUpdateQuestion = 83;

QLMUserDataViewer::Ids ResIdsOf(const CPDataIdArray& ids)
{
    QLMUserDataViewer::Ids out;
    // Items of the array count from 1. The order is kept, which lets names be paired with ids by
    // place later.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        out.push_back(ResID(id));
    }
    return out;
}

} // namespace

QLMUserDataViewer::QLMUserDataViewer(QLMUserPreferences& group, bool propagate, ResID pageSetupId,
                                     ResID displayPrefsId, ResID layoutId)
    : QLMDataViewer(&group, propagate, group.FindGroupSet(CPFourCC("FMTX")), pageSetupId,
                    group.GetPreferencesSet(), displayPrefsId, layoutId),
      CPLifeDependant(&group), fPropagate(propagate), fGroup(group), fPageSetups(group.FindGroupSet(CPFourCC("FMTX")))
{
}

// Called while this class's members still exist; the base destructors run only after them.
QLMUserDataViewer::~QLMUserDataViewer() { DeleteDependants(); }

bool QLMUserDataViewer::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The list's own commands are answered only with a data provider; otherwise, and for other
    // commands, the base viewer is asked first and the group last.
    if (GetDataProvider()) {
        CPDataItemArray selected;
        switch (command) {
        case kQLMUpdateRudavarCommand:
            GetSelectedIndexes(selected);
            enabled = fPropagate && selected.GetCount() > 0;
            return true;
        case kQLMAssociatedCategoriesCommand:
            GetSelectedIndexes(selected);
            enabled = fAssociatedCategories && selected.GetCount() == 1;
            return true;
        case kQLMAssociatedCategories2Command: enabled = fAssociatedCategories; return true;
        default: break;
        }
    }
    if (QLMDataViewer::GetCommandStatus(command, enabled, marked))
        return true;
    return fGroup.GetCommandStatus(command, enabled, marked);
}

bool QLMUserDataViewer::DoCommand(CPCommandID command)
{
    if (GetDataProvider()) {
        switch (command) {
        case kQLMUpdateRudavarCommand: UpdateRudavarFromSelection(); return true;
        case kQLMAssociatedCategoriesCommand: ShowAssociatedCategories(); return true;
        default: break;
        }
    }
    if (QLMDataViewer::DoCommand(command))
        return true;
    return fGroup.DoCommand(command);
}

bool QLMUserDataViewer::AsksToUpdateRudavar()
{
    // The question stands last, so it appears only for a list that propagates, in a group with at
    // least one account.
    return fPropagate && fGroup.GetCompteCount() > 0 && CPAskYesNoFromList(kUpdateQuestionList, kUpdateQuestion);
}

int32_t QLMUserDataViewer::NewItem()
{
    const int32_t index = QLMDataViewer::NewItem();
    if (index <= 0 || !GetDataProvider())
        return index;
    const ResID id = ResID(GetDataProvider()->GetIdAt(index));
    if (OffersAddedRecords() && AsksToUpdateRudavar()) {
        // The new record is both added and updated, in the accounts the user then chooses.
        const Ids ids{id};
        UpdateRudavar(ids, NamesOf(ids), true, true);
    }
    RedrawList();
    return index;
}

bool QLMUserDataViewer::EditItemsWithIds(const CPDataIdArray& ids)
{
    const Ids records = ResIdsOf(ids);
    // Names are read before the edit: the accounts still hold the record under its old name, and
    // after a rename it could not be found there.
    const Names names = NamesOf(records);
    if (!QLMDataViewer::EditItemsWithIds(ids))
        return false;
    if (AsksToUpdateRudavar()) {
        Files files;
        fGroup.GetCompteFileSpecs(files, false);
        // Update without add, over all the group's files and with no choice of accounts: an edit
        // does not ask for the record to be created where it is missing.
        UpdateRudavarOf(records, names, files, false, true);
    }
    return true;
}

bool QLMUserDataViewer::DeleteItemsWithIds(const CPDataIdArray& ids)
{
    const Ids records = ResIdsOf(ids);
    // Read first, because the names can no longer be looked up once the group's records are
    // deleted.
    const Names names = NamesOf(records);
    if (fPropagate) {
        // Every account of the group, opened without a question, keeps its
        // copy of the records in step; they stay open.
        std::vector<QLMCompte*> open;
        // With 2 of 5 accounts open, the loop below opens the other 3. DeleteFromRudavar then
        // finds them open, and ForEachCompte closes only what it opened itself.
        fGroup.GetOpenRudavar(open);
        if (int32_t(open.size()) < fGroup.GetCompteCount())
            for (int16_t p = 1, n = fGroup.GetCompteCount(); p <= n; ++p) {
                QLMCompte* compte = nullptr;
                if (!fGroup.FindOpenCompte(p, compte, false))
                    fGroup.OpenCompteAt(p, false, false);
            }
        if (fGroup.GetCompteCount() > 0)
            DeleteFromRudavar(names);
    }
    return QLMDataViewer::DeleteItemsWithIds(ids);
}

void QLMUserDataViewer::UpdateRudavarFromSelection()
{
    CPDataItemArray indexes;
    GetSelectedIndexes(indexes);
    CPDataIdArray lineIds;
    IdsOfIndexes(indexes, lineIds);
    const Ids ids = ResIdsOf(lineIds);
    UpdateRudavar(ids, NamesOf(ids), true, true);
}

void QLMUserDataViewer::UpdateRudavar(const Ids& ids, const Names& names, bool add, bool update)
{
    Files files;
    fGroup.GetCompteFileSpecs(files, false);
    QLMUserRecordDialogs* dialogs = fGroup.GetServices().dialogs;
    // The dialog receives the list of files and may shorten it, so emptiness is tested again after
    // it; a group without files never shows the dialog.
    if (files.empty() || !dialogs || !dialogs->ChooseCompteFiles(fGroup, files) || files.empty())
        return;
    UpdateRudavarOf(ids, names, files, add, update);
}

void QLMUserDataViewer::ForEachCompte(const Files& files, const std::function<void(QLMCompte&)>& visit)
{
    for (const CPFileSpec& file : files) {
        QLMCompte* compte = nullptr;
        bool opened = false;
        // An account already open is used as it is and stays open. Only one opened here is marked,
        // so that the Close below does not take away an account the user is working in.
        if (!fGroup.FindOpenCompteBySpec(file, compte)) {
            compte = fGroup.OpenCompteFile(file, false, false);
            opened = compte != nullptr;
        }
        if (!compte)
            continue;
        visit(*compte);
        if (opened)
            compte->Close();
    }
}

void QLMUserDataViewer::UpdateRudavarOf(const Ids& ids, const Names& names, const Files& files, bool add,
                                        bool update)
{
    ForEachCompte(files, [&](QLMCompte& compte) {
        // ids and names are parallel, the i-th name belonging to the i-th id; the shorter of the
        // two sets the end.
        for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
            UpdateRecordInCompte(ids[i], names[i].GetPtr(), compte, add, update);
    });
}

void QLMUserDataViewer::UpdateRudavarWithRecord(const void*, ConstStringPtr name, const Files& files, bool add,
                                                bool update)
{
    // The record travels by its name: id 0.
    ForEachCompte(files, [&](QLMCompte& compte) { UpdateRecordInCompte(0, name, compte, add, update); });
}

void QLMUserDataViewer::RenameInRudavar(const void* record, ConstStringPtr oldName, ConstStringPtr newName,
                                        const Files& files)
{
    ForEachCompte(files, [&](QLMCompte& compte) { RenameInCompte(record, oldName, newName, compte); });
}

void QLMUserDataViewer::DeleteFromRudavar(const Names& names)
{
    Files files;
    fGroup.GetCompteFileSpecs(files, false);
    // Each account is opened at most once for the whole run of names, instead of once per name.
    ForEachCompte(files, [&](QLMCompte& compte) {
        for (const CPPString& name : names)
            DeleteFromCompte(name.GetPtr(), compte);
    });
}

StringPtr QLMUserDataViewer::GetRecordName(ResID, StringPtr out)
{
    // The default is an empty name; a list whose records are matched in the accounts overrides
    // this.
    out[0] = 0;
    return out;
}

QLMUserDataViewer::Names QLMUserDataViewer::NamesOf(const Ids& ids)
{
    Names names;
    for (ResID id : ids) {
        // A list that does not know the record leaves the name as it was: empty.
        Str255 name = {0};
        // An empty name is added too, so the result has one name per id and the two stay paired.
        names.emplace_back(GetRecordName(id, name));
    }
    return names;
}

// The handler must have a group set, which is dereferenced here, and must outlive the provider,
// which keeps a reference to it.
QLMUserDataViewerResourceHandlerProvider::QLMUserDataViewerResourceHandlerProvider(QLMUserResourceHandler& handler,
                                                                                   CPDataStructure* structure)
    : CPDataViewerResourceProvider(*handler.GetGroupSet(), structure), fHandler(handler)
{
}

bool QLMUserDataViewerResourceHandlerProvider::EditItem(int32_t index)
{
    // The line's position is turned into a record id at the time of the call, since the handler
    // works on ids; its answer is returned unchanged. Deleting and renaming follow the same path.
    return fHandler.Edit(ResID(GetIdAt(index)));
}

bool QLMUserDataViewerResourceHandlerProvider::DeleteItem(int32_t index)
{
    return fHandler.Delete(ResID(GetIdAt(index)));
}

bool QLMUserDataViewerResourceHandlerProvider::RenameItem(int32_t index, ConstStringPtr name)
{
    return fHandler.Rename(ResID(GetIdAt(index)), name);
}

bool QLMUserDataViewerResourceHandlerProvider::MergeItems(const CPDataItemArray& items)
{
    std::vector<ResID> ids;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        uint32_t index = 0;
        items.GetItem(i, index);
        ids.push_back(ResID(GetIdAt(int32_t(index))));
    }
    return fHandler.Merge(ids);
}
