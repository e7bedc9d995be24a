// The stored form of each kind of mask field: writers that append one
// criterion to a stored selection, readers that turn one criterion back into
// mask fields, and the comparators with which operations are tested.
#pragma once

#include "core/CPSelection.h"

class CPResourceSet;

// Mask comparison modes: 1 none, 2 equal, 3 different, 4 between,
// 5 not between, 6 from (starts with), 7 up to (ends with).
enum : int16_t { kQLMSelModeNone = 1, kQLMSelModeEqual, kQLMSelModeDifferent, kQLMSelModeBetween,
                 kQLMSelModeNotBetween, kQLMSelModeFrom, kQLMSelModeUpTo };

// Amount kinds: any amount, expenses (kept negative), receipts.
enum : int16_t { kQLMSelAmount = 1, kQLMSelExpense = 2, kQLMSelReceipt = 3 };

// Subjects of operations and sub-operations.
enum : int16_t {
    kQLMSelDate = 1000, kQLMSelLabel = 1001, kQLMSelSignedAmount = 1002, kQLMSelMode = 1003,
    kQLMSelCheque = 1004, kQLMSelStatus = 1005, kQLMSelClearedDate = 1006, kQLMSelStatement = 1007,
    kQLMSelAmountWithoutSign = 1008, kQLMSelTauxTVA = 1009, kQLMSelSignedTva = 1010,
    kQLMSelTvaWithoutSign = 1011, kQLMSelPiece = 1012, kQLMSelCategorie = 1100, kQLMSelMonth = 1101,
    kQLMSelTiers = 1102, kQLMSelAffaire = 1103, kQLMSelAffectation = 1104, kQLMSelSousOps = 1900,
};

// The separator of label alternatives ("¬" in Mac Roman).
constexpr unsigned char kQLMSelLabelSeparator = 0xC2;

// Writers: each appends at most one criterion.
void QLMSelAddStatusCriterion(Handle sel, const CPDataFormat& format, bool prevu, bool engage, bool pointe);
void QLMSelAddStateCodeCriterion(Handle sel, const CPDataFormat& format, int16_t subject, bool first, bool second,
                                 bool third);
void QLMSelAddLabelsCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                              ConstStringPtr label, uint8_t anyOperator);
void QLMSelAddComparisonCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                                  int16_t mode, uint8_t pType, const void* first, const void* second, int32_t size);
void QLMSelAddShortCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                             int16_t mode, int16_t first, int16_t second);
// Each text cut to size − 1 characters, in a field of size bytes.
void QLMSelAddTextCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                            int16_t mode, ConstStringPtr first, ConstStringPtr second, int32_t size);
void QLMSelAddDateCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                            int16_t mode, CPDate first, CPDate second);
// Dates when both texts are plain dates, else texts read as date formulas
// at every comparison.
void QLMSelAddDateTextCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                                int16_t mode, ConstStringPtr first, ConstStringPtr second);
void QLMSelAddDoubleCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                              int16_t mode, double first, double second);
void QLMSelAddAmountCriterion(Handle sel, const CPDataFormat& format, int16_t unsignedSubject,
                              int16_t signedSubject, int16_t mode, int16_t kind, double first, double second);
void QLMSelAddMonthsCriterion(Handle sel, const CPDataFormat& format, int16_t subject, const uint8_t months[12]);
// ids: a handle of raw 16-bit ids. Resources that are gone leave an empty
// "any" list, which matches nothing.
void QLMSelAddResourceNamesCriterion(Handle sel, const CPDataFormat& format, int16_t subject, CPResourceSet* set,
                                     Handle ids);
void QLMSelAddYesNoCriterion(Handle sel, const CPDataFormat& format, int16_t subject, bool yes, bool no);
void QLMSelAddSubOperationsCriterion(Handle sel, const CPDataFormat& format, bool flag);

// Readers: given the criterion just read and the position of its data,
// which they advance past it. A value of an unexpected type is skipped.
int16_t QLMSelReadMode(const CPSelectionCriteria& criteria, int16_t mode);
void QLMSelReadValueCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                              uint32_t& pos, int16_t& mode, uint8_t pType, uint32_t size, void* first, void* second);
// maxBytes: the mask field's size (length byte included).
void QLMSelReadTextCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                             uint32_t& pos, int16_t& mode, uint32_t maxBytes, StringPtr first, StringPtr second);
void QLMSelReadDateTextCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                                 uint32_t& pos, int16_t& mode, StringPtr first, StringPtr second);
void QLMSelReadLabelsCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                               uint32_t& pos, StringPtr label, uint8_t* anyOperator);
void QLMSelReadPlainAmountCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                                    uint32_t& pos, int16_t& mode, int16_t& kind, double& first, double& second);
void QLMSelReadAmountCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                               uint32_t& pos, int16_t& mode, int16_t& kind, double& first, double& second);
// A new handle of raw ids, or null when none results.
Handle QLMSelReadResourceCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                                   uint32_t& pos, CPResourceSet* set);
void QLMSelReadYesNoCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                              uint32_t& pos, bool& flag);
void QLMSelReadMonthsCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                               uint32_t& pos, uint8_t months[12]);

// Comparators: a the operation's value, b the criterion's; the caller
// applies the negative flag.
bool QLMSelCompareIntegers(int64_t a, int64_t b, uint8_t comparator);
bool QLMSelCompareDates(CPDate a, CPDate b, uint8_t comparator);
bool QLMSelCompareTexts(ConstStringPtr a, ConstStringPtr b, uint8_t comparator);
bool QLMSelCompareAmounts(uint8_t comparator, double a, double b, int16_t decimals);
