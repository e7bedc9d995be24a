// The rules every HTTPS transfer of the program follows, for the platform's
// own libcurl callers: https only (redirects too), peer and host verified,
// 10 s to connect, no signals; caFile trusted instead of the system's.
#pragma once

#include <curl/curl.h>

#include <string>

void CPCurlInitOnce();
void CPCurlSetSecureRules(CURL* curl, const std::string& caFile, long maxRedirects);
