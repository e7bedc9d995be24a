/*
 * Converts entry and event references to decimal text, reads such text back, names the kinds of
 * phone and e-mail, and stores one such value in an entry. The four setters share SetOrAdd, which
 * works through a table of member functions and so treats phones and e-mails alike: it replaces
 * the first match, or adds the value when nothing matches.
 */
#include "links/CPAddressBook.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <charconv>
#include <string>

namespace {

StringPtr DecimalText(CPAddressBookRef ref, StringPtr out)
{
    return CPSetPString(out, std::to_string(ref));
}

// A kind absent from the list gives an empty string, its length byte set to 0, as kCPABMobile does
// for e-mails.
StringPtr KindLabel(uint32_t kind, StringPtr out, std::initializer_list<std::pair<uint32_t, const char*>> labels)
{
    for (const auto& [code, text] : labels)
        if (code == kind)
            return CPSetPString(out, std::string_view(text));
    out[0] = 0;
    return out;
}

} // namespace

StringPtr CPAddressBookEntry::GetUniqueId(StringPtr out) { return DecimalText(GetReference(), out); }
StringPtr CPAddressBookEvent::GetUniqueId(StringPtr out) { return DecimalText(GetReference(), out); }

// Reads back what GetUniqueId writes. ref gets the number only if the whole text is consumed: "42"
// gives 42, while "42a", an empty text or a number too large for long long gives 0. It is ref,
// then, that marks an unusable id.
bool CPAddressBook::FindEntryById(ConstStringPtr id, CPAddressBookRef& ref)
{
    const std::string_view text = CPPStringView(id);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    ref = error == std::errc() && end == text.data() + text.size() ? CPAddressBookRef(value) : 0;
    return true;
}

namespace {

// Phones and e-mail addresses follow the same rules through their own operations.
struct ValueOps {
    intptr_t (CPAddressBookEntry::*count)();
    bool (CPAddressBookEntry::*get)(intptr_t, uint32_t&, StringPtr, StringPtr);
    bool (CPAddressBookEntry::*set)(intptr_t, uint32_t, ConstStringPtr, ConstStringPtr);
    bool (CPAddressBookEntry::*add)(uint32_t, ConstStringPtr, ConstStringPtr);
    StringPtr (CPAddressBookEntry::*kindLabel)(uint32_t, StringPtr);
};
constexpr ValueOps kPhoneOps = {&CPAddressBookEntry::CountPhones, &CPAddressBookEntry::GetPhoneAt,
                                &CPAddressBookEntry::SetPhoneAt, &CPAddressBookEntry::AddPhone,
                                &CPAddressBookEntry::GetPhoneKindLabel};
constexpr ValueOps kEmailOps = {&CPAddressBookEntry::CountEmails, &CPAddressBookEntry::GetEmailAt,
                                &CPAddressBookEntry::SetEmailAt, &CPAddressBookEntry::AddEmail,
                                &CPAddressBookEntry::GetEmailKindLabel};

// label null: the first of the kind, which keeps its own label.
bool SetOrAdd(CPAddressBookEntry& entry, const ValueOps& ops, uint32_t kind, ConstStringPtr label, ConstStringPtr value)
{
    // Positions run from 1 to the count inclusive, and a value that cannot be read is passed over.
    // The first match decides: if its set fails, that result is returned and nothing is added.
    for (intptr_t i = 1; i <= (entry.*ops.count)(); ++i) {
        uint32_t k = 0;
        Str255 l = {0}, v = {0};
        if ((entry.*ops.get)(i, k, l, v) && k == kind && (!label || CPEqualPStringsEx(l, label, false, false)))
            return (entry.*ops.set)(i, kind, label ? label : l, value);
    }
    Str255 defaultLabel = {0};
    // The kind's standard label serves only for a new value given without a label.
    return (entry.*ops.add)(kind, label ? label : (entry.*ops.kindLabel)(kind, defaultLabel), value);
}

} // namespace

bool CPAddressBookEntry::SetPhoneWithLabel(uint32_t kind, ConstStringPtr label, ConstStringPtr number)
{
    // SetOrAdd reads a null label as a match on kind alone, so a missing label is passed as an
    // empty one to keep labels compared.
    Str255 none = {0};
    return SetOrAdd(*this, kPhoneOps, kind, label ? label : none, number);
}

bool CPAddressBookEntry::SetPhoneOfKind(uint32_t kind, ConstStringPtr number)
{
    return SetOrAdd(*this, kPhoneOps, kind, nullptr, number);
}

bool CPAddressBookEntry::SetEmailWithLabel(uint32_t kind, ConstStringPtr label, ConstStringPtr address)
{
    Str255 none = {0};
    return SetOrAdd(*this, kEmailOps, kind, label ? label : none, address);
}

bool CPAddressBookEntry::SetEmailOfKind(uint32_t kind, ConstStringPtr address)
{
    return SetOrAdd(*this, kEmailOps, kind, nullptr, address);
}

// The escape \x8E ends before the l because l is not a hexadecimal digit; a letter from a to f
// there would be read as part of it.
StringPtr CPAddressBookEntry::GetPhoneKindLabel(uint32_t kind, StringPtr out)
{
    // Mac Roman: 0x8E is "é".
    return KindLabel(kind, out,
                     {{kCPABHome, "T\x8El personel"}, {kCPABWork, "T\x8El travail"}, {kCPABMobile, "Portable"},
                      {kCPABHomeFax, "Fax personel"}, {kCPABWorkFax, "Fax travail"}});
}

StringPtr CPAddressBookEntry::GetEmailKindLabel(uint32_t kind, StringPtr out)
{
    return KindLabel(kind, out, {{kCPABWork, "Email travail"}, {kCPABHome, "Email personnel"}});
}
