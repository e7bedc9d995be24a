// The SEPA payment files in ISO 20022 XML: the credit transfer initiation
// (pain.001.001.03) of expenses and the core direct debit initiation
// (pain.008.001.02) of receipts, each written so that it passes its schema.
#pragma once

#include "account/payments/QLMPaymentFiles.h"

#include <vector>

class QLMSEPAWriter {
public:
    explicit QLMSEPAWriter(const QLMPaymentSource& source) : fSource(source) {}

    // The whole document of the rows' usable operations.
    std::string MakeVirements(const QLMPaymentRows& rows, ConstStringPtr reference, CPDate execution) const;
    // sequence: 1 FRST, 2 RCUR, 3 FNAL, any other OOFF.
    std::string MakePrelevements(const QLMPaymentRows& rows, ConstStringPtr reference, CPDate collection,
                                 int16_t sequence) const;

    void WriteVirements(const CPFileSpec& file, const QLMPaymentRows& rows, ConstStringPtr reference,
                        CPDate execution) const;
    void WritePrelevements(const CPFileSpec& file, const QLMPaymentRows& rows, ConstStringPtr reference,
                           CPDate collection, int16_t sequence) const;

    // The EPC's limits of a name and of the remittance text, in characters.
    static constexpr size_t kNameLength = 70;
    static constexpr size_t kRemittanceLength = 140;
    // A stored text as a SEPA file holds it: in the SEPA set, trimmed, its
    // first width characters.
    static std::string Text(std::string_view stored, size_t width = std::string::npos);

    static const char* SequenceText(int16_t sequence);
    // The creditor identifier without its spaces.
    static std::string CreditorId(std::string_view stored);

private:
    struct Transaction {
        Operation op;
        QLMPaymentTiers tiers;
    };
    std::vector<Transaction> Gather(const QLMPaymentRows& rows, double& sum) const;

    const QLMPaymentSource& fSource;
};
