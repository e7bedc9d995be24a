// A synchronous HTTPS POST whose answer may be decoded as JSON, and its two
// body builders. Whatever the HTTP status, an answer counts; a failure is
// written to the system log with the address cut before its query, so that
// an access key in it never reaches the log.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

// A certificate authority file trusted instead of the system's (empty for the system's).
struct CPPostOptions {
    std::string caFile;
    // When given, receives the answer's HTTP status (0 without an answer).
    long* status = nullptr;
};

// Without a body no "Content-Length" is sent. The answer, when asked, is left
// as it was when the data is no JSON. True when an answer came back.
bool CPPostData(ConstStringPtr address, const std::string* body, nlohmann::json* outAnswer,
                const CPPostOptions& options = {});
// Posts a copy of all the handle's bytes.
bool CPPostHandle(ConstStringPtr address, Handle data, nlohmann::json* outAnswer, const CPPostOptions& options = {});
// Posts the object's JSON text; one that cannot be encoded goes without a body.
bool CPPostJSONObject(ConstStringPtr address, const nlohmann::json& object, nlohmann::json* outAnswer,
                      const CPPostOptions& options = {});

// One diagnostic line for the system log, never shown to the user.
void CPSystemLog(const std::string& line);
