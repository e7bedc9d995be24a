/*
 * Keeps a list of sales documents as rows that hold little more than a document's reference, and
 * works out their order and totals from headers cached by reference. Filters, searches and masks
 * set a few flags and end in Rebuild, which collects rows, sorts them through CompareRows and
 * replaces the list before the totals are recomputed. Changes to single documents skip that path:
 * the row is inserted or removed and the running totals are adjusted. The cache must hold the
 * current header before a row is inserted; rows count from 1, the view's lines from 0.
 */
#include "business/invoicing/QLMUserFactures.h"

#include "account/QLMDocTemplateChooser.h"
#include "business/invoicing/QLMFactureModelObject.h"
#include "business/invoicing/QLMUserFactureMailVarProvider.h"
#include "business/invoicing/QLMUserFacturesAction.h"
#include "business/invoicing/QLMUserFacturesHeader.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPKeyEvent.h"
#include "business/invoicing/QLMUserFacturesCommands.h"
#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "business/invoicing/QLMFacturesSelMaskDialog.h"
#include "business/invoicing/QLMShopOrdersImport.h"
#include "group/QLMUserFacturesSelSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "records/CPRecordDates.h"
#include "records/QLMRecordServices.h"
#include "storage/CPHandleStream.h"
#include "storage/CPResourceSet.h"
#include "ui/CPCursorStack.h"
#include "ui/CPDocumentPrinting.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPWindow.h"
#include "ui/lists/CPListView.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

using H = FactureHeader;

constexpr int16_t kTitleList = 360;
constexpr int16_t kTitleItem = 75;
constexpr size_t kSearchLength = 32;
constexpr OSType kFactureClass = CPFourCC("Fact");
// "Atteindre..." and "Montrer...".
constexpr int16_t kMaskTitles = 271;
constexpr int16_t kFindTitle = 14;
constexpr int16_t kShowTitle = 16;

// The first and last values of a range are used for arithmetic: DoCommand subtracts the first from
// the command to get a kind, so 6107 is kind 2 of the open commands and 6111 kind 2 of the print
// commands. The numbers within a range must stay contiguous, and GetCommandStatus counts on four
// kinds in each of these two ranges.
enum : CPCommandID {
    kCopyCommand = 13,
    kPasteCommand = 14,
    kClearCommand = 15,
    kImportCommand = 500,
    kExportCommand = 501,
    // "Exporter vers DropBox", which only the list's context menu offers.
    kExportDropBoxCommand = 6136,
    // "Récupérer les factures NELVO", the toolbar's button.
    kShopOrdersCommand = 6134,
    kSelectAllCommand = 16,
    kAddCommand = 6100,
    kEditCommand = 6101,
    kDuplicateCommand = 6102,
    kFindCommand = 6103,
    kFindNextCommand = 6104,
    kShowAllCommand = 6113,
    kShowWithMaskCommand = 6114,
    kHideCommand = 6115,
    kFirstFolderCommand = 6116,
    kLastFolderCommand = 6120,
    kFirstOpenCommand = 6105,
    kLastOpenCommand = 6108,
    kFirstPrintCommand = 6109,
    kLastPrintCommand = 6112,
    kUnpaidCommand = 6121,
    kUnpaidRemindedCommand = 6123,
    kUnpaidNotRemindedCommand = 6124,
    kQuotesCommand = 6127,
    kRefusedQuotesCommand = 6130,
    kDeliveryNotesCommand = 6131,
    kInvoicesCommand = 6132,
    kDivideCommand = 6133,
    kGenerateCommand = 6135,
    kSetEnclosureCommand = 6151,
    kShowEnclosureCommand = 6152,
    kOpenEnclosureCommand = 6153,
    kRemoveEnclosureCommand = 6154,
    kShowNoteCommand = 6156,
    kRemoveNoteCommand = 6157,
    kRemindersCommand = 6125,
    kMailCommand = 6126,
};
// The folders' names and "Impossible d'accéder à ^1 !".
constexpr int16_t kBusinessSetsList = 602;
constexpr int16_t kDocumentsFolderItem = 18;
constexpr int16_t kFirstSalesFolderItem = 20;
constexpr int16_t kSalesMessagesList = 606;
constexpr int16_t kNoAccessMessage = 35;
constexpr int16_t kKeyEnter = 3;
constexpr int16_t kKeyReturn = 13;

// The group's names, as the documents' comparisons by name ask for them.
class GroupNames : public QLMRecordGroup {
public:
    explicit GroupNames(QLMUserPreferences& group) : fGroup(group) {}
    int16_t GetDecimals() const override { return fGroup.GetDecimals(); }
    // False means that there is no name to compare: id 0, a kind with no set here, or a record
    // that is gone. Currencies are not looked up in a set; for them an empty name is what tells
    // that the id is unknown.
    bool GetRecordName(QLMRecordSetKind kind, ResID id, StringPtr out) const override
    {
        if (id == 0)
            return false;
        if (kind == QLMRecordSetKind::kDevises) {
            fGroup.GetDeviseNameById(id, out);
            return out[0] != 0;
        }
        CPResourceSet* set = nullptr;
        switch (kind) {
        case QLMRecordSetKind::kClients:
        case QLMRecordSetKind::kTiers: set = fGroup.GetTiersSet(); break;
        case QLMRecordSetKind::kModes: set = fGroup.GetModesSet(); break;
        case QLMRecordSetKind::kRudavar: set = fGroup.GetRudavarSet(); break;
        case QLMRecordSetKind::kAffaires: set = fGroup.GetAffairesSet(); break;
        case QLMRecordSetKind::kAffectations: set = fGroup.GetAffectationsSet(); break;
        case QLMRecordSetKind::kCategories: set = fGroup.GetCategoriesSet(); break;
        default: break;
        }
        if (!set || !set->HasResource(id))
            return false;
        set->GetResourceName(id, out);
        return true;
    }

private:
    QLMUserPreferences& fGroup;
};

// The reference lies in bytes 2 to 5 of the row. It is copied with memcpy because a row's bytes
// need not be aligned for a 32-bit read.
uint32_t ReferenceOf(const FacturesDataItem& item)
{
    uint32_t reference = 0;
    std::memcpy(&reference, item.Bytes() + 2, 4);
    return reference;
}

// The row is cleared first, so that the bytes outside the kind and the reference are the same in
// each row made here. ReferenceOf reads back what is written at byte 2.
FacturesDataItem DocumentRow(uint32_t reference)
{
    FacturesDataItem item;
    item.Clear();
    item.Set(FacturesDataItem::type, kFacturesDocumentRow);
    std::memcpy(item.Bytes() + 2, &reference, 4);
    return item;
}

// The one test for money still owed, shared by the totals and the quick filter. Quotes and
// delivery notes do not count, whatever their soldee field holds.
bool IsUnsettledInvoice(const FactureHeader& h) { return h.Get(H::etat) == kEtatFacture && !h.Get(H::soldee); }

bool HasText(const FactureHeader& h, const CPText<13>& field) { return !h.TextView(field).empty(); }

// The year and month by which the quick filter's period judges a document.
int32_t PeriodOf(const FactureHeader& h, bool useMonth)
{
    // Year and month become one number, so that periods compare across a new year: November 2023
    // is 2023 * 12 + 11 = 24287 and January 2024 is 24289. KeepQuickFiltered builds its bounds in
    // the same way. With useMonth the month is the document's own field, and the year is the one
    // YearOfNearestMonth finds for it from the date.
    const CPDate date = GetFactureDate(h);
    if (useMonth) {
        const int16_t month = h.Get(H::mois);
        return int32_t(uint16_t(YearOfNearestMonth(month, date))) * 12 + month;
    }
    const CPDateParts parts = CPGetDateParts(date);
    return int32_t(uint16_t(parts.year)) * 12 + parts.month;
}

// A date of 0 is an empty field, so two empty dates are not the same day.
bool SameDay(CPDate a, CPDate b) { return a != 0 && b != 0 && RecordCompareDays(a, b) == 0; }

// The stage whose file the open and print commands of that kind take (kind 0 the document's own, by its state; 1 to
// 3 its quote, delivery note, invoice) and that stage's number; stage 0 or an empty number: none to take.
std::pair<int16_t, ConstStringPtr> StageOf(const FactureHeader& h, int16_t kind)
{
    // For kind 0 the stage is the document's state, or 0 when that is none of the three. The
    // number returned for stage 0 means nothing, so callers test the stage first. It is a pointer
    // obtained from h, which must stay alive while the number is read.
    int16_t stage = kind;
    if (stage == 0)
        stage = h.Get(H::etat) >= kEtatDevis && h.Get(H::etat) <= kEtatFacture ? int16_t(h.Get(H::etat)) : 0;
    const ConstStringPtr number = stage == kEtatDevis         ? h.Text(H::no_devis)
                                  : stage == kEtatBonLivraison ? h.Text(H::no_bl)
                                                               : h.Text(H::numero);
    return {stage, number};
}

} // namespace

// What the search text was read as, examined once.
struct QLMUserFactures::Filter {
    bool hasDate = false;
    CPDate date = 0;
    bool hasNumber = false;
    double number = 0;
    bool isSigned = false;
    // An id of 0 means that the text is not the name of a record in that set, and Matches then
    // leaves the criterion out.
    ResID mode = 0, affaire = 0, affectation = 0, tiers = 0, compte = 0;
    Str255 text = {0};

    bool Matches(const FactureHeader& h) const
    {
        // The readings are alternatives: a text that was read as a date and matches no date goes
        // on to the amounts, the names and the plain text. The first hit is enough.
        if (hasDate) {
            if (SameDay(date, h.Get(H::date_devis)) || SameDay(date, h.Get(H::date_bl)) || SameDay(date, h.Get(H::date)))
                return true;
            const CPDate reminders[] = {h.Get(H::relance1), h.Get(H::relance2), h.Get(H::relance3)};
            // The count of reminders can pass 3 but there are three date fields, so it is clamped
            // before it bounds the loop. The dates beyond the count are not compared.
            const int16_t count = std::clamp<int16_t>(h.Get(H::relances), 0, 3);
            for (int16_t n = 0; n < count; ++n)
                if (SameDay(date, reminders[n]))
                    return true;
        }
        if (hasNumber) {
            for (double value : {h.Get(H::total_ht), h.Get(H::total_tva), h.Get(H::total_ttc)}) {
                // With a sign in the text the sign must agree: "-50" finds -50 and not 50. Without
                // one only the size counts, so "50" finds both. The tolerance below absorbs the
                // rounding of doubles.
                const double gap = isSigned ? value - number : std::fabs(value) - std::fabs(number);
                if (std::fabs(gap) < 0.0001)
                    return true;
            }
        }
        // Each id is the document's field of its own set.
        if ((mode && h.Get(H::mode) == mode) || (tiers && h.Get(H::client) == tiers) ||
            (affaire && h.Get(H::affaire) == affaire) || (affectation && h.Get(H::affectation) == affectation) ||
            (compte && h.Get(H::compte) == compte))
            return true;
        Str255 field;
        // The text may stand anywhere in these five fields, so "12" finds the number "F-2012".
        for (std::string_view view : {h.TextView(H::libelle), h.TextView(H::reference), h.TextView(H::no_devis),
                                      h.TextView(H::no_bl), h.TextView(H::numero)}) {
            CPSetPString(field, view);
            if (CPFindInPString(field, text, false) > 0)
                return true;
        }
        const int16_t month = h.Get(H::mois);
        // The month's name must equal the text as a whole; a part of it finds nothing. A month
        // outside 1 to 12 has no name to ask for.
        if (month >= 1 && month <= 12) {
            Str255 name;
            CPGetMonthName(month, name);
            if (CPEqualPStrings(name, text, true))
                return true;
        }
        return false;
    }
};

QLMUserFactures::QLMUserFactures(QLMUserPreferences& group, bool registered)
    : QLMUserModule(group, kModuleKind, kModuleId), fRegistered(registered)
{
    // Defaults go in before the group's settings are read over them. fKept then takes the starting
    // values, against which the later write-backs and Follow work, so it must come after the read.
    InitQLMUserFacturesPrefsDefaults(fPrefs);
    group.GetFacturesPrefs(fPrefs);
    fKept.Take(fPrefs);
    QLMFacturesSelMask::Init(fMask);
    QLMFacturesSelMask::Init(fFindMask);
    // Only a registered module takes the group's slot. An unregistered one also leaves the
    // settings alone when it is destroyed.
    if (fRegistered)
        QLMSetUserModule(group, QLMUserModuleSlot::kFactures, this);
    // Made last, since it is given this object and may ask it for anything set above.
    fHeader = std::make_unique<QLMUserFacturesHeader>(group, *this);
}

QLMUserFactures::~QLMUserFactures()
{
    // The header refers to this object, so it goes before the rest is taken down.
    fHeader.reset();
    SaveListState();
    if (fRegistered) {
        fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetFacturesPrefs, &QLMUserPreferences::SetFacturesPrefs, fPrefs);
        // The slot is emptied only if it still holds this module, so that another one registered
        // meanwhile stays in place.
        if (QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kFactures) == this)
            QLMSetUserModule(GetGroup(), QLMUserModuleSlot::kFactures, nullptr);
    }
    QLMFacturesSelMask::Dispose(fMask);
    QLMFacturesSelMask::Dispose(fFindMask);
}

void QLMUserFactures::Open(CPWindow* window, bool keepTitle)
{
    // The kept state is read into the group's totaux object before the base class opens the
    // window, because RestoreRows takes its rows from there.
    LoadListState();
    fHeader->Refresh();
    QLMUserModule::Open(window);
    if (fListView)
        fListView->ScrollToBottom();
    // Both sets feed the toolbar's menus: ListenToMessage calls FillToolbarMenus again when one of
    // them speaks.
    if (CPResourceSet* masks = GetGroup().FindGroupSet(CPFourCC("FSEL")))
        masks->AddListener(this, true);
    if (CPResourceSet* tiers = GetGroup().GetTiersSet())
        tiers->AddListener(this, true);
    FillToolbarMenus();
    if (!keepTitle && GetWindow()) {
        Str255 title, name;
        CPGetIndString(kTitleList, kTitleItem, title);
        GetGroup().GetFileName(name);
        CPReplaceParam(title, '1', name);
        SetOwnWindowTitle(title);
    }
}

// ---------------------------------------------------------------------------
// Row order

bool QLMUserFactures::ReadHeader(uint32_t reference, FactureHeader& out)
{
    // A header found in the cache is returned without asking the group. Whatever changes a
    // document must therefore replace, erase or clear its entry, or sorting and totals go on with
    // the old values. A failed read stores nothing, so a later call tries again.
    if (const auto found = fHeaders.find(reference); found != fHeaders.end()) {
        out = found->second;
        return true;
    }
    if (!GetGroup().ReadFactureHeader(reference, out))
        return false;
    fHeaders.emplace(reference, out);
    return true;
}

int QLMUserFactures::CompareRows(const FacturesDataItem& a, const FacturesDataItem& b)
{
    // Kinds 1 and 2 carry a reference and are compared by their documents. A row of any other kind
    // is placed by the number of its kind alone, which also keeps ReadHeader away from a reference
    // it does not have.
    const int kindA = a.Get(FacturesDataItem::type), kindB = b.Get(FacturesDataItem::type);
    if (kindA == 0 || kindA >= 3 || kindB == 0 || kindB >= 3)
        return kindA - kindB;
    const uint32_t refA = ReferenceOf(a), refB = ReferenceOf(b);
    // Of two rows for the same document, the group row comes before the document row. This is
    // settled before any header is read.
    if (refA == refB)
        return kindA == kindB ? 0 : (kindA == kFacturesGroupRow ? -1 : 1);
    FactureHeader ha, hb;
    // Cleared first because the answers of ReadHeader are not looked at: a document that cannot be
    // read compares as an empty one, and the order stays defined.
    ha.Clear();
    hb.Clear();
    ReadHeader(refA, ha);
    ReadHeader(refB, hb);
    GroupNames names(GetGroup());
    int16_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    // Each key has its own direction, applied by turning the sign of its result. The second key is
    // reached only when the first finds the two equal.
    GetSort(key1, ascending1, key2, ascending2);
    if (int r = CompareFactures(names, ha, names, hb, key1); r != 0)
        return ascending1 ? r : -r;
    if (int r = CompareFactures(names, ha, names, hb, key2); r != 0)
        return ascending2 ? r : -r;
    // Tie-breakers that no direction reverses: first the comparison by key 1, then the documents'
    // dataID. Two documents equal in the chosen keys thus keep the same order whichever way the
    // columns are sorted.
    if (int r = CompareFactures(names, ha, names, hb, 1); r != 0)
        return r;
    const uint32_t idA = ha.Get(H::header).Get(UserDataHeader::dataID);
    const uint32_t idB = hb.Get(H::header).Get(UserDataHeader::dataID);
    return idA < idB ? -1 : (idA > idB ? 1 : 0);
}

void QLMUserFactures::SortInto(std::vector<FacturesDataItem>& rows)
{
    // The comparison goes through the header cache, so callers refresh the headers first. Rows
    // that compare equal keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const FacturesDataItem& a, const FacturesDataItem& b) { return CompareRows(a, b) < 0; });
}

// Does not touch the totals or fAllShown. Rebuild and RestoreRows follow it with FinishRebuild;
// SetSort does not, since it puts the same rows back in another order.
void QLMUserFactures::ReplaceRows(const std::vector<FacturesDataItem>& rows)
{
    CPStackArrayLoad load(fRows);
    fRows.RemoveAllItems();
    if (!rows.empty())
        fRows.AppendItems(uint32_t(rows.size()), rows.data());
}

// The list must already be in the order of CompareRows, and the document's current header must be
// in the cache, or the search for the place goes astray. The row number returned counts from 1.
uint32_t QLMUserFactures::InsertDocumentRow(uint32_t reference)
{
    const FacturesDataItem row = DocumentRow(reference);
    return fRows.InsertSorted(row, this, [](const FacturesDataItem& a, const FacturesDataItem& b, uint32_t, void* context) {
        return int32_t(static_cast<QLMUserFactures*>(context)->CompareRows(a, b));
    });
}

// Removes one row at most and leaves totals and cache to the caller. OnSalesDocumentChanged calls
// it until it answers false.
bool QLMUserFactures::RemoveDocumentRow(uint32_t reference, uint32_t from)
{
    uint32_t row = 0;
    if (!FindRow(reference, row, from))
        return false;
    fRows.RemoveItemAt(row);
    return true;
}

bool QLMUserFactures::FindRow(uint32_t reference, uint32_t& outRow, uint32_t from) const
{
    // Each document stored or removed looks for its row, so that an import of
    // many documents, or its undo, walks the rows once a document: one tight
    // walk of the rows' bytes in place, each row read as one word whose kind
    // and reference bytes are set beside the document row's.
    static_assert(sizeof(FacturesDataItem) == sizeof(uint64_t));
    outRow = 0;
    const uint32_t count = fRows.GetCount();
    // Row 0 is no row, so a search starts at 1 or later. A start beyond the end, as after the
    // removal of the last row, finds nothing.
    if (from < 1 || from > count)
        return false;
    // Compares byte 0, the kind, and bytes 2 to 5, the reference. Byte 1 and bytes 6 and 7 are
    // masked out, so what they hold cannot hide a match. Should the layout of a row change, this
    // table and ReferenceOf must change with it.
    constexpr uint8_t kKindAndReference[sizeof(uint64_t)] = {0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    uint64_t mask = 0, wanted = 0;
    std::memcpy(&mask, kKindAndReference, sizeof mask);
    // The row looked for is built by DocumentRow and loaded in the same way as the stored ones, so
    // the comparison does not depend on the machine's byte order.
    std::memcpy(&wanted, DocumentRow(reference).Bytes(), sizeof wanted);
    wanted &= mask;
    // The lock holds the rows' block in place while the raw pointer is used; nothing in this
    // function may add or remove a row.
    CPHandleLock lock(fRows.GetHandle());
    const char* rows = lock.GetPtr();
    const auto matches = [&](uint32_t index) {
        uint64_t row = 0;
        std::memcpy(&row, rows + size_t(index - 1) * sizeof row, sizeof row);
        return (row & mask) == wanted;
    };
    // Eight rows at a time with no branch between them (the compiler makes
    // one vector compare of them), then the one that matched.
    constexpr uint32_t kBlock = 8;
    uint32_t index = from;
    // The condition holds while at least 8 rows remain. When the blocks end exactly at the last
    // row, index is count + 1 and the unsigned sum wraps back to 0, which ends the loop.
    for (; count - index + 1 >= kBlock; index += kBlock) {
        bool any = false;
        for (uint32_t k = 0; k < kBlock; ++k)
            any |= matches(index + k);
        // A block with a match leaves index at its first row, so that the loop below finds the
        // exact row within it. Without a match that loop looks at the last rows, fewer than 8.
        if (any)
            break;
    }
    for (; index <= count; ++index)
        if (matches(index)) {
            outRow = index;
            return true;
        }
    return false;
}

bool QLMUserFactures::FindRow(uint32_t reference, uint32_t& outRow) const { return FindRow(reference, outRow, 1); }

// The search starts after ioRow, and ioRow moves only on success. Group rows and documents whose
// header cannot be read are stepped over. Since the position is a row number, rows must not be
// added or removed between two calls.
bool QLMUserFactures::GetNextDocumentRow(FactureHeader& outHeader, uint32_t& outReference, uint32_t& ioRow)
{
    for (uint32_t row = ioRow + 1; row <= fRows.GetCount(); ++row) {
        FacturesDataItem item;
        fRows.GetItem(row, item);
        if (item.Get(FacturesDataItem::type) != kFacturesDocumentRow || !ReadHeader(ReferenceOf(item), outHeader))
            continue;
        outReference = ReferenceOf(item);
        ioRow = row;
        return true;
    }
    return false;
}

bool QLMUserFactures::GetFirstDocumentRow(FactureHeader& outHeader, uint32_t& outReference, uint32_t& outRow)
{
    outRow = 0;
    return GetNextDocumentRow(outHeader, outReference, outRow);
}

// ---------------------------------------------------------------------------
// Totals

void QLMUserFactures::AddToTotals(const FactureHeader& h, double sign)
{
    // The sign is 1 or -1. A document must be taken out with the header it was put in with, or the
    // sums drift; OnSalesDocumentChanged therefore subtracts with the old header and adds with the
    // new one. The number of documents is kept by the callers.
    fTotals.ht += sign * h.Get(H::total_ht);
    fTotals.tva += sign * h.Get(H::total_tva);
    fTotals.ttc += sign * h.Get(H::total_ttc);
    if (IsUnsettledInvoice(h)) {
        // The sum is made in signed 64 bits, so that -1 can be added to an unsigned counter.
        fTotals.unsettled = uint32_t(int64_t(fTotals.unsettled) + int64_t(sign));
        fTotals.due += sign * h.Get(H::solde);
    }
}

// Starts again from zero over the rows shown, which also drops the rounding left by many additions
// and subtractions of doubles. Documents whose header cannot be read are not counted.
void QLMUserFactures::RecomputeTotals()
{
    fTotals = {};
    FactureHeader header;
    uint32_t reference = 0, row = 0;
    for (bool more = GetFirstDocumentRow(header, reference, row); more;
         more = GetNextDocumentRow(header, reference, row)) {
        ++fTotals.count;
        AddToTotals(header, 1);
    }
}

// Any of the pointers may be null when the caller has no use for that figure. The values are the
// running ones, so nothing is read here.
uint32_t QLMUserFactures::GetDisplayedTotals(double* outHT, double* outTTC, uint32_t* outUnsettled,
                                             double* outDue) const
{
    if (outHT)
        *outHT = fTotals.ht;
    if (outTTC)
        *outTTC = fTotals.ttc;
    if (outUnsettled)
        *outUnsettled = fTotals.unsettled;
    if (outDue)
        *outDue = fTotals.due;
    return fTotals.count;
}

void QLMUserFactures::SelectionChanged() { BroadcastMessage(kQLMFacturesMessage, kFacturesSelectionChanged, nullptr); }
void QLMUserFactures::CommandsChanged() { BroadcastMessage(kQLMFacturesMessage, kFacturesSelectionChanged, nullptr); }

// ---------------------------------------------------------------------------
// Rebuild

void QLMUserFactures::Clear()
{
    // Rows, hidden rows and totals go together, so that no sum stays without its rows. The cached
    // headers are kept.
    fRows.RemoveAllItems();
    fHiddenRows.RemoveAllItems();
    fTotals = {};
    QLMUserModule::ClearAccounts();
}

void QLMUserFactures::KeepQuickFiltered(std::vector<FacturesDataItem>& out)
{
    const QLMFacturesQuickFilter& q = fQuickFilter;
    const CPDate now = CPGetCurrentDate();
    // An end makes a range, and both its year and month must be given. Without an end a start
    // alone stands for that one month.
    const bool range = q.toYear != 0 && q.toMonth != 0;
    const bool single = !range && q.fromYear != 0 && q.fromMonth != 0;
    const int32_t from = int32_t(q.fromYear) * 12 + q.fromMonth, to = int32_t(q.toYear) * 12 + q.toMonth;
    FactureHeader h;
    uint32_t reference = 0;
    for (bool more = GetGroup().GetFirstFactureHeader(h, reference); more;
         more = GetGroup().GetNextFactureHeader(h, reference)) {
        fHeaders.insert_or_assign(reference, h);
        const uint8_t etat = h.Get(H::etat);
        // Kinds 1 and 2 go by the number and not by the present stage: an invoice that still
        // carries its quote's number passes as a quote. Kind 3 asks for the state of an invoice.
        if ((q.kind == 1 && (etat == 0 || !HasText(h, H::no_devis))) ||
            (q.kind == 2 && ((etat != 2 && etat != 3) || !HasText(h, H::no_bl))) || (q.kind == 3 && etat != 3))
            continue;
        // Only invoices are held to this; quotes and delivery notes pass.
        if (q.quotedOnly && etat == kEtatFacture && !HasText(h, H::no_devis))
            continue;
        if (range || single) {
            const int32_t at = PeriodOf(h, q.useMonth);
            // Both ends belong to the range. From November 2023 (24287) to February 2024 (24290),
            // a document of January 2024 (24289) stays.
            if (range ? (at < from || at > to) : at != from)
                continue;
        }
        // When both flags are set unpaid wins and the due date is not looked at. Overdue alone
        // asks for an unsettled invoice whose due date lies before the present date.
        if (q.unpaid ? !IsUnsettledInvoice(h) : (q.overdue && !(IsUnsettledInvoice(h) && now > h.Get(H::echeance))))
            continue;
        if (q.client != 0 && h.Get(H::client) != q.client)
            continue;
        // The lines are not in the header, so this test reads the whole document. It stands last
        // so that only documents that passed the others pay for it.
        if (q.article != 0) {
            QLMUserFacture document;
            if (!GetGroup().ReadFacture(reference, document) ||
                std::none_of(document.lignes.begin(), document.lignes.end(), [&](const LigneFacture& l) {
                    return l.Get(LigneFacture::article) == q.article;
                }))
                continue;
        }
        out.push_back(DocumentRow(reference));
    }
}

void QLMUserFactures::KeepSearched(std::vector<FacturesDataItem>& out)
{
    Filter f;
    CPCopyPString(fSearchText, f.text);
    const std::string_view text(reinterpret_cast<const char*>(f.text + 1), f.text[0]);
    const bool digit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A date needs a digit and a slash: "2024" alone is tried as a number, not as a date. The last
    // test refuses a conversion that gave an empty date.
    f.hasDate = digit && text.find('/') != std::string_view::npos && CPPStringToDate(f.text, f.date, false) && f.date != 0;
    f.hasNumber = digit && CPPStringToNumber(f.text, f.number);
    f.isSigned = text.find_first_of("+-") != std::string_view::npos;
    QLMUserPreferences& group = GetGroup();
    // The names are looked up once here, so that Matches compares ids for each document. The whole
    // text must be the record's name.
    auto idIn = [&](CPResourceSet* set) { return set && set->HasNamedResource(f.text) ? set->GetIdOfName(f.text) : ResID(0); };
    f.mode = idIn(group.GetModesSet());
    f.affaire = idIn(group.GetAffairesSet());
    f.affectation = idIn(group.GetAffectationsSet());
    f.tiers = idIn(group.GetTiersSet());
    f.compte = idIn(group.GetRudavarSet());
    FactureHeader h;
    uint32_t reference = 0;
    for (bool more = group.GetFirstFactureHeader(h, reference); more; more = group.GetNextFactureHeader(h, reference)) {
        fHeaders.insert_or_assign(reference, h);
        if (f.Matches(h))
            out.push_back(DocumentRow(reference));
    }
}

bool QLMUserFactures::KeepMasked(std::vector<FacturesDataItem>& out)
{
    QLMUserPreferences& group = GetGroup();
    const CPDataFormat format = CPNativeDataFormat();
    // The mask is turned into its written criteria once, and each header is then tested against
    // them. If that fails the answer is false, and Rebuild leaves the rows as they are.
    Handle written = nullptr;
    if (!QLMFacturesSelMask::WriteCriteria(fMask, written, format, group))
        return false;
    CPStackHandle stream(written);
    // In this list's mask the version field carries the mode in which the selection meets the rows
    // already shown. ApplySelectionMask takes care to preserve it.
    fLastMaskMode = fMask.Get(QLMFacturesSelMask::version);
    auto matches = [&](const FactureHeader& h) { return MatchesFacturesSelection(group, h, stream.GetHandle(), format); };
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    // Refreshes the cache from the stored documents as it goes. With skipShown a document already
    // in the list is left out, since mode 3 has copied its row beforehand.
    auto everyStored = [&](bool skipShown) {
        for (bool more = group.GetFirstFactureHeader(h, reference); more;
             more = group.GetNextFactureHeader(h, reference)) {
            fHeaders.insert_or_assign(reference, h);
            uint32_t shown = 0;
            if (matches(h) && !(skipShown && FindRow(reference, shown)))
                out.push_back(DocumentRow(reference));
        }
    };
    // Mode 2 keeps the shown documents that match, and 4 those that do not. Mode 3 adds matching
    // documents to the rows shown. Any other mode starts afresh from the stored documents. With 10
    // rows shown of which 4 match, mode 2 leaves 4 and mode 4 leaves 6.
    switch (fLastMaskMode) {
    case 2:
    case 4:
        for (bool more = GetFirstDocumentRow(h, reference, row); more; more = GetNextDocumentRow(h, reference, row))
            if (matches(h) == (fLastMaskMode == 2))
                out.push_back(DocumentRow(reference));
        break;
    case 3:
        for (uint32_t n = 1; n <= fRows.GetCount(); ++n) {
            FacturesDataItem item;
            fRows.GetItem(n, item);
            out.push_back(item);
        }
        everyStored(true);
        break;
    default: everyStored(false); break;
    }
    return true;
}

void QLMUserFactures::Rebuild()
{
    std::vector<FacturesDataItem> rows;
    // The pending flags are tested before fAllShown, since a quick filter or a search can start
    // while everything is shown. Each is cleared when served, so the next Rebuild does not apply
    // it again and falls back to all documents or to the mask.
    if (fQuickFilterPending) {
        KeepQuickFiltered(rows);
        fQuickFilterPending = false;
    } else if (fSearchPending) {
        fSearchPending = false;
        KeepSearched(rows);
    } else if (fAllShown) {
        FactureHeader h;
        uint32_t reference = 0;
        for (bool more = GetGroup().GetFirstFactureHeader(h, reference); more;
             more = GetGroup().GetNextFactureHeader(h, reference)) {
            fHeaders.insert_or_assign(reference, h);
            rows.push_back(DocumentRow(reference));
        }
    } else if (!KeepMasked(rows)) {
        // Without criteria the current rows and totals stay, and no message is sent.
        return;
    }
    SortInto(rows);
    ReplaceRows(rows);
    FinishRebuild();
}

void QLMUserFactures::FinishRebuild()
{
    // Judged by the numbers and not by the filter used: a search that happens to find each of the
    // group's documents counts as showing all. SaveListState then keeps no rows, and commands
    // meant for a limited list are disabled.
    fAllShown = fRows.GetCount() == GetGroup().CountFactures();
    RecomputeTotals();
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleAccountsLoaded, nullptr);
}

// ---------------------------------------------------------------------------
// Filters

void QLMUserFactures::ShowAll()
{
    fAllShown = true;
    Rebuild();
}

void QLMUserFactures::ApplySelectionMask(const QLMFacturesSelMask& mask)
{
    fAllShown = false;
    // The mode belongs to the list and not to the criteria, so it is saved before the copy and put
    // back after it. The version field of the mask given is ignored.
    const int16_t mode = fMask.Get(QLMFacturesSelMask::version);
    QLMFacturesSelMask::CopyFrom(fMask, mask);
    fMask.Set(QLMFacturesSelMask::version, mode);
    Rebuild();
}

// An unknown id, or a group without that set, changes nothing. The stored mask replaces the
// current one whole, its mode included, unlike in ApplySelectionMask.
void QLMUserFactures::ApplyStoredMask(ResID id)
{
    auto* masks = dynamic_cast<QLMUserFacturesSelSet*>(GetGroup().FindGroupSet(CPFourCC("FSEL")));
    if (!masks || !masks->HasResource(id))
        return;
    QLMFacturesSelMask read;
    QLMFacturesSelMask::Init(read);
    masks->ReadRecord(id, read);
    // The old lists are released before the plain assignment overwrites them. After it fMask holds
    // the lists of read, which is why read is not disposed of here.
    QLMFacturesSelMask::Dispose(fMask);
    fMask = read; // takes the lists read
    fAllShown = false;
    Rebuild();
}

// The mask is copied in either case; the answer tells whether the list is limited at present. A
// quick filter or a search also gives true, although the mask did not choose those rows.
bool QLMUserFactures::GetCurrentMask(QLMFacturesSelMask& out) const
{
    QLMFacturesSelMask::CopyFrom(out, fMask);
    return !fAllShown;
}

void QLMUserFactures::SetQuickFilter(const QLMFacturesQuickFilter& filter)
{
    fQuickFilter = filter;
    fQuickFilterPending = true;
    Rebuild();
}

void QLMUserFactures::SetSearchText(ConstStringPtr text)
{
    // An empty text ends the search and brings all documents back.
    if (text[0] == 0) {
        ShowAll();
    } else {
        CPCopyPString(text, fSearchText);
        // Cut by shortening the length byte: a text of 40 bytes keeps its first 32. KeepSearched
        // sees only these.
        fSearchText[0] = uint8_t(std::min<size_t>(fSearchText[0], kSearchLength));
        fSearchPending = true;
        Rebuild();
    }
    if (fListView)
        fListView->RefreshAll();
}

void QLMUserFactures::ShowWithMask()
{
    // The dialog works on a copy, so cancelling leaves the current mask as it was.
    QLMFacturesSelMaskCopy copy(fMask);
    Str255 title;
    CPGetIndString(kMaskTitles, kShowTitle, title);
    if (QLMRunFacturesSelMaskDialog(GetGroup(), title, copy.mask, false))
        ApplySelectionMask(copy.mask);
}

void QLMUserFactures::Find()
{
    QLMFacturesSelMaskCopy copy(fFindMask);
    Str255 title;
    CPGetIndString(kMaskTitles, kFindTitle, title);
    if (QLMRunFacturesSelMaskDialog(GetGroup(), title, copy.mask, false))
        FindFirst(copy.mask);
}

void QLMUserFactures::FindFirst(const QLMFacturesSelMask& mask)
{
    // Kept apart from fMask, so that finding a document does not change which ones are shown. The
    // flag set next enables the command that finds the next one.
    QLMFacturesSelMask::CopyFrom(fFindMask, mask);
    fHasFindMask = true;
    FindNext(-1);
}

void QLMUserFactures::FindNext(int32_t line)
{
    const CPDataFormat format = CPNativeDataFormat();
    Handle written = nullptr;
    if (!QLMFacturesSelMask::WriteCriteria(fFindMask, written, format, GetGroup())) {
        CPBeep();
        return;
    }
    CPStackHandle stream(written);
    FactureHeader h;
    uint32_t reference = 0;
    uint32_t row = line < 0 ? 0 : uint32_t(line) + 1;
    while (GetNextDocumentRow(h, reference, row)) {
        if (MatchesFacturesSelection(GetGroup(), h, stream.GetHandle(), format)) {
            SelectRow(row);
            return;
        }
    }
    // The search ends at the last row and does not start again from the top. The selection stays
    // where it was.
    CPBeep();
}

// ---------------------------------------------------------------------------
// Selection

void QLMUserFactures::SelectRow(uint32_t row)
{
    if (!fListView)
        return;
    // The view counts lines from 0 and the rows count from 1, hence the subtraction.
    fListView->SelectOneLine(int32_t(row) - 1);
    fListView->ShowSelection();
}

bool QLMUserFactures::SelectDocument(uint32_t reference)
{
    uint32_t row = 0;
    if (!FindRow(reference, row))
        return false;
    SelectRow(row);
    return true;
}

bool QLMUserFactures::HasSelection() const
{
    int32_t line = 0;
    return fListView && fListView->FirstSelectedLine(line);
}

bool QLMUserFactures::HasOneSelectedLine() const { return fListView && fListView->HasOneSelectedLine(); }

// ---------------------------------------------------------------------------
// The group's changes

void QLMUserFactures::AddDocument(uint32_t reference, const FactureHeader& header)
{
    uint32_t row = 0;
    // A document already listed is not inserted again and its totals are not added twice; it is
    // only selected. This makes a second call for the same document harmless.
    if (!FindRow(reference, row)) {
        CPStackArrayLoad load(fRows);
        // Put in the cache before the insertion, because CompareRows places the new row by this
        // header.
        fHeaders.insert_or_assign(reference, header);
        row = InsertDocumentRow(reference);
        ++fTotals.count;
        AddToTotals(header, 1);
    }
    if (row != 0)
        SelectRow(row);
    else
        SelectDocument(reference);
}

// The header must be the one the totals were made with, as it is subtracted for each row removed.
void QLMUserFactures::RemoveDocument(uint32_t reference, const FactureHeader& header)
{
    // A row listed twice goes too; the rows before the first are not looked at again.
    for (uint32_t from = 1;;) {
        CPStackArrayLoad load(fRows);
        uint32_t row = 0;
        if (!FindRow(reference, row, from))
            break;
        fRows.RemoveItemAt(row);
        // After the removal the next row has moved up to this number, so the search goes on from
        // the same place and not from the one after it.
        from = row;
        --fTotals.count;
        AddToTotals(header, -1);
    }
    // Erased even when no row was found, so that a later document with this reference is not
    // judged by an old header.
    fHeaders.erase(reference);
}

void QLMUserFactures::OnSalesDocumentAdded(uint32_t reference, const QLMUserFacture& facture)
{
    AddDocument(reference, facture.header);
    QLMUserModule::OnSalesDocumentAdded(reference, facture);
}

void QLMUserFactures::OnSalesDocumentChanged(uint32_t reference, const QLMUserFacture& before,
                                             const QLMUserFacture& after)
{
    {
        // The load covers the removal and the insertion and ends with this block, before the row
        // is selected.
        CPStackArrayLoad load(fRows);
        bool had = false;
        while (RemoveDocumentRow(reference)) {
            had = true;
            AddToTotals(before.header, -1);
        }
        // The order matters: the old row is gone and the new header is in the cache before the row
        // is inserted, since a change of date or number can move it elsewhere in the list.
        fHeaders.insert_or_assign(reference, after.header);
        InsertDocumentRow(reference);
        AddToTotals(after.header, 1);
        // A document that was hidden by a filter appears once it is changed, and then counts as
        // one more.
        if (!had)
            ++fTotals.count;
    }
    SelectDocument(reference);
    QLMUserModule::OnSalesDocumentChanged(reference, before, after);
}

void QLMUserFactures::OnSalesDocumentDeleted(uint32_t reference, const QLMUserFacture& facture)
{
    RemoveDocument(reference, facture.header);
    QLMUserModule::OnSalesDocumentDeleted(reference, facture);
}

// Brings a single document into the list whatever the filter. One that is already listed is left
// alone and not selected again.
void QLMUserFactures::ShowDocument(uint32_t reference)
{
    uint32_t row = 0;
    QLMUserFacture document;
    if (!FindRow(reference, row) && GetGroup().ReadFacture(reference, document))
        AddDocument(reference, document.header);
}

void QLMUserFactures::HideDocument(uint32_t reference)
{
    uint32_t row = 0;
    QLMUserFacture document;
    if (!FindRow(reference, row) || !GetGroup().ReadFacture(reference, document))
        return;
    RemoveDocument(reference, document.header);
    // The list now lacks a stored document, so it counts as limited and its rows are worth
    // keeping.
    fAllShown = false;
}

void QLMUserFactures::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&GetGroup())) {
        // The whole cache goes rather than one entry, and headers are read again when next needed.
        // Without this ReadHeader would go on giving the header from before the change.
        if (subCode == kUserFactureAdded || subCode == kUserFactureChanged || subCode == kUserFactureDeleting)
            fHeaders.clear();
        // The group's new settings are brought together with those of this list through fKept,
        // instead of simply replacing them.
        if (const QLMUserFacturesPrefs* prefs = QLMUserMessageData(subCode, data).FacturesPrefs())
            fPrefs = fKept.Follow(fPrefs, *prefs);
    }
    // The saved selections and the clients the pull-downs list.
    if (broadcaster && (broadcaster == static_cast<CPBroadcaster*>(GetGroup().FindGroupSet(CPFourCC("FSEL"))) ||
                        broadcaster == static_cast<CPBroadcaster*>(GetGroup().GetTiersSet())))
        FillToolbarMenus();
    // The two subcodes open and close a load on the rows, so they must come in pairs.
    if (code == CPFourCC("CPTE") && subCode == 20)
        fRows.BeginLoad();
    else if (code == CPFourCC("CPTE") && subCode == 21)
        fRows.EndLoad();
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Sort and preferences

void QLMUserFactures::GetSort(int16_t& key1, bool& ascending1, int16_t& key2, bool& ascending2) const
{
    key1 = fPrefs.Get(QLMUserFacturesPrefs::classement1);
    key2 = fPrefs.Get(QLMUserFacturesPrefs::classement2);
    ascending1 = fPrefs.Get(QLMUserFacturesPrefs::ascendant1) != 0;
    ascending2 = fPrefs.Get(QLMUserFacturesPrefs::ascendant2) != 0;
}

void QLMUserFactures::SetSort(int16_t key1, bool ascending1, int16_t key2, bool ascending2)
{
    // Changes are made on a copy and given to fPrefs in one step. That has to happen before the
    // sort, since CompareRows gets its keys from fPrefs through GetSort.
    QLMUserFacturesPrefs prefs = fPrefs;
    prefs.Set(QLMUserFacturesPrefs::classement1, key1);
    prefs.Set(QLMUserFacturesPrefs::ascendant1, uint8_t(ascending1));
    prefs.Set(QLMUserFacturesPrefs::classement2, key2);
    prefs.Set(QLMUserFacturesPrefs::ascendant2, uint8_t(ascending2));
    fPrefs = prefs;
    {
        CPPushCursor(2);
        // The rows are taken out, sorted and put back, with no new selection of documents, so a
        // filter stays in force and the totals need no new sum.
        std::vector<FacturesDataItem> rows(fRows.GetCount());
        for (uint32_t n = 1; n <= fRows.GetCount(); ++n)
            fRows.GetItem(n, rows[n - 1]);
        SortInto(rows);
        ReplaceRows(rows);
        CPPopCursor();
    }
    // The settings reach the group after the list is in its new order, and the message to the
    // listeners comes last.
    SetDisplayPrefs(prefs);
    BroadcastMessage(kQLMFacturesMessage, kFacturesSortChanged, &fPrefs);
}

void QLMUserFactures::SetDisplayPrefs(const QLMUserFacturesPrefs& prefs)
{
    // What the list changed, over the settings as the group holds them now: the editors take numbers meanwhile.
    fPrefs = prefs;
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetFacturesPrefs, &QLMUserPreferences::SetFacturesPrefs, prefs);
}

DeviseCode QLMUserFactures::GetCurrency() const { return fPrefs.Get(QLMUserFacturesPrefs::devise); }

void QLMUserFactures::SetCurrency(DeviseCode code)
{
    // Changes this list's settings only. They reach the group with the next write-back, in
    // SetDisplayPrefs or, for a registered module, in the destructor.
    fPrefs.Set(QLMUserFacturesPrefs::devise, code);
    QLMUserModule::SetCurrency(code);
}

void QLMUserFactures::SetColorMode(uint8_t mode)
{
    QLMUserFacturesPrefs prefs = fPrefs;
    prefs.Set(QLMUserFacturesPrefs::colorMode, mode);
    SetDisplayPrefs(prefs);
    BroadcastMessage(kQLMFacturesMessage, kFacturesLookChanged, &fPrefs);
}

void QLMUserFactures::SetPrintSettings(uint8_t breaks1, uint8_t breaks2, int16_t font, int16_t size)
{
    QLMUserFacturesPrefs prefs = fPrefs;
    prefs.Set(QLMUserFacturesPrefs::printRupture1, breaks1);
    prefs.Set(QLMUserFacturesPrefs::printRupture2, breaks2);
    prefs.Set(QLMUserFacturesPrefs::printFont, font);
    prefs.Set(QLMUserFacturesPrefs::printSize, size);
    SetDisplayPrefs(prefs);
    BroadcastMessage(kQLMFacturesMessage, kFacturesPrintChanged, &fPrefs);
}

// ---------------------------------------------------------------------------
// Kept rows

void QLMUserFactures::LoadListState()
{
    CPResourceSet* prefs = GetGroup().GetPreferencesSet();
    QLMUserTotaux* totaux = GetGroup().GetTotaux();
    if (!prefs || !totaux || !prefs->HasResource(kQLMFacturesListStateId))
        return;
    try {
        CPDataFormat format;
        // The format stored with the record is passed on to the reading, so a record written with
        // another byte order than this machine's can be read.
        const std::vector<unsigned char> bytes = prefs->ReadStoredResource(kQLMFacturesListStateId, format);
        CPHandleStream stream(CPNewHandleWithData(bytes.data(), bytes.size()), true);
        stream.SetMarker(0, kCPFromStart);
        totaux->ReadFromStream(stream, &format);
    } catch (...) {
        // A damaged record: the display starts from its default.
    }
}

void QLMUserFactures::SaveListState()
{
    CPResourceSet* prefs = GetGroup().GetPreferencesSet();
    QLMUserTotaux* totaux = GetGroup().GetTotaux();
    // A set that cannot be edited is left alone, so opening a group for reading writes nothing to
    // it.
    if (!prefs || !totaux || !prefs->IsEditable())
        return;
    try {
        // A list that shows every document keeps nothing: the next visit shows every document then, those stored
        // since (a run killed meanwhile) included. A limited one keeps its rows as they are now, the display left
        // or not (the kept rows were taken when it started).
        if (fAllShown) {
            if (prefs->HasResource(kQLMFacturesListStateId))
                prefs->DeleteResource(kQLMFacturesListStateId);
            return;
        }
        // Brings the rows into the totaux object first, since that object is what gets written
        // below.
        StoreRows();
        const CPDataFormat format = prefs->GetDataFormat();
        CPHandleStream stream;
        totaux->WriteToStream(stream, &format);
        std::vector<unsigned char> bytes(stream.GetLength());
        // Writing left the marker at the end of the stream; without this step the read that
        // follows would get no bytes.
        stream.SetMarker(0, kCPFromStart);
        uint32_t count = uint32_t(bytes.size());
        stream.Read(bytes.data(), count);
        // An existing record is overwritten in place, so that its id and name stay. The name is
        // given only when it is first stored.
        if (prefs->HasResource(kQLMFacturesListStateId)) {
            prefs->WriteResourceRaw(kQLMFacturesListStateId, format, bytes.data(), int32_t(bytes.size()));
        } else {
            Str255 name;
            CPUTF8StringToPString("Sélection des factures", name);
            prefs->StoreNewResource(kQLMFacturesListStateId, format, name, bytes.data(), int32_t(bytes.size()), nullptr);
        }
    } catch (...) {
        // Run from the destructor: a list state that cannot be written is lost, the group is not.
    }
}

void QLMUserFactures::StoreRows()
{
    QLMUserTotaux* totaux = GetGroup().GetTotaux();
    if (!totaux)
        return;
    CPArray_T<FacturesDataItem> rows;
    for (uint32_t n = 1; n <= fRows.GetCount(); ++n) {
        FacturesDataItem item;
        fRows.GetItem(n, item);
        rows.AddItem(item);
    }
    // Appended to an earlier visit's rows, both would come back together.
    totaux->ReplaceSalesListRows(rows);
}

// Gives false when there are no kept rows to take, and the list is then unchanged. The rows come
// back in the order they were stored, without a new sort.
bool QLMUserFactures::RestoreRows()
{
    QLMUserTotaux* totaux = GetGroup().GetTotaux();
    CPArray_T<FacturesDataItem> kept;
    if (!totaux || !totaux->TakeSalesListRows(kept))
        return false;
    std::vector<FacturesDataItem> rows;
    for (uint32_t n = 1; n <= kept.GetCount(); ++n) {
        FacturesDataItem item;
        kept.GetItem(n, item);
        FactureHeader h;
        // Documents that can no longer be read or are marked deleted since the rows were kept drop
        // out here. Rows of other kinds have no document to test and are kept.
        if (item.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
            (!ReadHeader(ReferenceOf(item), h) || h.Get(H::header).Get(UserDataHeader::deleted)))
            continue;
        rows.push_back(item);
    }
    ReplaceRows(rows);
    // Counts again what is shown, because rows may have dropped out or documents been added since
    // the rows were stored.
    FinishRebuild();
    return true;
}

// ---------------------------------------------------------------------------
// Commands and elements

bool QLMUserFactures::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The first row of the table whose range holds the command decides, so the order matters if
    // ranges overlap. Commands outside the table go to the base class.
    for (const QLMFacturesCommandRow& row : QLMFacturesCommandRows()) {
        if (command < row.first || command > row.last)
            continue;
        switch (row.enabled) {
        case QLMFacturesEnabled::kNever: enabled = false; break;
        case QLMFacturesEnabled::kAlways: enabled = true; break;
        case QLMFacturesEnabled::kSelection: enabled = HasSelection(); break;
        case QLMFacturesEnabled::kOneSelected: enabled = HasOneSelectedLine(); break;
        case QLMFacturesEnabled::kClipboard: enabled = CPHasClipboardData(CPFourCC("TEXT")); break;
        case QLMFacturesEnabled::kFound: enabled = fHasFindMask; break;
        case QLMFacturesEnabled::kLimited: enabled = !fAllShown; break;
        // The open and print commands share this line: 6107 - 6105 = 2 and 6111 - 6105 = 6, which
        // is 2 modulo 4, so both ask about kind 2. It must agree with the kinds that DoCommand
        // computes.
        case QLMFacturesEnabled::kStage: enabled = SelectionHasStage(int16_t((command - kFirstOpenCommand) % 4)); break;
        }
        // Here the base class is asked for the mark only. Its answer on enabling goes into a local
        // variable, so that the table's stands.
        if (command == 2023) {
            bool baseEnabled = true;
            QLMUserModule::GetCommandStatus(command, baseEnabled, marked);
        }
        return true;
    }
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

// True means that the command was taken, not that it achieved something: a refused dialog or an
// empty selection gives true as well. What is not taken here goes to the base class.
bool QLMUserFactures::DoCommand(CPCommandID command)
{
    switch (command) {
    case kClearCommand: DeleteSelection(); return true;
    case kCopyCommand: CopySelection(); return true;
    case kPasteCommand: PostAction(std::make_unique<QLMUserFacturesPasteAction>(*this)); return true;
    case kImportCommand: AskImportFile(); return true;
    case kExportCommand: ExportWithDialog(); return true;
    case kExportDropBoxCommand: PostAction(std::make_unique<QLMUserFacturesExportDropBoxAction>(*this)); return true;
    case kShopOrdersCommand: QLMImportGroupShopOrders(GetGroup(), this); return true;
    case kSelectAllCommand:
        if (fListView)
            fListView->SelectAllLines(true);
        return true;
    case kAddCommand: PostAction(std::make_unique<QLMUserFacturesAddFactureAction>(*this)); return true;
    case kEditCommand: PostAction(std::make_unique<QLMUserFacturesEditFactureAction>(*this)); return true;
    case kDuplicateCommand: PostAction(std::make_unique<QLMUserFacturesDuplicateAction>(*this)); return true;
    case kDivideCommand: PostAction(std::make_unique<QLMUserFacturesDivideAction>(*this)); return true;
    case kHideCommand:
        // The Option key is read now, when the command is given, and passed on to the action as a
        // plain value.
        PostAction(std::make_unique<QLMUserFacturesHideAction>(*this, (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0));
        return true;
    case kGenerateCommand: PostAction(std::make_unique<QLMUserFacturesGenerateOperationAction>(*this)); return true;
    case kSetEnclosureCommand: PostAction(std::make_unique<QLMUserFacturesSetEnclosureAction>(*this)); return true;
    case kShowEnclosureCommand: PostAction(std::make_unique<QLMUserFacturesShowEnclosureAction>(*this)); return true;
    case kOpenEnclosureCommand: PostAction(std::make_unique<QLMUserFacturesOpenEnclosureAction>(*this)); return true;
    case kRemoveEnclosureCommand:
        PostAction(std::make_unique<QLMUserFacturesRemoveEnclosureAction>(*this));
        return true;
    case kShowNoteCommand: PostAction(std::make_unique<QLMUserFacturesShowNoteAction>(*this)); return true;
    case kRemoveNoteCommand: PostAction(std::make_unique<QLMUserFacturesRemoveNoteAction>(*this)); return true;
    case kRemindersCommand: GenerateReminders(); return true;
    case kMailCommand: SendDocumentsByMail(); return true;
    // The search goes on after the first selected line. With nothing selected there is no starting
    // point, and nothing happens.
    case kFindNextCommand: {
        int32_t line = 0;
        if (fListView && fListView->FirstSelectedLine(line))
            FindNext(line);
        return true;
    }
    case kShowAllCommand: ShowAll(); return true;
    case kShowWithMaskCommand: ShowWithMask(); return true;
    case kFindCommand: Find(); return true;
    case kUnpaidCommand:
    case kUnpaidCommand + 1:
    case kUnpaidRemindedCommand:
    case kUnpaidNotRemindedCommand:
    case kDeliveryNotesCommand:
    case kInvoicesCommand: ApplyPresetMask(command); return true;
    default: break;
    }
    // The menus' commands get their turn after the single commands above and before the ranges
    // below, so a command they accept does not reach the range tests.
    if (DoPopUpCommand(command))
        return true;
    if (command >= kQuotesCommand && command <= kRefusedQuotesCommand) {
        ApplyPresetMask(command);
        return true;
    }
    if (command >= kFirstOpenCommand && command <= kLastOpenCommand) {
        OpenDocumentFiles(int16_t(command - kFirstOpenCommand), false);
        return true;
    }
    if (command >= kFirstPrintCommand && command <= kLastPrintCommand) {
        OpenDocumentFiles(int16_t(command - kFirstPrintCommand), true);
        return true;
    }
    if (command >= kFirstFolderCommand && command <= kLastFolderCommand) {
        ShowDocumentsFolder(int16_t(command - kFirstFolderCommand));
        return true;
    }
    return QLMUserModule::DoCommand(command);
}

// The handler takes the action by reference to the pointer, so the caller's own unique_ptr is
// moved into this parameter first.
bool QLMUserFactures::PostAction(std::unique_ptr<CPAction> action)
{
    return GetUndoHandler().PostAction(action);
}

void QLMUserFactures::DeleteSelection()
{
    // The question is asked only when something is selected, and the action is posted only when it
    // is accepted.
    if (HasSelection() && CPAskOkCancelFromList(606, 25))
        PostAction(std::make_unique<QLMUserFacturesDeleteAction>(*this));
}

bool QLMUserFactures::HandleListKey(int16_t key, uint16_t modifiers)
{
    // Return and Enter do the same: they edit the selection, or add a document when the Command
    // key is down. The answer tells the list whether the key was used.
    if (key == kKeyReturn || key == kKeyEnter)
        return DoCommand((modifiers & kCPCommandKey) ? kAddCommand : kEditCommand);
    if (key == kCPKeyDelete)
        return DoCommand(kClearCommand);
    return false;
}

// Everything accepted, then the few criteria of the command.
void QLMUserFactures::ApplyPresetMask(CPCommandID command)
{
    using M = QLMFacturesSelMask;
    M mask;
    M::Init(mask);
    // Clears the other two stages as well as setting the one asked for. Stages count from 1 and
    // the array from 0, so stage 2 sets the second entry.
    const auto onlyKind = [&](uint8_t etat) {
        for (uint8_t i = 0; i < 3; ++i)
            mask.Set(M::etats[i], uint8_t(i + 1 == etat));
    };
    if (command >= kUnpaidCommand && command <= kUnpaidNotRemindedCommand) {
        onlyKind(kEtatFacture);
        mask.Set(M::soldee, uint8_t(0));
        mask.Set(M::nonSoldee, uint8_t(1));
        // 6121 takes the unsettled invoices as they are; 6122 to 6124 add the due date, and the
        // last two also a condition on the number of reminders.
        if (command > kUnpaidCommand) {
            // Due up to yesterday.
            Str255 day;
            CPDateToLocalePString(CPDateAdd(CPGetCurrentDate(), -1, kTimeUnitDays), day);
            mask.Set(M::echeanceMode, int16_t(7));
            mask.SetText(M::echeanceMin, day);
        }
        if (command == kUnpaidRemindedCommand || command == kUnpaidNotRemindedCommand) {
            mask.Set(M::relancesMode, int16_t(command == kUnpaidRemindedCommand ? 3 : 2));
            mask.Set(M::relancesMin, int64_t(0));
        }
    } else if (command == kDeliveryNotesCommand) {
        onlyKind(kEtatBonLivraison);
    } else if (command == kInvoicesCommand) {
        onlyKind(kEtatFacture);
    } else {
        // What is left are the quotes, 6127 to 6130, since DoCommand sends no other command here.
        // For 6129 only i = 1 satisfies i + 6127 + 1, so the second entry is set and the others
        // are cleared.
        onlyKind(kEtatDevis);
        // 6128 to 6130: pending, accepted or refused quotes only.
        if (command > kQuotesCommand)
            for (uint8_t i = 0; i < 3; ++i)
                mask.Set(M::etats2[i], uint8_t(i + kQuotesCommand + 1 == command));
    }
    // The criteria are copied into fMask there, so this mask still owns its own lists and must be
    // disposed of afterwards.
    ApplySelectionMask(mask);
    M::Dispose(mask);
}

void QLMUserFactures::ShowDocumentsFolder(int16_t kind)
{
    QLMUserPreferences& group = GetGroup();
    CPFileSpec folder;
    const bool found = kind == 0   ? group.GetDocumentsFolder(folder)
                       : kind == 1 ? group.GetQuotesFolder(folder)
                       : kind == 2 ? group.GetDeliveryNotesFolder(folder)
                       : kind == 3 ? group.GetInvoicesFolder(folder)
                                   : group.GetRemindersFolder(folder);
    if (found) {
        QLMOpenFolderOrSayWhere(folder);
        return;
    }
    // "Documents", "Devis", "Bons de livraison", "Factures", "Relances".
    Str255 name, message;
    // Kind 0 has an item of its own, 18; kinds 1 to 4 follow each other from 20, so kind 3 gives
    // item 22. The order of the list must match the order of the folders chosen above.
    CPGetIndString(kBusinessSetsList, int16_t(kind == 0 ? kDocumentsFolderItem : kFirstSalesFolderItem + kind - 1), name);
    CPGetIndString(kSalesMessagesList, kNoAccessMessage, message);
    CPReplaceParam(message, '1', name);
    CPShowAlert(message);
}

// Handles the selected lines one by one, and one that fails does not stop the rest. Kind 0 takes
// for each document the file of its own stage, so one command can open a quote and an invoice
// together.
void QLMUserFactures::OpenDocumentFiles(int16_t kind, bool print)
{
    if (!fListView)
        return;
    QLMUserPreferences& group = GetGroup();
    // Said once, after the last opener's answer.
    CPDesktopAnswers answers(QLMSayDocumentsNotShown);
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    for (long line : lines) {
        FacturesDataItem row;
        FactureHeader h;
        if (!GetLineRow(line, row) || row.Get(FacturesDataItem::type) != kFacturesDocumentRow ||
            !group.ReadFactureHeader(ReferenceOf(row), h))
            continue;
        // A document that has not reached the stage, or has no number for it, is skipped without a
        // message. A missing file for an existing number is reported.
        const auto [stage, number] = StageOf(h, kind);
        if (stage == 0 || number[0] == 0)
            continue;
        CPFileSpec file;
        const bool found = group.FindDocumentOfStage(uint8_t(stage), h, &file);
        // When printing, a file that exists but cannot be printed counts as not shown too. When
        // opening, the answer comes back later through the object given by Await.
        if (!found || (print && !CPPrintDocumentFile(file, *this)))
            answers.NotShown();
        else if (!print)
            CPOpenFileSpec(file, answers.Await());
    }
}

// One selected document with a number for that stage is enough to enable the command. The test is
// the one OpenDocumentFiles makes, without looking for the file, so an enabled command may still
// find none.
bool QLMUserFactures::SelectionHasStage(int16_t kind) const
{
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    return std::any_of(lines.begin(), lines.end(), [&](long line) {
        FacturesDataItem row;
        FactureHeader h;
        if (!GetLineRow(line, row) || row.Get(FacturesDataItem::type) != kFacturesDocumentRow ||
            !GetGroup().ReadFactureHeader(ReferenceOf(row), h))
            return false;
        const auto [stage, number] = StageOf(h, kind);
        return stage != 0 && number[0] != 0;
    });
}

uint32_t QLMUserFactures::GetRowReference(const FacturesDataItem& row) { return ReferenceOf(row); }

FacturesDataItem QLMUserFactures::MakeDocumentRow(uint32_t reference) { return DocumentRow(reference); }

void QLMUserFactures::GetSelectedLineNumbers(bool unselected, std::vector<long>& out) const
{
    // Emptied before the test, so that without a list view the caller gets no lines rather than
    // its old ones. The line numbers count from 0, as GetLineRow expects them.
    out.clear();
    if (!fListView)
        return;
    CPLineIndexArray lines;
    if (unselected)
        fListView->GetUnselectedLines(lines);
    else
        fListView->GetSelectedLines(lines);
    for (uint32_t n = 1; n <= lines.GetCount(); ++n) {
        int64_t line = 0;
        lines.GetItem(n, line);
        out.push_back(long(line));
    }
}

// Makes fresh rows from the references instead of copying the list's own, so the dragged items
// carry the kind and the reference and nothing else.
void QLMUserFactures::AddDragItems(CPArray_T<FacturesDataItem>& collection) const
{
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    for (long line : lines) {
        FacturesDataItem row;
        if (GetLineRow(line, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow)
            collection.AddItem(MakeDocumentRow(GetRowReference(row)));
    }
}

bool QLMUserFactures::GetLineRow(long line, FacturesDataItem& out) const
{
    if (line < 0 || uint32_t(line) >= fRows.GetCount())
        return false;
    fRows.GetItem(uint32_t(line) + 1, out);
    return true;
}

void QLMUserFactures::SelectDocuments(const CPArray_T<FacturesDataItem>& documents)
{
    if (!fListView)
        return;
    // The old selection is cleared first, since the lines below are added to it one at a time.
    // Documents that the list does not show are passed over.
    fListView->SelectAllLines(false);
    for (uint32_t n = 1; n <= documents.GetCount(); ++n) {
        FacturesDataItem row;
        documents.GetItem(n, row);
        uint32_t at = 0;
        if (FindRow(ReferenceOf(row), at))
            fListView->SelectLine(int32_t(at) - 1, true);
    }
}

// Counts by the same walk that GetElementByIndex uses, so each index from 1 to this count gives an
// element as long as the list does not change. Group rows are not elements.
bool QLMUserFactures::CountElements(OSType classCode, int32_t& count)
{
    if (classCode != kFactureClass)
        return QLMUserModule::CountElements(classCode, count);
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    count = 0;
    for (bool more = GetFirstDocumentRow(h, reference, row); more; more = GetNextDocumentRow(h, reference, row))
        ++count;
    return true;
}

bool QLMUserFactures::GetElementByIndex(OSType classCode, int32_t index, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kFactureClass)
        return QLMUserModule::GetElementByIndex(classCode, index, out);
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    int32_t n = 0;
    for (bool more = GetFirstDocumentRow(h, reference, row); more; more = GetNextDocumentRow(h, reference, row)) {
        // The index counts from 1 and covers document rows only. An index of 0, or one past the
        // last, matches nothing and the answer is false.
        if (++n == index) {
            out = std::make_unique<QLMFactureModelObject>(GetModelObject(), &GetGroup(), reference);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The list's look

void QLMUserFactures::SetFont(int16_t font)
{
    fFont = font;
    Str255 name;
    CPGetFontName(uint16_t(font), name);
    // The header takes a font by name while the module keeps its number, so the name is asked for
    // at each change and passed on with the current size.
    fHeader->SetFont(name, uint16_t(fFontSize));
    BroadcastMessage(kQLMFacturesMessage, kFacturesLookChanged, &fPrefs);
}

void QLMUserFactures::SetFontByName(ConstStringPtr name) { SetFont(int16_t(CPGetFontIdByName(name))); }

void QLMUserFactures::SetFontSize(int16_t size)
{
    fFontSize = size;
    Str255 name;
    CPGetFontName(uint16_t(fFont), name);
    fHeader->SetFont(name, uint16_t(size));
    // The line height follows the size with 5 to spare: size 12 gives lines of 17. It is set
    // before the message goes out, so listeners find the new height in place.
    if (fListView)
        fListView->SetLineHeight(int16_t(size + 5));
    BroadcastMessage(kQLMFacturesMessage, kFacturesLookChanged, &fPrefs);
}

// Reads the selected headers each time instead of keeping a sum, so it costs one read a selected
// document. Either pointer may be null.
uint32_t QLMUserFactures::GetSelectedTotals(double* outHT, double* outTTC) const
{
    double ht = 0, ttc = 0;
    uint32_t count = 0;
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    for (long line : lines) {
        FacturesDataItem row;
        if (!GetLineRow(line, row))
            continue;
        // Counts each selected line that has a row, before the test of its kind, so a group row or
        // an unreadable document raises the count and adds nothing to the amounts.
        ++count;
        FactureHeader h;
        if (row.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
            GetGroup().ReadFactureHeader(ReferenceOf(row), h)) {
            ht += h.Get(H::total_ht);
            ttc += h.Get(H::total_ttc);
        }
    }
    if (outHT)
        *outHT = ht;
    if (outTTC)
        *outTTC = ttc;
    return count;
}
