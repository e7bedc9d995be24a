/*
 * Runs one blocking POST through CPHttpTransfer and reports whether an answer came back. The
 * handle and JSON variants only build a body and pass it to CPPostData, which fills the request,
 * logs the outcome and decodes the answer if asked. A 500 counts as an answer just as a 200 does,
 * so a caller who must tell them apart asks for the status in the options.
 */
#include "platform/CPPostData.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "platform/CPHttpTransfer.h"

#include <nlohmann/json.hpp>

#include <syslog.h>

void CPSystemLog(const std::string& line) { ::syslog(LOG_USER | LOG_NOTICE, "%s", line.c_str()); }

bool CPPostData(ConstStringPtr address, const std::string* body, nlohmann::json* outAnswer,
                const CPPostOptions& options)
{
    CPHttpRequest request;
    request.method = "POST";
    request.url = CPMacRomanBytesToUTF8(CPPStringView(address));
    request.caFile = options.caFile;
    // Cleared before the first return, so an empty address doesn't leave an earlier call's status
    // behind.
    if (options.status)
        *options.status = 0;
    if (request.url.empty())
        return false;
    // Null and empty differ: a pointer to an empty string still sends a length of 0.
    if (body) {
        request.fields.emplace_back("Content-Length", std::to_string(body->size()));
        request.body = *body;
    }
    const CPHttpResult result = CPHttpTransfer(request);
    if (options.status)
        *options.status = result.responded ? result.status : 0;
    if (result.responded) {
        CPSystemLog("Response : " + result.body);
        if (outAnswer) {
            // With exceptions off, bad JSON comes back as a discarded value.
            nlohmann::json answer = nlohmann::json::parse(result.body, nullptr, false);
            if (!answer.is_discarded())
                *outAnswer = std::move(answer);
        }
        return true;
    }
    if (result.errorCode != 0)
        CPSystemLog(result.errorDomain + " " + std::to_string(result.errorCode) + " " + result.errorDescription + " " +
                    CPHttpLogAddress(request.url));
    return false;
}

bool CPPostHandle(ConstStringPtr address, Handle data, nlohmann::json* outAnswer, const CPPostOptions& options)
{
    const std::string body = data ? std::string(*data, CPGetHandleSize(data)) : std::string();
    return CPPostData(address, &body, outAnswer, options);
}

bool CPPostJSONObject(ConstStringPtr address, const nlohmann::json& object, nlohmann::json* outAnswer,
                      const CPPostOptions& options)
{
    std::string body;
    try {
        // Throws when a string in the object isn't valid UTF-8.
        body = object.dump();
    } catch (const nlohmann::json::exception&) {
        return CPPostData(address, nullptr, outAnswer, options);
    }
    return CPPostData(address, &body, outAnswer, options);
}
