/*
 * Turns a selection mask into a stored block of criteria and back, and tests operations and
 * sub-operations against such a block. BuildInto writes and ReadInto reads the same subjects, so a
 * subject added to one belongs in the other and in Compare. To match, CPSelection::Evaluate walks
 * the block and calls Compare back with a MatchContext naming the record; Compare re-enters
 * MatchAgainst for criteria nested on sub-operations. Blocks pass CPSelection::Check before they
 * are read or matched, except in the MatchChecked functions, whose callers must have checked them.
 * The matcher methods at the end work on blocks in the native format.
 */
#include "account/selection/QLMSelectionMaskEngine.h"

#include "account/QLMCompte.h"
#include "account/selection/QLMSelCriteria.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using M = QLMSelectionMask;

// An account outside any group is compared with two decimals.
int16_t GroupDecimals(QLMCompte& compte)
{
    QLMCompteGroup* group = compte.GetGroup();
    return group ? group->GetDecimals() : 2;
}

// What one comparison sees: the record, and the account that names its
// resources, asked only for what the criteria evaluated need.
struct MatchContext {
    // Both pointers are borrowed from the caller, so a context must not outlive the call that
    // built it.
    QLMCompte* compte;
    const Operation* op;
    const SousOperation* sousOp; // null when the operation itself is compared
    // Negative means not asked yet; Decimals() fills it in on first use.
    int16_t decimals = -1;

    // Asks the group once per context, and only when an amount criterion comes up; later amounts
    // reuse the stored number.
    int16_t Decimals()
    {
        if (decimals < 0)
            decimals = GroupDecimals(*compte);
        return decimals;
    }
};

// A text of the record into a 256-byte buffer.
template <uint16_t S, class R>
void TextOf(const R& record, CPText<S> field, StringPtr out)
{
    CPSetPString(out, record.TextView(field));
}

// Numbers right-aligned in their field with leading spaces, so that
// numbers of different lengths order as numbers.
void RightAlign(StringPtr text, uint8_t width)
{
    // A text that already fills the field, or is longer, stays as it is and is never cut.
    if (text[0] >= width)
        return;
    const uint8_t pad = uint8_t(width - text[0]);
    // Source and destination overlap, hence memmove. With "42" and a width of 7, pad is 5: the two
    // digits move to positions 6 and 7, then five spaces fill positions 1 to 5. The buffer must
    // hold width + 1 bytes.
    std::memmove(text + 1 + pad, text + 1, text[0]);
    std::memset(text + 1, ' ', pad);
    text[0] = width;
}

// Compares a number kept as text with the criterion's text. With a width of 7, "99" and "100" get
// five and four leading spaces, so "99" sorts first, as a space comes before "1"; unpadded, "9"
// would sort after "1". A width of 0 turns the padding off.
bool CompareNumberText(ConstStringPtr value, Handle block, const CPDataFormat& format, const CPSelectionParam& p,
                       uint32_t& pos, uint8_t comparator, uint8_t width)
{
    Str255 limit, own;
    CPSelection::ReadText(block, format, p, limit, pos);
    // RightAlign works in place, so the record's text is padded in a copy.
    CPCopyPString(value, own);
    // Comparators 4, 5 and 6 get both texts unpadded; for the others both sides must be padded to
    // the same width, or equal numbers would differ.
    if (width > 0 && comparator != 4 && comparator != 5 && comparator != 6) {
        RightAlign(own, width);
        RightAlign(limit, width);
    }
    return QLMSelCompareTexts(own, limit, comparator);
}

// Tests a record's resource against a criterion that holds either an id or a name. An id must be
// equal, whatever the comparator; a name is compared with the name the resource has now in the
// set, so renaming a resource changes what matches.
bool CompareResource(CPResourceSet* set, ResID id, Handle block, const CPDataFormat& format,
                     const CPSelectionParam& p, uint32_t& pos, uint8_t comparator)
{
    if (p.pType == kCPSelParamResID) {
        unsigned char b[2] = {0, 0};
        CPSelection::ReadParamData(block, p, kCPSelParamResID, b, 2, pos);
        // The id is stored in the byte order of the block's format, so it is swapped before the
        // comparison when that format differs from the native one.
        uint16_t u;
        std::memcpy(&u, b, 2);
        return ResID(CPDataFormatNeedsSwap(&format) ? CPSwap16(u) : u) == id;
    }
    if (p.pType != kCPSelParamText) {
        // The data must still be stepped over, since pos is shared with the evaluation of the
        // criteria that follow.
        CPSelection::SkipParamData(p, pos);
        return false;
    }
    Str255 name;
    CPSelection::ReadText(block, format, p, name, pos);
    // An empty name stands for a record without a resource, which has id 0.
    if (name[0] == 0)
        return id == 0;
    // A record with no resource, or one whose resource is gone from the set, fails against a name
    // here. Compare applies the negative flag afterwards, so under a negative criterion the same
    // record matches.
    if (id == 0 || !set || !set->HasResource(id))
        return false;
    Str255 own;
    set->GetResourceName(id, own);
    return QLMSelCompareTexts(own, name, comparator);
}

// Declared ahead because the two functions call each other: MatchAgainst passes Compare to the
// evaluation, and Compare calls MatchAgainst for nested criteria.
bool Compare(void* context, void*, Handle block, const CPDataFormat& format, int16_t subject, bool negative,
             uint8_t comparator, const CPSelectionParam& p, uint32_t& pos);

// Evaluates the selection whose header starts at the given offset: 0 for the whole block, or the
// data position of a nested selection. The position is a local copy, so the caller's own position
// does not move and the same offset can be evaluated again.
bool MatchAgainst(MatchContext& context, Handle block, const CPDataFormat& format, uint32_t at)
{
    CPSelection header;
    uint32_t pos = at;
    CPSelection::ReadHeaderAt(block, format, header, pos);
    return CPSelection::Evaluate(&context, nullptr, block, format, header, pos, &Compare);
}

// Tests one criterion for the evaluation. A case reads its value from the block, moving pos along,
// and leaves the plain result in r; the negative flag is applied once at the end. Where sousOp is
// set, the label, amounts, month and most resources come from the sub-operation, while the dates,
// numbers, status and mode still come from the operation.
bool Compare(void* contextPtr, void*, Handle block, const CPDataFormat& format, int16_t subject, bool negative,
             uint8_t comparator, const CPSelectionParam& p, uint32_t& pos)
{
    MatchContext& c = *static_cast<MatchContext*>(contextPtr);
    const Operation& op = *c.op;
    const SousOperation* s = c.sousOp;
    Str255 text;
    bool r = false;
    switch (subject) {
    case kQLMSelDate:
    case kQLMSelClearedDate: {
        CPDate date = op.Get(Operation::date);
        // An operation whose datePointe is 0 is tested by its ordinary date instead.
        if (subject == kQLMSelClearedDate && op.Get(Operation::datePointe) != 0)
            date = op.Get(Operation::datePointe);
        r = QLMSelCompareDates(date, CPSelection::ReadLong(block, format, p, pos), comparator);
        break;
    }
    case kQLMSelLabel: {
        Str255 limit;
        if (s)
            TextOf(*s, SousOperation::libelle, text);
        else
            TextOf(op, Operation::libelle, text);
        CPSelection::ReadText(block, format, p, limit, pos);
        r = QLMSelCompareTexts(text, limit, comparator);
        break;
    }
    case kQLMSelCheque:
        TextOf(op, Operation::noCheque, text);
        // The widths 7 and 5 are the character counts of the mask's cheque and statement fields.
        // The piece number passes 0 and is compared as plain text.
        r = CompareNumberText(text, block, format, p, pos, comparator, 7);
        break;
    case kQLMSelStatement:
        TextOf(op, Operation::releve, text);
        r = CompareNumberText(text, block, format, p, pos, comparator, 5);
        break;
    case kQLMSelPiece:
        TextOf(op, Operation::noPiece, text);
        r = CompareNumberText(text, block, format, p, pos, comparator, 0);
        break;
    case kQLMSelSignedAmount:
    case kQLMSelAmountWithoutSign:
    case kQLMSelSignedTva:
    case kQLMSelTvaWithoutSign: {
        const bool tva = subject == kQLMSelSignedTva || subject == kQLMSelTvaWithoutSign;
        double value = tva ? (s ? s->Get(SousOperation::montantTva) : op.Get(Operation::montantTva))
                           : (s ? s->Get(SousOperation::montant) : op.Get(Operation::montant));
        // The subjects without sign compare the size only: an amount of -45.50 is tested as 45.50,
        // so one limit serves expenses and receipts alike.
        if (subject == kQLMSelAmountWithoutSign || subject == kQLMSelTvaWithoutSign)
            value = std::fabs(value);
        r = QLMSelCompareAmounts(comparator, value, CPSelection::ReadAmount(block, format, p, pos), c.Decimals());
        break;
    }
    case kQLMSelStatus: {
        // ReadInto takes 0, 1 and 2 as the codes of prevu, engage and pointe. The starting 0xFF is
        // none of them, so it selects none of the three if the read stores nothing.
        uint8_t code = 0xFF;
        CPSelection::ReadParamData(block, p, kCPSelParamByte, &code, 1, pos);
        r = op.Get(Operation::status) == code;
        break;
    }
    case kQLMSelMonth: {
        // Two 0xFF bytes give -1 in either byte order, so the starting value is no month from 0
        // up.
        unsigned char b[2] = {0xFF, 0xFF};
        CPSelection::ReadParamData(block, p, kCPSelParamShort, b, 2, pos);
        uint16_t u;
        std::memcpy(&u, b, 2);
        const int16_t month = int16_t(CPDataFormatNeedsSwap(&format) ? CPSwap16(u) : u);
        r = (s ? s->Get(SousOperation::mois) : op.Get(Operation::mois)) == month;
        break;
    }
    case kQLMSelMode:
        r = CompareResource(c.compte->GetModesSet(), op.Get(Operation::mode), block, format, p, pos, comparator);
        break;
    case kQLMSelCategorie:
        r = CompareResource(c.compte->GetCategoriesSet(),
                            s ? s->Get(SousOperation::categorie) : op.Get(Operation::categorie), block, format, p, pos,
                            comparator);
        break;
    case kQLMSelTiers:
        r = CompareResource(c.compte->GetTiersSet(), s ? s->Get(SousOperation::tiers) : op.Get(Operation::tiers),
                            block, format, p, pos, comparator);
        break;
    case kQLMSelAffaire:
        r = CompareResource(c.compte->GetAffairesSet(),
                            s ? s->Get(SousOperation::affaire) : op.Get(Operation::affaire), block, format, p, pos,
                            comparator);
        break;
    case kQLMSelAffectation:
        r = CompareResource(c.compte->GetAffectationsSet(),
                            s ? s->Get(SousOperation::affectation) : op.Get(Operation::affectation), block, format, p,
                            pos, comparator);
        break;
    case kQLMSelTauxTVA:
        r = CompareResource(c.compte->GetTauxTVASet(), s ? s->Get(SousOperation::tva) : op.Get(Operation::tva),
                            block, format, p, pos, comparator);
        break;
    case kQLMSelSousOps: {
        // The start of the nested selection is kept because it is evaluated anew for each
        // sub-operation, while pos has to end up past the whole nested block for the criteria that
        // follow.
        const uint32_t nested = pos;
        CPSelection::SkipParamData(p, pos);
        // Nested criteria apply to an operation that has sub-operations. For a sub-operation, an
        // operation without any, or data that is not a selection, the answer is false directly,
        // and the negative flag is not applied to it.
        if (s || op.Get(Operation::sousOpsNbr) <= 0 || p.pType != kCPSelParamSelection)
            return false;
        SousOperation sousOp;
        uint32_t at = 0;
        // One matching sub-operation is enough, and the loop stops there. All nested criteria must
        // be judged on the same sub-operation, which is why the nested selection is evaluated
        // whole at each turn.
        for (bool more = c.compte->GetFirstSousOperation(op, sousOp, at); more && !r;
             more = c.compte->GetNextSousOperation(op, sousOp, at)) {
            // The copy carries over the number of decimals if it is already known, and leaves the
            // outer context pointing at the operation itself.
            MatchContext sub = c;
            sub.sousOp = &sousOp;
            r = MatchAgainst(sub, block, format, nested);
        }
        break;
    }
    default:
        // A subject not handled here counts as met, whatever the negative flag, and its data is
        // stepped over to keep pos in line.
        CPSelection::SkipParamData(p, pos);
        return true;
    }
    return negative ? !r : r;
}

// Does not check the block. The selection must already have passed CPSelection::Check in this same
// format, which saves repeating the check when many records are tested against one selection.
bool MatchChecked(QLMCompte& compte, const Operation& op, const SousOperation* sousOp, Handle selection,
                  const CPDataFormat& format)
{
    MatchContext context{&compte, &op, sousOp};
    return MatchAgainst(context, selection, format, 0);
}

// Checks the block at each call, then matches. False means either an invalid block or a record
// that does not match; the two cannot be told apart.
bool Match(QLMCompte& compte, const Operation& op, const SousOperation* sousOp, Handle selection,
           const CPDataFormat& format)
{
    return CPSelection::Check(selection, format) && MatchChecked(compte, op, sousOp, selection, format);
}

// Written in the mask's field size (7, 5 and 12 characters and their length byte).
template <uint16_t S>
void AddTexts(Handle sel, const CPDataFormat& format, const M& mask, CPField<int16_t> mode, CPText<S> min,
              CPText<S> max, int16_t subject)
{
    Str255 a, b;
    CPSetPString(a, mask.TextView(min));
    CPSetPString(b, mask.TextView(max));
    QLMSelAddTextCriterion(sel, format, 0, subject, mask.Get(mode), a, b, S);
}

// Takes no size, unlike AddTexts: the texts go to the date writer, which decides between stored
// dates and formula texts.
template <uint16_t S>
void AddDates(Handle sel, const CPDataFormat& format, const M& mask, CPField<int16_t> mode, CPText<S> min,
              CPText<S> max, int16_t subject)
{
    Str255 a, b;
    CPSetPString(a, mask.TextView(min));
    CPSetPString(b, mask.TextView(max));
    QLMSelAddDateTextCriterion(sel, format, 0, subject, mask.Get(mode), a, b);
}

// Appends the criteria in a fixed order to a selection that has just been created. The
// sub-operations criterion has to stay last, since it depends on what the others added.
void BuildInto(Handle sel, const M& mask, const CPDataFormat& f, const QLMSelectionSets& sets)
{
    QLMSelAddStatusCriterion(sel, f, mask.Get(M::prevu) != 0, mask.Get(M::engage) != 0, mask.Get(M::pointe) != 0);
    QLMSelAddAmountCriterion(sel, f, kQLMSelAmountWithoutSign, kQLMSelSignedAmount, mask.Get(M::montantMode),
                             mask.Get(M::montantType), mask.Get(M::montantMin), mask.Get(M::montantMax));
    QLMSelAddAmountCriterion(sel, f, kQLMSelTvaWithoutSign, kQLMSelSignedTva, mask.Get(M::tvaMode),
                             mask.Get(M::tvaType), mask.Get(M::tvaMin), mask.Get(M::tvaMax));
    AddDates(sel, f, mask, M::dateMode, M::dateMin, M::dateMax, kQLMSelDate);
    QLMSelAddResourceNamesCriterion(sel, f, kQLMSelCategorie, sets.categories, mask.Get(M::categories));
    QLMSelAddResourceNamesCriterion(sel, f, kQLMSelAffectation, sets.affectations, mask.Get(M::affectations));
    QLMSelAddResourceNamesCriterion(sel, f, kQLMSelMode, sets.modes, mask.Get(M::modes));
    AddTexts(sel, f, mask, M::pieceMode, M::pieceMin, M::pieceMax, kQLMSelPiece);
    QLMSelAddResourceNamesCriterion(sel, f, kQLMSelTiers, sets.tiers, mask.Get(M::tiers));
    QLMSelAddResourceNamesCriterion(sel, f, kQLMSelAffaire, sets.affaires, mask.Get(M::affaires));
    // Without a set of rates the mask's tauxTVA list is left out of the selection; ReadInto makes
    // the same test.
    if (sets.tauxTVA)
        QLMSelAddResourceNamesCriterion(sel, f, kQLMSelTauxTVA, sets.tauxTVA, mask.Get(M::tauxTVA));
    // The mask keeps the months as twelve separate fields, and the writer takes one array; index 0
    // is the first field.
    uint8_t months[12];
    for (int m = 0; m < 12; ++m)
        months[m] = mask.Get(M::mois[size_t(m)]);
    QLMSelAddMonthsCriterion(sel, f, kQLMSelMonth, months);
    AddTexts(sel, f, mask, M::chequeMode, M::chequeMin, M::chequeMax, kQLMSelCheque);
    AddDates(sel, f, mask, M::datePointeMode, M::datePointeMin, M::datePointeMax, kQLMSelClearedDate);
    AddTexts(sel, f, mask, M::releveMode, M::releveMin, M::releveMax, kQLMSelStatement);
    Str255 label;
    CPSetPString(label, mask.TextView(M::libelle));
    QLMSelAddLabelsCriterion(sel, f, 0, kQLMSelLabel, label, mask.Get(M::libelleOperator));
    // The header is read back now because its count tells how many criteria were written. A mask
    // with sousOps set but nothing else to test has a count of 0, so the flag passed on is false.
    CPSelection header;
    uint32_t pos = 0;
    CPSelection::ReadHeader(sel, f, header, pos);
    QLMSelAddSubOperationsCriterion(sel, f, mask.Get(M::sousOps) != 0 && header.count > 0);
}

// Reads a pair of limits into the mask. The working copies start from the mask's present values,
// so whatever the reader leaves alone is written back unchanged, and a second criterion on the
// same subject builds on the first. S is the field size with its length byte, which limits the
// plain texts.
template <uint16_t S>
void ReadTexts(Handle sel, const CPDataFormat& f, const CPSelectionCriteria& c, uint32_t& pos, M& mask,
               CPField<int16_t> mode, CPText<S> min, CPText<S> max, bool dates)
{
    int16_t m = mask.Get(mode);
    Str255 a, b;
    CPCopyPString(mask.Text(min), a);
    CPCopyPString(mask.Text(max), b);
    if (dates)
        QLMSelReadDateTextCriterion(sel, f, c, pos, m, a, b);
    else
        QLMSelReadTextCriterion(sel, f, c, pos, m, S, a, b);
    mask.Set(mode, m);
    mask.SetText(min, a);
    mask.SetText(max, b);
}

// Follows the same scheme as ReadTexts, with the amount kind as a further value. The signed
// subject needs its own reader, as there the sign can tell an expense from a receipt.
void ReadAmounts(Handle sel, const CPDataFormat& f, const CPSelectionCriteria& c, uint32_t& pos, M& mask,
                 CPField<int16_t> mode, CPField<int16_t> type, CPField<double> min, CPField<double> max, bool signedAmount)
{
    int16_t m = mask.Get(mode), k = mask.Get(type);
    double a = mask.Get(min), b = mask.Get(max);
    if (signedAmount)
        QLMSelReadAmountCriterion(sel, f, c, pos, m, k, a, b);
    else
        QLMSelReadPlainAmountCriterion(sel, f, c, pos, m, k, a, b);
    mask.Set(mode, m);
    mask.Set(type, k);
    mask.Set(min, a);
    mask.Set(max, b);
}

// The mask owns the handle in the field, so the old list is disposed before the new one replaces
// it. If a subject occurs twice, the last list stays and the first is not leaked. The field
// becomes null when no resource results.
void ReadList(Handle sel, const CPDataFormat& f, const CPSelectionCriteria& c, uint32_t& pos, M& mask,
              CPField<Handle> field, CPResourceSet* set)
{
    Handle previous = mask.Get(field);
    if (previous)
        CPDisposeHandle(previous);
    mask.Set(field, QLMSelReadResourceCriterion(sel, f, c, pos, set));
}

// Fills a mask from a block that has passed the check. The mask must be initialised first, because
// subjects missing from the block keep the values they had.
void ReadInto(M& mask, Handle sel, const CPDataFormat& f, const QLMSelectionSets& sets)
{
    CPSelection header;
    uint32_t pos = 0;
    CPSelection::ReadHeader(sel, f, header, pos);
    // Cleared here and set again only if the sub-operations criterion turns up.
    mask.Set(M::sousOps, 0);
    for (int16_t i = 0; i < header.count; ++i) {
        CPSelectionCriteria c;
        CPSelection::ReadCriteria(sel, f, c, pos);
        // The end is worked out before any reader moves pos. A negative size counts as 0, so the
        // position never goes backwards.
        const uint32_t end = pos + (c.param.size > 0 ? uint32_t(c.param.size) : 0);
        switch (c.subject) {
        case kQLMSelStatus: {
            uint8_t code = 0xFF;
            CPSelection::ReadParamData(sel, c.param, kCPSelParamByte, &code, 1, pos);
            // Each box is ticked when its code test differs from the negative flag. Code 1 ticks
            // engage alone; code 1 with the negative flag ticks prevu and pointe and clears
            // engage.
            mask.Set(M::prevu, (code == 0) != c.negative);
            mask.Set(M::engage, (code == 1) != c.negative);
            mask.Set(M::pointe, (code == 2) != c.negative);
            break;
        }
        case kQLMSelSignedAmount:
        case kQLMSelAmountWithoutSign:
            ReadAmounts(sel, f, c, pos, mask, M::montantMode, M::montantType, M::montantMin, M::montantMax,
                        c.subject == kQLMSelSignedAmount);
            break;
        case kQLMSelSignedTva:
        case kQLMSelTvaWithoutSign:
            ReadAmounts(sel, f, c, pos, mask, M::tvaMode, M::tvaType, M::tvaMin, M::tvaMax,
                        c.subject == kQLMSelSignedTva);
            break;
        case kQLMSelDate:
            ReadTexts(sel, f, c, pos, mask, M::dateMode, M::dateMin, M::dateMax, true);
            break;
        case kQLMSelClearedDate:
            ReadTexts(sel, f, c, pos, mask, M::datePointeMode, M::datePointeMin, M::datePointeMax, true);
            break;
        case kQLMSelPiece:
            ReadTexts(sel, f, c, pos, mask, M::pieceMode, M::pieceMin, M::pieceMax, false);
            break;
        case kQLMSelCheque:
            ReadTexts(sel, f, c, pos, mask, M::chequeMode, M::chequeMin, M::chequeMax, false);
            break;
        case kQLMSelStatement:
            ReadTexts(sel, f, c, pos, mask, M::releveMode, M::releveMin, M::releveMax, false);
            break;
        case kQLMSelCategorie: ReadList(sel, f, c, pos, mask, M::categories, sets.categories); break;
        case kQLMSelAffectation: ReadList(sel, f, c, pos, mask, M::affectations, sets.affectations); break;
        case kQLMSelMode: ReadList(sel, f, c, pos, mask, M::modes, sets.modes); break;
        case kQLMSelTiers: ReadList(sel, f, c, pos, mask, M::tiers, sets.tiers); break;
        case kQLMSelAffaire: ReadList(sel, f, c, pos, mask, M::affaires, sets.affaires); break;
        case kQLMSelTauxTVA:
            // With no set, the list stays as it was and the criterion is passed over.
            if (sets.tauxTVA)
                ReadList(sel, f, c, pos, mask, M::tauxTVA, sets.tauxTVA);
            break;
        case kQLMSelMonth: {
            uint8_t months[12];
            QLMSelReadMonthsCriterion(sel, f, c, pos, months);
            for (int m = 0; m < 12; ++m)
                mask.Set(M::mois[size_t(m)], months[m]);
            break;
        }
        case kQLMSelLabel: {
            Str255 label;
            CPCopyPString(mask.Text(M::libelle), label);
            uint8_t op = mask.Get(M::libelleOperator);
            QLMSelReadLabelsCriterion(sel, f, c, pos, label, &op);
            mask.SetText(M::libelle, label);
            mask.Set(M::libelleOperator, op);
            break;
        }
        case kQLMSelSousOps:
            // The presence of the criterion is what sets the flag; its nested data is not read
            // into the mask.
            mask.Set(M::sousOps, 1);
            break;
        default:
            break;
        }
        // The next criterion starts here however much the case consumed. Data at 40 with a size of
        // 6 leads to 46, even for an unknown subject that read nothing.
        pos = end;
    }
}

} // namespace

QLMSelectionSets QLMSelectionMaskEngine::CompteSets(QLMCompte& compte)
{
    QLMSelectionSets sets;
    sets.categories = compte.GetCategoriesSet();
    sets.affectations = compte.GetAffectationsSet();
    sets.modes = compte.GetModesSet();
    sets.tauxTVA = compte.GetTauxTVASet();
    sets.tiers = compte.GetTiersSet();
    sets.affaires = compte.GetAffairesSet();
    return sets;
}

// On success the caller owns the handle in out. On a CPException out stays null and the result is
// false; other exceptions pass through.
bool QLMSelectionMaskEngine::BuildSelection(const QLMSelectionMask& mask, Handle& out, const CPDataFormat& format,
                                            const QLMSelectionSets& sets)
{
    out = nullptr;
    try {
        // The stack handle keeps the unfinished block until Detach, so out is set only once all
        // criteria are written.
        CPStackHandle sel(CPSelection::Create(format));
        BuildInto(sel.GetHandle(), mask, format, sets);
        out = sel.Detach();
        return true;
    } catch (const CPException&) {
        return false;
    }
}

// Same as BuildSelection, with the resource sets of the given account.
bool QLMSelectionMaskEngine::BuildRudavaRelection(const QLMSelectionMask& mask, Handle& out, const CPDataFormat& format,
                                                  QLMCompte& compte)
{
    return BuildSelection(mask, out, format, CompteSets(compte));
}

// The check comes before Init, so a rejected block leaves the mask as it was.
bool QLMSelectionMaskEngine::ReadSelection(QLMSelectionMask& mask, Handle selection, const CPDataFormat& format,
                                           const QLMSelectionSets& sets)
{
    if (!CPSelection::Check(selection, format))
        return false;
    // The readers start from the mask's values, so these have to be the initial ones and not those
    // of an earlier selection.
    QLMSelectionMask::Init(mask);
    ReadInto(mask, selection, format, sets);
    return true;
}

bool QLMSelectionMaskEngine::ReadRudavaRelection(QLMSelectionMask& mask, Handle selection, const CPDataFormat& format,
                                                 QLMCompte& compte)
{
    return ReadSelection(mask, selection, format, CompteSets(compte));
}

bool QLMSelectionMaskEngine::MatchOperation(QLMCompte& compte, const Operation& op, Handle selection,
                                            const CPDataFormat& format)
{
    return Match(compte, op, nullptr, selection, format);
}

// The parent operation is needed too, since several subjects are read from it even when a
// sub-operation is tested.
bool QLMSelectionMaskEngine::MatchSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                                Handle selection, const CPDataFormat& format)
{
    return Match(compte, op, &sousOp, selection, format);
}

// For loops over many operations: call CPSelection::Check once on the selection, then this for
// each record.
bool QLMSelectionMaskEngine::MatchCheckedOperation(QLMCompte& compte, const Operation& op, Handle selection,
                                                   const CPDataFormat& format)
{
    return MatchChecked(compte, op, nullptr, selection, format);
}

bool QLMSelectionMaskEngine::MatchCheckedSousOperation(QLMCompte& compte, const Operation& op,
                                                       const SousOperation& sousOp, Handle selection,
                                                       const CPDataFormat& format)
{
    return MatchChecked(compte, op, &sousOp, selection, format);
}

// Edits the handle in place and takes out one sub-operations criterion. False means that the block
// failed the check or holds no such criterion, and nothing was removed.
bool QLMSelectionMaskEngine::RemoveSousOpsCriteria(Handle selection, const CPDataFormat& format)
{
    if (!CPSelection::Check(selection, format))
        return false;
    CPSelectionCriteria c;
    uint32_t pos = 0;
    // A successful search leaves in c and pos the criterion and its position, which the removal
    // needs unchanged.
    if (!CPSelection::FindCriteria(selection, format, kQLMSelSousOps, c, pos))
        return false;
    CPSelection::RemoveCriteria(selection, format, c, pos);
    return true;
}

// Gives a new handle in the native format, owned by the caller, or null when the id is not in the
// set or the stored block fails the check.
Handle QLMReadStoredSelection(CPResourceSet& set, ResID id)
{
    if (!set.HasResource(id))
        return nullptr;
    // A mask set reports a mask's size; the criteria stored may be longer.
    CPDataFormat format = CPNativeDataFormat();
    // The format is handed to the read as a variable, and the same variable then serves the check
    // and the conversion, so the read has to come first.
    std::vector<unsigned char> bytes = set.ReadStoredResource(id, format);
    CPStackHandle stored(bytes.data(), uint32_t(bytes.size()));
    if (!CPSelection::Check(stored.GetHandle(), format))
        return nullptr;
    return CPSelection::CopyToFormat(stored.GetHandle(), format, CPNativeDataFormat());
}

bool QLMSelectionMaskMatcher::BuildSelection(CPResourceSet& filters, ResID id, const QLMSelectionSets&,
                                             Handle& outSelection)
{
    // The stored block names its resources, so it matches in any account as
    // it stands: a filter on a category that is gone matches nothing.
    outSelection = QLMReadStoredSelection(filters, id);
    // False goes with a null outSelection, so there is nothing to dispose.
    return outSelection != nullptr;
}

// Answers by removing: when the result is true, the criterion has been taken out of the caller's
// handle, and later matches no longer test it. Keep the answer from the first call, since a second
// call on a block that held one such criterion returns false.
bool QLMSelectionMaskMatcher::HasSousOperationCriteria(Handle selection)
{
    return QLMSelectionMaskEngine::RemoveSousOpsCriteria(selection, CPNativeDataFormat());
}

// The selection must be in the native format, as BuildSelection delivers it.
bool QLMSelectionMaskMatcher::MatchOperation(QLMCompte& compte, const Operation& op, Handle selection)
{
    return QLMSelectionMaskEngine::MatchOperation(compte, op, selection, CPNativeDataFormat());
}

bool QLMSelectionMaskMatcher::MatchSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                                 Handle selection)
{
    return QLMSelectionMaskEngine::MatchSousOperation(compte, op, sousOp, selection, CPNativeDataFormat());
}
