/*
 * Turns one row of a detail list into the text of each of its columns. Prepare comes first: it
 * reads the row's records again and works out the amounts, and GetCellText then answers for one
 * column at a time from that kept state. GetCellText goes through three groups of columns, those
 * of every row, those of operations and sub-operations, and those of whole operations alone. A row
 * that has nothing for a column leaves an empty string.
 */
#include "analyses/QLMDetailLine.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CPRecordHeader.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int16_t kTexts = 376;
constexpr int16_t kNoDateItem = 1, kFirstBalanceLabel = 2, kSlashItem = 20;

// A range test, so it rests on the order of the kinds: the operation kinds must stay together
// between kDetailOperation and kDetailSousOperationTva. A kind added outside that range counts as
// a balance row, whose records are not read.
bool IsBalance(int16_t kind) { return kind < kDetailOperation || kind > kDetailSousOperationTva; }
bool IsSous(int16_t kind) { return kind == kDetailSousOperation || kind == kDetailSousOperationTva; }

// Cut at 255 bytes, the most that the length byte of a Pascal string can count.
void Set(StringPtr out, std::string_view text) { CPSetPString(out, std::string(text.substr(0, 255))); }

// "?" planned, "•" committed, "√" cleared (Mac Roman).
void StatusText(uint8_t state, StringPtr out)
{
    static const char* const kMarks[3] = {"?", "\xA5", "\xC3"};
    // A state above 2 has no mark and gives an empty text rather than reading past the table.
    Set(out, state <= 2 ? kMarks[state] : "");
}

} // namespace

void QLMDetailLine::Prepare(uint32_t line)
{
    fLine = line;
    fRow = fDetail.GetRow(line + 1);
    bool tva = false;
    fDetail.GetRowAmount(fRow, fAmount, fCredit, tva);
    // The object serves one line after another. Without this reset a balance row, which returns
    // early below, would still show the tax and the records of the line prepared before it.
    fTva = fHT = 0.0;
    InitOperation(fOp);
    InitSousOperation(fSousOp);
    if (IsBalance(fRow.kind) || !fRow.compte)
        return;
    // Read for a sub-operation too: its date, its status and the first half of its label come from
    // the operation it belongs to.
    fRow.compte->ReadOperation(fRow.operation, fOp);
    if (IsSous(fRow.kind)) {
        fRow.compte->ReadSousOperation(fRow.sousOperation, fSousOp);
        fTva = fSousOp.Get(SousOperation::montantTva);
        // The stored amount includes the tax, so 120 with 20 of tax gives 100 here.
        fHT = fSousOp.Get(SousOperation::montant) - fTva;
    } else {
        fTva = fOp.Get(Operation::montantTva);
        fHT = fOp.Get(Operation::montant) - fTva;
    }
    // A group list shows every account's amounts in the list's currency.
    const DeviseCode devise = fDetail.GetAccountCurrency(*fRow.compte);
    // Needs a group to convert with and an account currency that differs from the list's;
    // otherwise both amounts stay as read. They are converted after the subtraction, each on its
    // own.
    if (QLMCompteGroup* group = fDetail.GetGroup(); group && !devise.IsNone() && devise != fDetail.GetReferenceCurrency()) {
        fTva = group->ConvertToMainDevise(devise, fTva);
        fHT = group->ConvertToMainDevise(devise, fHT);
    }
}

void QLMDetailLine::Amount(double value, StringPtr out) const
{
    QLMCompteGroup* group = fDetail.GetGroup();
    // The decimals are the list's own. Without a group there is no thousands separator.
    CPNumberToPString(out, fDetail.GetDecimals(), group && group->UsesThousandsSeparator(), value);
}

void QLMDetailLine::Name(QLMRecordSetKind set, int16_t id, StringPtr out) const
{
    out[0] = 0;
    // Id 0 means that nothing is linked. A lookup that fails empties the text again, so nothing
    // half written reaches the cell.
    if (id != 0 && fRow.compte && !fRow.compte->GetRecordName(set, id, out))
        out[0] = 0;
}

// Needs Prepare for the line first. The text is emptied at once, so a column that no case handles,
// or that does not apply to the row, comes out blank.
void QLMDetailLine::GetCellText(int16_t column, StringPtr out)
{
    out[0] = 0;
    const bool balance = IsBalance(fRow.kind);
    const bool sous = IsSous(fRow.kind);
    // Columns every kind of row fills.
    switch (column) {
    case kDetailColMontant: Amount(fAmount, out); return;
    case kDetailColDepense:
        // An expense is shown with its sign turned: -50 prints as 50 here and leaves the receipt
        // column blank. A credit does the reverse, with its sign kept.
        if (!fCredit)
            Amount(-fAmount, out);
        return;
    case kDetailColRecette:
        if (fCredit)
            Amount(fAmount, out);
        return;
    case kDetailColDevise: {
        const double shown = fDetail.ConvertAmount(fDetail.GetReferenceCurrency(), DeviseCode{}, fAmount, 0.0);
        Amount(shown, out);
        return;
    }
    // The running balance counts rows from 1, as GetRow does.
    case kDetailColSolde: Amount(fDetail.GetRunningBalance(fLine + 1), out); return;
    case kDetailColCompte:
        if (fRow.compte)
            fRow.compte->GetName(out);
        return;
    case kDetailColStatus: {
        // Indexed by the kind of a balance row: 0 and 7 are cleared, 1 and 8 committed, 2 and 9
        // planned. Operation kinds do not read the table, and a new balance kind needs its own
        // entry here.
        static constexpr uint8_t kBalanceStates[10] = {2, 1, 0, 0, 0, 0, 0, 2, 1, 0};
        StatusText(balance ? kBalanceStates[fRow.kind] : fOp.Get(Operation::status), out);
        return;
    }
    case kDetailColDate:
        if (balance)
            CPGetIndString(kTexts, kNoDateItem, out);
        else
            CPDateToPString(fOp.Get(Operation::date), out);
        return;
    case kDetailColLibelle:
        if (balance) {
            // The labels of the balance rows follow each other in the string list, without a gap
            // for the four operation kinds. Kind 0 reads item 2, and kind 7, past
            // kDetailReportPrevu, reads 2 + 7 - 4 = item 5.
            const int16_t item = int16_t(kFirstBalanceLabel + (fRow.kind <= kDetailReportPrevu ? fRow.kind : fRow.kind - 4));
            CPGetIndString(kTexts, item, out);
            Str255 name = {0};
            if (fRow.compte)
                fRow.compte->GetName(name);
            // Done even without an account: the empty name then takes the marker out of the label.
            CPReplaceParam(out, '1', name);
        } else if (sous) {
            Str255 slash;
            CPGetIndString(kTexts, kSlashItem, slash);
            // The operation's label, the separator text and the sub-operation's own label, in that
            // order. Together they may pass 255 bytes; Set cuts the end.
            Set(out, std::string(CPPStringView(fOp.Text(Operation::libelle))) + std::string(CPPStringView(slash)) +
                         std::string(CPPStringView(fSousOp.Text(SousOperation::libelle))));
        } else {
            CPCopyPString(fOp.Text(Operation::libelle), out);
        }
        return;
    default: break;
    }
    if (balance)
        return;
    // Takes a field from the sub-operation for a sub-operation row and its counterpart from the
    // operation otherwise, so each case below is written once.
    const auto field = [&](auto opField, auto sousField) { return sous ? fSousOp.Get(sousField) : fOp.Get(opField); };
    switch (column) {
    case kDetailColDatePointe: {
        const CPDate pointe = fOp.Get(Operation::datePointe);
        // Without a cleared date the column falls back on the operation's own date.
        CPDateToPString(pointe ? pointe : fOp.Get(Operation::date), out);
        return;
    }
    case kDetailColNote:
        if (fRow.kind == kDetailOperation && QLMCompte::HasOperationRecordNote(fOp))
            Set(out, "N");
        return;
    case kDetailColPJ:
        if (fRow.kind == kDetailOperation && QLMCompte::HasOperationRecordEnclosure(fOp))
            Set(out, "P");
        return;
    case kDetailColCategorie:
        Name(QLMRecordSetKind::kCategories, field(Operation::categorie, SousOperation::categorie), out);
        return;
    case kDetailColMois: {
        const int16_t month = field(Operation::mois, SousOperation::mois);
        // A month outside 1 to 12 has no name and leaves the cell blank.
        if (month >= 1 && month <= 12)
            CPGetMonthName(month, out);
        return;
    }
    case kDetailColTauxTva: Name(QLMRecordSetKind::kTauxTVA, field(Operation::tva, SousOperation::tva), out); return;
    case kDetailColTva: Amount(fTva, out); return;
    case kDetailColHT: Amount(fHT, out); return;
    case kDetailColTiers: Name(QLMRecordSetKind::kTiers, field(Operation::tiers, SousOperation::tiers), out); return;
    case kDetailColAffaire:
        Name(QLMRecordSetKind::kAffaires, field(Operation::affaire, SousOperation::affaire), out);
        return;
    case kDetailColAffectation:
        Name(QLMRecordSetKind::kAffectations, field(Operation::affectation, SousOperation::affectation), out);
        return;
    case kDetailColPourcentageTva:
        // Both tests matter: a net amount near zero would make the division meaningless, and a tax
        // near zero has no rate to show. With 20 of tax on 100 the cell reads 20 with two
        // decimals.
        if (std::fabs(fTva) >= kCPAmountTolerance && std::fabs(fHT) >= kCPAmountTolerance)
            CPNumberToPString(out, 2, false, fTva * 100.0 / fHT);
        return;
    case kDetailColTTC: Amount(sous ? fSousOp.Get(SousOperation::montant) : fOp.Get(Operation::montant), out); return;
    default: break;
    }
    // The columns below exist for whole operations only, so a sub-operation leaves them blank
    // instead of repeating its parent's values.
    if (sous)
        return;
    switch (column) {
    case kDetailColCheque: CPCopyPString(fOp.Text(Operation::noCheque), out); return;
    case kDetailColMode: Name(QLMRecordSetKind::kModes, fOp.Get(Operation::mode), out); return;
    case kDetailColReleve: CPCopyPString(fOp.Text(Operation::releve), out); return;
    case kDetailColVirement: Name(QLMRecordSetKind::kVirements, fOp.Get(Operation::virementId), out); return;
    case kDetailColCreation:
        CPDateToPString(fOp.Get(Operation::header).Get(CompteDataHeader::creation), out);
        return;
    case kDetailColModification:
        CPDateToPString(fOp.Get(Operation::header).Get(CompteDataHeader::modification), out);
        return;
    case kDetailColTitre: Name(QLMRecordSetKind::kTitres, fOp.Get(Operation::titre), out); return;
    case kDetailColQuantite: {
        QLMCompteGroup* group = fDetail.GetGroup();
        CPNumberToPString(out, 4, group && group->UsesThousandsSeparator(),
                          fOp.Get(Operation::isATitre) ? fOp.Get(Operation::quantity) : 0.0);
        // Four decimals are written first and the useless zeros then removed, so a quantity of
        // 12.5 does not end in 000.
        CPStripTrailingZeros(out);
        return;
    }
    case kDetailColPiece: CPCopyPString(fOp.Text(Operation::noPiece), out); return;
    default: return;
    }
}
