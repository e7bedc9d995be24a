/*
 * Copies an account by taking over its settings and record sets, then listing its operations by
 * position, sorting them by day and adding them one by one to the destination. Copy fixes the
 * order of the steps and first stores the destination and target currency that the steps read.
 * Most steps are virtual, so a derived class can change how records are read or written while the
 * sequence stays. Numeric amounts go through ConvertAmount, whereas formulas, being text, get a
 * division appended. Failures pass through QLMRunCopySteps, which shows the alert and throws again
 * with code 0.
 */
#include "account/QLMCompteCopyMaker.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPForEachResource.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kErrorList = 351, kCopyError = 31;
// The last three are items of the kCompteTexts list: the text DivideFormula puts between a formula
// and its factor, chosen by kind of record.
constexpr int16_t kCompteTexts = 430, kAutoDivide = 45, kPredDivide = 46, kSsPredDivide = 47;
// A record of the preferences set that CopyDisplayPrefs copies as it stands, without going through
// a getter and setter.
constexpr ResID kListColumnsPref = 10000;

// The sets copied whole, in their order.
constexpr ResType kCopiedSets[] = {
    CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("DEST"), CPFourCC("MODE"), CPFourCC("CHQS"), CPFourCC("AUTO"),
    CPFourCC("GNRT"), CPFourCC("AUSO"), CPFourCC("PDEF"), CPFourCC("PDSO"), CPFourCC("SPDF"), CPFourCC("LIBM"),
    CPFourCC("TIER"), CPFourCC("TITR"), CPFourCC("FLTR"), CPFourCC("FLTS"), CPFourCC("SEL "), CPFourCC("LCOL"),
    CPFourCC("VRMT"), CPFourCC("SIMU"), CPFourCC("PLEM"), CPFourCC("TEXT"), CPFourCC("TVA "), CPFourCC("CLFO"),
    CPFourCC("AFFA"), CPFourCC("CALC"), CPFourCC("WPOS"), CPFourCC("FMTX"),
};

// The sets whose order settings travel through the index settings set.
constexpr ResType kOrderedSets[] = {
    CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("DEST"), CPFourCC("MODE"), CPFourCC("CHQS"), CPFourCC("AUTO"),
    CPFourCC("GNRT"), CPFourCC("AUSO"), CPFourCC("PDEF"), CPFourCC("PDSO"), CPFourCC("SPDF"), CPFourCC("LIBM"),
    CPFourCC("TIER"), CPFourCC("TITR"), CPFourCC("FLTR"), CPFourCC("FLTS"), CPFourCC("SEL "), CPFourCC("SIMU"),
    CPFourCC("PLEM"), CPFourCC("TVA "), CPFourCC("CLFO"), CPFourCC("AFFA"),
};

// "(" formula ")/" factor, cut to what the field holds.
template <class R>
void DivideFormula(R& record, decltype(R::montant) field, int16_t item, double factor)
{
    // The brackets make the division apply to the whole formula: 10+5 with a factor of 2 has to
    // give 7.5, while 10+5/2 would give 12.5. The opening bracket is added here; the closing one
    // and the operator come from the string list.
    Str255 divide, number;
    CPGetIndString(kCompteTexts, item, divide);
    CPNumberToPString(number, 5, false, factor);
    std::string text = "(";
    text += record.TextView(field);
    text += CPPStringView(divide);
    text += CPPStringView(number);
    record.SetText(field, std::string_view(text).substr(0, std::min<size_t>(text.size(), 255)));
}

} // namespace

QLMCompteCopyMaker::QLMCompteCopyMaker(QLMCompte& source, CPSetProgressDialog* progress)
    : fSource(source), fSourceDevise(source.GetDevise()), fProgress(progress)
{
    // An account without a currency of its own counts as being in its group's main currency. A
    // target equal to that main currency then means no conversion, and CarryOrigine has a real
    // currency to record.
    if (fSourceDevise.IsNone() && source.GetGroup())
        fSourceDevise = source.GetGroup()->GetMainDeviseCode();
}

QLMCompteCopyMaker::~QLMCompteCopyMaker() = default;

void QLMCompteCopyMaker::SetProgress(int16_t percent)
{
    if (fProgress)
        fProgress->SetValue(percent);
}

bool QLMCompteCopyMaker::Converts() const { return !fTargetDevise.IsNone() && !(fTargetDevise == fSourceDevise); }

// The destination and target are stored before any step runs, because the steps take no arguments
// and read them from the members. A maker serves for one copy: the items collected stay in fItems
// afterwards. The last parameter is not used at this level.
void QLMCompteCopyMaker::Copy(QLMCompte& destination, DeviseCode target, bool)
{
    fDestination = &destination;
    fTargetDevise = target;
    QLMRunCopySteps([&] {
        // A destination without room for them all is refused before anything is written.
        Operation op, first;
        // Counts through the same virtual calls that CollectOperations uses, so a derived class
        // that reads operations differently gets a matching count. The first operation is kept for
        // the check; with a count of 0 it is still as constructed.
        uint32_t position = 0;
        int32_t count = 0;
        for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
            if (count++ == 0)
                first = op;
        destination.CheckRoomForOperations(count, first);
        {
            // The settings copied reach the destination's file in one write.
            QLMCompteSettingsHold settings(destination);
            // The hold covers this call and CopyDisplayPrefs, and ends with the inner block,
            // before the sets are copied.
            CopySettings();
            SetProgress(10);
            CopyDisplayPrefs();
        }
        SetProgress(30);
        CopySets();
        SetProgress(70);
        CopyOperations();
        SetProgress(100);
        // Needs the report written by CopySettings and the securities brought by CopySets, both
        // already in the target currency.
        AdjustReport();
        // After the operations, which the copy's lock date would refuse.
        destination.SetLockDate(fSource.GetLockDate());
    });
}

void QLMConvertObjectifs(CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* tiers,
                         CPResourceSet* affaires, const std::function<double(double)>& convert)
{
    // One generic body serves the four record types, taking the type from its argument to find the
    // objectif field. Like the other callbacks here, it returns true when it has changed the
    // record and false when it has not.
    auto objectif = [&convert](auto& r) {
        using R = std::remove_reference_t<decltype(r)>;
        r.Set(R::objectif, convert(r.Get(R::objectif)));
        return true;
    };
    CPForEachResource<Categorie>(categories, objectif);
    CPForEachResource<Affectation>(affectations, objectif);
    CPForEachResource<UserTiers>(tiers, objectif);
    CPForEachResource<UserAffaire>(affaires, objectif);
}

void QLMRunCopySteps(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const CPException& e) {
        // Code 0 marks a failure already shown. If one run is nested in another and the inner one
        // fails with code 5, the inner one shows the alert and throws code 0, and the outer one
        // stays silent.
        if (e.GetCode() != 0)
            CPShowErrorAlertFromList(e.GetCode(), kErrorList, kCopyError);
        throw CPException(int16_t(0));
    } catch (CPErrorCode code) {
        // A bare CPErrorCode of 0, unlike a CPException of code 0, still shows the alert, only
        // without a code.
        if (code != 0)
            CPShowErrorAlertFromList(code, kErrorList, kCopyError);
        else
            CPShowAlertFromList(kErrorList, kCopyError);
        throw CPException(int16_t(0));
    } catch (...) {
        // Other exceptions, such as std::bad_alloc, carry no code to show. They too leave as code
        // 0, so callers have a single type to catch.
        CPShowAlertFromList(kErrorList, kCopyError);
        throw CPException(int16_t(0));
    }
}

// Goes through the group's main currency: source to main, then main to target. Without a group
// there are no rates to use, and the amount comes back unchanged even if Converts is true.
double QLMCompteCopyMaker::ConvertAmount(double amount) const
{
    QLMCompteGroup* group = fSource.GetGroup();
    if (!Converts() || !group)
        return amount;
    return group->ConvertFromMainDevise(fTargetDevise, group->ConvertToMainDevise(fSourceDevise, amount));
}

void QLMCompteCopyMaker::CopySettings()
{
    QLMCompte& s = fSource;
    QLMCompte& d = *fDestination;
    // With no target the copy keeps the source's currency, including the group's main one when the
    // source had none of its own.
    d.SetDevise(fTargetDevise.IsNone() ? fSourceDevise : fTargetDevise);
    d.SetType(s.GetType());
    MontantSet report;
    s.GetReport(report);
    // The three parts of the report are converted separately; ConvertAmount returns them as they
    // are when the currency does not change.
    report.prevu = ConvertAmount(report.prevu);
    report.engage = ConvertAmount(report.engage);
    report.pointe = ConvertAmount(report.pointe);
    d.SetReport(report);
    QLMUserAddress address;
    s.GetAddress(address);
    d.SetAddress(address);
    QLMCompteBanqueInfos banque;
    s.GetBanque(banque);
    d.SetBanque(banque);
    RemiseInfos remise;
    s.GetRemiseInfos(remise);
    d.SetRemiseInfos(remise);
    QLMCompteDefaultValues values;
    s.GetDefaultValues(values);
    d.SetDefaultValues(values);
    Str255 password = {0};
    // The flag and the text are passed on together, so a protected account stays protected in the
    // copy.
    const bool protectedCompte = s.GetPassword(password);
    d.SetPassword(protectedCompte, password);
    d.SetCompteTVA(s.IsCompteTVA());
    d.SetTitres(s.IsCompteTitres(), true);
    d.SetAutoGenerate(s.IsAutoGenerate());
    // A settings record the source never stored is not made up in the copy.
    CPResourceSet* prefs = s.GetPrefsSet();
    // A source without a preferences set counts as having stored none of these records, so the
    // four guarded blocks are skipped.
    auto stored = [prefs](ResID id) { return prefs && prefs->HasResource(id); };
    if (stored(QLMComptePrefs::kPointage)) {
        QLMComptePointagePrefs pointage;
        InitQLMComptePointagePrefs(pointage);
        s.GetPointagePrefs(pointage);
        d.SetPointagePrefs(pointage);
    }
    if (stored(QLMComptePrefs::kPalm)) {
        QLMComptePalmPrefs palm;
        InitQLMComptePalmPrefs(palm);
        s.GetPalmPrefs(palm);
        d.SetPalmPrefs(palm);
    }
    d.SetCompteNoPiece(s.IsCompteNoPiece());
    if (stored(QLMComptePrefs::kExportComptable)) {
        QLMExportComptableInfos exportInfos;
        InitQLMExportComptableInfos(exportInfos);
        s.GetExportComptableInfos(exportInfos);
        d.SetExportComptableInfos(exportInfos);
    }
    if (stored(QLMComptePrefs::kImportComptable)) {
        QLMImportComptableInfos importInfos;
        InitQLMImportComptableInfos(importInfos);
        s.GetImportComptableInfos(importInfos);
        d.SetImportComptableInfos(importInfos);
    }
}

// Unlike the guarded records in CopySettings, these are written without checking that the source
// had stored them. None of them passes through ConvertAmount.
void QLMCompteCopyMaker::CopyDisplayPrefs()
{
    QLMCompte& s = fSource;
    QLMCompte& d = *fDestination;
    QLMCompteListPrefs list;
    s.GetListPrefs(list);
    d.SetListPrefs(list);
    QLMCompteBilanPrefs bilan;
    s.GetBilanPrefs(bilan);
    d.SetBilanPrefs(bilan);
    QLMCompteEcheancierPrefs echeancier;
    s.GetEcheancierPrefs(echeancier);
    d.SetEcheancierPrefs(echeancier);
    QLMCompteBilanCroisePrefs croise;
    s.GetBilanCroisePrefs(croise);
    d.SetBilanCroisePrefs(croise);
    QLMCompteAffectationsPrefs affectations;
    s.GetAffectationsPrefs(affectations);
    d.SetAffectationsPrefs(affectations);
    QLMCompteFiltresPrefs filtres;
    s.GetFiltresPrefs(filtres);
    d.SetFiltresPrefs(filtres);
    QLMCompteTresorPrefs tresor;
    s.GetTresorPrefs(tresor);
    d.SetTresorPrefs(tresor);
    QLMCompteTitresPrefs titres;
    s.GetTitresPrefs(titres);
    d.SetTitresPrefs(titres);
    QLMCompteInternetPrefs internet;
    s.GetInternetPrefs(internet);
    d.SetInternetPrefs(internet);
    QLMCompteNotesPrefs notes;
    s.GetNotesPrefs(notes);
    d.SetNotesPrefs(notes);
    QLMCompteRelevesPrefs releves;
    s.GetRelevesPrefs(releves);
    d.SetRelevesPrefs(releves);
    CPResourceSet* from = s.GetPrefsSet();
    CPResourceSet* to = d.GetPrefsSet();
    if (from && to)
        from->CopyResourceTo(kListColumnsPref, *to);
}

void QLMCompteCopyMaker::CopySets()
{
    QLMCompte& s = fSource;
    QLMCompte& d = *fDestination;
    // A type that either account has no set for is skipped. Amounts arrive unconverted here;
    // ConvertFormulas changes them afterwards in the destination.
    for (ResType type : kCopiedSets) {
        CPResourceSet* from = s.GetSetOfType(type);
        CPResourceSet* to = d.GetSetOfType(type);
        if (from && to)
            from->CopyAllTo(*to, false);
    }
    // The order travels in three steps: the source saves it into its HIER set, that set is copied,
    // and the destination loads it. Saving first makes the copied HIER set current. The types in
    // this table are all in kCopiedSets too, and a new one must be in both, so that its records
    // are there before its order is loaded.
    for (ResType type : kOrderedSets)
        if (CPResourceSet* set = s.GetSetOfType(type))
            set->SaveIndexOrder();
    CPResourceSet* fromIndexes = s.GetSetOfType(CPFourCC("HIER"));
    CPResourceSet* toIndexes = d.GetSetOfType(CPFourCC("HIER"));
    if (fromIndexes && toIndexes)
        fromIndexes->CopyAllTo(*toIndexes, false);
    // Comes last, once both the records and the HIER set have been copied.
    for (ResType type : kOrderedSets)
        if (CPResourceSet* set = d.GetSetOfType(type))
            set->LoadIndexOrder();
    if (!Converts())
        return;
    ConvertFormulas();
}

// Works on the destination's records, so the source keeps its amounts. It must run once, after the
// sets are copied: a second run would convert the numbers again and append a second division to
// the formulas.
void QLMCompteCopyMaker::ConvertFormulas()
{
    QLMCompte& d = *fDestination;
    QLMConvertObjectifs(d.GetCategoriesSet(), d.GetAffectationsSet(), d.GetTiersSet(), d.GetAffairesSet(),
                        [this](double amount) { return ConvertAmount(amount); });
    // Opening balance, average price and both quotes are plain numbers, so they are converted
    // directly.
    CPForEachResource<Titre>(d.GetTitresSet(), [this](Titre& t) {
        t.Set(Titre::initialSolde, ConvertAmount(t.Get(Titre::initialSolde)));
        t.Set(Titre::initialPAMP, ConvertAmount(t.Get(Titre::initialPAMP)));
        t.Set(Titre::coursAchat, ConvertAmount(t.Get(Titre::coursAchat)));
        t.Set(Titre::coursVente, ConvertAmount(t.Get(Titre::coursVente)));
        return true;
    });
    // Formulas are text and cannot go through ConvertAmount, so a divisor is worked out instead.
    // With a source rate of 2 and a target rate of 4 the factor is 2, and a formula worth 100
    // comes to 50. The factor stays 1 when there is no group, or when the source rate is 0, which
    // would otherwise be divided by.
    double factor = 1.0;
    if (QLMCompteGroup* group = fSource.GetGroup()) {
        const double sourceRate = group->GetDeviseRate(fSourceDevise);
        if (sourceRate != 0.0)
            factor = group->GetDeviseRate(fTargetDevise) / sourceRate;
    }
    CPForEachResource<OperationAuto>(d.GetOpAutosSet(), [&](OperationAuto& r) {
        DivideFormula(r, OperationAuto::montant, kAutoDivide, factor);
        return true;
    });
    CPForEachResource<OpPredefinie>(d.GetOpPredsSet(), [&](OpPredefinie& r) {
        // A record flagged askForMontant keeps its formula text and is reported as unchanged; the
        // predefined sub-operations below follow the same rule.
        if (r.Get(OpPredefinie::askForMontant))
            return false;
        DivideFormula(r, OpPredefinie::montant, kPredDivide, factor);
        return true;
    });
    CPForEachResource<SousOpPredefinie>(d.GetSsOpPredsSet(), [&](SousOpPredefinie& r) {
        if (r.Get(SousOpPredefinie::askForMontant))
            return false;
        DivideFormula(r, SousOpPredefinie::montant, kSsPredDivide, factor);
        return true;
    });
    // Simulations share the division text of the automatic operations.
    CPForEachResource<Simulation>(d.GetSimulationsSet(), [&](Simulation& r) {
        DivideFormula(r, Simulation::montant, kAutoDivide, factor);
        return true;
    });
}

// Collecting ends before the first addition, because the items have to be sorted as a whole before
// they are replayed.
void QLMCompteCopyMaker::CopyOperations()
{
    CollectOperations();
    ReplayItems();
}

void QLMCompteCopyMaker::CollectOperations()
{
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position)) {
        // Sub-operations are listed under their parent's date and position, which keeps them next
        // to it after the sort. An operation at 40 with a sub-operation at 12 gives the position
        // pairs (40, 0) and (40, 12).
        const CPDate date = op.Get(Operation::date);
        AddOperationItem(date, position);
        // Only a count of 0 says there are none: a negative one is a count
        // that went past its 16 bits before the adds stopped at 32,767.
        if (op.Get(Operation::sousOpsNbr) == 0)
            continue;
        SousOperation sousOp;
        uint32_t sousPosition = 0;
        for (bool sub = GetFirstSousOperation(op, sousOp, sousPosition); sub;
             sub = GetNextSousOperation(op, sousOp, sousPosition))
            AddSousOperationItem(date, position, sousPosition);
    }
}

bool QLMCompteCopyMaker::GetFirstOperation(Operation& out, uint32_t& position)
{
    return fSource.GetFirstOperation(out, position);
}

bool QLMCompteCopyMaker::GetNextOperation(Operation& op, uint32_t& position)
{
    return fSource.GetNextOperation(op, position);
}

void QLMCompteCopyMaker::AddOperationItem(CPDate date, uint32_t operationPosition)
{
    fItems.AddItem(CompteCopyDataItem{date, operationPosition, 0});
}

bool QLMCompteCopyMaker::GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position)
{
    return fSource.GetFirstSousOperationOf(opDataId, out, position);
}

bool QLMCompteCopyMaker::GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position)
{
    return fSource.GetNextSousOperationOf(opDataId, sousOp, position);
}

// Looks sub-operations up by the parent's dataID, not by its position. This pair of methods is not
// virtual and leads to the virtual ones ending in Of, so a derived class overrides those.
bool QLMCompteCopyMaker::GetFirstSousOperation(const Operation& op, SousOperation& out, uint32_t& position)
{
    return GetFirstSousOperationOf(op.Get(Operation::header).Get(CompteDataHeader::dataID), out, position);
}

bool QLMCompteCopyMaker::GetNextSousOperation(const Operation& op, SousOperation& sousOp, uint32_t& position)
{
    return GetNextSousOperationOf(op.Get(Operation::header).Get(CompteDataHeader::dataID), sousOp, position);
}

void QLMCompteCopyMaker::AddSousOperationItem(CPDate date, uint32_t operationPosition, uint32_t sousOperationPosition)
{
    fItems.AddItem(CompteCopyDataItem{date, operationPosition, sousOperationPosition});
}

namespace {

// Orders by day, then by position of the operation, then by position of the sub-operation. An
// operation carries 0 in the last field and so comes before its own sub-operations, which
// ReplayItems depends on.
int32_t CompareItems(const CompteCopyDataItem& a, const CompteCopyDataItem& b, uint32_t, void*)
{
    if (const int32_t byDay = CPCompareDays(a.date, b.date))
        return byDay;
    // Operations of one day keep the order of their positions in the source. The values are
    // compared, not subtracted: 3,000,000,000 minus 1 does not fit in the signed 32-bit result.
    if (a.operationPosition != b.operationPosition)
        return a.operationPosition < b.operationPosition ? -1 : 1;
    if (a.sousOperationPosition != b.sousOperationPosition)
        return a.sousOperationPosition < b.sousOperationPosition ? -1 : 1;
    return 0;
}

} // namespace

// Without conversion every currency of origin stays; with one, an origin
// stays unless the amount is now in it, and an amount without one records
// the source's currency and its unconverted value.
template <class R, class D, class O, class M>
static void CarryOrigine(const QLMCompteCopyMaker& maker, R& r, D devise, O origine, M montant)
{
    if (!maker.Converts())
        return;
    // Must run before montant is converted, since it may record that value as the original one.
    // Going from A to B, an amount of 100 with no origin records A and 100; one with origin B
    // loses its origin; one with origin C is left as it is.
    const DeviseCode had = r.Get(devise);
    if (had.IsNone()) {
        r.Set(devise, maker.GetSourceDevise());
        r.Set(origine, r.Get(montant));
    } else if (had == maker.GetTargetDevise()) {
        r.Set(devise, DeviseCode());
        r.Set(origine, 0.0);
    }
}

void QLMCompteCopyMaker::ReplayItems()
{
    // Lives until the function returns, so it spans all the additions, and ends as well if one of
    // them throws.
    QLMCompteChangesBracket bracket(*fDestination);
    fItems.Sort(nullptr, &CompareItems);
    // Position in the destination of the operation added last. Sub-operations need it as their
    // parent, because the positions held in the items are those of the source. The sort ensures
    // that the parent has been added just before them.
    uint32_t lastOperation = 0;
    // Items are numbered from 1, so the count itself is a valid index.
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CompteCopyDataItem item;
        fItems.GetItem(i, item);
        if (item.sousOperationPosition == 0) {
            Operation op;
            ReadOperation(item.operationPosition, op);
            // The origin is settled first, while montant still holds the source's value; the four
            // amounts are converted after it.
            CarryOrigine(*this, op, Operation::deviseOrigine, Operation::montantOrigine, Operation::montant);
            op.Set(Operation::montant, ConvertAmount(op.Get(Operation::montant)));
            op.Set(Operation::montantTva, ConvertAmount(op.Get(Operation::montantTva)));
            op.Set(Operation::montantSousOp, ConvertAmount(op.Get(Operation::montantSousOp)));
            op.Set(Operation::montantTvaSousOp, ConvertAmount(op.Get(Operation::montantTvaSousOp)));
            AddOperation(op, lastOperation);
        } else {
            SousOperation sousOp;
            ReadSousOperation(item.sousOperationPosition, sousOp);
            // Same order as for an operation: origin first, then the amounts.
            CarryOrigine(*this, sousOp, SousOperation::deviseOrigine, SousOperation::montantOrigine,
                         SousOperation::montant);
            sousOp.Set(SousOperation::montant, ConvertAmount(sousOp.Get(SousOperation::montant)));
            sousOp.Set(SousOperation::montantTva, ConvertAmount(sousOp.Get(SousOperation::montantTva)));
            // Filled by the addition and then dropped, as nothing refers to a sub-operation's new
            // position.
            uint32_t position = 0;
            AddSousOperation(lastOperation, sousOp, position);
        }
    }
}

void QLMCompteCopyMaker::ReadOperation(uint32_t position, Operation& out) { fSource.ReadOperation(position, out); }

// The new position comes back through the reference, and ReplayItems keeps it as parent for the
// sub-operations that follow.
void QLMCompteCopyMaker::AddOperation(Operation& op, uint32_t& position)
{
    fDestination->AddOperation(op, position, true);
}

void QLMCompteCopyMaker::ReadSousOperation(uint32_t position, SousOperation& out)
{
    fSource.ReadSousOperation(position, out);
}

// opPosition belongs to the destination, whereas the positions given to ReadOperation and
// ReadSousOperation belong to the source.
void QLMCompteCopyMaker::AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position)
{
    fDestination->AddSousOperation(opPosition, sousOp, position);
}

// Takes the opening balances of the securities out of the pointe part of the report; prevu and
// engage stay as they are. With a pointe of 1000 and two securities opening at 200 and 300, 500 is
// left. It must run once per copy, as a second run would subtract them again.
void QLMCompteCopyMaker::AdjustReport()
{
    QLMCompte& d = *fDestination;
    MontantSet report;
    d.GetReport(report);
    // The securities are only read, hence the false; the total builds up in report, which is
    // written back once after the loop.
    CPForEachResource<Titre>(d.GetTitresSet(), [&](Titre& t) {
        report.pointe -= t.Get(Titre::initialSolde);
        return false;
    });
    d.SetReport(report);
}
