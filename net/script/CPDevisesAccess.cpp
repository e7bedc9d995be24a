#include "net/script/CPDevisesAccess.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "net/CPSimpleScriptSource.h"
#include "storage/CPFileStream.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kCacheFolderName = "Quillmont Vuvudoreve";

} // namespace

StringPtr CPCleanCallbackText(ConstStringPtr value, StringPtr out)
{
    std::string text;
    for (const unsigned char c : CPPStringView(value))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' ||
            c == '.' || c == '/')
            text += char(c);
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    return CPSetPString(out, text);
}

bool CPGetScriptCacheFolder(CPFileSpec& folder)
{
    CPFileSpec caches;
    if (!CPGetCachesFolder(caches))
        return false;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(CPFileSpecToUTF8Path(caches)) / kCacheFolderName;
    std::filesystem::create_directories(path, error);
    return !error && CPUTF8PathToFileSpec(path.string(), folder);
}

CPFileLocation CPScriptCacheLocation(const CPFileLocation& location, ConstStringPtr name, const CPFileSpec* cacheFolder,
    int32_t age, const CPWebAccessOptions& options)
{
    if (!cacheFolder)
        return location;
    try {
        CPCheckScriptPlace(name);
        CPFileStream cached(*cacheFolder, name);
        const CPDate now = options.clock ? options.clock() : CPGetCurrentDate();
        const bool exists = cached.Exists();
        if (!exists || cached.GetModificationDate() + CPDate(age) < now) {
            try {
                CPSimpleScriptSource source(location, name, options.caFile);
                CPStream* stream = source.GetStream();
                if (!stream)
                    CPThrowScriptNotFound();
                stream->SetMarker(0, kCPFromStart);
                std::string bytes(stream->GetLength(), '\0');
                if (!bytes.empty())
                    stream->ReadBytes(bytes.data(), uint32_t(bytes.size()));
                cached.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
                if (!cached.IsOpen())
                    cached.Open(kCPReadWritePermission);
                cached.SetLength(0);
                if (!bytes.empty())
                    cached.WriteBytes(bytes.data(), uint32_t(bytes.size()));
                cached.Close();
            } catch (...) {
                // A failed renewal keeps the script already cached, with its date.
                if (!exists)
                    throw;
            }
        }
        return CPFileLocation(*cacheFolder);
    } catch (...) {
        return location;
    }
}

CPDevisesAccess::CPDevisesAccess(
    void* owner, const CPFileLocation& location, CPDevisesCallback callback, void* userData, StringPtr errorText)
    : CPWebAccess(owner, location), fCallback(callback), fUserData(userData), fErrorText(errorText)
{
}

bool CPDevisesAccess::OnCallback(const CPSimpleScriptCallBackParams& params)
{
    Str255 action = {0}, code = {0}, name = {0}, rate = {0}, date = {0}, message = {0};
    int32_t error = 0;
    for (uint32_t i = 1; i <= params.GetCount(); ++i) {
        CPSimpleScriptCallBackParam param;
        params.GetItem(i, param);
        const std::pair<const char*, StringPtr> cleaned[] = {
            {"ACTION", action}, {"CODE", code}, {"DEVISE", name}, {"COURS", rate}, {"DATE", date}};
        for (const auto& [word, field] : cleaned)
            if (CPIsLooseWord(param.name, word))
                CPCleanCallbackText(param.value, field);
        if (CPIsLooseWord(param.name, "ERREUR"))
            error = CPPStringToInt(param.value);
        else if (CPIsLooseWord(param.name, "MESSAGE"))
            CPCopyPString(param.value, message);
    }
    const std::string_view act = CPPStringView(action);
    if (act == "ERREUR")
        return CPReportScriptError(fErrorText, error, message);
    if (act != "DEVISE")
        return true;
    CPDate when = Now();
    double value = 0;
    if (code[0] == 3 && rate[0] > 0 && CPPStringToDateAt(date, when, false, Now()) && CPPStringToNumber(rate, value) &&
        fCallback)
        fCallback(fUserData, code, name, when, value);
    return false;
}

bool CPDevisesAccess::RunScript(const CPFileLocation& location, ConstStringPtr scriptName,
    const CPFileSpec* cacheFolder, int32_t cacheAge, ConstStringPtr referenceCurrency, CPDevisesCallback callback,
    void* userData, StringPtr errorText, CPWebView* browser, CPStream* trace, const CPWebAccessOptions& options)
{
    const CPFileLocation from = CPScriptCacheLocation(location, scriptName, cacheFolder, cacheAge, options);
    return CPRunCollectorJob(errorText, [&] {
        CPDevisesAccess runner(nullptr, from, callback, userData, errorText);
        runner.SetOptions(options);
        if (browser)
            runner.SetBrowser(browser);
        runner.SetTraceStream(trace);
        runner.SetDateVariables();
        runner.SetVariable(0, CPPString("DEVISE_REF"), referenceCurrency, 0);
        runner.RunScriptNamed(scriptName);
        return true;
    });
}
