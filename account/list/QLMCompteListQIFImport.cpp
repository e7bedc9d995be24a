// The QIF import of the register: the reader's transactions as cleared
// operations, their splits as sub-operations, payees, categories and
// securities found or created by name, investment labels and quotes, and the
// opening balance the file states.
#include "account/QLMCompteStrings.h"
#include "account/QLMQIFReader.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListImportActions.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPFormattedStream.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The items of string list 375 are the label templates that InvestmentLabel fills in.
constexpr int16_t kLabelsList = 375, kAchat = 12, kVente = 13, kGratuits = 78, kDividendes = 79;
// Field numbers handed to SetFieldFromText. The category number serves both the operation schema
// and the sub-operation schema, so it has to stay right for both.
constexpr int16_t kCategorieField = 5, kTiersField = 7, kTitreField = 21;
constexpr size_t kLabelMax = 99;
// Account kinds the sections give.
constexpr uint8_t kKindOtherAsset = 2, kKindTitres = 3, kKindCash = 5;
enum : int16_t { kTypeCash = 2, kTypeInvst = 4, kTypeOthA = 5, kTypeOthL = 6 };
enum : uint8_t { kBuy = 1, kSell = 2, kDiv = 3, kMiscInc = 8 };

// Amounts, quantities and quotes are doubles, so they are tested against a small threshold, never
// for exact zero: 0.00005 counts as nothing, 0.01 does not.
bool NearZero(double v) { return std::fabs(v) < 0.0001; }

// Only the account sections hold transactions; the lists do not.
bool GivesOperations(int16_t type) { return type >= 1 && type <= kTypeOthL; }

// An empty name leaves the field as it stands, so a value set earlier on the record survives when
// the file gives none.
void SetLink(CPDataStructure& schema, void* record, int16_t field, ConstStringPtr name)
{
    if (name[0] == 0)
        return;
    Str255 text;
    CPCopyPString(name, text);
    schema.SetFieldFromText(record, field, text);
}

void SetLabel(Operation& op, std::string_view label)
{
    op.SetText(Operation::libelle, label.substr(0, std::min(label.size(), kLabelMax)));
}

// The quantity with the group's decimals and separator, its trailing zeros and separator removed.
std::string QuantityText(QLMCompte& compte, double quantity)
{
    QLMCompteGroup* group = compte.GetGroup();
    Str255 text;
    CPNumberToPString(text, group ? group->GetTitreQuantityDecimals() : 4, group && group->UsesThousandsSeparator(),
                      quantity);
    std::string s(CPPStringView(text));
    const char decimal = char(CPGetLocaleDecimalSeparator());
    // Zeros are stripped only behind a decimal separator: 12.5000 becomes 12.5 and 3.0000 becomes
    // 3, but 100 written without decimals keeps its zeros.
    if (s.find(decimal) != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == decimal)
            s.pop_back();
    }
    return s;
}

std::string InvestmentLabel(int16_t item, const std::string& quantity, ConstStringPtr security)
{
    Str255 text;
    CPGetIndString(kLabelsList, item, text);
    CPReplaceCaretParams(text, CPPString(quantity.c_str()), security);
    return std::string(CPPStringView(text));
}

class QIFImport {
public:
    QIFImport(QLMCompteListImportAction& action, QLMCompte& compte, bool updateQuotes)
        : fAction(action), fCompte(compte), fSchema(&compte.GetModelObject()), fSousSchema(&compte.GetModelObject()),
          fUpdateQuotes(updateQuotes)
    {
    }

    // Builds the complete record in memory and adds it once, at the end. The returned id is what
    // WalkQIF passes back for the splits that follow.
    uint32_t Add(const QLMQIFTransaction& t)
    {
        Operation op = Prepared(fCompte, t);
        SetLink(fSchema, &op, kTiersField, t.payee);
        op.SetText(Operation::noCheque, CPPStringView(t.number));
        // Written after the payee, so a category named in the file has the last word on that
        // field.
        SetLink(fSchema, &op, kCategorieField, t.category);
        // Comes last because it reads the amount and label set by Prepared, may reverse the
        // amount, and empties the cheque number set above.
        if (t.investment)
            Invest(t, op);
        uint32_t id = 0;
        fAction.AddOperation(op, id);
        return id;
    }

    void AddSplit(uint32_t opId, const QLMQIFSplit& split)
    {
        // The owner is read back from the account, so the sub-operation starts from the operation
        // as it was stored; the split's own memo, amount and category are then laid over it.
        Operation owner;
        fCompte.ReadOperation(opId, owner);
        SousOperation s;
        InitSousOperationFromOperation(s, owner);
        const std::string_view memo = CPPStringView(split.memo);
        s.SetText(SousOperation::libelle, memo.substr(0, std::min(memo.size(), kLabelMax)));
        s.Set(SousOperation::montant, split.amount);
        SetLink(fSousSchema, &s, kCategorieField, split.category);
        uint32_t id = 0;
        fAction.AddSousOperation(opId, s, id, false);
    }

    // The operation of a transaction before its links find or create their records.
    static Operation Prepared(QLMCompte& compte, const QLMQIFTransaction& t)
    {
        Operation op;
        InitOperationForCompte(op, compte, false);
        op.Set(Operation::date, t.date);
        op.Set(Operation::montant, t.amount);
        op.Set(Operation::mois, CPGetMonth(t.date));
        // Imported operations arrive already cleared, on their own date. The stated balance in
        // ImportQIF is compared with the cleared balance, so it counts on this.
        op.Set(Operation::status, uint8_t(kOpPointe));
        op.Set(Operation::datePointe, t.date);
        SetLabel(op, CPPStringView(t.label));
        return op;
    }

private:
    // Completes an operation that moves a security: links the security, gives the amount its sign
    // by action, fills missing quotes, and makes a label when the file has none.
    void Invest(const QLMQIFTransaction& t, Operation& op)
    {
        SetLink(fSchema, &op, kTitreField, t.security);
        op.Set(Operation::isATitre, uint8_t(1));
        op.Set(Operation::quantity, t.quantity);
        op.SetText(Operation::noCheque, std::string_view(""));
        // The link above has just set this id; reading it earlier would miss the security found or
        // created for this transaction.
        const ResID titreId = op.Get(Operation::titre);
        CPResourceSet* titres = fCompte.GetTitresSet();
        Titre titre;
        // True only with an id, a set and a record that could be read. Each later use of titres is
        // guarded by it, so a null set is never reached.
        const bool hasTitre = titreId != 0 && titres && titres->TryReadResource(titreId, &titre, sizeof(titre));
        // Fills a quote only while it is still near zero, so a price already held by the security
        // is kept. The local copy is updated too, which lets the quote update at the end write the
        // same record without losing this change.
        auto setQuote = [&](auto field) {
            if (hasTitre && NearZero(titre.Get(field))) {
                titre.Set(field, t.price);
                titres->WriteResource(titreId, &titre, sizeof(titre));
            }
        };
        int16_t item = 0;
        switch (t.action) {
        case kBuy:
            setQuote(Titre::coursAchat);
            item = kAchat;
            break;
        case kSell:
            // The amount is reversed for a sale, a dividend and other income, while a purchase
            // keeps its sign: a sale read as 1500 is stored as -1500. The label choice and the
            // quote below work on the reversed amount.
            op.Set(Operation::montant, -op.Get(Operation::montant));
            setQuote(Titre::coursVente);
            item = kVente;
            break;
        case kDiv:
            op.Set(Operation::montant, -op.Get(Operation::montant));
            item = kDividendes;
            break;
        case kMiscInc: op.Set(Operation::montant, -op.Get(Operation::montant)); break;
        default: break;
        }
        const double montant = op.Get(Operation::montant);
        const double quantity = t.quantity;
        // An operation that moves units without money, such as free shares, is flagged here.
        if (NearZero(montant))
            op.Set(Operation::fictive, uint8_t(1));
        if (op.Text(Operation::libelle)[0] == 0) {
            // No label came from the action, so the figures decide. Amount 0 with quantity 10
            // gives the free shares label, amount 500 with quantity 10 a purchase, amount 0 with
            // quantity -10 a sale, and a quantity of 0 a dividend whatever the amount.
            if (item == 0) {
                if (NearZero(quantity))
                    item = kDividendes;
                else if (!NearZero(montant) || quantity < 0)
                    item = montant > 0.0001 ? kAchat : kVente;
                else
                    item = kGratuits;
            }
            Str255 name;
            // The file's spelling is the fallback; the name stored with the security replaces it
            // when the record was read.
            CPCopyPString(t.security, name);
            if (hasTitre)
                titres->GetResourceName(titreId, name);
            SetLabel(op, InvestmentLabel(item, QuantityText(fCompte, quantity), name));
        }
        // Unlike setQuote, this replaces both quotes whatever they held. The quantity test also
        // protects the division: an amount of -1500 for 10 units gives 150. Transactions are taken
        // in file order, so the last one for a security leaves its quote.
        if (fUpdateQuotes && !NearZero(quantity) && hasTitre) {
            const double quote = std::fabs(montant / quantity);
            titre.Set(Titre::coursAchat, quote);
            titre.Set(Titre::coursVente, quote);
            titres->WriteResource(titreId, &titre, sizeof(titre));
        }
    }

    // The action and the account are held by reference and must outlive this object.
    QLMCompteListImportAction& fAction;
    QLMCompte& fCompte;
    QLMOpDataStructure fSchema;
    QLMSousOpDataStructure fSousSchema;
    bool fUpdateQuotes;
};

// Used both before the import, from what Detect found, and at each investment section, so it may
// run several times on one account.
void BecomeTitres(QLMCompte& compte)
{
    compte.SetType(kKindTitres);
    compte.SetTitres(true, true);
}

// The file's records in their order, given to a sink: a section's type, an
// account block's stated balance, a transaction (its operation's id back,
// 0 for none) and its splits.
template <class Sink>
void WalkQIF(QLMQIFReader& reader, CPFormattedStream& stream, Sink& sink)
{
    // Back to the start, since Detect or the first pass has already moved through the stream.
    stream.SetMarker(0, kCPFromStart);
    int16_t type = 0;
    // Stays as the last section header set it, so the entries of a list section are skipped until
    // a section with transactions begins.
    bool reading = false;
    int16_t kind = 0;
    while (reader.NextLineKind(kind)) {
        if (kind == 1) {
            QLMQIFAccount account;
            bool read = false;
            if (reader.ReadHeaderRecord(type, account, read) == 2) {
                reading = GivesOperations(type);
                sink.Section(type);
            } else if (read && account.hasBalance) {
                sink.StatedBalance(account.balance);
            }
            continue;
        }
        if (kind == 2 || !reading) {
            reader.SkipOption();
            continue;
        }
        QLMQIFTransaction t;
        bool splitFollows = false, openingBalance = false;
        const bool taken = reader.ReadTransaction(type, t, splitFollows, openingBalance);
        uint32_t opId = 0;
        // A record without a date is an empty one ("^" alone): no transaction.
        if (taken && t.date != 0) {
            if (openingBalance)
                sink.Opening(t.amount);
            else
                opId = sink.Transaction(t);
        }
        // Splits are read even when no operation was made, because their lines must be consumed
        // before the next record. They reach the sink only with an operation id, so those of an
        // opening balance or an undated record are dropped.
        while (splitFollows) {
            QLMQIFSplit split;
            bool more = false;
            if (!reader.ReadSplit(split, more))
                break;
            if (opId != 0)
                sink.Split(opId, split);
            splitFollows = more;
        }
    }
}

// The pass that reads the whole file before anything is made: what does not
// read refuses it with its line, and what the account cannot take (its
// lock, its room) refuses it before a category or third party is named.
class QIFCheck {
public:
    explicit QIFCheck(QLMCompte& compte) : fCompte(compte) {}
    void Section(int16_t) {}
    void StatedBalance(double) {}
    void Opening(double) {}
    uint32_t Transaction(const QLMQIFTransaction& t)
    {
        const Operation op = QIFImport::Prepared(fCompte, t);
        if (!fCompte.CanAddOperation(op))
            QLMCompte::ThrowLockRefusal(kQLMLockAdd, op.Text(Operation::libelle));
        // The first operation stands as the sample for the room question about the whole count.
        if (fCount++ == 0)
            fFirst = op;
        fSplits = 0;
        fLast = op;
        // No record exists in this pass; any id other than 0 makes WalkQIF hand over the splits to
        // be counted.
        return 1;
    }
    void Split(uint32_t, const QLMQIFSplit&)
    {
        // Keeps the largest number of splits under one operation, and that operation: with 2, 5
        // and 3 splits it ends with 5 and the second operation.
        if (++fSplits > fMostSplits) {
            fMostSplits = fSplits;
            fMostSplit = fLast;
        }
    }
    // The account's room, told as the account tells it, then ended without a second alert.
    void CheckRoom() const
    {
        try {
            fCompte.CheckRoomForOperations(fCount, fFirst);
            fCompte.CheckRoomForSousOperations(fMostSplits, fMostSplit);
        } catch (const CPException& e) {
            CPShowAlert(e.GetMessage());
            throw CPException(int16_t(0));
        }
    }

private:
    QLMCompte& fCompte;
    int32_t fCount = 0, fSplits = 0, fMostSplits = 0;
    Operation fFirst, fLast, fMostSplit;
};

// The pass that makes the file's records, all of them read already.
class QIFMake {
public:
    QIFMake(QLMCompte& compte, QIFImport& import) : fCompte(compte), fImport(import) {}
    // Section types not named here leave the account's kind alone.
    void Section(int16_t type)
    {
        if (type == kTypeOthA)
            fCompte.SetType(kKindOtherAsset);
        else if (type == kTypeInvst)
            BecomeTitres(fCompte);
        else if (type == kTypeCash)
            fCompte.SetType(kKindCash);
    }
    // Only remembered here; ImportQIF applies it once every operation is in. A later account block
    // replaces the balance of an earlier one.
    void StatedBalance(double balance)
    {
        stated = true;
        statedBalance = balance;
    }
    void Opening(double amount)
    {
        opening = true;
        openingAmount = amount;
    }
    uint32_t Transaction(const QLMQIFTransaction& t)
    {
        added = true;
        return fImport.Add(t);
    }
    void Split(uint32_t opId, const QLMQIFSplit& split) { fImport.AddSplit(opId, split); }

    // Read by ImportQIF after the walk. Only an ordinary transaction sets added, which becomes the
    // result of the import; an opening balance does not.
    bool stated = false, opening = false, added = false;
    double statedBalance = 0, openingAmount = 0;

private:
    QLMCompte& fCompte;
    QIFImport& fImport;
};

} // namespace

bool QLMCompteListImportAction::ImportQIF(CPFormattedStream& stream, bool updateQuotes)
{
    QLMCompte& compte = GetCompte();
    int16_t firstType = 0;
    uint8_t mode = QLMQIFReader::kModeStandard, charset = QLMQIFReader::kCharsetWindows;
    bool swapDayMonth = false, investment = false;
    // An unrecognised stream ends here, before the account is touched.
    if (!QLMQIFReader::Detect(stream, &firstType, &mode, &charset, &swapDayMonth, &investment))
        return false;
    CPCursorHolder cursor;
    QLMQIFReader reader(stream, mode, charset, swapDayMonth);
    {
        QIFCheck check(compte);
        try {
            WalkQIF(reader, stream, check);
        } catch (const CPException& e) {
            // Only code 1 is reported with a line number; other exceptions pass on unchanged.
            if (e.GetCode() != 1)
                throw;
            // The line is worked out from where the stream stopped, so nothing may move the marker
            // before this.
            QLMThrowImportRefusal(CPLineBeforeMarker(stream), e.GetMessage());
        }
        // Outside the try block, so that a lack of room, already shown by its own alert, is not
        // reported again as a fault of one line.
        check.CheckRoom();
    }
    QLMCompteChangesBracket bracket(compte);
    CPStackArrayLoad load(GetList().GetRows());
    // Detect can report investments when the first section is of another type. The change comes
    // before the second pass, so operations are prepared for an account already of the right kind.
    if (firstType == kTypeInvst || investment)
        BecomeTitres(compte);
    QIFImport import(*this, compte, updateQuotes);
    QIFMake make(compte, import);
    // One wait for the disk for the whole file.
    compte.WriteTogether([&] {
        WalkQIF(reader, stream, make);
        MontantSet report;
        // Starts from the present report, so the stated case below changes only its cleared part.
        compte.GetReport(report);
        // When the file gives both a stated balance and an opening record, the stated balance
        // wins.
        if (make.stated) {
            // The stated balance is the cleared balance after the import.
            MontantSet soldes;
            compte.GetSoldes(soldes);
            // With 1200 stated and a cleared balance of 200, the cleared report becomes 1000.
            report.pointe = make.statedBalance - soldes.pointe;
            compte.SetReport(report);
        } else if (make.opening) {
            report.Set(0, 0, make.openingAmount);
            compte.SetReport(report);
        }
    });
    return make.added;
}
