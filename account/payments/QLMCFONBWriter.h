// The fixed-width remittance files of the French banking standard (AFB-CFONB,
// 160 characters a record, CR LF after each): transfers, direct debits and
// bills of exchange (LCR). Every text is kept to the layouts' character set.
#pragma once

#include "account/payments/QLMPaymentFiles.h"

class QLMCFONBWriter {
public:
    explicit QLMCFONBWriter(const QLMPaymentSource& source) : fSource(source) {}

    // kind: kQLMTeleVirements (operation code 02) or kQLMTelePrelevements (08).
    std::string MakeRemise(int16_t kind, const QLMPaymentRows& rows, ConstStringPtr reference, CPDate date) const;
    std::string MakeLCR(const QLMPaymentRows& rows, ConstStringPtr reference, CPDate presentation,
                        CPDate echeance) const;

    void WriteRemise(const CPFileSpec& file, int16_t kind, const QLMPaymentRows& rows, ConstStringPtr reference,
                     CPDate date) const;
    void WriteLCR(const CPFileSpec& file, const QLMPaymentRows& rows, ConstStringPtr reference, CPDate presentation,
                  CPDate echeance) const;

    // The first width characters in the bank's set, without * ( ) . , / + - :,
    // then padded with spaces or cut to the width.
    static std::string BankText(std::string_view macRoman, size_t width);

private:
    const QLMPaymentSource& fSource;
};
