// The transient model objects that carry a set of amounts computed by their
// creator: by state ('mPEP'), receipts and expenses ('mDR '), and receipts
// and expenses by state ('mDRP'). They keep a copy and are read-only.
#pragma once

#include "records/MontantSet.h"
#include "storage/CPModelObject.h"

constexpr OSType kQLMClassMontantPEP = CPFourCC("mPEP");
constexpr OSType kQLMClassMontantDR = CPFourCC("mDR ");
constexpr OSType kQLMClassMontantDRP = CPFourCC("mDRP");

constexpr OSType kQLMPropPrevu = CPFourCC("pepP");
constexpr OSType kQLMPropEngage = CPFourCC("pepE");
constexpr OSType kQLMPropPointe = CPFourCC("pepT");
// The fourth character is the Mac Roman sigma (0xB7).
constexpr OSType kQLMPropSommePEP = (OSType('p') << 24) | (OSType('e') << 16) | (OSType('p') << 8) | 0xB7u;
constexpr OSType kQLMPropDepense = CPFourCC("drDe");
constexpr OSType kQLMPropRecette = CPFourCC("drRe");
constexpr OSType kQLMPropSoldeDR = CPFourCC("drTo");
constexpr OSType kQLMPropTotalDRP = CPFourCC("drpT");
constexpr OSType kQLMPropDepenseSet = CPFourCC("drpD");
constexpr OSType kQLMPropRecetteSet = CPFourCC("drpR");

class QLMMontantPrevEngPointe : public CPTempModelObject, public MontantSet {
public:
    QLMMontantPrevEngPointe(CPModelObject* container, const MontantSet& amounts);
    QLMMontantPrevEngPointe(CPModelObject* container, OSType classCode, const MontantSet& amounts);

    StringPtr GetName(StringPtr out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

protected:
    // The amount a state code names; null for another code.
    Montant* StateAmount(OSType property);
};

class QLMMontantDepRec : public CPTempModelObject, public ExtMontant {
public:
    QLMMontantDepRec(CPModelObject* container, const ExtMontant& amounts);

    StringPtr GetName(StringPtr out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
};

class QLMMontantDepRecPrevEngPointe : public CPTempModelObject, public ExtMontantSet {
public:
    QLMMontantDepRecPrevEngPointe(CPModelObject* container, const ExtMontantSet& amounts);
    QLMMontantDepRecPrevEngPointe(CPModelObject* container, OSType classCode, const ExtMontantSet& amounts);

    StringPtr GetName(StringPtr out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool GetPropertyObject(OSType property, std::unique_ptr<CPModelObject>& out) override;
};
