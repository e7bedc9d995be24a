// The variables of a document number template: N, NNN, NNNN, NNNNN (the
// counter, padded or cut to its last digits), AA, AAAA, MM, JJ (the date).
// Any other name goes to the next provider.
#pragma once

#include "core/CPVariablesProvider.h"

class QLMNoFactureVarProvider : public CPVariablesProvider {
public:
    QLMNoFactureVarProvider(CPVariablesProvider* next, int32_t number, CPDate date);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

    // The template filled with the number and the date (out: 256 bytes).
    static StringPtr Fill(ConstStringPtr format, int32_t number, CPDate date, StringPtr out);

private:
    int32_t fNumber;
    CPDate fDate;
};
