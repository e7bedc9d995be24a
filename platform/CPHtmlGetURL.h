// One HTTPS GET or POST through libcurl: peer and host verified, redirects
// followed (to https only), 10 s to connect and 30 s in all. Safe to call
// from a worker thread. Neither the address nor a body is ever logged.
#pragma once

#include <string>
#include <string_view>

// The only addresses these calls reach: "https://" then the rest, as typed.
bool CPIsHttpsURL(std::string_view url);

// caFile: a certificate authority file to trust instead of the system's
// (empty for the system's). False for any other scheme or any failure.
bool CPHtmlGetURL(const std::string& url, std::string& body, const std::string& caFile = {});
// A form body sent with its Content-Length. error gets the failure's
// description (the transfer's or the reply's status), never the address or
// the body.
bool CPHtmlPostURL(const std::string& url, std::string_view body, std::string& error,
                   const std::string& caFile = {});
