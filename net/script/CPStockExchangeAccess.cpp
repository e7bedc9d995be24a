#include "net/script/CPStockExchangeAccess.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "net/script/CPDevisesAccess.h"

namespace {

// Runs the script with the codes set; answers whether ERROR is absent.
template <class Prepare>
bool RunSecurityScript(const CPFileLocation& location, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
    int32_t cacheAge, ConstStringPtr code, ConstStringPtr isin, StringPtr errorText, CPStream* trace,
    const CPWebAccessOptions& options, Prepare&& prepare, double* rate)
{
    if (errorText)
        errorText[0] = 0;
    const CPFileLocation from = CPScriptCacheLocation(location, scriptName, cacheFolder, cacheAge, options);
    return CPRunCollectorJob(errorText, [&] {
        CPStockExchangeAccess runner(nullptr, from);
        runner.SetOptions(options);
        runner.SetTraceStream(trace);
        runner.SetDateVariables();
        prepare(runner);
        runner.SetCodeVariables(code, isin);
        runner.RunScriptNamed(scriptName);
        Str255 value;
        uint64_t scope = 0;
        if (rate && runner.GetVariable(CPPString("RATE"), scope, value, 0)) {
            std::string digits;
            for (const char c : CPPStringView(value))
                if ((c >= '0' && c <= '9') || c == '.' || c == ',')
                    digits += c;
            CPSetPString(value, digits);
            *rate = 0;
            CPPStringToNumber(value, *rate);
            return true;
        }
        if (runner.GetVariable(CPPString("ERROR"), scope, value, 0)) {
            if (errorText)
                CPCopyPString(value, errorText);
            return false;
        }
        return rate == nullptr;
    });
}

} // namespace

void CPStockExchangeAccess::SetCodeVariables(ConstStringPtr code, ConstStringPtr isin)
{
    std::string_view plain = CPPStringView(code);
    while (!plain.empty() && plain.front() == '0')
        plain.remove_prefix(1);
    Str255 noZeros;
    CPSetPString(noZeros, plain);
    const bool withIsin = isin[0] > 0;
    SetVariable(0, CPPString("SICOVAM"), code, 0);
    SetVariable(0, CPPString("SICOVAM-NLZ"), noZeros, 0);
    SetVariable(0, CPPString("ISIN"), isin, 0);
    SetVariable(0, CPPString("CODE"), withIsin ? isin : code, 0);
    SetVariable(0, CPPString("CODE-NLZ"), withIsin ? isin : noZeros, 0);
}

bool CPStockExchangeAccess::GetQuote(const CPFileLocation& location, ConstStringPtr scriptName,
    const CPFileSpec* cacheFolder, int32_t cacheAge, bool first, ConstStringPtr code, ConstStringPtr isin, double& rate,
    StringPtr errorText, CPStream* trace, const CPWebAccessOptions& options)
{
    return RunSecurityScript(
        location, scriptName, cacheFolder, cacheAge, code, isin, errorText, trace, options,
        [first](CPStockExchangeAccess& runner) {
            runner.SetVariable(0, CPPString("START"), CPPString(first ? "FIRST" : "ALL"), 0);
        },
        &rate);
}

bool CPStockExchangeAccess::ShowInfo(const CPFileLocation& location, ConstStringPtr scriptName,
    const CPFileSpec* cacheFolder, int32_t cacheAge, ConstStringPtr code, ConstStringPtr isin, StringPtr errorText,
    CPWebView* browser, CPStream* trace, const CPWebAccessOptions& options)
{
    return RunSecurityScript(
        location, scriptName, cacheFolder, cacheAge, code, isin, errorText, trace, options,
        [browser](CPStockExchangeAccess& runner) {
            if (browser)
                runner.SetBrowser(browser);
        },
        nullptr);
}
