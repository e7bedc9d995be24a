#include "business/accounting/QLMComptaBuilder.h"

#include "account/QLMCompte.h"
#include "business/accounting/CPComptaText.h"
#include "business/accounting/QLMComptaFormats.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>

namespace {

using Infos = QLMExportComptableInfos;

constexpr uint8_t kExpense = 1, kIncome = 2;
constexpr uint8_t kClient = 1, kSupplier = 2, kEmployee = 3;
constexpr int16_t kSelfAssessed = 5;
constexpr uint8_t kPomo = 13;

bool Below(double amount) { return std::fabs(amount) < 0.0001; }

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

std::string Amount(double v)
{
    Str255 text;
    return Text(CPNumberToPString(text, 2, false, v));
}


bool InPeriod(CPDate date, const Infos& s)
{
    return CPCompareDates(date, s.Get(Infos::exportFrom), false) >= 0 &&
           CPCompareDates(date, s.Get(Infos::exportUpto), false) <= 0;
}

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

    Refs(QLMCompte& compte, ResID cat, ResID tie, ResID tva)
    {
        hasCategorie = Read(compte.GetCategoriesSet(), cat, categorie, categorieName);
        hasTiers = Read(compte.GetTiersSet(), tie, tiers, tiersName);
        hasTaux = Read(compte.GetTauxTVASet(), tva, taux, tauxName);
    }
    uint8_t Type() const { return hasCategorie ? categorie.Get(Categorie::type) : 0; }
    // A category of the purchases or the sales that is exported there.
    bool Exported() const
    {
        return hasCategorie && !categorie.Get(Categorie::dontExportAchatVente) &&
               (Type() == kExpense || Type() == kIncome);
    }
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
        return amount < 0;
    }
    bool SelfAssessed() const { return hasTaux && taux.Get(TauxTVA::affectation) == kSelfAssessed; }
    // The report's lines for the numbers missing; the texts of either part.
    void ReportMissing(QLMComptaReport& report, std::string_view account, std::string_view cat, std::string_view tie,
                       std::string_view tva) const
    {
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
    if (!set || id == 0 || !set->HasResource(id))
        return false;
    Str255 text;
    set->GetResourceName(id, text);
    const std::string name = Text(text);
    const size_t space = name.find(' ');
    CPComptaCompteClear(out);
    if (space == std::string::npos)
        CPComptaCompteSet(out, name, name);
    else
        CPComptaCompteSet(out, std::string_view(name).substr(0, space), std::string_view(name).substr(space + 1));
    return true;
}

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
    return std::any_of(sousOps.begin(), sousOps.end(), [&op](const SousOperation& s) {
        return s.Get(SousOperation::categorie) != op.Get(Operation::categorie) ||
               s.Get(SousOperation::tiers) != op.Get(Operation::tiers) || s.Get(SousOperation::tva) != op.Get(Operation::tva);
    });
}

class Builder {
public:
    Builder(QLMCompte& compte, const Infos& s, std::vector<CPComptaEcriture>& lines, QLMComptaReport& report)
        : fCompte(compte), fSettings(s), fLines(lines), fReport(report)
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

    QLMCompte& fCompte;
    const Infos& fSettings;
    std::vector<CPComptaEcriture>& fLines;
    QLMComptaReport& fReport;
    std::string fName;
    uint8_t fCode = 0;
};

bool Builder::Direct(const Operation& op, const Refs& refs, bool forBank) const
{
    if (!refs.hasCategorie || !refs.categorie.Get(Categorie::dontExportTiers) || op.Get(Operation::status) != kOpPointe ||
        op.Get(Operation::sousOpsNbr) > 0)
        return false;
    if (forBank)
        return InPeriod(op.Get(Operation::date), fSettings) && fSettings.Get(Infos::exportAchatVente);
    return InPeriod(GetOperationPointeDate(op), fSettings) && fSettings.Get(Infos::exportBanque);
}

void Builder::CheckBalance(size_t first, const Operation& op, std::string_view journal)
{
    // A self-assessed pair balances by itself: it changes neither sum's difference.
    double debit = 0, credit = 0;
    for (size_t i = first; i < fLines.size(); ++i) {
        debit += fLines[i].debit;
        credit += fLines[i].credit;
    }
    if (std::fabs(CPRoundToDecimals(2, debit - credit)) > 0.0001)
        fReport.AddLine({fName, QLMComptaTexts::nonEquilibrees, journal, CPComptaShortDate(op.Get(Operation::date)),
                         op.TextView(Operation::libelle), Amount(op.Get(Operation::montant))});
}

// A line's label is never empty: else the category's name, else the third party's.
void Builder::FillEmptyLabels(size_t first, const Refs& refs)
{
    const std::string& fallback = !refs.categorieName.empty() ? refs.categorieName : refs.tiersName;
    for (size_t i = first; i < fLines.size(); ++i)
        if (fLines[i].libelle.GetLength() == 0)
            fLines[i].libelle.Append(std::string_view(fallback));
}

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
    CPPString journal = Journal(Infos::journalOD);
    CPComptaEcriture line;
    const Refs refs(fCompte, opCat, opTiers, opTva);

    if (!op.Get(Operation::fictive)) {
        refs.ReportMissing(fReport, fName, QLMComptaTexts::categorieSansCompte, QLMComptaTexts::tiersSansCompte,
                           QLMComptaTexts::tauxSansCompte);
        const bool direct = Direct(op, refs, false);
        if (refs.Exported()) {
            const bool expense = refs.Type() == kExpense;
            const CPComptaCompte categorie = Compte(expense ? Infos::compteCharges : Infos::compteProduits);
            const CPComptaCompte tva = Compte(expense ? Infos::compteTvaDeductible : Infos::compteTvaRecuperee);
            const CPComptaCompte* analytic = hasAnalytique ? &analytique : nullptr;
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
            if (refs.SelfAssessed())
                PushSelfAssessed(fCompte.MakeEcritureTvaCalculee(op, direct, line, journal, split), line);
            else if (refs.hasTaux)
                Push(fCompte.MakeEcritureTva(op, direct, line, journal, tva, split), line);
            if (!direct)
                Push(fCompte.MakeEcritureCategorie(op, false, line, journal, categorie, analytic, split), line);
            else
                Push(fCompte.MakeEcritureBanque(op, line, journal, Compte(Infos::compteBanque)), line);
        }
    }
    if (split) {
        for (const SousOperation& s : sousOps) {
            const Refs sub(fCompte, s.Get(SousOperation::categorie), s.Get(SousOperation::tiers),
                           s.Get(SousOperation::tva));
            sub.ReportMissing(fReport, fName, QLMComptaTexts::categorieSansCompte, QLMComptaTexts::tiersSansCompte,
                              QLMComptaTexts::tauxSansCompte);
            if (!sub.Exported())
                continue;
            const CPPString subJournal =
                (fCode == 2 || fCode == 3) ? journal
                                           : Journal(sub.Type() == kIncome ? Infos::journalVente : Infos::journalAchat);
            const bool expense = sub.Type() == kExpense;
            const double amount = s.Get(SousOperation::montant);
            const bool supplier = sub.hasTiers ? sub.Supplier(amount) : amount < 0;
            CPComptaCompte subAnalytique = analytique;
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
    FillEmptyLabels(first, refs);
    CheckBalance(first, op, journal.View());
}

void Builder::CheckPointage()
{
    if (!fCompte.ArePointageDatesAdjusted())
        fReport.AddLine({fName, QLMComptaTexts::pointageNonAjuste});
    else if (!fCompte.IsPointageUpToDate(fSettings.Get(Infos::exportUpto))) {
        std::string text(QLMComptaTexts::pointageNonAJour);
        text.replace(text.find("^1"), 2, CPComptaShortDate(fSettings.Get(Infos::exportUpto)));
        fReport.AddLine({fName, text});
    }
}

void Builder::Bank(const Operation& op)
{
    const size_t first = fLines.size();
    const CPPString journal = Journal(Infos::journalANBanque);
    const ResID opTiers = op.Get(Operation::tiers);
    const std::vector<SousOperation> sousOps = SousOperations(fCompte, op);
    bool splitByTiers = false;
    for (const SousOperation& s : sousOps)
        splitByTiers = splitByTiers || (s.Get(SousOperation::tiers) != 0 && s.Get(SousOperation::tiers) != opTiers);
    const Refs refs(fCompte, op.Get(Operation::categorie), opTiers, op.Get(Operation::tva));
    refs.ReportMissing(fReport, fName, QLMComptaTexts::banqueCategorieSansCompte, QLMComptaTexts::banqueTiersSansCompte,
                       QLMComptaTexts::banqueTauxSansCompte);
    if (Direct(op, refs, true))
        return;
    const double montant = op.Get(Operation::montant);
    CPComptaEcriture line;
    if (!op.Get(Operation::fictive) && op.Get(Operation::status) == kOpPointe && !Below(montant)) {
        const CPComptaCompte banque = Compte(Infos::compteBanque);
        if (fCode == kPomo)
            Push(fCompte.MakeEcritureBanque(op, line, journal, banque), line);
        Push(fCompte.MakeEcritureTiers(
                 op, 1, line, journal,
                 Compte(refs.Supplier(montant) ? Infos::compteFournisseur : Infos::compteClient), splitByTiers),
             line);
        if (splitByTiers) {
            for (const SousOperation& s : sousOps) {
                const Refs sub(fCompte, s.Get(SousOperation::categorie), s.Get(SousOperation::tiers), 0);
                sub.ReportMissing(fReport, fName, QLMComptaTexts::banqueCategorieSansCompte,
                                  QLMComptaTexts::banqueTiersSansCompte, {});
                const double amount = s.Get(SousOperation::montant);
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
    if ((booked > 0.0001 && credit < booked - 0.0001) || (booked < -0.0001 && debit < -booked - 0.0001))
        fReport.AddLine({fName, QLMComptaTexts::partiellementExportee, journal.View(),
                         CPComptaShortDate(op.Get(Operation::date)), op.TextView(Operation::libelle), Amount(montant)});
}

template <class Each>
void ForEachOperation(QLMCompte& compte, Each each)
{
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        each(op);
}

} // namespace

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

bool QLMBuildEcrituresComptables(QLMCompte& compte, const QLMExportComptableInfos& settings,
                                 std::vector<CPComptaEcriture>& lines, QLMComptaReport& report)
{
    const size_t before = report.GetText().size();
    Builder builder(compte, settings, lines, report);
    if (settings.Get(Infos::exportAchatVente))
        ForEachOperation(compte, [&](const Operation& op) {
            if (InPeriod(op.Get(Operation::date), settings))
                builder.PurchasesAndSales(op);
        });
    if (settings.Get(Infos::exportBanque)) {
        builder.CheckPointage();
        ForEachOperation(compte, [&](const Operation& op) {
            if (InPeriod(GetOperationPointeDate(op), settings))
                builder.Bank(op);
        });
    }
    return report.GetText().size() == before;
}

bool QLMBuildDepensesRecettes(QLMCompte& compte, const QLMExportComptableInfos& settings,
                              std::vector<CPComptaDepenseRecette>& lines, QLMComptaReport& report)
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
    ForEachOperation(compte, [&](const Operation& op) {
        if (!InPeriod(op.Get(Operation::date), settings))
            return;
        const std::vector<SousOperation> sousOps = SousOperations(compte, op);
        const ResID cat = op.Get(Operation::categorie), tie = op.Get(Operation::tiers), tva = op.Get(Operation::tva);
        const bool split = IsSplit(op, sousOps);
        CPComptaDepenseRecette line;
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
                    split))
                lines.push_back(line);
        }
        if (!split)
            return;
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
    });
    return report.GetText().size() == before;
}
