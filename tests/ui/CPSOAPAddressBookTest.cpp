/*
 * Checks the small records an address book edit is made of: field changes, phones and emails. The
 * tests build them from Pascal strings, put changes and phones into arrays and look them up
 * through the static match functions, which compare the code or kind and ignore the text.
 */
#include "core/CPArray.h"
#include "core/CPPString.h"
#include "ui/CPSOAPAddressBook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

TEST(AddressBookChanges, WithoutTextTheValueIsEmptyWhateverTheMemoryHeld)
{
    alignas(CPSOAPAddressBookChange) unsigned char memory[sizeof(CPSOAPAddressBookChange)];
    // The object is built over bytes of 0xAB, so a constructor that forgot the length byte would
    // leave a length of 171 instead of 0.
    std::memset(memory, 0xAB, sizeof memory);
    auto* change = new (memory) CPSOAPAddressBookChange(CPFourCC("NAME"), nullptr);
    EXPECT_EQ(change->value[0], 0);
    EXPECT_EQ(change->code, CPFourCC("NAME"));
}

TEST(AddressBookChanges, AFullTextIsCopiedWhole)
{
    Str255 text;
    // 255 is the most a length byte can state; the text then fills all 256 bytes of the Str255, so
    // a copy one byte short would show.
    CPSetPString(text, std::string(255, 'z'));
    const CPSOAPAddressBookChange change(CPFourCC("NOTE"), text);
    EXPECT_EQ(CPPStringView(change.value), std::string(255, 'z'));
}

TEST(AddressBookChanges, LookupsMatchTheExactCodeWhateverTheValue)
{
    CPArray_T<CPSOAPAddressBookChange> changes;
    // The literal is split after the length because a hex escape takes in all the hex digits that
    // follow, and the D of the name is one.
    const unsigned char first[] = "\x05" "Dupon";
    const unsigned char last[] = "\x06" "Dupont";
    changes.AddItem(CPSOAPAddressBookChange(CPFourCC("name"), first));
    changes.AddItem(CPSOAPAddressBookChange(0, nullptr));

    // Setting a field twice replaces the change that holds its code.
    const CPSOAPAddressBookChange update(CPFourCC("name"), last);
    uint32_t index = 0;
    // Array indexes start at 1, so 0 can stand for no match: the found change gets index 1, and
    // the failed lookup below leaves 0.
    ASSERT_TRUE(changes.FindItem(update, nullptr, &CPSOAPAddressBookChange::MatchCode, &index));
    changes.SetItem(index, update);
    EXPECT_EQ(changes.GetCount(), 2u);
    CPSOAPAddressBookChange read;
    changes.GetItem(1, read);
    EXPECT_EQ(CPPStringView(read.value), "Dupont");

    index = 0;
    EXPECT_FALSE(changes.FindItem(CPSOAPAddressBookChange(CPFourCC("NAME"), nullptr), nullptr,
                                  &CPSOAPAddressBookChange::MatchCode, &index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(changes.FindItem(CPSOAPAddressBookChange(0, nullptr), nullptr, &CPSOAPAddressBookChange::MatchCode,
                                 &index));
    EXPECT_EQ(index, 2u);
}

TEST(AddressBookNumbers, MatchByKindAndKeepSeveralOfOneKind)
{
    const unsigned char label[] = "\x06" "Bureau";
    const unsigned char a[] = "\x0a" "0102030405";
    const unsigned char b[] = "\x0a" "0607080910";
    CPArray_T<CPSOAPAddressBookPhone> phones;
    phones.AddItem(CPSOAPAddressBookPhone(CPFourCC("work"), label, a));
    phones.AddItem(CPSOAPAddressBookPhone(CPFourCC("work"), label, b));
    EXPECT_EQ(phones.GetCount(), 2u);
    uint32_t index = 0;
    // The number searched for is the second one, yet index 1 comes back: the first entry of the
    // same kind matches.
    ASSERT_TRUE(phones.FindItem(CPSOAPAddressBookPhone(CPFourCC("work"), label, b), nullptr,
                                &CPSOAPAddressBookPhone::MatchKind, &index));
    EXPECT_EQ(index, 1u);
    const CPSOAPAddressBookEmail mail(CPFourCC("home"), label, a);
    EXPECT_TRUE(CPSOAPAddressBookEmail::MatchKind(mail, CPSOAPAddressBookEmail(CPFourCC("home"), label, b), 1, nullptr));
    EXPECT_FALSE(CPSOAPAddressBookEmail::MatchKind(mail, CPSOAPAddressBookEmail(), 1, nullptr));
    EXPECT_EQ(CPPStringView(mail.address), "0102030405");
}

} // namespace
