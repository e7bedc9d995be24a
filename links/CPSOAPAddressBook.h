// The address book of a contact server reached through one SOAP operation:
// every operation is one request document (root "AB_Query") sent as the
// call's "query" text and one answer document (root "AB_Answer") read from
// its "answer" text. The book keeps no connection. Its entries, addresses
// and events save themselves through UpdateEntry, AddEntry, SaveAddress and
// AddEvent. The names the server uses for the book's codes are a table
// generated from links/tables/CPSOAPAddressBookWireNames.tsv.
#pragma once

#include "core/CPSOAPServer.h"
#include "links/CPAddressBook.h"
#include "storage/CPXMLWriterDocument.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

class CPStream;
class CPXMLNode;
class CPSOAPAddressBookEntry;
class CPSOAPAddressBookAddress;
class CPSOAPAddressBookEvent;
struct QLMExternLink;

enum class CPSOAPWireTable { EntryKind, EntryField, PhoneKind, EmailKind, AddressKind, AddressField, EventField };

struct CPSOAPWireName {
    uint32_t code;
    const char* name;
};

std::span<const CPSOAPWireName> CPSOAPGetWireNames(CPSOAPWireTable table);
// Null for a code outside the table.
const char* CPSOAPWireNameOf(CPSOAPWireTable table, uint32_t code);
// 0 for a name outside the table; loose ignores case and diacritics.
uint32_t CPSOAPCodeOfWireName(CPSOAPWireTable table, ConstStringPtr name, bool loose);

// The request document: root "AB_Query" with version, type and environment.
class CPSOAPAddressBookQuery : public CPXMLWriterDocument {
public:
    CPSOAPAddressBookQuery(CPStream& stream, const char* type);
};

// "identification" with "user" and "password" under the parent.
class CPSOAPAddressBookLogin : public CPXMLWriterNode {
public:
    CPSOAPAddressBookLogin(CPXMLWriterNode* parent, ConstStringPtr user, ConstStringPtr password);
};

class CPSOAPAddressBook : public CPAddressBook, public CPSOAPServer {
public:
    // The operation and the namespace the server publishes; the entry may set
    // them from the settings.
    static void SetServiceNames(std::string_view operation, std::string_view nameSpace);

    CPSOAPAddressBook(ConstStringPtr endpointURL, ConstStringPtr descriptionURL, ConstStringPtr serviceName,
                      ConstStringPtr user, ConstStringPtr password);

    uint32_t GetKind() override { return kCPAddressBookSOAP; }
    uint32_t GetEntryModel() override { return kCPAddressBookLinkedModel; }
    bool IsAvailable() override;
    bool Open(ConstStringPtr user, ConstStringPtr password) override;
    intptr_t CountEntries(uint32_t selector) override;
    bool GetEntryAt(uint32_t selector, intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry) override;
    bool GetEntry(CPAddressBookRef ref, CPAddressBookEntry*& out) override;
    bool NewEntry(uint32_t kind, CPAddressBookEntry*& out) override;
    bool RemoveEntry(CPAddressBookRef ref) override;
    bool SelectAll(uint32_t selector, CPAddressBookSelection*& out, intptr_t limit) override;
    bool FindEntries(uint32_t selector, uint32_t field, uint32_t comparison, ConstStringPtr text,
                     CPAddressBookSelection*& out, intptr_t limit) override;
    bool NewEvent(CPAddressBookEvent*& out) override;
    bool SetLink(CPAddressBookRef a, CPAddressBookRef b) override;
    bool TestLink(CPAddressBookRef a, CPAddressBookRef b) override;
    bool GetLinks(CPAddressBookRef ref, CPAddressBookSelection*& out) override;

    // Saves of the book's objects; on success the object holds the answer's element.
    bool UpdateEntry(CPAddressBookRef id, CPSOAPAddressBookEntry& entry);
    bool AddEntry(CPSOAPAddressBookEntry& entry);
    // mode 0 adds, 1 sets, 2 removes.
    bool SaveAddress(CPAddressBookRef id, CPSOAPAddressBookEntry& entry, CPSOAPAddressBookAddress& address,
                     int16_t mode);
    bool AddEvent(CPSOAPAddressBookEvent& event);

    ConstStringPtr GetUserName() const { return fUser; }

private:
    using Content = std::function<void(CPXMLWriterNode& operation)>;
    using Reader = std::function<bool(CPXMLNode& answer)>;
    // One request and its answer: the operation element named type holds
    // what content writes; reader gets the answer's root. alertUnreadable
    // tells an answer that does not parse.
    bool Exchange(const char* type, const char* result, bool login, const Content& content, const Reader& reader,
                  bool alertUnreadable = false);
    bool Search(const char* result, uint32_t selector, bool withPersons, bool withCompanies, intptr_t limit,
                const std::function<void(CPXMLWriterNode&)>& condition, const Reader& reader);
    bool ReadSelection(CPXMLNode& answer, CPAddressBookSelection*& out);

    Str255 fNamespacePrefix = {0};
    Str255 fNamespaceId = {0};
    Str255 fUser = {0};
    Str255 fPassword = {0};
};

// The server address of an external link read as [http:// or https://]host[:port]
// (a bare host goes over https), the endpoint "<scheme>://<host>[:port]/4DSOAP/"
// in endpoint; false for anything else (a user part, a path, a bad port).
bool CPExternLinkEndpoint(ConstStringPtr serverAddress, std::string& endpoint, std::string* description = nullptr);
// The credential store's item of a link's password: its endpoint and its user.
bool CPExternLinkCredentialKey(const QLMExternLink& link, std::string& server, std::string& login);

// A SOAP book for links of type 2 and 3; false (nothing built) for the
// others and for a server address CPExternLinkEndpoint refuses.
bool NewExternLinkAddressBook(const QLMExternLink& link, CPAddressBook*& out);
// Types 2 and 3: the user is the second parameter; the password is the
// credential store's, else the one older files keep scrambled in the record.
// In the store, the directory's own item comes first: under directoryStore
// (its company file's, QLMExternLinkStoreServer) and its name, where the
// directory's dialog puts it and whence it follows a renaming; then the
// server's and the user's.
bool GetExternLinkLogin(const QLMExternLink& link, StringPtr user, StringPtr password,
                        std::string_view directoryStore = {}, ConstStringPtr linkName = nullptr);
// Builds, checks and opens the book of the link; tells the user why it
// cannot ("Impossible d'accéder à ^1 !", "Impossible d'ouvrir ^1 !").
bool OpenExternLinkAddressBook(const QLMExternLink& link, ConstStringPtr linkName, CPAddressBook*& out,
                               std::string_view directoryStore = {});
