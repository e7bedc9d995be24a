// The securities web access an account updates its quotes through: it runs
// the application's securities script, downloaded again into the cache
// folder when the cached copy is older than the maximum age.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

class CPStream;
class CPWebView;

class QLMStockExchangeAccess {
public:
    virtual ~QLMStockExchangeAccess() = default;
    // The script receives both codes (with and without leading zeros) and
    // answers the quote, or the error text (256 bytes) on failure.
    virtual bool GetQuote(ConstStringPtr scriptLocation, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
                          int32_t maxAgeSeconds, bool firstAccess, ConstStringPtr sicovam, ConstStringPtr isin,
                          double& quote, StringPtr error, CPStream* log) = 0;
    // Runs a securities script for the page it shows about the security: in the web view when
    // one is given, else through the desktop. False with the error text (256 bytes), empty when
    // the access can show none. The account's portfolio pane shows the quote script's page, the
    // information commands the information script's. Both runs write their trace into log when
    // one is given.
    virtual bool GetTitreInfos(ConstStringPtr /*scriptLocation*/, ConstStringPtr /*scriptName*/,
                               const CPFileSpec* /*cacheFolder*/, int32_t /*maxAgeSeconds*/,
                               ConstStringPtr /*sicovam*/, ConstStringPtr /*isin*/, CPWebView* /*view*/,
                               StringPtr error, CPStream* /*log*/)
    {
        error[0] = 0;
        return false;
    }
};

// Installs the access (not owned; null removes it); returns the previous one.
// With none, every update fails with no text.
QLMStockExchangeAccess* QLMSetStockExchangeAccess(QLMStockExchangeAccess* access);
QLMStockExchangeAccess* QLMGetStockExchangeAccess();
