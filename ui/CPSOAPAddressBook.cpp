/*
 * Fills the change, telephone and e-mail records from Pascal strings and provides the match
 * functions for arrays of them, which compare the code or kind alone. A search key therefore needs
 * no texts; null will do.
 */
#include "ui/CPSOAPAddressBook.h"

#include "core/CPPString.h"

namespace {
void CopyText(ConstStringPtr text, Str255& field)
{
    // For a null text, a length byte of 0 is enough to make the field an empty Pascal string.
    if (text)
        CPCopyPString(text, field);
    else
        field[0] = 0;
}
} // namespace

CPSOAPAddressBookChange::CPSOAPAddressBookChange(OSType c, ConstStringPtr text) : code(c) { CopyText(text, value); }

bool CPSOAPAddressBookChange::MatchCode(const CPSOAPAddressBookChange& key, const CPSOAPAddressBookChange& element,
                                        uint32_t, void*)
{
    return key.code == element.code;
}

CPSOAPAddressBookPhone::CPSOAPAddressBookPhone(OSType k, ConstStringPtr n, ConstStringPtr num) : kind(k)
{
    CopyText(n, name);
    CopyText(num, number);
}

bool CPSOAPAddressBookPhone::MatchKind(const CPSOAPAddressBookPhone& key, const CPSOAPAddressBookPhone& element,
                                       uint32_t, void*)
{
    // Two telephones of one kind match even when their numbers differ.
    return key.kind == element.kind;
}

CPSOAPAddressBookEmail::CPSOAPAddressBookEmail(OSType k, ConstStringPtr n, ConstStringPtr a) : kind(k)
{
    CopyText(n, name);
    CopyText(a, address);
}

bool CPSOAPAddressBookEmail::MatchKind(const CPSOAPAddressBookEmail& key, const CPSOAPAddressBookEmail& element,
                                       uint32_t, void*)
{
    return key.kind == element.kind;
}
