/*
 * Turns a parsed ABCExport into records of the group and new account files. QLMImportABCExportFile
 * drives it: it opens the file, asks about bordereaux, has the file read, then runs Build, which
 * fills the group's sets before making one account per entry of the export. For each account,
 * BuildCompte registers the file in the group, FillCompte writes its identity and lists, and
 * AddOperations then goes through the whole list of operations for the lines that touch it. That
 * order matters, as operations refer to categories, third parties and rates by ids looked up by
 * name in the account's own sets. A Target carries those ids and the last bordereau through one
 * account's pass.
 */
#include "business/accounting/QLMABCExportBuilder.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserReportMakers.h"
#include "records/CategorieRecords.h"
#include "records/ImmobilisationRecords.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

constexpr uint8_t kVatReturnKind = 13;
// Written to the group's third parties and to those of each account, then looked up by this same
// text when a transfer has no category split.
constexpr const char* kVirementInterne = "Virement interne";

Str255& PName(const std::string& text, Str255& out)
{
    // A Str255 keeps its length in one byte, so 255 characters is the most it can hold. Returning
    // out lets the call stand inside another call's arguments.
    CPSetPString(out, std::string_view(text).substr(0, 255));
    return out;
}

// Adds the record under a new id of the set, named with name; its id.
template <class T>
ResID AddRecord(CPResourceSet& set, const std::string& name, const T& record)
{
    const ResID id = set.NewUniqueId();
    Str255 pname;
    set.AddResource(id, PName(name, pname), &record, int32_t(sizeof(T)));
    return id;
}

// The id of the record of exactly that name; 0 when none.
ResID IdOfName(CPResourceSet* set, const std::string& name)
{
    if (!set || name.empty())
        return 0;
    Str255 pname;
    PName(name, pname);
    return set->HasNamedResource(pname) ? set->GetIdOfName(pname) : 0;
}

// Puts name in place of ^1 in the message. The callers carry on after the alert, so an unknown
// name costs an assignment, not the import.
void ShowNamed(const char* utf8, const std::string& name)
{
    Str255 text, value;
    CPUTF8StringToPString(utf8, text);
    CPReplaceParam(text, '1', PName(name, value));
    CPShowAlert(text);
}

void UnknownAffectation(const std::string& name) { ShowNamed("Affectation inconnue : ^1 !", name); }

// The reader empties the category of a split that named a bank account, so transfer splits count
// as absent here, as do those with a zero amount.
bool IsPresent(const ABCSplit& split) { return !split.category.empty() && !CPAmountIsZero(split.amount); }

// Type 1 is an expense, 2 the rest. The account number is cut to 14 characters, as in the other
// records made here.
Categorie MakeCategorie(const ABCCategorie& c)
{
    Categorie record;
    InitCategorie(record);
    record.Set(Categorie::type, uint8_t(c.depense ? 1 : 2));
    record.SetText(Categorie::noCompte, std::string_view(c.number).substr(0, 14));
    return record;
}

// The third party named exactly "Privé" gets type 5, all others type 2.
UserTiers MakeTiers(const ABCTiers& t)
{
    UserTiers record;
    InitUserTiers(record);
    record.Set(UserTiers::type, uint8_t(t.name == kABCPrive ? 5 : 2));
    record.SetText(UserTiers::noCompte, std::string_view(t.number).substr(0, 14));
    return record;
}

TauxTVA MakeTaux(const ABCTVA& t)
{
    TauxTVA record;
    InitTauxTVA(record);
    record.Set(TauxTVA::taux, t.rate);
    record.SetText(TauxTVA::noCompte, std::string_view(t.number).substr(0, 14));
    return record;
}

// The amount's VAT at that rate, the amount holding it: amount less the
// amount before VAT rounded to cents. None for a rate of -100 or less.
double VatOf(double amount, double rate)
{
    // At -100 the divisor below would be zero, and under it negative.
    if (rate <= -100)
        return 0;
    // An amount of 10.00 at 19.6 gives 1000 / 119.6 = 8.361, rounded to 8.36, so the VAT is 1.64.
    // Subtracting the rounded value makes the two parts add up to the amount. A negative amount
    // gives a negative VAT.
    const double before = CPRoundToDecimals(2, amount * 100.0 / (100.0 + rate));
    return std::isfinite(before) ? CPRoundToDecimals(2, amount - before) : 0;
}

} // namespace

// The account being filled, with its sets and the last bordereau made.
struct QLMABCExportBuilder::Target {
    // The sets are fetched once and may be null, which IdOfName answers with 0.
    explicit Target(QLMCompte& c)
        : compte(c), categories(c.GetCategoriesSet()), tiers(c.GetTiersSet()), tvas(c.GetTauxTVASet())
    {
    }
    QLMCompte& compte;
    CPResourceSet* categories;
    CPResourceSet* tiers;
    CPResourceSet* tvas;
    // Position of the account's latest stored bordereau, 0 until there is one. Ordinary operations
    // do not reset it.
    uint32_t lastBordereau = 0;
    bool lastBordereauPointe = false;
    // The ids found by name, a set's names asked once each.
    std::map<std::pair<const CPResourceSet*, std::string>, ResID> ids;
    // Rates by record id, so that each rate's record is read once.
    std::map<ResID, double> rates;

    ResID Id(CPResourceSet* set, const std::string& name)
    {
        // The set is part of the key because one name can exist both as a category and as a third
        // party.
        const auto key = std::make_pair(static_cast<const CPResourceSet*>(set), name);
        const auto found = ids.find(key);
        if (found != ids.end())
            return found->second;
        // A miss is kept too, as 0. A record added to the set after its name was asked would
        // therefore not be found, which is why FillCompte completes the lists before any operation
        // is added.
        return ids[key] = IdOfName(set, name);
    }
    // The VAT rate of the account a split's category stands for, with its rate.
    ResID Rate(const std::string& category, bool debit, double& rate)
    {
        // A debit takes the purchase rate and a credit the sales rate: the category "TVA 19,6" is
        // looked up as "A 19,6" or "V 19,6".
        const ResID id = Id(tvas, RateName(category, debit));
        if (id == 0)
            return 0;
        auto found = rates.find(id);
        if (found == rates.end()) {
            TauxTVA record;
            // A record that cannot be read counts as an unknown rate; the caller's rate is left as
            // it was.
            if (!tvas->TryReadResource(id, &record, int32_t(sizeof record)))
                return 0;
            found = rates.emplace(id, record.Get(TauxTVA::taux)).first;
        }
        rate = found->second;
        return id;
    }
};

// Group and data are held by reference and must outlive the builder.
QLMABCExportBuilder::QLMABCExportBuilder(QLMUserPreferences& group, const ABCExport& data, bool bordereaux)
    : fGroup(group), fData(data), fBordereaux(bordereaux)
{
    // A name of three characters or fewer goes in as an empty string, which IsVatSplit cannot
    // match since it asks for at least four characters.
    for (const ABCTVA& t : fData.tvas)
        if (!t.name.empty())
            fVatNames.insert(t.name.size() > 3 ? t.name.substr(3) : std::string());
}

// "TVA 19,6" gives "A 19,6" and "V 19,6". A name of three characters or fewer gives the bare
// letter, so such names all share one pair.
std::string QLMABCExportBuilder::RateName(const std::string& name, bool purchase)
{
    return (purchase ? "A" : "V") + (name.size() > 3 ? name.substr(3) : std::string());
}

void QLMABCExportBuilder::Build()
{
    // One bulk change of the group's files: the windows wait for its end to
    // list open accounts the group does not hold, as the new ones are until
    // their entry is added.
    struct BulkChange {
        explicit BulkChange(QLMUserPreferences& g) : group(g)
        {
            group.BroadcastMessage(kQLMUserMessage, kUserChangesBegin, nullptr);
        }
        // Sent from the destructor so that the begin message is matched even when an exception
        // leaves Build.
        ~BulkChange() { group.BroadcastMessage(kQLMUserMessage, kUserChangesEnd, nullptr); }
        QLMUserPreferences& group;
    } bulk(fGroup);
    BuildGroup();
    // Positions are 1-based and 16 bits wide, 0 being kept for "no account", hence the limit on
    // the loop.
    for (size_t i = 0; i < fData.comptes.size() && i < 0xFFFF; ++i)
        BuildCompte(uint16_t(i + 1));
}

// Each kind of record is written only if the group has the set for it; a missing set skips that
// kind without an alert.
void QLMABCExportBuilder::BuildGroup()
{
    CPResourceSet* categories = fGroup.GetCategoriesSet();
    // The group file keeps its families under 'FCAT' whether or not it answers them.
    CPResourceSet* families = fGroup.GetFamiliesSet() ? fGroup.GetFamiliesSet() : fGroup.FindGroupSet(CPFourCC("FCAT"));
    if (categories)
        for (const ABCCategorie& c : fData.categories) {
            if (c.name.empty())
                continue;
            // The category is stored before its family is looked at, so it exists even when it
            // ends up with no family.
            const ResID id = AddRecord(*categories, c.name, MakeCategorie(c));
            // A nameless family is none.
            if (!families || c.family.empty())
                continue;
            // Looked up by name for each category: the first one of a family creates the record
            // and the following ones find it.
            ResID family = IdOfName(families, c.family);
            if (family == 0) {
                UserCatFamily record;
                InitUserCatFamily(record);
                family = AddRecord(*families, c.family, record);
            }
            families->RefreshIndex();
            // Two sets are involved: id belongs to the categories and family to the families. The
            // move files the category under its family, and is asked only of a families set that
            // has a linked set.
            if (family != 0 && families->HasLinkedSet())
                families->MoveEntryAfter(id, family);
        }
    if (CPResourceSet* tiers = fGroup.GetTiersSet()) {
        for (const ABCTiers& t : fData.tiers)
            if (!t.name.empty())
                AddRecord(*tiers, t.name, MakeTiers(t));
        // Added even if the export lists no third party.
        UserTiers virement;
        InitUserTiers(virement);
        AddRecord(*tiers, kVirementInterne, virement);
    }
    if (CPResourceSet* tvas = fGroup.GetTauxTVASet())
        for (const ABCTVA& t : fData.tvas)
            if (!t.name.empty()) {
                // One VAT account makes two records with the same rate and number, one for
                // purchases and one for sales. Rate later picks between them by the direction of
                // the operation.
                const TauxTVA record = MakeTaux(t);
                AddRecord(*tvas, RateName(t.name, true), record);
                AddRecord(*tvas, RateName(t.name, false), record);
            }
    if (CPResourceSet* immos = fGroup.FindGroupSet(CPFourCC("IMMO")))
        for (const ABCImmo& i : fData.immos) {
            if (i.name.empty())
                continue;
            Immobilisation record;
            InitImmobilisation(record);
            record.Set(Immobilisation::dateAchat, i.dateAchat);
            record.Set(Immobilisation::montantAchat, i.montant);
            record.Set(Immobilisation::type, uint8_t(i.lineaire ? 1 : 2));
            // A tiny rate would give more months than the field holds.
            const double months = i.taux > 0 ? std::floor(1200.0 / i.taux) : 1.0;
            // The yearly percentage becomes a length in months: 20 gives 1200 / 20 = 60, 33.33
            // gives 36.003, floored to 36. A rate of zero or less gives 1. The cap comes before
            // the cast, as converting a double beyond the int32_t range is undefined.
            record.Set(Immobilisation::duree,
                       int32_t(std::min<double>(months, std::numeric_limits<int32_t>::max())));
            record.Set(Immobilisation::pourcentagePro, i.pro);
            AddRecord(*immos, i.name, record);
        }
}

// Makes the file, then the group's entry for it, then the contents. An early return skips this
// account silently and Build goes on with the next.
void QLMABCExportBuilder::BuildCompte(uint16_t position)
{
    const ABCCompte& abc = fData.comptes[position - 1];
    QLMUserContainer* container = fGroup.GetServices().container;
    CPResourceSet* rudavar = fGroup.GetRudavarSet();
    CPFileSpec groupFile, folder, spec;
    fGroup.GetFileSpec(groupFile);
    Str255 name;
    // Only the file's name is held to 200 characters; the group's entry below keeps up to 255.
    CPSetPString(name, std::string_view(abc.name).substr(0, 200));
    if (!container || !rudavar || !CPGetParentFolder(groupFile, folder) || !QLMFreeCompteFile(folder, name, spec))
        return;
    std::unique_ptr<QLMCompte> compte = container->NewCompteFile(spec);
    if (!compte)
        return;
    UserCompte entry;
    InitUserCompte(entry);
    const ResID id = AddRecord(*rudavar, abc.name, entry);
    int16_t at = 0;
    // The entry is found again by id because the file and the kind are set by index. If it is not
    // found, both are left unset but the account is still filled.
    if (fGroup.GetCompteIndexById(id, at)) {
        fGroup.SetCompteFileSpec(at, spec);
        // Only the private account, last in the list, is given this kind.
        if (position == fData.prive)
            fGroup.SetCompteOfKind(at, kVatReturnKind, false);
    }
    CPFileSpec added = spec;
    fGroup.BroadcastMessage(kQLMUserMessage, kUserCompteAdded, &added);
    // Noted before the filling: if FillCompte throws, the file and its entry already exist, and
    // the alert must name this account too.
    fMade.push_back(abc.name);
    FillCompte(*compte, position);
    compte.reset();
}

// The lists are written before AddOperations, whose name lookups depend on them.
void QLMABCExportBuilder::FillCompte(QLMCompte& compte, uint16_t position)
{
    const ABCCompte& abc = fData.comptes[position - 1];
    const bool prive = position == fData.prive;
    MontantSet report;
    // The export's balance becomes the account's opening amount, so the operations add to it.
    report.Set(0, 0, abc.solde);
    compte.SetReport(report);

    QLMCompteBanqueInfos banque;
    // Read first and written back whole, so fields the export does not supply keep their values.
    compte.GetBanque(banque);
    banque.SetText(QLMCompteBanqueInfos::banque, std::string_view(abc.banque).substr(0, 50));
    // The lengths of 5, 5, 11 and 2 are those of the parts of a French RIB. The reader lets up to
    // 31 characters through for each, so the cut happens here.
    banque.SetText(QLMCompteBanqueInfos::etablissement, std::string_view(abc.etablissement).substr(0, 5));
    banque.SetText(QLMCompteBanqueInfos::guichet, std::string_view(abc.guichet).substr(0, 5));
    banque.SetText(QLMCompteBanqueInfos::numeroCompte, std::string_view(abc.numero).substr(0, 11));
    banque.SetText(QLMCompteBanqueInfos::cleRIB, std::string_view(abc.cleRIB).substr(0, 2));
    compte.SetBanque(banque);

    QLMExportComptableInfos infos;
    // Defaults go in before the account's own values are read over them; after that only the
    // number and name of the bank account change.
    InitQLMExportComptableInfos(infos, false);
    compte.GetExportComptableInfos(infos);
    CPComptaCompte bank = infos.Get(QLMExportComptableInfos::compteBanque);
    bank.SetText(CPComptaCompte::numero, std::string_view(abc.number).substr(0, 14));
    bank.SetText(CPComptaCompte::nom, std::string_view(abc.name));
    infos.Set(QLMExportComptableInfos::compteBanque, bank);
    compte.SetExportComptableInfos(infos);

    CPResourceSet* categories = compte.GetCategoriesSet();
    CPResourceSet* tiers = compte.GetTiersSet();
    CPResourceSet* tvas = compte.GetTauxTVASet();
    // The private account gets neither the export's categories nor its third parties, which fits
    // AddMirror, whose operations refer to none. It still gets the VAT rates and "Virement
    // interne".
    if (!prive) {
        if (categories)
            for (const ABCCategorie& c : fData.categories)
                if (!c.name.empty())
                    AddRecord(*categories, c.name, MakeCategorie(c));
        if (tiers)
            for (const ABCTiers& t : fData.tiers)
                if (!t.name.empty())
                    AddRecord(*tiers, t.name, MakeTiers(t));
    }
    if (tvas)
        for (const ABCTVA& t : fData.tvas)
            if (!t.name.empty()) {
                const TauxTVA record = MakeTaux(t);
                AddRecord(*tvas, RateName(t.name, true), record);
                AddRecord(*tvas, RateName(t.name, false), record);
            }
    if (tiers) {
        UserTiers virement;
        InitUserTiers(virement);
        AddRecord(*tiers, kVirementInterne, virement);
    }
    if (CPResourceSet* autos = compte.GetOpAutosSet(); autos && !prive)
        for (const ABCAutomatique& a : fData.automatiques) {
            // An entry whose account the reader did not find has compte 0 and matches no position,
            // so it is dropped.
            if (a.compte != position || a.label.empty())
                continue;
            OperationAuto record;
            InitOperationAuto(record);
            record.Set(OperationAuto::next, a.first);
            record.Set(OperationAuto::nextDay, uint16_t(CPGetDay(a.first)));
            record.Set(OperationAuto::periode, a.periode);
            record.Set(OperationAuto::periodeUnit, uint8_t(a.months ? 5 : 3));
            // An end date of 0 means the schedule has no limit.
            if (a.end != 0) {
                record.Set(OperationAuto::hasDateLimit, uint8_t(1));
                record.Set(OperationAuto::dateLimit, a.end);
            }
            record.SetText(OperationAuto::libelle, std::string_view(a.label));
            // The amount is handed over as the export's text, not converted to a number.
            record.SetText(OperationAuto::montant, std::string_view(a.text));
            record.Set(OperationAuto::debCred, uint8_t(a.ad ? 0 : 1));
            // A category wins over a third party of the same name. Unlike for operations, a name
            // found in neither list raises no alert, and the entry is stored without an
            // assignment.
            if (const ResID c = IdOfName(categories, a.affectation))
                record.Set(OperationAuto::categorie, c);
            else if (const ResID t = IdOfName(tiers, a.affectation))
                record.Set(OperationAuto::tiers, t);
            AddRecord(*autos, a.label, record);
        }
    // The operations' writes go to the disk together, synced once at the end.
    compte.WriteTogether([&] { AddOperations(compte, position); });
}

// With a VAT account "TVA 19,6", the name kept is " 19,6", so any split ending in " 19,6" after
// its first three characters matches.
bool QLMABCExportBuilder::IsVatSplit(const ABCSplit& split) const
{
    // Both rates of a VAT account share its name past the first three characters.
    return IsPresent(split) && split.category.size() >= 4 &&
           fVatNames.count(std::string_view(split.category).substr(3)) != 0;
}

// Every line is tested against this account, as one line can concern several: its own, the one a
// transfer goes to, and the private one.
void QLMABCExportBuilder::AddOperations(QLMCompte& compte, uint16_t position)
{
    Target target(compte);
    const bool prive = position == fData.prive;
    for (const ABCOperation& line : fData.operations) {
        const bool own = line.compte == position;
        // Only "T" lines can be transfers. One whose target is its own account is taken once, as
        // own.
        const bool received = !own && line.virement && line.cible == position;
        if (!own && !received) {
            // Lines with no known account are left out. Of a bordereau and its lines only one side
            // is taken, according to the user's answer, so that an amount is not counted twice.
            if (prive && line.compte != 0 && !(line.bordereau && !fBordereaux) && !(line.ligne && fBordereaux)) {
                // Only category splits named "Privé" come across.
                int categorySplits = 0;
                for (const ABCSplit& s : line.splits)
                    categorySplits += IsPresent(s) && !IsVatSplit(s);
                // Splits are tested by place here: several categories are taken only when the
                // first of the four is one of them.
                const bool firstIsCategory = IsPresent(line.splits[0]) && !IsVatSplit(line.splits[0]);
                if (categorySplits == 1) {
                    // As the only category, "Privé" stands for the whole line, VAT included: 100
                    // for "Privé" and 19.60 of VAT give one operation of 119.60.
                    for (const ABCSplit& s : line.splits)
                        if (IsPresent(s) && !IsVatSplit(s) && s.category == kABCPrive)
                            AddMirror(target, line, line.total);
                } else if (firstIsCategory && categorySplits > 1) {
                    // With several categories, each "Privé" split brings over its own amount only.
                    for (const ABCSplit& s : line.splits)
                        if (IsPresent(s) && !IsVatSplit(s) && s.category == kABCPrive)
                            AddMirror(target, line, s.amount);
                }
            }
            continue;
        }
        // The receiving side sees the opposite sign: a transfer read as -50 in its own account
        // comes in here as 50.
        const double amount = own ? line.total : -line.total;
        // On the receiving side a positive total means money leaves this account, which makes it a
        // debit.
        const bool debit = own ? line.debit : line.total > 0;
        if (line.bordereau) {
            // Noted even when bordereaux are not kept: their lines then become ordinary operations
            // and AddOrdinary gives them this state.
            target.lastBordereauPointe = line.pointe;
            if (!fBordereaux)
                continue;
            AddOrdinary(target, line, amount, debit);
            continue;
        }
        // A line before any bordereau of its account stands alone.
        if (line.ligne && fBordereaux && target.lastBordereau != 0) {
            AddLineToBordereau(target, line, target.lastBordereau);
            continue;
        }
        AddOrdinary(target, line, amount, debit);
    }
}

// The operation is stored first because its sub-operations attach to the position it receives; VAT
// found in them is added to it afterwards.
void QLMABCExportBuilder::AddOrdinary(Target& target, const ABCOperation& line, double amount, bool debit)
{
    const bool pointe = line.pointe || (line.ligne && target.lastBordereauPointe);
    Operation op;
    InitOperation(op);
    op.Set(Operation::date, line.date);
    op.Set(Operation::mois, CPGetMonth(line.date));
    op.Set(Operation::status, uint8_t(pointe ? kOpPointe : kOpEngage));
    if (pointe)
        op.Set(Operation::datePointe, line.date);
    op.SetText(Operation::noCheque, std::string_view(line.piece));
    op.SetText(Operation::libelle, std::string_view(line.label));
    op.Set(Operation::montant, amount);

    // The pointers refer to the splits inside line and are used only during this call.
    std::vector<const ABCSplit*> vat, category;
    for (const ABCSplit& s : line.splits)
        if (IsPresent(s))
            (IsVatSplit(s) ? vat : category).push_back(&s);
    // Two VAT splits or more leave the operation without a rate, with no alert.
    if (vat.size() == 1) {
        double rate = 0;
        // The VAT is worked out from the whole amount and the rate; the amount written in the VAT
        // split is not used.
        if (const ResID id = target.Rate(vat[0]->category, debit, rate)) {
            op.Set(Operation::tva, id);
            op.Set(Operation::montantTva, VatOf(amount, rate));
        } else {
            ShowNamed("TVA inconnue : ^1 !", vat[0]->category);
        }
    }
    if (category.size() == 1) {
        if (const ResID c = target.Id(target.categories, category[0]->category))
            op.Set(Operation::categorie, c);
        else if (const ResID t = target.Id(target.tiers, category[0]->category))
            op.Set(Operation::tiers, t);
        else
            UnknownAffectation(category[0]->category);
    } else if (category.empty() && line.virement) {
        // Transfers come here with no category because the reader emptied the split that named the
        // target account.
        if (const ResID t = target.Id(target.tiers, kVirementInterne))
            op.Set(Operation::tiers, t);
    }
    uint32_t position = 0;
    target.compte.AddOperation(op, position, false);
    // A bordereau's own splits make no sub-operations: its "L" lines do. Its position is kept for
    // them.
    if (line.bordereau) {
        target.lastBordereau = position;
        return;
    }
    const bool firstIsCategory = IsPresent(line.splits[0]) && !IsVatSplit(line.splits[0]);
    if (!firstIsCategory || category.size() < 2)
        return;
    double addedVat = 0;
    for (const ABCSplit* s : category) {
        SousOperation sub;
        InitSousOperation(sub);
        sub.Set(SousOperation::montant, s->amount);
        sub.SetText(SousOperation::libelle, std::string_view(s->category));
        double rate = 0;
        // Tried in order: category, third party, then VAT rate. A name of three characters or
        // fewer can reach the last, since IsVatSplit turns it down: "TVA" is looked up as "A" or
        // "V". With no match the sub-operation is still stored, unassigned, so the amounts stay
        // complete.
        if (const ResID c = target.Id(target.categories, s->category)) {
            sub.Set(SousOperation::categorie, c);
        } else if (const ResID t = target.Id(target.tiers, s->category)) {
            sub.Set(SousOperation::tiers, t);
        } else if (const ResID r = target.Rate(s->category, debit, rate)) {
            sub.Set(SousOperation::tva, r);
            sub.Set(SousOperation::montantTva, VatOf(s->amount, rate));
        } else {
            UnknownAffectation(s->category);
        }
        addedVat += sub.Get(SousOperation::montantTva);
        uint32_t subPosition = 0;
        target.compte.AddSousOperation(position, sub, subPosition);
    }
    if (!CPAmountIsZero(addedVat)) {
        Operation stored;
        // The stored operation is read back instead of reusing op, so anything changed in it since
        // it was added is kept.
        target.compte.ReadOperation(position, stored);
        stored.Set(Operation::montantTva, stored.Get(Operation::montantTva) + addedVat);
        target.compte.ChangeOperation(position, stored);
    }
}

// One sub-operation per category split; VAT splits are left out, and a line without a category
// split adds nothing. The line's date and cleared state are not carried over.
void QLMABCExportBuilder::AddLineToBordereau(Target& target, const ABCOperation& line, uint32_t bordereau)
{
    // Piece "12" and label "Achat" give "12 - Achat".
    std::string label = line.piece.empty() ? line.label : line.piece + " - " + line.label;
    for (const ABCSplit& s : line.splits) {
        if (!IsPresent(s) || IsVatSplit(s))
            continue;
        SousOperation sub;
        InitSousOperation(sub);
        sub.Set(SousOperation::montant, s.amount);
        sub.SetText(SousOperation::libelle, std::string_view(label));
        if (const ResID c = target.Id(target.categories, s.category))
            sub.Set(SousOperation::categorie, c);
        else if (const ResID t = target.Id(target.tiers, s.category))
            sub.Set(SousOperation::tiers, t);
        else
            UnknownAffectation(s.category);
        uint32_t subPosition = 0;
        target.compte.AddSousOperation(bordereau, sub, subPosition);
    }
}

// Keeps the line's date, piece, label and state but sets no category, third party or VAT.
void QLMABCExportBuilder::AddMirror(Target& target, const ABCOperation& line, double amount)
{
    Operation op;
    InitOperation(op);
    op.Set(Operation::date, line.date);
    op.Set(Operation::mois, CPGetMonth(line.date));
    op.Set(Operation::status, uint8_t(line.pointe ? kOpPointe : kOpEngage));
    if (line.pointe)
        op.Set(Operation::datePointe, line.date);
    op.SetText(Operation::noCheque, std::string_view(line.piece));
    op.SetText(Operation::libelle, std::string_view(line.label));
    op.Set(Operation::montant, amount);
    uint32_t position = 0;
    target.compte.AddOperation(op, position, false);
}

void QLMImportABCExportFile(QLMUserPreferences& group, const CPFileSpec& spec)
{
    // Declared outside the try, in this order: the catch needs the builder's list of names, and
    // the builder refers to data, which must be destroyed after it.
    ABCExport data;
    bool bordereaux = false;
    std::unique_ptr<QLMABCExportBuilder> builder;
    try {
        CPFileStream file(spec);
        file.Open(kCPReadPermission);
        Str255 question;
        // Asked once the file is open, so a file that fails to open leads straight to the alert.
        bordereaux = CPAskYesNo(CPUTF8StringToPString(
            "Importer les bordereaux sous forme d'op\xC3\xA9rations/sous-op\xC3\xA9rations ?", question));
        QLMReadABCExport(file, data);
        builder = std::make_unique<QLMABCExportBuilder>(group, data, bordereaux);
        builder->Build();
    } catch (...) {
        std::string made;
        // No builder yet means the failure came while opening or reading, before any account was
        // made.
        if (builder)
            for (const std::string& name : builder->GetMadeComptes())
                made += (made.empty() ? "" : ", ") + name;
        Str255 text, names;
        CPUTF8StringToPString("L'import s'est interrompu sur une erreur. Comptes d\xC3\xA9j\xC3\xA0 cr\xC3\xA9\xC3\xA9s : ^1",
                              text);
        if (made.empty())
            CPUTF8StringToPString("aucun", names);
        else
            PName(made, names);
        CPReplaceParam(text, '1', names);
        CPShowAlert(text);
    }
}

namespace {

// Passes the group's hook calls on to the two functions for this format.
class ExportImport : public QLMUserExportImport {
public:
    bool IsExportFile(const CPFileSpec& spec) override { return QLMIsABCExportFile(spec); }
    void ImportExportFile(QLMUserPreferences& group, const CPFileSpec& spec) override
    {
        QLMImportABCExportFile(group, spec);
    }
};

} // namespace

void QLMInstallABCExportImport()
{
    // Static because the installed pointer is used after this function has returned.
    static ExportImport import;
    QLMSetUserExportImport(&import);
}
