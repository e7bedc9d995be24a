// The QIF import of the register: the reader's transactions as cleared
// operations, their splits as sub-operations, payees, categories and
// securities found or created by name, investment labels and quotes, and the
// opening balance the file states.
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

constexpr int16_t kLabelsList = 375, kAchat = 12, kVente = 13, kGratuits = 78, kDividendes = 79;
constexpr int16_t kCategorieField = 5, kTiersField = 7, kTitreField = 21;
constexpr size_t kLabelMax = 99;
// Account kinds the sections give.
constexpr uint8_t kKindOtherAsset = 2, kKindTitres = 3, kKindCash = 5;
enum : int16_t { kTypeCash = 2, kTypeInvst = 4, kTypeOthA = 5, kTypeOthL = 6 };
enum : uint8_t { kBuy = 1, kSell = 2, kDiv = 3, kMiscInc = 8 };

bool NearZero(double v) { return std::fabs(v) < 0.0001; }

// Only the account sections hold transactions; the lists do not.
bool GivesOperations(int16_t type) { return type >= 1 && type <= kTypeOthL; }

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

    uint32_t Add(const QLMQIFTransaction& t)
    {
        Operation op;
        InitOperationForCompte(op, fCompte, false);
        op.Set(Operation::date, t.date);
        op.Set(Operation::montant, t.amount);
        op.Set(Operation::mois, CPGetMonth(t.date));
        op.Set(Operation::status, uint8_t(kOpPointe));
        op.Set(Operation::datePointe, t.date);
        SetLabel(op, CPPStringView(t.label));
        CheckRoom(op);
        SetLink(fSchema, &op, kTiersField, t.payee);
        op.SetText(Operation::noCheque, CPPStringView(t.number));
        SetLink(fSchema, &op, kCategorieField, t.category);
        if (t.investment)
            Invest(t, op);
        uint32_t id = 0;
        fAction.AddOperation(op, id);
        return id;
    }

    void AddSplit(uint32_t opId, const QLMQIFSplit& split)
    {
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

private:
    // Asked before the operation's links find or create their records: a
    // full account takes nothing. Told as the account tells it, then ended
    // without a second alert.
    void CheckRoom(const Operation& op)
    {
        try {
            fCompte.CheckRoomForOperations(1, op);
        } catch (const CPException& e) {
            CPShowAlert(e.GetMessage());
            throw CPException(int16_t(0));
        }
    }

    void Invest(const QLMQIFTransaction& t, Operation& op)
    {
        SetLink(fSchema, &op, kTitreField, t.security);
        op.Set(Operation::isATitre, uint8_t(1));
        op.Set(Operation::quantity, t.quantity);
        op.SetText(Operation::noCheque, std::string_view(""));
        const ResID titreId = op.Get(Operation::titre);
        CPResourceSet* titres = fCompte.GetTitresSet();
        Titre titre;
        const bool hasTitre = titreId != 0 && titres && titres->TryReadResource(titreId, &titre, sizeof(titre));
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
        if (NearZero(montant))
            op.Set(Operation::fictive, uint8_t(1));
        if (op.Text(Operation::libelle)[0] == 0) {
            if (item == 0) {
                if (NearZero(quantity))
                    item = kDividendes;
                else if (!NearZero(montant) || quantity < 0)
                    item = montant > 0.0001 ? kAchat : kVente;
                else
                    item = kGratuits;
            }
            Str255 name;
            CPCopyPString(t.security, name);
            if (hasTitre)
                titres->GetResourceName(titreId, name);
            SetLabel(op, InvestmentLabel(item, QuantityText(fCompte, quantity), name));
        }
        if (fUpdateQuotes && !NearZero(quantity) && hasTitre) {
            const double quote = std::fabs(montant / quantity);
            titre.Set(Titre::coursAchat, quote);
            titre.Set(Titre::coursVente, quote);
            titres->WriteResource(titreId, &titre, sizeof(titre));
        }
    }

    QLMCompteListImportAction& fAction;
    QLMCompte& fCompte;
    QLMOpDataStructure fSchema;
    QLMSousOpDataStructure fSousSchema;
    bool fUpdateQuotes;
};

void BecomeTitres(QLMCompte& compte)
{
    compte.SetType(kKindTitres);
    compte.SetTitres(true, true);
}

} // namespace

bool QLMCompteListImportAction::ImportQIF(CPFormattedStream& stream, bool updateQuotes)
{
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    CPStackArrayLoad load(GetList().GetRows());
    int16_t firstType = 0;
    uint8_t mode = QLMQIFReader::kModeStandard, charset = QLMQIFReader::kCharsetWindows;
    bool swapDayMonth = false, investment = false;
    if (!QLMQIFReader::Detect(stream, &firstType, &mode, &charset, &swapDayMonth, &investment))
        return false;
    CPCursorHolder cursor;
    if (firstType == kTypeInvst || investment)
        BecomeTitres(compte);
    QLMQIFReader reader(stream, mode, charset, swapDayMonth);
    QIFImport import(*this, compte, updateQuotes);
    stream.SetMarker(0, kCPFromStart);
    int16_t type = 0;
    bool reading = false;
    bool stated = false, opening = false;
    double statedBalance = 0, openingAmount = 0;
    bool added = false;
    // One wait for the disk for the whole file.
    compte.WriteTogether([&] {
        int16_t kind = 0;
        while (reader.NextLineKind(kind)) {
            if (kind == 1) {
                Str255 rest;
                const int16_t header = reader.ReadHeader(rest);
                if (header == 2) {
                    type = QLMQIFReader::AccountTypeFromName(rest);
                    reading = GivesOperations(type);
                    if (type == kTypeOthA)
                        compte.SetType(kKindOtherAsset);
                    else if (type == kTypeInvst)
                        BecomeTitres(compte);
                    else if (type == kTypeCash)
                        compte.SetType(kKindCash);
                } else if (header == 3) {
                    QLMQIFAccount account;
                    if (reader.ReadAccount(account) && account.hasBalance) {
                        stated = true;
                        statedBalance = account.balance;
                    }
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
            if (taken && openingBalance) {
                opening = true;
                openingAmount = t.amount;
            } else if (taken) {
                opId = import.Add(t);
                added = true;
            }
            while (splitFollows) {
                QLMQIFSplit split;
                bool more = false;
                if (!reader.ReadSplit(split, more))
                    break;
                if (opId != 0)
                    import.AddSplit(opId, split);
                splitFollows = more;
            }
        }
        MontantSet report;
        compte.GetReport(report);
        if (stated) {
            // The stated balance is the cleared balance after the import.
            MontantSet soldes;
            compte.GetSoldes(soldes);
            report.pointe = statedBalance - soldes.pointe;
            compte.SetReport(report);
        } else if (opening) {
            report.Set(0, 0, openingAmount);
            compte.SetReport(report);
        }
    });
    return added;
}
