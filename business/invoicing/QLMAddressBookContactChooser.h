// The contact chooser of a directory's address book (dialog 1509): a search
// on the company, the last or first name, the postcode or the town (begins
// with, at most 50 contacts; an empty text lists them all), the contacts
// found as rows, and the chosen one's details.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"
#include "records/UserTiersRecords.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"

#include <cstdint>

class CPAddressBook;
class QLMUserPreferences;

struct QLMContactInfos {
    int64_t entryId = 0;
    FactureAddress address;
    Str255 siret = {0}; // at most 9 characters

    QLMContactInfos() { address.Clear(); }
};

// The search fields of menu 69, in its order.
enum class QLMContactField : int16_t { company = 1, lastName, firstName, postcode, town };

class CPAddressBookEntry;
// The entry's field into out (256 bytes), empty when the entry has none.
StringPtr QLMReadEntryField(CPAddressBookEntry& entry, uint32_t code, StringPtr out);
// The first postal address of the entry into address's street lines,
// postcode, town and country (absent fields empty); nothing without one.
void QLMReadEntryAddress(CPAddressBookEntry& entry, FactureAddress& address);

// The contacts of a search, and its message (list 615, empty for the
// postcode, the town and an empty text; out: 256 bytes).
void QLMSearchAddressBook(CPAddressBook& book, QLMContactField field, ConstStringPtr text,
                          CPArray_T<QLMContactInfos>& results, StringPtr message);

class QLMFindAddressListItem : public CPDialogListItem {
public:
    QLMFindAddressListItem(CPDialog& dialog, int16_t index, const CPArray_T<QLMContactInfos>& results);
    void SetField(QLMContactField field) { fField = field; }
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;

private:
    const CPArray_T<QLMContactInfos>& fResults;
    QLMContactField fField = QLMContactField::company;
};

class QLMFindAddressDisplayItem : public CPDialogCustomItem {
public:
    QLMFindAddressDisplayItem(CPDialog& dialog, int16_t index, const QLMContactInfos& chosen, const bool& selected);
    void SetField(QLMContactField field) { fField = field; }
    void SetMessage(ConstStringPtr message);
    void Draw(CPGraphicEnv& env, const Rect& rect) override;

private:
    const QLMContactInfos& fChosen;
    const bool& fSelected;
    QLMContactField fField = QLMContactField::company;
    Str255 fMessage = {0};
};

class QLMAddressBookContactDialog : public CPDialog {
public:
    QLMAddressBookContactDialog(ConstStringPtr prompt, CPAddressBook& book);
    ~QLMAddressBookContactDialog() override;
    // True with the chosen contact's entry id on OK; false on cancel.
    bool Run(int64_t& entryId);
    const QLMContactInfos& GetChosen() const { return fChosen; }

private:
    void Search();

    CPAddressBook& fBook;
    CPArray_T<QLMContactInfos> fResults;
    QLMContactInfos fChosen;
    bool fSelected = false;
};

// The dialog on an open book; true with entryId when the user confirmed a contact.
bool ChooseAddressBookContact(ConstStringPtr prompt, QLMUserPreferences& group, CPAddressBook& book,
                              int64_t& entryId);
