// A third party's event (a sales document, a payment) written into the
// address book of its external link, as one new event of the book.
#pragma once

#include "group/QLMUserLinks.h"

// Opens the link's book (telling why it cannot), creates the event and
// saves it; a save that fails says "L'événement n'a pu être ajouté au tiers
// dans ^1.". True when the book took the event.
bool QLMAddAddressBookHistoryEvent(const QLMExternLink& link, const QLMHistoryEvent& event);

class CPAddressBook;
// The event into an open book: a new event where the book makes them, else
// "date - text" appended to the notes of the company's entry, then of the
// person's. True when the last write succeeded.
bool QLMWriteAddressBookHistory(CPAddressBook& book, const QLMHistoryEvent& event);
