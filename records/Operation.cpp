/*
 * Fills new operations and sub-operations and answers small questions about them. Values flow
 * downwards: an operation takes its defaults from its account, and a sub-operation copies them
 * from its operation, so the operation has to be filled first. The remaining functions pick a date
 * or a direction, pad numbers for sorting, compare two sub-operations and empty the entry texts.
 */
#include "records/Operation.h"

#include "core/CPMoney.h"
#include "records/CPRecordDates.h"
#include "records/QLMRecordServices.h"

#include <cstring>

#include "records/OperationRecords.inc"

// Code -1 is the following month and -3 the preceding one, both wrapping at the year's end: -1 in
// December gives 1, and -3 in January gives 12. Codes 1 to 12 stand for themselves, and anything
// else, 0 included, gives the month of the date. The result carries no year, so a caller cannot
// tell from it that the year changed.
int16_t MonthOfDefaultCode(int16_t code, CPDate now)
{
    const int month = RecordGetMonth(now);
    if (code == -1)
        return int16_t(month == 12 ? 1 : month + 1);
    if (code == -3)
        return int16_t(month == 1 ? 12 : month - 1);
    if (code >= 1 && code <= 12)
        return code;
    return int16_t(month);
}

void InitOperationForCompte(Operation& op, const QLMOperationAccount& account, bool isATitre)
{
    // Has to come first, since the date it leaves in op is the reference for the default month
    // below.
    InitOperation(op);
    const CPDate now = op.Get(Operation::date);
    QLMCompteDefaultValues defaults;
    // Gives the defaults a known state before the account fills them in.
    InitQLMCompteDefaultValues(defaults);
    account.GetDefaultValues(defaults);
    // The default direction decides which of the account's two VAT defaults applies.
    const bool income = defaults.Get(QLMCompteDefaultValues::debCred) != 0;
    op.Set(Operation::tva, defaults.Get(income ? QLMCompteDefaultValues::tvaRec : QLMCompteDefaultValues::tvaDep));
    op.Set(Operation::mode, defaults.Get(QLMCompteDefaultValues::mode));
    op.Set(Operation::categorie, defaults.Get(QLMCompteDefaultValues::categorie));
    op.Set(Operation::affectation, defaults.Get(QLMCompteDefaultValues::affectation));
    op.Set(Operation::status, defaults.Get(QLMCompteDefaultValues::status));
    op.Set(Operation::mois, MonthOfDefaultCode(defaults.Get(QLMCompteDefaultValues::mois), now));
    op.Set(Operation::isATitre, isATitre ? 1 : 0);
}

void InitSousOperationFromOperation(SousOperation& sousOp, const Operation& op)
{
    InitSousOperation(sousOp);
    CompteDataHeader h = sousOp.Get(SousOperation::header);
    // Numbers the sub-operation one past the operation's count: with 2 already there it gets 3.
    // The count itself is not raised here, so the caller must update it before the next call or
    // the number is given twice.
    h.Set(CompteDataHeader::dataID, int32_t(op.Get(Operation::sousOpsNbr)) + 1);
    // h is a local copy of the header, so the new number reaches the record only through this Set.
    sousOp.Set(SousOperation::header, h);
    const int32_t parent = op.Get(Operation::header).Get(CompteDataHeader::dataID);
    sousOp.Set(SousOperation::operation, uint16_t(parent & 0xFFFF));
    sousOp.Set(SousOperation::categorie, op.Get(Operation::categorie));
    sousOp.Set(SousOperation::mois, op.Get(Operation::mois));
    sousOp.Set(SousOperation::tva, op.Get(Operation::tva));
    sousOp.Set(SousOperation::tiers, op.Get(Operation::tiers));
    sousOp.Set(SousOperation::affaire, op.Get(Operation::affaire));
    sousOp.Set(SousOperation::affectation, op.Get(Operation::affectation));
}

// A zero datePointe means that none was set, and the operation's own date is used instead.
CPDate GetOperationPointeDate(const Operation& op)
{
    const CPDate d = op.Get(Operation::datePointe);
    return d ? d : op.Get(Operation::date);
}

// An amount of exactly 0 counts as income.
bool IsOperationIncome(const Operation& op) { return op.Get(Operation::montant) >= 0; }
bool IsSousOperationIncome(const SousOperation& sousOp) { return sousOp.Get(SousOperation::montant) >= 0; }

namespace {

// Works on strings whose first byte is their length. "98" at width 7 becomes five spaces and "98",
// with length 7. Text that already fills the width is copied whole, never cut, so out needs room
// for the longer of the two plus the length byte.
void PadLeft(ConstStringPtr text, size_t width, StringPtr out)
{
    const size_t n = text[0];
    if (n >= width) {
        std::memmove(out, text, n + 1);
        return;
    }
    // The result is built aside so that out may be the same memory as text; memmove above serves
    // the same end.
    unsigned char buffer[256];
    const size_t pad = width - n;
    std::memset(buffer + 1, ' ', pad);
    std::memcpy(buffer + 1 + pad, text + 1, n);
    buffer[0] = static_cast<unsigned char>(width);
    std::memcpy(out, buffer, width + 1);
}

} // namespace

void GetPaddedNoCheque(ConstStringPtr noCheque, StringPtr out) { PadLeft(noCheque, 7, out); }
void GetPaddedNoCheque(const Operation& op, StringPtr out) { PadLeft(op.Text(Operation::noCheque), 7, out); }
void GetPaddedReleve(ConstStringPtr releve, StringPtr out) { PadLeft(releve, 5, out); }
void GetPaddedReleve(const Operation& op, StringPtr out) { PadLeft(op.Text(Operation::releve), 5, out); }

// Compares contents, not identity: the header with its number is left out, while the parent
// operation is compared. Amounts go through CPAmountsEqual instead of ==, as they are doubles.
bool SousOperationsEqual(const SousOperation& a, const SousOperation& b)
{
    using S = SousOperation;
    return a.Get(S::operation) == b.Get(S::operation) && a.Get(S::categorie) == b.Get(S::categorie) &&
           a.Get(S::affaire) == b.Get(S::affaire) && a.Get(S::affectation) == b.Get(S::affectation) &&
           a.Get(S::tiers) == b.Get(S::tiers) && a.Get(S::mois) == b.Get(S::mois) &&
           a.Get(S::deviseOrigine) == b.Get(S::deviseOrigine) && a.Get(S::tva) == b.Get(S::tva) &&
           a.Get(S::pourcentagePerso) == b.Get(S::pourcentagePerso) &&
           CPAmountsEqual(a.Get(S::montant), b.Get(S::montant)) &&
           CPAmountsEqual(a.Get(S::montantOrigine), b.Get(S::montantOrigine)) &&
           CPAmountsEqual(a.Get(S::montantTva), b.Get(S::montantTva)) && a.TextView(S::libelle) == b.TextView(S::libelle);
}

void InitOperationEditTexts(unsigned char* block)
{
    // A zero length byte is enough to empty a text; the characters behind it stay in place.
    block[0] = 0;
    block[262] = 0;
    block[524] = 0;
}
