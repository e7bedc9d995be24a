/*
 * Reads contact data out of the server's XML answers and collects field changes until a save sends
 * them. A selection cuts an entry out of its list as a document of its own, and an entry cuts out
 * its addresses the same way, so each object reads from its own copy. Setting a field records it
 * in a change list; Save hands the object to the book, and TakeSaved swaps in the new element and
 * empties that list. An entry or address without a document is a new one, which Save adds instead
 * of updating. Phones and e-mails are edited in arrays filled once, when the entry is built from a
 * document. Indexes start at 1.
 */
#include "links/CPSOAPAddressBookEntry.h"

#include "core/CPPString.h"
#include "links/CPSOAPAddressBook.h"

#include <cstdlib>
#include <string>

namespace {

using Node = std::unique_ptr<CPXMLNode>;

// The null test lets an unsaved object, which has no document, go through the same readers as a
// saved one: its document lookups answer false, its counts and its reference 0.
bool RootNamed(CPXMLDocument* document, const char* name, Node& out)
{
    return document != nullptr && document->FindChild(CPPString(name), out);
}

// Attributes named exactly (the reader's own lookup ignores case).
bool ExactAttribute(CPXMLNode& node, std::string_view name, StringPtr value)
{
    // Attributes are numbered from 1, and the name must match byte for byte, so "ID" is not taken
    // for "id".
    for (int32_t i = 1; i <= node.CountAttributes(); ++i) {
        Str255 own = {0};
        if (node.GetAttributeAt(i, own, value) && CPPStringView(own) == name)
            return true;
    }
    // The loop passes value to each GetAttributeAt call, so another attribute's text may be left
    // in it; callers get an empty string with the false.
    value[0] = 0;
    return false;
}

// 0 stands for "no reference": no document, another root or no "id" attribute. Entries and events
// share this, since both keep an element named "entry".
CPAddressBookRef IdOf(CPXMLDocument* document)
{
    Node entry;
    Str255 id = {0};
    if (!RootNamed(document, "entry", entry) || !ExactAttribute(*entry, "id", id))
        return 0;
    // A Str255 has its length in front and no closing zero, so the text passes through a
    // std::string before strtoll reads it as decimal. An id of "42" gives 42; text that does not
    // start with a number gives 0.
    return CPAddressBookRef(std::strtoll(std::string(CPPStringView(id)).c_str(), nullptr, 10));
}

// The child of the element named by the code's wire name.
bool ChildField(CPXMLDocument* document, const char* root, CPSOAPWireTable table, uint32_t code, StringPtr out)
{
    // The table answers null for a code it does not hold, so the name is tested before a CPPString
    // is made from it.
    const char* name = CPSOAPWireNameOf(table, code);
    Node element;
    if (name == nullptr || !RootNamed(document, root, element))
        return false;
    return element->GetChildText(CPPString(name), out);
}

// Answers the value set but not yet saved for this code; false leaves out untouched, and the
// caller goes on to the document.
bool PendingField(const CPSOAPAddressBookChanges& changes, uint32_t code, StringPtr out)
{
    // MatchCode makes the search go by the code, so the probe carries no text.
    uint32_t index = 0;
    if (!changes.FindItem(CPSOAPAddressBookChange(code, nullptr), nullptr, &CPSOAPAddressBookChange::MatchCode, &index))
        return false;
    CPSOAPAddressBookChange change;
    changes.GetItem(index, change);
    CPCopyPString(change.value, out);
    return true;
}

// A change of a code the table names replaces the one of the same code in
// place, else goes last.
bool RecordChange(CPSOAPAddressBookChanges& changes, CPSOAPWireTable table, uint32_t code, ConstStringPtr text)
{
    // A code without a wire name is refused here, so SetField answers false at once and the list
    // holds nothing the request could not name.
    if (CPSOAPWireNameOf(table, code) == nullptr)
        return false;
    const CPSOAPAddressBookChange change(code, text);
    uint32_t index = 0;
    if (changes.FindItem(change, nullptr, &CPSOAPAddressBookChange::MatchCode, &index))
        changes.SetItem(index, change);
    else
        changes.AddItem(change);
    return true;
}

// The range test comes before the casts to uint32_t at the callers: an index of -1 would otherwise
// turn into 4294967295.
template <class Item>
bool InRange(const CPArray_T<Item>& items, intptr_t index)
{
    return index >= 1 && index <= intptr_t(items.GetCount());
}

// A phone's number and an e-mail's address.
inline ConstStringPtr ValueOf(const CPSOAPAddressBookPhone& phone) { return phone.number; }
inline ConstStringPtr ValueOf(const CPSOAPAddressBookEmail& email) { return email.address; }

// Out of range, the three outputs stay as they were. The ValueOf overload picks the number of a
// phone or the address of an e-mail, which lets one template serve both arrays.
template <class Item>
bool GetValueAt(const CPArray_T<Item>& items, intptr_t index, uint32_t& kind, StringPtr label, StringPtr value)
{
    if (!InRange(items, index))
        return false;
    Item item;
    items.GetItem(uint32_t(index), item);
    kind = item.kind;
    CPCopyPString(item.name, label);
    CPCopyPString(ValueOf(item), value);
    return true;
}

template <class Item>
bool SetValueAt(CPArray_T<Item>& items, intptr_t index, const Item& item)
{
    if (!InRange(items, index))
        return false;
    items.SetItem(uint32_t(index), item);
    return true;
}

template <class Item>
bool RemoveValueAt(CPArray_T<Item>& items, intptr_t index)
{
    if (!InRange(items, index))
        return false;
    items.RemoveItemAt(uint32_t(index));
    return true;
}

} // namespace

// --- Selection

CPSOAPAddressBookSelection::CPSOAPAddressBookSelection(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookSelection(book), fSOAPBook(book), fDocument(std::move(document))
{
}

// Counts the direct "entry" elements under the root. A null document or another root counts as an
// empty selection, not as a failure.
intptr_t CPSOAPAddressBookSelection::CountEntries()
{
    Node entries;
    return RootNamed(fDocument.get(), "entries", entries) ? entries->CountChildrenNamedOfKind(kCPXMLElementKind,
                                                                                             CPPString("entry"))
                                                          : 0;
}

// The entry must carry an "id" attribute, else the answer is false and ref stays untouched.
bool CPSOAPAddressBookSelection::GetEntryAt(intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry)
{
    Node entries, element;
    Str255 id = {0};
    if (!RootNamed(fDocument.get(), "entries", entries) ||
        !entries->GetChildNamedOfKind(kCPXMLElementKind, CPPString("entry"), int32_t(index), element) ||
        !ExactAttribute(*element, "id", id))
        return false;
    ref = CPAddressBookRef(std::strtoll(std::string(CPPStringView(id)).c_str(), nullptr, 10));
    // A caller that needs just the reference passes null and saves the copy. The entry gets its
    // own document, so it does not read from the selection's and can outlive it. If the copy
    // fails, ref is already set but the answer is false.
    if (entry != nullptr) {
        std::unique_ptr<CPXMLDocument> copy;
        if (!element->CopyAsDocument(copy))
            return false;
        *entry = new CPSOAPAddressBookEntry(fSOAPBook, std::move(copy));
    }
    return true;
}

// --- Entry

CPSOAPAddressBookEntry::CPSOAPAddressBookEntry(CPSOAPAddressBook& book, uint32_t kind)
    : CPAddressBookEntry(book), fSOAPBook(book), fKind(kind)
{
}

// GetKind is called here for its effect on fKind, which GetStoredKind returns without looking at
// the document. The document must be in place before it and before LoadPhonesAndEmails, since both
// read from it.
CPSOAPAddressBookEntry::CPSOAPAddressBookEntry(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookEntry(book), fSOAPBook(book), fDocument(std::move(document))
{
    fKind = 0;
    GetKind();
    LoadPhonesAndEmails();
}

CPAddressBookRef CPSOAPAddressBookEntry::GetReference() { return IdOf(fDocument.get()); }

// A new entry has no document and keeps the kind given to its constructor. With a document the
// attribute is read at each call and refreshes fKind; a kind name outside the table gives 0.
uint32_t CPSOAPAddressBookEntry::GetKind()
{
    Node entry;
    Str255 kind = {0};
    if (RootNamed(fDocument.get(), "entry", entry) && ExactAttribute(*entry, "kind", kind))
        fKind = CPSOAPCodeOfWireName(CPSOAPWireTable::EntryKind, kind, false);
    return fKind;
}

bool CPSOAPAddressBookEntry::GetField(uint32_t code, StringPtr out)
{
    // Postal code and city are search properties: sent, never read back.
    if (code == kCPABZip || code == kCPABCity)
        return false;
    // Waiting changes come first, so a field just set reads back its new value before Save.
    if (PendingField(fChanges, code, out))
        return true;
    return ChildField(fDocument.get(), "entry", CPSOAPWireTable::EntryField, code, out);
}

bool CPSOAPAddressBookEntry::SetField(uint32_t code, ConstStringPtr text)
{
    return RecordChange(fChanges, CPSOAPWireTable::EntryField, code, text);
}

// The document tells a stored entry from a new one. Once AddEntry has succeeded the entry holds
// the answer's element, so the next Save updates it rather than adding it twice.
bool CPSOAPAddressBookEntry::Save()
{
    return fDocument ? fSOAPBook.UpdateEntry(GetReference(), *this) : fSOAPBook.AddEntry(*this);
}

// Counts what the entry's document holds. An address made by NewAddress does not enter that
// document, so it is not counted here.
intptr_t CPSOAPAddressBookEntry::CountAddresses()
{
    Node entry;
    return RootNamed(fDocument.get(), "entry", entry)
               ? entry->CountChildrenNamedOfKind(kCPXMLElementKind, CPPString("address"))
               : 0;
}

// The address works on a copy of its element: setting its fields leaves this entry's document as
// it was.
bool CPSOAPAddressBookEntry::GetAddressAt(intptr_t index, CPAddressBookAddress*& out)
{
    out = nullptr;
    Node entry, element;
    std::unique_ptr<CPXMLDocument> copy;
    if (!RootNamed(fDocument.get(), "entry", entry) ||
        !entry->GetChildNamedOfKind(kCPXMLElementKind, CPPString("address"), int32_t(index), element) ||
        !element->CopyAsDocument(copy))
        return false;
    out = new CPSOAPAddressBookAddress(fSOAPBook, *this, std::move(copy));
    return true;
}

// The first address whose attribute equals the value wins; one without the attribute is passed
// over. A failed copy ends the search with false instead of trying the next address.
bool CPSOAPAddressBookEntry::FindAddress(const char* attribute, ConstStringPtr value, CPAddressBookAddress*& out)
{
    out = nullptr;
    Node entry;
    if (!RootNamed(fDocument.get(), "entry", entry))
        return false;
    const CPPString addressName("address");
    const int32_t count = entry->CountChildrenNamedOfKind(kCPXMLElementKind, addressName);
    for (int32_t i = 1; i <= count; ++i) {
        Node element;
        Str255 own = {0};
        if (!entry->GetChildNamedOfKind(kCPXMLElementKind, addressName, i, element) ||
            !ExactAttribute(*element, attribute, own) || !CPEqualPStringsEx(own, value, false, false))
            continue;
        std::unique_ptr<CPXMLDocument> copy;
        if (!element->CopyAsDocument(copy))
            return false;
        out = new CPSOAPAddressBookAddress(fSOAPBook, *this, std::move(copy));
        return true;
    }
    return false;
}

// The kind is searched by its wire name in the "type" attribute, so a kind the table lacks finds
// nothing.
bool CPSOAPAddressBookEntry::FindAddressOfKind(uint32_t kind, CPAddressBookAddress*& out)
{
    const char* name = CPSOAPWireNameOf(CPSOAPWireTable::AddressKind, kind);
    if (name == nullptr) {
        out = nullptr;
        return false;
    }
    return FindAddress("type", CPPString(name), out);
}

bool CPSOAPAddressBookEntry::FindAddressByName(ConstStringPtr name, CPAddressBookAddress*& out)
{
    return FindAddress("name", name, out);
}

// Nothing is sent and the kind is not checked here; the address exists in memory until its own
// Save.
bool CPSOAPAddressBookEntry::NewAddress(uint32_t kind, CPAddressBookAddress*& out)
{
    out = new CPSOAPAddressBookAddress(fSOAPBook, *this, kind);
    return true;
}

bool CPSOAPAddressBookEntry::GetPhoneAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr number)
{
    return GetValueAt(fPhones, index, kind, label, number);
}

// Phone edits stay in fPhones, which the book reads through GetPhones; they do not pass through
// the change list.
bool CPSOAPAddressBookEntry::SetPhoneAt(intptr_t index, uint32_t kind, ConstStringPtr label, ConstStringPtr number)
{
    return SetValueAt(fPhones, index, CPSOAPAddressBookPhone(kind, label, number));
}

bool CPSOAPAddressBookEntry::AddPhone(uint32_t kind, ConstStringPtr label, ConstStringPtr number)
{
    fPhones.AddItem(CPSOAPAddressBookPhone(kind, label, number));
    return true;
}

bool CPSOAPAddressBookEntry::RemovePhoneAt(intptr_t index) { return RemoveValueAt(fPhones, index); }

bool CPSOAPAddressBookEntry::GetEmailAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr address)
{
    return GetValueAt(fEmails, index, kind, label, address);
}

bool CPSOAPAddressBookEntry::SetEmailAt(intptr_t index, uint32_t kind, ConstStringPtr label, ConstStringPtr address)
{
    return SetValueAt(fEmails, index, CPSOAPAddressBookEmail(kind, label, address));
}

bool CPSOAPAddressBookEntry::AddEmail(uint32_t kind, ConstStringPtr label, ConstStringPtr address)
{
    fEmails.AddItem(CPSOAPAddressBookEmail(kind, label, address));
    return true;
}

bool CPSOAPAddressBookEntry::RemoveEmailAt(intptr_t index) { return RemoveValueAt(fEmails, index); }

// To be called once the server has accepted the save, because the waiting changes are dropped. The
// phone and e-mail arrays are not reloaded and keep their contents.
void CPSOAPAddressBookEntry::TakeSaved(std::unique_ptr<CPXMLDocument> document)
{
    fDocument = std::move(document);
    fChanges.RemoveAllItems();
}

void CPSOAPAddressBookEntry::LoadPhonesAndEmails()
{
    fPhones.RemoveAllItems();
    fEmails.RemoveAllItems();
    Node entry;
    if (!RootNamed(fDocument.get(), "entry", entry))
        return;
    // Phones and e-mail addresses: kind and label in attributes, the value in a child.
    const auto load = [&](const char* element, const char* valueName, CPSOAPWireTable kinds, auto& items, auto make) {
        const CPPString name(element);
        const int32_t count = entry->CountChildrenNamedOfKind(kCPXMLElementKind, name);
        for (int32_t i = 1; i <= count; ++i) {
            Node node;
            if (!entry->GetChildNamedOfKind(kCPXMLElementKind, name, i, node))
                continue;
            Str255 kind = {0}, label = {0}, value = {0};
            // An element without its value child is skipped, so an index in the array can be lower
            // than the element's position in the document.
            if (!node->GetChildText(CPPString(valueName), value))
                continue;
            // The kind is looked up loosely, unlike the entry's and address's own kinds; a missing
            // or unknown one gives 0 and the item is still kept.
            const uint32_t code = node->GetAttribute(CPPString("kind"), kind)
                                      ? CPSOAPCodeOfWireName(kinds, kind, true)
                                      : 0;
            node->GetAttribute(CPPString("name"), label);
            items.AddItem(make(code, label, value));
        }
    };
    load("phone", "number", CPSOAPWireTable::PhoneKind, fPhones,
         [](uint32_t k, ConstStringPtr l, ConstStringPtr v) { return CPSOAPAddressBookPhone(k, l, v); });
    load("email", "address", CPSOAPWireTable::EmailKind, fEmails,
         [](uint32_t k, ConstStringPtr l, ConstStringPtr v) { return CPSOAPAddressBookEmail(k, l, v); });
}

// --- Address

CPSOAPAddressBookAddress::CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                                                   uint32_t kind)
    : CPAddressBookAddress(book, entry), fSOAPBook(book), fSOAPEntry(entry), fKind(kind)
{
}

// The kind comes from the "type" attribute and stays 0 when there is none.
CPSOAPAddressBookAddress::CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                                                   std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookAddress(book, entry), fSOAPBook(book), fSOAPEntry(entry), fDocument(std::move(document))
{
    Node address;
    Str255 type = {0};
    if (RootNamed(fDocument.get(), "address", address) && ExactAttribute(*address, "type", type))
        fKind = CPSOAPCodeOfWireName(CPSOAPWireTable::AddressKind, type, false);
}

bool CPSOAPAddressBookAddress::GetField(uint32_t code, StringPtr out)
{
    // The type is an attribute, not a child element; GetAddressKind answers it.
    if (code == kCPABType)
        return false;
    return ChildField(fDocument.get(), "address", CPSOAPWireTable::AddressField, code, out);
}

bool CPSOAPAddressBookAddress::SetField(uint32_t code, ConstStringPtr text)
{
    return RecordChange(fChanges, CPSOAPWireTable::AddressField, code, text);
}

// Mode 1 sets a stored address, 0 adds a new one. The entry's reference is read at this moment and
// is 0 while the entry has no document, so a new entry is saved before its addresses.
bool CPSOAPAddressBookAddress::Save()
{
    return fSOAPBook.SaveAddress(fSOAPEntry.GetReference(), fSOAPEntry, *this, fDocument ? 1 : 0);
}

StringPtr CPSOAPAddressBookAddress::GetName(StringPtr out) const
{
    Node address;
    // ExactAttribute empties out when it fails, but RootNamed never touches it, so it is emptied
    // here for both cases.
    if (!RootNamed(fDocument.get(), "address", address) || !ExactAttribute(*address, "name", out))
        out[0] = 0;
    return out;
}

void CPSOAPAddressBookAddress::TakeSaved(std::unique_ptr<CPXMLDocument> document)
{
    fDocument = std::move(document);
    fChanges.RemoveAllItems();
}

// --- Event

CPSOAPAddressBookEvent::CPSOAPAddressBookEvent(CPSOAPAddressBook& book) : CPAddressBookEvent(book), fSOAPBook(book) {}

CPSOAPAddressBookEvent::CPSOAPAddressBookEvent(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookEvent(book), fSOAPBook(book), fDocument(std::move(document))
{
}

// The event's element is named "entry" too, hence the shared IdOf.
CPAddressBookRef CPSOAPAddressBookEvent::GetReference() { return IdOf(fDocument.get()); }

bool CPSOAPAddressBookEvent::GetField(uint32_t code, StringPtr out)
{
    // The type is sent, never read back.
    if (code == kCPABType)
        return false;
    if (PendingField(fChanges, code, out))
        return true;
    return ChildField(fDocument.get(), "entry", CPSOAPWireTable::EventField, code, out);
}

bool CPSOAPAddressBookEvent::SetField(uint32_t code, ConstStringPtr text)
{
    return RecordChange(fChanges, CPSOAPWireTable::EventField, code, text);
}

bool CPSOAPAddressBookEvent::Save() { return fSOAPBook.AddEvent(*this); }

// Dropping the sent changes makes GetField read the values from the server's element from now on.
void CPSOAPAddressBookEvent::TakeSaved(std::unique_ptr<CPXMLDocument> document)
{
    fDocument = std::move(document);
    fChanges.RemoveAllItems();
}
