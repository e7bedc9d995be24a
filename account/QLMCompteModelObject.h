// The account in the object model: its elements by class (categories,
// cheque books, filter sets, payment modes, predefined and automatic
// operations, securities, operations), its name, and its balances as amount
// objects. The account keeps one for its life; the objects it hands out are
// new and belong to the caller.
#pragma once

#include "records/QLMAmountModelObjects.h"
#include "records/QLMOpAutoDataStructure.h"
#include "records/QLMRecordModelObjects.h"
#include "records/QLMSchemaServices.h"
#include "storage/CPModelObject.h"

class QLMCompte;
class QLMPeriodTotals;

// The account's sets that the object model reaches.
enum class QLMCompteModelSet : uint8_t {
    kCategories, kAffectations, kChequiers, kFiltersSets, kFilters, kModes, kOpAutos, kOpPreds, kSousOpPreds,
    kSousOpLists, kTitres, kTauxTVA, kTiers, kAffaires, kDestinations,
};

constexpr OSType kQLMClassModule = CPFourCC("Modu");
constexpr OSType kQLMClassTauxTva = CPFourCC("Ttva");

constexpr OSType kQLMPropPlusValues = CPFourCC("cPlu");
constexpr OSType kQLMPropReports = CPFourCC("cRep");
constexpr OSType kQLMPropSoldesCumules = CPFourCC("cSol");
constexpr OSType kQLMPropSoldes = CPFourCC("cSom");
constexpr OSType kQLMPropSoldesParEtat = CPFourCC("cTot");

class QLMCompteModelObject : public CPDefinedModelObject, public QLMCompteSets {
public:
    explicit QLMCompteModelObject(QLMCompte& compte);

    // The totals that categories give by year: those of the account's totals
    // engine when it keeps them, else the ones installed here (not owned).
    QLMPeriodTotals* GetPeriodTotals() const;
    void SetPeriodTotals(QLMPeriodTotals* totals) { fPeriodTotals = totals; }

    CPModelObject* GetModelObject() override { return this; }
    StringPtr GetName(StringPtr out) override;
    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;
    bool GetPropertyObject(OSType property, std::unique_ptr<CPModelObject>& out) override;
    bool CreateElement(OSType classCode, std::unique_ptr<CPModelObject>& out) override;

    // The sets the operation schemas name.
    CPResourceSet* GetRecordSet(QLMRecordSetKind kind) override;

private:
    CPResourceSet* Set(QLMCompteModelSet kind) const;
    QLMOpAutoSets OpAutoSets() const;
    // The element of a set class for the key; false for a class with no element.
    bool MakeElement(OSType classCode, const QLMRecordKey& key, std::unique_ptr<CPModelObject>& out);

    QLMCompte& fCompte;
    QLMPeriodTotals* fPeriodTotals = nullptr;
};

// The opening balances: writing one of its amounts stores all three as the
// account's opening balances.
class QLMCompteReportsModelObject : public QLMMontantPrevEngPointe {
public:
    QLMCompteReportsModelObject(CPModelObject* container, QLMCompte& compte, const MontantSet& amounts);

    bool SetPropertyValue(OSType property, const CPModelValue& value) override;

private:
    QLMCompte& fCompte;
};
