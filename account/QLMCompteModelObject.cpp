/*
 * Answers object-model requests on an account by turning a class code into one of the account's
 * record sets and wrapping a record of that set in a new object. Index, name and creation requests
 * differ in the key they build, then meet in MakeElement, which picks the object type. Operations
 * take their own path, since they are found through the account and not through a set. Balances
 * are read from the account when asked for and wrapped as amount objects; the opening balances get
 * a type that writes changes back to the account.
 */
#include "account/QLMCompteModelObject.h"

#include "account/QLMCompte.h"
#include "account/QLMOperationModelObject.h"
#include "records/QLMModelValue.h"
#include "records/QLMPeriodModelObjects.h"
#include "records/QLMTauxTvaModelObject.h"
#include "storage/CPResourceSet.h"

// A kind without a case gives null, and callers must allow for it: CountElements and MakeElement
// take a null set to mean that the class has no elements here.
CPResourceSet* QLMCompte::GetModelSet(QLMCompteModelSet kind)
{
    switch (kind) {
    case QLMCompteModelSet::kCategories: return GetCategoriesSet();
    case QLMCompteModelSet::kChequiers: return GetChequiersSet();
    case QLMCompteModelSet::kModes: return GetModesSet();
    case QLMCompteModelSet::kOpAutos: return GetOpAutosSet();
    case QLMCompteModelSet::kTauxTVA: return GetTauxTVASet();
    // The sets that operations name by id, so that their names read and create them.
    case QLMCompteModelSet::kAffectations: return GetAffectationsSet();
    case QLMCompteModelSet::kTiers: return GetTiersSet();
    case QLMCompteModelSet::kAffaires: return GetAffairesSet();
    case QLMCompteModelSet::kTitres: return GetTitresSet();
    case QLMCompteModelSet::kDestinations: return GetTargetsSet();
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------

QLMCompteModelObject::QLMCompteModelObject(QLMCompte& compte) : CPDefinedModelObject(nullptr), fCompte(compte) {}

QLMPeriodTotals* QLMCompteModelObject::GetPeriodTotals() const
{
    // The account's own engine wins over installed totals whenever it is a QLMPeriodTotals. The
    // cast also gives null when there is no engine, so the fallback covers both cases, and the
    // result may still be null if nothing was installed.
    if (auto* totals = dynamic_cast<QLMPeriodTotals*>(fCompte.GetTotaux()))
        return totals;
    return fPeriodTotals;
}

CPResourceSet* QLMCompteModelObject::Set(QLMCompteModelSet kind) const { return fCompte.GetModelSet(kind); }

CPResourceSet* QLMCompteModelObject::GetRecordSet(QLMRecordSetKind kind)
{
    switch (kind) {
    case QLMRecordSetKind::kCategories: return Set(QLMCompteModelSet::kCategories);
    case QLMRecordSetKind::kModes: return Set(QLMCompteModelSet::kModes);
    case QLMRecordSetKind::kTauxTVA: return Set(QLMCompteModelSet::kTauxTVA);
    // Transfers are looked up among the account's destinations, which GetModelSet takes from
    // GetTargetsSet.
    case QLMRecordSetKind::kVirements: return Set(QLMCompteModelSet::kDestinations);
    case QLMRecordSetKind::kTiers: return Set(QLMCompteModelSet::kTiers);
    case QLMRecordSetKind::kAffaires: return Set(QLMCompteModelSet::kAffaires);
    case QLMRecordSetKind::kAffectations: return Set(QLMCompteModelSet::kAffectations);
    case QLMRecordSetKind::kTitres: return Set(QLMCompteModelSet::kTitres);
    default: return nullptr;
    }
}

QLMOpAutoSets QLMCompteModelObject::OpAutoSets() const
{
    QLMOpAutoSets sets;
    sets.idLists = Set(QLMCompteModelSet::kSousOpLists);
    sets.sousOpPreds = Set(QLMCompteModelSet::kSousOpPreds);
    sets.categories = Set(QLMCompteModelSet::kCategories);
    sets.affectations = Set(QLMCompteModelSet::kAffectations);
    sets.modes = Set(QLMCompteModelSet::kModes);
    sets.destinations = Set(QLMCompteModelSet::kDestinations);
    sets.tauxTVA = Set(QLMCompteModelSet::kTauxTVA);
    sets.tiers = Set(QLMCompteModelSet::kTiers);
    sets.affaires = Set(QLMCompteModelSet::kAffaires);
    return sets;
}

StringPtr QLMCompteModelObject::GetName(StringPtr out)
{
    fCompte.GetName(out);
    return out;
}

namespace {

// One row ties an element class to the set that holds its records. A class needs a row here to be
// counted or made, and also a case in MakeElement to be handed out as an object.
struct SetClass {
    OSType classCode;
    QLMCompteModelSet set;
    bool countsNoRecord; // one more element than records: the one of id 0
};

constexpr SetClass kSetClasses[] = {
    {kQLMClassCategorie, QLMCompteModelSet::kCategories, true},
    {kQLMClassAffectation, QLMCompteModelSet::kAffectations, true},
    {kQLMClassChequier, QLMCompteModelSet::kChequiers, false},
    {kQLMClassFiltresSet, QLMCompteModelSet::kFiltersSets, true},
    {kQLMClassMode, QLMCompteModelSet::kModes, true},
    {kQLMClassOpAuto, QLMCompteModelSet::kOpAutos, false},
    {kQLMClassOpPred, QLMCompteModelSet::kOpPreds, false},
    {kQLMClassSousOpPred, QLMCompteModelSet::kSousOpPreds, false},
    {kQLMClassTitre, QLMCompteModelSet::kTitres, false},
    {kQLMClassTauxTva, QLMCompteModelSet::kTauxTVA, false},
};

const SetClass* FindSetClass(OSType classCode) { return CPFindClassEntry(kSetClasses, classCode); }

} // namespace

bool QLMCompteModelObject::CountElements(OSType classCode, int32_t& out)
{
    // Cleared first, so a class that is refused leaves a count of 0 with the false answer.
    out = 0;
    if (classCode == kQLMClassOperation) {
        out = fCompte.GetOperationCount();
        return true;
    }
    if (classCode == kQLMClassModule) {
        out = fCompte.CountModules();
        return true;
    }
    const SetClass* c = FindSetClass(classCode);
    CPResourceSet* set = c ? Set(c->set) : nullptr;
    if (!set)
        return false;
    // The extra element stands for the choice of no record: 12 stored categories count as 13,
    // while 12 cheque books count as 12.
    out = int32_t(set->CountResources()) + (c->countsNoRecord ? 1 : 0);
    return true;
}

bool QLMCompteModelObject::MakeElement(OSType classCode, const QLMRecordKey& key, std::unique_ptr<CPModelObject>& out)
{
    // The set is resolved before the class is switched on, so the objects below are built on a set
    // that is not null. The related sets passed along with it are not checked here and can be
    // null. On a false answer out is left untouched.
    const SetClass* c = FindSetClass(classCode);
    CPResourceSet* set = c ? Set(c->set) : nullptr;
    if (!set)
        return false;
    switch (classCode) {
    case kQLMClassCategorie:
        out = std::make_unique<QLMCategorieModelObject>(this, set, key, GetPeriodTotals());
        return true;
    case kQLMClassChequier: out = std::make_unique<QLMChequierModelObject>(this, set, key); return true;
    case kQLMClassFiltresSet:
        out = std::make_unique<QLMFiltresSetModelObject>(this, set, key, GetPeriodTotals(),
                                                         Set(QLMCompteModelSet::kFilters));
        return true;
    case kQLMClassMode:
        out = std::make_unique<QLMModeModelObject>(this, set, key, Set(QLMCompteModelSet::kChequiers),
                                                   Set(QLMCompteModelSet::kDestinations));
        return true;
    case kQLMClassOpAuto: out = std::make_unique<QLMOpAutoModelObject>(this, set, key, OpAutoSets()); return true;
    case kQLMClassOpPred: out = std::make_unique<QLMOpPredModelObject>(this, set, key, OpAutoSets()); return true;
    case kQLMClassSousOpPred:
        out = std::make_unique<QLMSousOpPredModelObject>(this, set, key, OpAutoSets());
        return true;
    case kQLMClassTitre: out = std::make_unique<QLMTitreModelObject>(this, set, key); return true;
    case kQLMClassTauxTva: out = std::make_unique<QLMTauxTvaModelObject>(this, set, key); return true;
    default:
        // Allocations are counted only.
        return false;
    }
}

bool QLMCompteModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    if (classCode == kQLMClassOperation) {
        // Operations are numbered from 1, so with 5 of them 0 and 6 are refused before the account
        // is asked.
        if (n < 1 || n > fCompte.GetOperationCount())
            return false;
        Operation op;
        uint32_t position = 0;
        // Turns the rank n into the operation's position in the account. The object is built from
        // that position; the record read into op is not used further.
        if (!fCompte.GetOperationAt(n, op, position))
            return false;
        out = std::make_unique<QLMOperationModelObject>(this, fCompte, this, position);
        return true;
    }
    // Modules have no model object of their own yet.
    if (classCode == kQLMClassModule)
        return false;
    // The range of n is not tested on this path; the key carries it as given to the object made
    // for the class.
    return MakeElement(classCode, QLMRecordKey::AtPosition(n), out);
}

bool QLMCompteModelObject::GetElementByName(OSType classCode, ConstStringPtr name,
                                            std::unique_ptr<CPModelObject>& out)
{
    // Operations and modules cannot be asked for by name; the other classes pass the name on in
    // the key.
    if (classCode == kQLMClassOperation || classCode == kQLMClassModule)
        return false;
    return MakeElement(classCode, QLMRecordKey::Named(name), out);
}

bool QLMCompteModelObject::CreateElement(OSType classCode, std::unique_ptr<CPModelObject>& out)
{
    if (classCode == kQLMClassOperation) {
        Operation op;
        // The record gets its starting values for this account before it is added, and the object
        // is then built from the position that goes through AddOperation. The operation thus
        // belongs to the account before the caller receives its object.
        InitOperationForCompte(op, fCompte, false);
        uint32_t position = 0;
        fCompte.AddOperation(op, position, false);
        out = std::make_unique<QLMOperationModelObject>(this, fCompte, this, position);
        return true;
    }
    if (classCode == kQLMClassModule)
        return false;
    // The key asks for a new record, and the object type chosen in MakeElement receives it with
    // the set. A class without a set or a case there answers false.
    return MakeElement(classCode, QLMRecordKey::New(), out);
}

bool QLMCompteModelObject::GetPropertyObject(OSType property, std::unique_ptr<CPModelObject>& out)
{
    MontantSet amounts;
    switch (property) {
    case kQLMPropPlusValues: fCompte.GetTitresValuation(amounts); break;
    case kQLMPropReports:
        // The opening balances return early with their own type because they can be written. The
        // other four properties leave the switch and share the plain amounts object made at the
        // end.
        fCompte.GetReport(amounts);
        out = std::make_unique<QLMCompteReportsModelObject>(this, fCompte, amounts);
        return true;
    case kQLMPropSoldesCumules: fCompte.GetSoldesCumules(amounts); break;
    case kQLMPropSoldes: fCompte.GetSoldes(amounts); break;
    case kQLMPropSoldesParEtat: fCompte.GetSoldesParEtat(amounts); break;
    default: return false;
    }
    out = std::make_unique<QLMMontantPrevEngPointe>(this, amounts);
    return true;
}

// ---------------------------------------------------------------------------

QLMCompteReportsModelObject::QLMCompteReportsModelObject(CPModelObject* container, QLMCompte& compte,
                                                         const MontantSet& amounts)
    : QLMMontantPrevEngPointe(container, amounts), fCompte(compte)
{
}

bool QLMCompteReportsModelObject::SetPropertyValue(OSType property, const CPModelValue& value)
{
    // StateAmount gives null for a property that is not one of the amounts. Both this and the
    // number conversion are tested before the assignment, so a refused value changes neither this
    // object nor the account.
    Montant* amount = StateAmount(property);
    double number = 0.0;
    if (!amount || !QLMModelGetDouble(value, number))
        return false;
    *amount = number;
    // The account takes the balances as a set, so the changed amount must already be in place.
    // Writing 100 to one amount sends that 100 together with the other two as this object holds
    // them.
    fCompte.SetReport(*this);
    return true;
}
