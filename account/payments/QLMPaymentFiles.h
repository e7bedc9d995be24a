// What the payment-file writers share: the data of the account, the group and
// the third parties they read, the field formatting of the SEPA and CFONB
// files, the IBAN test and the writing of a whole file under a temporary name.
#pragma once

#include "account/list/QLMListRow.h"
#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"

#include <string>
#include <string_view>

class QLMCompte;
class QLMCompteList;

// Teletransmission kinds.
enum : int16_t { kQLMTeleVirements = 1, kQLMTelePrelevements = 2, kQLMTeleLCR = 3 };

using QLMPaymentRows = CPArray_T<ListDataItem>;

// Leading spaces, then trailing spaces, removed.
std::string QLMPaymentTrim(std::string_view text);
// The IBAN as written in a file: without spaces, upper-cased.
std::string QLMPaymentIBAN(std::string_view text);
// ISO 13616: two letters, two digits, 1 to 30 letters or digits, the whole
// number modulo 97 equal to 1 (read as QLMPaymentIBAN writes it).
bool QLMIsValidIBAN(std::string_view text);
// Three capital letters.
bool QLMIsISOCurrency(std::string_view code);
// ISO 9362, as the schemas take it: 4 letters of the institution, 2 of the
// country, 2 letters or digits of the place, optionally 3 of the branch (read
// as QLMPaymentIBAN writes it).
bool QLMIsValidBIC(std::string_view text);
// A SEPA creditor identifier: country, check digits, 3 characters of business
// code, the national identifier; ISO 7064 mod 97-10 over the identifier, the
// country and the check digits (the business code left out).
bool QLMIsValidCreditorId(std::string_view text);

// The character sets the banks take: the EPC's Latin set for SEPA texts (the
// case kept, "&" written "+"), upper-case letters, digits, space and the
// layouts' punctuation for CFONB texts.
enum class QLMBankCharset { kSEPA, kCFONB };
// A stored (Mac Roman) text in that set: accented letters plain, ß and the
// ligatures spelled out, any other character a space; a text can grow.
std::string QLMBankText(std::string_view macRoman, QLMBankCharset charset);

// 1234.5 -> "1234.50" (the sign kept).
std::string QLMSEPAAmount(double amount);
// "2024-03-05"; with the date's own time "2024-03-05T14:07:31".
std::string QLMSEPADate(CPDate date, bool withTime = false);
// The absolute amount in cents, zero-padded to the width (the last digits of a longer one).
std::string QLMCFONBAmount(double amount, size_t width);
// DDMMY, or DDMMYY with twoDigitYear.
std::string QLMCFONBDate(CPDate date, bool twoDigitYear);

// A third party of the account's set (or the group's namesake).
struct QLMPaymentTiers {
    ResID id = 0;
    std::string name;
    UserTiers record{};
};

// The account's data for one file, read once.
class QLMPaymentSource {
public:
    explicit QLMPaymentSource(QLMCompteList& list);

    QLMCompteList& GetList() const { return fList; }
    QLMCompte& GetCompte() const;
    const QLMUserAddress& GetHolder() const { return fHolder; }
    const QLMCompteBanqueInfos& GetBanque() const { return fBanque; }
    std::string_view GetEmetteur() const { return fBanque.TextView(QLMCompteBanqueInfos::noEmetteur); }
    // A 13-character emitter number is a SEPA creditor identifier.
    bool IsSEPA() const { return GetEmetteur().size() == 13; }
    std::string GetCompteIBAN() const;
    // The group's main currency code, trimmed.
    std::string GetCurrency() const;
    // The holder's company, trimmed; else the holder's last name, trimmed.
    std::string GetHolderName() const;
    CPDate GetToday() const;

    // The operation of an operation row; false for any other row.
    bool ReadOperation(const ListDataItem& row, Operation& out) const;
    // The account's record of the operation's third party; with the group
    // fallback, the group's record of that name when the account's has no RIB.
    bool FindTiers(const Operation& op, QLMPaymentTiers& out, bool groupFallback) const;

    // f(op, tiers) for each operation row whose operation has a third party
    // of the account's set (with the group fallback), in the rows' order.
    template <class F>
    void ForEachPayment(const QLMPaymentRows& rows, F&& f) const
    {
        for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
            ListDataItem row;
            rows.GetItem(i, row);
            Operation op;
            QLMPaymentTiers tiers;
            if (ReadOperation(row, op) && op.Get(Operation::tiers) != 0 && FindTiers(op, tiers, true))
                f(op, tiers);
        }
    }

    // Whether any of the bank code, branch, account number and key is not blank.
    static bool HasRIB(const UserTiers& tiers);
    static std::string TiersIBAN(const UserTiers& tiers);

private:
    QLMCompteList& fList;
    QLMUserAddress fHolder{};
    QLMCompteBanqueInfos fBanque{};
};

// Writes the bytes beside the file and renames them over it once whole, then
// gives it creator 'ttxt' and the type; a failure raises CPException and
// leaves no file of that name written.
void QLMWritePaymentFile(const CPFileSpec& file, std::string_view bytes, OSType type);

// The save panel of a file of that kind and format: its prompt, the proposed
// name (today's short date with '-' for '/'), the file type.
struct QLMPaymentFileChoice {
    Str255 prompt;
    Str255 name;
    OSType type;
};
void QLMGetPaymentFileChoice(int16_t kind, bool sepa, CPDate today, QLMPaymentFileChoice& out);
// The platform's save panel on that choice; false on cancel.
bool QLMAskPaymentFile(int16_t kind, bool sepa, CPDate today, CPFileSpec& out);
