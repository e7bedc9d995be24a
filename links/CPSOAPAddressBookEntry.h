// What the SOAP address book hands out: a selection, an entry, an address
// and an event. Each keeps the element of the server's answer that
// describes it as a document of its own and reads its values there; field
// changes wait in memory until Save sends them in one request, after which
// the object holds the server's new element. An entry's phones and e-mail
// addresses are copied out when it is made and edited in its arrays.
#pragma once

#include "core/CPArray_T.h"
#include "links/CPAddressBook.h"
#include "storage/CPXMLDocument.h"
#include "ui/CPSOAPAddressBook.h"

#include <memory>

class CPSOAPAddressBook;

using CPSOAPAddressBookChanges = CPArray_T<CPSOAPAddressBookChange>;

class CPSOAPAddressBookSelection : public CPAddressBookSelection {
public:
    // document's root is "entries".
    CPSOAPAddressBookSelection(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document);
    intptr_t CountEntries() override;
    bool GetEntryAt(intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry) override;

private:
    CPSOAPAddressBook& fSOAPBook;
    std::unique_ptr<CPXMLDocument> fDocument;
};

class CPSOAPAddressBookEntry : public CPAddressBookEntry {
public:
    // In memory until saved.
    CPSOAPAddressBookEntry(CPSOAPAddressBook& book, uint32_t kind);
    // document's root is "entry".
    CPSOAPAddressBookEntry(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document);

    CPAddressBookRef GetReference() override;
    uint32_t GetKind() override;
    bool GetField(uint32_t code, StringPtr out) override;
    bool SetField(uint32_t code, ConstStringPtr text) override;
    bool Save() override;

    intptr_t CountAddresses() override;
    bool GetAddressAt(intptr_t index, CPAddressBookAddress*& out) override;
    bool FindAddressOfKind(uint32_t kind, CPAddressBookAddress*& out) override;
    bool FindAddressByName(ConstStringPtr name, CPAddressBookAddress*& out) override;
    bool NewAddress(uint32_t kind, CPAddressBookAddress*& out) override;

    intptr_t CountPhones() override { return intptr_t(fPhones.GetCount()); }
    bool GetPhoneAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr number) override;
    bool SetPhoneAt(intptr_t index, uint32_t kind, ConstStringPtr label, ConstStringPtr number) override;
    bool AddPhone(uint32_t kind, ConstStringPtr label, ConstStringPtr number) override;
    bool RemovePhoneAt(intptr_t index) override;

    intptr_t CountEmails() override { return intptr_t(fEmails.GetCount()); }
    bool GetEmailAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr address) override;
    bool SetEmailAt(intptr_t index, uint32_t kind, ConstStringPtr label, ConstStringPtr address) override;
    bool AddEmail(uint32_t kind, ConstStringPtr label, ConstStringPtr address) override;
    bool RemoveEmailAt(intptr_t index) override;

    // For the book's saves.
    CPXMLDocument* GetDocument() const { return fDocument.get(); }
    const CPSOAPAddressBookChanges& GetChanges() const { return fChanges; }
    const CPArray_T<CPSOAPAddressBookPhone>& GetPhones() const { return fPhones; }
    const CPArray_T<CPSOAPAddressBookEmail>& GetEmails() const { return fEmails; }
    uint32_t GetStoredKind() const { return fKind; }
    // The saved element replaces the document; the changes are sent.
    void TakeSaved(std::unique_ptr<CPXMLDocument> document);

private:
    bool FindAddress(const char* attribute, ConstStringPtr value, CPAddressBookAddress*& out);
    void LoadPhonesAndEmails();

    CPSOAPAddressBook& fSOAPBook;
    std::unique_ptr<CPXMLDocument> fDocument;
    uint32_t fKind = 0;
    CPSOAPAddressBookChanges fChanges;
    CPArray_T<CPSOAPAddressBookPhone> fPhones;
    CPArray_T<CPSOAPAddressBookEmail> fEmails;
};

class CPSOAPAddressBookAddress : public CPAddressBookAddress {
public:
    CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry, uint32_t kind);
    // document's root is "address".
    CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                             std::unique_ptr<CPXMLDocument> document);

    // The document's value: changes not yet saved are not read back.
    bool GetField(uint32_t code, StringPtr out) override;
    bool SetField(uint32_t code, ConstStringPtr text) override;
    bool Save() override;

    // The "name" attribute of the element (empty without document).
    StringPtr GetName(StringPtr out) const;
    uint32_t GetAddressKind() const { return fKind; }
    bool HasDocument() const { return fDocument != nullptr; }
    const CPSOAPAddressBookChanges& GetChanges() const { return fChanges; }
    void TakeSaved(std::unique_ptr<CPXMLDocument> document);

private:
    CPSOAPAddressBook& fSOAPBook;
    CPSOAPAddressBookEntry& fSOAPEntry;
    std::unique_ptr<CPXMLDocument> fDocument;
    uint32_t fKind = 0;
    CPSOAPAddressBookChanges fChanges;
};

class CPSOAPAddressBookEvent : public CPAddressBookEvent {
public:
    explicit CPSOAPAddressBookEvent(CPSOAPAddressBook& book);
    CPSOAPAddressBookEvent(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document);

    CPAddressBookRef GetReference() override;
    bool GetField(uint32_t code, StringPtr out) override;
    bool SetField(uint32_t code, ConstStringPtr text) override;
    // Every save creates an event on the server.
    bool Save() override;

    const CPSOAPAddressBookChanges& GetChanges() const { return fChanges; }
    void TakeSaved(std::unique_ptr<CPXMLDocument> document);

private:
    CPSOAPAddressBook& fSOAPBook;
    std::unique_ptr<CPXMLDocument> fDocument;
    CPSOAPAddressBookChanges fChanges;
};
