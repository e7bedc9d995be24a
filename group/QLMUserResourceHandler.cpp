/*
 * Applies renames, merges and deletions to a group's records, and pairs an account's records with
 * the group's by name, since each set gives out its own ids. The base works through virtual
 * lookups: the group's set, the account's set and the id an operation or sub-operation holds. The
 * shared layer adds the questions and alerts, and has the group replace a merged record's id
 * before the record goes. The concrete kinds supply the account's set, the field to read and the
 * numbers of their list, texts and preferences page.
 */
#include "group/QLMUserResourceHandler.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

namespace {
enum : int16_t { kNewNamePrompt = 1, kCannotDelete = 3, kConfirmDelete = 4, kMergeTarget = 5 };

// The buffer is sized from the stored length, then cut to what the read returned. A record of no
// length is not read and gives an empty vector.
std::vector<unsigned char> ReadWhole(CPResourceSet& set, ResID id)
{
    std::vector<unsigned char> bytes(set.GetResourceSize(id));
    if (!bytes.empty())
        bytes.resize(set.ReadResource(id, bytes.data(), int32_t(bytes.size())));
    return bytes;
}
} // namespace

// Goes from the account's id to its name, then from that name to the group's id: account record 12
// gives 40 if the group's record 40 bears the same name. Id 0, an id the account lacks and a null
// set all give 0.
ResID QLMUserResourceHandler::GroupIdOfName(QLMCompte& compte, ResID compteId)
{
    CPResourceSet* own = GetRudavaRet(compte);
    CPResourceSet* set = GetGroupSet();
    if (compteId == 0 || !own || !set || !own->HasResource(compteId))
        return 0;
    Str255 name;
    own->GetResourceName(compteId, name);
    return set->HasNamedResource(name) ? set->GetIdOfName(name) : 0;
}

ResID QLMUserResourceHandler::GetGroupIdOfOperation(QLMCompte& compte, const Operation& operation)
{
    return GroupIdOfName(compte, GetOperationRef(compte, operation));
}

ResID QLMUserResourceHandler::GetGroupIdOfSousOperation(QLMCompte& compte, const Operation& operation,
                                                        const SousOperation& sous)
{
    return GroupIdOfName(compte, GetSousOperationRef(compte, operation, sous));
}

StringPtr QLMUserResourceHandler::GetTitle(StringPtr out)
{
    out[0] = 0;
    if (CPResourceSet* set = GetGroupSet())
        set->GetItemsLabel(out);
    return out;
}

StringPtr QLMUserResourceHandler::GetTitle2(StringPtr out) { return GetTitle(out); }

StringPtr QLMUserResourceHandler::GetSortCommandText(StringPtr out)
{
    Str255 title;
    GetTitle(title);
    CPSetPString(out, std::string("Trier les ") + std::string(CPPStringView(title)));
    return out;
}

void QLMUserResourceHandler::Sort()
{
    if (CPResourceSet* set = GetGroupSet())
        set->SortIndex();
}

bool QLMUserResourceHandler::Edit(ResID id)
{
    CPResourceSet* set = GetGroupSet();
    Str255 name;
    return set && set->EditResourceWithDialog(id, name);
}

bool QLMUserResourceHandler::Delete(ResID id)
{
    if (CPResourceSet* set = GetGroupSet())
        set->DeleteResource(id);
    return true;
}

bool QLMUserResourceHandler::IsKnownInGroup(QLMCompte& compte, ResID compteRecordId)
{
    CPResourceSet* own = GetRudavaRet(compte);
    CPResourceSet* set = GetGroupSet();
    if (!own || !set || !own->HasResource(compteRecordId))
        return false;
    Str255 name;
    own->GetResourceName(compteRecordId, name);
    return set->HasNamedResource(name);
}

// The result tells an added record from an overwritten one, not success from failure: false also
// comes back, with nothing written, when a set or the group's record is absent.
bool QLMUserResourceHandler::CopyToCompte(ResID groupId, QLMCompte& compte)
{
    CPResourceSet* set = GetGroupSet();
    CPResourceSet* own = GetRudavaRet(compte);
    if (!set || !own || !set->HasResource(groupId))
        return false;
    std::vector<unsigned char> bytes = ReadWhole(*set, groupId);
    Str255 name;
    set->GetResourceName(groupId, name);
    // The namesake keeps its id, so the account's operations that hold it still refer to the same
    // record; its bytes alone are replaced.
    if (own->HasNamedResource(name)) {
        own->WriteResource(own->GetIdOfName(name), bytes.data(), int32_t(bytes.size()));
        return false;
    }
    // The group's id may already belong to another record of the account, so the new record takes
    // an id from the account's own set.
    own->AddResource(own->NewUniqueId(), name, bytes.data(), int32_t(bytes.size()));
    return true;
}

// The kind selects the default set and also goes with each later call to the group, so a set
// passed in must hold records of that same kind.
QLMUserSharedHandler::QLMUserSharedHandler(QLMUserPreferences& group, CPResourceSet* set, int kind, int16_t texts,
                                           int32_t page)
    : QLMUserResourceHandler(group), fSet(set ? set : group.GetSharedSet(QLMSharedList(kind))), fKind(kind),
      fTexts(texts), fPage(page)
{
}

void QLMUserSharedHandler::OpenPreferences()
{
    // The page is stored before the dialog opens, and stays stored when the group has no dialogs.
    GetGroup().SetPrefsDialogTab(fPage);
    if (QLMUserRecordDialogs* dialogs = GetGroup().GetServices().dialogs)
        dialogs->OpenPreferencesDialog(GetGroup());
}

bool QLMUserSharedHandler::Rename(ResID id, ConstStringPtr name)
{
    CPResourceSet* set = GetGroupSet();
    if (!set || !set->HasResource(id))
        return false;
    Str255 text;
    if (name) {
        CPCopyPString(name, text);
    } else {
        // The prompt edits this same buffer, so confirming it untouched passes the current name
        // on.
        set->GetResourceName(id, text);
        Str255 prompt;
        if (!CPAskText(GetAppListString(fTexts, kNewNamePrompt, prompt), text))
            return false;
    }
    if (text[0] == 0)
        return false;
    // A name another record bears merges the two, without a question.
    GetGroup().RenameShared(QLMSharedList(fKind), id, text);
    return true;
}

// The record to keep is chosen from the whole set, so it need not be among the ids. With ids 3, 5
// and 8, choosing 5 removes 3 and 8; choosing 9 removes all three.
bool QLMUserSharedHandler::Merge(const std::vector<ResID>& ids)
{
    CPResourceSet* set = GetGroupSet();
    if (!set)
        return false;
    Str255 prompt;
    ResID target = 0;
    if (!CPSetResourceChooser::ChooseResource(GetAppListString(fTexts, kMergeTarget, prompt), *set, target))
        return false;
    for (ResID id : ids) {
        if (id == target)
            continue;
        // The references move to the target first; deleting the record before that would leave
        // them with an id that no longer exists.
        GetGroup().ReplaceShared(QLMSharedList(fKind), id, target);
        set->DeleteResource(id);
    }
    return true;
}

bool QLMUserSharedHandler::Delete(ResID id)
{
    CPResourceSet* set = GetGroupSet();
    if (!set || !set->HasResource(id))
        return false;
    Str255 place, text;
    // The group's file name goes in first, so the alert has a place to name even if the check
    // leaves this buffer as it is.
    GetGroup().GetFileName(place);
    if (GetGroup().IsSharedUsed(QLMSharedList(fKind), id, place)) {
        GetAppListString(fTexts, kCannotDelete, text);
        CPReplaceParam(text, '1', place);
        CPShowAlert(text);
        return false;
    }
    Str255 name;
    set->GetResourceName(id, name);
    GetAppListString(fTexts, kConfirmDelete, text);
    CPReplaceParam(text, '1', name);
    if (!CPAskOkCancel(text))
        return false;
    set->DeleteResource(id);
    return true;
}

QLMUserCategorieHandler::QLMUserCategorieHandler(QLMUserPreferences& group, CPResourceSet* set)
    : QLMUserSharedHandler(group, set, int(QLMSharedList::kCategories), 354, 6)
{
}
CPResourceSet* QLMUserCategorieHandler::GetRudavaRet(QLMCompte& compte) { return compte.GetCategoriesSet(); }
ResID QLMUserCategorieHandler::GetOperationRef(QLMCompte&, const Operation& operation)
{
    return operation.Get(Operation::categorie);
}
ResID QLMUserCategorieHandler::GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous)
{
    return sous.Get(SousOperation::categorie);
}

QLMUserAffectationHandler::QLMUserAffectationHandler(QLMUserPreferences& group, CPResourceSet* set)
    : QLMUserSharedHandler(group, set, int(QLMSharedList::kAffectations), 355, 7)
{
}
CPResourceSet* QLMUserAffectationHandler::GetRudavaRet(QLMCompte& compte) { return compte.GetAffectationsSet(); }
ResID QLMUserAffectationHandler::GetOperationRef(QLMCompte&, const Operation& operation)
{
    return operation.Get(Operation::affectation);
}
ResID QLMUserAffectationHandler::GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous)
{
    return sous.Get(SousOperation::affectation);
}

QLMUserModeHandler::QLMUserModeHandler(QLMUserPreferences& group, CPResourceSet* set)
    : QLMUserSharedHandler(group, set, int(QLMSharedList::kModes), 356, 5)
{
}
CPResourceSet* QLMUserModeHandler::GetRudavaRet(QLMCompte& compte) { return compte.GetModesSet(); }
ResID QLMUserModeHandler::GetOperationRef(QLMCompte&, const Operation& operation)
{
    return operation.Get(Operation::mode);
}
