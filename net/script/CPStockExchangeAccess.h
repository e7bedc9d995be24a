// The securities collector: runs the quote script, which answers through the
// variables RATE or ERROR, and the information script, which shows pages
// with BROWSER. Both see the security's codes as SICOVAM, SICOVAM-NLZ (no
// leading zeros), ISIN, CODE and CODE-NLZ (the ISIN when there is one). The
// program's entry makes it the accounts' quote access.
#pragma once

#include "net/script/CPWebAccess.h"

class CPStockExchangeAccess : public CPWebAccess {
public:
    CPStockExchangeAccess(void* owner, const CPFileLocation& location) : CPWebAccess(owner, location) { }

    // True when the script gave a rate; false with the script's ERROR (or
    // the run's error, or nothing) in errorText.
    static bool GetQuote(const CPFileLocation& location, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
        int32_t cacheAge, bool first, ConstStringPtr code, ConstStringPtr isin, double& rate, StringPtr errorText,
        CPStream* trace, const CPWebAccessOptions& options = {});
    // False when the script set ERROR or the run failed.
    static bool ShowInfo(const CPFileLocation& location, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
        int32_t cacheAge, ConstStringPtr code, ConstStringPtr isin, StringPtr errorText, CPWebView* browser,
        CPStream* trace, const CPWebAccessOptions& options = {});

    // The variables of a security's codes, in scope 0.
    void SetCodeVariables(ConstStringPtr code, ConstStringPtr isin);
};
