// The securities web access an account updates its quotes through: it runs
// the application's securities script, downloaded again into the cache
// folder when the cached copy is older than the maximum age.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

class CPStream;
class CPWebView;
class QLMCompte;

class QLMStockExchangeAccess {
public:
    virtual ~QLMStockExchangeAccess() = default;
    // The script receives both codes (with and without leading zeros) and
    // answers the quote, or the error text (256 bytes) on failure.
    virtual bool GetQuote(ConstStringPtr scriptLocation, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
                          int32_t maxAgeSeconds, bool firstAccess, ConstStringPtr sicovam, ConstStringPtr isin,
                          double& quote, StringPtr error, CPStream* log) = 0;
    // The security's information from the web; false with the error text
    // (256 bytes), empty when the access can give none.
    virtual bool GetTitreInfos(QLMCompte& /*compte*/, ResID /*titre*/, ConstStringPtr /*sicovam*/,
                               ConstStringPtr /*isin*/, StringPtr error)
    {
        error[0] = 0;
        return false;
    }
    // The security's quote page shown in the web view by the script; false
    // with the error text (256 bytes), empty when the access can show none.
    virtual bool ShowQuotePage(ConstStringPtr /*scriptLocation*/, ConstStringPtr /*scriptName*/,
                               const CPFileSpec* /*cacheFolder*/, int32_t /*maxAgeSeconds*/,
                               ConstStringPtr /*sicovam*/, ConstStringPtr /*isin*/, CPWebView& /*view*/,
                               StringPtr error)
    {
        error[0] = 0;
        return false;
    }
};

// Installs the access (not owned; null removes it); returns the previous one.
// With none, every update fails with no text.
QLMStockExchangeAccess* QLMSetStockExchangeAccess(QLMStockExchangeAccess* access);
QLMStockExchangeAccess* QLMGetStockExchangeAccess();
