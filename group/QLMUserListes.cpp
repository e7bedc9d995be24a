/*
 * Builds the group's record lists: a list's constructor pairs a resource set with a schema and a
 * provider, then names the columns shown by default. Changes to records the accounts also keep
 * reach an account by name, not by id: the shared base finds the account's own record and
 * rewrites, renames, adds or deletes it. Renames go through the group instead of the set, so that
 * a namesake is merged. Lists whose records hold categories get one computed column after the
 * schema's fields. Details open through filter makers installed at run time, and a list without
 * its maker opens nothing.
 */
#include "group/QLMUserListes.h"

#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserListTable.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserServices.h"
#include "records/QLMBusinessDataStructures.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMTiersDataStructure.h"
#include "records/QLMSchemaServices.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// "Voulez-vous mettre à jour tous les comptes du groupe ?"
constexpr int16_t kRudavarTexts = 425, kUpdateAllRudavar = 84;
// These item numbers serve all the rename text lists, so a list used with them must hold the name
// question at 1 and the merge question at 2.
constexpr int16_t kNewNameItem = 1, kMergeItem = 2;
// The rename texts of each kind: "Nouveau nom pour … ?" and the merge question.
constexpr int16_t kCategorieTexts = 354, kAffectationTexts = 355, kAffaireTexts = 609, kTiersTexts = 611;

// Renames through the group, which merges into a namesake and follows in the open accounts.
class SharedProvider : public CPDataViewerResourceProvider {
public:
    SharedProvider(QLMUserPreferences& group, QLMSharedList kind, CPResourceSet& set, CPDataStructure* structure)
        : CPDataViewerResourceProvider(set, structure), fGroup(group), fKind(kind)
    {
    }
    // The group works by id, so the index is translated before the call; the set itself is not
    // touched here. An empty name goes to the plain provider, whose answer is returned.
    bool RenameItem(int32_t index, ConstStringPtr name) override
    {
        if (!name || name[0] == 0)
            return CPDataViewerResourceProvider::RenameItem(index, name);
        fGroup.RenameShared(fKind, ResID(GetIdAt(index)), name);
        return true;
    }

private:
    QLMUserPreferences& fGroup;
    QLMSharedList fKind;
};

// Takes the set the typed accessor gave, else looks it up by resource type. The answer can still
// be null, so callers must be able to build a list without a provider.
CPResourceSet* GroupSet(QLMUserPreferences& group, CPResourceSet* set, OSType type)
{
    return set ? set : group.FindGroupSet(type);
}

// The entries are column id, width and left alignment. Width 0 keeps the schema's width: {8, 0,
// true} shows column 8 at its own width, aligned left. A column that is not listed is hidden by
// default.
constexpr QLMUserListeColumn kCategorieColumns[] = {{1, 250, false}, {2, 100, true}, {3, 200, true},
                                                     {4, 120, false}, {5, 80, true},  {8, 0, true}};
constexpr QLMUserListeColumn kAffectationColumns[] = {{1, 250, true}, {3, 100, true}};
// The deal's name, its monthly objective and its colour, 80 wide from the left.
constexpr QLMUserListeColumn kAffaireColumns[] = {{1, 250, true}, {2, 0, false}, {3, 80, true}};
// The rate's name and its rate; a declaration's name, year and period.
constexpr QLMUserListeColumn kTauxTVAColumns[] = {{1, 250, false}, {2, 0, false}};
constexpr QLMUserListeColumn kDeclarationTVAColumns[] = {{1, 250, false}, {2, 0, false}, {3, 0, false}};
// The third parties: identifier, first name, name, phones, e-mail, company, postcode and town.
constexpr QLMUserListeColumn kTiersColumns[] = {{1, 0, true},  {4, 0, true},  {5, 0, true},  {6, 0, true}, {7, 0, true},
                                                {9, 0, true},  {12, 0, true}, {17, 0, true}, {18, 0, true}};
// The type's name of list 600 by type 1 to 5.
constexpr int16_t kTiersTypeWords = 600;
// Indexed by type minus 1. The items do not rise with the type: type 4 reads item 35 and type 5
// item 27, so they cannot be computed from it.
constexpr int16_t kTiersTypeItems[] = {19, 23, 31, 35, 27};
constexpr QLMUserListeColumn kPosteColumns[] = {{1, 250, false}, {2, 80, true}, {3, 300, true}};
// The professional accounts (kind 12) and the question that offers to open them.
constexpr uint8_t kProKind = 12;
// 603 is a text list here; the command 603 of the third parties further down is a separate number.
constexpr int16_t kOpenProTexts = 603, kOpenProItem = 11;

// "Dépense", "Recette", "Epargne" for the category types 1 to 3.
constexpr int16_t kTypeWords = 350;
// Indexed by type minus 1, so a type must be checked to lie between 1 and 3 before it is used
// here.
constexpr int16_t kTypeWordItems[3] = {4, 7, 70};
// "Catégories"
constexpr int16_t kCategoriesTitleList = 359, kCategoriesTitleItem = 2;

// A directory's name alone.
constexpr QLMUserListeColumn kRepertoireColumns[] = {{1, 0, false}};

// Field 3 is left out, which hides it by default; field 4 follows field 2.
constexpr QLMUserListeColumn kFamilleColumns[] = {{1, 250, false}, {2, 80, true}, {4, 300, true}};

// The records' fields, then the column of each record's categories.
class HolderProvider : public CPDataViewerResourceProvider {
public:
    // The column id is copied once, here, so the list must have its own set before it makes this
    // provider. It does: the holder's constructor sets it and the provider is made later, in the
    // derived constructor's body.
    HolderProvider(QLMUserCategoriesHolderListe& list, CPResourceSet& set, CPDataStructure* structure)
        : CPDataViewerResourceProvider(set, structure), fList(list), fColumn(list.GetCategoriesColumn())
    {
    }
    int16_t CountColumns() override { return int16_t(CPDataViewerResourceProvider::CountColumns() + 1); }
    // Without a structure there are no fields, and the categories column then stands at position
    // 1.
    int16_t FieldCount() const { return fStructure ? fStructure->GetFieldCount() : 0; }
    // Positions run through the schema's fields, then the categories column, then whatever the
    // base adds, moved one place on. With 4 fields, position 5 is the categories and position 6
    // asks the base for its 5.
    CPListHeaderColumnID GetColumnId(int16_t position) override
    {
        if (position == FieldCount() + 1)
            return fColumn;
        return CPDataViewerResourceProvider::GetColumnId(position > FieldCount() ? int16_t(position - 1) : position);
    }
    // The inverse of GetColumnId, and the two must shift by the same amount. With 4 fields, a
    // column the base places at 5 is answered as 6, since 5 belongs to the categories.
    bool GetColumnIndex(CPListHeaderColumnID id, int16_t& position) override
    {
        if (id == fColumn) {
            position = int16_t(FieldCount() + 1);
            return true;
        }
        const bool found = CPDataViewerResourceProvider::GetColumnIndex(id, position);
        if (position > FieldCount())
            ++position;
        return found;
    }
    StringPtr GetColumnTitle(CPListHeaderColumnID id, StringPtr out) override
    {
        if (id == fColumn)
            return GetAppListString(kCategoriesTitleList, kCategoriesTitleItem, out);
        return CPDataViewerResourceProvider::GetColumnTitle(id, out);
    }
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override
    {
        if (id != fColumn)
            return CPDataViewerResourceProvider::GetColumnInfo(id, info);
        // The schema has no field for this column, so the description starts blank and nothing the
        // caller left in info survives.
        info = CPDataColumnInfo{};
        GetColumnTitle(id, info.title);
        info.width = 300;
        return true;
    }
    // The categories are no field of the record: the text is put together by the list from the
    // linked set at the time it is asked for.
    StringPtr GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out) override
    {
        if (column != fColumn)
            return CPDataViewerResourceProvider::GetCellText(index, column, out);
        out[0] = 0;
        // Indexes start at 1. One outside the set gives an empty cell, and no id is asked for it.
        if (index < 1 || index > CountItems())
            return out;
        return fList.GetCategoriesText(ResID(GetIdAt(index)), out);
    }

private:
    QLMUserCategoriesHolderListe& fList;
    CPListHeaderColumnID fColumn;
};

} // namespace

// True means that the table decided the column's visibility, hidden included; false means that
// info was left as it came. Only a listed column can also have its width and style changed.
bool QLMApplyShownColumns(std::span<const QLMUserListeColumn> shown, CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    // An empty table means the list makes no choice of its own, so the schema's defaults stand.
    // The sort column is left alone in either case.
    if (shown.empty() || id == kCPDataSortColumn)
        return false;
    const auto found = std::find_if(shown.begin(), shown.end(), [id](const QLMUserListeColumn& c) { return c.id == id; });
    info.visibleByDefault = found != shown.end();
    if (found == shown.end())
        return true;
    if (found->width != 0)
        info.width = found->width;
    // Left is the style with no alignment bit set; the bits outside the mask are kept.
    if (found->left)
        info.style = CPListHeaderStyle(info.style & ~kCPListAlignMask);
    return true;
}

// ---- The lists' base

QLMUserListe::QLMUserListe(QLMUserPreferences& group, std::string_view className)
    : QLMUserDataViewer(group, QLMFindUserList(className).propagate, QLMFindUserList(className).pageSetupId,
                        QLMFindUserList(className).displayPrefsId, QLMFindUserList(className).layoutId)
{
}

// Without a set there is no provider, and GetSet then answers null. The structure is stored first
// because the provider is given a plain pointer to it.
void QLMUserListe::MakeParts(CPResourceSet* set, std::unique_ptr<CPDataStructure> schema)
{
    structure = std::move(schema);
    if (set)
        provider = std::make_unique<CPDataViewerResourceProvider>(*set, structure.get());
}

// Both go out as plain pointers while the list keeps them in its own members, so the constructor
// must have made them before this is called.
void QLMUserListe::SetDataProvider()
{
    AttachProvider(provider.get(), false);
    SetDataStructure(structure.get(), false);
}

// Null when the group has no such set. The methods that use it test for that before they read or
// write.
CPResourceSet* QLMUserListe::GetSet() const { return provider ? &provider->GetResourceSet() : nullptr; }

// The viewer fills info first and the table of shown columns then adjusts it. Whether the table
// changed something does not matter, so its answer is dropped.
bool QLMUserListe::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    if (!QLMUserDataViewer::GetColumnInfo(id, info))
        return false;
    QLMApplyShownColumns(fShown, id, info);
    return true;
}

// When the record is gone, out keeps what it held, so the caller must pass a text that is already
// initialised.
StringPtr QLMUserListe::GetRecordName(ResID id, StringPtr out)
{
    if (CPResourceSet* set = GetSet(); set && set->HasResource(id))
        set->GetResourceName(id, out);
    return out;
}

// ---- Kinds the accounts keep

QLMUserSharedListe::QLMUserSharedListe(QLMUserPreferences& group, std::string_view className, QLMSharedList kind,
                                       QLMCompteResourceKind compteKind, int16_t renameTexts)
    : QLMUserListe(group, className), fKind(kind), fCompteKind(compteKind), fRenameTexts(renameTexts)
{
}

// As MakeParts, but with the provider that renames through the group. It reads fKind, so it can
// only run once this base is constructed, as in a derived constructor's body.
void QLMUserSharedListe::MakeSharedParts(CPResourceSet* set, std::unique_ptr<CPDataStructure> schema)
{
    structure = std::move(schema);
    if (set)
        provider = std::make_unique<SharedProvider>(GetGroup(), fKind, *set, structure.get());
}

void QLMUserSharedListe::MakeHandlerParts(std::unique_ptr<QLMUserResourceHandler> owned,
                                          std::unique_ptr<CPDataStructure> schema)
{
    // The provider refers to both the handler and the structure, so both are in their members
    // before it is made. The handler must not be null, for it is used at once.
    handler = std::move(owned);
    structure = std::move(schema);
    if (handler->GetGroupSet())
        provider = std::make_unique<QLMUserDataViewerResourceHandlerProvider>(*handler, structure.get());
}

// Brings one record of the group into one account. The account's record is sought under the old
// name, then under the current one, and is added only when neither is there. The flags are
// independent: update lets the contents be overwritten, add lets a missing record be created, and
// a change of name is carried over with both of them false.
void QLMUserSharedListe::UpdateRecordInCompte(ResID id, ConstStringPtr oldName, QLMCompte& compte, bool add,
                                              bool update)
{
    CPResourceSet* own = compte.GetResourceSet(fCompteKind);
    CPResourceSet* group = GetSet();
    if (!own || !group || !group->HasResource(id))
        return;
    Str255 name;
    group->GetResourceName(id, name);
    // A record of size 0 gives an empty vector, which is why reads are skipped and a null pointer
    // is passed on when it is empty.
    std::vector<unsigned char> record(size_t(group->GetResourceSize(id)), 0);
    if (!record.empty())
        group->ReadResource(id, record.data(), int32_t(record.size()));
    // The account's record keeps its own size: the group's bytes fill what it holds.
    const auto write = [&](ResID target) {
        std::vector<unsigned char> bytes(size_t(own->GetResourceSize(target)), 0);
        if (!bytes.empty())
            own->ReadResource(target, bytes.data(), int32_t(bytes.size()));
        // The shorter of the two lengths is copied. With 40 bytes from the group and 48 in the
        // account, the last 8 keep what was just read; with 32 in the account, the group's last 8
        // are dropped.
        std::copy_n(record.begin(), std::min(record.size(), bytes.size()), bytes.begin());
        own->WriteResource(target, bytes.data(), int32_t(bytes.size()));
    };
    // The old name comes first because an account not yet brought up to date still has the record
    // under it. Looking for the new name first would miss the rename.
    if (oldName && oldName[0] && own->HasNamedResource(oldName)) {
        const ResID target = own->GetIdOfName(oldName);
        // The account's record takes the new name only when no other holds it, so that the rename
        // makes no second record of that name. Otherwise it keeps the old one.
        if (CPPStringView(oldName) != CPPStringView(name) && !own->HasNamedResource(name))
            own->SetResourceName(target, name);
        if (update)
            write(target);
    } else if (own->HasNamedResource(name)) {
        if (update)
            write(own->GetIdOfName(name));
    } else if (add) {
        // A kind with a fixed record size in the account imposes it: 40 bytes from the group
        // become 64 with 24 zeros at the end, or are cut if the size is smaller. A size of 0 means
        // none is fixed, and the group's length is used.
        const int32_t size = own->GetRecordSizeOrZero() > 0 ? own->GetRecordSizeOrZero() : int32_t(record.size());
        record.resize(size_t(size), 0);
        // The new record gets an id of the account's own; the group's id may already be taken
        // there by another record.
        own->AddResource(own->NewUniqueId(), name, record.empty() ? nullptr : record.data(), size);
    }
}

// The unnamed first argument is not used. An account that lacks the old name, or a rename that
// changes nothing, is left as it is.
void QLMUserSharedListe::RenameInCompte(const void*, ConstStringPtr oldName, ConstStringPtr newName,
                                        QLMCompte& compte)
{
    CPResourceSet* own = compte.GetResourceSet(fCompteKind);
    if (!own || !own->HasNamedResource(oldName) || CPPStringView(oldName) == CPPStringView(newName))
        return;
    const ResID old = own->GetIdOfName(oldName);
    // Two records cannot be made one by a change of name, so the uses move to the record that
    // already has it.
    if (own->HasNamedResource(newName)) {
        // The namesake takes every use; the old record stays in the account.
        compte.ReplaceResource(fCompteKind, old, own->GetIdOfName(newName));
        return;
    }
    Str255 name;
    CPCopyPString(newName, name);
    // Only the name changes. The id stays, so what refers to the record by its id needs no update.
    own->SetResourceName(old, name);
}

// The account has the last word: a record its set will not give up, or that the account still
// uses, stays there and nothing is said.
void QLMUserSharedListe::DeleteFromCompte(ConstStringPtr name, QLMCompte& compte)
{
    CPResourceSet* own = compte.GetResourceSet(fCompteKind);
    if (!own || !own->HasNamedResource(name))
        return;
    const ResID id = own->GetIdOfName(name);
    // Filled by the check of use below, which needs somewhere to put its text; it is not read
    // here.
    Str255 user;
    if (own->CanDelete(id) && !compte.IsResourceUsed(fCompteKind, id, user))
        own->DeleteResource(id);
}

// Asks for the name, then about a merge, then about the accounts, and renames in the group last.
// Up to the question on the accounts, a refusal leaves everything unchanged. A list with no rename
// texts, such as the VAT rates, uses the base's rename.
bool QLMUserSharedListe::RenameItemWithId(unsigned long long lineId)
{
    CPResourceSet* set = GetSet();
    const ResID id = ResID(lineId);
    if (fRenameTexts == 0 || !set || !set->HasResource(id))
        return QLMUserListe::RenameItemWithId(lineId);
    Str255 oldName, newName;
    set->GetResourceName(id, oldName);
    // The question opens on the current name, so confirming it unchanged must count as no rename,
    // as the next test does.
    CPCopyPString(oldName, newName);
    if (!CPAskTextFromList(fRenameTexts, kNewNameItem, newName) || newName[0] == 0 ||
        CPPStringView(newName) == CPPStringView(oldName))
        return false;
    // A lookup that comes back to this same record is no namesake, so there is nothing to merge
    // and nothing to ask.
    if (set->HasNamedResource(newName) && set->GetIdOfName(newName) != id &&
        !CPAskOkCancelFromList(fRenameTexts, kMergeItem))
        return false;
    Files files;
    GetGroup().GetCompteFileSpecs(files, false);
    // Asked only when the list propagates and the group has account files. Answering no leaves the
    // accounts alone, and the group's record is renamed all the same. Both names are passed
    // because an account finds its record by the old one.
    if (Propagates() && !files.empty() && CPAskYesNoFromList(kRudavarTexts, kUpdateAllRudavar))
        RenameInRudavar(nullptr, oldName, newName, files);
    // The id goes through 16 unsigned bits so that a negative one is not sign-extended: -2 is
    // looked up as 65534, not 4294967294. The provider's rename then leads to the group, which
    // does the merge.
    return GetProvider()->RenameItem(GetProvider()->GetIndexOfId(uint32_t(uint16_t(id))), newName);
}

// Turns a 1-based index into a record id, has make build the filter and opens the detail on it.
// False when the group has no detail service, the index is out of range or make gives no filter.
bool QLMUserListe::OpenProDetailAt(uint32_t index, const std::function<CPCellViewer*(QLMUserPreferences&, ResID)>& make)
{
    QLMUserDetails* details = QLMGetUserDetails(GetGroup());
    if (!details || !GetProvider() || index < 1 || int32_t(index) > GetProvider()->CountItems())
        return false;
    const ResID id = ResID(GetProvider()->GetIdAt(int32_t(index)));
    // "Souhaitez-vous ouvrir tous les comptes Pro ?"
    if (!GetGroup().AreRudavarOfKindOpen(kProKind) && CPAskYesNoFromList(kOpenProTexts, kOpenProItem))
        GetGroup().OpenRudavarOfKind(kProKind, false);
    // This runs whether or not the user agreed to open the accounts: declining narrows what is
    // open but does not cancel the detail.
    CPCellViewer* filter = make(GetGroup(), id);
    if (!filter)
        return false;
    QLMAmountDetailRequest request;
    // The detail is both computed and displayed in the group's main currency.
    request.devise = request.displayDevise = GetGroup().GetMainDeviseCode();
    return details->NewUserDetail(GetGroup(), filter, nullptr, request);
}

// The service is fetched again inside the function, from the group it is handed, so only the kind
// has to be captured. No service means no filter, and the call answers false.
bool QLMUserListe::OpenRecordDetailAt(uint32_t index, QLMUserRecordDetail kind)
{
    return OpenProDetailAt(index, [kind](QLMUserPreferences& group, ResID id) {
        QLMUserDetails* details = QLMGetUserDetails(group);
        return details ? details->MakeRecordFilter(group, kind, id) : nullptr;
    });
}

// The lists combine this with their filter maker to tell whether a line can be opened.
bool QLMUserListe::HasUserDetails() const { return QLMGetUserDetails(GetGroup()) != nullptr; }

// ---- Deals, allocations, VAT rates

QLMUserAffairesListe::QLMUserAffairesListe(QLMUserPreferences& group)
    : QLMUserSharedListe(group, "QLMUserAffairesListe", QLMSharedList::kAffaires, QLMCompteResourceKind::kAffaire,
                         kAffaireTexts)
{
    MakeSharedParts(group.GetAffairesSet(), std::make_unique<QLMAffaireDataStructure>(group.GetAffairesSet()));
    ShowColumns(kAffaireColumns);
}

namespace {
// One maker for the whole process, shared by the lists of all groups. Null until one is installed,
// and the list opens no detail meanwhile.
QLMUserAffairesListe::FilterMaker gAffairesFilterMaker = nullptr;
} // namespace

// Gives back the maker it replaces, so that a caller can install its own for a while and then
// restore the former one.
QLMUserAffairesListe::FilterMaker QLMUserAffairesListe::SetFilterMaker(FilterMaker maker)
{
    return std::exchange(gAffairesFilterMaker, maker);
}

// The same two conditions OpenDetailAt depends on, so that a list does not announce lines it has
// no means to open.
bool QLMUserAffairesListe::OpensItems() const { return gAffairesFilterMaker && HasUserDetails(); }

bool QLMUserAffairesListe::OpenDetailAt(uint32_t index)
{
    // The maker is tested before the shared path starts, so without one the user is not asked to
    // open accounts for nothing.
    return gAffairesFilterMaker && OpenProDetailAt(index, [](QLMUserPreferences& group, ResID id) {
               return gAffairesFilterMaker(group, id);
           });
}

QLMUserAffectationsListe::QLMUserAffectationsListe(QLMUserPreferences& group)
    : QLMUserSharedListe(group, "QLMUserAffectationsListe", QLMSharedList::kAffectations,
                         QLMCompteResourceKind::kAffectation, kAffectationTexts)
{
    // Built on a handler in place of a bare set; the provider comes from the handler, and only if
    // that has a group set.
    MakeHandlerParts(std::make_unique<QLMUserAffectationHandler>(group, group.GetAffectationsSet()),
                     std::make_unique<QLMAffectationDataStructure>(group.GetAffectationsSet()));
    ShowColumns(kAffectationColumns);
}

QLMUserTauxTVAListe::QLMUserTauxTVAListe(QLMUserPreferences& group)
    : QLMUserSharedListe(group, "QLMUserTauxTVAListe", QLMSharedList::kTauxTVA, QLMCompteResourceKind::kTauxTVA, 0)
{
    // The constructor passed 0 as rename texts, so a rate is renamed by the base list, without
    // this file's name and merge questions.
    MakeSharedParts(group.GetTauxTVASet(), std::make_unique<QLMTauxTVADataStructure>(group.GetTauxTVASet()));
    ShowColumns(kTauxTVAColumns);
}

namespace {
QLMUserTauxTVAListe::FilterMaker gTauxTVAFilterMaker = nullptr;
} // namespace

QLMUserTauxTVAListe::FilterMaker QLMUserTauxTVAListe::SetFilterMaker(FilterMaker maker)
{
    return std::exchange(gTauxTVAFilterMaker, maker);
}

bool QLMUserTauxTVAListe::OpensItems() const { return gTauxTVAFilterMaker && HasUserDetails(); }

// The same path as OpenProDetailAt except for one step: it does not offer to open the professional
// accounts first.
bool QLMUserTauxTVAListe::OpenDetailAt(uint32_t index)
{
    QLMUserDetails* details = QLMGetUserDetails(GetGroup());
    if (!gTauxTVAFilterMaker || !details || !GetProvider() || index < 1 ||
        int32_t(index) > GetProvider()->CountItems())
        return false;
    CPCellViewer* filter = gTauxTVAFilterMaker(GetGroup(), ResID(GetProvider()->GetIdAt(int32_t(index))));
    if (!filter)
        return false;
    QLMAmountDetailRequest request;
    request.devise = request.displayDevise = GetGroup().GetMainDeviseCode();
    return details->NewUserDetail(GetGroup(), filter, nullptr, request);
}

// ---- Categories

QLMUserCategoriesListe::QLMUserCategoriesListe(QLMUserPreferences& group, CPResourceSet& set,
                                               std::string_view className)
    : QLMUserSharedListe(group, className, QLMSharedList::kCategories, QLMCompteResourceKind::kCategorie,
                         kCategorieTexts)
{
    // The cast gives null when the group is no category group, and the schema is then built
    // without one. The set is kept by address, so it must outlive the list.
    MakeHandlerParts(std::make_unique<QLMUserCategorieHandler>(group, &set),
                     std::make_unique<QLMCategorieDataStructure>(&set, dynamic_cast<QLMCategoryGroup*>(&group)));
    ShowColumns(kCategorieColumns);
}

// The inherited text is written first and only column 2 is then replaced. Any early return
// therefore leaves a valid text in the cell.
void QLMUserCategoriesListe::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    QLMUserSharedListe::GetCellText(line, column, text);
    CPResourceSet* set = GetSet();
    if (column != 2 || !set || line < 1 || uint32_t(line) > CountLinesLoaded())
        return;
    // A line is a place on screen and an index a place in the provider, so a line must be
    // converted before an id can be asked for.
    const uint32_t index = GetIndexAtLine(uint32_t(line));
    if (index < 1 || int32_t(index) > GetProvider()->CountItems())
        return;
    Categorie categorie;
    InitCategorie(categorie);
    if (!set->TryReadResource(ResID(GetProvider()->GetIdAt(int32_t(index))), &categorie, int32_t(sizeof categorie)))
        return;
    const uint8_t type = categorie.Get(Categorie::type);
    // Type 2 reads item 7, "Recette". A type outside 1 to 3 has no word, and the cell keeps the
    // inherited text.
    if (type >= 1 && type <= 3)
        GetAppListString(kTypeWords, kTypeWordItems[type - 1], text);
}

// The set is dereferenced here, so the group must already have its categories when this list is
// made.
QLMUserListeAllCategories::QLMUserListeAllCategories(QLMUserPreferences& group)
    : QLMUserCategoriesListe(group, *group.GetCategoriesSet(), "QLMUserListeAllCategories")
{
}

// The list takes a reference to subSet, so the base that holds it must be constructed first. C++
// builds bases in the order of the class declaration, not of this line, so that order must not be
// swapped.
QLMUserListeRecettes::QLMUserListeRecettes(QLMUserPreferences& group)
    : QLMUserListeSubSet(group.GetCategoriesSet()), QLMUserCategoriesListe(group, subSet, "QLMUserListeRecettes")
{
}

QLMUserListeDepenses::QLMUserListeDepenses(QLMUserPreferences& group)
    : QLMUserListeSubSet(group.GetCategoriesSet()), QLMUserCategoriesListe(group, subSet, "QLMUserListeDepenses")
{
}

QLMUserListeEpargne::QLMUserListeEpargne(QLMUserPreferences& group)
    : QLMUserListeSubSet(group.GetCategoriesSet()), QLMUserCategoriesListe(group, subSet, "QLMUserListeEpargne")
{
}

// ---- Third parties

QLMUserListeTiers::QLMUserListeTiers(QLMUserPreferences& group, CPResourceSet& set, std::string_view className)
    : QLMUserSharedListe(group, className, QLMSharedList::kTiers, QLMCompteResourceKind::kTiers, kTiersTexts),
      fMailing(group)
{
    // The set arrives by reference, either the group's own or a typed subset, and must outlive the
    // list.
    MakeSharedParts(&set, std::make_unique<QLMTiersDataStructure>(&set));
    ShowColumns(kTiersColumns);
    SetOffers603And604(true);
    SetOffers605(true);
    SetOffers606(true);
    SetOffers607(true);
}

namespace {

// The numbers must stay contiguous: the commands are recognised by range, and the contact ones,
// less 604, index the messages of DoCommand.
constexpr CPCommandID kMailingCommand = 603, kFirstContactCommand = 604, kLastContactCommand = 607;

// UTF-8 bytes kept as they are in an address; every other one is percent-encoded.
std::string PercentEncoded(std::string_view text, std::string_view kept)
{
    // Percent codes are written here with capital digits, high half of the byte first: "é", bytes
    // C3 A9, becomes "%C3%A9".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            continue; // no line break or other control character leaves the field
        // Only ASCII letters and digits are plain by themselves; punctuation passes only if the
        // caller lists it in kept, since what may stand in an address depends on its kind. A blank
        // is 0x20, so it is not dropped above but written "%20".
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') || kept.find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

} // namespace

// Makes the address to open for one contact command. The answer and out agree: false comes with an
// empty out, whether the command is unknown, the field empty or nothing in it could be kept.
bool QLMTiersContactAddress(CPCommandID command, const UserTiers& tiers, std::string& out)
{
    out.clear();
    ConstStringPtr field = nullptr;
    switch (command) {
    case 604: field = tiers.Text(UserTiers::email); break;
    case 605: field = tiers.Text(UserTiers::web); break;
    case 606: field = tiers.Text(UserTiers::telephone); break;
    case 607: field = tiers.Text(UserTiers::portable); break;
    default: return false;
    }
    const std::string text = CPPStringToUTF8String(field);
    if (text.empty())
        return false;
    if (command == 604) {
        // The address alone: "?", "&", "#", "," and blanks cannot add recipients, headers or a body.
        out = "mailto:" + PercentEncoded(text, "-._~!$'*+=^`{|}@");
    } else if (command == 605) {
        // Only web pages: anything but "http:" and "https:" (a stored "file:" too) goes behind "http://".
        const bool http = text.rfind("http:", 0) == 0 || text.rfind("https:", 0) == 0;
        out = (http ? std::string() : std::string("http://")) + PercentEncoded(text, "-._~:/?#[]@!$&'()*+,;=%");
    } else {
        // Digits pass as they are and blanks are encoded: "01 23" gives "callto:01%2023".
        out = "callto:" + PercentEncoded(text, "+-.()");
    }
    // A field of control characters alone leaves the prefix only: nothing to open.
    if (out.size() <= 7)
        out.clear();
    return !out.empty();
}

bool QLMUserListeTiers::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The commands depend on the selection alone, not on whether the field is filled; a missing
    // address or number is reported when the command runs.
    if (command >= kMailingCommand && command <= kLastContactCommand && GetDataProvider()) {
        CPDataItemArray selected;
        GetSelectedIndexes(selected);
        enabled = selected.GetCount() > 0;
        marked = false;
        return true;
    }
    return QLMUserSharedListe::GetCommandStatus(command, enabled, marked);
}

// True means the command was taken, not that something opened: an empty selection or an unreadable
// record also ends here, without passing it to the base.
bool QLMUserListeTiers::DoCommand(CPCommandID command)
{
    if (command < kMailingCommand || command > kLastContactCommand || !GetDataProvider())
        return QLMUserSharedListe::DoCommand(command);
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    CPDataIdArray ids;
    IdsOfIndexes(selected, ids);
    if (ids.GetCount() == 0)
        return true;
    // The mailing takes the whole selection; the contact commands below use its first record only.
    if (command == kMailingCommand) {
        std::vector<ResID> mailed;
        for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
            unsigned long long each = 0;
            ids.GetItem(i, each);
            mailed.push_back(ResID(each));
        }
        fMailing.Start(mailed);
        return true;
    }
    unsigned long long id = 0;
    ids.GetItem(1, id);
    UserTiers tiers;
    InitUserTiers(tiers);
    std::string address;
    // The whole record is read at once, since the contact fields are taken from it. If it is gone,
    // the command ends without a message.
    if (!GetSet() || !GetSet()->TryReadResource(ResID(id), &tiers, int32_t(sizeof(tiers))))
        return true;
    if (QLMTiersContactAddress(command, tiers, address)) {
        CPGetPlatformServices().OpenURL(address);
        return true;
    }
    // A field with nothing to open is said, as the mailing says a third party without an e-mail.
    static constexpr const char* kNothingToOpen[] = {
        "Le tiers ^1 n'a pas d'email !", "Le tiers ^1 n'a pas de site web !",
        "Le tiers ^1 n'a pas de numéro de téléphone !", "Le tiers ^1 n'a pas de numéro de portable !"};
    Str255 note, name;
    GetSet()->GetResourceName(ResID(id), name);
    // Command 606 picks the third text, the one on the telephone. The text is converted to a
    // Pascal string before "^1" is replaced, because the name to insert is one already.
    CPUTF8StringToPString(kNothingToOpen[command - kFirstContactCommand], note);
    CPReplaceParam(note, '1', name);
    CPShowAlert(note);
    return true;
}

namespace {
QLMUserListeTiers::FilterMaker gTiersFilterMaker = nullptr;
} // namespace

QLMUserListeTiers::FilterMaker QLMUserListeTiers::SetFilterMaker(FilterMaker maker)
{
    return std::exchange(gTiersFilterMaker, maker);
}

bool QLMUserListeTiers::OpensItems() const { return gTiersFilterMaker && HasUserDetails(); }

// The maker already has the form the shared path expects, so it is handed over directly.
bool QLMUserListeTiers::OpenDetailAt(uint32_t index)
{
    return gTiersFilterMaker && OpenProDetailAt(index, gTiersFilterMaker);
}

void QLMUserListeTiers::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    QLMUserSharedListe::GetCellText(line, column, text);
    // These two columns hold numbers that the user should read as words: the type and the colour.
    if (column != 2 && column != 44)
        return;
    // The provider's text read back as a number; another value than those named stays as it is.
    const std::string shown(CPPStringView(text));
    // Only a short run of digits goes on. Five digits at most make 99999, which fits an int, so
    // the conversion below cannot throw.
    if (shown.empty() || shown.find_first_not_of("0123456789") != std::string::npos || shown.size() > 5)
        return;
    const int value = std::stoi(shown);
    if (column == 2) {
        // Type 4 shows item 35 of the list; a number outside 1 to 5 stays on screen as it is.
        if (value >= 1 && value <= 5)
            GetAppListString(kTiersTypeWords, kTiersTypeItems[value - 1], text);
        return;
    }
    CPRGBColor colour;
    Str255 name;
    // Emptied first, so that the test on its length holds even if the lookup leaves it alone. A
    // colour that is unknown or has no name keeps its number.
    name[0] = 0;
    if (GetGroup().GetColor(int16_t(value), colour, name) && name[0] != 0)
        CPCopyPString(name, text);
}

QLMUserListeAllTiers::QLMUserListeAllTiers(QLMUserPreferences& group)
    : QLMUserListeTiers(group, *group.GetTiersSet(), "QLMUserListeAllTiers")
{
}

// The subset of one type is built as a base before the list that takes a reference to it. The
// class declaration must keep the two in that order.
QLMUserListeTypedTiers::QLMUserListeTypedTiers(QLMUserPreferences& group, uint8_t type, std::string_view className)
    : QLMUserTiersSubSet(group.GetTiersSet(), type), QLMUserListeTiers(group, subSet, className)
{
}

QLMUserListeClients::QLMUserListeClients(QLMUserPreferences& group)
    : QLMUserListeTypedTiers(group, 1, "QLMUserListeClients")
{
}

QLMUserListeFournisseurs::QLMUserListeFournisseurs(QLMUserPreferences& group)
    : QLMUserListeTypedTiers(group, 2, "QLMUserListeFournisseurs")
{
}

QLMUserListeEmployes::QLMUserListeEmployes(QLMUserPreferences& group)
    : QLMUserListeTypedTiers(group, 3, "QLMUserListeEmployes")
{
}

// The type numbers do not follow the order of the classes: this one is 5 and the next is 4. They
// must agree with the words by type used in the type column.
QLMUserListeAssocies::QLMUserListeAssocies(QLMUserPreferences& group)
    : QLMUserListeTypedTiers(group, 5, "QLMUserListeAssocies")
{
}

QLMUserListeAutresTiers::QLMUserListeAutresTiers(QLMUserPreferences& group)
    : QLMUserListeTypedTiers(group, 4, "QLMUserListeAutresTiers")
{
}

// ---- Group-only lists

QLMUserCategoriesHolderListe::QLMUserCategoriesHolderListe(QLMUserPreferences& group, std::string_view className,
                                                           CPListHeaderColumnID categoriesColumn)
    : QLMUserListe(group, className), fCategoriesColumn(categoriesColumn)
{
    fAssociatedCategories = true;
}

// Hands this list to the provider while its constructor is still running. That works because the
// provider then only reads the column id, which is already set, and asks for texts later.
void QLMUserCategoriesHolderListe::MakeHolderParts(CPResourceSet* set, std::unique_ptr<CPDataStructure> schema)
{
    structure = std::move(schema);
    if (set)
        provider = std::make_unique<HolderProvider>(*this, *set, structure.get());
}

// The categories are the record's sub-items in the set's linked set, returned in their stored
// order. The result is empty for id 0, a record that is gone or a set that has no linked set.
std::vector<ResID> QLMUserCategoriesHolderListe::CategoriesOf(ResID record) const
{
    std::vector<ResID> out;
    CPResourceSet* set = GetSet();
    if (!set || record == 0 || !set->HasResource(record) || !set->HasLinkedSet())
        return out;
    const int16_t count = set->CountSubItems(record);
    for (int16_t position = 1; position <= count; ++position)
        out.push_back(set->GetSubItemAt(record, position));
    return out;
}

StringPtr QLMUserCategoriesHolderListe::GetCategoriesText(ResID record, StringPtr out) const
{
    out[0] = 0;
    CPResourceSet* categories = GetGroup().GetCategoriesSet();
    if (!categories)
        return out;
    // Joined in a growing string first, because many names together can exceed what a Pascal
    // string holds.
    std::string joined;
    for (ResID id : CategoriesOf(record)) {
        Str255 name;
        // A link may name a category that no longer exists; it is skipped before the separator is
        // added, so no stray comma shows.
        if (!categories->HasResource(id))
            continue;
        categories->GetResourceName(id, name);
        if (!joined.empty())
            joined += ", ";
        joined.append(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    // The length byte can count to 255 at most, so a longer text is cut there, even in the middle
    // of a name.
    const size_t length = std::min<size_t>(joined.size(), 255);
    std::copy_n(joined.begin(), length, out + 1);
    out[0] = static_cast<unsigned char>(length);
    return out;
}

// ids gives the categories ticked at the start and receives the user's choice. On false it is
// unchanged.
bool QLMUserCategoriesHolderListe::ChooseCategories(ConstStringPtr title, std::vector<ResID>& ids)
{
    CPResourceSet* categories = GetGroup().GetCategoriesSet();
    if (!categories)
        return false;
    CPMenuResourceSetOf face(*categories);
    CPArray_T<int16_t> chosen(5);
    for (ResID id : ids)
        chosen.AddItem(int16_t(id));
    if (!CPChooseResourceSetDialog::ChooseResources(title, face, chosen, false, nullptr))
        return false;
    // Emptied only after the dialog was accepted, which is what keeps the caller's list intact on
    // a cancel.
    ids.clear();
    for (uint32_t i = 1; i <= chosen.GetCount(); ++i) {
        int16_t id = 0;
        chosen.GetItem(i, id);
        ids.push_back(ResID(id));
    }
    return true;
}

// Replaces a record's categories with those the user picks, under a dialog titled with the
// record's name. Nothing is moved until the choice is confirmed.
bool QLMUserCategoriesHolderListe::ChooseCategoriesOf(ResID record)
{
    CPResourceSet* set = GetSet();
    CPResourceSet* categories = GetGroup().GetCategoriesSet();
    if (!set || !categories || record == 0 || !set->HasResource(record) || !set->HasLinkedSet())
        return false;
    Str255 title;
    set->GetResourceName(record, title);
    const std::vector<ResID> previous = CategoriesOf(record);
    std::vector<ResID> chosen = previous;
    if (!ChooseCategories(title, chosen))
        return false;
    // The former categories are all moved out before the chosen ones are moved in. From 3 and 5 to
    // 5 and 7: 3 and 5 leave, then 5 and 7 enter, and 3 stays out. Without this pass, an unticked
    // category would remain.
    for (ResID id : previous)
        set->MoveEntryAfter(id, 0);
    for (ResID id : chosen)
        if (categories->HasResource(id))
            set->MoveEntryAfter(id, record);
    // Reached only after a confirmed choice, so a cancelled dialog neither redraws nor reports a
    // change.
    RedrawList();
    RecordChanged(record);
    return true;
}

void QLMUserCategoriesHolderListe::ShowAssociatedCategories()
{
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    // The ids are gathered before the first dialog opens. A confirmed choice redraws the list, and
    // indexes read between two dialogs might no longer name the same records.
    std::vector<ResID> records;
    for (uint32_t i = 1; i <= selected.GetCount(); ++i) {
        uint32_t index = 0;
        selected.GetItem(i, index);
        if (index >= 1 && int32_t(index) <= GetProvider()->CountItems())
            records.push_back(ResID(GetProvider()->GetIdAt(int32_t(index))));
    }
    // One dialog per selected record; cancelling one goes on to the next.
    for (ResID record : records)
        ChooseCategoriesOf(record);
}

// Only a double click in the categories column is treated here; other clicks go to the base list.
bool QLMUserCategoriesHolderListe::ClickCell(int32_t line, CPListHeaderColumnID column, Point where,
                                             bool doubleClick, uint16_t modifiers)
{
    if (!doubleClick || column != fCategoriesColumn || !GetProvider())
        return QLMUserListe::ClickCell(line, column, where, doubleClick, modifiers);
    // A click below the last loaded line gives index 0, which opens no dialog, though the click
    // still counts as taken.
    const uint32_t index = line >= 1 && uint32_t(line) <= CountLinesLoaded() ? GetIndexAtLine(uint32_t(line)) : 0;
    if (index >= 1 && int32_t(index) <= GetProvider()->CountItems())
        ChooseCategoriesOf(ResID(GetProvider()->GetIdAt(int32_t(index))));
    // Taken: the record's editor does not open.
    return true;
}

QLMUserPostesListe::QLMUserPostesListe(QLMUserPreferences& group)
    : QLMUserCategoriesHolderListe(group, "QLMUserPostesListe", kCategoriesColumn)
{
    MakeHolderParts(group.GetPostesSet(), std::make_unique<QLMPosteDataStructure>(group.GetPostesSet()));
    ShowColumns(kPosteColumns);
}

QLMUserFamillesListe::QLMUserFamillesListe(QLMUserPreferences& group)
    : QLMUserCategoriesHolderListe(group, "QLMUserFamillesListe", kCategoriesColumn)
{
    // The set can be null after both lookups; the list is then made with a schema but no provider.
    CPResourceSet* set = GroupSet(group, group.GetFamiliesSet(), CPFourCC("FCAT"));
    MakeHolderParts(set, std::make_unique<QLMCatFamilyDataStructure>(set));
    ShowColumns(kFamilleColumns);
}

// The line is converted to an index first, and a line outside those loaded opens nothing.
bool QLMUserFamillesListe::OpenDetail(int32_t line)
{
    return line >= 1 && uint32_t(line) <= CountLinesLoaded() &&
           OpenRecordDetailAt(GetIndexAtLine(uint32_t(line)), QLMUserRecordDetail::kFamille);
}

QLMUserDeclarationsTVAListe::QLMUserDeclarationsTVAListe(QLMUserPreferences& group)
    : QLMUserListe(group, "QLMUserDeclarationsTVAListe")
{
    // A group may have no set of this type. Neither schema nor provider is made then, and the list
    // has nothing to show.
    CPResourceSet* set = group.FindGroupSet(CPFourCC("DTVA"));
    MakeParts(set, set ? std::make_unique<QLMDeclarationTVADataStructure>(set) : nullptr);
    ShowColumns(kDeclarationTVAColumns);
}

namespace {

// "Nouveau nom pour l'article ?" and the merge question.
constexpr int16_t kArticleTexts = 610;
constexpr const char* kNoArticleSelected = "Vous devez sélectionner au moins un article.";
constexpr const char* kKeepPriceTTC = "Voulez-vous recalculer le prix HT pour conserver le prix TTC ?";

// Renames through the group, which merges the sales documents' lines into a namesake.
class ArticlesProvider : public CPDataViewerResourceProvider {
public:
    ArticlesProvider(QLMUserPreferences& group, CPResourceSet& set, CPDataStructure* structure)
        : CPDataViewerResourceProvider(set, structure), fGroup(group)
    {
    }
    // An empty name is refused outright, where the shared kinds' provider leaves it to its base.
    bool RenameItem(int32_t index, ConstStringPtr name) override
    {
        if (!name || name[0] == 0)
            return false;
        fGroup.RenameArticle(ResID(GetIdAt(index)), name);
        return true;
    }

private:
    QLMUserPreferences& fGroup;
};

// The alerts take Pascal strings while the messages of this file are UTF-8, hence the conversion.
void ShowUTF8Alert(const char* text)
{
    Str255 message;
    CPUTF8StringToPString(text, message);
    CPShowAlert(message);
}

} // namespace

// Gives the price before tax that keeps the price with tax when the rate changes; rates are
// percentages. For 100 from 20 to 10: 100 x 1.20 = 120.00, and 120 / 1.10 = 109.0909, returned as
// 109.09.
double QLMArticlePriceAtRate(double pu, double oldRate, double newRate)
{
    // Rounded before the division, so that the amount preserved is the price in cents as it is
    // displayed, not a longer fraction.
    const double ttc = CPRoundToDecimals(2, (oldRate / 100 + 1) * pu);
    return CPRoundToDecimals(2, ttc / (newRate / 100 + 1));
}

QLMUserListeArticles::QLMUserListeArticles(QLMUserPreferences& group) : QLMUserListe(group, "QLMUserListeArticles")
{
    // The provider and the two menus are each made only if their set exists. No shown columns are
    // declared, because GetColumnInfo below applies its own table.
    CPResourceSet* articles = group.GetArticlesSet();
    structure = std::make_unique<QLMArticleDataStructure>(articles, group.GetCategoriesSet(), group.GetTauxTVASet());
    if (articles)
        provider = std::make_unique<ArticlesProvider>(group, *articles, structure.get());
    if (CPResourceSet* categories = group.GetCategoriesSet())
        fCategories = std::make_unique<CPMenuResourceSetOf>(*categories);
    if (CPResourceSet* rates = group.GetTauxTVASet())
        fRates = std::make_unique<CPMenuResourceSetOf>(*rates);
}

QLMUserListeArticles::~QLMUserListeArticles() = default;

// Answers an empty name for any record, where the base list would give the one in the set.
StringPtr QLMUserListeArticles::GetRecordName(ResID, StringPtr out)
{
    out[0] = 0;
    return out;
}

bool QLMUserListeArticles::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    if (!QLMUserListe::GetColumnInfo(id, info))
        return false;
    // By field: shown by default, and the alignment (-1 the schema's); the designation takes the free width.
    constexpr struct {
        bool shown;
        int style;
    } kFields[11] = {{true, kCPListElastic}, {true, 0}, {true, 0}, {true, 1}, {false, -1}, {true, 1},
                     {true, 1},               {true, 0}, {true, 0}, {true, 0}, {false, 0}};
    // The table covers ids 1 to 11. Another column is hidden by default but still described, so
    // the answer stays true.
    if (id < 1 || id > 11) {
        info.visibleByDefault = false;
        return true;
    }
    info.visibleByDefault = kFields[id - 1].shown;
    // A value of 0 or more replaces the whole style, not just its alignment. Only field 5 has -1:
    // it is hidden by default and keeps the schema's style.
    if (kFields[id - 1].style >= 0)
        info.style = CPListHeaderStyle(kFields[id - 1].style);
    return true;
}

// No account is asked about or changed here, unlike the shared kinds: the rename goes to the group
// alone.
bool QLMUserListeArticles::RenameItemWithId(unsigned long long lineId)
{
    CPResourceSet* set = GetSet();
    const ResID id = ResID(lineId);
    if (!set || !set->HasResource(id))
        return false;
    Str255 name;
    set->GetResourceName(id, name);
    if (!CPAskTextFromList(kArticleTexts, kNewNameItem, name) || name[0] == 0)
        return false;
    // Its own name is a namesake too: asked, then nothing changes.
    if (set->HasNamedResource(name) && !CPAskOkCancelFromList(kArticleTexts, kMergeItem))
        return false;
    GetGroup().RenameArticle(id, name);
    return true;
}

// Null when the group has no categories, and likewise the second menu when it has no VAT rates, so
// a caller must test for it.
CPMenuResourceSet* QLMUserListeArticles::GetFirstMenuSet() { return fCategories.get(); }

CPMenuResourceSet* QLMUserListeArticles::GetSecondMenuSet() { return fRates.get(); }

// Goes from selected indexes to record ids, which stay good while the records are rewritten.
std::vector<ResID> QLMUserListeArticles::SelectedIds()
{
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    CPDataIdArray ids;
    IdsOfIndexes(selected, ids);
    std::vector<ResID> out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        unsigned long long each = 0;
        ids.GetItem(i, each);
        out.push_back(ResID(each));
    }
    return out;
}

// Gives one category to all the selected articles. False, with an alert, only when there is no set
// or nothing is selected.
bool QLMUserListeArticles::SetCategory(ResID categorie)
{
    CPResourceSet* set = GetSet();
    const std::vector<ResID> ids = SelectedIds();
    if (!set || ids.empty()) {
        ShowUTF8Alert(kNoArticleSelected);
        return false;
    }
    for (ResID id : ids) {
        Article article;
        InitArticle(article);
        // An article that cannot be read is passed over and the others are still changed.
        if (!set->TryReadResource(id, &article, int32_t(sizeof(article))))
            continue;
        // The record was read whole and is written back whole, so the other fields keep their
        // values.
        article.Set(Article::categorie, int16_t(categorie));
        set->WriteResource(id, &article, int32_t(sizeof(article)));
    }
    return true;
}

// Changes the rate of the selected articles and, if the user wishes, their price before tax so
// that the price with tax stays the same.
bool QLMUserListeArticles::SetTauxTVA(ResID taux)
{
    CPResourceSet* set = GetSet();
    CPResourceSet* rates = GetGroup().GetTauxTVASet();
    const std::vector<ResID> ids = SelectedIds();
    if (!set || ids.empty()) {
        ShowUTF8Alert(kNoArticleSelected);
        return false;
    }
    Str255 question;
    CPUTF8StringToPString(kKeepPriceTTC, question);
    // Asked once for the whole selection. On a no, the price before tax is kept and the one with
    // tax moves with the rate.
    const bool keepTTC = CPAskYesNo(question);
    TauxTVA newRate;
    InitTauxTVA(newRate);
    // If the new rate cannot be read there is nothing to compute with: the articles still receive
    // its id, but their prices are not touched.
    const bool known = rates && rates->TryReadResource(taux, &newRate, int32_t(sizeof(newRate)));
    for (ResID id : ids) {
        Article article;
        InitArticle(article);
        if (!set->TryReadResource(id, &article, int32_t(sizeof(article))))
            continue;
        // An article without a rate, or whose rate is gone, keeps its price.
        TauxTVA oldRate;
        InitTauxTVA(oldRate);
        // The former rate is taken before the field is overwritten below; the recalculation needs
        // both.
        const ResID old = ResID(article.Get(Article::tva));
        if (keepTTC && known && old != 0 && rates->TryReadResource(old, &oldRate, int32_t(sizeof(oldRate))))
            article.Set(Article::pu, QLMArticlePriceAtRate(article.Get(Article::pu), oldRate.Get(TauxTVA::taux),
                                                           newRate.Get(TauxTVA::taux)));
        article.Set(Article::tva, int16_t(taux));
        set->WriteResource(id, &article, int32_t(sizeof(article)));
    }
    return true;
}

// Opening an article shows the documents that use it. An index outside the list does nothing.
void QLMUserListeArticles::OpenItemAt(uint32_t index)
{
    if (provider && index >= 1 && int32_t(index) <= provider->CountItems())
        ShowDocumentsOfArticle(ResID(provider->GetIdAt(int32_t(index))));
}

QLMUserListeRepertoires::QLMUserListeRepertoires(QLMUserPreferences& group)
    : QLMUserListe(group, "QLMUserListeRepertoires")
{
    // Without a set from either lookup, no schema and no provider are made.
    CPResourceSet* set = GroupSet(group, group.GetExternLinksSet(), CPFourCC("EXTL"));
    MakeParts(set, set ? std::make_unique<QLMExternLinkDataStructure>(set) : nullptr);
    ShowColumns(kRepertoireColumns);
}

// Like the articles, a directory answers an empty name in place of the one in the set.
StringPtr QLMUserListeRepertoires::GetRecordName(ResID, StringPtr out)
{
    out[0] = 0;
    return out;
}
