#include "platform/CPContactCards.h"

#include "core/CPAtomicFile.h"
#include "platform/CPDesktopStore.h"

#include <libebook/libebook.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// --- The folder

CPContactCardFolder::CPContactCardFolder(const CPFileSpec& folder) : fFolder(folder) {}

std::string CPContactCardFolder::GetName() const { return CPFileSpecToUTF8Path(fFolder); }

bool CPContactCardFolder::ReadAll(std::vector<CPContactCard>& out)
{
    out.clear();
    std::error_code error;
    const fs::path folder = CPFileSpecToUTF8Path(fFolder);
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        fError = "le dossier " + folder.string() + " est introuvable";
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.is_regular_file(error) && Lower(item.path().extension().string()) == ".vcf")
            files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        if (const std::optional<std::string> text = CPReadWholeFile(file.string()))
            out.push_back({file.string(), *text});
    return true;
}

bool CPContactCardFolder::Write(CPContactCard& card, std::string_view uid)
{
    if (card.key.empty()) {
        // The UID names the file: characters that could leave the folder become "_".
        std::string name;
        for (char c : uid)
            name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ? c : '_';
        if (name.empty() || name[0] == '.')
            name = "_" + name;
        card.key = (fs::path(CPFileSpecToUTF8Path(fFolder)) / (name + ".vcf")).string();
    }
    if (CPWriteFileAtomically(card.key, card.text))
        return true;
    fError = "le fichier " + card.key + " ne peut être écrit";
    return false;
}

bool CPContactCardFolder::Remove(const CPContactCard& card)
{
    std::error_code error;
    return card.key.empty() || fs::remove(card.key, error) || !fs::exists(card.key, error);
}

std::string CPContactCardFolder::StableUIDFor(const CPContactCard& card) const
{
    return fs::path(card.key).stem().string();
}

// --- The desktop's address book

std::unique_ptr<CPDesktopContactCards> CPDesktopContactCards::Connect(CPDesktopStore& store, std::string& error)
{
    ESource* source = store.RefDefaultAddressBook();
    if (!source) {
        error = "le bureau n'a pas de carnet d'adresses";
        return nullptr;
    }
    const std::string name = e_source_get_display_name(source) ? e_source_get_display_name(source) : "";
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* failure = nullptr;
    EClient* client = nullptr;
    int waited = 0;
    // -1: a local book is there at once, it has no server to wait for.
    do
        client = e_book_client_connect_sync(source, -1, deadline.Get(), &failure);
    while (!client && CPDesktopStore::TryAgainForNewSource(failure, waited, deadline));
    g_object_unref(source);
    if (!client) {
        error = CPDesktopStore::TakeError(failure, &deadline);
        return nullptr;
    }
    return std::unique_ptr<CPDesktopContactCards>(new CPDesktopContactCards(E_BOOK_CLIENT(client), name));
}

CPDesktopContactCards::~CPDesktopContactCards()
{
    CPDesktopScope scope;
    g_object_unref(fClient);
}

bool CPDesktopContactCards::ReadAll(std::vector<CPContactCard>& out)
{
    out.clear();
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* error = nullptr;
    GSList* contacts = nullptr;
    if (!e_book_client_get_contacts_sync(fClient, "", &contacts, deadline.Get(), &error)) {
        fError = CPDesktopStore::TakeError(error, &deadline);
        return false;
    }
    if (error)
        g_error_free(error);
    for (GSList* item = contacts; item; item = item->next) {
        EContact* contact = E_CONTACT(item->data);
        const char* uid = static_cast<const char*>(e_contact_get_const(contact, E_CONTACT_UID));
        gchar* text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
        if (uid && text)
            out.push_back({uid, text});
        g_free(text);
    }
    g_slist_free_full(contacts, g_object_unref);
    // The store's order is its own: by UID, the same from one reading to the next.
    std::sort(out.begin(), out.end(), [](const CPContactCard& a, const CPContactCard& b) { return a.key < b.key; });
    return true;
}

bool CPDesktopContactCards::Write(CPContactCard& card, std::string_view)
{
    EContact* contact = e_contact_new_from_vcard(card.text.c_str());
    if (!contact) {
        fError = "la fiche n'est pas une carte de contact";
        return false;
    }
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* error = nullptr;
    bool stored = false;
    if (card.key.empty()) {
        gchar* uid = nullptr;
        stored = e_book_client_add_contact_sync(fClient, contact, E_BOOK_OPERATION_FLAG_NONE, &uid, deadline.Get(),
                                                &error);
        // A card brought in before keeps its place: it is changed instead.
        if (!stored && g_error_matches(error, E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_ID_ALREADY_EXISTS)) {
            g_clear_error(&error);
            stored = e_book_client_modify_contact_sync(fClient, contact, E_BOOK_OPERATION_FLAG_NONE, deadline.Get(),
                                                       &error);
            if (stored)
                card.key = static_cast<const char*>(e_contact_get_const(contact, E_CONTACT_UID));
        } else if (stored && uid) {
            card.key = uid;
        }
        g_free(uid);
    } else {
        stored = e_book_client_modify_contact_sync(fClient, contact, E_BOOK_OPERATION_FLAG_NONE, deadline.Get(),
                                                   &error);
    }
    g_object_unref(contact);
    if (!stored) {
        fError = CPDesktopStore::TakeError(error, &deadline);
        return false;
    }
    if (error)
        g_error_free(error);
    return true;
}

bool CPDesktopContactCards::Remove(const CPContactCard& card)
{
    if (card.key.empty())
        return true;
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* error = nullptr;
    if (!e_book_client_remove_contact_by_uid_sync(fClient, card.key.c_str(), E_BOOK_OPERATION_FLAG_NONE,
                                                  deadline.Get(), &error)) {
        // One another program removed first is gone all the same.
        if (g_error_matches(error, E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_NOT_FOUND)) {
            g_error_free(error);
            return true;
        }
        fError = CPDesktopStore::TakeError(error, &deadline);
        return false;
    }
    if (error)
        g_error_free(error);
    return true;
}
