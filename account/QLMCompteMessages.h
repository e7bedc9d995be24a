// The 'CPTE' message of an account: one class, a sub-code a kind of change,
// and a data block valid only during the broadcast.
#pragma once

#include "core/CPTypes.h"
#include "records/MontantSet.h"

struct Operation;
struct SousOperation;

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
