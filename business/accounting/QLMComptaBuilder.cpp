/*
 * Turns the operations of one account into accounting lines, and into expense and receipt lines,
 * handing them to a sink one operation at a time. ForEachOperation picks the operations, from the
 * list's selection or from the period; Builder gathers an operation's lines in fLines, fills their
 * empty labels, checks their balance and flushes them. The account's Make functions fill the
 * lines; the code here chooses their journal, collective account and order. Purchases and sales
 * run before the bank part, and CheckPointage runs before the first bank operation because it sets
 * a flag Bank reads. Problems go to the report and do not hold lines back; the streaming functions
 * return whether the report stayed as it was.
 */
#include "business/accounting/QLMComptaBuilder.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListViewLink.h"
#include "business/accounting/CPComptaText.h"
#include "business/accounting/QLMComptaFormats.h"
#include "business/accounting/QLMComptaProgress.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

using Infos = QLMExportComptableInfos;

constexpr uint8_t kExpense = 1, kIncome = 2;
// Values of UserTiers::type. With any other value, Refs::Supplier lets the sign of the amount
// decide.
constexpr uint8_t kClient = 1, kSupplier = 2, kEmployee = 3;
constexpr int16_t kSelfAssessed = 5;
// Two values of formatEcritures: the first puts the bank line ahead of the third-party lines in
// Bank, the second gives a fallback label to an operation's unlabelled expense or receipt line.
constexpr uint8_t kPomo = 13, kFecLiberal = 19;
constexpr int16_t kProgressTexts = 646, kProgressAchatVente = 26, kProgressBanque = 27;

// Under a hundredth of a cent counts as zero, since amounts are doubles and a sum may miss zero by
// a hair.
bool Below(double amount) { return std::fabs(amount) < 0.0001; }

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

std::string Amount(double v)
{
    Str255 text;
    return Text(CPNumberToPString(text, 2, false, v));
}


// Both bounds belong to the period: from 1 March to 31 March takes the operations of the 1st and
// of the 31st. Bounds in the wrong order take nothing.
bool InPeriod(CPDate date, const Infos& s)
{
    const int32_t day = CPComptaDayKey(date);
    return day >= CPComptaDayKey(s.Get(Infos::exportFrom)) && day <= CPComptaDayKey(s.Get(Infos::exportUpto));
}

// Reads a resource straight into the record, sizeof(R) bytes, and its name apart. Id 0 means no
// reference. On false the name is left as it was and the record must not be used; Refs keeps the
// result in its flags for that reason.
template <class R>
bool Read(CPResourceSet* set, ResID id, R& record, std::string& name)
{
    if (!set || id == 0 || !set->TryReadResource(id, &record, int32_t(sizeof(R))))
        return false;
    Str255 text;
    set->GetResourceName(id, text);
    name = Text(text);
    return true;
}

// What an operation or a sub-operation refers to, read once.
struct Refs {
    bool hasCategorie = false, hasTiers = false, hasTaux = false;
    Categorie categorie;
    UserTiers tiers;
    TauxTVA taux;
    std::string categorieName, tiersName, tauxName;

    // An id of 0 and an id whose resource cannot be read end the same way: flag false, name empty.
    // Callers pass 0 on purpose to leave a part out, as Transfer does for the category and the VAT
    // rate.
    Refs(QLMCompte& compte, ResID cat, ResID tie, ResID tva)
    {
        hasCategorie = Read(compte.GetCategoriesSet(), cat, categorie, categorieName);
        hasTiers = Read(compte.GetTiersSet(), tie, tiers, tiersName);
        hasTaux = Read(compte.GetTauxTVASet(), tva, taux, tauxName);
    }
    // 0 stands for no category and equals neither kExpense nor kIncome, so tests on the type need
    // no check of hasCategorie.
    uint8_t Type() const { return hasCategorie ? categorie.Get(Categorie::type) : 0; }
    // A category of the purchases or the sales that is exported there.
    bool Exported() const
    {
        return hasCategorie && !categorie.Get(Categorie::dontExportAchatVente) &&
               (Type() == kExpense || Type() == kIncome);
    }
    // Chooses the supplier side (true) or the client side of the collective accounts. The third
    // party decides first, then the category, then the sign of the amount. A third party of
    // kClient stays a client even at -50; one of an unlisted type is a supplier at -50 and a
    // client at 50.
    bool Supplier(double amount) const
    {
        if (hasTiers) {
            const uint8_t t = tiers.Get(UserTiers::type);
            return t == kSupplier || t == kEmployee || (amount < 0 && t != kClient);
        }
        if (Type() == kExpense)
            return true;
        if (Type() == kIncome)
            return false;
        // Neither a third party nor an expense or income category: -50 goes to the supplier side,
        // 0 and above to the client side.
        return amount < 0;
    }
    bool SelfAssessed() const { return hasTaux && taux.Get(TauxTVA::affectation) == kSelfAssessed; }
    // What labels a line that has none: the category's name, else the third party's.
    const std::string& FallbackLabel() const { return !categorieName.empty() ? categorieName : tiersName; }
    // The report's lines for the numbers missing; the texts of either part.
    void ReportMissing(QLMComptaReport& report, std::string_view account, std::string_view cat, std::string_view tie,
                       std::string_view tva) const
    {
        // Only a reference that was found is reported, since the flag is tested first. Bank passes
        // an empty VAT text for sub-operations, which is never used because it builds their Refs
        // with VAT id 0.
        if (hasCategorie && categorie.TextView(Categorie::noCompte).empty())
            report.AddLine({account, cat, categorieName});
        if (hasTiers && tiers.TextView(UserTiers::noCompte).empty())
            report.AddLine({account, tie, tiersName});
        if (hasTaux && taux.TextView(TauxTVA::noCompte).empty())
            report.AddLine({account, tva, tauxName});
    }
};

// The allocation's name as an analytic account: its number before the first space.
bool Analytique(QLMCompte& compte, ResID id, CPComptaCompte& out)
{
    CPResourceSet* set = compte.GetAffectationsSet();
    // Leaves out untouched when there is no such allocation. PurchasesAndSales relies on this to
    // let a sub-operation keep its operation's allocation.
    if (!set || id == 0 || !set->HasResource(id))
        return false;
    Str255 text;
    set->GetResourceName(id, text);
    const std::string name = Text(text);
    // "420 Atelier nord" gives number 420 and label "Atelier nord"; "Atelier", having no space,
    // serves as both number and label.
    const size_t space = name.find(' ');
    CPComptaCompteClear(out);
    if (space == std::string::npos)
        CPComptaCompteSet(out, name, name);
    else
        CPComptaCompteSet(out, std::string_view(name).substr(0, space), std::string_view(name).substr(space + 1));
    return true;
}

// Copies the sub-operations in the order the account gives them, so that callers can go through
// them more than once. The position is the cursor shared by the first and next calls.
std::vector<SousOperation> SousOperations(QLMCompte& compte, const Operation& op)
{
    std::vector<SousOperation> out;
    if (op.Get(Operation::sousOpsNbr) <= 0)
        return out;
    SousOperation s;
    uint32_t position = 0;
    for (bool more = compte.GetFirstSousOperation(op, s, position); more;
         more = compte.GetNextSousOperation(op, s, position))
        out.push_back(s);
    return out;
}

// Split: a sub-operation differs from its operation in category, third party or VAT rate.
bool IsSplit(const Operation& op, const std::vector<SousOperation>& sousOps)
{
    // A sub-operation that differs only by amount or allocation does not split: an operation of
    // category 12 whose two sub-operations are also of category 12, with the same third party and
    // rate, is booked as a whole. No sub-operation gives false.
    return std::any_of(sousOps.begin(), sousOps.end(), [&op](const SousOperation& s) {
        return s.Get(SousOperation::categorie) != op.Get(Operation::categorie) ||
               s.Get(SousOperation::tiers) != op.Get(Operation::tiers) || s.Get(SousOperation::tva) != op.Get(Operation::tva);
    });
}

class Builder {
public:
    // The account, settings, sink and report are kept by reference and must outlive the builder.
    // The account's name and the format code are read once here, as each operation needs them.
    Builder(QLMCompte& compte, const Infos& s, bool selection, const QLMComptaEcrituresSink& sink,
            QLMComptaReport& report)
        : fCompte(compte), fSettings(s), fSelection(selection), fSink(sink), fReport(report)
    {
        Str255 name;
        compte.GetName(name);
        fName = Text(name);
        fCode = s.Get(Infos::formatEcritures);
    }

    void PurchasesAndSales(const Operation& op);
    void Bank(const Operation& op);
    void CheckPointage();

private:
    CPPString Journal(CPText<5> field) const
    {
        // The view is copied into a std::string because c_str() gives the terminator that a view
        // does not promise.
        const std::string_view code = fSettings.TextView(field);
        return CPPString(std::string(code).c_str(), 4);
    }
    const CPComptaCompte Compte(CPField<CPComptaCompte> field) const { return fSettings.Get(field); }
    bool Direct(const Operation& op, const Refs& refs, bool forBank) const;
    void Push(bool made, const CPComptaEcriture& line)
    {
        if (made)
            fLines.push_back(line);
    }
    // Adds the line, then the same line with its sides swapped, so a VAT of 20 on one side is met
    // by 20 on the other. The caller's line is left swapped.
    void PushSelfAssessed(bool made, CPComptaEcriture& line)
    {
        if (!made)
            return;
        fLines.push_back(line);
        line.SwapSides();
        fLines.push_back(line);
    }
    void CheckBalance(size_t first, const Operation& op, std::string_view journal);
    void FillEmptyLabels(size_t first, const Refs& refs);
    void Transfer(const Operation& op, const SousOperation& s, const CPPString& journal);
    void Flush()
    {
        // The sink is not called for an operation without lines. It is shown fLines itself, which
        // is emptied right after, so it must copy what it wants to keep.
        if (!fLines.empty())
            fSink(fLines);
        fLines.clear();
    }

    QLMCompte& fCompte;
    const Infos& fSettings;
    // When set, the user's selection replaces the period, and Direct tests no dates.
    bool fSelection;
    const QLMComptaEcrituresSink& fSink;
    // Lines of the operation in hand. Both parts end with Flush, and Bank's early return comes
    // before any line is added, so it is empty when the next operation starts.
    std::vector<CPComptaEcriture> fLines;
    QLMComptaReport& fReport;
    std::string fName;
    uint8_t fCode = 0;
    // The account's reconciliation was said not up to date: an operation left out of the bank part only
    // because it is not reconciled is not said again.
    bool fPointageSaid = false;
};

// Tells whether an operation is booked straight on the bank, with no third-party line between. It
// takes a category marked dontExportTiers, a reconciled operation and no sub-operations. Each part
// has already filtered on its own date, so this tests the date and the export setting of the other
// part: both dates must lie in the period for one entry to stand for both parts.
bool Builder::Direct(const Operation& op, const Refs& refs, bool forBank) const
{
    if (!refs.hasCategorie || !refs.categorie.Get(Categorie::dontExportTiers) || op.Get(Operation::status) != kOpPointe ||
        op.Get(Operation::sousOpsNbr) > 0)
        return false;
    // Asked by the bank part, which then leaves the operation to the purchases and sales part.
    // Dated 30 March and cleared 2 April, it is not direct in an export of April, so the bank part
    // still books it against the third party.
    if (forBank)
        return (fSelection || InPeriod(op.Get(Operation::date), fSettings)) && fSettings.Get(Infos::exportAchatVente);
    // Asked by the purchases and sales part. The same operation is not direct in an export of
    // March either, as its clearing date falls outside, and it gets its third-party line.
    return (fSelection || InPeriod(GetOperationPointeDate(op), fSettings)) && fSettings.Get(Infos::exportBanque);
}

// Adds a report line when debits and credits from index first on differ by a cent or more once
// rounded. 120.00 against 119.99 is reported; a gap of 0.004 passes the first test but rounds to
// 0.00 and is not. The lines go to the sink either way.
void Builder::CheckBalance(size_t first, const Operation& op, std::string_view journal)
{
    // A self-assessed pair balances by itself: it changes neither sum's difference.
    double debit = 0, credit = 0;
    for (size_t i = first; i < fLines.size(); ++i) {
        debit += fLines[i].debit;
        credit += fLines[i].credit;
    }
    // Below a thousandth the difference rounds to nothing: no rounding to make.
    if (std::fabs(debit - credit) >= 0.001 && std::fabs(CPRoundToDecimals(2, debit - credit)) > 0.0001)
        fReport.AddLine({fName, QLMComptaTexts::nonEquilibrees, journal, CPComptaShortDate(op.Get(Operation::date)),
                         op.TextView(Operation::libelle), Amount(op.Get(Operation::montant))});
}

// A line's label is never empty: else the category's name, else the third party's.
void Builder::FillEmptyLabels(size_t first, const Refs& refs)
{
    // The fallback is the operation's own, used for the lines of its sub-operations too.
    const std::string& fallback = refs.FallbackLabel();
    for (size_t i = first; i < fLines.size(); ++i)
        if (fLines[i].libelle.GetLength() == 0)
            fLines[i].libelle.Append(std::string_view(fallback));
}

// Books the operation itself unless it is fictive, then each sub-operation when they split it. The
// split flag is handed to the Make functions for the operation's own lines, and the sub-operations
// get theirs from the loop below. All of them are labelled, balanced and flushed as one group.
void Builder::PurchasesAndSales(const Operation& op)
{
    const size_t first = fLines.size();
    const std::vector<SousOperation> sousOps = SousOperations(fCompte, op);
    const ResID opCat = op.Get(Operation::categorie), opTiers = op.Get(Operation::tiers), opTva = op.Get(Operation::tva);
    const bool split = IsSplit(op, sousOps);
    CPComptaCompte analytique;
    CPComptaCompteClear(analytique);
    const bool hasAnalytique = Analytique(fCompte, op.Get(Operation::affectation), analytique);
    const double montant = op.Get(Operation::montant);
    // Stays the journal of an operation that is fictive or not exported. The balance report uses
    // it, and so do sub-operations under format codes 2 and 3.
    CPPString journal = Journal(Infos::journalOD);
    CPComptaEcriture line;
    const Refs refs(fCompte, opCat, opTiers, opTva);

    // A fictive operation has no lines of its own, but its sub-operations may still have some.
    if (!op.Get(Operation::fictive)) {
        refs.ReportMissing(fReport, fName, QLMComptaTexts::categorieSansCompte, QLMComptaTexts::tiersSansCompte,
                           QLMComptaTexts::tauxSansCompte);
        const bool direct = Direct(op, refs, false);
        if (refs.Exported()) {
            const bool expense = refs.Type() == kExpense;
            const CPComptaCompte categorie = Compte(expense ? Infos::compteCharges : Infos::compteProduits);
            const CPComptaCompte tva = Compte(expense ? Infos::compteTvaDeductible : Infos::compteTvaRecuperee);
            const CPComptaCompte* analytic = hasAnalytique ? &analytique : nullptr;
            // Order of the lines: third party, VAT, category in the usual case; category, VAT,
            // bank when booked direct. The direct case needs its category line first, as the bank
            // line copies the movement of the first line made.
            if (!direct) {
                journal = Journal(refs.Type() == kIncome ? Infos::journalVente : Infos::journalAchat);
                Push(fCompte.MakeEcritureTiers(op, 0, line, journal,
                                               Compte(refs.Supplier(montant) ? Infos::compteFournisseur
                                                                             : Infos::compteClient),
                                               split),
                     line);
            } else {
                journal = Journal(Infos::journalANBanque);
                Push(fCompte.MakeEcritureCategorie(op, true, line, journal, categorie, analytic, split), line);
            }
            // A self-assessed rate gives a pair of lines and takes no VAT account from the
            // settings. This test must come before hasTaux, which is true for these rates as well.
            if (refs.SelfAssessed())
                PushSelfAssessed(fCompte.MakeEcritureTvaCalculee(op, direct, line, journal, split), line);
            else if (refs.hasTaux)
                Push(fCompte.MakeEcritureTva(op, direct, line, journal, tva, split), line);
            if (!direct) {
                Push(fCompte.MakeEcritureCategorie(op, false, line, journal, categorie, analytic, split), line);
            } else if (fCompte.MakeEcritureBanque(op, line, journal, Compte(Infos::compteBanque))) {
                // Booked straight on the bank the operation is one entry: its bank
                // line takes the movement of its category and VAT lines.
                if (fLines.size() > first)
                    line.mouvement = fLines[first].mouvement;
                fLines.push_back(line);
            }
        }
    }
    // A direct operation never gets here, since Direct refuses one with sub-operations and without
    // them split is false.
    if (split) {
        for (const SousOperation& s : sousOps) {
            const Refs sub(fCompte, s.Get(SousOperation::categorie), s.Get(SousOperation::tiers),
                           s.Get(SousOperation::tva));
            sub.ReportMissing(fReport, fName, QLMComptaTexts::categorieSansCompte, QLMComptaTexts::tiersSansCompte,
                              QLMComptaTexts::tauxSansCompte);
            // Format codes 2 and 3 keep sub-operations in the operation's journal. Under other
            // codes each follows its own category: income to the sales journal, anything else, no
            // category included, to the purchases journal.
            const CPPString subJournal =
                (fCode == 2 || fCode == 3) ? journal
                                           : Journal(sub.Type() == kIncome ? Infos::journalVente : Infos::journalAchat);
            // Done before the Exported test, because a sub-operation that only moves an amount
            // between third parties may have no category to export.
            if (!fSettings.Get(Infos::exportBanque) && op.Get(Operation::fictive) && opTiers != 0 && opCat == 0 &&
                s.Get(SousOperation::tiers) != 0)
                Transfer(op, s, subJournal);
            if (!sub.Exported())
                continue;
            const bool expense = sub.Type() == kExpense;
            const double amount = s.Get(SousOperation::montant);
            // With no third party the sign alone decides here, whatever the category: -30 goes to
            // the supplier account, 30 to the client account.
            const bool supplier = sub.hasTiers ? sub.Supplier(amount) : amount < 0;
            CPComptaCompte subAnalytique = analytique;
            // Analytique has to be called before hasAnalytique is looked at: the other way round,
            // || would skip it and the sub-operation's own allocation would be lost. When it finds
            // none, subAnalytique still holds the operation's.
            const bool subHasAnalytique =
                Analytique(fCompte, s.Get(SousOperation::affectation), subAnalytique) || hasAnalytique;
            Push(fCompte.MakeEcritureSousOpTiers(
                     op, s, 0, line, subJournal, Compte(supplier ? Infos::compteFournisseur : Infos::compteClient)),
                 line);
            if (sub.SelfAssessed())
                PushSelfAssessed(fCompte.MakeEcritureSousOpTvaCalculee(op, s, line, subJournal), line);
            else if (sub.hasTaux)
                Push(fCompte.MakeEcritureSousOpTva(
                         op, s, line, subJournal, Compte(expense ? Infos::compteTvaDeductible : Infos::compteTvaRecuperee)),
                     line);
            Push(fCompte.MakeEcritureSousOpCategorie(op, s, line, subJournal,
                                                     Compte(expense ? Infos::compteCharges : Infos::compteProduits),
                                                     subHasAnalytique ? &subAnalytique : nullptr),
                 line);
        }
    }
    // Labels are filled before the flush because the sink gets the lines at once and they cannot
    // be changed afterwards.
    FillEmptyLabels(first, refs);
    CheckBalance(first, op, journal.View());
    Flush();
}

// A fictive operation of a third party split among others moves the amounts
// from its third party to theirs: the sub-operation's third party line in its
// bank form, and its counter-line on the operation's third party. The line
// operations refuse a fictive operation, so they are given it as real.
void Builder::Transfer(const Operation& op, const SousOperation& s, const CPPString& journal)
{
    Operation real = op;
    real.Set(Operation::fictive, 0);
    const double amount = s.Get(SousOperation::montant);
    // Built without a category, so the third party's type chooses the collective account, or the
    // sign of the amount when the third party cannot be read.
    const Refs sub(fCompte, 0, s.Get(SousOperation::tiers), 0);
    const Refs own(fCompte, 0, op.Get(Operation::tiers), 0);
    const auto collective = [&](const Refs& refs) {
        return Compte(refs.Supplier(amount) ? Infos::compteFournisseur : Infos::compteClient);
    };
    CPComptaEcriture line;
    if (fCompte.MakeEcritureSousOpTiers(real, s, 1, line, journal, collective(sub)))
        fLines.push_back(line);
    // The counter-line is made from a copy that differs only in its third party and in having no
    // VAT rate; swapping its sides sets it against the first line.
    SousOperation onOwn = s;
    onOwn.Set(SousOperation::tiers, op.Get(Operation::tiers));
    onOwn.Set(SousOperation::tva, 0);
    if (fCompte.MakeEcritureSousOpTiers(real, onOwn, 1, line, journal, collective(own))) {
        line.SwapSides();
        fLines.push_back(line);
    }
}

// Must run before the bank operations. Only the second case sets fPointageSaid: when the dates are
// not adjusted, the unreconciled operations are still reported one by one.
void Builder::CheckPointage()
{
    if (!fCompte.ArePointageDatesAdjusted())
        fReport.AddLine({fName, QLMComptaTexts::pointageNonAjuste});
    else if (!fCompte.IsPointageUpToDate(fSettings.Get(Infos::exportUpto))) {
        std::string text(QLMComptaTexts::pointageNonAJour);
        // The text must contain ^1: without it find returns npos and replace throws
        // std::out_of_range.
        text.replace(text.find("^1"), 2, CPComptaShortDate(fSettings.Get(Infos::exportUpto)));
        fReport.AddLine({fName, text});
        fPointageSaid = true;
    }
}

// Books the bank side of one operation: its bank line against the third party, or against those of
// its sub-operations. Lines are made only for a real, reconciled operation with an amount; others
// may still be reported as not fully exported.
void Builder::Bank(const Operation& op)
{
    const size_t first = fLines.size();
    const CPPString journal = Journal(Infos::journalANBanque);
    const ResID opTiers = op.Get(Operation::tiers);
    const std::vector<SousOperation> sousOps = SousOperations(fCompte, op);
    bool splitByTiers = false;
    // Narrower than IsSplit: only another third party counts. For an operation of third party 5,
    // sub-operations of 5 and 8 split it, while 5 and 0 do not.
    for (const SousOperation& s : sousOps)
        splitByTiers = splitByTiers || (s.Get(SousOperation::tiers) != 0 && s.Get(SousOperation::tiers) != opTiers);
    const Refs refs(fCompte, op.Get(Operation::categorie), opTiers, op.Get(Operation::tva));
    // Comes before the direct test, so missing numbers are reported even for an operation the bank
    // part leaves out.
    refs.ReportMissing(fReport, fName, QLMComptaTexts::banqueCategorieSansCompte, QLMComptaTexts::banqueTiersSansCompte,
                       QLMComptaTexts::banqueTauxSansCompte);
    if (Direct(op, refs, true))
        return;
    const double montant = op.Get(Operation::montant);
    CPComptaEcriture line;
    if (!op.Get(Operation::fictive) && op.Get(Operation::status) == kOpPointe && !Below(montant)) {
        const CPComptaCompte banque = Compte(Infos::compteBanque);
        // The bank line comes first for this format and last for the others; the two tests on
        // fCode exclude each other, so it is made once.
        if (fCode == kPomo)
            Push(fCompte.MakeEcritureBanque(op, line, journal, banque), line);
        Push(fCompte.MakeEcritureTiers(
                 op, 1, line, journal,
                 Compte(refs.Supplier(montant) ? Infos::compteFournisseur : Infos::compteClient), splitByTiers),
             line);
        if (splitByTiers) {
            for (const SousOperation& s : sousOps) {
                // The VAT id is left at 0 because bank lines use only the category and the third
                // party.
                const Refs sub(fCompte, s.Get(SousOperation::categorie), s.Get(SousOperation::tiers), 0);
                sub.ReportMissing(fReport, fName, QLMComptaTexts::banqueCategorieSansCompte,
                                  QLMComptaTexts::banqueTiersSansCompte, {});
                const double amount = s.Get(SousOperation::montant);
                // With no third party the category decides and the sign does not: an expense goes
                // to the supplier account, anything else to the client account.
                const bool supplier = sub.hasTiers ? sub.Supplier(amount) : sub.Type() == kExpense;
                Push(fCompte.MakeEcritureSousOpTiers(
                         op, s, 1, line, journal, Compte(supplier ? Infos::compteFournisseur : Infos::compteClient)),
                     line);
            }
        }
        if (fCode != kPomo)
            Push(fCompte.MakeEcritureBanque(op, line, journal, banque), line);
    }
    FillEmptyLabels(first, refs);
    CheckBalance(first, op, journal.View());
    double debit = 0, credit = 0;
    for (size_t i = first; i < fLines.size(); ++i) {
        debit += fLines[i].debit;
        credit += fLines[i].credit;
    }
    // The lines book the amount rounded to the cent.
    const double booked = CPRoundToDecimals(2, montant);
    // A positive amount is looked for among the credits, a negative one among the debits. For 100
    // with 60 credited the operation is partly exported; for -80 with 80 debited it is complete.
    // An operation that made no line has sums of 0 and so counts as partly exported. The margin of
    // 0.0001 absorbs the error of adding doubles.
    const bool partly =
        (booked > 0.0001 && credit < booked - 0.0001) || (booked < -0.0001 && debit < -booked - 0.0001);
    // Once CheckPointage has said that the reconciliation is behind, naming each unreconciled
    // operation would only repeat it.
    const bool unreconciled = !op.Get(Operation::fictive) && op.Get(Operation::status) != kOpPointe;
    if (partly && !(unreconciled && fPointageSaid))
        fReport.AddLine({fName, QLMComptaTexts::partiellementExportee, journal.View(),
                         CPComptaShortDate(op.Get(Operation::date)), op.TextView(Operation::libelle), Amount(montant)});
    Flush();
}

// Without a list the period is used, even if the settings ask for the selection.
bool IsSelection(QLMCompteList* list, const Infos& s) { return list && s.Get(Infos::exportSelection); }

// The operations of one part: the list's selected ones in list order (an
// operation once, though several of its rows be selected), else the
// account's in stored order whose date for the part is in the period.
template <class Date, class Each>
void ForEachOperation(QLMCompte& compte, QLMCompteList* list, const Infos& s, int16_t item, Date date, Each each)
{
    if (IsSelection(list, s)) {
        QLMComptaProgress progress(kProgressTexts, item, list->GetOperationCount());
        std::vector<uint32_t> rows;
        // With no view there are no rows and nothing is visited: the period is not used instead.
        // Selected operations are not filtered by date either.
        if (QLMCompteListViewLink* view = list->GetListView())
            view->GetSelectedRows(rows);
        std::set<uint32_t> seen;
        for (const uint32_t index : rows) {
            ListDataItem row;
            Operation op;
            uint32_t opId = 0;
            // GetRowInfo must succeed first, as it gives the opId that is then looked up. Rows of
            // operations 10, 10 and 11 call each for 10 and 11 only.
            if (list->GetRowInfo(index, row, op, opId, nullptr, nullptr) && seen.insert(opId).second) {
                each(op);
                progress.Step();
            }
        }
        return;
    }
    QLMComptaProgress progress(kProgressTexts, item, compte.GetOperationCount());
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (InPeriod(date(op), s))
            each(op);
        // Steps for operations outside the period too, because the total given above counts all
        // those of the account.
        progress.Step();
    }
}

// The purchases and sales part goes by the operation's date, the bank part by the clearing date:
// dated 30 March and cleared 2 April, an operation is in March for the first and in April for the
// second.
CPDate EntryDate(const Operation& op) { return op.Get(Operation::date); }
CPDate ClearingDate(const Operation& op) { return GetOperationPointeDate(op); }

} // namespace

// Writes the fields separated by TABs and ends the line with CR. A TAB, CR or LF inside a field
// becomes a space, since it would otherwise add a column or a line: the fields "A<TAB>B" and "C"
// give "A B", a TAB, then "C".
void QLMComptaReport::AddLine(std::initializer_list<std::string_view> fields)
{
    bool firstField = true;
    for (std::string_view f : fields) {
        if (!firstField)
            fText += '\t';
        firstField = false;
        for (const char c : f)
            fText += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    fText += '\r';
}

// The text is kept in Mac Roman with CR ends, as the names and labels put into it are; it is
// converted only here, for the reader.
std::string QLMComptaReport::GetUserText() const { return CPLineEndsToLF(CPMacRomanBytesToUTF8(fText)); }

// Runs the parts the settings ask for and returns true when they added nothing to the report.
// False does not mean that lines are missing: those made have already gone to the sink.
bool QLMStreamEcrituresComptables(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                                  const QLMComptaEcrituresSink& sink, QLMComptaReport& report)
{
    // Compared by size and not with an empty text, so a report already filled by an earlier call
    // can be passed in again.
    const size_t before = report.GetText().size();
    Builder builder(compte, settings, IsSelection(list, settings), sink, report);
    if (settings.Get(Infos::exportAchatVente))
        ForEachOperation(compte, list, settings, kProgressAchatVente, EntryDate,
                         [&](const Operation& op) { builder.PurchasesAndSales(op); });
    if (settings.Get(Infos::exportBanque)) {
        builder.CheckPointage();
        ForEachOperation(compte, list, settings, kProgressBanque, ClearingDate,
                         [&](const Operation& op) { builder.Bank(op); });
    }
    return report.GetText().size() == before;
}

bool QLMBuildEcrituresComptables(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                                 std::vector<CPComptaEcriture>& lines, QLMComptaReport& report)
{
    // Appends to lines without clearing them, so several accounts can be gathered in one vector.
    return QLMStreamEcrituresComptables(
        compte, list, settings,
        [&lines](std::span<const CPComptaEcriture> made) { lines.insert(lines.end(), made.begin(), made.end()); },
        report);
}

bool QLMBuildDepensesRecettes(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                              std::vector<CPComptaDepenseRecette>& lines, QLMComptaReport& report)
{
    return QLMStreamDepensesRecettes(
        compte, list, settings,
        [&lines](std::span<const CPComptaDepenseRecette> made) { lines.insert(lines.end(), made.begin(), made.end()); },
        report);
}

// Spreads each expense or receipt line over three rows, for compteAutre, compteTiers and compte in
// that order, which share every other value: two lines give six rows.
bool QLMDepensesRecettesToRows(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                               std::vector<CPComptaDepenseRecetteRow>& rows, QLMComptaReport& report)
{
    std::vector<CPComptaDepenseRecette> lines;
    // Any report line stops the conversion, even if lines were made. Rows is cleared only after
    // this, so on false it keeps what it held.
    if (!QLMBuildDepensesRecettes(compte, list, settings, lines, report))
        return false;
    rows.clear();
    for (const CPComptaDepenseRecette& line : lines)
        for (const CPComptaCompte* account : {&line.compteAutre, &line.compteTiers, &line.compte}) {
            CPComptaDepenseRecetteRow row;
            row.mouvement = line.dataId;
            row.date = line.date;
            row.journal = line.journal;
            row.libelle = line.libelle;
            row.compte = *account;
            row.montant = line.montant;
            row.montantTva = line.montantTva;
            row.tauxTva = line.tauxTva;
            row.nomTauxTva = line.nomTauxTva;
            row.pourcentage = line.pourcentage;
            row.nomMode = line.nomMode;
            row.noPiece = line.noPiece;
            row.pointe = line.pointe;
            rows.push_back(row);
        }
    return true;
}

// Gives one expense or receipt line for the operation, and one for each sub-operation when they
// split it. It covers the purchases and sales part only: with that setting off it returns true at
// once, with no line and no report.
bool QLMStreamDepensesRecettes(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                               const QLMComptaDepensesRecettesSink& sink, QLMComptaReport& report)
{
    if (!settings.Get(Infos::exportAchatVente))
        return true;
    const size_t before = report.GetText().size();
    Str255 name;
    compte.GetName(name);
    const std::string account = Text(name);
    const auto journal = [&](uint8_t type) {
        return CPPString(std::string(settings.TextView(type == kIncome ? Infos::journalVente : Infos::journalAchat)).c_str(), 4);
    };
    const CPComptaCompte banque = settings.Get(Infos::compteBanque);
    const bool fec = settings.Get(Infos::formatEcritures) == kFecLiberal;
    // Kept outside the callback so its memory serves again; it is cleared for each operation, so
    // the sink must copy what it keeps.
    std::vector<CPComptaDepenseRecette> lines;
    ForEachOperation(compte, list, settings, kProgressAchatVente, EntryDate, [&](const Operation& op) {
        lines.clear();
        const std::vector<SousOperation> sousOps = SousOperations(compte, op);
        const ResID cat = op.Get(Operation::categorie), tie = op.Get(Operation::tiers), tva = op.Get(Operation::tva);
        const bool split = IsSplit(op, sousOps);
        CPComptaDepenseRecette line;
        // As in PurchasesAndSales, a fictive operation gives no line of its own, while its
        // sub-operations may.
        if (!op.Get(Operation::fictive)) {
            const Refs refs(compte, cat, tie, tva);
            refs.ReportMissing(report, account, QLMComptaTexts::categorieSansCompte, QLMComptaTexts::tiersSansCompte,
                               QLMComptaTexts::tauxSansCompte);
            const double montant = op.Get(Operation::montant);
            if (refs.Exported() &&
                compte.MakeDepenseRecette(
                    op, line, journal(refs.Type()),
                    settings.Get(refs.Type() == kExpense ? Infos::compteCharges : Infos::compteProduits),
                    settings.Get(refs.Supplier(montant) ? Infos::compteFournisseur : Infos::compteClient), banque,
                    split)) {
                // The FEC asks a label of every line.
                if (fec && line.libelle.GetLength() == 0)
                    line.libelle.Append(std::string_view(refs.FallbackLabel()));
                lines.push_back(line);
            }
        }
        if (split) {
            for (const SousOperation& s : sousOps) {
                const Refs sub(compte, s.Get(SousOperation::categorie), s.Get(SousOperation::tiers),
                               s.Get(SousOperation::tva));
                sub.ReportMissing(report, account, QLMComptaTexts::categorieSansCompte, QLMComptaTexts::tiersSansCompte,
                                  QLMComptaTexts::tauxSansCompte);
                if (sub.Exported() &&
                    compte.MakeSousOpDepenseRecette(
                        op, s, line, journal(sub.Type()),
                        settings.Get(sub.Type() == kExpense ? Infos::compteCharges : Infos::compteProduits),
                        settings.Get(Infos::compteClient), banque))
                    lines.push_back(line);
            }
        }
        // The operation's own line comes before those of its sub-operations, all in one call; an
        // operation without lines makes no call.
        if (!lines.empty())
            sink(lines);
    });
    return report.GetText().size() == before;
}
