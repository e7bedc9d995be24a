/*
 * Keeps one program-wide pointer to the address book in use, with a do-nothing instance standing
 * in when none is installed.
 */
#include "business/records/QLMTiersAddressBook.h"

namespace {

QLMTiersAddressBook gNone;
QLMTiersAddressBook* gBook = &gNone;

} // namespace

QLMTiersAddressBook& QLMGetTiersAddressBook() { return *gBook; }

QLMTiersAddressBook* QLMSetTiersAddressBook(QLMTiersAddressBook* book)
{
    QLMTiersAddressBook* previous = gBook;
    gBook = book ? book : &gNone;
    return previous == &gNone ? nullptr : previous;
}
