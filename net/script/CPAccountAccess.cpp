#include "net/script/CPAccountAccess.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "net/script/CPDevisesAccess.h"

#include <cstring>

namespace {

StringPtr Keep(ConstStringPtr value, std::string_view kept, StringPtr out)
{
    std::string text;
    for (const char c : CPPStringView(value))
        if (kept.find(c) != std::string_view::npos)
            text += c;
    return CPSetPString(out, text);
}

void CopyCut(ConstStringPtr text, unsigned char* out, size_t size)
{
    const size_t count = std::min<size_t>(text[0], size - 1);
    out[0] = uint8_t(count);
    std::memcpy(out + 1, text + 1, count);
}

} // namespace

CPAccountAccess::CPAccountAccess(
    void* owner, const CPFileLocation& location, CPAccountCallback callback, void* userData, StringPtr errorText)
    : CPWebAccess(owner, location), fCallback(callback), fUserData(userData), fErrorText(errorText)
{
}

bool CPAccountAccess::OnCallback(const CPSimpleScriptCallBackParams& params)
{
    CPComptaReleveItem item;
    Str255 action = {0}, message = {0};
    int32_t error = 0;
    const CPDate now = Now();
    for (uint32_t i = 1; i <= params.GetCount(); ++i) {
        CPSimpleScriptCallBackParam param;
        params.GetItem(i, param);
        Str255 text, number, date;
        CPCleanCallbackText(param.value, text);
        Keep(param.value, "0123456789,-.", number);
        Keep(param.value, "0123456789/", date);
        if (CPIsLooseWord(param.name, "ACTION"))
            CPCopyPString(text, action);
        else if (CPIsLooseWord(param.name, "DATE")) {
            item.date = 0;
            CPPStringToDateAt(date, item.date, false, now);
            // Lines carry no year: a date to come is one of last year.
            if (item.date > now)
                item.date = CPSetYear(item.date, int16_t(CPGetYear(item.date) - 1));
        } else if (CPIsLooseWord(param.name, "LIBELLE"))
            CPCopyPString(text, item.label);
        else if (CPIsLooseWord(param.name, "DEVISE"))
            CopyCut(text, item.currency, sizeof(item.currency));
        else if (CPIsLooseWord(param.name, "MONTANT")) {
            item.amount = 0;
            CPPStringToNumber(number, item.amount);
        } else if (CPIsLooseWord(param.name, "EURO")) {
            item.euroAmount = 0;
            CPPStringToNumber(number, item.euroAmount);
        } else if (CPIsLooseWord(param.name, "NOPIECE"))
            CopyCut(text, item.pieceNumber, sizeof(item.pieceNumber));
        else if (CPIsLooseWord(param.name, "ERREUR"))
            error = CPPStringToInt(param.value);
        else if (CPIsLooseWord(param.name, "MESSAGE"))
            CPCopyPString(param.value, message);
    }
    const std::string_view act = CPPStringView(action);
    item.kind = act == "SOLD" ? 1 : act == "OPER" ? 2 : act == "ECCB" ? 3 : 0;
    if (act == "ERREUR")
        return CPReportScriptError(fErrorText, error, message);
    if (item.kind == 1 || item.label[0] > 0)
        return fCallback ? fCallback(fUserData, item) : false;
    return true;
}

bool CPAccountAccess::RunScript(const CPFileLocation& location, ConstStringPtr scriptName,
    const CPFileSpec* cacheFolder, int32_t cacheAge, const std::vector<std::pair<std::string, std::string>>& presets,
    CPAccountCallback callback, void* userData, StringPtr errorText, CPStream* trace, const CPWebAccessOptions& options)
{
    const CPFileLocation from = CPScriptCacheLocation(location, scriptName, cacheFolder, cacheAge, options);
    return CPRunCollectorJob(errorText, [&] {
        CPAccountAccess runner(nullptr, from, callback, userData, errorText);
        runner.SetOptions(options);
        runner.SetTraceStream(trace);
        runner.SetDateVariables();
        for (const auto& [name, value] : presets)
            runner.SetVariable(0, CPPString(name.c_str()), CPPString(value.c_str()), 0);
        runner.RunScriptNamed(scriptName);
        return true;
    });
}
