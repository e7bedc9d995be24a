// One way to read and write contacts, whatever book stands behind them: the
// book, a selection (a query's entries), an entry (a person or a company
// with fields, postal addresses, phones and e-mail addresses), an address,
// and an event recorded against contacts. Every selection, entry, address
// and event handed out through an out-parameter belongs to the caller, who
// deletes it before the book. Texts are Mac Roman length-prefixed strings of
// at most 255 bytes (out texts hold 256 bytes); lists count from 1. An
// operation a book does not offer answers false, 0 or nothing.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>

// Book kinds and entry models.
constexpr uint32_t kCPAddressBookSOAP = 0x534F4150;
constexpr uint32_t kCPAddressBookSystem = 0x4D414358;
constexpr uint32_t kCPAddressBookLinkedModel = 0x6F632670;   // a person may belong to a company ('coid')
constexpr uint32_t kCPAddressBookSeparateModel = 0x63726F70; // persons and companies stand alone

// Entry kinds and kind selectors.
constexpr uint32_t kCPABPerson = 0x73726570;  // pers
constexpr uint32_t kCPABCompany = 0x706D6F63; // comp
constexpr uint32_t kCPABAll = 0x206C6C61;     // "all "
constexpr uint32_t kCPABPersonsAndCompanies = 0x6F636570; // peco

// Comparisons of FindEntries.
constexpr uint32_t kCPABEqual = 0x61757165;      // equa
constexpr uint32_t kCPABBeginsWith = 0x69676562; // begi
constexpr uint32_t kCPABContains = 0x746E6F63;   // cont
constexpr uint32_t kCPABEndsWith = 0x73646E65;   // ends

// Entry fields.
constexpr uint32_t kCPABLastName = 0x6D616E6C;  // lnam
constexpr uint32_t kCPABFirstName = 0x6D616E66; // fnam
constexpr uint32_t kCPABCompanyName = 0x706D6F63; // comp
constexpr uint32_t kCPABGenre = 0x726E6567;     // genr
constexpr uint32_t kCPABWeb = 0x20626577;       // "web "
constexpr uint32_t kCPABVATNumber = 0x2069696E; // "nii "
constexpr uint32_t kCPABSiren = 0x65726973;     // sire
constexpr uint32_t kCPABSiret = 0x74726973;     // sirt
constexpr uint32_t kCPABEstablishment = 0x62617465; // etab
constexpr uint32_t kCPABTradeRegister = 0x20736372; // "rcs "
constexpr uint32_t kCPABCompanyId = 0x64696F63; // coid
constexpr uint32_t kCPABZip = 0x2070697A;       // "zip "
constexpr uint32_t kCPABCity = 0x79746963;      // city

// Phone, e-mail and address kinds.
constexpr uint32_t kCPABHome = 0x656D6F68;      // home
constexpr uint32_t kCPABWork = 0x6B726F77;      // work
constexpr uint32_t kCPABMobile = 0x69626F6D;    // mobi
constexpr uint32_t kCPABOffice = 0x6966666F;    // offi
constexpr uint32_t kCPABOtherPhone = 0x7068746F; // othp
constexpr uint32_t kCPABHomeFax = 0x68786166;   // faxh
constexpr uint32_t kCPABWorkFax = 0x77786166;   // faxw
constexpr uint32_t kCPABOtherFax = 0x6668746F;  // othf
constexpr uint32_t kCPABOtherEmail = 0x6D68746F; // othm

// Address fields.
constexpr uint32_t kCPABStreet = 0x65727473;  // stre
constexpr uint32_t kCPABStreet2 = 0x31787473; // stx1
constexpr uint32_t kCPABStreet3 = 0x32787473; // stx2
constexpr uint32_t kCPABState = 0x74617473;   // stat
constexpr uint32_t kCPABCountry = 0x6E756F63; // coun
constexpr uint32_t kCPABType = 0x65707974;    // type

// Event fields.
constexpr uint32_t kCPABDate = 0x65746164;   // date
constexpr uint32_t kCPABNote = 0x65746F6E;   // note
constexpr uint32_t kCPABAmount = 0x616E6966; // fina
constexpr uint32_t kCPABEventPerson = 0x73726570;  // pers
constexpr uint32_t kCPABEventCompany = 0x706D6F63; // comp

// An entry's or an event's identity within its book.
using CPAddressBookRef = intptr_t;

class CPAddressBook;
class CPAddressBookEntry;

class CPAddressBookSelection {
public:
    explicit CPAddressBookSelection(CPAddressBook& book) : fBook(book) {}
    virtual ~CPAddressBookSelection() = default;
    virtual intptr_t CountEntries() { return 0; }
    // entry may be null: the reference alone.
    virtual bool GetEntryAt(intptr_t /*index*/, CPAddressBookRef& /*ref*/, CPAddressBookEntry** /*entry*/)
    {
        return false;
    }

protected:
    CPAddressBook& fBook;
};

class CPAddressBookAddress {
public:
    CPAddressBookAddress(CPAddressBook& book, CPAddressBookEntry& entry) : fBook(book), fEntry(entry) {}
    virtual ~CPAddressBookAddress() = default;
    virtual bool GetField(uint32_t /*code*/, StringPtr /*out*/) { return false; }
    virtual bool SetField(uint32_t /*code*/, ConstStringPtr /*text*/) { return false; }
    virtual bool Save() { return false; }

protected:
    CPAddressBook& fBook;
    CPAddressBookEntry& fEntry;
};

class CPAddressBookEntry {
public:
    explicit CPAddressBookEntry(CPAddressBook& book) : fBook(book) {}
    virtual ~CPAddressBookEntry() = default;

    // The decimal text of the reference.
    virtual StringPtr GetUniqueId(StringPtr out);
    virtual CPAddressBookRef GetReference() { return 0; }
    virtual uint32_t GetKind() { return 0; }
    virtual void SetKind(uint32_t) {}
    virtual bool GetField(uint32_t /*code*/, StringPtr /*out*/) { return false; }
    virtual bool SetField(uint32_t /*code*/, ConstStringPtr /*text*/) { return false; }
    virtual bool Save() { return false; }

    virtual intptr_t CountAddresses() { return 0; }
    virtual bool GetAddressAt(intptr_t, CPAddressBookAddress*& out) { out = nullptr; return false; }
    virtual bool FindAddressOfKind(uint32_t, CPAddressBookAddress*& out) { out = nullptr; return false; }
    virtual bool FindAddressByName(ConstStringPtr, CPAddressBookAddress*& out) { out = nullptr; return false; }
    virtual bool NewAddress(uint32_t, CPAddressBookAddress*& out) { out = nullptr; return false; }
    virtual bool RemoveAddressAt(intptr_t) { return false; }

    virtual intptr_t CountPhones() { return 0; }
    virtual bool GetPhoneAt(intptr_t, uint32_t& /*kind*/, StringPtr /*label*/, StringPtr /*number*/) { return false; }
    virtual bool SetPhoneAt(intptr_t, uint32_t, ConstStringPtr /*label*/, ConstStringPtr /*number*/) { return false; }
    // Replaces the first phone of that kind and label (case and accents
    // ignored), else adds one.
    virtual bool SetPhoneWithLabel(uint32_t kind, ConstStringPtr label, ConstStringPtr number);
    // Replaces the first phone of that kind, keeping its label, else adds
    // one with the kind's label.
    virtual bool SetPhoneOfKind(uint32_t kind, ConstStringPtr number);
    virtual bool AddPhone(uint32_t, ConstStringPtr /*label*/, ConstStringPtr /*number*/) { return false; }
    virtual bool RemovePhoneAt(intptr_t) { return false; }
    virtual StringPtr GetPhoneKindLabel(uint32_t kind, StringPtr out);

    virtual intptr_t CountEmails() { return 0; }
    virtual bool GetEmailAt(intptr_t, uint32_t& /*kind*/, StringPtr /*label*/, StringPtr /*address*/) { return false; }
    virtual bool SetEmailAt(intptr_t, uint32_t, ConstStringPtr /*label*/, ConstStringPtr /*address*/) { return false; }
    virtual bool SetEmailWithLabel(uint32_t kind, ConstStringPtr label, ConstStringPtr address);
    virtual bool SetEmailOfKind(uint32_t kind, ConstStringPtr address);
    virtual bool AddEmail(uint32_t, ConstStringPtr /*label*/, ConstStringPtr /*address*/) { return false; }
    virtual bool RemoveEmailAt(intptr_t) { return false; }
    virtual StringPtr GetEmailKindLabel(uint32_t kind, StringPtr out);

    virtual bool ClearNote() { return false; }
    virtual bool SetNote(ConstStringPtr) { return false; }
    virtual bool AppendNote(ConstStringPtr, bool /*putFirst*/) { return false; }

protected:
    CPAddressBook& fBook;
};

class CPAddressBookEvent {
public:
    explicit CPAddressBookEvent(CPAddressBook& book) : fBook(book) {}
    virtual ~CPAddressBookEvent() = default;
    virtual StringPtr GetUniqueId(StringPtr out);
    virtual CPAddressBookRef GetReference() { return 0; }
    virtual bool GetField(uint32_t, StringPtr) { return false; }
    virtual bool SetField(uint32_t, ConstStringPtr) { return false; }
    virtual bool Save() { return false; }

protected:
    CPAddressBook& fBook;
};

class CPAddressBook {
public:
    virtual ~CPAddressBook() = default;

    virtual uint32_t GetKind() = 0;
    virtual uint32_t GetEntryModel() = 0;
    virtual bool IsAvailable() = 0;
    // Either text may be null.
    virtual bool Open(ConstStringPtr /*user*/, ConstStringPtr /*password*/) { return false; }
    virtual void Close() {}
    virtual intptr_t CountEntries(uint32_t /*selector*/) { return 0; }
    virtual bool GetEntryAt(uint32_t, intptr_t, CPAddressBookRef&, CPAddressBookEntry** /*entry*/) { return false; }
    // The integer value of the text (0 when it is not a number); true.
    virtual bool FindEntryById(ConstStringPtr id, CPAddressBookRef& ref);
    virtual bool GetEntry(CPAddressBookRef, CPAddressBookEntry*& out) { out = nullptr; return false; }
    virtual bool NewEntry(uint32_t, CPAddressBookEntry*& out) { out = nullptr; return false; }
    virtual bool RemoveEntry(CPAddressBookRef) { return false; }
    virtual bool SelectAll(uint32_t, CPAddressBookSelection*& out, intptr_t /*limit*/)
    {
        out = nullptr;
        return false;
    }
    virtual bool FindEntries(uint32_t /*selector*/, uint32_t /*field*/, uint32_t /*comparison*/, ConstStringPtr,
                             CPAddressBookSelection*& out, intptr_t /*limit*/)
    {
        out = nullptr;
        return false;
    }
    virtual bool NewEvent(CPAddressBookEvent*& out) { out = nullptr; return false; }
    virtual bool SetLink(CPAddressBookRef, CPAddressBookRef) { return false; }
    virtual bool TestLink(CPAddressBookRef, CPAddressBookRef) { return false; }
    virtual bool GetLinks(CPAddressBookRef, CPAddressBookSelection*& out) { out = nullptr; return false; }
    // No book offers it: the caller lets the user choose through its own dialog.
    virtual bool PickEntry(uint32_t, CPAddressBookRef&, ConstStringPtr, ConstStringPtr, ConstStringPtr)
    {
        return false;
    }
};
