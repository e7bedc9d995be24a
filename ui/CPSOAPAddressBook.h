// The value records of the SOAP address book: a field change not yet sent to
// the server, a telephone number and an e-mail address of an entry. They own
// nothing and are copied byte for byte by the arrays that keep them.
#pragma once

#include "core/CPTypes.h"

#include <type_traits>

struct CPSOAPAddressBookChange {
    OSType code = 0;
    Str255 value = {0};

    CPSOAPAddressBookChange() = default;
    // A null text gives an empty value.
    CPSOAPAddressBookChange(OSType code, ConstStringPtr text);

    // The array match over change lists: codes compared as 32-bit numbers, nothing else.
    static bool MatchCode(const CPSOAPAddressBookChange& key, const CPSOAPAddressBookChange& element,
                          uint32_t index, void* context);
};

struct CPSOAPAddressBookPhone {
    OSType kind = 0;
    Str255 name = {0};
    Str255 number = {0};

    CPSOAPAddressBookPhone() = default;
    CPSOAPAddressBookPhone(OSType kind, ConstStringPtr name, ConstStringPtr number);

    static bool MatchKind(const CPSOAPAddressBookPhone& key, const CPSOAPAddressBookPhone& element, uint32_t index,
                          void* context);
};

struct CPSOAPAddressBookEmail {
    OSType kind = 0;
    Str255 name = {0};
    Str255 address = {0};

    CPSOAPAddressBookEmail() = default;
    CPSOAPAddressBookEmail(OSType kind, ConstStringPtr name, ConstStringPtr address);

    static bool MatchKind(const CPSOAPAddressBookEmail& key, const CPSOAPAddressBookEmail& element, uint32_t index,
                          void* context);
};

static_assert(std::is_trivially_copyable_v<CPSOAPAddressBookChange>);
static_assert(std::is_trivially_copyable_v<CPSOAPAddressBookPhone>);
static_assert(std::is_trivially_copyable_v<CPSOAPAddressBookEmail>);
