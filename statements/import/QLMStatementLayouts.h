// The statement layouts in the order the import asks their detectors, with
// the rules of their converters (generated from statements/tables/).
#pragma once

#include <array>
#include <cstdint>

enum class QLMLayoutStream : uint8_t { kTab, kCSV, kRaw, kTabThenCSV };
enum class QLMLayoutName : uint8_t { kNone, kCSVExtension, kTextFile };
enum class QLMLayoutCheck : uint8_t { kNone, kHeader, kLabel, kTransaction, kStatement, kBlock };
enum class QLMLayoutCards : uint8_t { kNone, kMode, kFile, kModeAndFile };
enum class QLMLayoutBalance : uint8_t {
    kHeader, kHeaderToday, kHeaderLast, kLine, kLastToday, kEachToday, kNone,
    kAccountToday, kLedgerToday, kBlockToday, kRecordLine
};
// The layouts' readers; a layout without one (kNone) is never recognised.
enum class QLMLayoutReader : uint8_t {
    kNone, kDateOp, kExtrait, kExtraitDevise, kDebitCreditEUR, kQIF, kOFX, kCFONB120,
    kDeviseCompte, kBeneficiaire, kNomRubrique, kInfoComplementaire, kTexteComptable, kUnderscore,
    kCommunication, kNomRubriqueLoose, kMouvement, kPartieAdverse, kPeoplesBank, kAccountPosted,
    kAccountNumber, kAccountFixed, kCommaBalance, kCarteDiffere, kHSBCPremier, kHSBC2XLS,
    kAccountName, kCustomerNumber, kCte, kCodeEnregistrement, kDateOperation, kEvaluation,
    kCardStatement, kPayPal, kCyberMUT
};

struct QLMStatementLayout {
    int16_t order;
    const char* name;
    QLMLayoutStream stream;
    unsigned char separator; // set before the test; 0: the current one
    bool quotingOff;
    QLMLayoutName nameTest;
    QLMLayoutCheck check;
    QLMLayoutCards cards;
    uint8_t referenceCut; // 0: no reference from the line
    QLMLayoutBalance balance;
    bool ask;
    QLMLayoutReader reader;
};

extern const std::array<QLMStatementLayout, 34> kQLMStatementLayouts;
