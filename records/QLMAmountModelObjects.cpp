/*
 * Answers property requests on sets of amounts that were computed elsewhere. Each object copies
 * its amounts when it is built and calculates sums and balances from that copy at each request. A
 * request for an unknown property returns false and leaves the output unchanged. The object that
 * holds receipts and expenses by state gives out each half as a new QLMMontantPrevEngPointe.
 */
#include "records/QLMAmountModelObjects.h"

#include "records/QLMModelValue.h"

QLMMontantPrevEngPointe::QLMMontantPrevEngPointe(CPModelObject* container, const MontantSet& amounts)
    : QLMMontantPrevEngPointe(container, kQLMClassMontantPEP, amounts)
{
}

QLMMontantPrevEngPointe::QLMMontantPrevEngPointe(CPModelObject* container, OSType, const MontantSet& amounts)
    : CPTempModelObject(container), MontantSet(amounts)
{
}

StringPtr QLMMontantPrevEngPointe::GetName(StringPtr out)
{
    // A zero length byte makes an empty Pascal string: these objects have no name.
    out[0] = 0;
    return out;
}

// The pointer leads into this object's own copy, so it is valid only as long as the object is.
Montant* QLMMontantPrevEngPointe::StateAmount(OSType property)
{
    switch (property) {
    case kQLMPropPrevu: return &prevu;
    case kQLMPropEngage: return &engage;
    case kQLMPropPointe: return &pointe;
    default: return nullptr;
    }
}

bool QLMMontantPrevEngPointe::GetPropertyValue(OSType property, CPModelValue& value)
{
    // The three single amounts are tried first; the sum is not a stored amount and is handled
    // apart.
    if (Montant* amount = StateAmount(property)) {
        value = QLMModelDouble(*amount);
        return true;
    }
    if (property == kQLMPropSommePEP) {
        value = QLMModelDouble(prevu + engage + pointe);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

QLMMontantDepRec::QLMMontantDepRec(CPModelObject* container, const ExtMontant& amounts)
    : CPTempModelObject(container), ExtMontant(amounts)
{
}

StringPtr QLMMontantDepRec::GetName(StringPtr out)
{
    out[0] = 0;
    return out;
}

bool QLMMontantDepRec::GetPropertyValue(OSType property, CPModelValue& value)
{
    switch (property) {
    case kQLMPropDepense: value = QLMModelDouble(depense); return true;
    case kQLMPropRecette: value = QLMModelDouble(recette); return true;
    // Receipts minus expenses: 100 and 30 give 70, and the result is negative when expenses are
    // greater.
    case kQLMPropSoldeDR: value = QLMModelDouble(recette - depense); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------

QLMMontantDepRecPrevEngPointe::QLMMontantDepRecPrevEngPointe(CPModelObject* container, const ExtMontantSet& amounts)
    : QLMMontantDepRecPrevEngPointe(container, kQLMClassMontantDRP, amounts)
{
}

QLMMontantDepRecPrevEngPointe::QLMMontantDepRecPrevEngPointe(CPModelObject* container, OSType,
                                                             const ExtMontantSet& amounts)
    : CPTempModelObject(container), ExtMontantSet(amounts)
{
}

StringPtr QLMMontantDepRecPrevEngPointe::GetName(StringPtr out)
{
    out[0] = 0;
    return out;
}

bool QLMMontantDepRecPrevEngPointe::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property != kQLMPropTotalDRP)
        return false;
    // Adds all six amounts without changing a sign, so this is not a balance: receipts of 100 and
    // expenses of 30 give 130.
    value = QLMModelDouble(recette.prevu + recette.engage + recette.pointe + depense.prevu + depense.engage +
                           depense.pointe);
    return true;
}

bool QLMMontantDepRecPrevEngPointe::GetPropertyObject(OSType property, std::unique_ptr<CPModelObject>& out)
{
    if (property != kQLMPropDepenseSet && property != kQLMPropRecetteSet)
        return false;
    // The new object copies the chosen half, receives this object as its container and belongs to
    // the caller through out.
    out = std::make_unique<QLMMontantPrevEngPointe>(this, property == kQLMPropDepenseSet ? depense : recette);
    return true;
}
