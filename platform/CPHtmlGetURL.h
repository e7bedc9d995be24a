// One HTTPS GET through libcurl: peer and host verified, redirects followed
// (to https only), 10 s to connect and 30 s in all. Safe to call from a
// worker thread. The address is never logged.
#pragma once

#include <string>

// caFile: a certificate authority file to trust instead of the system's
// (empty for the system's). False for any other scheme or any failure.
bool CPHtmlGetURL(const std::string& url, std::string& body, const std::string& caFile = {});
