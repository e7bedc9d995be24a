// The online shop's orders fetched page after page over verified HTTPS and
// stored as invoices of the group, each order once: the settings' next order
// id moves past every order stored, and a page that brings nothing new ends
// the import. The records orders are filed under (client, categories,
// articles, VAT rates, payment modes) are found by name or created.
#pragma once

#include "core/CPTypes.h"

#include <functional>
#include <string>

class QLMUserFactures;
class QLMUserPreferences;
struct QLMUserSiteMarchandPrefs;

// One GET: true with the body (possibly empty) on success.
using QLMShopFetch = std::function<bool(const std::string& url, std::string& body)>;

// The shop's access key: the credential store's item of the site, else the
// one older files keep in the settings (out: 256 bytes).
StringPtr QLMGetShopKey(const QLMUserSiteMarchandPrefs& settings, StringPtr key);
// Keeps the key in the credential store and out of the settings; false when
// the store refuses it (the settings keep it then).
bool QLMStoreShopKey(QLMUserSiteMarchandPrefs& settings, ConstStringPtr key);

// The page's address: the site, the order path, the key and the start
// parameter, percent-encoded.
std::string QLMShopOrdersURL(const QLMUserSiteMarchandPrefs& settings, ConstStringPtr key);

// Imports what the settings ask for; problems are told by alerts. With a
// module, each invoice is booked through its update step. fetch: null for
// CPHtmlGetURL with the system's authorities.
void QLMImportShopOrders(QLMUserPreferences& group, QLMUserSiteMarchandPrefs& settings, QLMUserFactures* module,
                         const QLMShopFetch& fetch = {});
// The group's settings read (a key they hold moved to the credential
// store), imported, written back.
void QLMImportGroupShopOrders(QLMUserPreferences& group, QLMUserFactures* module, const QLMShopFetch& fetch = {});
