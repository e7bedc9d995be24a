/*
 * Keeps a contact book as a set of vCards, read into memory at Open and written back one card at a
 * time. ReadCard unfolds and splits a card's text into a MacApplePerson; MakeCard turns the person
 * into text again, and properties it does not know travel through as raw lines. The book owns the
 * persons, and a reference is a person's address in memory, so references, entries and selections
 * hold until the next Open or Close. Entries collect their changes and addresses edit a copy;
 * their Save puts these into the person, marks it dirty and calls SaveBook, which writes dirty
 * cards and deletes removed ones. Indexes start at 1.
 */
#include "links/MacAppleAddressBook.h"

#include "core/CPAtomicFile.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "links/QLMDesktopLinks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

// The platform's labels: vCard TYPE values.
constexpr const char* kPhoneWork = "work,voice";
constexpr const char* kPhoneHome = "home,voice";
constexpr const char* kPhoneMobile = "cell";
constexpr const char* kPhoneWorkFax = "work,fax";
constexpr const char* kPhoneHomeFax = "home,fax";
constexpr const char* kWork = "work";
constexpr const char* kHome = "home";

// Ties a kind code to its canonical label and to the text shown to the user.
struct PhoneKind {
    uint32_t kind;
    const char* label;
    const char* text;
};
// The labels must be spelled as CanonicalLabel returns them, kind before medium, since GetPhoneAt
// compares the two directly. An entry "voice,work" here would never match.
constexpr PhoneKind kPhoneKinds[] = {{kCPABWork, kPhoneWork, "Tel travail"},
                                     {kCPABHome, kPhoneHome, "Tel"},
                                     {kCPABMobile, kPhoneMobile, "Portable"},
                                     {kCPABWorkFax, kPhoneWorkFax, "Fax travail"},
                                     {kCPABHomeFax, kPhoneHomeFax, "Fax"}};

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The TYPE values in a canonical order, so that "voice,work" reads as
// "work,voice". "pref" only marks the preferred one and "internet" every
// e-mail address: neither says which kind it is.
std::string CanonicalLabel(std::string_view label)
{
    std::vector<std::string> parts;
    std::string current;
    // The added comma closes the last value, so it needs no code after the loop. Quotes and spaces
    // are dropped on the way: "PREF, Voice,WORK" leaves "voice" and "work".
    for (char c : Lower(label) + ",") {
        if (c == ',') {
            if (!current.empty() && current != "pref" && current != "internet")
                parts.push_back(current);
            current.clear();
        } else if (c != '"' && c != ' ') {
            current += c;
        }
    }
    // The kind first (home, work, cell), then the medium.
    std::stable_sort(parts.begin(), parts.end(), [](const std::string& a, const std::string& b) {
        const auto rank = [](const std::string& s) { return s == "voice" || s == "fax" ? 1 : 0; };
        return rank(a) < rank(b);
    });
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ",") + p;
    return out;
}

// A telephone of a kind alone is a voice line, vCard's default.
std::string PhoneLabel(std::string_view type)
{
    // A bare "work" becomes "work,voice" and so finds its row in kPhoneKinds; "work,fax" and
    // "cell" stay as they are.
    const std::string label = CanonicalLabel(type);
    return label == "work" || label == "home" ? label + ",voice" : label;
}

// Null for a kind outside the table, which SetValueAt and AddValue take as a refusal.
const char* PhoneLabelOf(uint32_t kind)
{
    for (const PhoneKind& k : kPhoneKinds)
        if (k.kind == kind)
            return k.label;
    return nullptr;
}

// E-mails know two kinds, work and home; other kinds give null and are refused when set or added.
const char* EmailLabelOf(uint32_t kind)
{
    return kind == kCPABWork ? kWork : kind == kCPABHome ? kHome : nullptr;
}

// A null string reads as an empty one.
std::string FromP(ConstStringPtr text) { return text ? CPPStringToUTF8String(text) : std::string(); }
StringPtr ToP(std::string_view utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }

// --- vCard text (RFC 6350): escaping, folding, lines

std::string Escape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// A value written as it stands (a phone, a web address) keeps to its line.
std::string OneLine(std::string text)
{
    // Such values get no escaping, and ReadCard takes them back without unescaping. CR LF becomes
    // two spaces.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// The components of a value split at its unescaped ';', each unescaped.
std::vector<std::string> Components(std::string_view value)
{
    // Starts with one empty component, so the result is never empty and callers may read the first
    // one without a test.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // An escaped character is taken as text, so "a\;b;c" gives "a;b" and "c". A backslash at
        // the very end has nothing to escape and is kept.
        if (c == '\\' && i + 1 < value.size()) {
            const char n = value[++i];
            out.back() += n == 'n' || n == 'N' ? '\n' : n;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Lines of at most 75 bytes, folded between characters.
std::string Folded(const std::string& line)
{
    std::string out;
    // The first line may hold 75 bytes, the following ones 74, as the space that marks a
    // continuation takes a byte. 200 ASCII bytes give pieces of 75, 74 and 51.
    size_t pos = 0, width = 75;
    while (line.size() - pos > width) {
        size_t cut = pos + width;
        // Bytes of the form 10xxxxxx are the inside of a UTF-8 character; stepping back over them
        // puts the cut before the character's first byte.
        while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        width = 74;
    }
    out.append(line, pos, std::string::npos);
    return out + "\r\n";
}

// One property of a card. While CardLines joins physical lines, value holds the whole line with
// its head; afterwards just what follows the colon.
struct CardLine {
    std::string raw; // the physical lines as read
    std::string name;
    std::string type; // the TYPE values, bare ones of vCard 2.1 too
    std::string value;
    bool uri = false; // VALUE=uri
};

// The head's parameters split at the semicolons outside quotes.
std::vector<std::string> Parameters(std::string_view head)
{
    // The quotes stay in the parts; they only keep a semicolon between them from splitting.
    // CanonicalLabel drops them from the types later.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : head) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string QuotedPrintable(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "=C3" becomes the byte C3. An equals sign without two hex digits behind it is kept as
        // text, unless it is the last character.
        if (text[i] == '=' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (text[i] != '=' || i + 1 != text.size()) {
            // A soft line break left at the very end goes.
            out += text[i];
        }
    }
    return out;
}

// Latin-1 bytes (vCard 2.1's CHARSET=ISO-8859-1) in UTF-8.
std::string Latin1ToUTF8(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            // A Latin-1 byte from 80 up takes two bytes in UTF-8: E9 (é) gives C3 from its top two
            // bits and A9 from its low six.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// A vCard 2.1 line in quoted-printable: one whose parameters say so.
bool IsQuotedPrintable(std::string_view content)
{
    // Just the part before the first colon is searched, so a value that mentions the encoding does
    // not count. Without a colon the whole line is searched.
    const size_t colon = content.find(':');
    return Lower(content.substr(0, colon)).find("quoted-printable") != std::string::npos;
}

// Works in two passes: the first joins physical lines into logical ones, the second splits each
// into name, types and value. raw collects the physical lines with their line ends, so an unknown
// property can be written back as it came.
std::vector<CardLine> CardLines(std::string_view text)
{
    std::vector<CardLine> out;
    size_t pos = 0;
    // vCard 2.1's quoted-printable values go on after a line that ends with "=".
    bool softBreak = false;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        const bool continuation = text[pos] == ' ' || text[pos] == '\t';
        std::string_view physical = text.substr(pos, end - pos);
        std::string_view content = physical;
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
            content.remove_suffix(1);
        // This case goes before the folding test: after a soft break the next line continues the
        // value whatever it starts with, and a leading space there is text. The "=" that marked
        // the break is taken off first.
        if (softBreak && !out.empty()) {
            out.back().raw += physical;
            out.back().value.pop_back();
            out.back().value += content;
        } else if (continuation && !out.empty()) {
            // The one space or tab that marks the fold is removed, further ones belong to the
            // value. Blank lines fall through all three cases and vanish.
            out.back().raw += physical;
            out.back().value += content.substr(1);
        } else if (!content.empty()) {
            CardLine line;
            line.raw = std::string(physical);
            line.value = std::string(content);
            out.push_back(std::move(line));
        }
        // Judged on the joined line, whose head is still in front of the value at this point, so a
        // value can run over any number of soft breaks.
        softBreak = !out.empty() && !out.back().value.empty() && out.back().value.back() == '=' &&
                    IsQuotedPrintable(out.back().value);
        pos = end;
    }
    for (CardLine& line : out) {
        // name;params:value, the colon outside quotes.
        bool quoted = false;
        size_t colon = std::string::npos;
        for (size_t i = 0; i < line.value.size(); ++i) {
            if (line.value[i] == '"')
                quoted = !quoted;
            else if (line.value[i] == ':' && !quoted) {
                colon = i;
                break;
            }
        }
        // A line without a colon gets no name. ReadCard then keeps it among the raw lines if it
        // stands inside the card, or refuses the card if it comes before BEGIN.
        if (colon == std::string::npos) {
            line.name.clear();
            continue;
        }
        const std::vector<std::string> params = Parameters(std::string_view(line.value).substr(0, colon));
        line.value = line.value.substr(colon + 1);
        line.name = Lower(params[0]);
        // A group prefix ("item1.TEL") names the same property.
        if (const size_t dot = line.name.find('.'); dot != std::string::npos)
            line.name = line.name.substr(dot + 1);
        bool qp = false;
        std::string charset;
        for (size_t i = 1; i < params.size(); ++i) {
            // Names are compared in lower case, while a value is cut from the parameter as
            // written. The position of "=" fits both, since Lower keeps the length.
            const std::string param = Lower(params[i]);
            const size_t equals = param.find('=');
            const std::string key = param.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : params[i].substr(equals + 1);
            if (equals == std::string::npos) {
                // vCard 2.1: a bare type ("TEL;CELL") or encoding.
                if (key == "quoted-printable")
                    qp = true;
                else if (key != "base64" && key != "8bit" && key != "7bit")
                    line.type += (line.type.empty() ? "" : ",") + params[i];
            } else if (key == "type") {
                line.type += (line.type.empty() ? "" : ",") + value;
            } else if (key == "encoding") {
                qp = qp || Lower(value) == "quoted-printable";
            } else if (key == "charset") {
                charset = Lower(value);
            } else if (key == "value") {
                line.uri = Lower(value) == "uri";
            }
        }
        // Decoding waits until all parameters are read, because the charset may stand after the
        // encoding. "caf=E9" in ISO-8859-1 first becomes the byte E9, then its two UTF-8 bytes.
        if (qp) {
            line.value = QuotedPrintable(line.value);
            if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252")
                line.value = Latin1ToUTF8(line.value);
        }
    }
    return out;
}

// Both sides go through the same comparison key. For a comparison other than kCPABEqual the value
// must begin with the text, so an empty text matches any value.
bool Matches(std::string_view value, std::string_view text, uint32_t comparison)
{
    const std::u32string v = CPComparisonKey(CPUTF8ToU32(value), false, true);
    const std::u32string t = CPComparisonKey(CPUTF8ToU32(text), false, true);
    return comparison == kCPABEqual ? v == t : v.compare(0, t.size(), t) == 0;
}

// Street lines: the street text's lines separated by LF.
std::string StreetLine(const std::string& street, int line)
{
    size_t begin = 0;
    for (int i = 0; i < line; ++i) {
        const size_t lf = street.find('\n', begin);
        if (lf == std::string::npos)
            return {};
        begin = lf + 1;
    }
    const size_t end = street.find('\n', begin);
    return street.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// line must be 0, 1 or 2, as it indexes parts. The third part takes all that follows the second
// line end.
std::string SetStreetLine(const std::string& street, int line, const std::string& text)
{
    std::string parts[3];
    const size_t first = street.find('\n');
    parts[0] = street.substr(0, first);
    if (first != std::string::npos) {
        const size_t second = street.find('\n', first + 1);
        parts[1] = street.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos)
            parts[2] = street.substr(second + 1);
    }
    parts[line] = text;
    std::string out = parts[0];
    if (!parts[1].empty() || !parts[2].empty())
        out += "\n" + parts[1];
    if (!parts[2].empty())
        out += "\n" + parts[2];
    return out;
}

// The address fields with a key of their own. The three street codes share the key "street" and
// are told apart by StreetIndex.
const char* AddressKey(uint32_t code)
{
    switch (code) {
    case kCPABZip: return "zip";
    case kCPABCity: return "city";
    case kCPABState: return "state";
    case kCPABCountry: return "country";
    default: return nullptr;
    }
}

int StreetIndex(uint32_t code)
{
    return code == kCPABStreet ? 0 : code == kCPABStreet2 ? 1 : code == kCPABStreet3 ? 2 : -1;
}

// Null means the code is no entry field; GetField, SetField and FindEntries rely on that to refuse
// it.
const char* EntryKey(uint32_t code)
{
    switch (code) {
    case kCPABFirstName: return "first";
    case kCPABLastName: return "last";
    case kCPABCompanyName: return "org";
    case kCPABWeb: return "url";
    default: return nullptr;
    }
}

bool SetValueAt(std::vector<MacAppleMultiValue>& list, intptr_t index, const char* label, ConstStringPtr value)
{
    // A null label means a kind without one. The item's identifier is left alone when label and
    // value are replaced.
    if (!label || index < 1 || index > intptr_t(list.size()))
        return false;
    list[size_t(index - 1)].label = label;
    list[size_t(index - 1)].value = FromP(value);
    return true;
}

// An empty value adds nothing and answers true.
bool AddValue(std::vector<MacAppleMultiValue>& list, const char* label, ConstStringPtr value, std::string identifier)
{
    // Tested before the label, so an empty value answers true even with a kind that has none.
    if (value && value[0] == 0)
        return true;
    if (!label)
        return false;
    list.push_back({FromP(value), label, std::move(identifier), {}});
    return true;
}

bool RemoveValueAt(std::vector<MacAppleMultiValue>& list, intptr_t index)
{
    if (index < 1 || index > intptr_t(list.size()))
        return false;
    list.erase(list.begin() + (index - 1));
    return true;
}

} // namespace

// --- Cards

bool MacAppleAddressBook::ReadCard(std::string_view text, MacApplePerson& out)
{
    out = MacApplePerson();
    bool begun = false, ended = false;
    for (const CardLine& line : CardLines(text)) {
        if (ended)
            return false; // a second card in one file
        const std::vector<std::string> parts = Components(line.value);
        if (line.name == "begin") {
            begun = Lower(line.value) == "vcard";
        } else if (!begun) {
            return false;
        } else if (line.name == "end") {
            ended = true;
        } else if (line.name == "version" || line.name == "fn" || line.name == "prodid") {
            // Written again from the fields.
        } else if (line.name == "uid") {
            out.uid = parts[0];
        } else if (line.name == "kind") {
            // KIND and the show-as flag can both appear, in either order; once one has said
            // company, the other cannot take it back.
            out.company = out.company || Lower(line.value) == "org";
        } else if (line.name == "x-abshowas") {
            // The show-as flag of vCard 3.0 books, which have no KIND.
            out.company = out.company || Lower(line.value) == "company";
        } else if (line.name == "n") {
            out.values["last"] = parts[0];
            if (parts.size() > 1)
                out.values["first"] = parts[1];
        } else if (line.name == "org") {
            out.values["org"] = parts[0];
        } else if (line.name == "url") {
            // The web address and the phone number are taken from the whole value, not from parts,
            // because they are written without escaping and may contain a semicolon.
            out.values["url"] = line.value;
        } else if (line.name == "note") {
            out.values["note"] = parts[0];
        } else if (line.name == "x-siren") {
            out.values["SIREN"] = parts[0];
        } else if (line.name == "tel") {
            MacAppleMultiValue v;
            v.value = line.value;
            // vCard 4.0's "tel:" URI holds the number after its scheme.
            if (line.uri || Lower(v.value).starts_with("tel:"))
                v.value = Lower(v.value).starts_with("tel:") ? v.value.substr(4) : v.value;
            v.label = PhoneLabel(line.type);
            out.phones.push_back(std::move(v));
        } else if (line.name == "email") {
            MacAppleMultiValue v;
            v.value = parts[0];
            v.label = CanonicalLabel(line.type);
            out.emails.push_back(std::move(v));
        } else if (line.name == "adr") {
            MacAppleMultiValue v;
            v.label = CanonicalLabel(line.type);
            // The names follow the order of the ADR components. The first two have no key, so the
            // loop starts at 2, and it ends at 7 so as not to run past the array. Empty components
            // get no field, which makes GetField answer false for them.
            const char* keys[] = {nullptr, nullptr, "street", "city", "state", "zip", "country"};
            for (size_t i = 2; i < parts.size() && i < 7; ++i)
                if (!parts[i].empty())
                    v.fields[keys[i]] = parts[i];
            out.addresses.push_back(std::move(v));
        } else {
            // Photos, birthdays and other properties without a field are kept as read and written
            // back by MakeCard.
            out.others.push_back(line.raw);
        }
    }
    return begun && ended;
}

// A version other than 3 writes a vCard 4.0. The head is built from the fields, so ReadCard can
// skip VERSION, FN and PRODID.
std::string MacAppleAddressBook::MakeCard(const MacApplePerson& person, int version)
{
    const auto value = [&](const char* key) {
        const auto it = person.values.find(key);
        return it == person.values.end() ? std::string() : it->second;
    };
    // FN is required in a vCard, so an empty result falls back on the company name, then on the
    // last name. A person with no names but a company name is shown under that.
    std::string fn = person.company ? value("org") : value("first") + (value("first").empty() ? "" : " ") + value("last");
    if (fn.empty())
        fn = value("org").empty() ? value("last") : value("org");
    const bool v3 = version == 3;
    std::string out = v3 ? "BEGIN:VCARD\r\nVERSION:3.0\r\n" : "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += Folded("UID:" + Escape(person.uid));
    // vCard 3.0 has no KIND: books of that version read the show-as flag.
    if (person.company)
        out += v3 ? "KIND:org\r\nX-ABShowAs:COMPANY\r\n" : "KIND:org\r\n";
    out += Folded("FN:" + Escape(fn));
    // The N property has five components; the last three are written empty.
    out += Folded("N:" + Escape(value("last")) + ";" + Escape(value("first")) + ";;;");
    if (!value("org").empty())
        out += Folded("ORG:" + Escape(value("org")));
    if (!value("url").empty())
        out += Folded("URL:" + OneLine(value("url")));
    if (!value("SIREN").empty())
        out += Folded("X-SIREN:" + Escape(value("SIREN")));
    if (!value("note").empty())
        out += Folded("NOTE:" + Escape(value("note")));
    // vCard 3.0 books (Evolution) read the types as a bare upper-case list.
    const auto type = [v3](const std::string& label) {
        if (label.empty())
            return std::string();
        // Letters, digits, commas and hyphens can stand unquoted. "work,fax" gives TYPE=WORK,FAX
        // in version 3 and a quoted lower-case list in version 4; a label with other characters is
        // quoted in both.
        const bool bare = std::all_of(label.begin(), label.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == ',' || c == '-';
        });
        if (!v3 || !bare)
            return ";TYPE=\"" + label + "\"";
        std::string upper = label;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return ";TYPE=" + upper;
    };
    for (const MacAppleMultiValue& v : person.phones)
        out += Folded("TEL" + type(v.label) + ":" + OneLine(v.value));
    for (const MacAppleMultiValue& v : person.emails)
        out += Folded("EMAIL" + type(v.label) + ":" + Escape(v.value));
    for (const MacAppleMultiValue& v : person.addresses) {
        const auto field = [&](const char* key) {
            const auto it = v.fields.find(key);
            return it == v.fields.end() ? std::string() : Escape(it->second);
        };
        // The two leading semicolons stand for the components without a key, which puts the street
        // third, where ReadCard looks for it.
        out += Folded("ADR" + type(v.label) + ":;;" + field("street") + ";" + field("city") + ";" + field("state") +
                      ";" + field("zip") + ";" + field("country"));
    }
    for (const std::string& raw : person.others)
        out += raw.back() == '\n' ? raw : raw + "\r\n";
    return out + "END:VCARD\r\n";
}

// --- The book

MacAppleAddressBook::MacAppleAddressBook(const CPFileSpec& folder)
    : fCards(std::make_unique<CPContactCardFolder>(folder))
{
}

MacAppleAddressBook::MacAppleAddressBook(std::unique_ptr<CPContactCards> cards) : fCards(std::move(cards)) {}

bool MacAppleAddressBook::GetDefaultFolder(CPFileSpec& out)
{
    // A relative path in either variable is passed over. With XDG_DATA_HOME unset and HOME at
    // "/home/u", the folder is "/home/u/.local/share/Contacts".
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base;
    if (data && *data == '/')
        base = data;
    else if (home && *home == '/')
        base = fs::path(home) / ".local" / "share";
    else
        return false;
    return CPUTF8PathToFileSpec((base / "Contacts").string(), out);
}

std::string MacAppleAddressBook::MakeIdentifier()
{
    // The counter alone keeps the identifiers of one book object apart; the random number sets
    // them off from those of another.
    return "quillmont-" + std::to_string(std::random_device()()) + "-" + std::to_string(++fCounter);
}

bool MacAppleAddressBook::Open(ConstStringPtr, ConstStringPtr)
{
    // Emptying the list destroys the persons, so references, entries and selections from before
    // must no longer be used. If reading fails, the book stays closed and empty.
    fPeople.clear();
    fOpen = false;
    std::vector<CPContactCard> cards;
    if (!fCards->ReadAll(cards))
        return false;
    for (const CPContactCard& card : cards) {
        auto person = std::make_unique<MacApplePerson>();
        // A file that is not one card is not ours to rewrite: it is passed over.
        if (!ReadCard(card.text, *person))
            continue;
        person->key = card.key;
        person->inBook = true;
        // The UID is optional: the book gives one, the same at every reading,
        // written with the card the next time it is saved.
        if (person->uid.empty())
            person->uid = fCards->StableUIDFor(card);
        // These identifiers live in memory and are not written to the card. An address object
        // finds its item through them at Save, so an address read from a card must have one; an
        // empty one means not yet stored.
        for (MacAppleMultiValue& v : person->phones)
            v.identifier = MakeIdentifier();
        for (MacAppleMultiValue& v : person->emails)
            v.identifier = MakeIdentifier();
        for (MacAppleMultiValue& v : person->addresses)
            v.identifier = MakeIdentifier();
        fPeople.push_back(std::move(person));
    }
    fOpen = true;
    return true;
}

void MacAppleAddressBook::Close()
{
    fOpen = false;
    fPeople.clear();
}

// The persons a user sees: saved ones that are not marked removed. New and removed persons stay in
// fPeople, whose unique_ptr keeps their address the same while the vector grows.
std::vector<MacApplePerson*> MacAppleAddressBook::People()
{
    std::vector<MacApplePerson*> out;
    for (const auto& p : fPeople)
        if (p->inBook && !p->removed)
            out.push_back(p.get());
    return out;
}

MacApplePerson& MacAppleAddressBook::MakePerson()
{
    // The person starts outside the book, so counts, searches and SaveBook pass it over until its
    // entry is saved.
    fPeople.push_back(std::make_unique<MacApplePerson>());
    fPeople.back()->uid = MakeIdentifier();
    return *fPeople.back();
}

intptr_t MacAppleAddressBook::CountEntries(uint32_t) { return fOpen ? intptr_t(People().size()) : 0; }

bool MacAppleAddressBook::GetEntryAt(uint32_t, intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry)
{
    const std::vector<MacApplePerson*> people = People();
    if (!fOpen || index < 1 || index > intptr_t(people.size()))
        return false;
    MacApplePerson* person = people[size_t(index - 1)];
    // The reference is the person's address; GetEntry and RemoveEntry compare it with those of
    // known persons and never follow it.
    ref = reinterpret_cast<CPAddressBookRef>(person);
    if (entry)
        *entry = new MacAppleAddressBookEntry(*this, *person, false);
    return true;
}

bool MacAppleAddressBook::FindEntryById(ConstStringPtr id, CPAddressBookRef& ref)
{
    ref = 0;
    const std::string uid = FromP(id);
    for (MacApplePerson* person : People())
        if (person->uid == uid) {
            ref = reinterpret_cast<CPAddressBookRef>(person);
            break;
        }
    // Not finding the id is no error: the answer is true and ref is 0.
    return true;
}

bool MacAppleAddressBook::GetEntry(CPAddressBookRef ref, CPAddressBookEntry*& out)
{
    out = nullptr;
    // Searches the whole list, not People(), so an entry that was never saved can be found by its
    // reference too; it is then handed out as new again.
    for (const auto& p : fPeople)
        if (reinterpret_cast<CPAddressBookRef>(p.get()) == ref) {
            out = new MacAppleAddressBookEntry(*this, *p, !p->inBook);
            return true;
        }
    return false;
}

bool MacAppleAddressBook::NewEntry(uint32_t, CPAddressBookEntry*& out)
{
    out = new MacAppleAddressBookEntry(*this, MakePerson(), true);
    return true;
}

bool MacAppleAddressBook::RemoveEntry(CPAddressBookRef ref)
{
    for (MacApplePerson* person : People())
        if (reinterpret_cast<CPAddressBookRef>(person) == ref) {
            // Marks the person, which hides it at once; its card goes at the next SaveBook. The
            // object stays in memory, so selections and entries that point to it remain valid.
            person->removed = true;
            return true;
        }
    return false;
}

bool MacAppleAddressBook::SelectAll(uint32_t, CPAddressBookSelection*& out, intptr_t)
{
    // The selection holds the persons present now; later additions do not show up in it.
    out = fOpen ? new MacAppleAddressBookSelection(*this, People()) : nullptr;
    return out != nullptr;
}

bool MacAppleAddressBook::FindEntries(uint32_t, uint32_t field, uint32_t comparison, ConstStringPtr text,
                                      CPAddressBookSelection*& out, intptr_t)
{
    out = nullptr;
    const char* key = EntryKey(field);
    const char* addressKey = AddressKey(field);
    // Lets through the first, last and company names, the city and the postal code, with two
    // comparisons. So when key is null, addressKey is set and can be searched below. No match
    // still answers true, with an empty selection.
    if (!fOpen || (comparison != kCPABEqual && comparison != kCPABBeginsWith) ||
        !((key && field != kCPABWeb) || field == kCPABCity || field == kCPABZip))
        return false;
    const std::string wanted = FromP(text);
    std::vector<MacApplePerson*> found;
    for (MacApplePerson* person : People()) {
        bool match = false;
        if (key) {
            const auto it = person->values.find(key);
            match = it != person->values.end() && Matches(it->second, wanted, comparison);
        } else {
            // One matching address is enough, and the person is added once however many of them
            // match.
            for (const MacAppleMultiValue& a : person->addresses) {
                const auto it = a.fields.find(addressKey);
                match = match || (it != a.fields.end() && Matches(it->second, wanted, comparison));
            }
        }
        if (match)
            found.push_back(person);
    }
    out = new MacAppleAddressBookSelection(*this, std::move(found));
    return true;
}

// Goes through the whole book, so a card whose write failed earlier is tried again with the next
// save of any entry. One failure does not stop the others; it just makes the answer false.
bool MacAppleAddressBook::SaveBook()
{
    bool ok = true;
    for (const auto& p : fPeople) {
        if (!p->inBook || (!p->dirty && !p->removed))
            continue;
        if (p->removed) {
            if (!fCards->Remove({p->key, {}})) {
                ok = false;
                continue;
            }
            p->key.clear();
            p->dirty = false;
            continue;
        }
        CPContactCard card{p->key, MakeCard(*p, fCards->GetVersion())};
        if (!fCards->Write(card, p->uid)) {
            // dirty stays set here, which is what brings the card back at the next call.
            ok = false;
            continue;
        }
        // The store may give a new card its own UID.
        if (p->key.empty() && fCards->GetVersion() == 3)
            p->uid = card.key;
        p->key = card.key;
        p->dirty = false;
    }
    if (!ok && fCards->IsDesktopStore())
        QLMTellStoreRefused(fCards->GetName(), fCards->GetError());
    return ok;
}

bool MacAppleAddressBook::GetMe(CPAddressBookRef& ref)
{
    // This book has no card for the user: 0 with true says "none" without an error.
    ref = 0;
    return true;
}

// --- Selections

MacAppleAddressBookSelection::MacAppleAddressBookSelection(MacAppleAddressBook& book,
                                                           std::vector<MacApplePerson*> people)
    : CPAddressBookSelection(book), fPeople(std::move(people))
{
}

bool MacAppleAddressBookSelection::GetEntryAt(intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry)
{
    if (index < 1 || index > intptr_t(fPeople.size()))
        return false;
    MacApplePerson* person = fPeople[size_t(index - 1)];
    ref = reinterpret_cast<CPAddressBookRef>(person);
    if (entry)
        *entry = new MacAppleAddressBookEntry(static_cast<MacAppleAddressBook&>(fBook), *person, false);
    return true;
}

// --- Entries

MacAppleAddressBookEntry::MacAppleAddressBookEntry(MacAppleAddressBook& book, MacApplePerson& person, bool isNew)
    : CPAddressBookEntry(book), fPerson(person), fNew(isNew), fPhones(person.phones), fEmails(person.emails)
{
}

MacAppleAddressBook& MacAppleAddressBookEntry::GetBook() { return static_cast<MacAppleAddressBook&>(fBook); }

StringPtr MacAppleAddressBookEntry::GetUniqueId(StringPtr out)
{
    // Without a UID, out is left as the caller passed it.
    if (!fPerson.uid.empty())
        ToP(fPerson.uid, out);
    return out;
}

void MacAppleAddressBookEntry::SetKind(uint32_t kind)
{
    // Takes effect on the person at once, unlike SetField, and reaches the card at the next
    // SaveBook.
    fPerson.company = kind == kCPABCompany;
    fPerson.dirty = true;
}

bool MacAppleAddressBookEntry::GetField(uint32_t code, StringPtr out)
{
    const char* key = EntryKey(code);
    if (!key)
        return false; // "sire" too: written, never read
    // Values set but not saved come first, then the person's own.
    if (const auto it = fPending.find(key); it != fPending.end())
        return ToP(it->second, out) != nullptr;
    if (const auto it = fPerson.values.find(key); it != fPerson.values.end())
        return ToP(it->second, out) != nullptr;
    return false;
}

bool MacAppleAddressBookEntry::SetField(uint32_t code, ConstStringPtr text)
{
    // EntryKey does not know this code, which is why SetField accepts it and GetField refuses it.
    const char* key = code == kCPABSiren ? "SIREN" : EntryKey(code);
    if (!key)
        return false;
    fPending[key] = FromP(text);
    return true;
}

bool MacAppleAddressBookEntry::Save()
{
    for (const auto& [key, value] : fPending)
        fPerson.values[key] = value;
    fPending.clear();
    fPerson.phones = fPhones;
    fPerson.emails = fEmails;
    fPerson.dirty = true;
    if (fNew) {
        // Must be set before SaveBook, which passes over persons outside the book.
        fPerson.inBook = true;
        fNew = false;
    }
    return GetBook().SaveBook();
}

bool MacAppleAddressBookEntry::GetAddressAt(intptr_t index, CPAddressBookAddress*& out)
{
    out = nullptr;
    if (index < 1 || index > CountAddresses())
        return false;
    out = new MacAppleAddressBookAddress(GetBook(), *this, fPerson.addresses[size_t(index - 1)]);
    return true;
}

bool MacAppleAddressBookEntry::FindAddressOfKind(uint32_t kind, CPAddressBookAddress*& out)
{
    out = nullptr;
    for (const MacAppleMultiValue& a : fPerson.addresses) {
        const std::string label = CanonicalLabel(a.label);
        const bool work = label.find(kWork) != std::string::npos;
        // Home is tested first. A "work" address counts as kCPABOffice for a company and as
        // kCPABWork for a person, so asking a company for kCPABWork finds nothing. An address with
        // neither word reads as 0.
        const uint32_t read = label.find(kHome) != std::string::npos ? kCPABHome
                              : work                                ? (fPerson.company ? kCPABOffice : kCPABWork)
                                                                    : 0;
        if (read == kind) {
            out = new MacAppleAddressBookAddress(GetBook(), *this, a);
            return true;
        }
    }
    return false;
}

bool MacAppleAddressBookEntry::FindAddressByName(ConstStringPtr name, CPAddressBookAddress*& out)
{
    out = nullptr;
    for (const MacAppleMultiValue& a : fPerson.addresses) {
        Str255 label = {0};
        if (CPEqualPStringsEx(ToP(a.label, label), name, false, false)) {
            out = new MacAppleAddressBookAddress(GetBook(), *this, a);
            return true;
        }
    }
    return false;
}

bool MacAppleAddressBookEntry::NewAddress(uint32_t kind, CPAddressBookAddress*& out)
{
    out = nullptr;
    if (kind != kCPABHome && kind != kCPABWork && kind != kCPABOffice)
        return false;
    MacAppleMultiValue value;
    // Office and work share one label; FindAddressOfKind tells them apart again by the person's
    // company flag. The empty identifier marks the address as new for its Save.
    value.label = kind == kCPABHome ? kHome : kWork;
    out = new MacAppleAddressBookAddress(GetBook(), *this, value);
    return true;
}

// The removals answer whether an item went (the platform's book answered false in every case).
bool MacAppleAddressBookEntry::RemoveAddressAt(intptr_t index)
{
    // Goes straight to the person, while removed phones and e-mails wait in the entry's lists for
    // Save. The card itself changes at the next SaveBook.
    if (!RemoveValueAt(fPerson.addresses, index))
        return false;
    fPerson.dirty = true;
    return true;
}

bool MacAppleAddressBookEntry::GetPhoneAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr number)
{
    if (index < 1 || index > CountPhones())
        return false;
    const MacAppleMultiValue& v = fPhones[size_t(index - 1)];
    // An unknown label gives kind 0 and is shown as stored. A known one is replaced: "work,fax"
    // gives kCPABWorkFax and "Fax travail".
    kind = 0;
    ToP(v.label, label);
    for (const PhoneKind& k : kPhoneKinds)
        if (CanonicalLabel(v.label) == k.label) {
            kind = k.kind;
            ToP(k.text, label);
        }
    ToP(v.value, number);
    return true;
}

bool MacAppleAddressBookEntry::SetPhoneAt(intptr_t index, uint32_t kind, ConstStringPtr, ConstStringPtr number)
{
    // The label passed in is ignored; the kind alone decides it.
    return SetValueAt(fPhones, index, PhoneLabelOf(kind), number);
}

bool MacAppleAddressBookEntry::AddPhone(uint32_t kind, ConstStringPtr, ConstStringPtr number)
{
    return AddValue(fPhones, PhoneLabelOf(kind), number, GetBook().MakeIdentifier());
}

bool MacAppleAddressBookEntry::RemovePhoneAt(intptr_t index) { return RemoveValueAt(fPhones, index); }

StringPtr MacAppleAddressBookEntry::GetPhoneKindLabel(uint32_t kind, StringPtr out)
{
    const char* label = PhoneLabelOf(kind);
    // Answers the vCard types, such as "cell", not the text GetPhoneAt shows; an unknown kind
    // gives an empty string.
    return ToP(label ? label : "", out);
}

bool MacAppleAddressBookEntry::GetEmailAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr address)
{
    if (index < 1 || index > CountEmails())
        return false;
    const MacAppleMultiValue& v = fEmails[size_t(index - 1)];
    const std::string canonical = CanonicalLabel(v.label);
    kind = canonical == kWork ? kCPABWork : canonical == kHome ? kCPABHome : 0;
    // "Email" is shown for work and home alike, so the kind must be used to tell them apart; other
    // addresses show their stored label.
    ToP(kind ? "Email" : v.label, label);
    ToP(v.value, address);
    return true;
}

bool MacAppleAddressBookEntry::SetEmailAt(intptr_t index, uint32_t kind, ConstStringPtr, ConstStringPtr address)
{
    return SetValueAt(fEmails, index, EmailLabelOf(kind), address);
}

bool MacAppleAddressBookEntry::AddEmail(uint32_t kind, ConstStringPtr, ConstStringPtr address)
{
    return AddValue(fEmails, EmailLabelOf(kind), address, GetBook().MakeIdentifier());
}

bool MacAppleAddressBookEntry::RemoveEmailAt(intptr_t index) { return RemoveValueAt(fEmails, index); }

StringPtr MacAppleAddressBookEntry::GetEmailKindLabel(uint32_t kind, StringPtr out)
{
    const char* label = EmailLabelOf(kind);
    return ToP(label ? label : "", out);
}

bool MacAppleAddressBookEntry::ClearNote()
{
    // An empty pending value, not a missing one: Save puts it over the stored note, and MakeCard
    // then writes no NOTE line.
    fPending["note"].clear();
    return true;
}

bool MacAppleAddressBookEntry::SetNote(ConstStringPtr text)
{
    fPending["note"] = FromP(text);
    return true;
}

bool MacAppleAddressBookEntry::AppendNote(ConstStringPtr text, bool putFirst)
{
    std::string current;
    // Starts from the pending note if there is one, so several calls before a Save add up.
    if (const auto it = fPending.find("note"); it != fPending.end())
        current = it->second;
    else if (const auto stored = fPerson.values.find("note"); stored != fPerson.values.end())
        current = stored->second;
    const std::string given = FromP(text);
    // One character (a lone line end, say) is no note to keep.
    if (CPUTF8ToU32(current).size() > 1)
        fPending["note"] = putFirst ? given + "\n" + current : current + "\n" + given;
    else
        fPending["note"] = given;
    return true;
}

// --- Addresses

MacAppleAddressBookAddress::MacAppleAddressBookAddress(MacAppleAddressBook& book, MacAppleAddressBookEntry& entry,
                                                       const MacAppleMultiValue& value)
    : CPAddressBookAddress(book, entry), fOwner(entry), fValue(value)
{
}

bool MacAppleAddressBookAddress::GetField(uint32_t code, StringPtr out)
{
    const int line = StreetIndex(code);
    const char* key = line >= 0 ? "street" : AddressKey(code);
    if (!key)
        return false;
    const auto it = fValue.fields.find(key);
    if (it == fValue.fields.end())
        return false;
    // The street codes each read one line of the shared text; a line that is missing reads as
    // empty and still answers true.
    ToP(line >= 0 ? StreetLine(it->second, line) : it->second, out);
    return true;
}

bool MacAppleAddressBookAddress::SetField(uint32_t code, ConstStringPtr text)
{
    const int line = StreetIndex(code);
    const char* key = line >= 0 ? "street" : AddressKey(code);
    if (!key)
        return false;
    const std::string value = FromP(text);
    const auto it = fValue.fields.find(key);
    // An existing street has one of its lines replaced; any other field, or a street not yet
    // there, is set whole. The change stays in this object's copy until Save.
    if (line < 0 || it == fValue.fields.end())
        fValue.fields[key] = value;
    else
        it->second = SetStreetLine(it->second, line, value);
    return true;
}

bool MacAppleAddressBookAddress::Save()
{
    MacApplePerson& person = fOwner.GetPerson();
    // An empty identifier means the address is new. It gets one before being added, so a second
    // Save replaces the item instead of adding another.
    if (fValue.identifier.empty()) {
        fValue.identifier = fOwner.GetBook().MakeIdentifier();
        person.addresses.push_back(fValue);
    } else {
        const auto it = std::find_if(person.addresses.begin(), person.addresses.end(),
                                     [&](const MacAppleMultiValue& a) { return a.identifier == fValue.identifier; });
        // The address was removed from the person since this object was made; it is not put back.
        if (it == person.addresses.end())
            return false;
        *it = fValue;
    }
    person.dirty = true;
    // If the owner is a new entry that was not saved, SaveBook passes its person over, and the
    // address is written when the entry is saved.
    return fOwner.GetBook().SaveBook();
}
