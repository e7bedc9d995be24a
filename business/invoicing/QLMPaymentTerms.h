// The payment terms of the sales documents, from tables/QLMPaymentTerms.tsv:
// the entries of the editor's pop-up in their order, the code each stores in a
// document and the rule of its due date. The codes are those of the stored
// documents and of string list 608's texts, whatever the entries' order.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <span>

enum class QLMDueDateRule : uint8_t { kKept, kBase, kMonths, kMonthEnd, kTenth, kDays };

struct QLMPaymentTerm {
    const char* entry; // UTF-8
    uint8_t code;
    QLMDueDateRule rule;
    int16_t count; // months or days of the rule
};

// In the pop-up's order.
std::span<const QLMPaymentTerm> QLMPaymentTerms();
// The code of the pop-up's entry, from 1; the first entry's for one out of range.
uint8_t QLMPaymentTermsCode(int32_t entry);
// The entry of a code, the first for a code no entry has (0: never set).
int32_t QLMPaymentTermsEntry(uint8_t code);
// The due date of the code's terms from the base date; current: the due date
// the user entered, which the terms that keep it keep when it is not before
// the base date. A code without terms gives the base date.
CPDate QLMPaymentTermsDueDate(uint8_t code, CPDate base, CPDate current);
