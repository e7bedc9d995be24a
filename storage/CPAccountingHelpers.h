// Banking and accounting rules shared by several parts of the application:
// account classes of the French chart of accounts, account numbers as bank
// files write them, RIB and card checks, the fixed euro rates, the calculator.
#pragma once

#include "core/CPTypes.h"

#include <string>

// The check messages: items of string list kCPBankCheckList.
inline constexpr int16_t kCPBankCheckList = 275;
enum : int16_t {
    kCPCardNotDigits = 1,
    kCPCardBadLength = 2,
    kCPCardInvalid = 3,
    kCPRIBBadCharacter = 4,
    kCPRIBBadLength = 5,
    kCPRIBBadKeyLength = 6,
    kCPRIBInvalid = 7,
};

enum : int16_t {
    kCPAccountOther = 0,
    kCPAccountExpense = 1,    // "6x..."
    kCPAccountIncome = 2,     // "7x..."
    kCPAccountFixedAsset = 3, // "2x..."
    kCPAccountVAT = 4,        // "445x..."
    kCPAccountClient = 5,     // "411x..."
    kCPAccountSupplier = 6,   // "401x..."
};

int16_t CPGetAccountClass(ConstStringPtr number);

// Equal once trimmed of blanks and leading zeros, ignoring case and
// diacritics: " 00123 " and "123" are the same account.
bool CPSameAccountNumber(ConstStringPtr a, ConstStringPtr b);

// A RIB of 23 characters once its blanks are removed: bank (5), branch (5),
// account (11, letters allowed) and key (2). When not valid, list and index
// name the message.
bool CPCheckRIB(ConstStringPtr text, int16_t& list, int16_t& index);
// The four parts given separately; shorter parts are left-padded with "0".
bool CPCheckRIBParts(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
                     int16_t& list, int16_t& index);

// A card number of 15 or 16 digits (blanks ignored) with its Luhn check digit.
bool CPCheckCardNumber(ConstStringPtr text, int16_t& list, int16_t& index);

// Units of a currency replaced by the euro for one euro ('FRF ' 6.55957);
// false, rate untouched, for any other code.
bool CPGetEuroFixedRate(OSType currency, double& rate);

// Starts the first calculator found among the desktop's usual ones, detached,
// without a shell; false when there is none.
bool CPLaunchCalculator();
// The path of that calculator; false when none is installed.
bool CPFindCalculator(std::string& path);
