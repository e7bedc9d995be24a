/*
 * Supplies the texts, colours and marks of an account's operation list, over rows that the list
 * module owns. PrepareLine caches the records and formats of one line in members; the text, colour
 * and drawing methods work from that cache and refill it when asked for another line. The running
 * balance has a second cache, the amount of each row and their prefix sums: RowsChanged patches it
 * as the row array reports changes, and GetRunningBalance rebuilds it when it is stale. Rows count
 * from 1 here, while the toolkit's selected lines count from 0.
 */
#include "account/list/QLMCompteListView.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteTextExport.h"
#include "account/list/QLMCompteList.h"
#include "account/QLMUserMessages.h"
#include "account/list/QLMCompteListHeader.h"
#include "core/CPBroadcastArray.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/Operation.h"
#include "records/OperationOrdering.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr OSType kViewContainerMessage = CPFourCC("CONT");
constexpr int16_t kViewRemainderList = 437, kViewRemainderItem = 4;
constexpr int16_t kViewSubIndent = 15;
// Amounts closer to zero than this count as nothing, which keeps ViewVatPercent from dividing by a
// rounding remainder.
constexpr double kViewZero = 0.0001;
constexpr int16_t kViewStyleBold = 1, kViewStyleItalic = 2;
// The status marks in Mac Roman: planned, committed, cleared.
constexpr unsigned char kViewStatusMarks[] = {0x3F, 0xA5, 0xC3};
// In the order of kViewStatusMarks and indexed by the raw status, so a status above kOpPointe must
// be refused before the lookup.
constexpr const char* kViewStatusPictures[] = {"smallpicture_prevu.tiff", "smallpicture_engage.tiff",
                                           "smallpicture_pointe.tiff"};
constexpr RGBColor kViewGroupRowColor{0x5000, 0x5D00, 0x6D00};
constexpr uint16_t kViewPrintedGroupGrey = 0xDDDD;

enum : CPListHeaderColumnID {
    kViewDate = 2, kViewCheque = 6, kViewLibelle = 7, kViewCategorie = 8, kViewMode = 9, kViewMois = 10,
    kViewTauxTva = 11, kViewMontantTva = 12, kViewMontantHT = 13, kViewReleve = 14, kViewVirement = 15,
    kViewCreation = 16, kViewModification = 17, kViewQuantite = 18,
    kViewTitre = 26, kViewTiers = 24, kViewAffaire = 25, kViewAffectation = 30, kViewNoPiece = 31,
};

bool ViewStatusColor(const QLMCompteGroup* group, uint8_t status, RGBColor& out)
{
    CPRGBColor c;
    // Statuses 0, 1 and 2 use the group's colours 3, 4 and 5. On false, out is left as it was.
    if (!group || status > kOpPointe || !group->GetColorInfo(int16_t(3 + status), c))
        return false;
    out = RGBColor{c.red, c.green, c.blue};
    return true;
}

// The share of VAT over the amount without it, empty when either is nothing.
StringPtr ViewVatPercent(double amount, double vat, StringPtr text)
{
    text[0] = 0;
    // An amount of 120 with 20 of VAT gives 100 * 20 / (120 - 20) = 20. When amount and VAT are
    // equal the divisor would be zero, and the text stays empty.
    if (std::fabs(vat) >= kViewZero && std::fabs(amount - vat) >= kViewZero)
        CPNumberToPString(text, 2, false, 100.0 * vat / (amount - vat));
    return text;
}

void ViewSetText(StringPtr text, const char* s) { CPSetPString(text, s); }

// Lends the group's colours to QLMGetOperationColor and records in found whether the last one
// asked for existed. GetLineColor reads found after the call to know if it has a usable colour;
// without a group it stays false.
class ViewGroupColors : public QLMCompteColors {
public:
    explicit ViewGroupColors(const QLMCompteGroup* group) : fGroup(group) {}
    bool GetColor(int16_t id, CPRGBColor& out) override
    {
        found = fGroup && fGroup->GetColorInfo(id, out);
        return found;
    }
    bool found = false;

private:
    const QLMCompteGroup* fGroup;
};

} // namespace

QLMCompteListView::QLMCompteListView(QLMCompte& compte, QLMCompteList& list, CPWindow* window,
                                     CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                                     int16_t height, uint64_t autoresize, QLMCompteListHeader& header)
    : CPListWithHeaderView(window, container, id, left, top, width, height, autoresize, header), fCompte(compte),
      fList(list)
{
    list.SetListView(this);
    if (QLMCompteContainer* application = compte.GetContainer())
        if (CPBroadcaster* broadcaster = application->GetContainerBroadcaster())
            broadcaster->AddListener(this, true);
    FollowGroup();
    list.AddListener(this, true);
    // The view works on the list's own row array, so the list must outlive the view. The
    // destructor relies on this too.
    SetArray(&list.GetRows());
    SetOptionA(true);
    SetOptionB(true);
    SetDragAsOneItem(false);
    SetCanDragLines(true);
    ApplyGroupLook();
    SetFocusRing(false);
    UseFullWidthStyle();
    // Five more than the text size: a size of 12 gives lines of 17.
    SetLineHeight(int16_t(list.GetDisplaySize() + 5));
}

QLMCompteListView::~QLMCompteListView()
{
    // A view created later may have taken the registration; it is cleared only while it is still
    // this one.
    if (fList.GetListView() == this)
        fList.SetListView(nullptr);
    // The header outlives the view: it must not reach the view's table afterwards.
    CPListHeader& header = fList.GetHeader();
    // The comparison leaves the header's link alone when it already points at another view's
    // table.
    if (header.GetPlatformController() == GetListPeer())
        header.SetPlatformController(nullptr);
    RemoveFromContainer();
}

void QLMCompteListView::FollowGroup()
{
    QLMCompteGroup* group = fCompte.GetGroup();
    CPBroadcaster* broadcaster = group ? group->GetUserBroadcaster() : nullptr;
    // Called again for the same group this does nothing, so the view is not subscribed twice.
    if (broadcaster == fGroupBroadcaster)
        return;
    if (fGroupBroadcaster)
        fGroupBroadcaster->RemoveListener(this);
    // Stored even when null, so that the next call compares against what is really subscribed.
    fGroupBroadcaster = broadcaster;
    if (broadcaster)
        broadcaster->AddListener(this, true);
}

void QLMCompteListView::ApplyGroupLook()
{
    const QLMCompteGroup* group = fCompte.GetGroup();
    // Without a group the separators and the row shading keep their present state.
    if (!group)
        return;
    SetColumnSeparator(group->ShowsColumnSeparators());
    SetLineSeparator(group->ShowsLineSeparators());
    SetAlternatingRows(group->ShowsListingEffect());
}

// ---- What the list module asks

void QLMCompteListView::GetSelectedRows(std::vector<uint32_t>& out) const
{
    out.clear();
    CPLineIndexArray lines;
    GetSelectedLines(lines);
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        out.push_back(uint32_t(line + 1));
    }
}

// Replaces the selection by the given rows. Row 0 is dropped, since 0 - 1 would wrap round in an
// unsigned number; an empty vector hands over an empty selection.
void QLMCompteListView::SelectRows(const std::vector<uint32_t>& rows)
{
    CPLineIndexArray lines;
    for (uint32_t row : rows)
        if (row >= 1)
            lines.AddItem(int64_t(row - 1));
    SelectLines(lines);
}

void QLMCompteListView::ScrollToRow(uint32_t row)
{
    if (row >= 1)
        ScrollTo(int32_t(row - 1));
}

// A negative scroll line is saved as 0, because the cast to an unsigned number would turn it into
// a huge position.
uint64_t QLMCompteListView::SavePosition() const { return uint64_t(std::max(GetScrollLine(), 0)); }

void QLMCompteListView::RestorePosition(uint64_t position) { ScrollTo(int32_t(position)); }

void QLMCompteListView::SetLineHeight(int16_t height) { CPListWithHeaderView::SetLineHeight(height); }

void QLMCompteListView::Refresh() { CPListWithHeaderView::Refresh(); }

// ---- The toolkit's list

CPListHeader& QLMCompteListView::GetHeader() const { return fList.GetHeader(); }

void QLMCompteListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    const bool fromList = broadcaster == static_cast<CPBroadcaster*>(&fList);
    if (code == kCPArrayMessage) {
        // The balance cache is patched first; the message then goes on to the base class at the
        // end, so a redraw it causes finds the new amounts.
        RowsChanged(subCode, data);
    } else if (code == kViewContainerMessage && subCode == 1) {
        // The account's group may be a different one now, so the subscription moves before the
        // look is read again.
        FollowGroup();
        ApplyGroupLook();
        return;
    } else if (fromList && code == kQLMListMessage && (subCode == kListSortChanged || subCode == kListDisplayChanged)) {
        // A new order or display changes what stands above each row, so the balances are rebuilt
        // at the next request.
        fBalancesStale = true;
        Invalidate();
        return;
    } else if (fromList && code == kQLMModuleMessage && subCode == 1) {
        Invalidate();
        return;
    } else if (code == kQLMUserMessage && subCode >= kUserColumnSepChanged && subCode <= kUserListingChanged) {
        // A message without a flag reads as false and switches the option off.
        const bool on = QLMUserMessageData(subCode, data).Flag().value_or(false);
        if (subCode == kUserColumnSepChanged)
            SetColumnSeparator(on);
        else if (subCode == kUserLineSepChanged)
            SetLineSeparator(on);
        else
            SetAlternatingRows(on);
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMCompteListView::BroadcastCommandsChanged()
{
    // Brought up to date before the base class and the list announce the change, so that their
    // listeners find the right drag state.
    SetCanDragLines(CanReorderLines());
    CPListWithHeaderView::BroadcastCommandsChanged();
    fList.BroadcastListChanged();
}

void QLMCompteListView::PrepareLine(int32_t line)
{
    const QLMCompteGroup* group = fCompte.GetGroup();
    fDevise = fCompte.GetDevise();
    // Without a group, amounts get two decimals, quantities four, and no thousands separator.
    fDecimals = group ? group->GetDecimals() : 2;
    fQuantityDecimals = group ? group->GetTitreQuantityDecimals() : 4;
    fThousands = group && group->UsesThousandsSeparator();
    fFont = fList.GetDisplayFont();
    fSize = fList.GetDisplaySize();
    // Set before anything is read: a row that fails is remembered as prepared, with kind none, and
    // is not read again for its other cells.
    fLine = line;
    fKind = kListRowNone;
    fExpanded = false;
    fGroupExpenses = fGroupIncomes = 0.0;
    try {
        uint32_t sousOpId = 0;
        // The test on line comes first, so a zero or negative line is not cast to a huge row
        // number. Failing here leaves the kind at none, which gives empty cells.
        if (line < 1 || !fList.GetRowInfo(uint32_t(line), fRow, fOperation, fOperationId, &fSousOperation, &sousOpId))
            return;
        fSousOperationId = sousOpId;
        fKind = ListRowType(fRow);
        // The flag is taken as the open state for operations and groups; the other kinds keep
        // false.
        if (fKind == kListRowOperation || fKind == kListRowGroup)
            fExpanded = ListRowFlag(fRow);
        // The kind is already set here, so the handler below must put it back to none if the
        // totals throw.
        if (fKind == kListRowGroup)
            fList.GetGroupTotals(uint32_t(line), fGroupExpenses, fGroupIncomes);
    } catch (...) {
        // A row that cannot be read gives empty cells.
        fKind = kListRowNone;
    }
}

// Gives the figures that decide a row's colour. A sub-operation replaces all four with its own. A
// remainder keeps its operation's category, allocation and deal and changes the amount alone: 100
// with 70 already split leaves 30.
void QLMCompteListView::RowFigures(double& amount, ResID& categorie, ResID& affectation, ResID& affaire) const
{
    const Operation& op = fOperation;
    amount = op.Get(Operation::montant);
    categorie = op.Get(Operation::categorie);
    affectation = op.Get(Operation::affectation);
    affaire = op.Get(Operation::affaire);
    if (fKind == kListRowSousOperation) {
        const SousOperation& s = fSousOperation;
        amount = s.Get(SousOperation::montant);
        categorie = s.Get(SousOperation::categorie);
        affectation = s.Get(SousOperation::affectation);
        affaire = s.Get(SousOperation::affaire);
    } else if (fKind == kListRowRemainder) {
        amount = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    }
}

void QLMCompteListView::PrepareCellText(CPGraphicEnv& env, int32_t line)
{
    if (line != fLine)
        PrepareLine(line);
    env.SetStandardColors();
    // Cleared for each call, or GetPreparedLineColor would hand out the colour of the line before.
    fHasLineColor = false;
    uint8_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    fList.GetSortKeys(key1, ascending1, key2, ascending2);
    // Groups are bold. When the first sort key is the clearing date, operations that have none are
    // in italics.
    int16_t style = 0;
    if (fKind == kListRowGroup)
        style = kViewStyleBold;
    else if (fKind == kListRowOperation && key1 == kClassementDatePointe && fOperation.Get(Operation::datePointe) == 0)
        style = kViewStyleItalic;
    // An unreadable row, or an environment without colour, gets the plain font and no line colour;
    // the style chosen above is dropped.
    if (fKind == kListRowNone || !env.IsColor()) {
        env.SetFont(fFont, fSize, 0, 1);
        return;
    }
    env.SetFont(fFont, fSize, style, 1);
    double amount = 0;
    ResID categorie = 0, affectation = 0, affaire = 0;
    RowFigures(amount, categorie, affectation, affaire);
    RGBColor color;
    if (GetLineColor(fList.GetListPrefs().Get(QLMCompteListPrefs::colorMode), fOperation.Get(Operation::status),
                     fOperation.Get(Operation::mode), categorie, affectation, amount, affaire, color)) {
        fLineColor = color;
        fHasLineColor = true;
        // In dark mode the text keeps its standard colour. The line's colour is still recorded,
        // and DrawCell paints it as a patch in the triangle column.
        if (!IsDarkMode())
            env.SetForeColor(color);
    }
}

bool QLMCompteListView::GetPreparedLineColor(RGBColor& out) const
{
    if (fHasLineColor)
        out = fLineColor;
    return fHasLineColor;
}

bool QLMCompteListView::GetLineColor(uint8_t colorMode, uint8_t status, ResID mode, ResID categorie,
                                     ResID affectation, double amount, ResID affaire, RGBColor& out) const
{
    // Tested before the colour mode, so groups have their fixed colour even when the mode is
    // unknown.
    if (IsGroupRow()) {
        out = kViewGroupRowColor;
        return true;
    }
    // A mode outside this list gives no colour at all, and the line is drawn in the standard one.
    switch (colorMode) {
    case kQLMColorNone:
    case kQLMColorBySign:
    case kQLMColorByState:
    case kQLMColorByCategory:
    case kQLMColorByMode:
    case kQLMColorByDeal:
    case kQLMColorByAllocation: break;
    default: return false;
    }
    ViewGroupColors colors(fCompte.GetGroup());
    CPRGBColor color;
    QLMGetOperationColor(fCompte, colors, colorMode, status, categorie, mode, colorMode, amount, color, affaire,
                         affectation);
    // color was not filled by the group in this case and must not be copied out.
    if (!colors.found)
        return false;
    out = RGBColor{color.red, color.green, color.blue};
    return true;
}

// ---- Cell texts

StringPtr QLMCompteListView::Amount(double value, StringPtr text) const
{
    return CPNumberToPString(text, fDecimals, fThousands, value);
}

void QLMCompteListView::AmountColumn(CPListHeaderColumnID column, double amount, double vat, StringPtr text) const
{
    // Expense and income columns share one signed amount: -45 shows 45 under expenses and leaves
    // income blank, while 45 does the reverse. Zero counts as income. An unknown column leaves the
    // text as the caller set it, which GetCellText has emptied.
    switch (column) {
    case kViewMontantTva: Amount(vat, text); break;
    case kViewMontantHT: Amount(amount - vat, text); break;
    case kQLMColumnMontant: Amount(amount, text); break;
    case kQLMColumnDepense:
        if (amount < 0)
            Amount(-amount, text);
        break;
    case kQLMColumnRecette:
        if (amount >= 0)
            Amount(amount, text);
        break;
    case kQLMColumnVatPercent: ViewVatPercent(amount, vat, text); break;
    default: break;
    }
}

StringPtr QLMCompteListView::Name(int kind, ResID id, StringPtr text) const
{
    // Whatever the lookup may have left in the text is dropped when it finds no name.
    if (!fCompte.GetRecordName(QLMRecordSetKind(kind), id, text))
        text[0] = 0;
    return text;
}

void QLMCompteListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    // Emptied first, because the methods below write nothing for a column that has no value.
    text[0] = 0;
    if (line != fLine)
        PrepareLine(line);
    try {
        switch (fKind) {
        case kListRowOperation: OperationText(column, text); break;
        case kListRowSousOperation: SousOperationText(column, text); break;
        case kListRowRemainder: RemainderText(column, text); break;
        case kListRowGroup: GroupText(column, text); break;
        default: break;
        }
    } catch (...) {
        // A text begun before the exception is dropped, so the cell is blank and not half written.
        text[0] = 0;
    }
}

void QLMCompteListView::OperationText(CPListHeaderColumnID column, StringPtr text)
{
    const Operation& op = fOperation;
    const double montant = op.Get(Operation::montant);
    switch (column) {
    case kQLMColumnTriangle:
        // Matters only where the text itself is used; on screen and in print DrawCell draws a
        // triangle for this column and skips the text.
        if (op.Get(Operation::sousOpsNbr) > 0)
            ViewSetText(text, fExpanded ? "-" : "+");
        break;
    case kViewDate:
        if (op.Get(Operation::date))
            CPDateToPString(op.Get(Operation::date), text);
        break;
    case kQLMColumnDatePointe:
        // The date comes from GetOperationPointeDate, not straight from the field, and 0 means
        // none.
        if (GetOperationPointeDate(op))
            CPDateToPString(GetOperationPointeDate(op), text);
        break;
    case kQLMColumnNote:
        if (op.Get(Operation::note))
            ViewSetText(text, "N");
        break;
    case kQLMColumnPJ:
        if (op.Get(Operation::pj))
            ViewSetText(text, "P");
        break;
    case kViewCheque: CPCopyPString(op.Text(Operation::noCheque), text); break;
    case kViewLibelle: CPCopyPString(op.Text(Operation::libelle), text); break;
    case kViewCategorie: Name(int(QLMRecordSetKind::kCategories), op.Get(Operation::categorie), text); break;
    case kViewMode: Name(int(QLMRecordSetKind::kModes), op.Get(Operation::mode), text); break;
    case kViewMois:
        if (op.Get(Operation::mois) >= 1 && op.Get(Operation::mois) <= 12)
            CPGetMonthName(op.Get(Operation::mois), text);
        break;
    case kViewTauxTva:
        // A split operation shows no rate here, since each of its sub-operations has a rate of its
        // own.
        if (op.Get(Operation::sousOpsNbr) == 0)
            Name(int(QLMRecordSetKind::kTauxTVA), op.Get(Operation::tva), text);
        break;
    case kViewReleve: CPCopyPString(op.Text(Operation::releve), text); break;
    case kViewVirement: Name(int(QLMRecordSetKind::kVirements), op.Get(Operation::virementId), text); break;
    case kViewCreation:
    case kViewModification: {
        const CompteDataHeader header = op.Get(Operation::header);
        const CPDate date =
            header.Get(column == kViewCreation ? CompteDataHeader::creation : CompteDataHeader::modification);
        if (date)
            CPDateToPString(date, text);
        break;
    }
    case kViewQuantite:
        if (op.Get(Operation::isATitre)) {
            CPNumberToPString(text, fQuantityDecimals, fThousands, op.Get(Operation::quantity));
            CPStripTrailingZeros(text);
        }
        break;
    case kQLMColumnMontantDevise:
        // The original currency and amount go along with the account amount, unlike for
        // remainders, which have neither.
        Amount(fList.ConvertAmount(fDevise, op.Get(Operation::deviseOrigine), montant,
                                   op.Get(Operation::montantOrigine)),
               text);
        break;
    case kQLMColumnStatus:
        // Guards the index into kViewStatusMarks; a higher status gives an empty cell.
        if (op.Get(Operation::status) <= kOpPointe) {
            // A Pascal string of one character: the length, then the mark.
            text[0] = 1;
            text[1] = kViewStatusMarks[op.Get(Operation::status)];
        }
        break;
    case kViewTiers: Name(int(QLMRecordSetKind::kTiers), op.Get(Operation::tiers), text); break;
    case kViewAffaire: Name(int(QLMRecordSetKind::kAffaires), op.Get(Operation::affaire), text); break;
    case kViewTitre: Name(int(QLMRecordSetKind::kTitres), op.Get(Operation::titre), text); break;
    // Uses the prepared line as the row number, so fLine must be the line being asked for, as
    // GetCellText ensures.
    case kQLMColumnSolde: Amount(GetRunningBalance(uint32_t(fLine)), text); break;
    case kViewAffectation: Name(int(QLMRecordSetKind::kAffectations), op.Get(Operation::affectation), text); break;
    case kViewNoPiece: CPCopyPString(op.Text(Operation::noPiece), text); break;
    default: AmountColumn(column, montant, op.Get(Operation::montantTva), text); break;
    }
}

void QLMCompteListView::SousOperationText(CPListHeaderColumnID column, StringPtr text)
{
    const SousOperation& s = fSousOperation;
    const double montant = s.Get(SousOperation::montant);
    // Columns that belong to the operation as a whole, such as date, cheque number, status and
    // running balance, are not handled and stay empty, so they show once, on the operation's row.
    switch (column) {
    case kQLMColumnNote:
        if (s.Get(SousOperation::note))
            ViewSetText(text, "N");
        break;
    case kQLMColumnPJ:
        if (s.Get(SousOperation::pj))
            ViewSetText(text, "P");
        break;
    case kViewLibelle: CPCopyPString(s.Text(SousOperation::libelle), text); break;
    case kViewCategorie: Name(int(QLMRecordSetKind::kCategories), s.Get(SousOperation::categorie), text); break;
    case kViewMois:
        if (s.Get(SousOperation::mois) >= 1 && s.Get(SousOperation::mois) <= 12)
            CPGetMonthName(s.Get(SousOperation::mois), text);
        break;
    case kViewTauxTva: Name(int(QLMRecordSetKind::kTauxTVA), s.Get(SousOperation::tva), text); break;
    case kQLMColumnMontantDevise:
        Amount(fList.ConvertAmount(fDevise, s.Get(SousOperation::deviseOrigine), montant,
                                   s.Get(SousOperation::montantOrigine)),
               text);
        break;
    case kViewTiers: Name(int(QLMRecordSetKind::kTiers), s.Get(SousOperation::tiers), text); break;
    case kViewAffaire: Name(int(QLMRecordSetKind::kAffaires), s.Get(SousOperation::affaire), text); break;
    case kViewAffectation: Name(int(QLMRecordSetKind::kAffectations), s.Get(SousOperation::affectation), text); break;
    default: AmountColumn(column, montant, s.Get(SousOperation::montantTva), text); break;
    }
}

void QLMCompteListView::RemainderText(CPListHeaderColumnID column, StringPtr text)
{
    const Operation& op = fOperation;
    // What the sub-operations have not used up. An operation of 100 with 20 of VAT, split for 70
    // with 14, leaves 30 with 6 of VAT.
    const double p = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    const double v = op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp);
    switch (column) {
    case kViewLibelle: CPGetIndString(kViewRemainderList, kViewRemainderItem, text); break;
    // These columns repeat the operation's texts, which works because a remainder row is prepared
    // with its operation in fOperation.
    case kViewCategorie:
    case kViewMois:
    case kViewTauxTva:
    case kViewTiers:
    case kViewAffaire:
    case kViewAffectation: OperationText(column, text); break;
    case kQLMColumnMontantDevise: Amount(fList.ConvertAmount(fDevise, DeviseCode(), p, p), text); break;
    default: AmountColumn(column, p, v, text); break;
    }
}

void QLMCompteListView::GroupText(CPListHeaderColumnID column, StringPtr text) const
{
    // Group totals arrive as two positive sums, so the amount is income less expenses: 500 and 200
    // give 300. An expense total of zero is left blank, while an income total of zero is shown.
    switch (column) {
    case kQLMColumnTriangle: ViewSetText(text, fExpanded ? "-" : "+"); break;
    case kViewLibelle: fList.GetGroupTitle(fRow, text); break;
    case kQLMColumnMontant: Amount(fGroupIncomes - fGroupExpenses, text); break;
    case kQLMColumnDepense:
        if (fGroupExpenses > 0)
            Amount(fGroupExpenses, text);
        break;
    case kQLMColumnRecette:
        if (fGroupIncomes >= 0)
            Amount(fGroupIncomes, text);
        break;
    default: break;
    }
}

// ---- Running balance

double QLMCompteListView::RowContribution(uint32_t index)
{
    // What a row adds to the running balance. A closed group adds its net total because its
    // operations have no rows; an open group adds 0, as its operations count for themselves.
    // Sub-operations and remainders add 0 too, since their operation already carries the full
    // amount. Otherwise sums would be counted twice.
    const ListDataItem row = fList.GetRow(index);
    if (ListRowType(row) == kListRowOperation)
        return fList.GetOperation(ListRowFirst(row)).Get(Operation::montant);
    if (ListRowType(row) == kListRowGroup && !ListRowFlag(row)) {
        double expenses = 0, incomes = 0;
        fList.GetGroupTotals(index, expenses, incomes);
        return incomes - expenses;
    }
    return 0.0;
}

void QLMCompteListView::RebuildBalances()
{
    const uint32_t n = fList.CountRows();
    fAmounts.resize(n);
    fKinds.resize(n);
    for (uint32_t i = 1; i <= n; ++i) {
        fAmounts[i - 1] = RowContribution(i);
        fKinds[i - 1] = ListRowType(fList.GetRow(i));
    }
    // No prefix sum is valid after a rebuild; GetRunningBalance computes them from the first row.
    fPrefixValid = 0;
    fBalancesStale = false;
}

void QLMCompteListView::RowsChanged(int32_t subCode, const void* data)
{
    // A rebuild is already due and will read the rows afresh, so patching would be wasted.
    if (fBalancesStale)
        return;
    int32_t index = 0;
    // For the item messages data points at a 32-bit row number, copied bytewise so that its
    // alignment does not matter. The other messages must not be read this way.
    if (data && subCode >= kCPArraySetItem && subCode <= kCPArrayRemoveItem)
        std::memcpy(&index, data, sizeof index);
    // Row 5 is position 4 in the vectors.
    const size_t at = size_t(std::max(index, 1) - 1);
    switch (subCode) {
    case kCPArrayWillRemoveAll:
    // Nothing has changed yet at these two moments; the cache is touched by the messages that
    // follow.
    case kCPArrayLoadBegins: return;
    case kCPArrayDidRemoveAll:
        fAmounts.clear();
        fKinds.clear();
        fPrefixValid = 0;
        return;
    case kCPArraySetItem:
        // A position outside the cache means the two are out of step; leaving the switch marks the
        // cache stale.
        if (at >= fAmounts.size())
            break;
        fAmounts[at] = RowContribution(uint32_t(index));
        fKinds[at] = ListRowType(fList.GetRow(uint32_t(index)));
        // The sums before the row still hold. A change at position 4 keeps fPrefix[0] to
        // fPrefix[4], the last being the sum of the four rows above, and recomputes from there on.
        fPrefixValid = std::min(fPrefixValid, at);
        return;
    case kCPArrayAddItem:
    case kCPArrayInsertItem:
        // A position equal to the size is valid here: it appends.
        if (at > fAmounts.size())
            break;
        fAmounts.insert(fAmounts.begin() + long(at), RowContribution(uint32_t(index)));
        // Amounts and kinds must grow and shrink together, as kCPArrayLoadEnds walks both with one
        // index.
        fKinds.insert(fKinds.begin() + long(at), ListRowType(fList.GetRow(uint32_t(index))));
        fPrefixValid = std::min(fPrefixValid, at);
        return;
    case kCPArrayRemoveItem:
        if (at >= fAmounts.size())
            break;
        fAmounts.erase(fAmounts.begin() + long(at));
        fKinds.erase(fKinds.begin() + long(at));
        fPrefixValid = std::min(fPrefixValid, at);
        return;
    case kCPArrayLoadEnds:
        // A different count after loading means that some change was not followed, and only a
        // rebuild helps.
        if (fAmounts.size() != fList.CountRows())
            break;
        // A group's hidden rows may have moved after its row was announced.
        for (size_t i = 0; i < fKinds.size(); ++i)
            if (fKinds[i] == kListRowGroup) {
                fAmounts[i] = RowContribution(uint32_t(i + 1));
                // Taking the smaller value keeps the earliest changed group as the point from
                // which sums are redone.
                fPrefixValid = std::min(fPrefixValid, i);
            }
        return;
    default: break;
    }
    // Reached by unknown messages and by positions that do not fit: when in doubt everything is
    // rebuilt.
    fBalancesStale = true;
}

double QLMCompteListView::GetRunningBalance(uint32_t row)
{
    // The count check also catches rows that changed without a message reaching the view.
    if (fBalancesStale || fAmounts.size() != fList.CountRows())
        RebuildBalances();
    const size_t n = fAmounts.size();
    // There is one sum more than there are rows, since fPrefix[0] is the empty sum. After a resize
    // the valid part is cut back to what the new length can hold.
    if (fPrefix.size() != n + 1) {
        fPrefix.resize(n + 1);
        fPrefixValid = std::min(fPrefixValid, n);
    }
    fPrefix[0] = 0.0;
    // Amounts 100, -30 and 50 give the sums 0, 100, 70 and 120. Only the part after the last valid
    // sum is computed, so asking for row after row while drawing costs one pass.
    for (size_t i = fPrefixValid; i < n; ++i)
        fPrefix[i + 1] = fPrefix[i] + fAmounts[i];
    fPrefixValid = n;
    if (row < 1 || row > n)
        return 0.0;
    double start = 0.0;
    // The account's opening balance counts only when the list holds as many operations as the
    // account; a partial list starts from 0.
    if (fList.GetOperationCount() == fCompte.GetOperationCount()) {
        MontantSet report;
        fCompte.GetReport(report);
        start = report.Total();
    }
    // Ascending, a row's balance includes the rows above it: row 2 of the example gives 70.
    // Descending, the rows below come earlier, so the sum runs from the row to the end: 120 - 100
    // = 20, which is -30 + 50.
    if (fList.GetListPrefs().Get(QLMCompteListPrefs::ascendant1))
        return start + fPrefix[row];
    return start + fPrefix[n] - fPrefix[row - 1];
}

// ---- Drawing

void QLMCompteListView::DrawMark(CPGraphicEnv& env, const char* picture, const Rect& cell) const
{
    // The mark is a square as high as the cell and centred across it: a cell from 100 to 130 with
    // a height of 20 has it from 105 to 125.
    const int16_t side = int16_t(cell.bottom - cell.top);
    const int16_t left = int16_t((cell.left + cell.right - side) / 2);
    env.DrawImageNamed(CPPString(picture).GetPtr(), Rect{cell.top, left, cell.bottom, int16_t(left + side)});
}

void QLMCompteListView::DrawGroupCell(CPGraphicEnv& env, CPListHeaderColumnID column, const Rect& cell)
{
    if (IsPrinting()) {
        env.SetForeColor(kViewPrintedGroupGrey, kViewPrintedGroupGrey, kViewPrintedGroupGrey);
        env.FillRect(cell);
        // Back to black, or the text drawn next would be grey on grey.
        env.SetForeColor(0, 0, 0);
        return;
    }
    const char* tone = HasAlternatingRows() ? "dark" : "light";
    CPListHeader& header = GetHeader();
    CPListHeaderColumnID first = 0, last = 0;
    // Finds the first and last shown columns in header order, which get the end pictures of the
    // band. Looking them up at each cell keeps the ends right after a column is hidden or moved.
    for (uint32_t i = 1; i <= header.CountColumns(); ++i) {
        CPListHeaderColumnID id = 0;
        bool shown = false;
        uint16_t width = 0;
        CPListHeaderStyle style = 0;
        if (header.GetColumnSummary(i, id, shown, width, style) && shown) {
            if (!first)
                first = id;
            last = id;
        }
    }
    const int16_t side = int16_t(cell.bottom - cell.top);
    // Reaches over the space between columns so that the band has no gaps from cell to cell.
    Rect centre{cell.top, cell.left, cell.bottom, int16_t(cell.right + GetColumnSpacing())};
    char name[64];
    if (column == first) {
        std::snprintf(name, sizeof name, "list_group_bkg_%s_left.tiff", tone);
        env.DrawImageNamed(CPPString(name).GetPtr(), Rect{cell.top, cell.left, cell.bottom, int16_t(cell.left + side)});
        centre.left = int16_t(cell.left + side);
    }
    if (column == last)
        centre.right = int16_t(cell.right - side);
    std::snprintf(name, sizeof name, "list_group_bkg_%s_center.tiff", tone);
    // In a narrow first or last column the end pictures may leave nothing between them.
    if (centre.right > centre.left)
        env.DrawImageNamed(CPPString(name).GetPtr(), centre);
    if (column == last) {
        std::snprintf(name, sizeof name, "list_group_bkg_%s_right.tiff", tone);
        env.DrawImageNamed(CPPString(name).GetPtr(),
                           Rect{cell.top, int16_t(cell.right - side), cell.bottom, cell.right});
    }
    if (column == kQLMColumnTriangle)
        DrawMark(env, fExpanded ? "list_group_disclosure_open.tiff" : "list_group_disclosure_closed.tiff", cell);
}

void QLMCompteListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                 CPListHeaderStyle style, bool hilited)
{
    if (line != fLine)
        PrepareLine(line);
    // A copy, because sub-rows indent their label while marks and backgrounds keep the full cell.
    Rect textCell = cell;
    switch (fKind) {
    case kListRowGroup:
        // The band goes down before the text, which the base class draws over it at the end.
        DrawGroupCell(env, column, cell);
        if (column == kQLMColumnTriangle)
            return;
        break;
    case kListRowOperation: {
        const Operation& op = fOperation;
        if (column == kQLMColumnTriangle) {
            // Stands in for the coloured text that PrepareCellText leaves out in dark mode.
            if (IsDarkMode() && fHasLineColor) {
                env.SetForeColor(fLineColor);
                env.PaintRoundRect(Rect{int16_t(cell.top + 1), int16_t(cell.left + 1), int16_t(cell.bottom - 1),
                                        int16_t(cell.right - 1)},
                                   5);
            }
            if (op.Get(Operation::sousOpsNbr) > 0) {
                const int16_t side = int16_t(cell.bottom - cell.top);
                const int16_t h = int16_t((cell.left + cell.right) / 2), v = int16_t((cell.top + cell.bottom) / 2);
                // With a cell 16 high r is 4: an open operation has a triangle from h - 4 to h + 4
                // at v - 2, pointing down to v + 4; a closed one points right.
                const int16_t r = int16_t(side / 4);
                // Set after the patch above, or the triangle would vanish in the patch's colour.
                env.SetForeColor(env.GetDefaultForeColor());
                if (fExpanded) {
                    const Point points[] = {{int16_t(v - r / 2), int16_t(h - r)}, {int16_t(v - r / 2), int16_t(h + r)},
                                            {int16_t(v + r), h}};
                    env.PaintPoly(points, 3);
                } else {
                    const Point points[] = {{int16_t(v - r), int16_t(h - r / 2)}, {int16_t(v + r), int16_t(h - r / 2)},
                                            {v, int16_t(h + r)}};
                    env.PaintPoly(points, 3);
                }
            }
            // Returns even without a triangle, so the plus or minus of OperationText is not drawn
            // as well.
            return;
        }
        if (column == kQLMColumnNote || column == kQLMColumnPJ) {
            if (op.Get(column == kQLMColumnNote ? Operation::note : Operation::pj))
                DrawMark(env, column == kQLMColumnNote ? "smallpicture_note.tiff" : "smallpicture_pj.tiff", cell);
            return;
        }
        // In print this is skipped and the base class draws the character mark from OperationText
        // instead.
        if (column == kQLMColumnStatus && !IsPrinting()) {
            const uint8_t status = op.Get(Operation::status);
            // Must come before the picture lookup, which has no entry for a higher status.
            if (status > kOpPointe)
                return;
            RGBColor color;
            if (ViewStatusColor(fCompte.GetGroup(), status, color)) {
                env.SetForeColor(color);
                env.FillRect(Rect{int16_t(cell.top + 1), int16_t(cell.left + 1), int16_t(cell.bottom - 1),
                                  int16_t(cell.right - 1)});
            }
            // Drawn after the fill, which would otherwise cover it.
            DrawMark(env, kViewStatusPictures[status], cell);
            return;
        }
        break;
    }
    case kListRowSousOperation:
        if (column == kQLMColumnNote || column == kQLMColumnPJ) {
            const SousOperation& s = fSousOperation;
            if (s.Get(column == kQLMColumnNote ? SousOperation::note : SousOperation::pj))
                DrawMark(env, column == kQLMColumnNote ? "smallpicture_note.tiff" : "smallpicture_pj.tiff", cell);
            return;
        }
        [[fallthrough]];
    case kListRowRemainder:
        // Shared by sub-operations and remainders: the label is set in to show that it belongs to
        // the operation above.
        if (column == kViewLibelle)
            textCell.left = int16_t(textCell.left + kViewSubIndent);
        break;
    default: break;
    }
    CPListWithHeaderView::DrawCell(env, line, column, textCell, style, hilited);
}

// ---- Selection by row items

void QLMCompteListView::GetSelectedItems(std::vector<ListDataItem>& out) const
{
    // Returns the row items and not their numbers, so SelectItems can find the same rows again
    // after the list has been rebuilt in another order.
    out.clear();
    std::vector<uint32_t> rows;
    GetSelectedRows(rows);
    for (uint32_t row : rows)
        out.push_back(fList.GetRow(row));
}

void QLMCompteListView::SelectItems(const std::vector<ListDataItem>& items)
{
    std::vector<uint32_t> rows;
    // Compares each row with the wanted items, so the cost is rows times items. Items that no
    // longer have a row are dropped without notice, and the rows come out in list order.
    for (uint32_t i = 1; i <= fList.CountRows(); ++i) {
        const ListDataItem row = fList.GetRow(i);
        for (const ListDataItem& item : items)
            if (ListDataItemsEqual(row, item)) {
                rows.push_back(i);
                // One match is enough: a row is not added twice when the items hold duplicates.
                break;
            }
    }
    SelectRows(rows);
}
