// Passwords kept outside the settings file: one item per server and login.
// The desktop's secret service (libsecret) keeps them; tests install the
// in-memory store. A password is never written to a log or the settings.
#pragma once

#include "core/CPSecretText.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

class CPCredentialStore {
public:
    virtual ~CPCredentialStore() = default;
    // False, password emptied, when there is no item.
    virtual bool FindPassword(std::string_view server, std::string_view login, CPSecretText& password) = 0;
    // Replaces the item of that server and login; false when it cannot be stored.
    virtual bool StorePassword(std::string_view server, std::string_view login, std::string_view password) = 0;
};

// The secret service of the desktop session, under the schema "org.quillmont.SMTP".
class CPSecretServiceStore : public CPCredentialStore {
public:
    bool FindPassword(std::string_view server, std::string_view login, CPSecretText& password) override;
    bool StorePassword(std::string_view server, std::string_view login, std::string_view password) override;
};

class CPMemoryCredentialStore : public CPCredentialStore {
public:
    bool FindPassword(std::string_view server, std::string_view login, CPSecretText& password) override;
    bool StorePassword(std::string_view server, std::string_view login, std::string_view password) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> fItems;
};

// The store the settings use (the secret service unless another was installed).
CPCredentialStore& CPGetCredentialStore();
// Installs a store (not owned; null goes back to the secret service); returns the previous one.
CPCredentialStore* CPSetCredentialStore(CPCredentialStore* store);

// No system mail account on this platform: always false.
bool CPGetSystemMailAccount(StringPtr server, int32_t& port, bool& authentication, StringPtr login,
                            CPSecretText& password);
