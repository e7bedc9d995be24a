// The system address book as a folder of vCard files: contacts written for
// other programs (python3-vobject reads every card), read back with their
// kinds and labels, other programs' lines kept; and the interface's own rules.
#include "links/MacAppleAddressBook.h"

#include "core/CPPString.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPRunCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Runs the Python reader on one card and returns its output, which the tests search for
// "name=value" pieces. Each path stands in single quotes, so the space in "Marie Curie.vcf"
// reaches the script as part of one argument; a path must not hold an apostrophe.
std::string VobjectReads(const std::filesystem::path& path)
{
    return CPRunCommand("/usr/bin/python3 '" + std::string(QLM_TEST_SOURCE_DIR) + "/readers/read_vcf.py' '" +
                        path.string() + "'");
}

// Copies the string's bytes out of the buffer without converting them, so the buffer can be filled
// again. Text read from an entry is Mac Roman, which is why expected values spell accents as \x8E
// or \x8F.
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Counts the .vcf files and gives the path of the last one met. EXPECT is used because ASSERT
// needs a function that returns void: with no card the test goes on with an empty path, with
// several it goes on with one in no fixed order.
std::filesystem::path OnlyCard(const std::filesystem::path& folder)
{
    std::filesystem::path found;
    int n = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (item.path().extension() == ".vcf") {
            found = item.path();
            ++n;
        }
    EXPECT_EQ(n, 1);
    return found;
}

// GoogleTest builds a new fixture for each test, so no test sees another's cards. An ASSERT that
// fails in SetUp keeps the test body from running.
class MacAppleAddressBookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(book.Open(nullptr, nullptr)); }
    // The folder must be declared before the book: the book's initializer asks it for "Contacts",
    // and members are destroyed in reverse order, so the book goes first.
    CPTemporaryFolder folder;
    // Tests write straight into "Contacts" with ofstream, which creates no directories, so that
    // folder has to exist once SetUp has opened the book.
    MacAppleAddressBook book{folder.Spec("Contacts")};
};

} // namespace

TEST(CPAddressBookCodes, CodesHaveTheirValuesAndTheBaseReadsNumbers)
{
    // The letters read backwards: 'pers' as a four-character literal would differ.
    EXPECT_EQ(kCPABPerson, 0x73726570u);
    // 0x70 is 'p' and 0x73 is 's': the constant has 'p' in its lowest byte, while GCC and Clang
    // put the first letter of a four-character literal in the highest. Entries compare kinds as
    // whole numbers, so the two orders must not be mixed.
    EXPECT_NE(kCPABPerson, 0x70657273u); // what 'pers' would be
    // Fills in three methods and leaves FindEntryById alone, so the calls below run the base
    // class's own version.
    struct Numbers : CPAddressBook {
        uint32_t GetKind() override { return 0; }
        uint32_t GetEntryModel() override { return 0; }
        bool IsAvailable() override { return true; }
    } numbers;
    CPAddressBookRef ref = 5;
    EXPECT_TRUE(numbers.FindEntryById(CPPString("42"), ref));
    EXPECT_EQ(ref, 42);
    // The result is true though "a@b" is no number; the reference is what tells, going from 42
    // back to 0. A caller must therefore test the reference as well as the result.
    EXPECT_TRUE(numbers.FindEntryById(CPPString("a@b"), ref));
    EXPECT_EQ(ref, 0);
    Str255 label;
    // Inherits the constructor and overrides nothing, which makes the base entry's labels
    // reachable. A kind without a label gives an empty string.
    struct Plain : CPAddressBookEntry {
        using CPAddressBookEntry::CPAddressBookEntry;
    } plain(numbers);
    EXPECT_EQ(Text(plain.GetPhoneKindLabel(kCPABMobile, label)), "Portable");
    EXPECT_EQ(Text(plain.GetPhoneKindLabel(kCPABOtherPhone, label)), "");
    // The base names a work address "Email travail"; the vCard book's entries answer plain "Email"
    // for the same kind, as the next test checks.
    EXPECT_EQ(Text(plain.GetEmailKindLabel(kCPABWork, label)), "Email travail");
}

TEST_F(MacAppleAddressBookTest, APersonIsWrittenForOtherProgramsAndReadBack)
{
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.NewEntry(kCPABPerson, made));
    // NewEntry hands over a raw pointer that the caller must delete, and so do GetEntry,
    // NewAddress and the address searches; each is put in a unique_ptr as soon as it is known to
    // be good.
    std::unique_ptr<CPAddressBookEntry> entry(made);
    // Mac Roman: 0x8E "é", 0x8F "è".
    entry->SetField(kCPABFirstName, CPPString("J\x8Er\x8Fme"));
    // Written raw, the semicolon would split the name into two vCard components and the CR LF
    // would start a NOTE property of its own. The value has to come out as one family name, its CR
    // LF read as a single line feed.
    entry->SetField(kCPABLastName, CPPString("Dupont; \"fils\"\r\nNOTE:inject\x8E"));
    entry->SetField(kCPABCompanyName, CPPString("Dupont, Fils & Cie"));
    entry->SetField(kCPABSiren, CPPString("123456789"));
    Str255 siren = {0};
    EXPECT_FALSE(entry->GetField(kCPABSiren, siren)); // written, never read
    EXPECT_FALSE(entry->SetField(kCPABGenre, CPPString("M.")));
    EXPECT_TRUE(entry->AddPhone(kCPABWork, CPPString("ignored"), CPPString("01 02 03 04 05")));
    EXPECT_TRUE(entry->SetPhoneOfKind(kCPABMobile, CPPString("06 00 00 00 00")));
    // An empty number is accepted with true but adds no phone, whereas a kind the card can't hold
    // is refused with false. That leaves two phones, work and mobile.
    EXPECT_TRUE(entry->AddPhone(kCPABHome, nullptr, CPPString(""))); // nothing added
    EXPECT_FALSE(entry->AddPhone(kCPABOtherPhone, nullptr, CPPString("07")));
    EXPECT_EQ(entry->CountPhones(), 2);
    EXPECT_TRUE(entry->SetEmailOfKind(kCPABWork, CPPString("jerome@example.test")));
    // CR separates lines in the program's texts; in the card it becomes the vCard line break,
    // which the reader prints as \n.
    entry->SetNote(CPPString("Client depuis 2020\rRelance en mars"));
    ASSERT_TRUE(entry->Save());

    CPAddressBookAddress* address = nullptr;
    ASSERT_TRUE(entry->NewAddress(kCPABWork, address));
    std::unique_ptr<CPAddressBookAddress> work(address);
    work->SetField(kCPABStreet, CPPString("12 rue de la Paix"));
    // A street of one line: the third line after an empty second.
    work->SetField(kCPABStreet3, CPPString("B\x89timent B"));
    work->SetField(kCPABCity, CPPString("Paris"));
    work->SetField(kCPABZip, CPPString("75002"));
    work->SetField(kCPABCountry, CPPString("France"));
    Str255 line = {0};
    ASSERT_TRUE(work->GetField(kCPABStreet2, line));
    EXPECT_EQ(Text(line), "");
    // The entry was saved before this address existed and isn't saved again, so the address's own
    // Save must bring it into the card.
    ASSERT_TRUE(work->Save());

    const std::filesystem::path card = OnlyCard(folder.Path() / "Contacts");
    const std::string read = VobjectReads(card);
    EXPECT_EQ(read.find("ERROR"), std::string::npos) << read;
    for (const char* expected : {"n=Dupont; \"fils\"\nNOTE:injecté|Jérème", "org=Dupont, Fils & Cie",
                                 "tel=work,voice|01 02 03 04 05", "tel=cell|06 00 00 00 00",
                                 "email=work|jerome@example.test", "note=Client depuis 2020\\nRelance en mars",
                                 "adr=work|12 rue de la Paix\\n\\nBâtiment B|Paris|75002|France", "x-siren=123456789"})
        EXPECT_NE(read.find(expected), std::string::npos) << expected << "\n" << read;
    // The CR LF in the name stayed inside its property.
    EXPECT_EQ(read.find("\nnote=inject"), std::string::npos) << read;

    // Another run of the program reads what this one wrote.
    Str255 uid = {0};
    // The UID is copied while the entry still exists. It identifies the contact across books; the
    // reference is looked up afresh in the second one.
    entry->GetUniqueId(uid);
    // Released from the inside out: the address, then its entry, then the book they came from.
    work.reset();
    entry.reset();
    book.Close();
    // A separate book object on the same folder, so what it finds has come from the files and not
    // from the first book's memory.
    MacAppleAddressBook again(folder.Spec("Contacts"));
    ASSERT_TRUE(again.Open(nullptr, nullptr));
    ASSERT_EQ(again.CountEntries(kCPABAll), 1);
    CPAddressBookRef ref = 0;
    ASSERT_TRUE(again.FindEntryById(uid, ref));
    ASSERT_NE(ref, 0);
    CPAddressBookEntry* got = nullptr;
    ASSERT_TRUE(again.GetEntry(ref, got));
    std::unique_ptr<CPAddressBookEntry> back(got);
    Str255 text = {0}, label = {0};
    ASSERT_TRUE(back->GetField(kCPABFirstName, text));
    EXPECT_EQ(Text(text), "J\x8Er\x8Fme");
    EXPECT_EQ(back->GetKind(), kCPABPerson);
    uint32_t kind = 0;
    // Positions count from 1 and follow the order of adding: 1 is the work phone, 2 the mobile.
    ASSERT_TRUE(back->GetPhoneAt(2, kind, label, text));
    EXPECT_EQ(kind, kCPABMobile);
    EXPECT_EQ(Text(label), "Portable");
    ASSERT_TRUE(back->GetEmailAt(1, kind, label, text));
    EXPECT_EQ(kind, kCPABWork);
    EXPECT_EQ(Text(label), "Email");
    CPAddressBookAddress* found = nullptr;
    ASSERT_TRUE(back->FindAddressOfKind(kCPABWork, found)); // a person's work address
    std::unique_ptr<CPAddressBookAddress> foundAddress(found);
    ASSERT_TRUE(found->GetField(kCPABStreet3, text));
    EXPECT_EQ(Text(text), "B\x89timent B");
    // Starts at 7 so that the 0 afterwards proves the search wrote to it; an unknown UID is a
    // successful search that found nothing.
    CPAddressBookRef none = 7;
    EXPECT_TRUE(again.FindEntryById(CPPString("inconnu"), none));
    EXPECT_EQ(none, 0);
}

TEST_F(MacAppleAddressBookTest, CompaniesNotesSearchesAndRemovals)
{
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.NewEntry(kCPABCompany, made));
    std::unique_ptr<CPAddressBookEntry> company(made);
    EXPECT_EQ(company->GetKind(), kCPABPerson); // the kind is not applied until SetKind
    company->SetKind(kCPABCompany);
    EXPECT_EQ(company->GetKind(), kCPABCompany);
    company->SetField(kCPABCompanyName, CPPString("Pelvarion"));
    company->SetNote(CPPString("x"));
    company->AppendNote(CPPString("Nouveau"), true); // a note of one character is replaced
    ASSERT_TRUE(company->Save());
    // The flag true puts the text in front, false puts it at the end, each joined by a line break.
    // The "x" gave way to "Nouveau", "Ancien" goes before it and "Dernier" after, giving Ancien,
    // Nouveau, Dernier.
    company->AppendNote(CPPString("Ancien"), true);
    company->AppendNote(CPPString("Dernier"), false);
    ASSERT_TRUE(company->Save());
    CPAddressBookAddress* address = nullptr;
    ASSERT_TRUE(company->NewAddress(kCPABOffice, address));
    std::unique_ptr<CPAddressBookAddress> office(address);
    office->SetField(kCPABCity, CPPString("Lyon"));
    ASSERT_TRUE(office->Save());
    CPAddressBookAddress* found = nullptr;
    // A company's address saved as office isn't found as work, although a person's work address is
    // found under that kind in the test above.
    EXPECT_FALSE(company->FindAddressOfKind(kCPABWork, found));
    ASSERT_TRUE(company->FindAddressOfKind(kCPABOffice, found));
    // The search makes a new address object at each call, separate from the one held in "office",
    // so it is deleted here.
    delete found;

    const std::string read = VobjectReads(OnlyCard(folder.Path() / "Contacts"));
    EXPECT_NE(read.find("kind=org"), std::string::npos) << read;
    // No person's name was set: the card's formatted name is taken from the company name.
    EXPECT_NE(read.find("fn=Pelvarion"), std::string::npos) << read;
    EXPECT_NE(read.find("note=Ancien\\nNouveau\\nDernier"), std::string::npos) << read;

    // Searches: case ignored, equal or beginning.
    CPAddressBookSelection* selection = nullptr;
    // Each successful search gives a selection that the caller deletes before the pointer is used
    // again.
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABCompanyName, kCPABBeginsWith, CPPString("pel"), selection, 0));
    EXPECT_EQ(selection->CountEntries(), 1);
    delete selection;
    // The city belongs to an address and not to the entry itself, so this search has to look into
    // the entry's addresses.
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABCity, kCPABEqual, CPPString("LYON"), selection, 0));
    EXPECT_EQ(selection->CountEntries(), 1);
    delete selection;
    // Equality needs the whole value: "pel" begins "Pelvarion" but doesn't equal it. No match
    // still returns true, with an empty selection.
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABCompanyName, kCPABEqual, CPPString("pel"), selection, 0));
    EXPECT_EQ(selection->CountEntries(), 0);
    delete selection;
    // An operator or a field that can't be searched returns false, which differs from finding
    // nothing. The SIREN field is refused here just as GetField refuses to read it.
    EXPECT_FALSE(book.FindEntries(kCPABAll, kCPABCompanyName, kCPABContains, CPPString("e"), selection, 0));
    EXPECT_FALSE(book.FindEntries(kCPABAll, kCPABSiren, kCPABEqual, CPPString("1"), selection, 0));

    ASSERT_TRUE(book.RemoveEntry(company->GetReference()));
    EXPECT_EQ(book.CountEntries(kCPABAll), 0);
    ASSERT_TRUE(book.SaveBook());
    // Empty means more than having no card: a leftover file of any name would fail this too.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "Contacts"));
}

TEST_F(MacAppleAddressBookTest, OtherProgramsCardsKeepTheirLines)
{
    // Named as the other program chose, not after the UID.
    const std::filesystem::path file = folder.Path() / "Contacts" / "Marie Curie.vcf";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // book opens. Binary mode keeps each CR LF as written.
    std::ofstream(file, std::ios::binary) << "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:4fbe8971\r\nFN:Marie Curie\r\n"
                                             "N:Curie;Marie;;;\r\nBDAY:18671107\r\n"
                                             "X-ABLABEL:Ami de longue date\r\n"
                                             "TEL;TYPE=voice,home:01 11 11 11 11\r\n"
                                             "ADR;TYPE=home:;;1 rue Pierre\\nEscalier 2;Paris;;75005;France\r\n"
                                             "END:VCARD\r\n";
    std::ofstream(folder.Path() / "Contacts" / "deux.vcf", std::ios::binary) << "pas une carte\r\n";
    // SetUp opened the book before these files existed; opening it again, with no Close between,
    // takes them in.
    ASSERT_TRUE(book.Open(nullptr, nullptr));
    ASSERT_EQ(book.CountEntries(kCPABAll), 1); // the file that is no card is passed over
    CPAddressBookRef ref = 0;
    CPAddressBookEntry* got = nullptr;
    ASSERT_TRUE(book.GetEntryAt(kCPABAll, 1, ref, &got));
    std::unique_ptr<CPAddressBookEntry> entry(got);
    Str255 label = {0}, number = {0};
    uint32_t kind = 0;
    ASSERT_TRUE(entry->GetPhoneAt(1, kind, label, number));
    // "voice" says nothing about the kind, so "home" decides although it comes second in the list.
    EXPECT_EQ(kind, kCPABHome);
    EXPECT_EQ(Text(label), "Tel");
    CPAddressBookAddress* address = nullptr;
    // The address is named by its TYPE, compared without regard to case: "HOME" finds "home".
    ASSERT_TRUE(entry->FindAddressByName(CPPString("HOME"), address));
    std::unique_ptr<CPAddressBookAddress> home(address);
    Str255 street = {0};
    ASSERT_TRUE(home->GetField(kCPABStreet2, street));
    EXPECT_EQ(Text(street), "Escalier 2");
    // "tel" matches the label "Tel" of the home phone whatever the case, so the number is
    // replaced; with no match a second phone would make the count 2.
    EXPECT_TRUE(entry->SetPhoneWithLabel(kCPABHome, CPPString("tel"), CPPString("01 22 22 22 22")));
    EXPECT_EQ(entry->CountPhones(), 1);
    ASSERT_TRUE(entry->Save());
    // The card is rewritten under the name it already had. Two files, this card and deux.vcf, mean
    // that no copy was made beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "Contacts"), {}), 2);
    const std::string text = CPReadTextFile(file);
    EXPECT_NE(text.find("BDAY:18671107\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("UID:urn:uuid:4fbe8971\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("X-ABLABEL:Ami de longue date\r\n"), std::string::npos) << text;
    const std::string read = VobjectReads(file);
    EXPECT_NE(read.find("tel=home,voice|01 22 22 22 22"), std::string::npos) << read;
    EXPECT_NE(read.find("adr=home|1 rue Pierre\\nEscalier 2|Paris|75005|France"), std::string::npos) << read;
}

TEST_F(MacAppleAddressBookTest, CardsOfEveryVersionReadWithTheirKindsAndACardWithoutUIDIsKept)
{
    const std::filesystem::path dir = folder.Path() / "Contacts";
    // vCard 3.0 as desktop books write it: "pref" and "internet" say no kind.
    std::ofstream(dir / "a.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nN:Martin;Paul;;;\r\nTEL;TYPE=WORK,VOICE,PREF:01 02 03 04 05\r\n"
           "TEL;TYPE=HOME:01 99 99 99 99\r\nEMAIL;TYPE=INTERNET,WORK:paul@example.org\r\nEND:VCARD\r\n";
    // vCard 4.0's telephone URI.
    std::ofstream(dir / "b.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:b\r\nN:Blanc;Anne;;;\r\n"
           "TEL;VALUE=uri;TYPE=cell:tel:+33-6-11-22-33-44\r\nEND:VCARD\r\n";
    // vCard 2.1 of a phone: bare types, quoted-printable UTF-8 with a soft line break, no UID.
    std::ofstream(dir / "c.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Lef=C3=A8vre;Ren=C3=A9e;;;\r\n"
           "TEL;CELL:06 99 99 99 99\r\n"
           "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;12 rue de l'=C3=89glise;Orl=\r\n=C3=A9ans;;45000;France\r\n"
           "END:VCARD\r\n";
    ASSERT_TRUE(book.Open(nullptr, nullptr));
    ASSERT_EQ(book.CountEntries(kCPABAll), 3) << "the card without UID is one of them";

    // One expected phone: the id finds the card, the index is the phone's position in it, counted
    // from 1.
    struct Phone {
        const char* id;
        intptr_t index;
        uint32_t kind;
        const char* label;
        const char* number;
    };
    // Card b stores "tel:+33-6-11-22-33-44" and the scheme is dropped from the number. Card c has
    // no UID line and answers to "c", its file name without the extension.
    for (const Phone& p : {Phone{"a", 1, kCPABWork, "Tel travail", "01 02 03 04 05"},
                           Phone{"a", 2, kCPABHome, "Tel", "01 99 99 99 99"},
                           Phone{"b", 1, kCPABMobile, "Portable", "+33-6-11-22-33-44"},
                           Phone{"c", 1, kCPABMobile, "Portable", "06 99 99 99 99"}}) {
        CPAddressBookRef ref = 0;
        ASSERT_TRUE(book.FindEntryById(CPPString(p.id), ref));
        // FindEntryById returns true for an unknown id too, so the reference must be checked
        // before GetEntry uses it.
        ASSERT_NE(ref, 0) << p.id;
        CPAddressBookEntry* got = nullptr;
        ASSERT_TRUE(book.GetEntry(ref, got));
        std::unique_ptr<CPAddressBookEntry> entry(got);
        uint32_t kind = 0;
        Str255 label = {0}, number = {0};
        ASSERT_TRUE(entry->GetPhoneAt(p.index, kind, label, number)) << p.id;
        EXPECT_EQ(kind, p.kind) << p.id << " " << p.index;
        EXPECT_EQ(Text(label), p.label) << p.id << " " << p.index;
        EXPECT_EQ(Text(number), p.number) << p.id;
    }
    CPAddressBookRef ref = 0;
    ASSERT_TRUE(book.FindEntryById(CPPString("a"), ref));
    CPAddressBookEntry* got = nullptr;
    ASSERT_TRUE(book.GetEntry(ref, got));
    std::unique_ptr<CPAddressBookEntry> paul(got);
    uint32_t kind = 0;
    Str255 label = {0}, text = {0};
    ASSERT_TRUE(paul->GetEmailAt(1, kind, label, text));
    EXPECT_EQ(kind, kCPABWork);

    // The 2.1 card reads decoded; it keeps the UID it was given from one reading to the next.
    ASSERT_TRUE(book.FindEntryById(CPPString("c"), ref));
    ASSERT_NE(ref, 0);
    ASSERT_TRUE(book.GetEntry(ref, got));
    std::unique_ptr<CPAddressBookEntry> renee(got);
    ASSERT_TRUE(renee->GetField(kCPABLastName, text));
    // =C3=A8 are the two UTF-8 bytes of "è", which become the single Mac Roman byte 0x8F.
    EXPECT_EQ(Text(text), "Lef\x8Fvre"); // Mac Roman
    ASSERT_TRUE(renee->GetField(kCPABFirstName, text));
    // The literal is cut in two because a hex escape takes every hex digit that follows: in one
    // piece, the final "e" would be read as part of \x8E.
    EXPECT_EQ(Text(text), "Ren\x8E" "e");
    CPAddressBookAddress* address = nullptr;
    ASSERT_TRUE(renee->FindAddressOfKind(kCPABHome, address));
    std::unique_ptr<CPAddressBookAddress> home(address);
    ASSERT_TRUE(home->GetField(kCPABStreet, text));
    EXPECT_EQ(Text(text), "12 rue de l'\x83glise");
    ASSERT_TRUE(home->GetField(kCPABCity, text));
    // The file breaks this word as "Orl=", CR LF, "=C3=A9ans". The soft break has to be removed
    // before decoding, or the city would end at "Orl".
    EXPECT_EQ(Text(text), "Orl\x8E" "ans");
    renee->SetNote(CPPString("Vue au salon"));
    ASSERT_TRUE(renee->Save());
    const std::string read = VobjectReads(dir / "c.vcf");
    // The card came without a UID; saving writes the one it was found by, so the id no longer
    // hangs on the file's name.
    EXPECT_NE(read.find("uid=c"), std::string::npos) << read;
    EXPECT_NE(read.find("n=Lef\xC3\xA8vre|Ren\xC3\xA9" "e"), std::string::npos) << read;
}
