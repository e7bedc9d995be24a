/*
 * Talks to a remote address book over SOAP and builds such books from external link records. A
 * method that needs the server passes Exchange a function that writes the request's content and
 * another that reads the answer; Exchange wraps the first in an AB_Query document, makes the call,
 * checks for faults and hands the AB_Answer element to the second. The user and password kept in
 * the book go into requests that ask for a login, so Open must set them before those are made. The
 * link functions check the server address, look up the password, ping the server, and only then
 * open the book.
 */
#include "links/CPSOAPAddressBook.h"

#include "core/CPASCIIText.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPTickCount.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "links/CPSOAPAddressBookEntry.h"
#include "links/QLMDesktopLinks.h"
#include "platform/CPCredentialStore.h"
#include "records/UserTiersRecords.h"
#include "storage/CPHandleStream.h"
#include "storage/CPXMLDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

using Node = std::unique_ptr<CPXMLNode>;

// Mac Roman: 0x8E is "é".
constexpr const char* kUnreadableAnswer = "Impossible de comprendre la r\x8Eponse en provenance du serveur !";

// Shared by the books of the process. A book copies the namespace when it is constructed but reads
// the operation at each exchange, so a later SetServiceNames changes the operation of existing
// books and not their namespace.
std::string gOperation = "AddressBook";
std::string gNamespace = "http://www.4d.com/namespace/default";

// Writer elements belong to their parent, which deletes them.
CPXMLWriterNode* Element(CPXMLWriterNode& parent, const char* name)
{
    return new CPXMLWriterNode(&parent, name, true, true);
}

void Value(CPXMLWriterNode& parent, const char* name, ConstStringPtr text)
{
    // The pointer is dropped on purpose: construction attaches the value to its parent.
    new CPXMLWriterValue(&parent, name, text, true, true);
}

// Plain C strings also land here, because const char* converts to std::string and not to
// ConstStringPtr; they are therefore never mistaken for length-prefixed text.
void Value(CPXMLWriterNode& parent, const char* name, const std::string& text)
{
    Value(parent, name, CPPString(text.c_str()));
}

void Attribute(CPXMLWriterTag& tag, const char* name, const std::string& value)
{
    new CPXMLWriterAttribute(&tag, CPPString(name), CPPString(value.c_str()), true, true);
}

// A code without a row gives an empty name instead of null, since callers build a std::string from
// the result and that is undefined for a null pointer.
const char* WireName(CPSOAPWireTable table, uint32_t code)
{
    const char* name = CPSOAPWireNameOf(table, code);
    return name ? name : "";
}

// Writes one property element per recorded change, in the order of the list. The table decides how
// a code is named, so the same code may go out under different names for an entry, an address or
// an event.
void Properties(CPXMLWriterNode& parent, const CPSOAPAddressBookChanges& changes, CPSOAPWireTable table)
{
    for (uint32_t i = 1; i <= changes.GetCount(); ++i) {
        CPSOAPAddressBookChange change;
        changes.GetItem(i, change);
        CPXMLWriterNode* property = Element(parent, "property");
        Value(*property, "name", WireName(table, change.code));
        Value(*property, "value", change.value);
    }
}

// Phones and e-mail addresses; a creation leaves out those without a value.
template <class Item, class Field>
void Values(CPXMLWriterNode& parent, const char* element, const CPArray_T<Item>& items, CPSOAPWireTable kinds,
            Field value, bool skipEmpty)
{
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        Item item;
        items.GetItem(i, item);
        // Byte 0 is the length, so 0 means an empty text. Updates pass skipEmpty as false, and a
        // phone whose number was emptied is still sent, with an empty value.
        if (skipEmpty && (item.*value)[0] == 0)
            continue;
        CPXMLWriterNode* node = Element(parent, element);
        Value(*node, "type", WireName(kinds, item.kind));
        Value(*node, "name", item.name);
        Value(*node, "value", item.*value);
    }
}

// Copies the child into a document of its own, because the answer's tree is destroyed when
// Exchange returns and the objects built from it live longer.
bool ChildDocument(CPXMLNode& parent, const char* name, std::unique_ptr<CPXMLDocument>& out)
{
    Node child;
    return parent.FindChild(CPPString(name), child) && child->CopyAsDocument(out);
}

// The reading of a save's answer: the object takes the answer's entry element.
template <class Saved>
std::function<bool(CPXMLNode&)> TakeEntry(Saved& saved)
{
    // Capturing by reference is sound only because the reader runs inside Exchange, while the
    // saved object is still in the caller's hands. Without an entry element the object keeps its
    // state and the save fails.
    return [&saved](CPXMLNode& answer) {
        std::unique_ptr<CPXMLDocument> copy;
        if (!ChildDocument(answer, "entry", copy))
            return false;
        saved.TakeSaved(std::move(copy));
        return true;
    };
}

// An entry's changes, phones and e-mail addresses; a creation leaves out empty values.
void EntryContent(CPXMLWriterNode& parent, const CPSOAPAddressBookEntry& entry, bool skipEmpty)
{
    Properties(parent, entry.GetChanges(), CPSOAPWireTable::EntryField);
    Values(parent, "phone", entry.GetPhones(), CPSOAPWireTable::PhoneKind, &CPSOAPAddressBookPhone::number, skipEmpty);
    Values(parent, "email", entry.GetEmails(), CPSOAPWireTable::EmailKind, &CPSOAPAddressBookEmail::address,
           skipEmpty);
}

// Walks the attributes from 1 and compares names byte for byte, so case counts. The value is left
// untouched when nothing matches.
bool ExactAttribute(CPXMLNode& node, std::string_view name, std::string& value)
{
    for (int32_t i = 1; i <= node.CountAttributes(); ++i) {
        Str255 own = {0}, text = {0};
        if (node.GetAttributeAt(i, own, text) && CPPStringView(own) == name) {
            value = std::string(CPPStringView(text));
            return true;
        }
    }
    return false;
}

int64_t Integer(std::string_view text)
{
    // The copy supplies the terminating zero that strtoll needs and a string_view lacks. Text that
    // does not start with a number gives 0, and trailing characters are ignored: "42x" gives 42.
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

// kCPABAll satisfies this test and the next one, so asking for everything produces two queries,
// one for each kind.
bool PersonsOf(uint32_t selector) { return selector == kCPABPerson || selector == kCPABAll; }
bool CompaniesOf(uint32_t selector) { return selector == kCPABCompany || selector == kCPABAll; }

} // namespace

// --- Wire names

const char* CPSOAPWireNameOf(CPSOAPWireTable table, uint32_t code)
{
    // The first row with the code wins; null tells the caller that the table has no name for it.
    for (const CPSOAPWireName& row : CPSOAPGetWireNames(table))
        if (row.code == code)
            return row.name;
    return nullptr;
}

// The reverse lookup. The exact comparison works on bytes, while the loose one goes through
// CPEqualPStringsEx; 0 means that no row matched.
uint32_t CPSOAPCodeOfWireName(CPSOAPWireTable table, ConstStringPtr name, bool loose)
{
    for (const CPSOAPWireName& row : CPSOAPGetWireNames(table)) {
        const CPPString wire(row.name);
        if (loose ? CPEqualPStringsEx(wire, name, false, false) : CPPStringView(wire) == CPPStringView(name))
            return row.code;
    }
    return 0;
}

// --- Request writers

CPSOAPAddressBookQuery::CPSOAPAddressBookQuery(CPStream& stream, const char* type)
    : CPXMLWriterDocument(stream, "AB_Query")
{
    Attribute(*this, "version", "1.0");
    Attribute(*this, "type", type);
    Attribute(*this, "environment", "mac");
}

CPSOAPAddressBookLogin::CPSOAPAddressBookLogin(CPXMLWriterNode* parent, ConstStringPtr user, ConstStringPtr password)
    : CPXMLWriterNode(parent, "identification", true, false)
{
    Value(*this, "user", user);
    Value(*this, "password", password);
}

// --- The book

void CPSOAPAddressBook::SetServiceNames(std::string_view operation, std::string_view nameSpace)
{
    // An empty argument keeps the current name, so either one can be changed alone.
    if (!operation.empty())
        gOperation = std::string(operation);
    if (!nameSpace.empty())
        gNamespace = std::string(nameSpace);
}

// The port name is derived from the service name: "KR_WebServices" gives "KR_WebServicesPort". The
// namespace is taken from the shared setting here, once for the base class and once for the action
// that Exchange builds. A null user or password is kept as an empty text.
CPSOAPAddressBook::CPSOAPAddressBook(ConstStringPtr endpointURL, ConstStringPtr descriptionURL,
                                     ConstStringPtr serviceName, ConstStringPtr user, ConstStringPtr password)
    : CPSOAPServer(serviceName, CPPString(gNamespace.c_str()), endpointURL,
                   CPPString((std::string(CPPStringView(serviceName)) + "Port").c_str()))
{
    (void)descriptionURL;
    CPSetPString(fNamespacePrefix, "soap_AB");
    CPSetPString(fNamespaceId, gNamespace);
    CPCopyPString(user ? user : CPPString(""), fUser);
    CPCopyPString(password ? password : CPPString(""), fPassword);
}

// Runs one complete request. It fails on a failed call, a fault, a missing or unreadable answer, a
// missing AB_Answer element, or a reader that returns false. Content and reader are called before
// it returns, so callers may capture their locals by reference.
bool CPSOAPAddressBook::Exchange(const char* type, const char* result, bool login, const Content& content,
                                 const Reader& reader, bool alertUnreadable)
{
    // With the default operation the method is "soap_AB:AddressBook"; the action is the namespace,
    // a "#" and the same operation.
    const std::string methodName = std::string(CPPStringView(fNamespacePrefix)) + ":" + gOperation;
    const std::string action = std::string(CPPStringView(fNamespaceId)) + "#" + gOperation;
    CPSOAPMethod method(CPPString(methodName.c_str()), CPPString(action.c_str()));
    CPSOAPAnswer answer;
    {
        CPHandleStream stream;
        {
            CPSOAPAddressBookQuery query(stream, type);
            if (result != nullptr)
                Attribute(query, "result", result);
            // Held here instead of by its parent, unlike the other elements. It is declared after
            // the query so that it is destroyed first, and outside the if so that it still exists
            // when Write runs.
            std::unique_ptr<CPSOAPAddressBookLogin> identification;
            if (login)
                identification = std::make_unique<CPSOAPAddressBookLogin>(&query, fUser, fPassword);
            // The type serves twice, as an attribute of AB_Query and as the name of the element
            // that receives the content: a "search" request holds a search element.
            content(*Element(query, type));
            query.Write();
        }
        // The handle is taken only after the inner block has written the query and destroyed its
        // writer tree.
        method.AddParameter(CPPString("query"), stream.GetHandle());
    }
    if (!Call(method, answer))
        return false;
    int16_t code = 0;
    // A fault ends the exchange whether or not it carries a text; the text only decides whether
    // the user sees an alert.
    if (answer.IsFault(code)) {
        Str255 text = {0};
        if (answer.GetFaultText(text))
            CPShowErrorAlert(code, text);
        return false;
    }
    Handle bytes = nullptr;
    if (!answer.GetParameter(CPPString("answer"), bytes))
        return false;
    // Declared before the document, so the bytes are released after the document that was built on
    // them.
    CPStackHandle owned(bytes);
    CPXMLDocument document(bytes, false);
    if (!document.IsValid()) {
        if (alertUnreadable)
            CPShowAlert(CPPString(kUnreadableAnswer));
        return false;
    }
    Node root;
    // The root belongs to this call, so a reader must copy whatever it wants to keep.
    return document.FindChild(CPPString("AB_Answer"), root) && reader(*root);
}

bool CPSOAPAddressBook::IsAvailable()
{
    // The tick count acts as a token: the server must send the same number back, so a stale or
    // unrelated answer does not pass. It is narrowed to 32 bits before it is sent, and the
    // comparison uses that same narrowed value. No login is included.
    const int32_t ticks = int32_t(CPTickCount());
    return Exchange(
        "ping", nullptr, false, [&](CPXMLWriterNode& ping) { Value(ping, "test", std::to_string(ticks)); },
        [&](CPXMLNode& answer) {
            Str255 text = {0};
            return answer.GetChildText(CPPString("ping"), text) && Integer(CPPStringView(text)) == ticks;
        });
}

// A null text keeps what the constructor or an earlier call stored, while an empty one replaces
// it. Nothing is sent, so true does not mean that the server accepts the login; later exchanges
// carry it.
bool CPSOAPAddressBook::Open(ConstStringPtr user, ConstStringPtr password)
{
    if (user != nullptr)
        CPCopyPString(user, fUser);
    if (password != nullptr)
        CPCopyPString(password, fPassword);
    return true;
}

// Writes one query element for each wanted kind, each with its own copy of the limit and
// condition; the limit thus applies per kind. A limit of 0 leaves the attribute out. The selector
// itself is not used, since the two flags already express it.
bool CPSOAPAddressBook::Search(const char* result, uint32_t, bool withPersons, bool withCompanies, intptr_t limit,
                               const std::function<void(CPXMLWriterNode&)>& condition, const Reader& reader)
{
    return Exchange(
        "search", result, true,
        [&](CPXMLWriterNode& search) {
            for (const char* kind : {"person", "company"}) {
                // The first letter tells the two names apart: 'p' for person, otherwise company.
                if (!(kind[0] == 'p' ? withPersons : withCompanies))
                    continue;
                CPXMLWriterNode* query = Element(search, "query");
                Attribute(*query, "kind", kind);
                if (limit != 0)
                    Attribute(*query, "limit", std::to_string(limit));
                if (condition)
                    condition(*query);
            }
        },
        reader, condition != nullptr);
}

intptr_t CPSOAPAddressBook::CountEntries(uint32_t selector)
{
    intptr_t count = 0;
    const bool ok = Search("count", selector, PersonsOf(selector), CompaniesOf(selector), 0, nullptr,
                           [&](CPXMLNode& answer) {
                               Node counts;
                               // An answer without counts is a success with a total of 0.
                               if (!answer.FindChild(CPPString("count"), counts))
                                   return true;
                               int32_t n = 0;
                               // The number is added only if it was read, so a missing count adds
                               // nothing. With 12 persons and 3 companies, kCPABAll gives 15 and
                               // kCPABPerson gives 12.
                               if (PersonsOf(selector) && counts->GetChildInteger(CPPString("person"), n))
                                   count += n;
                               if (CompaniesOf(selector) && counts->GetChildInteger(CPPString("company"), n))
                                   count += n;
                               return true;
                           });
    // A failed exchange also gives 0, so callers cannot tell it from an empty book.
    return ok ? count : 0;
}

bool CPSOAPAddressBook::GetEntryAt(uint32_t selector, intptr_t index, CPAddressBookRef& ref,
                                   CPAddressBookEntry** entry)
{
    const char* kind = selector == kCPABAll ? "all" : selector == kCPABPerson ? "person"
                                                  : selector == kCPABCompany ? "company"
                                                                             : "";
    return Exchange(
        "get", "entry", true,
        [&](CPXMLWriterNode& get) {
            Value(get, "kind", kind);
            Value(get, "index", std::to_string(index));
        },
        [&](CPXMLNode& answer) {
            Node element;
            std::string id;
            // The id is required even when the caller wants the whole entry, because it becomes
            // the reference.
            if (!answer.FindChild(CPPString("entry"), element) || !ExactAttribute(*element, "id", id))
                return false;
            ref = CPAddressBookRef(Integer(id));
            if (entry != nullptr) {
                std::unique_ptr<CPXMLDocument> copy;
                if (!element->CopyAsDocument(copy))
                    return false;
                *entry = new CPSOAPAddressBookEntry(*this, std::move(copy));
            }
            return true;
        });
}

bool CPSOAPAddressBook::GetEntry(CPAddressBookRef ref, CPAddressBookEntry*& out)
{
    // Cleared first, so that a failed exchange leaves null and not a stale pointer.
    out = nullptr;
    return Exchange(
        "get", "entry", true, [&](CPXMLWriterNode& get) { Value(get, "id", std::to_string(ref)); },
        [&](CPXMLNode& answer) {
            std::unique_ptr<CPXMLDocument> copy;
            if (!ChildDocument(answer, "entry", copy))
                return false;
            out = new CPSOAPAddressBookEntry(*this, std::move(copy));
            return true;
        });
}

bool CPSOAPAddressBook::NewEntry(uint32_t kind, CPAddressBookEntry*& out)
{
    // Nothing is sent at this point: the server learns of the entry through AddEntry.
    out = new CPSOAPAddressBookEntry(*this, kind);
    return true;
}

// Any AB_Answer without a fault counts as success; its content is not examined.
bool CPSOAPAddressBook::RemoveEntry(CPAddressBookRef ref)
{
    return Exchange(
        "remove", nullptr, true, [&](CPXMLWriterNode& remove) { Value(remove, "id", std::to_string(ref)); },
        [](CPXMLNode&) { return true; });
}

// Shared by the requests that return a list. The selection takes its own copy of the entries
// element, and out is set only once that copy exists.
bool CPSOAPAddressBook::ReadSelection(CPXMLNode& answer, CPAddressBookSelection*& out)
{
    std::unique_ptr<CPXMLDocument> copy;
    if (!ChildDocument(answer, "entries", copy))
        return false;
    out = new CPSOAPAddressBookSelection(*this, std::move(copy));
    return true;
}

bool CPSOAPAddressBook::SelectAll(uint32_t selector, CPAddressBookSelection*& out, intptr_t limit)
{
    out = nullptr;
    return Search("entries", selector, PersonsOf(selector), CompaniesOf(selector), limit, nullptr,
                  [&](CPXMLNode& answer) { return ReadSelection(answer, out); });
}

bool CPSOAPAddressBook::FindEntries(uint32_t selector, uint32_t field, uint32_t comparison, ConstStringPtr text,
                                    CPAddressBookSelection*& out, intptr_t limit)
{
    out = nullptr;
    // Tested here instead of through PersonsOf and CompaniesOf, which do not accept
    // kCPABPersonsAndCompanies.
    const bool both = selector == kCPABAll || selector == kCPABPersonsAndCompanies;
    // An unknown comparison gives null, and the comparison element is then left out of the
    // condition.
    const char* compare = comparison == kCPABEqual        ? "equal"
                          : comparison == kCPABBeginsWith ? "beginswith"
                          : comparison == kCPABContains   ? "contains"
                          : comparison == kCPABEndsWith   ? "endswith"
                                                          : nullptr;
    return Search(
        "entries", selector, both || selector == kCPABPerson, both || selector == kCPABCompany, limit,
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode* condition = Element(query, "condition");
            Value(*condition, "property", WireName(CPSOAPWireTable::EntryField, field));
            Value(*condition, "value", text ? text : CPPString(""));
            if (compare != nullptr)
                Value(*condition, "comparison", compare);
        },
        [&](CPXMLNode& answer) { return ReadSelection(answer, out); });
}

bool CPSOAPAddressBook::NewEvent(CPAddressBookEvent*& out)
{
    out = new CPSOAPAddressBookEvent(*this);
    return true;
}

namespace {
// The "link" element of set and test: its action and the two ids.
std::function<void(CPXMLWriterNode&)> LinkPair(const char* action, CPAddressBookRef a, CPAddressBookRef b)
{
    // Captures by value because the returned function outlives the parameters of LinkPair; the
    // action must be a string literal or live as long as the function.
    return [=](CPXMLWriterNode& link) {
        Attribute(link, "action", action);
        Value(link, "id1", std::to_string(a));
        Value(link, "id2", std::to_string(b));
    };
}
} // namespace

bool CPSOAPAddressBook::SetLink(CPAddressBookRef a, CPAddressBookRef b)
{
    return Exchange("link", nullptr, true, LinkPair("set", a, b), [](CPXMLNode&) { return true; });
}

bool CPSOAPAddressBook::TestLink(CPAddressBookRef a, CPAddressBookRef b)
{
    return Exchange(
        "link", nullptr, true, LinkPair("test", a, b),
        [](CPXMLNode& answer) {
            Str255 text = {0};
            // Only an exact "yes" counts as linked. A failed exchange gives false as well, just
            // like a missing link.
            return answer.GetChildText(CPPString("link"), text) && CPPStringView(text) == "yes";
        });
}

bool CPSOAPAddressBook::GetLinks(CPAddressBookRef ref, CPAddressBookSelection*& out)
{
    out = nullptr;
    return Exchange(
        "link", "entries", true,
        [&](CPXMLWriterNode& link) {
            // Takes a single "id", where set and test take "id1" and "id2", and the answer is read
            // as a selection.
            Attribute(link, "action", "get");
            Value(link, "id", std::to_string(ref));
        },
        [&](CPXMLNode& answer) { return ReadSelection(answer, out); });
}

// Sends the recorded field changes along with the full phone and e-mail lists. Emptied values are
// included, and the entry is then refreshed from the answer.
bool CPSOAPAddressBook::UpdateEntry(CPAddressBookRef id, CPSOAPAddressBookEntry& entry)
{
    return Exchange(
        "set", nullptr, true,
        [&](CPXMLWriterNode& set) {
            Value(set, "id", std::to_string(id));
            EntryContent(set, entry, false);
        },
        TakeEntry(entry));
}

bool CPSOAPAddressBook::AddEntry(CPSOAPAddressBookEntry& entry)
{
    return Exchange(
        "add", "entry", true,
        [&](CPXMLWriterNode& add) {
            // The kind is sent because a new entry has no id yet; empty phones and e-mail
            // addresses are left out.
            Value(add, "kind", WireName(CPSOAPWireTable::EntryKind, entry.GetStoredKind()));
            EntryContent(add, entry, true);
        },
        TakeEntry(entry));
}

// Mode 0 adds, 1 sets and any other value removes. The answer is a whole entry, so both the entry
// and the address are refreshed from it.
bool CPSOAPAddressBook::SaveAddress(CPAddressBookRef id, CPSOAPAddressBookEntry& entry,
                                    CPSOAPAddressBookAddress& address, int16_t mode)
{
    Str255 name = {0};
    address.GetName(name);
    // The name and kind are copied up front because they are used twice: to tell the server which
    // address is meant, and to find that address again in the answer.
    const std::string sentName(CPPStringView(name));
    const std::string sentKind = WireName(CPSOAPWireTable::AddressKind, address.GetAddressKind());
    return Exchange(
        "set", nullptr, true,
        [&](CPXMLWriterNode& set) {
            Value(set, "id", std::to_string(id));
            CPXMLWriterNode* element = Element(set, "address");
            Attribute(*element, "action", mode == 0 ? "add" : mode == 1 ? "set" : "remove");
            Attribute(*element, "name", sentName);
            Attribute(*element, "type", sentKind);
            Properties(*element, address.GetChanges(), CPSOAPWireTable::AddressField);
        },
        [&](CPXMLNode& answer) {
            std::unique_ptr<CPXMLDocument> copy;
            if (!ChildDocument(answer, "entry", copy))
                return false;
            // The entry takes the answer before the address is looked for, so it is up to date
            // even when the search below finds nothing.
            entry.TakeSaved(std::move(copy));
            Node saved;
            if (!entry.GetDocument()->FindChild(CPPString("entry"), saved))
                return false;
            const CPPString addressName("address");
            for (int32_t i = 1; i <= saved->CountChildrenNamedOfKind(kCPXMLElementKind, addressName); ++i) {
                Node element;
                std::string n, t;
                // Name and type must both match, since a home and a work address may share a name.
                // If several match, the first is taken.
                if (saved->GetChildNamedOfKind(kCPXMLElementKind, addressName, i, element) &&
                    ExactAttribute(*element, "name", n) && ExactAttribute(*element, "type", t) && n == sentName &&
                    t == sentKind) {
                    std::unique_ptr<CPXMLDocument> own;
                    if (!element->CopyAsDocument(own))
                        return false;
                    address.TakeSaved(std::move(own));
                    return true;
                }
            }
            return false;
        });
}

bool CPSOAPAddressBook::AddEvent(CPSOAPAddressBookEvent& event)
{
    return Exchange(
        "add", nullptr, true,
        [&](CPXMLWriterNode& add) {
            // An event uses the same "add" request as an entry, told apart by this kind, and its
            // answer also comes back in an entry element.
            Value(add, "kind", "event");
            Properties(add, event.GetChanges(), CPSOAPWireTable::EventField);
        },
        TakeEntry(event));
}

// --- External links

bool CPExternLinkEndpoint(ConstStringPtr serverAddress, std::string& endpoint, std::string* description)
{
    // Accepts host or host:port, with an optional http or https prefix in any case; https is
    // assumed without one. "host:8080" becomes an https endpoint on port 8080 that ends in
    // "/4DSOAP/". The outputs are written only once every check has passed.
    std::string_view text = CPPStringView(serverAddress);
    std::string scheme = "https";
    const auto startsWith = [&](std::string_view prefix) { return CPStartsWithASCIINoCase(text, prefix); };
    if (startsWith("http://")) {
        scheme = "http";
        text.remove_prefix(7);
    } else if (startsWith("https://")) {
        text.remove_prefix(8);
    }
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text.
    const std::string_view host = text.substr(0, colon);
    if (host.empty() || host.front() == '-' || host.front() == '.' || host.back() == '-')
        return false;
    // Only ASCII-style host characters pass, so a path, a user name or a bracketed numeric address
    // is refused here.
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        // At most five digits keep the value at or below 99999, so the sum cannot overflow; the
        // range check then refuses 0 and 65536 but accepts 65535.
        if (port.empty() || port.size() > 5)
            return false;
        long value = 0;
        for (const char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535)
            return false;
    }
    // The text still holds the port, so it carries over into both addresses.
    const std::string base = scheme + "://" + std::string(text);
    endpoint = base + "/4DSOAP/";
    if (description)
        *description = base + "/4DWSDL/";
    return true;
}

namespace {
// Types 2 and 3 are the ones this SOAP book serves; the functions below refuse other types before
// they read the parameters.
bool IsServerLink(const QLMExternLink& link)
{
    const uint8_t type = link.Get(QLMExternLink::type);
    return type == 2 || type == 3;
}
} // namespace

bool CPExternLinkCredentialKey(const QLMExternLink& link, std::string& server, std::string& login)
{
    if (!IsServerLink(link) || !CPExternLinkEndpoint(link.Text(QLMExternLink::param1), server))
        return false;
    login = CPPStringToUTF8String(link.Text(QLMExternLink::param2));
    return true;
}

bool NewExternLinkAddressBook(const QLMExternLink& link, CPAddressBook*& out)
{
    out = nullptr;
    std::string endpoint, description;
    if (!IsServerLink(link) || !CPExternLinkEndpoint(link.Text(QLMExternLink::param1), endpoint, &description))
        return false;
    Str255 service;
    // Type 2 uses a fixed service name, while type 3 takes it from the record.
    if (link.Get(QLMExternLink::type) == 2)
        CPSetPString(service, "KR_WebServices");
    else
        CPCopyPString(link.Text(QLMExternLink::param2), service);
    out = new CPSOAPAddressBook(CPPString(endpoint.c_str()), CPPString(description.c_str()), service,
                                link.Text(QLMExternLink::param3), link.Text(QLMExternLink::param4));
    return true;
}

// Looks for the password in three places and stops at the first that has it: the directory's own
// store under the link's name, the store item for the endpoint and login, then the record itself.
// True means that the link is of a server type, not that a password was found. An empty store name
// or a null link name skips the first place.
bool GetExternLinkLogin(const QLMExternLink& link, StringPtr user, StringPtr password,
                        std::string_view directoryStore, ConstStringPtr linkName)
{
    if (!IsServerLink(link))
        return false;
    CPCopyPString(link.Text(QLMExternLink::param2), user);
    password[0] = 0;
    std::string server, login;
    CPSecretText secret;
    // An emptied item is what a renamed or deleted directory leaves: none.
    if (!directoryStore.empty() && linkName &&
        CPGetCredentialStore().FindPassword(directoryStore, CPPStringToUTF8String(linkName), secret) &&
        !secret.View().empty()) {
        CPUTF8StringToPString(secret.View(), password);
        return true;
    }
    if (CPExternLinkCredentialKey(link, server, login) && CPGetCredentialStore().FindPassword(server, login, secret)) {
        CPUTF8StringToPString(secret.View(), password);
        return true;
    }
    // Files written before the store keep the password scrambled in the record.
    CPUnscramblePString(link.Text(QLMExternLink::password), link.Get(QLMExternLink::crypt), password);
    return true;
}

// Builds the book, fetches the login, pings the server and then opens the book, in that order. For
// a server link each failure shows its alert and leaves out null; another type of link returns
// false without one.
bool OpenExternLinkAddressBook(const QLMExternLink& link, ConstStringPtr linkName, CPAddressBook*& out,
                               std::string_view directoryStore)
{
    out = nullptr;
    if (!IsServerLink(link))
        return false;
    const auto alert = [&](int16_t item) { QLMShowLinkAlert(item, linkName); };
    CPAddressBook* book = nullptr;
    if (!NewExternLinkAddressBook(link, book)) {
        // A server address that is not [http(s)://]host[:port] is never reached.
        alert(kQLMLinkCannotReach);
        return false;
    }
    // Takes ownership at once, so the early returns below delete the book.
    std::unique_ptr<CPAddressBook> owned(book);
    Str255 user = {0}, password = {0};
    if (!GetExternLinkLogin(link, user, password, directoryStore, linkName))
        user[0] = password[0] = 0;
    if (!owned->IsAvailable()) {
        alert(kQLMLinkCannotReach);
        return false;
    }
    // Both texts are non-null, so they replace the user and password that the constructor took
    // from the record, even when they are empty.
    const bool opened = owned->Open(user, password);
    std::fill(std::begin(password), std::end(password), 0);
    if (!opened) {
        alert(kQLMLinkCannotOpen);
        return false;
    }
    // Ownership passes to the caller only after the book has opened.
    out = owned.release();
    return true;
}
