/*
 * Builds the sorted rows of the chart from the group's category, VAT and third party sets, and
 * carries out the commands that change records in the group and its open accounts. Cells and
 * commands find a record by the row's name in the set of the column, so the rows hold no account
 * ids. A write to a set comes back as a message in ListenToMessage, which rebuilds the whole item
 * list and refreshes the table. Pointers into that list therefore don't outlive a write, and the
 * commands work from copies. Selection commands go through GetSelection, which gives table
 * coordinates even when the view is transposed.
 */
#include "business/analysis/QLMUserPlan.h"

#include "account/QLMCompte.h"
#include "account/QLMModuleTablePrint.h"
#include "business/accounting/QLMComptaPlanComptableAssistant.h"
#include "business/records/QLMTiersNumbering.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMCompteSharedLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPWindow.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Longest account number kept, in bytes; SetNumber and the bank cell in OpenCell both cut to it.
constexpr size_t kPlanNumberLength = 14;
constexpr int16_t kSectionTitles = 632, kBankQuestion = 11;
// Each index is the first of three consecutive texts, to which TextOffset is added: renaming a VAT
// rate asks text 4 + 1 = 5, merging two categories asks 7 + 2 = 9.
constexpr int16_t kPlanTexts = 625, kUsedTiers = 1, kRenameTiers = 4, kMergeTiers = 7;
constexpr int16_t kWindowTitles = 360, kWindowTitle = 74;

QLMSharedList ListOf(const QLMPlanItem& item)
{
    // Whatever is neither a third party nor a VAT rate falls through to categories, kind 0
    // included, so callers must have ruled kind 0 out first, as GetColumnSet and HasRecord do.
    return item.IsTiers() ? QLMSharedList::kTiers
                          : (item.IsTauxTVA() ? QLMSharedList::kTauxTVA : QLMSharedList::kCategories);
}

// The texts of a kind: third parties, VAT rates, categories.
int16_t TextOffset(const QLMPlanItem& item) { return item.IsTiers() ? 0 : (item.IsTauxTVA() ? 1 : 2); }

std::string NameOf(CPResourceSet& set, ResID id)
{
    Str255 name;
    set.GetResourceName(id, name);
    return std::string(CPPStringView(name));
}

// The record of any of the three kinds, read and written whole.
struct PlanRecord {
    // One member is in use at a time, chosen by the item's kind. Pass items of the same kind to
    // each call on one PlanRecord, or the data read into one member would be looked for in
    // another.
    UserTiers tiers;
    TauxTVA taux;
    Categorie categorie;

    void* Data(const QLMPlanItem& item)
    {
        // Must choose the same member as Size does: the pair goes to the set as a raw buffer and
        // its length, and a mismatch would read or write past the record.
        return item.IsTiers() ? static_cast<void*>(&tiers)
                              : (item.IsTauxTVA() ? static_cast<void*>(&taux) : static_cast<void*>(&categorie));
    }
    int32_t Size(const QLMPlanItem& item) const
    {
        return item.IsTiers() ? int32_t(sizeof tiers)
                              : (item.IsTauxTVA() ? int32_t(sizeof taux) : int32_t(sizeof categorie));
    }
    bool Read(CPResourceSet& set, ResID id, const QLMPlanItem& item)
    {
        return set.TryReadResource(id, Data(item), Size(item));
    }
    void Write(CPResourceSet& set, ResID id, const QLMPlanItem& item) { set.WriteResource(id, Data(item), Size(item)); }
    std::string_view Number(const QLMPlanItem& item) const
    {
        if (item.IsTiers())
            return tiers.TextView(UserTiers::noCompte);
        return item.IsTauxTVA() ? taux.TextView(TauxTVA::noCompte) : categorie.TextView(Categorie::noCompte);
    }
    void SetNumber(const QLMPlanItem& item, std::string_view number)
    {
        // Cuts rather than refuses: a number of 16 characters keeps its first 14.
        if (number.size() > kPlanNumberLength)
            number = number.substr(0, kPlanNumberLength);
        if (item.IsTiers())
            tiers.SetText(UserTiers::noCompte, number);
        else if (item.IsTauxTVA())
            taux.SetText(TauxTVA::noCompte, number);
        else
            categorie.SetText(Categorie::noCompte, number);
    }
    // The item's type and flags on the record (a VAT rate keeps its own).
    void TakeItem(const QLMPlanItem& item)
    {
        if (item.IsTiers()) {
            tiers.Set(UserTiers::type, item.tiersType);
        } else if (item.IsCategorie()) {
            categorie.Set(Categorie::type, item.categorieType);
            categorie.Set(Categorie::dontExportTiers, item.dontExportTiers);
            categorie.Set(Categorie::dontExportAchatVente, item.dontExportAchatVente);
        }
    }
};

bool Differs(const TauxTVA& a, const TauxTVA& b)
{
    // The account number is left out on purpose of the comparison, so two rates that differ in
    // nothing else count as the same.
    return a.Get(TauxTVA::taux) != b.Get(TauxTVA::taux) || a.Get(TauxTVA::affectation) != b.Get(TauxTVA::affectation) ||
           a.Get(TauxTVA::typeOfTaux) != b.Get(TauxTVA::typeOfTaux) ||
           a.Get(TauxTVA::typeOfTVA) != b.Get(TauxTVA::typeOfTVA) ||
           a.Get(TauxTVA::immobilisation) != b.Get(TauxTVA::immobilisation);
}

} // namespace

uint8_t QLMPlanKindOfTiers(uint8_t type)
{
    // The last two types cross over: type 4 gives section 6 and type 5 gives section 5, so the
    // section can't be had by adding a constant to the type.
    switch (type) {
    case 1: return kPlanClients;
    case 2: return kPlanFournisseurs;
    case 3: return kPlanEmployes;
    case 4: return kPlanAutresTiers;
    case 5: return kPlanAssocies;
    default: return 0;
    }
}

// The three category types follow on from the VAT section: type 1 gives 1 + 7 = 8 (charges), type
// 3 gives 10 (savings).
uint8_t QLMPlanKindOfCategorie(uint8_t type) { return type >= 1 && type <= 3 ? uint8_t(type + 7) : 0; }

bool QLMPlanItemLess(const QLMPlanItem& a, const QLMPlanItem& b)
{
    // LoadAccounts also uses this order to detect duplicates, so two items that compare equal here
    // become one row. A field added to or taken from the comparison changes which rows survive,
    // not just where they stand.
    if (a.kind != b.kind)
        return a.kind < b.kind;
    // The flag is 1 for a title, and the greater value goes first, which puts the title at the
    // head of its section.
    if (a.isHeader != b.isHeader)
        return a.isHeader > b.isHeader;
    // UTF-8 bytes order as the code points do.
    if (a.name != b.name) {
        // Converted only when the raw bytes differ, which spares the work for equal names. Mac
        // Roman bytes above 127 don't follow Unicode order, so they can't be compared directly.
        const std::string x = CPMacRomanBytesToUTF8(a.name), y = CPMacRomanBytesToUTF8(b.name);
        if (x != y)
            return x < y;
    }
    return CPMacRomanBytesToUTF8(a.noCompte) < CPMacRomanBytesToUTF8(b.noCompte);
}

void QLMUserPlan::NumberThirdParties(CPResourceSet* tiers)
{
    // A group without a third party set is left alone.
    if (!tiers)
        return;
    // Clients, suppliers and employees; types 4 and 5 get no automatic numbers.
    for (uint8_t type : {1, 2, 3})
        QLMNumberTiersOfType(*tiers, type);
}

// ---------------------------------------------------------------------------

QLMUserPlan::QLMUserPlan(QLMUserPreferences& group) : QLMUserModule(group, kKind, kModuleId)
{
    fItems.reserve(5);
    // The table comes first because the three header objects below are given its pointer.
    fTable = std::make_unique<QLMUserPlanTable>(group, *this);
    fTopLeft = std::make_unique<QLMUserPlanTopLeft>(fTable.get());
    fColumns = std::make_unique<QLMUserPlanColumns>(fTable.get(), group, *this);
    fRows = std::make_unique<QLMUserPlanRows>(fTable.get(), group, *this);
    group.SetModuleSlot(kSlot, this);
}

QLMUserPlan::~QLMUserPlan()
{
    QLMUserPreferences& group = GetGroup();
    // The slot is emptied only if it still points here, so a module that has since taken the slot
    // stays registered.
    if (group.GetModuleSlot(kSlot) == this)
        group.SetModuleSlot(kSlot, nullptr);
    ListenToSets(false);
    // Released in the reverse order of creation, so the headers go before the table they point to.
    fRows.reset();
    fColumns.reset();
    fTopLeft.reset();
    fTable.reset();
}

QLMUserPlan* QLMUserPlan::Of(const QLMUserPreferences& group)
{
    // Gives null both for an empty slot and for a module of another class in it.
    return dynamic_cast<QLMUserPlan*>(group.GetModuleSlot(kSlot));
}

const QLMPlanItem* QLMUserPlan::GetItem(int16_t row) const
{
    // Row 0, the default of an empty selection, falls outside and gives null, so callers can pass
    // a selection's row before testing its kind.
    return row >= 1 && size_t(row) <= fItems.size() ? &fItems[size_t(row - 1)] : nullptr;
}

void QLMUserPlan::ClearAccounts()
{
    fItems.clear();
    QLMUserModule::ClearAccounts();
    // The section number also serves as the index of its title in the string list, so the two must
    // keep the same order.
    for (uint8_t kind = kPlanBanque; kind <= kPlanEpargne; ++kind) {
        QLMPlanItem title;
        title.kind = kind;
        title.isHeader = 1;
        Str255 text;
        title.name = std::string(CPPStringView(GetAppListString(kSectionTitles, kind, text)));
        InitTauxTVA(title.tauxTVA);
        fItems.push_back(std::move(title));
    }
}

void QLMUserPlan::LoadAccounts()
{
    QLMUserPreferences& group = GetGroup();
    std::vector<QLMPlanItem> records;
    // Goes through one set by 1-based index and gives each item its id and name; fill adds the
    // fields of its kind. A record fill can't read is left out of the chart.
    auto walk = [&](CPResourceSet* set, auto fill) {
        if (!set)
            return;
        for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
            const ResID id = set->GetIdAtIndex(i);
            QLMPlanItem item;
            InitTauxTVA(item.tauxTVA);
            item.resId = id;
            item.name = NameOf(*set, id);
            if (fill(*set, id, item))
                records.push_back(std::move(item));
        }
    };
    walk(group.GetCategoriesSet(), [](CPResourceSet& set, ResID id, QLMPlanItem& item) {
        Categorie c;
        if (!set.TryReadResource(id, &c, int32_t(sizeof c)))
            return false;
        item.categorieType = c.Get(Categorie::type);
        // A type outside 1 to 3 gives kind 0. Such an item keeps its row and sorts ahead of
        // section 1, but HasRecord is false for it and GetColumnSet returns null, so the commands
        // pass it by.
        item.kind = QLMPlanKindOfCategorie(item.categorieType);
        item.noCompte = std::string(c.TextView(Categorie::noCompte));
        item.dontExportTiers = c.Get(Categorie::dontExportTiers);
        item.dontExportAchatVente = c.Get(Categorie::dontExportAchatVente);
        return true;
    });
    walk(group.GetTauxTVASet(), [](CPResourceSet& set, ResID id, QLMPlanItem& item) {
        if (!set.TryReadResource(id, &item.tauxTVA, int32_t(sizeof item.tauxTVA)))
            return false;
        item.kind = kPlanTVA;
        item.noCompte = std::string(item.tauxTVA.TextView(TauxTVA::noCompte));
        return true;
    });
    walk(group.GetTiersSet(), [](CPResourceSet& set, ResID id, QLMPlanItem& item) {
        UserTiers t;
        if (!set.TryReadResource(id, &t, int32_t(sizeof t)))
            return false;
        item.tiersType = t.Get(UserTiers::type);
        item.kind = QLMPlanKindOfTiers(item.tiersType);
        item.noCompte = std::string(t.TextView(UserTiers::noCompte));
        return true;
    });
    // Sorted once rather than inserted one by one: the same order, and an
    // item equal in kind, title, name and number to one before is dropped.
    records.insert(records.begin(), fItems.begin(), fItems.end());
    // The rows already in fItems, normally the ten titles, take part in the sort and fall into
    // their sections. Rows from an earlier load would stay too, which is why RebuildItems clears
    // first. Being stable, the sort leaves the first one read at the head of a run of equal items.
    std::stable_sort(records.begin(), records.end(), QLMPlanItemLess);
    fItems.clear();
    // In sorted order an item is never less than the last one kept, so "not greater" means equal.
    // Two categories of one section, both with the same name and number 601, give one row; with
    // 601 and 602 they give two.
    for (QLMPlanItem& item : records)
        if (fItems.empty() || QLMPlanItemLess(fItems.back(), item))
            fItems.push_back(std::move(item));
    QLMUserModule::LoadAccounts();
    if (fTable)
        fTable->ContentsChanged();
}

void QLMUserPlan::RebuildItems()
{
    // A call that arrives during a rebuild is dropped, not queued; without this, a notification
    // leading back here would clear the list while it is being filled.
    if (fRebuilding)
        return;
    fRebuilding = true;
    ClearAccounts();
    LoadAccounts();
    fRebuilding = false;
}

void QLMUserPlan::OnAccountOpened(QLMCompte& compte)
{
    RebuildItems();
    ListenToAccountSets(compte, true);
    fTable->HeaderChanged(fColumns.get());
    fTable->ContentsChanged();
}

void QLMUserPlan::OnAccountClosed(QLMCompte& compte)
{
    // Goes straight to the sets of the account handed in. ListenToSets finds accounts through
    // GetColumnAccount, which returns null for a closed one and could skip it.
    ListenToAccountSets(compte, false);
    RebuildItems();
    fTable->HeaderChanged(fColumns.get());
    fTable->ContentsChanged();
}

void QLMUserPlan::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
    // Counts the runs begun on all the sets listened to together, so while one set is in a run,
    // single changes in the others wait as well.
    if (code == kCPResourceMessage && subCode == kRsrcMsgBeginChanges)
        ++fChanges;
    if (code == kCPResourceMessage &&
        (subCode == kRsrcMsgRebuilt || subCode == kRsrcMsgEndChanges || subCode == kRsrcMsgAdded ||
         subCode == kRsrcMsgWritten || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted)) {
        // Inside a run of changes its end rebuilds once.
        if (fChanges > 0 && subCode != kRsrcMsgEndChanges)
            return;
        // The test against 0 keeps the count from going negative when an end arrives whose
        // beginning wasn't heard. Begin, fifty writes, end: the count goes 0, 1, 0 and the items
        // are rebuilt once. With nested runs each end rebuilds.
        if (subCode == kRsrcMsgEndChanges && fChanges > 0)
            --fChanges;
        // The items come from the group's sets alone, but a change in an account's set needs this
        // too: LoadAccounts ends by telling the table its contents changed, and the cells then
        // read the account's records again.
        RebuildItems();
    }
}

void QLMUserPlan::ListenToAccountSets(QLMCompte& compte, bool listen)
{
    for (CPResourceSet* set : {compte.GetCategoriesSet(), compte.GetTauxTVASet(), compte.GetTiersSet()}) {
        if (!set)
            continue;
        if (listen)
            set->AddListener(this, true);
        else
            set->RemoveListener(this);
    }
}

void QLMUserPlan::ListenToSets(bool listen, QLMCompte* only)
{
    QLMUserPreferences& group = GetGroup();
    // Naming one account leaves the group's own sets out and narrows the loop below to that
    // account.
    if (!only)
        for (CPResourceSet* set : {group.GetCategoriesSet(), group.GetTauxTVASet(), group.GetTiersSet()}) {
            if (!set)
                continue;
            if (listen)
                set->AddListener(this, true);
            else
                set->RemoveListener(this);
        }
    // Column 1 is the group, handled above. Accounts not open give null here and are picked up by
    // OnAccountOpened.
    for (int16_t column = 2, n = CountColumns(); column <= n; ++column)
        if (QLMCompte* compte = GetColumnAccount(column); compte && (!only || compte == only))
            ListenToAccountSets(*compte, listen);
}

void QLMUserPlan::OpenView(CPWindow* window)
{
    Open(window);
    if (!window) {
        Str255 title, name;
        GetAppListString(kWindowTitles, kWindowTitle, title);
        GetGroup().GetFileName(name);
        // Puts the group's file name in place of the title's parameter 1.
        CPReplaceParam(title, '1', name);
        if (CPWindow* own = GetWindow())
            own->SetTitle(title);
    }
    if (fTableView)
        fTableView->SetValueLineCount(1);
    ListenToSets(true);
}

void QLMUserPlan::SetTableView(CPTableView* view)
{
    fTableView = view;
    if (view) {
        view->AddListener(this, true);
        view->SetValueLineCount(1);
    }
}

// One more than the accounts of kind 18, for the group's column: three accounts make four columns,
// whether or not they are open.
int16_t QLMUserPlan::CountColumns() const { return int16_t(GetGroup().CountRudavarOfKind(kKind) + 1); }

QLMCompte* QLMUserPlan::GetColumnAccount(int16_t column) const
{
    if (column < 2)
        return nullptr;
    QLMUserPreferences& group = GetGroup();
    int16_t position = 0;
    QLMCompte* compte = nullptr;
    // Two steps: the (column - 1)-th account of the kind gives its position in the group, then the
    // position gives the open account. Column 3 thus asks for the second account of kind 18.
    if (!group.GetCompteOfKind(int16_t(column - 1), kKind, position) ||
        !group.FindOpenCompte(position, compte, false) || !compte || compte->IsClosed())
        return nullptr;
    return compte;
}

CPResourceSet* QLMUserPlan::GetColumnSet(const QLMPlanItem& item, int16_t column) const
{
    // Titles and items of kind 0 belong to no set; without this test ListOf would send them to one
    // by their kind.
    if (item.kind == 0 || item.isHeader)
        return nullptr;
    if (column == 1)
        return GetGroup().GetSharedSet(ListOf(item));
    QLMCompte* compte = GetColumnAccount(column);
    return compte ? QLMCompteSharedLists(*compte).GetSet(ListOf(item)) : nullptr;
}

bool QLMUserPlan::FindRecord(const QLMPlanItem& item, int16_t column, ResID& outId) const
{
    if (!item.HasRecord())
        return false;
    CPResourceSet* set = GetColumnSet(item, column);
    // Looked up by name because item.resId is the id in the group's set; an account's copy of the
    // record has an id of its own.
    const CPPString name(item.name.c_str());
    if (!set || !set->HasNamedResource(name))
        return false;
    outId = set->GetIdOfName(name);
    return outId != 0;
}

bool QLMUserPlan::GetNumber(const QLMPlanItem& item, int16_t column, std::string& out) const
{
    ResID id = 0;
    PlanRecord record;
    CPResourceSet* set = GetColumnSet(item, column);
    // The out string is left untouched on failure. A record whose number is empty is a success
    // with an empty string, which callers must tell apart from a missing record.
    if (!set || !FindRecord(item, column, id) || !record.Read(*set, id, item))
        return false;
    out = std::string(record.Number(item));
    return true;
}

bool QLMUserPlan::DiffersFromItem(const QLMPlanItem& item, int16_t column) const
{
    ResID id = 0;
    PlanRecord record;
    CPResourceSet* set = GetColumnSet(item, column);
    // A record that is missing or can't be read counts as not differing, so false doesn't prove
    // that the column has the record.
    if (!set || !FindRecord(item, column, id) || !record.Read(*set, id, item))
        return false;
    if (item.IsTiers())
        return record.tiers.Get(UserTiers::type) != item.tiersType;
    if (item.IsTauxTVA())
        return Differs(record.taux, item.tauxTVA);
    return record.categorie.Get(Categorie::type) != item.categorieType ||
           record.categorie.Get(Categorie::dontExportTiers) != item.dontExportTiers ||
           record.categorie.Get(Categorie::dontExportAchatVente) != item.dontExportAchatVente;
}

QLMPlanSelection QLMUserPlan::GetSelection() const
{
    // Without a view the commands act on what SetSelection stored; once there is a view, that
    // stored value is ignored.
    if (!fTableView)
        return fSelection;
    QLMPlanSelection out;
    CPTableSelection* selection = fTableView->GetSelection();
    if (!selection || selection->CountItems() < 1)
        return out;
    // Only the first item of a multiple selection is taken.
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    const bool swapped = fTableView->AreRowsAndColumnsSwapped();
    int16_t line = first.line, column = first.column;
    uint8_t kind = selection->GetKind();
    if (swapped) {
        std::swap(line, column);
        if (kind == kCPTableSelectLines)
            kind = kCPTableSelectColumns;
        else if (kind == kCPTableSelectColumns)
            kind = kCPTableSelectLines;
    }
    switch (kind) {
    case kCPTableSelectLines: out.kind = QLMPlanSelection::kRow; out.row = line; break;
    case kCPTableSelectColumns: out.kind = QLMPlanSelection::kColumn; out.column = column; break;
    case kCPTableSelectCells:
        out.kind = QLMPlanSelection::kCell;
        out.row = line;
        out.column = column;
        break;
    default: break;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Commands

bool QLMUserPlan::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Only the kind of selection is tested here, so a selected title row enables the row commands
    // too; carrying one out then ends in a beep.
    const QLMPlanSelection s = GetSelection();
    const bool row = s.kind == QLMPlanSelection::kRow, column = s.kind == QLMPlanSelection::kColumn,
               cell = s.kind == QLMPlanSelection::kCell;
    switch (command) {
    case kPlanClearCommand:
    case kPlanDeleteCommand: enabled = row || column || cell; return true;
    case kPlanCopyNumberCommand:
    case kPlanCreateNumberCommand: enabled = row || cell; return true;
    case kPlanCopyColumnCommand:
    case kPlanCreateColumnCommand: enabled = column; return true;
    case kPlanRenameCommand: enabled = row; return true;
    case kPlanImportCommand:
    case kPlanExportCommand:
    case kPlanNumberingCommand: enabled = true; return true;
    case kPlanMarkCommand:
        enabled = true;
        // The mark shows whether the module has a window.
        marked = GetWindow() != nullptr;
        return true;
    default: break;
    }
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserPlan::DoCommand(CPCommandID command)
{
    switch (command) {
    case kPlanClearCommand: ClearSelection(); return true;
    case kPlanCopyNumberCommand: CopySelection(false); return true;
    case kPlanCreateNumberCommand: CopySelection(true); return true;
    case kPlanCopyColumnCommand:
    case kPlanCreateColumnCommand: {
        const QLMPlanSelection s = GetSelection();
        // Tested again because the command may arrive without its status having been asked.
        if (s.kind != QLMPlanSelection::kColumn)
            CPBeep();
        else
            CopyColumn(s.column, command == kPlanCreateColumnCommand);
        return true;
    }
    case kPlanImportCommand: StartImportAssistant(); return true;
    case kPlanExportCommand: StartExportAssistant(); return true;
    case kPlanRenameCommand: RenameSelection(); return true;
    case kPlanDeleteCommand: DeleteSelection(); return true;
    case kPlanNumberingCommand: NumberThirdParties(GetGroup().GetTiersSet()); return true;
    // Nothing to carry out; returning true keeps the command from going on to the base class.
    case kPlanMarkCommand: return true;
    default: break;
    }
    return QLMUserModule::DoCommand(command);
}

void QLMUserPlan::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(fTableView, pageRect, across, down, acrossFirst);
}

void QLMUserPlan::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 name;
    QLMDrawModuleTablePage(fTableView, GetGroup().GetModelObject().GetName(name), doc, page, env, pageRect);
}

void QLMUserPlan::StartImportAssistant() { QLMComptaImportPlanComptableAssistantForm::Start(GetGroup()); }

void QLMUserPlan::StartExportAssistant() { QLMComptaExportPlanComptableAssistantForm::Start(GetGroup()); }

void QLMUserPlan::CopyNumber(const QLMPlanItem& item, const std::string& number, bool create)
{
    if (!item.HasRecord())
        return;
    // The number is not copied, so it must not be a reference into fItems, such as an item's own
    // noCompte: the first write could destroy it.
    const QLMPlanItem copy = item; // the items are rebuilt by each write
    for (int16_t column = 1, n = CountColumns(); column <= n; ++column) {
        CPResourceSet* set = GetColumnSet(copy, column);
        if (!set)
            continue;
        PlanRecord record;
        ResID id = 0;
        if (FindRecord(copy, column, id) && record.Read(*set, id, copy)) {
            record.SetNumber(copy, number);
            // More than the number is carried over: a third party's type, or a category's type and
            // export flags, are brought into line with the item as well.
            record.TakeItem(copy);
            record.Write(*set, id, copy);
        } else if (create) {
            if (copy.IsTiers())
                InitUserTiers(record.tiers);
            else if (copy.IsTauxTVA())
                InitTauxTVA(record.taux);
            else
                InitCategorie(record.categorie);
            record.SetNumber(copy, number);
            record.TakeItem(copy);
            Str255 name;
            CPSetPString(name, copy.name);
            // The new record gets an id free in this set and the item's name; the name is what
            // lets FindRecord match it to the row afterwards.
            set->AddResource(set->NewUniqueId(), name, record.Data(copy), record.Size(copy));
        }
    }
}

void QLMUserPlan::CopySelection(bool create)
{
    const QLMPlanSelection s = GetSelection();
    const QLMPlanItem* item = GetItem(s.row);
    std::string number;
    // A whole row takes its number from the group's column, a cell from its own. An empty number
    // passes the test, so copying it empties the number in the other columns.
    if ((s.kind != QLMPlanSelection::kRow && s.kind != QLMPlanSelection::kCell) || !item || !item->HasRecord() ||
        !GetNumber(*item, s.kind == QLMPlanSelection::kRow ? 1 : s.column, number)) {
        CPBeep();
        return;
    }
    CopyNumber(*item, number, create);
}

void QLMUserPlan::CopyColumn(int16_t column, bool create)
{
    // Each copy rebuilds the items: work from a copy of them.
    const std::vector<QLMPlanItem> items = fItems;
    // Items with no record in the source column are skipped, but one whose number there is empty
    // is copied as such and clears the others.
    for (const QLMPlanItem& item : items) {
        std::string number;
        if (item.HasRecord() && GetNumber(item, column, number))
            CopyNumber(item, number, create);
    }
}

bool QLMUserPlan::ClearNumber(const QLMPlanItem& item, int16_t column)
{
    CPResourceSet* set = GetColumnSet(item, column);
    PlanRecord record;
    ResID id = 0;
    if (!set || !FindRecord(item, column, id) || !record.Read(*set, id, item))
        return false;
    // The record stays in the set with its type and flags as they were; only its number becomes
    // empty.
    record.SetNumber(item, std::string_view(""));
    record.Write(*set, id, item);
    return true;
}

void QLMUserPlan::ClearSelection()
{
    // Stops at the first record missing.
    ForSelection([this](const QLMPlanItem& item, int16_t column) { return ClearNumber(item, column); }, true);
}

bool QLMUserPlan::ForSelection(const std::function<bool(const QLMPlanItem&, int16_t)>& act, bool stopAtFailure)
{
    // The result says whether the selection was one to act on, not whether the action succeeded: a
    // run stopped by a failure still returns true, and no beep is heard.
    const QLMPlanSelection s = GetSelection();
    const QLMPlanItem* item = GetItem(s.row);
    switch (s.kind) {
    case QLMPlanSelection::kRow: {
        if (!item || !item->HasRecord())
            break;
        // Each change rebuilds the items: work from copies of them.
        const QLMPlanItem copy = *item;
        // The group's record comes last. When the run stops at a failure, the columns to the left
        // are untouched: of four columns with the record missing in column 3, column 4 is handled
        // and columns 2 and 1 are not.
        for (int16_t column = CountColumns(); column >= 1; --column)
            if (!act(copy, column) && stopAtFailure)
                return true;
        return true;
    }
    case QLMPlanSelection::kColumn: {
        const std::vector<QLMPlanItem> items = fItems;
        for (const QLMPlanItem& each : items)
            if (each.HasRecord() && !act(each, s.column) && stopAtFailure)
                return true;
        return true;
    }
    case QLMPlanSelection::kCell:
        if (!item || !item->HasRecord())
            break;
        // The temporary copy lives until the call returns, while the item in the list may be gone
        // after the action's first write.
        act(QLMPlanItem(*item), s.column);
        return true;
    default: break;
    }
    CPBeep();
    return false;
}

bool QLMUserPlan::DeleteRecord(const QLMPlanItem& item, int16_t column)
{
    CPResourceSet* set = GetColumnSet(item, column);
    ResID id = 0;
    if (!set || !FindRecord(item, column, id))
        return false;
    Str255 user = {0};
    bool used = false;
    const QLMSharedList list = ListOf(item);
    // In the group's column the question covers the shared list and fills in the user's name; in
    // an account's column only that account is asked, and its own name is shown.
    if (column == 1) {
        used = GetGroup().IsSharedUsed(list, id, user);
    } else if (QLMCompte* compte = GetColumnAccount(column)) {
        used = QLMCompteSharedLists(*compte).IsUsed(list, id);
        if (used)
            compte->GetName(user);
    }
    if (used) {
        Str255 text;
        GetAppListString(kPlanTexts, int16_t(kUsedTiers + TextOffset(item)), text);
        CPReplaceParam(text, '1', user);
        CPShowAlert(text);
        return false;
    }
    // The set's message then rebuilds the items, so pointers into the list are no longer good
    // after this.
    set->DeleteResource(id);
    return true;
}

void QLMUserPlan::DeleteSelection()
{
    // A refusal in one column leaves the others to go on.
    ForSelection([this](const QLMPlanItem& item, int16_t column) { return DeleteRecord(item, column); }, false);
}

void QLMUserPlan::RenameSelection()
{
    const QLMPlanSelection s = GetSelection();
    const QLMPlanItem* found = GetItem(s.row);
    if (s.kind != QLMPlanSelection::kRow || !found || !found->HasRecord()) {
        CPBeep();
        return;
    }
    // Copied before the dialog and the rename, either of which may see the items rebuilt.
    const QLMPlanItem item = *found;
    Str255 question, answer;
    GetAppListString(kPlanTexts, int16_t(kRenameTiers + TextOffset(item)), question);
    CPSetPString(answer, item.name);
    // Cancelling and an empty answer both leave the name as it is.
    if (!CPAskText(question, answer) || answer[0] == 0)
        return;
    QLMUserPreferences& group = GetGroup();
    CPResourceSet* set = group.GetSharedSet(ListOf(item));
    ResID id = 0;
    if (!set || !FindRecord(item, 1, id))
        return;
    // Another record already holding the new name means the two would merge, so the user is asked
    // first. Finding the record's own id, as when the name is confirmed unchanged, asks nothing.
    if (set->HasNamedResource(answer) && set->GetIdOfName(answer) != id &&
        !CPAskYesNoFromList(kPlanTexts, int16_t(kMergeTiers + TextOffset(item))))
        return;
    group.RenameShared(ListOf(item), id, answer);
}

void QLMUserPlan::OpenCell(int16_t row, int16_t column)
{
    const QLMPlanItem* found = GetItem(row);
    if (!found)
        return;
    const QLMPlanItem item = *found;
    if (item.isHeader) {
        // Among the titles, only the bank's has something to edit, and only under an open account;
        // the group's column gives null and beeps like the other titles.
        QLMCompte* compte = item.kind == kPlanBanque ? GetColumnAccount(column) : nullptr;
        if (!compte) {
            CPBeep();
            return;
        }
        QLMExportComptableInfos infos;
        InitQLMExportComptableInfos(infos, false);
        compte->GetExportComptableInfos(infos);
        CPComptaCompte banque = infos.Get(QLMExportComptableInfos::compteBanque);
        Str255 question, answer;
        GetAppListString(kSectionTitles, kBankQuestion, question);
        CPSetPString(answer, banque.TextView(CPComptaCompte::numero));
        // Unlike a rename, an empty answer is accepted here and clears the bank's number.
        if (!CPAskText(question, answer))
            return;
        std::string_view number = CPPStringView(answer);
        if (number.size() > kPlanNumberLength)
            number = number.substr(0, kPlanNumberLength);
        banque.SetText(CPComptaCompte::numero, number);
        // The bank account was taken out as a copy, so it has to be put back into the infos, and
        // the infos back into the account, for the new number to be kept.
        infos.Set(QLMExportComptableInfos::compteBanque, banque);
        compte->SetExportComptableInfos(infos);
        // The number lives in the account's export infos and not in the sets listened to, so the
        // cell has to be refreshed by hand.
        fTable->CellChanged(CPTableCell(row, column));
        return;
    }
    CPResourceSet* set = GetColumnSet(item, column);
    if (!set || !item.HasRecord())
        return;
    PlanRecord record;
    ResID id = 0;
    const bool exists = FindRecord(item, column, id) && record.Read(*set, id, item);
    // A missing record is prepared from the row, so the dialog opens on the item's number and
    // type. A VAT rate is copied whole because TakeItem leaves that kind alone.
    if (!exists) {
        if (item.IsTiers())
            InitUserTiers(record.tiers);
        else if (item.IsTauxTVA())
            record.taux = item.tauxTVA;
        else
            InitCategorie(record.categorie);
        record.SetNumber(item, item.noCompte);
        record.TakeItem(item);
    }
    // The dialog changes the record's bytes in place; nothing reaches the set before it is
    // accepted. EditRecord returns false unless overridden, and the cell then stays as it was.
    if (!EditRecord(item, column, record.Data(item), !exists))
        return;
    if (exists) {
        record.Write(*set, id, item);
    } else {
        Str255 name;
        CPSetPString(name, item.name);
        set->AddResource(set->NewUniqueId(), name, record.Data(item), record.Size(item));
    }
}
