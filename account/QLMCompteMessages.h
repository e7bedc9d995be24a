// The 'CPTE' message of an account: one class, a sub-code a kind of change,
// and a data block valid only during the broadcast, read through
// QLMCompteMessageData: a listener never casts the data itself, so one
// code's data is never read as another's.
#pragma once

#include "core/CPMessageData_T.h"
#include "core/CPTypes.h"
#include "records/MontantSet.h"

struct Operation;
struct SousOperation;
struct QLMCompteListPrefs;

constexpr OSType kQLMCompteMessage = CPFourCC("CPTE");

enum : int32_t {
    kCpteDeviseChanged = 1,
    kCpteBanqueChanged = 2,        // data: QLMCompteBanqueInfos
    kCpteAddressChanged = 3,       // data: QLMUserAddress
    kCpteDefaultValuesChanged = 4, // data: QLMCompteDefaultValues
    kCpteListPrefsChanged = 5,     // data: QLMCompteListPrefs
    kCpteOperationAdded = 6,       // data: QLMCpteOperationMsg
    kCpteOperationChanged = 7,     // data: QLMCpteOperationChangeMsg
    kCpteOperationDeleted = 8,     // data: QLMCpteOperationMsg
    kCpteSousOperationAdded = 9,   // data: QLMCpteSousOperationMsg
    kCpteSousOperationChanging = 10, // data: QLMCpteSousOperationChangeMsg, before the write
    kCpteSousOperationDeleted = 11, // data: QLMCpteSousOperationMsg
    kCpteReportChanged = 12,       // data: QLMCpteReportMsg
    kCpteRemiseChanged = 13,       // data: RemiseInfos
    kCpteTitresValuation = 14,     // data: QLMCpteValuationMsg
    kCpteCategorieAdded = 15,
    kCpteAffectationAdded = 16,
    kCpteModeAdded = 17,
    kCpteTypeChanged = 18,         // data: the type byte
    kCpteTitresFlagChanged = 19,   // data: the flag byte
    kCpteBeginChanges = 20,
    kCpteEndChanges = 21,
    kCpteTauxTVAAdded = 22,
    kCpteTiersAdded = 23,
    kCpteAffaireAdded = 24,
    kCpteEcheancierChanged = 25,
    kCpteLockDateChanged = 26,     // data: the CPDate
};

struct QLMCpteOperationMsg {
    uint32_t position;
    const Operation* operation;
};

struct QLMCpteOperationChangeMsg {
    uint32_t position;
    const Operation* oldOperation;
    const Operation* newOperation;
};

struct QLMCpteSousOperationMsg {
    uint32_t operationPosition;
    const Operation* operation;
    uint32_t position;
    const SousOperation* sousOperation;
};

struct QLMCpteSousOperationChangeMsg {
    uint32_t operationPosition;
    const Operation* operation;
    uint32_t position;
    const SousOperation* oldSousOperation;
    const SousOperation* newSousOperation;
};

struct QLMCpteReportMsg {
    MontantSet oldReport;
    const MontantSet* newReport;
};

struct QLMCpteValuationMsg {
    MontantSet valuation;
    void* callerData;
};

// The kinds of data of the 'CPTE' codes the listeners read; kOther for the rest.
enum class QLMCompteData : uint8_t { kOther, kListPrefs, kOperation, kOperationChange, kSousOperation,
                                     kSousOperationChange, kReport, kValuation };

constexpr QLMCompteData QLMCompteDataOf(int32_t code)
{
    using D = QLMCompteData;
    switch (code) {
    case kCpteListPrefsChanged: return D::kListPrefs;
    case kCpteOperationAdded:
    case kCpteOperationDeleted: return D::kOperation;
    case kCpteOperationChanged: return D::kOperationChange;
    case kCpteSousOperationAdded:
    case kCpteSousOperationDeleted: return D::kSousOperation;
    case kCpteSousOperationChanging: return D::kSousOperationChange;
    case kCpteReportChanged: return D::kReport;
    case kCpteTitresValuation: return D::kValuation;
    default: return D::kOther;
    }
}

// One 'CPTE' message's data read by its code: each reader answers null unless the code carries that kind.
class QLMCompteMessageData : public CPMessageData_T<QLMCompteData, QLMCompteDataOf> {
public:
    using CPMessageData_T::CPMessageData_T;

    const QLMCompteListPrefs* ListPrefs() const { return As<const QLMCompteListPrefs>(QLMCompteData::kListPrefs); }
    // 6 and 8.
    const QLMCpteOperationMsg* Operation() const { return As<const QLMCpteOperationMsg>(QLMCompteData::kOperation); }
    const QLMCpteOperationChangeMsg* OperationChange() const
    {
        return As<const QLMCpteOperationChangeMsg>(QLMCompteData::kOperationChange);
    }
    // 9 and 11.
    const QLMCpteSousOperationMsg* SousOperation() const
    {
        return As<const QLMCpteSousOperationMsg>(QLMCompteData::kSousOperation);
    }
    const QLMCpteSousOperationChangeMsg* SousOperationChange() const
    {
        return As<const QLMCpteSousOperationChangeMsg>(QLMCompteData::kSousOperationChange);
    }
    const QLMCpteReportMsg* Report() const { return As<const QLMCpteReportMsg>(QLMCompteData::kReport); }
    QLMCpteValuationMsg* Valuation() const { return As<QLMCpteValuationMsg>(QLMCompteData::kValuation); }

};
