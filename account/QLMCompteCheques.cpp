// VAT amounts of the account's rates and the numbers of its cheque books.
#include "core/CPMoney.h"
#include "account/QLMCompte.h"
#include "account/QLMCompteStrings.h"
#include "core/CPStringLists.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <string>

namespace {

// Length of a whole cheque number, prefix included.
constexpr size_t kChequeLength = 7;

int16_t Decimals(const QLMCompteGroup* group) { return group ? group->GetDecimals() : 2; }

// The characters after the book's prefix; empty when the text is not longer.
std::string_view AfterPrefix(ConstStringPtr number, const Chequier& book)
{
    // The prefix is only measured, not compared: with a two-character prefix, any first two
    // characters are dropped. The view returned points into number and lasts no longer than it.
    const size_t prefix = book.TextView(Chequier::prefix).size();
    const std::string_view text(reinterpret_cast<const char*>(number + 1), number[0]);
    return text.size() > prefix ? text.substr(prefix) : std::string_view();
}

} // namespace

// A rate that cannot be read gives 0. At a rate of 20, an amount of 100 without tax gives 20.
double QLMCompte::ComputeTva(ResID tvaId, bool amountExcludesTva, double amount)
{
    TauxTVA rate;
    if (!ReadSet(GetTauxTVASet(), tvaId, &rate, int32_t(sizeof(rate))))
        return 0.0;
    const double r = GetTauxTVAEffectiveRate(rate);
    const int16_t d = Decimals(fGroup);
    if (amountExcludesTva)
        return CPRoundToDecimals(d, r * amount / 100.0);
    // The net amount is rounded first and the VAT is the remainder, so the two always add up to
    // the amount. At a rate of 20, 10.00 gives a net 8.33 and VAT of 1.67.
    const double ht = CPRoundToDecimals(d, amount * 100.0 / (r + 100.0));
    return CPRoundToDecimals(d, amount - ht);
}

bool QLMCompte::GetTVALines(uint32_t position, QLMTVALines& out)
{
    Operation op;
    ReadOperation(position, op);
    // Lines exist only for an operation that has a VAT amount but no rate of its own, with the
    // detail held by its sub-operations.
    if (op.Get(Operation::tva) != 0 || CPAmountIsZero(op.Get(Operation::montantTva)) ||
        op.Get(Operation::sousOpsNbr) < 1)
        return false;
    QLMTVALines lines;
    bool rated = false;
    SousOperation sousOp;
    uint32_t sousPosition = 0;
    for (bool more = GetFirstSousOperation(op, sousOp, sousPosition); more;
         more = GetNextSousOperation(op, sousOp, sousPosition)) {
        QLMTVAMultipleItem line;
        line.tva = sousOp.Get(SousOperation::tva);
        // Signs are dropped: a sub-operation of -120 with VAT of -20 gives 100 and 20. Each
        // sub-operation makes its own line, even when several share a rate.
        line.montantHT = std::fabs(sousOp.Get(SousOperation::montant) - sousOp.Get(SousOperation::montantTva));
        line.montantTva = std::fabs(sousOp.Get(SousOperation::montantTva));
        rated = rated || line.tva != 0;
        lines.AddItem(line);
    }
    // If no sub-operation has a rate there is nothing to break down, and out is left as it was.
    if (!rated)
        return false;
    out = lines;
    return true;
}

bool QLMCompte::GetModeChequeNumber(ResID modeId, ResID& outChequier, StringPtr outNumber)
{
    Mode mode;
    if (!ReadSet(GetModesSet(), modeId, &mode, int32_t(sizeof(mode))))
        return false;
    ResID book = mode.Get(Mode::chequierID);
    // A book fixed in the mode is used without asking. Otherwise the user chooses one, provided
    // the mode allows it and dialogs are available.
    if (book == 0) {
        if (!mode.Get(Mode::askForChequier) || !QLMGetCompteDialogs())
            return false;
        Str255 title;
        GetAppListString(kQLMDialogTextsList, kQLMChooseChequierTitle, title);
        if (!QLMGetCompteDialogs()->ChooseChequier(*this, title, book))
            return false;
    }
    outChequier = book;
    return GetNextChequeNumber(book, outNumber);
}

bool QLMCompte::GetNextChequeNumber(ResID chequier, StringPtr outNumber)
{
    Chequier book;
    if (!ReadSet(GetChequiersSet(), chequier, &book, int32_t(sizeof(book))))
        return false;
    const std::string_view prefix = book.TextView(Chequier::prefix);
    // next is a rank starting at 1, so a book whose first number is 1001 and whose next is 3 gives
    // 1003. Computed on 64 bits so that the sum cannot overflow. Nothing is advanced here;
    // UseChequeNumber does that.
    const int64_t number = int64_t(book.Get(Chequier::first)) + book.Get(Chequier::next) - 1;
    std::string text = std::to_string(number);
    // A number whose digits would not all stay beside the prefix is unknown,
    // like the number after the last cheque: never a cut number.
    if (book.Get(Chequier::next) > book.Get(Chequier::number) || number < 0 ||
        prefix.size() + text.size() > kChequeLength) {
        Str255 unknown;
        text = CPPStringView(GetAppListString(kQLMCompteTextsList, kQLMChequeUnknown, unknown));
    } else if (text.size() < kChequeLength) {
        // Padding to the full length leaves zeros for the prefix to overwrite: 123 becomes
        // 0000123, then AB00123 with the prefix AB. The length test above ensures that no digit is
        // covered.
        text.insert(0, kChequeLength - text.size(), '0');
    }
    // The prefix also goes over the start of the text for an unknown number, and extends it if
    // that text is shorter. The call still returns true in that case.
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (i < text.size())
            text[i] = prefix[i];
        else
            text.push_back(prefix[i]);
    }
    CPSetPString(outNumber, text.substr(0, kChequeLength));
    return true;
}

bool QLMCompte::GetChequeIndex(ResID chequier, ConstStringPtr number, int32_t* outIndex)
{
    Chequier book;
    if (!ReadSet(GetChequiersSet(), chequier, &book, int32_t(sizeof(book))))
        return false;
    const std::string_view digits = AfterPrefix(number, book);
    // This bound also keeps n far from overflowing in the loop below.
    if (digits.size() > kChequeLength)
        return false;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    const int64_t first = book.Get(Chequier::first);
    // With first 1001 and 25 cheques, 1001 to 1025 are accepted, and 1003 has index 3.
    if (n < first || n >= first + book.Get(Chequier::number))
        return false;
    if (outIndex)
        *outIndex = int32_t(n - first + 1);
    return true;
}

bool QLMCompte::ReadChequier(ResID chequier, Chequier& book, StringPtr name)
{
    CPResourceSet* set = GetChequiersSet();
    if (!ReadSet(set, chequier, &book, int32_t(sizeof(book))))
        return false;
    set->GetResourceName(chequier, name);
    return true;
}

bool QLMCompte::UseChequeNumber(ResID chequier, ConstStringPtr number, bool keep)
{
    CPResourceSet* set = GetChequiersSet();
    Chequier book;
    Str255 name;
    if (!ReadChequier(chequier, book, name))
        return false;
    int32_t index = 0;
    if (!GetChequeIndex(chequier, number, &index))
        return false;
    // next is set from the number given, whatever it was before. For the third cheque it becomes
    // 4, or stays on 3 with keep, which leaves that number to be offered again.
    book.Set(Chequier::next, keep ? index : index + 1);
    if (book.Get(Chequier::next) > book.Get(Chequier::number)) {
        Str255 question;
        GetAppListString(kQLMDialogTextsList, kQLMChequierFinished, question);
        CPReplaceParam(question, '1', name);
        if (QLMAskYesNo(question)) {
            // The dialog works on copies, so cancelling it discards the edits but not the new
            // value of next.
            Chequier edited = book;
            Str255 newName;
            CPCopyPString(name, newName);
            if (set->RunEditDialog(newName, &edited, uint32_t(sizeof(edited)))) {
                book = edited;
                if (CPPStringView(newName) != CPPStringView(name))
                    set->SetResourceName(chequier, newName);
            }
        }
    }
    // Written even when the user declines to edit. next then lies past the last cheque, and
    // GetNextChequeNumber gives the unknown text.
    set->WriteResource(chequier, &book, int32_t(sizeof(book)));
    return true;
}

bool QLMCompte::RestartChequier(ResID chequier, ConstStringPtr number)
{
    CPResourceSet* set = GetChequiersSet();
    Chequier book;
    Str255 name;
    if (!ReadChequier(chequier, book, name))
        return false;
    int64_t first = 0;
    for (char c : AfterPrefix(number, book)) {
        if (c < '0' || c > '9')
            break;
        first = first * 10 + (c - '0');
        // Tested at each digit, so a long text is refused before the 64-bit value can overflow.
        if (first > INT32_MAX)
            return false;
    }
    book.Set(Chequier::first, int32_t(first));
    // The number given counts as the first cheque, already used: restarting at 501 makes 502 the
    // next one. The book is written only if the dialog is accepted.
    book.Set(Chequier::next, 2);
    if (!set->RunEditDialog(name, &book, uint32_t(sizeof(book))))
        return false;
    set->WriteResource(chequier, &book, int32_t(sizeof(book)));
    return true;
}

// Compares the whole text, so prefix and leading zeros matter, and stops at the first match. skip
// is a position to pass over, such as that of the operation being edited; 0 skips none.
// outPosition may be null.
bool QLMCompte::FindOperationByCheque(ConstStringPtr number, uint32_t* outPosition, uint32_t skip)
{
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position)) {
        if (skip != 0 && position == skip)
            continue;
        if (op.TextView(Operation::noCheque) == CPPStringView(number)) {
            if (outPosition)
                *outPosition = position;
            return true;
        }
    }
    return false;
}
