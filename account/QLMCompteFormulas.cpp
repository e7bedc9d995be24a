/*
 * Turns the names written in formulas into numbers or texts read from an account, its operations
 * and sub-operations, its automatic operations and its simulations. A provider compares the name
 * with its own item numbers in the function or variable list and forwards a name it does not know,
 * so a lookup runs from the narrowest record towards the account and then its group. Function
 * calls give two answers: the return value says whether the name was claimed, and accepted whether
 * its arguments suited. Records are read at each call, so a later change to a record shows in the
 * next answer.
 */
#include "account/QLMCompteFormulas.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kWordsList = 359;
// These are positions in list 359, so the list and this enum must change together.
enum : int16_t { kWordDepense = 30, kWordRecette = 31, kWordAchat = 32, kWordVente = 33, kWordPremier = 34,
                 kWordIeme = 35 };

// The index is the item's position in the list. Reordering list 368 or 369 would give the names
// other meanings without any error here.
bool IsFunction(ConstStringPtr name, int16_t index) { return CPFormulaMatchesListItem(name, kQLMFunctionsList, index); }
bool IsVariable(ConstStringPtr name, int16_t index) { return CPMatchesListItemName(name, kQLMVariablesList, index); }

// Ends a successful call: the name is claimed and its arguments are accepted. Callers return it
// directly so that the two flags cannot disagree.
bool Answer(double result, double& value, bool& accepted)
{
    value = result;
    accepted = true;
    return true;
}

// Only the year's ends wrap, 12 to 1 here and 1 to 12 below; another number just moves by one, so
// the month is expected in 1..12.
int16_t NextMonth(int16_t m) { return m == 12 ? 1 : int16_t(m + 1); }
int16_t PreviousMonth(int16_t m) { return m == 1 ? 12 : int16_t(m - 1); }

StringPtr MonthName(int16_t month, StringPtr out)
{
    // A month outside 1..12, such as 0 for none, gives an empty text and never reaches the
    // platform call.
    if (month < 1 || month > 12)
        return CPSetPString(out, "");
    return CPGetMonthName(month, out);
}

StringPtr Word(int16_t index, StringPtr out) { return CPGetIndString(kWordsList, index, out); }

// The month variables shared by operations and automatic operations: the
// name, or with numeric the number, of the month, its successor or its predecessor.
bool MonthVariable(int16_t month, int shift, bool numeric, StringPtr value)
{
    // Only the sign of shift counts, and the move is one month at most: month 12 with shift 1
    // gives 1.
    const int16_t m = shift > 0 ? NextMonth(month) : shift < 0 ? PreviousMonth(month) : month;
    if (numeric)
        CPNumToPString(m, value);
    else
        MonthName(m, value);
    return true;
}

} // namespace

StringPtr QLMOrdinalText(int32_t n, bool premier, StringPtr out)
{
    // The pattern must be in out before the number replaces its mark. The caller chooses the form
    // through premier; it is not worked out from n.
    Word(premier ? kWordPremier : kWordIeme, out);
    Str255 number;
    CPReplaceParam(out, '1', CPNumToPString(n, number));
    return out;
}

// ---- The account ----

QLMCompteFunctions::QLMCompteFunctions(QLMCompte& compte, QLMCompteGroup* group)
    : CPFunctionsProvider(group ? group->GetFunctionsProvider() : nullptr, kQLMFunctionsList, 2, 5), fCompte(compte),
      fGroup(group)
{
}

// Looks for a currency of the group that answers to this name, either as "Dev" followed by its set
// name or as its bare symbol. Returning true with accepted false claims the name but refuses the
// arguments, which stops the search along the chain.
bool QLMCompteFunctions::CallDeviseFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value,
                                            bool& accepted)
{
    // Without a group the count is 0, the loop is skipped and the name goes on to the account's
    // own functions.
    const int16_t count = fGroup ? fGroup->CountDevises() : 0;
    for (int16_t i = 1; i <= count; ++i) {
        DeviseCode code;
        Str255 setName, fullName, symbol;
        if (!fGroup->GetDeviseAt(i, code, setName, fullName, symbol))
            continue;
        Str255 function;
        const std::string_view tail = CPPStringView(setName);
        // The built name is cut to 31 characters, so at most the first 28 of the set name take
        // part in the comparison.
        CPSetPString(function, std::string("Dev").append(tail).substr(0, 31));
        bool matched = CPEqualPStringsEx(name, function, true, true);
        if (!matched) {
            // A symbol counts as a function only with exactly one argument. An empty symbol never
            // matches, and with another argument count the search simply goes on to the next
            // currency.
            if (args.count != 1 || !CPEqualPStringsEx(name, symbol, true, true) || symbol[0] == 0)
                continue;
            matched = true;
        }
        // Reached with a wrong count only through the "Dev" form, since the symbol form has
        // already required one argument.
        if (args.count != 1) {
            accepted = false;
            return true;
        }
        const DeviseCode own = fCompte.GetDevise();
        value = fGroup->ConvertToMainDevise(code, fGroup->ConvertFromMainDevise(own, args.values[0]));
        accepted = true;
        return true;
    }
    return false;
}

bool QLMCompteFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    // Currencies come first, so a symbol spelled like one of the functions below wins when it is
    // given one argument.
    if (CallDeviseFunction(name, args, value, accepted))
        return true;
    if (IsFunction(name, 2))
        return Answer(fCompte.GetOperationCount(), value, accepted);
    if (IsFunction(name, 3) || IsFunction(name, 4) || IsFunction(name, 5)) {
        MontantSet soldes;
        fCompte.GetSoldesParEtat(soldes);
        // The three balances build on each other: item 3 is pointe alone, 4 adds engage, 5 adds
        // prevu too. With 100, -30 and 20 they give 100, 70 and 90.
        double result = soldes.pointe;
        if (!IsFunction(name, 3))
            result += soldes.engage;
        if (IsFunction(name, 5))
            result += soldes.prevu;
        return Answer(result, value, accepted);
    }
    return ForwardCall(name, args, value, accepted);
}

// The range 1 to 3 must match the items tested in GetVariableValue. Without a group there is no
// next provider and the chain ends here.
QLMCompteVariables::QLMCompteVariables(QLMCompte& compte, QLMCompteGroup* group)
    : CPVariablesProvider(group ? group->GetVariablesProvider() : nullptr, kQLMVariablesList, 1, 3), fCompte(compte)
{
}

bool QLMCompteVariables::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    QLMCompteBanqueInfos banque;
    if (IsVariable(name, 1) || IsVariable(name, 3)) {
        fCompte.GetBanque(banque);
        CPCopyPString(IsVariable(name, 1) ? banque.Text(QLMCompteBanqueInfos::banque)
                                          : banque.Text(QLMCompteBanqueInfos::numeroCompte),
                      value);
        return true;
    }
    if (IsVariable(name, 2)) {
        fCompte.GetName(value);
        return true;
    }
    return ForwardValue(name, askAllowed, value);
}

// ---- One operation ----

QLMOperationFunctions::QLMOperationFunctions(QLMCompte* compte, const Operation& op)
    : CPFunctionsProvider(compte ? &compte->GetFunctionsProvider() : nullptr, kQLMFunctionsList, 6, 9), fOp(op)
{
}

bool QLMOperationFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    if (IsFunction(name, 6))
        return Answer(fOp.Get(Operation::montant), value, accepted);
    if (IsFunction(name, 7))
        return Answer(fOp.Get(Operation::montantSousOp), value, accepted);
    // What the sub-operations leave of the amount, signs kept: -100 with sub-operations of -60
    // gives -40.
    if (IsFunction(name, 8))
        return Answer(fOp.Get(Operation::montant) - fOp.Get(Operation::montantSousOp), value, accepted);
    if (IsFunction(name, 9))
        return Answer(fOp.Get(Operation::sousOpsNbr), value, accepted);
    return ForwardCall(name, args, value, accepted);
}

// The account may be null: the chain then ends here, and the securities variables have no value.
QLMOperationVariables::QLMOperationVariables(QLMCompte* compte, const Operation& op)
    : CPVariablesProvider(compte ? &compte->GetVariablesProvider() : nullptr, kQLMVariablesList, 4, 16),
      fCompte(compte), fOp(op)
{
}

bool QLMOperationVariables::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    const int16_t mois = fOp.Get(Operation::mois);
    const double montant = fOp.Get(Operation::montant);
    // A zero amount takes the word for a receipt.
    if (IsVariable(name, 4)) {
        Word(montant < 0 ? kWordDepense : kWordRecette, value);
        return true;
    }
    // Items 5 to 7 are names and 8 to 10 numbers, each group in the order same, next, previous. In
    // month 12, item 6 gives the name of month 1 and item 10 gives 11.
    for (int16_t i = 5; i <= 10; ++i)
        if (IsVariable(name, i))
            return MonthVariable(mois, (i - 5) % 3 == 1 ? 1 : (i - 5) % 3 == 2 ? -1 : 0, i >= 8, value);
    if (IsVariable(name, 11)) {
        // Integer division gives the quarter: months 1 to 3 give 1, month 12 gives 4.
        CPNumToPString((mois - 1) / 3 + 1, value);
        return true;
    }
    if (IsVariable(name, 12) || IsVariable(name, 13)) {
        // The year comes from the operation's date while the month and quarter come from its
        // separate mois field, so the two need not agree.
        const int16_t year = CPGetYear(fOp.Get(Operation::date));
        CPNumToPString(IsVariable(name, 12) ? year % 100 : year, value);
        return true;
    }
    if (IsVariable(name, 14) || IsVariable(name, 15) || IsVariable(name, 16)) {
        CPResourceSet* titres = fCompte ? fCompte->GetTitresSet() : nullptr;
        const ResID titre = fOp.Get(Operation::titre);
        // These names belong to this provider, so an operation with no usable security answers
        // false at once and the next provider is not asked.
        if (!fOp.Get(Operation::isATitre) || !titres || titre == 0 || !titres->HasResource(titre))
            return false;
        if (IsVariable(name, 14))
            titres->GetResourceName(titre, value);
        else if (IsVariable(name, 15))
            Word(montant < 0 ? kWordVente : kWordAchat, value);
        else {
            // fCompte cannot be null here, because titres is null without an account and the test
            // above has then returned. Without a group the quantity is written with 2 decimals and
            // no thousands separator.
            QLMCompteGroup* group = fCompte->GetGroup();
            CPNumberToPString(value, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(),
                              fOp.Get(Operation::quantity));
        }
        return true;
    }
    return ForwardValue(name, askAllowed, value);
}

// ---- One sub-operation ----

QLMSsOperationFunctions::QLMSsOperationFunctions(CPFunctionsProvider* next, const Operation& op, const SousOperation&,
                                                 double extra)
    : CPFunctionsProvider(next, 0), fOp(op), fExtra(extra)
{
}

// Must stand before a QLMOperationFunctions in the chain, which would answer the same item 8
// without the extra amount.
bool QLMSsOperationFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value,
                                           bool& accepted)
{
    // The operation's total already includes the sub-operation being edited, so its amount is
    // given back: 100 with a total of 80, of which 30 is being edited, leaves 20 + 30 = 50.
    if (IsFunction(name, 8))
        return Answer(fOp.Get(Operation::montant) - fOp.Get(Operation::montantSousOp) + fExtra, value, accepted);
    return ForwardCall(name, args, value, accepted);
}

QLMSsOperationVariables::QLMSsOperationVariables(CPVariablesProvider* next, const Operation& op,
                                                 const SousOperation& sousOp)
    : CPVariablesProvider(next, kQLMVariablesList, 17, 19), fOp(op), fSousOp(sousOp)
{
}

bool QLMSsOperationVariables::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    // The label is that of the parent operation; the two variables after it read the sub-operation
    // itself.
    if (IsVariable(name, 17)) {
        CPCopyPString(fOp.Text(Operation::libelle), value);
        return true;
    }
    if (IsVariable(name, 18)) {
        Word(fSousOp.Get(SousOperation::montant) < 0 ? kWordDepense : kWordRecette, value);
        return true;
    }
    if (IsVariable(name, 19)) {
        MonthName(fSousOp.Get(SousOperation::mois), value);
        return true;
    }
    return ForwardValue(name, askAllowed, value);
}

// ---- One automatic operation, one simulation ----

QLMOpAutoFunctions::QLMOpAutoFunctions(QLMCompte& compte, const OperationAuto& record)
    : CPFunctionsProvider(&compte.GetFunctionsProvider(), kQLMFunctionsList, 10, 10), fRecord(record)
{
}

bool QLMOpAutoFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    if (IsFunction(name, 10))
        return Answer(fRecord.Get(OperationAuto::number), value, accepted);
    return ForwardCall(name, args, value, accepted);
}

// Uses the same item 10 as QLMOpAutoFunctions, so in a chain holding both, the first one reached
// would answer.
QLMSimulationFunctions::QLMSimulationFunctions(QLMCompte& compte, const Simulation& record)
    : CPFunctionsProvider(&compte.GetFunctionsProvider(), kQLMFunctionsList, 10, 10), fRecord(record)
{
}

bool QLMSimulationFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value,
                                          bool& accepted)
{
    if (IsFunction(name, 10))
        return Answer(fRecord.Get(Simulation::number), value, accepted);
    return ForwardCall(name, args, value, accepted);
}

// The caller supplies the next provider, whereas QLMOpAutoFunctions always continues with the
// account's functions.
QLMOpAutoVariables::QLMOpAutoVariables(QLMCompte&, CPVariablesProvider* next, const OperationAuto& record)
    : CPVariablesProvider(next, kQLMVariablesList, 20, 33), fRecord(record)
{
}

bool QLMOpAutoVariables::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    // Every date variable below derives from this one date, the record's next, so day, month and
    // year always agree.
    const CPDate next = fRecord.Get(OperationAuto::next);
    const int16_t month = CPGetMonth(next);
    const int16_t year = CPGetYear(next);
    if (IsVariable(name, 20)) {
        CPDateToLocalePString(next, value);
        return true;
    }
    if (IsVariable(name, 21)) {
        CPDateToMediumPString(next, value);
        return true;
    }
    if (IsVariable(name, 22) || IsVariable(name, 23)) {
        Str255 text;
        CPNumToPString(year, text);
        // The short form drops the first two digits of the text, so 2005 gives 05 with its zero
        // kept. A text under three characters gives an empty value.
        if (IsVariable(name, 23))
            CPCopyPString(text, value);
        else
            CPSetPString(value, text[0] < 3 ? std::string_view() : CPPStringView(text).substr(2));
        return true;
    }
    if (IsVariable(name, 24)) {
        // Months 1 to 3 give quarter 1 in the "premier" form; month 5 gives (5 + 2) / 3 = 2 in the
        // other form.
        QLMOrdinalText((month + 2) / 3, month <= 3, value);
        return true;
    }
    // 25..27 numbers (same, previous, next); 28..30 names.
    for (int16_t i = 25; i <= 30; ++i)
        if (IsVariable(name, i)) {
            // Here previous comes before next, the reverse of items 5 to 10, and numbers come
            // before names. The two mappings cannot be swapped.
            const int k = (i - 25) % 3;
            return MonthVariable(month, k == 1 ? -1 : k == 2 ? 1 : 0, i <= 27, value);
        }
    if (IsVariable(name, 31)) {
        CPNumToPString(CPGetDay(next), value);
        return true;
    }
    if (IsVariable(name, 32)) {
        CPGetWeekdayName(CPGetWeekday(next), value);
        return true;
    }
    if (IsVariable(name, 33)) {
        // number counts the occurrences already made, so the current rank is one more: 0 gives the
        // first, 4 the fifth. Function item 10 returns the count itself, without the added one.
        const int16_t number = fRecord.Get(OperationAuto::number);
        QLMOrdinalText(number + 1, number == 0, value);
        return true;
    }
    return ForwardValue(name, askAllowed, value);
}

// ---- The dictionary ----

QLMDicoVariables::QLMDicoVariables(QLMCompte& compte, CPVariablesProvider* next)
    : CPVariablesProvider(next, 0), fCompte(compte)
{
}

// The count is taken afresh from the dictionary at each call, and fCount, built as 0, is updated
// with it. An account without a dictionary adds nothing to the next provider's count.
int16_t QLMDicoVariables::GetVariableCount()
{
    CPResourceSet* words = fCompte.GetDicoSet();
    fCount = words ? words->CountResources() : 0;
    return int16_t(fCount + (fNext ? fNext->GetVariableCount() : 0));
}

// The words take positions 1 to their count, and a higher n goes to the base class unshifted. This
// class only lists the words: it does not override GetVariableValue.
void QLMDicoVariables::GetVariableInfo(int16_t n, CPVariableInfo& info)
{
    CPResourceSet* words = fCompte.GetDicoSet();
    if (words && n >= 1 && n <= words->CountResources()) {
        Str255 word;
        words->GetNameAtIndex(n, word);
        // A longer word is listed by its first 31 characters, so two words alike up to there show
        // the same name.
        CPSetPString(info.name, CPPStringView(word).substr(0, 31));
        info.description[0] = 0;
        info.valid = false;
        return;
    }
    CPVariablesProvider::GetVariableInfo(n, info);
}
