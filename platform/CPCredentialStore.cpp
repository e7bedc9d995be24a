#include "platform/CPCredentialStore.h"

#include <libsecret/secret.h>

namespace {

const SecretSchema* Schema()
{
    static const SecretSchema schema = {"org.quillmont.SMTP",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"login", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

CPCredentialStore* gInstalled = nullptr;

} // namespace

bool CPSecretServiceStore::FindPassword(std::string_view server, std::string_view login, CPSecretText& password)
{
    password.Clear();
    const std::string s(server), l(login);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "server", s.c_str(), "login", l.c_str(),
                                               nullptr);
    if (error)
        g_error_free(error);
    if (found == nullptr)
        return false;
    password.Assign(found);
    secret_password_free(found);
    return true;
}

bool CPSecretServiceStore::StorePassword(std::string_view server, std::string_view login, std::string_view password)
{
    const std::string s(server), l(login), label = "Quillmont SMTP " + s;
    std::string secret(password);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret.c_str(), nullptr, &error, "server", s.c_str(), "login",
                                                       l.c_str(), nullptr);
    CPWipeString(secret);
    if (error)
        g_error_free(error);
    return stored;
}

bool CPMemoryCredentialStore::FindPassword(std::string_view server, std::string_view login, CPSecretText& password)
{
    password.Clear();
    auto found = fItems.find({std::string(server), std::string(login)});
    if (found == fItems.end())
        return false;
    password.Assign(found->second);
    return true;
}

bool CPMemoryCredentialStore::StorePassword(std::string_view server, std::string_view login,
                                            std::string_view password)
{
    std::string& item = fItems[{std::string(server), std::string(login)}];
    CPWipeString(item);
    item = std::string(password);
    return true;
}

CPCredentialStore& CPGetCredentialStore()
{
    static CPSecretServiceStore secretService;
    return gInstalled ? *gInstalled : secretService;
}

CPCredentialStore* CPSetCredentialStore(CPCredentialStore* store)
{
    CPCredentialStore* previous = gInstalled;
    gInstalled = store;
    return previous;
}

bool CPGetSystemMailAccount(StringPtr server, int32_t& port, bool& authentication, StringPtr login,
                            CPSecretText& password)
{
    server[0] = 0;
    login[0] = 0;
    port = 25;
    authentication = false;
    password.Clear();
    return false;
}
