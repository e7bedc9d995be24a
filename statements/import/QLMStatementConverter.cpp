/*
 * Turns the headers and lines that the statement readers deliver into lines of the account's list
 * file and of the module's in-memory list. One route per family of formats walks its reader, tests
 * the account, brings amounts into the account's currency where a currency is given, and hands
 * each line on as an operation or a card line. Both kinds are appended to the list stream first,
 * which gives the line its id, and inserted in memory afterwards. Operations are filtered by the
 * last import's date, fL0, while fL rises with what is written. A route ends in EndImport, which
 * stores fL in the settings; a refusal raises an exception and so skips that step.
 */
#include "statements/import/QLMStatementConverter.h"

#include "account/QLMQIFReader.h"
#include "core/CPException.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "statements/import/QLMCompteTelBase.h"
#include "statements/readers/QLMCyberMUTReader.h"
#include "statements/readers/QLMOFXReader.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Equal to QLMLineText::kCapacity, so the cut made here is the one the line keeps.
constexpr uint8_t kLabelCut = 128;
// The operation-date text states each line's currency: its amounts are
// taken into the account's.
constexpr int16_t kLineCurrencyOrder = 14;

// The readers' currency holds its four bytes in reading order.
DeviseCode CodeOf(uint32_t currency)
{
    DeviseCode code;
    std::memcpy(code.code, &currency, 4);
    return code;
}

void CopyCut(ConstStringPtr from, unsigned char* to, uint8_t max)
{
    // The target needs max + 1 bytes, the length byte included: reference[21] takes a cut of 20.
    // No terminating zero is written.
    const uint8_t n = std::min<uint8_t>(from[0], max);
    to[0] = n;
    std::memcpy(to + 1, from + 1, n);
}

// NAME, a blank and MEMO, or MEMO alone when it begins with the NAME.
void OFXLabel(const QLMOFXTransaction& t, bool memoMayRepeatName, StringPtr out)
{
    // With NAME "VIR" and MEMO "VIR LOYER" the label is "VIR LOYER" when the memo may repeat the
    // name, and "VIR VIR LOYER" otherwise.
    CPPString label(t.name);
    if (memoMayRepeatName && t.name[0] > 0 && t.memo[0] > 0 && CPPStringBeginsWith(t.memo, t.name, true)) {
        CPCopyPString(t.memo, out);
        return;
    }
    // A name of 128 characters or more already fills the line's label, so what follows it falls to
    // the later cut and no blank is needed.
    if (t.name[0] > 0 && t.name[0] < kLabelCut && t.memo[0] > 0)
        label.Append(std::string_view(" "));
    label.Append(t.memo);
    CPCopyPString(label, out);
}

} // namespace

QLMStatementConverter::QLMStatementConverter(QLMCompteTelBase& module, CPStream& list, bool interactive)
    : fModule(module), fList(list), fInteractive(interactive)
{
    QLMCompteInternetPrefs prefs;
    fModule.ReadInternetPrefs(prefs);
    // fL0 stays as the filter for the whole import while fL moves. Filtering on fL instead would
    // drop the older lines of a file written newest first.
    fL0 = fL = prefs.Get(QLMCompteInternetPrefs::importDate);
}

// An account without a number of its own accepts any file. With insideLabel the number may also
// stand anywhere within the file's text, as when a header gives a title and not a bare number.
bool QLMStatementConverter::AccountAccepted(ConstStringPtr fileAccount, bool insideLabel) const
{
    QLMCompteBanqueInfos banque;
    fModule.GetCompte().GetBanque(banque);
    ConstStringPtr number = banque.Text(QLMCompteBanqueInfos::numeroCompte);
    if (number[0] == 0 || CPSameAccountNumber(fileAccount, number))
        return true;
    return insideLabel && CPFindInPString(fileAccount, number, true) > 0;
}

void QLMStatementConverter::SetSource(const std::string& utf8Name, CPStream& stream)
{
    fSourceName = utf8Name;
    // Only the pointer is kept: the stream must outlive every call that can refuse an amount.
    fSource = &stream;
}

// Does not return. The place in the file is added only after SetSource, and its line number comes
// from where the source stream's marker stands at that moment.
void QLMStatementConverter::Refuse(ConstStringPtr reason) const
{
    CPPString message(reason);
    if (fSource != nullptr) {
        Str255 name;
        message.Append(std::string_view(" (ligne " + std::to_string(CPLineBeforeMarker(*fSource)) + " du fichier "));
        message.Append(CPUTF8StringToPString(fSourceName, name));
        message.Append(std::string_view(")"));
    }
    Str255 text;
    throw CPException(CPCopyPString(message, text));
}

double QLMStatementConverter::Kept(double amount)
{
    // Gives the amount back unchanged or raises through Refuse. An account outside a group is
    // tested with 2 decimals.
    const QLMCompteGroup* group = fModule.GetCompte().GetGroup();
    if (CPAmountKeepsItsUnits(group ? group->GetDecimals() : 2, amount))
        return amount;
    Refuse(CPPString(kQLMLibErrorsList, kQLMBadAmountItem));
}

void QLMStatementConverter::Balance(CPDate date, double balance) { fModule.SetInternetBalance(date, Kept(balance)); }

void QLMStatementConverter::Append(QLMInternetDataItem& item)
{
    fModule.AppendListLine(fList, item);
    ++fWritten;
}

// The last import's own day counts as already imported: with fL0 at 12 March, a line of the 12th
// is counted and dropped, one of the 13th is kept. A zero fL0 lets every date through.
bool QLMStatementConverter::PassedOver(CPDate date)
{
    if (fL0 == 0 || CPCompareDates(date, fL0, false) > 0)
        return false;
    ++fPassedOver;
    return true;
}

// False means the line was passed over, and finalReference is then left untouched. The amount is
// tested before the date, so an unusable amount raises even on an old line.
bool QLMStatementConverter::WriteOperation(CPDate date, ConstStringPtr label, double amount, ConstStringPtr reference,
                                           bool findCheque, StringPtr finalReference)
{
    Kept(amount);
    if (PassedOver(date))
        return false;
    QLMInternetDataItem item;
    item.kind = kQLMOperationLine;
    item.date = date;
    item.amount = amount;
    item.label.Assign(label + 1, std::min<size_t>(label[0], kLabelCut));
    CopyCut(reference, item.reference, 20);
    // Must precede InsertLine, since the id set here is part of the order in memory. The file line
    // carries the reference as given; a cheque number found below goes into the memory line and to
    // the caller.
    Append(item);
    if (item.reference[0] == 0 && findCheque) {
        Str255 number;
        if (QLMCompteTelBase::FindChequeNumber(item.label, number))
            CopyCut(number, item.reference, 20);
    }
    // The reference was copied into the item above, so a caller may pass one buffer for both, as
    // WriteActivityRecord does.
    if (finalReference != nullptr)
        CPCopyPString(item.reference, finalReference);
    fModule.InsertLine(std::move(item));
    if (date > fL)
        fL = date;
    return true;
}

// One record gives up to two operations: an amount of -50 with a fee of -1.20 becomes a line of
// -50 and a "Commission - " line of -1.20. The date is tested here first so that an old record
// counts once as passed over, not once per part, and leaves the balance alone.
void QLMStatementConverter::WriteActivityRecord(const QLMStatementLine& line)
{
    constexpr double kZero = 0.0001;
    if (PassedOver(line.date))
        return;
    // The commission line takes the reference the amount line ended with.
    Str255 reference = {0};
    // The empty reference goes in and comes back with any cheque number found in the label.
    // Without an amount line it stays empty for the commission.
    if (std::abs(line.amount) > kZero)
        WriteOperation(line.date, line.label, line.amount, reference, true, reference);
    if (std::abs(line.fee) > kZero) {
        CPPString label("Commission - ");
        label.Append(line.label);
        Str255 text;
        CPCopyPString(label, text);
        WriteOperation(line.date, text, line.fee, reference, false);
    }
    Balance(line.date, line.balance);
}

// Card lines are not held to the last import's date and do not move fL; IsNewCardLine decides
// alone whether one is kept.
void QLMStatementConverter::WriteCard(CPDate date, ConstStringPtr label, double amount, ConstStringPtr card)
{
    Kept(amount);
    QLMInternetDataItem item;
    item.kind = kQLMCardLine;
    item.date = date;
    item.amount = amount;
    item.label.Assign(label + 1, std::min<size_t>(label[0], kLabelCut));
    CopyCut(card, item.reference, 20);
    // Tested before Append, so a line already known reaches neither the file nor the memory list
    // and is not counted as written.
    if (!fModule.IsNewCardLine(item))
        return;
    Append(item);
    fModule.InsertLine(std::move(item));
}

void QLMStatementConverter::EndImport(bool ask, bool statedBalance)
{
    // Read again because the whole record is written back: the constructor's copy could undo
    // settings stored during the import.
    QLMCompteInternetPrefs prefs;
    fModule.ReadInternetPrefs(prefs);
    // Nothing imported, nothing written: the account's file stays as it was.
    if (fL != prefs.Get(QLMCompteInternetPrefs::importDate)) {
        prefs.Set(QLMCompteInternetPrefs::importDate, fL);
        fModule.WriteInternetPrefs(prefs);
    }
    if (fUnrecognised && fWritten == 0)
        return;
    // The question is put only in an interactive import outside the outstanding card mode, when
    // the settings ask for it and the file stated no balance.
    if (ask && !statedBalance && prefs.Get(QLMCompteInternetPrefs::askImportSolde) != 0 &&
        !fModule.IsInOutstandingMode() && fInteractive)
        fModule.AskInternetBalance();
}

// An unreadable header or a refused account writes no line but still reaches EndImport. The layout
// decides the rest: which account test applies, whether lines are operations or card lines, and
// where the balance comes from.
void QLMStatementConverter::Convert(QLMStatementReader& reader, const QLMStatementLayout& layout)
{
    QLMStatementHeader header;
    QLMStatementLine line;
    bool wroteOne = false;
    double lastBalance = 0;
    if (reader.ReadHeader(header)) {
        bool accepted = true;
        if (layout.check == QLMLayoutCheck::kLabel)
            accepted = AccountAccepted(header.accountLabel, true);
        else if (layout.check != QLMLayoutCheck::kNone)
            accepted = AccountAccepted(header.accountNumber, false);
        if (accepted) {
            const bool cardMode = (layout.cards == QLMLayoutCards::kMode || layout.cards == QLMLayoutCards::kModeAndFile) &&
                                  fModule.IsInOutstandingMode();
            // A card file: the lines are card lines whatever the mode.
            const bool cardFile = layout.cards == QLMLayoutCards::kFile && header.isCardStatement;
            // The card statement writes its card's spending as debits.
            const bool outstandingNegated = cardFile && layout.reader == QLMLayoutReader::kCardStatement;
            Str255 card = {0};
            if (cardMode || cardFile) {
                // Done before the first line is read, so that it bears on earlier card lines and
                // not on those written below.
                fModule.DiscardCardLines(nullptr);
                fModule.GetOutstandingCardNumber(card);
            }
            while (reader.ReadLine(line)) {
                // Converted in place, so that whichever branch follows writes the account's
                // currency.
                if (layout.order == kLineCurrencyOrder)
                    line.amount = InAccountCurrency(line.currency, line.amount);
                if (layout.balance == QLMLayoutBalance::kRecordLine) {
                    WriteActivityRecord(line);
                    continue;
                }
                Str255 reference = {0};
                // A cut of 7 turns "CHQ0001234" into "CHQ0001"; a cut of 0 leaves the reference
                // empty.
                if (layout.referenceCut > 0)
                    CopyCut(line.pieceNumber, reference, layout.referenceCut);
                // Spending of 25.00 on a card statement is written as -25.00. These lines carry
                // the outstanding card's number; those of other card files carry the number read
                // with each line.
                if (cardMode || outstandingNegated) {
                    WriteCard(line.date, line.label, outstandingNegated ? -line.amount : line.amount, card);
                } else if (cardFile) {
                    WriteCard(line.date, line.label, line.amount, line.cardNumber);
                } else if (WriteOperation(line.date, line.label, line.amount, reference)) {
                    // Only an operation really written counts here: a line passed over changes
                    // neither lastBalance nor a kLine balance.
                    wroteOne = true;
                    lastBalance = line.balance;
                    if (layout.balance == QLMLayoutBalance::kLine)
                        Balance(line.date, line.balance);
                }
                // Applies to every line read, even one passed over, so the last line of the file
                // has the final word.
                if (layout.balance == QLMLayoutBalance::kEachToday)
                    Balance(CPGetCurrentDate(), line.balance);
            }
            // A card file stores no closing balance for the account. The balances taken line by
            // line were already stored in the loop and fall to the default.
            switch (cardFile ? QLMLayoutBalance::kNone : layout.balance) {
            case QLMLayoutBalance::kHeader:
                if (header.hasBalance)
                    Balance(header.balanceDate, header.balance);
                break;
            case QLMLayoutBalance::kHeaderToday:
                if (header.hasBalance)
                    Balance(CPGetCurrentDate(), header.balance);
                break;
            // Dated with the newest operation written, or with the previous import's date when
            // none was newer.
            case QLMLayoutBalance::kHeaderLast:
                if (header.hasBalance)
                    Balance(fL, header.balance);
                break;
            case QLMLayoutBalance::kLastToday:
                Balance(CPGetCurrentDate(), wroteOne ? lastBalance : 0);
                break;
            default: break;
            }
        }
    }
    EndImport(layout.ask, false);
}

void QLMStatementConverter::ConvertQIF(CPFormattedStream& stream, const QLMQIFOptions& options)
{
    QLMQIFReader reader(stream, options.mode, options.charset, options.swapDayMonth);
    // Reading starts at the first byte, wherever the stream's marker was left.
    stream.SetMarker(0, kCPFromStart);
    int16_t type = options.type;
    bool accountSeen = false, hasBalance = false;
    Str255 accountName = {0};
    double balance = 0;
    const bool cardMode = fModule.IsInOutstandingMode();
    Str255 card = {0};
    if (cardMode) {
        fModule.DiscardCardLines(nullptr);
        fModule.GetOutstandingCardNumber(card);
    }
    int16_t kind = 0;
    while (reader.NextLineKind(kind)) {
        if (kind == 1) {
            QLMQIFAccount account;
            bool read = false;
            reader.ReadHeaderRecord(type, account, read);
            if (read) {
                // The name holds for the transactions that follow, until another account record
                // replaces it. In a file without account records no account test is made.
                accountSeen = true;
                CPCopyPString(account.name, accountName);
                hasBalance = account.hasBalance;
                balance = account.balance;
            }
            continue;
        }
        if (kind == 2) {
            reader.SkipOption();
            continue;
        }
        if (QLMQIFReader::IsListType(type)) {
            // The records of a list (categories, classes, memorized
            // transactions, securities) are no operations: passed over whole.
            Str255 field;
            bool endsRecord = false;
            // Stops at a field beginning with "^" or when the next line is of another kind, so a
            // list whose last record is not closed does not swallow the header after it. The
            // length is tested before field[1] because a field may be empty.
            do
                stream.ReadField(field, endsRecord);
            while (!(field[0] > 0 && field[1] == '^') && reader.NextLineKind(kind) && kind == 3);
            continue;
        }
        QLMQIFTransaction t;
        bool split = false, opening = false;
        // Ends the reading but not the import: the balance and the date are still stored below.
        if (!reader.ReadTransaction(type, t, split, opening))
            break;
        // A "^" alone is no transaction and no line passed over.
        if (t.date != 0 && !opening && (!accountSeen || AccountAccepted(accountName, false))) {
            // Payee "LOYER" and label "mars" give "LOYER mars"; without a payee the label stands
            // alone.
            CPPString label(t.payee, kLabelCut);
            if (t.payee[0] > 0)
                label.Append(std::string_view(" "));
            label.Append(t.label);
            if (cardMode)
                WriteCard(t.date, label, t.amount, card);
            else
                WriteOperation(t.date, label, t.amount, t.number);
        }
        // Splits are read even for a transaction not written, as they stand between it and the
        // next record. They give no lines of their own, since the transaction's whole amount is
        // what is written.
        while (split) {
            QLMQIFSplit s;
            reader.ReadSplit(s, split);
        }
    }
    if (hasBalance)
        Balance(CPGetCurrentDate(), balance);
    EndImport(true, hasBalance);
}

void QLMStatementConverter::ConvertOFX(CPFormattedStream& stream, bool utf8)
{
    QLMOFXReader reader(stream, utf8);
    bool hasLedger = false;
    double ledger = 0;
    if (reader.ReadSignOn()) {
        int16_t kind = 0;
        while (reader.NextMessageSet(kind)) {
            QLMOFXStatement statement;
            while (reader.ReadStatementHeader(kind, statement)) {
                QLMOFXTransaction t;
                Str255 label;
                if (kind == QLMOFXReader::kCreditCard) {
                    // A credit card statement gives card lines whatever the module's mode and
                    // without an account test; its own account number, cut at 20, marks them.
                    Str255 card;
                    CopyCut(statement.accountId, card, 20);
                    fModule.DiscardCardLines(card);
                    while (reader.ReadTransaction(t)) {
                        OFXLabel(t, false, label);
                        WriteCard(t.date, label, InAccountCurrency(statement.currency, t.amount), card);
                    }
                } else {
                    const bool accepted = AccountAccepted(statement.accountId, false);
                    const bool cardMode = fModule.IsInOutstandingMode();
                    Str255 card = {0};
                    if (accepted && cardMode) {
                        fModule.DiscardCardLines(nullptr);
                        fModule.GetOutstandingCardNumber(card);
                    }
                    while (reader.ReadTransaction(t)) {
                        // A refused account's transactions are still read through, because the
                        // ledger balance and the end of the statement come after them.
                        if (!accepted)
                            continue;
                        OFXLabel(t, true, label);
                        const double amount = InAccountCurrency(statement.currency, t.amount);
                        if (cardMode)
                            WriteCard(t.date, label, amount, card);
                        else
                            WriteOperation(t.date, label, amount, t.checkNumber);
                    }
                    double balance = 0;
                    const bool found = reader.ReadLedgerBalance(balance);
                    if (accepted) {
                        // With several statements the last accepted one decides, even when it has
                        // no balance; a refused one leaves the earlier result as it was.
                        hasLedger = found;
                        ledger = InAccountCurrency(statement.currency, balance);
                    }
                }
                reader.EndStatement(kind);
            }
        }
    }
    if (hasLedger)
        Balance(CPGetCurrentDate(), ledger);
    EndImport(true, hasLedger);
}

// A zero currency, or an account without a group, counts as unknown. The group's currencies are
// numbered from 1.
bool QLMStatementConverter::KnownCurrency(uint32_t currency) const
{
    const QLMCompteGroup* group = fModule.GetCompte().GetGroup();
    if (currency == 0 || group == nullptr)
        return false;
    const DeviseCode wanted = CodeOf(currency);
    Str255 name, fullName, symbol;
    for (int16_t i = 1; i <= group->CountDevises(); ++i) {
        DeviseCode code;
        if (group->GetDeviseAt(i, code, name, fullName, symbol) && code == wanted)
            return true;
    }
    return false;
}

// Goes through the group's main currency: at 1 GBP = 1.20 EUR and 1 EUR = 1.10 USD, 100 GBP become
// 120 EUR, then 132 USD. An unknown currency leaves the amount as it is, and the group is
// dereferenced only once KnownCurrency has found one.
double QLMStatementConverter::InAccountCurrency(uint32_t currency, double amount) const
{
    const DeviseCode account = fModule.GetCompte().GetDevise();
    if (!KnownCurrency(currency) || CodeOf(currency) == account)
        return amount;
    const QLMCompteGroup& group = *fModule.GetCompte().GetGroup();
    return group.ConvertFromMainDevise(account, group.ConvertToMainDevise(CodeOf(currency), amount));
}

// Prefers the line's original amount when the block is not in the account's currency. For a USD
// account, a EUR block's line of 90 EUR stating 100 USD gives exactly 100, where converting the 90
// would depend on the group's rate.
double QLMStatementConverter::BlockAmount(const QLMCyberMUTHeader& header, const QLMCyberMUTLine& line) const
{
    const DeviseCode account = fModule.GetCompte().GetDevise();
    uint32_t currency = header.currency;
    double amount = line.amount;
    if (line.currency != 0 && line.currency != header.currency && KnownCurrency(line.currency) &&
        CodeOf(header.currency) != account) {
        currency = line.currency;
        amount = line.currencyAmount;
    }
    return InAccountCurrency(currency, amount);
}

// The callbacks share accepted, balance and card, which the block callback sets anew for its block
// before the operations use them; card changes only with an accepted card block. They hold
// references to these locals, so the visitor must not be used after this method returns.
void QLMStatementConverter::ConvertCyberMUT(CPFormattedStream& stream)
{
    QLMCyberMUTReader reader(stream);
    bool accepted = false;
    double balance = 0;
    Str255 card = {0};
    QLMCyberMUTVisitor visitor;
    visitor.block = [&](const QLMCyberMUTHeader& header) {
        accepted = AccountAccepted(header.accountNumber, false);
        // The closing balance is built up from here: in the account's currency, 1000 followed by
        // -50 and +200 ends at 1150, stored dated today.
        balance = header.initialBalance;
        if (accepted && header.kind == 2) {
            CopyCut(header.cardNumber, card, 20);
            fModule.DiscardCardLines(card);
        }
    };
    visitor.operation = [&](const QLMCyberMUTHeader& header, const QLMCyberMUTLine& line) {
        if (!accepted)
            return;
        const double amount = BlockAmount(header, line);
        if (header.kind == 2) {
            WriteCard(line.date, line.label, amount, card);
            return;
        }
        // The block's total takes the lines the last import already brought.
        balance += amount;
        const Str255 none = {0};
        WriteOperation(line.date, line.label, amount, none);
    };
    visitor.blockEnd = [&](const QLMCyberMUTHeader& header) {
        // A card block, kind 2, adds nothing to the running balance and stores none.
        if (accepted && header.kind != 2)
            Balance(CPGetCurrentDate(), balance);
    };
    reader.ReadFile(visitor);
    EndImport(false, false);
}
