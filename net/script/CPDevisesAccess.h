// The currency-rate collector: runs the currency script (read from a cache
// of downloaded scripts renewed past its age) and hands each rate line,
// "CALLBACK" ACTION=DEVISE with CODE, DEVISE, COURS and DATE, to the
// caller. ACTION=ERREUR leaves its MESSAGE in the error text; any other
// action ends the run.
#pragma once

#include "net/script/CPWebAccess.h"

// Receives each rate: code (3 bytes), name, date, rate.
using CPDevisesCallback = bool (*)(void* userData, ConstStringPtr code, ConstStringPtr name, CPDate date, double rate);

// The folder of the cached scripts in the user's caches, made when missing.
bool CPGetScriptCacheFolder(CPFileSpec& folder);
// The location a run reads the named script from: the cache folder, where
// the script is fetched again when missing or older than age seconds (by its
// modification time); a failed renewal keeps the cached script and its
// date. Without a cache (or when nothing can be cached) the location given.
CPFileLocation CPScriptCacheLocation(const CPFileLocation& location, ConstStringPtr name, const CPFileSpec* cacheFolder,
    int32_t age, const CPWebAccessOptions& options);

class CPDevisesAccess : public CPWebAccess {
public:
    CPDevisesAccess(
        void* owner, const CPFileLocation& location, CPDevisesCallback callback, void* userData, StringPtr errorText);

    bool OnCallback(const CPSimpleScriptCallBackParams& params) override;

    // False, with the error's message in errorText, when the run raised.
    static bool RunScript(const CPFileLocation& location, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
        int32_t cacheAge, ConstStringPtr referenceCurrency, CPDevisesCallback callback, void* userData,
        StringPtr errorText, CPWebView* browser, CPStream* trace, const CPWebAccessOptions& options = {});

private:
    CPDevisesCallback fCallback;
    void* fUserData;
    StringPtr fErrorText;
};

// A call-back value kept to ASCII letters, digits, blanks, "," "." and "/",
// without blanks at its ends.
StringPtr CPCleanCallbackText(ConstStringPtr value, StringPtr out);
