// The base of the group's record lists: an application data viewer bound to
// the group (deleted with it) that keeps its page set-up in the group's
// page-setup set and its sort and column layout in the group's preferences
// set, carries the list's additions, edits and deletions into the group's
// account files, matched there by name, and passes the commands it does not
// answer to the group. The per-list operations that act in one account
// belong to the concrete lists.
//
// QLMUserDataViewerResourceHandlerProvider shows a group set whose records
// a resource handler edits, renames, merges and deletes across the accounts.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPLifeControler.h"
#include "core/CPPString.h"
#include "account/QLMDataViewer.h"
#include "ui/dataviewer/CPDataViewerResourceProvider.h"

#include <functional>
#include <vector>

class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;
class QLMUserResourceHandler;

enum : CPCommandID {
    kQLMUpdateRudavarCommand = 9051,      // "Mettre à jour les comptes..."
    kQLMAssociatedCategoriesCommand = 9052, // "Catégories associées"
    kQLMAssociatedCategories2Command = 9053,
};

class QLMUserDataViewer : public QLMDataViewer, public CPLifeDependant {
public:
    using Ids = std::vector<ResID>;
    using Names = std::vector<CPPString>;
    using Files = std::vector<CPFileSpec>;

    // The list's page set-up is kept under pageSetupId in the group's
    // page-setup set, its display preferences (sort) and column layout under
    // the two others in the group's preferences set.
    QLMUserDataViewer(QLMUserPreferences& group, bool propagate, ResID pageSetupId, ResID displayPrefsId,
                      ResID layoutId);
    ~QLMUserDataViewer() override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    int32_t NewItem() override;
    bool EditItemsWithIds(const CPDataIdArray& ids) override;
    bool DeleteItemsWithIds(const CPDataIdArray& ids) override;

    // Command 9051: the selected records into the accounts the user chooses.
    virtual void UpdateRudavarFromSelection();
    virtual void UpdateRudavar(const Ids& ids, const Names& names, bool add, bool update);
    // Files that cannot be opened are skipped; accounts opened here are closed again.
    virtual void UpdateRudavarOf(const Ids& ids, const Names& names, const Files& files, bool add, bool update);
    virtual void UpdateRudavarWithRecord(const void* record, ConstStringPtr name, const Files& files, bool add,
                                         bool update);
    virtual void UpdateRecordInCompte(ResID, ConstStringPtr, QLMCompte&, bool /*add*/, bool /*update*/) {}
    virtual void RenameInRudavar(const void* record, ConstStringPtr oldName, ConstStringPtr newName,
                                 const Files& files);
    virtual void RenameInCompte(const void*, ConstStringPtr, ConstStringPtr, QLMCompte&) {}
    // Over every account file of the group.
    virtual void DeleteFromRudavar(const Names& names);
    virtual void DeleteFromCompte(ConstStringPtr, QLMCompte&) {}
    virtual void ShowAssociatedCategories() {}
    // The name under which the record is matched in the accounts (256 bytes).
    virtual StringPtr GetRecordName(ResID id, StringPtr out);
    // Whether a record just added is offered to the accounts (the question of
    // list 425 item 83). A new third party or VAT rate is used by no account:
    // their lists do not ask; "Mettre à jour les comptes…" (9051) still copies it.
    virtual bool OffersAddedRecords() const { return true; }

    QLMUserPreferences& GetGroup() const { return fGroup; }
    bool Propagates() const { return fPropagate; }
    CPResourceSet* GetPageSetupSet() const { return fPageSetups; }
    CPResourceSet* GetPrefsSet() const { return GetIndexSet(); }
    ResID GetDisplayPrefsId() const { return GetSortId(); }

protected:
    // The names of the records, taken before a change.
    Names NamesOf(const Ids& ids);
    // Each account file in turn, opened when it is not (and closed again after).
    void ForEachCompte(const Files& files, const std::function<void(QLMCompte&)>& visit);

    bool fPropagate;
    bool fAssociatedCategories = false;

private:
    bool AsksToUpdateRudavar();

    QLMUserPreferences& fGroup;
    CPResourceSet* fPageSetups;
};

class QLMUserDataViewerResourceHandlerProvider : public CPDataViewerResourceProvider {
public:
    // The set shown is the handler's group set (not owned, nor the handler).
    QLMUserDataViewerResourceHandlerProvider(QLMUserResourceHandler& handler, CPDataStructure* structure);

    bool EditItem(int32_t index) override;
    bool DeleteItem(int32_t index) override;
    bool RenameItem(int32_t index, ConstStringPtr name) override;
    bool CanMergeItems() override { return true; }
    bool MergeItems(const CPDataItemArray& items) override;

private:
    QLMUserResourceHandler& fHandler;
};
