// The SOAP address book: its request documents against golden files, the
// reading of answers and faults, its entries, addresses and events, and the
// whole exchange with a loopback server (tests/links/stub/soap_stub.py).
#include "links/CPSOAPAddressBook.h"

#include "core/CPPString.h"
#include "core/CPTickCount.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "links/CPSOAPAddressBookEntry.h"
#include "links/QLMAddressBookHistory.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPSOAPHttpTransport.h"
#include "records/UserTiersRecords.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/core/CPTestAuthority.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <regex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Most tests swap the process-wide SOAP transport for a scripted one, so a call on the book can be
// followed from its query text to its parsed answer without a network. The loopback fixture
// installs the real HTTP transport instead and talks to a Python child process through files: the
// port it took, the replies it must give, the queries it received. Transport and credential store
// are global state, so whatever a test installs must outlive its use and be put back afterwards.
// Texts inside the library are Mac Roman while this source is UTF-8, which is why accented results
// are converted before they are compared.
extern char** environ;

namespace file_cp_soap_address_book_test {

namespace fs = std::filesystem;

// Converts the library's Mac Roman text so that it compares with the UTF-8 literals of this
// source. The text passes through c_str(), so a zero byte would end it early.
std::string Utf8(const std::string& mac) { return CPPStringToUTF8String(CPPString(mac.c_str())); }
// Copies the bytes unconverted. That is enough for plain ASCII expectations; an accented one needs
// Utf8() around it, as for "Siège" in the loopback test.
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Records each query and answers what the test sets.
class ScriptedTransport : public CPSOAPTransport {
public:
    // Installing happens on construction and the destructor puts the former transport back, so the
    // script holds for a scope. Declare it before the book that uses it, so that it is destroyed
    // after the book.
    ScriptedTransport() : fPrevious(CPSetSOAPTransport(this)) {}
    ~ScriptedTransport() override { CPSetSOAPTransport(fPrevious); }

    // The query is recorded before any outcome is decided, so a test can inspect what was sent
    // even when the call then fails. False stands for a server that was not reached; a fault
    // returns true, since an answer did arrive and carries the fault itself.
    bool Exchange(const CPSOAPServer& server, const CPSOAPMethod& method, CPSOAPAnswer& answer) override
    {
        urls.emplace_back(CPPStringView(server.GetURL()));
        // The other parameters of the method are ignored; the tests look at the query document
        // alone. Each call that carries one query adds one item, which is what the tests count.
        for (const auto& [name, value] : method.GetParameters())
            if (name == "query")
                queries.push_back(value);
        if (!reachable)
            return false;
        // Code 0 means no fault, so a test switches faults on by setting faultCode. A fault takes
        // precedence over reply and withAnswer.
        if (faultCode != 0) {
            answer.SetFault(faultCode, faultText);
            return true;
        }
        std::string text = reply;
        // The ping echoes its ticks unless told otherwise.
        std::smatch ticks;
        // With an empty reply, a query holding <test>123</test> is answered
        // <AB_Answer><ping>123</ping></AB_Answer>, which is the echo IsAvailable() wants. Any
        // other query then gets an empty answer text. A test that wants a false ping must
        // therefore set a reply.
        if (text.empty() && std::regex_search(queries.back(), ticks, std::regex("<test>(-?[0-9]+)</test>")))
            text = "<AB_Answer><ping>" + ticks[1].str() + "</ping></AB_Answer>";
        // Leaving the parameter out differs from sending it empty: the exchange succeeds, yet the
        // book finds nothing to read. RemoveEntry() must fail in that case.
        if (withAnswer)
            answer.SetParameter("answer", text);
        return true;
    }

    std::vector<std::string> queries;
    std::vector<std::string> urls;
    std::string reply;
    bool reachable = true;
    bool withAnswer = true;
    int16_t faultCode = 0;
    std::string faultText;

private:
    CPSOAPTransport* fPrevious;
};

// The texts are constants because the queries are compared whole with the golden documents; a
// different login here would call for different golden files.
std::unique_ptr<CPSOAPAddressBook> Book()
{
    return std::make_unique<CPSOAPAddressBook>(CPPString("http://h/4DSOAP/"), CPPString("http://h/4DWSDL/"),
                                               CPPString("KR_WebServices"), CPPString("jd"), CPPString("pw"));
}

// Gives the entry constructors a parsed element to take over, without any exchange. EXPECT is used
// since gtest's ASSERT macros return without a value and so cannot stand in a function that
// returns one.
std::unique_ptr<CPXMLDocument> Element(const std::string& xml)
{
    auto document = std::make_unique<CPXMLDocument>(std::string_view(xml), false);
    EXPECT_TRUE(document->IsValid()) << xml;
    return document;
}

// The entry is built to hold the edge cases. The first phone is whole, the second has no number
// element, the third has an empty one, so two of the three count. Kinds come in mixed case
// ("WORK", "homefax", "OFFICE") to test loose matching, and the two addresses differ in both name
// and type.
constexpr const char* kEntry =
    "<entry id=\"42\" kind=\"person\"><name>Dupont</name><firstname>Jean</firstname><zipcode>75001</zipcode>"
    "<phone kind=\"WORK\" name=\"Bureau\"><number>0102</number></phone>"
    "<phone kind=\"mobile\" name=\"Sans\"/>"
    "<phone kind=\"homefax\" name=\"\"><number></number></phone>"
    "<email kind=\"Office\" name=\"Pro\"><address>jd@example.test</address></email>"
    "<address name=\"Siège\" type=\"OFFICE\"><street1>1 rue A</street1><city>Paris</city></address>"
    "<address name=\"Maison\" type=\"home\"><street1>2 rue B</street1></address></entry>";

// --- The request documents

TEST(SOAPAddressBookRequests, EveryOperationWritesItsGoldenDocument)
{
    // The bare root is well-formed but holds no data, so an operation may well report failure
    // here. Results are ignored: the test is about the text that was sent.
    ScriptedTransport transport;
    transport.reply = "<AB_Answer/>";
    const auto book = Book();
    CPAddressBookRef ref = 0;
    CPAddressBookSelection* selection = nullptr;
    CPAddressBookEntry* entry = nullptr;
    // Each name is also the name of its golden file, and each function must send exactly one
    // query. The ping clears the reply so that the transport echoes its ticks, then sets it back
    // for the operations after it.
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"ping", [&] { transport.reply.clear(); book->IsAvailable(); transport.reply = "<AB_Answer/>"; }},
        {"count", [&] { book->CountEntries(kCPABAll); }},
        {"get-at", [&] { book->GetEntryAt(kCPABPerson, 3, ref, nullptr); }},
        {"get", [&] { book->GetEntry(42, entry); }},
        {"remove", [&] { book->RemoveEntry(42); }},
        {"select-all", [&] { book->SelectAll(kCPABCompany, selection, 20); }},
        {"find", [&] { book->FindEntries(kCPABPersonsAndCompanies, kCPABLastName, kCPABBeginsWith,
                                         CPPString("Dup"), selection, 0); }},
        {"link-set", [&] { book->SetLink(7, 42); }},
        {"link-test", [&] { book->TestLink(7, 42); }},
        {"link-get", [&] { book->GetLinks(7, selection); }},
        {"entry-update", [&] {
             // The element brings id 42, so saving is an update. Two fields change, the postal
             // code from 75001 to 75002 among them, and the golden document settles what an update
             // sends.
             CPSOAPAddressBookEntry known(*book, Element(kEntry));
             known.SetField(kCPABFirstName, CPPString("Jeanne"));
             known.SetField(kCPABZip, CPPString("75002"));
             known.Save();
         }},
        {"entry-creation", [&] {
             // Made from a kind alone, the entry has no reference, so saving it is a creation. A
             // phone without a number and an email with neither name nor address are added on
             // purpose: the golden document settles how a creation treats them.
             CPSOAPAddressBookEntry created(*book, kCPABCompany);
             created.SetField(kCPABLastName, CPPString("Acme"));
             created.AddPhone(kCPABWork, CPPString("Standard"), CPPString("0300"));
             created.AddPhone(kCPABMobile, CPPString("Vide"), CPPString(""));
             created.AddEmail(kCPABOtherEmail, CPPString(""), CPPString(""));
             created.AddEmail(kCPABWork, CPPString("Pro"), CPPString("a@acme.test"));
             created.Save();
         }},
        {"address-saving", [&] {
             // The new address is handed to the caller, who deletes it. It is saved through its
             // entry, so it must be gone before the entry leaves this scope, as the explicit
             // delete ensures.
             CPSOAPAddressBookEntry known(*book, Element(kEntry));
             CPAddressBookAddress* address = nullptr;
             known.NewAddress(kCPABWork, address);
             address->SetField(kCPABStreet, CPPString("3 rue C"));
             address->SetField(kCPABZip, CPPString("69001"));
             address->Save();
             delete address;
         }},
        {"event-creation", [&] {
             // An event comes from the book, not from an entry, and belongs to the caller. Date
             // and amount are given as text, the amount with a decimal comma.
             CPAddressBookEvent* event = nullptr;
             book->NewEvent(event);
             event->SetField(kCPABDate, CPPString("01/02/2026"));
             event->SetField(kCPABAmount, CPPString("12,50"));
             event->SetField(kCPABNote, CPPString("Facture no 7"));
             event->Save();
             delete event;
         }},
    };
    const fs::path golden = fs::path(QLM_TEST_SOURCE_DIR) / "soap" / "requests";
    // The process id keeps two runs at the same time from writing into each other's directory.
    const fs::path actual = fs::temp_directory_path() / ("qlm-soap-actual-" + std::to_string(::getpid()));
    for (const auto& [name, run] : operations) {
        const size_t before = transport.queries.size();
        run();
        // This stops the test before queries.back() is read. An operation that sent nothing would
        // otherwise be compared through the text of the one before it, and one that sent two would
        // have its first query overlooked.
        ASSERT_EQ(transport.queries.size(), before + 1) << name;
        // The ticks of a ping differ every run.
        const std::string query =
            std::regex_replace(transport.queries.back(), std::regex("<test>-?[0-9]+</test>"), "<test>TICKS</test>");
        const std::string expected = CPReadTextFile(golden / (name + ".xml"));
        // A mismatch leaves the actual text in a file next to the message, ready to be compared
        // with the golden one. The directory is made here, so a passing run creates none. Binary
        // mode keeps the line ends as they were sent.
        if (query != expected) {
            fs::create_directories(actual);
            std::ofstream(actual / (name + ".xml"), std::ios::binary) << query;
        }
        EXPECT_EQ(query, expected) << name << " (written to " << (actual / (name + ".xml")).string() << ")";
    }
    delete selection;
    delete entry;
}

// A parameter's text holds only what XML allows once in the envelope: a
// server's parser refuses the whole call for one control character.
TEST(SOAPAddressBookRequests, TheEnvelopeHoldsOnlyWhatXMLAllows)
{
    CPSOAPServer server(CPPString("Annuaire"), CPPString("urn:a"), CPPString("https://s.example/soap"), nullptr);
    CPSOAPMethod method(CPPString("ns:query"), CPPString("urn:a#query"));
    // The literal is split after \x0B because a hexadecimal escape takes in every hex digit that
    // follows, and "de" would be two more. The text holds two control characters, a tab, which XML
    // allows, and the UTF-8 bytes of U+FFFE, which XML 1.0 excludes.
    const std::string text = "<q>Livraison un\x0B" "deux\x01\ttrois\xEF\xBF\xBE</q>";
    CPStackHandle value(text.data(), uint32_t(text.size()));
    method.AddParameter(CPPString("query"), value.GetHandle());
    const std::string envelope = CPSOAPHttpTransport::MakeEnvelope(server, method);
    // Two things are checked at once. The query's own markup is escaped, so it travels as text,
    // and the excluded characters vanish without a substitute: "un", 0x0B, "deux" becomes
    // "undeux", while the tab before "trois" stays.
    EXPECT_NE(envelope.find("<query>&lt;q&gt;Livraison undeux\ttrois&lt;/q&gt;</query>"), std::string::npos) << envelope;
    const fs::path file = fs::temp_directory_path() / ("qlm-enveloppe-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file, std::ios::binary) << envelope;
    // A second parser judges the envelope as a whole, beyond the fragment searched for above. The
    // command must exist on the machine: without xmllint the status is not 0 and the test fails.
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0) << envelope;
    fs::remove(file);
}

TEST(SOAPAddressBookRequests, SelectorsAndLimitsChooseTheQueries)
{
    ScriptedTransport transport;
    transport.reply = "<AB_Answer><entries/></AB_Answer>";
    const auto book = Book();
    CPAddressBookSelection* selection = nullptr;
    // persons and companies are the numbers of query elements of that kind expected in the
    // document; limit tells whether a limit attribute may appear in it anywhere.
    struct Case {
        const char* what;
        std::function<void()> run;
        int persons, companies;
        bool limit;
    };
    // kCPABAll is written as one person query plus one company query, while
    // kCPABPersonsAndCompanies writes neither and drops the limit of 5 as well. A limit of 0 means
    // none, so no attribute is written for it.
    const Case cases[] = {
        {"count peco", [&] { book->CountEntries(kCPABPersonsAndCompanies); }, 0, 0, false},
        {"select peco", [&] { book->SelectAll(kCPABPersonsAndCompanies, selection, 5); }, 0, 0, false},
        {"select pers", [&] { book->SelectAll(kCPABPerson, selection, 0); }, 1, 0, false},
        {"select all 5", [&] { book->SelectAll(kCPABAll, selection, 5); }, 1, 1, true},
        {"find comp", [&] { book->FindEntries(kCPABCompany, kCPABCity, kCPABEqual, CPPString("x"), selection, 0); },
         0, 1, false},
    };
    for (const Case& c : cases) {
        c.run();
        // The search functions hand over a selection that the caller deletes. The pointer is set
        // back to null since CountEntries() does not touch it: the next delete would otherwise
        // free the same object twice.
        delete selection;
        selection = nullptr;
        const std::string& q = transport.queries.back();
        const auto count = [&](const std::string& what) {
            // The pattern needs a name because the regex iterator keeps a pointer to it; a
            // temporary would be gone while the matches are still being counted.
            const std::regex pattern(what);
            return int(std::distance(std::sregex_iterator(q.begin(), q.end(), pattern), {}));
        };
        EXPECT_EQ(count("<query kind=\"person\""), c.persons) << c.what << "\n" << q;
        EXPECT_EQ(count("<query kind=\"company\""), c.companies) << c.what;
        EXPECT_EQ(q.find("limit=") != std::string::npos, c.limit) << c.what;
    }
    book->FindEntries(kCPABAll, CPFourCC("????"), CPFourCC("????"), CPPString("x"), selection, 0);
    delete selection;
    // Taken after the call, since adding a query may move the strings of the vector and leave an
    // earlier reference dangling.
    const std::string& q = transport.queries.back();
    EXPECT_NE(q.find("<property/>"), std::string::npos) << "a field without a name sends an empty one";
    EXPECT_EQ(q.find("<comparison>"), std::string::npos) << q;
}

// --- Answers

TEST(SOAPAddressBookAnswers, CountsEntriesLinksAndFailures)
{
    ScriptedTransport transport;
    CPRecordingPresenter alerts;
    const auto book = Book();
    struct Case {
        std::string reply;
        uint32_t selector;
        intptr_t count;
    };
    // For kCPABAll the two numbers are added, 3 + 4 = 7; for companies 4 is picked alone. Element
    // names match in any case and a missing kind counts as 0, hence 2 for the third reply. No
    // count element, another root or a document that breaks off gives 0.
    const Case counts[] = {
        {"<AB_Answer><count><person>3</person><company>4</company></count></AB_Answer>", kCPABAll, 7},
        {"<AB_Answer><count><person>3</person><company>4</company></count></AB_Answer>", kCPABCompany, 4},
        {"<AB_Answer><COUNT><Person>2</Person></COUNT></AB_Answer>", kCPABAll, 2},
        {"<AB_Answer/>", kCPABAll, 0},
        {"<Other><count><person>3</person></count></Other>", kCPABAll, 0},
        {"<AB_Answer><count>", kCPABAll, 0},
    };
    for (const Case& c : counts) {
        transport.reply = c.reply;
        EXPECT_EQ(book->CountEntries(c.selector), c.count) << c.reply;
    }
    // Just the exact word "yes" means linked. Unlike the element names of a count, this text is
    // compared with its case.
    const std::pair<const char*, bool> links[] = {{"yes", true}, {"Yes", false}, {"no", false}, {"", false}};
    for (const auto& [text, linked] : links) {
        transport.reply = std::string("<AB_Answer><link>") + text + "</link></AB_Answer>";
        EXPECT_EQ(book->TestLink(1, 2), linked) << text;
    }
    // Setting a link and removing an entry ask nothing of the content: a bare root is enough for
    // success, while a missing answer parameter or an unreachable server is a failure.
    transport.reply = "<AB_Answer/>";
    EXPECT_TRUE(book->SetLink(1, 2));
    EXPECT_TRUE(book->RemoveEntry(1));
    transport.withAnswer = false;
    EXPECT_FALSE(book->RemoveEntry(1)) << "no answer parameter";
    transport.withAnswer = true;
    transport.reachable = false;
    EXPECT_FALSE(book->SetLink(1, 2));
    EXPECT_TRUE(alerts.shown.empty()) << "these failures say nothing";

    transport.reachable = true;
    // Far from the ticks: a process's first ticks are small numbers, 1 among them.
    transport.reply = "<AB_Answer><ping>" + std::to_string(CPTickCount() + 1000000) + "</ping></AB_Answer>";
    EXPECT_FALSE(book->IsAvailable()) << "a ping that does not echo the ticks";
    // An empty reply turns the transport's echo back on, so the same call now finds its own ticks
    // in the answer.
    transport.reply.clear();
    EXPECT_TRUE(book->IsAvailable());

    // Only the search says it cannot read its answer.
    CPAddressBookSelection* selection = nullptr;
    // The document breaks off before its closing tags, so it cannot be parsed. SelectAll() and
    // FindEntries() both fail on it, but they differ in what they tell the user.
    transport.reply = "<AB_Answer><entries>";
    EXPECT_FALSE(book->SelectAll(kCPABAll, selection, 0));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(book->FindEntries(kCPABAll, kCPABLastName, kCPABEqual, CPPString("x"), selection, 0));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(Utf8(alerts.shown[0]), "Impossible de comprendre la réponse en provenance du serveur !");
    // Neither failed search has left a selection behind, so there is nothing to delete here.
    EXPECT_EQ(selection, nullptr);
}

TEST(SOAPAddressBookAnswers, AFaultShowsItsCodeAndTextAndFails)
{
    ScriptedTransport transport;
    CPRecordingPresenter alerts;
    const auto book = Book();
    // The transport reports success and puts the fault in the answer. The book has to turn that
    // into an alert with code and text, fail the call and leave the entry pointer null.
    transport.faultCode = 12;
    transport.faultText = "Refus";
    CPAddressBookEntry* entry = nullptr;
    EXPECT_FALSE(book->GetEntry(42, entry));
    EXPECT_EQ(entry, nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(Utf8(alerts.shown[0]), "Erreur : 12, Refus");
}

TEST(SOAPAddressBookAnswers, SelectionsAndEntriesHoldTheirElements)
{
    ScriptedTransport transport;
    const auto book = Book();
    transport.reply = std::string("<AB_Answer><entries><entry id=\"5\" kind=\"company\"><name>Acme</name></entry>"
                                  "<entry kind=\"person\"/>") + kEntry + "</entries></AB_Answer>";
    CPAddressBookSelection* found = nullptr;
    ASSERT_TRUE(book->SelectAll(kCPABAll, found, 0));
    const std::unique_ptr<CPAddressBookSelection> selection(found);
    // The count takes in the element without an id, so positions stay those of the document. That
    // element is refused when it is fetched, and the third entry is still found at 3. Positions
    // start at 1, so 4 is past the end.
    EXPECT_EQ(selection->CountEntries(), 3);
    CPAddressBookRef ref = 0;
    EXPECT_TRUE(selection->GetEntryAt(1, ref, nullptr));
    EXPECT_EQ(ref, 5);
    EXPECT_FALSE(selection->GetEntryAt(2, ref, nullptr)) << "an entry without id";
    EXPECT_FALSE(selection->GetEntryAt(4, ref, nullptr));
    CPAddressBookEntry* third = nullptr;
    // Given a place to put it, the selection also makes an entry, which the caller owns. With a
    // null pointer, as above, it gives the reference alone.
    ASSERT_TRUE(selection->GetEntryAt(3, ref, &third));
    const std::unique_ptr<CPAddressBookEntry> entry(third);
    EXPECT_EQ(ref, 42);
    EXPECT_EQ(entry->GetReference(), 42);
    EXPECT_EQ(entry->GetKind(), kCPABPerson);

    // GetEntryAt of the book answers the reference without making an entry.
    transport.reply = "<AB_Answer><entry id=\"9\"/></AB_Answer>";
    EXPECT_TRUE(book->GetEntryAt(kCPABAll, 1, ref, nullptr));
    EXPECT_EQ(ref, 9);
    // Without an id there is no reference to give, so the call fails as it does for the
    // selection's second element.
    transport.reply = "<AB_Answer><entry/></AB_Answer>";
    EXPECT_FALSE(book->GetEntryAt(kCPABAll, 1, ref, nullptr));
}

// --- Entries, addresses and events

TEST(SOAPAddressBookEntries, FieldsPhonesAndAddressesReadFromTheElement)
{
    // No transport is set up here: what this test reads comes from the element handed to the
    // entry, or from changes still waiting in it.
    const auto book = Book();
    CPSOAPAddressBookEntry entry(*book, Element(kEntry));
    Str255 text = {0};
    ASSERT_TRUE(entry.GetField(kCPABLastName, text));
    EXPECT_EQ(Text(text), "Dupont");
    EXPECT_FALSE(entry.GetField(kCPABZip, text)) << "the postal code is not read back from an entry";
    EXPECT_FALSE(entry.GetField(kCPABCompanyName, text)) << "absent";
    EXPECT_FALSE(entry.GetField(CPFourCC("????"), text));

    // Pending changes answer before the save; the last text of a code wins and keeps its place.
    EXPECT_TRUE(entry.SetField(kCPABLastName, CPPString("Durand")));
    EXPECT_TRUE(entry.SetField(kCPABFirstName, CPPString("Jo")));
    EXPECT_TRUE(entry.SetField(kCPABLastName, CPPString("Martin")));
    EXPECT_TRUE(entry.SetField(kCPABZip, CPPString("75002")));
    EXPECT_FALSE(entry.SetField(CPFourCC("????"), CPPString("x")));
    ASSERT_TRUE(entry.GetField(kCPABLastName, text));
    EXPECT_EQ(Text(text), "Martin");
    EXPECT_FALSE(entry.GetField(kCPABZip, text));
    // Four calls were accepted for three codes, as the last name was set twice, so there are 3
    // changes. The name stays item 1, now with the text "Martin", and the unknown code left
    // nothing behind. Items are counted from 1.
    ASSERT_EQ(entry.GetChanges().GetCount(), 3u);
    CPSOAPAddressBookChange first;
    entry.GetChanges().GetItem(1, first);
    EXPECT_EQ(first.code, kCPABLastName);

    // A phone without a number is not loaded; kinds are read loosely.
    ASSERT_EQ(entry.CountPhones(), 2);
    uint32_t kind = 0;
    Str255 label = {0}, number = {0};
    ASSERT_TRUE(entry.GetPhoneAt(1, kind, label, number));
    EXPECT_EQ(kind, kCPABWork);
    EXPECT_EQ(Text(label), "Bureau");
    // Position 2 is the document's third phone: "mobile" has no number element and was passed
    // over, while the empty number element of "homefax" is enough for a phone to be loaded.
    ASSERT_TRUE(entry.GetPhoneAt(2, kind, label, number));
    EXPECT_EQ(kind, kCPABHomeFax);
    EXPECT_FALSE(entry.GetPhoneAt(3, kind, label, number));
    // Positions run from 1 to the count, for writing as for reading, so 0 and 3 are both refused.
    EXPECT_FALSE(entry.SetPhoneAt(0, kCPABWork, label, number));
    ASSERT_EQ(entry.CountEmails(), 1);
    ASSERT_TRUE(entry.GetEmailAt(1, kind, label, number));
    // "Office" names no email kind of its own and falls back to the other kind, although the same
    // word does select an address below.
    EXPECT_EQ(kind, kCPABOtherEmail);

    // Addresses: the kind's wire name loosely, the name without regard to accents.
    EXPECT_EQ(entry.CountAddresses(), 2);
    CPAddressBookAddress* found = nullptr;
    ASSERT_TRUE(entry.FindAddressOfKind(kCPABOffice, found));
    // Each address found is a new object that the caller must delete, here by the pointer and
    // further down by hand, since found is used again.
    std::unique_ptr<CPAddressBookAddress> office(found);
    ASSERT_TRUE(office->GetField(kCPABCity, text));
    EXPECT_EQ(Text(text), "Paris");
    EXPECT_TRUE(office->SetField(kCPABCity, CPPString("Lyon")));
    ASSERT_TRUE(office->GetField(kCPABCity, text));
    EXPECT_EQ(Text(text), "Paris") << "an address reads its document, not its changes";
    EXPECT_FALSE(office->GetField(kCPABType, text));
    ASSERT_TRUE(entry.FindAddressByName(CPPString("SIEGE"), found));
    delete found;
    // Work and office are distinct kinds for an address, so the one of type "OFFICE" does not
    // answer a search for work.
    EXPECT_FALSE(entry.FindAddressOfKind(kCPABWork, found));
    // Removing an address is refused, even at a valid position, and the count shows that the entry
    // keeps both.
    EXPECT_FALSE(entry.RemoveAddressAt(1));
    EXPECT_EQ(entry.CountAddresses(), 2);
}

TEST(SOAPAddressBookEntries, KindsAreReadExactly)
{
    const auto book = Book();
    // The kind of an entry is matched with its case, unlike the kinds of phones and addresses.
    // "Person" gives 0, the same as no kind at all.
    const std::pair<const char*, uint32_t> cases[] = {
        {"<entry id=\"1\" kind=\"person\"/>", kCPABPerson},
        {"<entry id=\"1\" kind=\"company\"/>", kCPABCompany},
        {"<entry id=\"1\" kind=\"Person\"/>", 0},
        {"<entry id=\"1\"/>", 0},
    };
    for (const auto& [xml, kind] : cases) {
        CPSOAPAddressBookEntry entry(*book, Element(xml));
        EXPECT_EQ(entry.GetKind(), kind) << xml;
    }
    CPSOAPAddressBookEntry fresh(*book, kCPABCompany);
    EXPECT_EQ(fresh.GetKind(), kCPABCompany) << "an entry in memory keeps the kind it was made with";
    EXPECT_EQ(fresh.GetReference(), 0);
}

TEST(SOAPAddressBookEntries, SavesTakeTheServersElementAndFailuresKeepTheChanges)
{
    ScriptedTransport transport;
    const auto book = Book();
    CPSOAPAddressBookEntry entry(*book, kCPABPerson);
    entry.SetField(kCPABLastName, CPPString("Dupont"));
    // The first save fails for want of a server. The change must still be there, or the next try
    // would send an entry without its name, and there is no document as no answer has been taken.
    transport.reachable = false;
    EXPECT_FALSE(entry.Save());
    EXPECT_EQ(entry.GetChanges().GetCount(), 1u);
    EXPECT_EQ(entry.GetDocument(), nullptr);

    transport.reachable = true;
    transport.reply = "<AB_Answer><entry id=\"77\" kind=\"person\"><name>Dupont</name>"
                      "<address name=\"A1\" type=\"work\"><city>Nantes</city></address></entry></AB_Answer>";
    // The answer's element replaces the entry's own: the reference becomes 77 and the pending
    // changes are cleared. From then on the entry has an id, so the next save sends that id where
    // the first sent an add.
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(entry.GetReference(), 77);
    EXPECT_EQ(entry.GetChanges().GetCount(), 0u);
    EXPECT_NE(transport.queries.back().find("type=\"add\""), std::string::npos);
    entry.SetField(kCPABFirstName, CPPString("Jean"));
    ASSERT_TRUE(entry.Save());
    EXPECT_NE(transport.queries.back().find("<id>77</id>"), std::string::npos) << "a saved entry is updated";

    // The address saved is the answer's of the same name and kind; without one the save fails.
    CPAddressBookAddress* made = nullptr;
    entry.NewAddress(kCPABWork, made);
    std::unique_ptr<CPAddressBookAddress> address(made);
    address->SetField(kCPABCity, CPPString("Nantes"));
    transport.reply = "<AB_Answer><entry id=\"77\"><address name=\"\" type=\"work\"><city>Nantes</city>"
                      "</address></entry></AB_Answer>";
    // The new address was given no name, so it matches the answer's element with an empty name and
    // type "work". The entry takes the whole answer as well, and its count of 1 is now this
    // address in place of "A1".
    ASSERT_TRUE(address->Save());
    Str255 city = {0};
    ASSERT_TRUE(address->GetField(kCPABCity, city));
    EXPECT_EQ(Text(city), "Nantes");
    EXPECT_EQ(entry.CountAddresses(), 1);
    address->SetField(kCPABCity, CPPString("Rennes"));
    transport.reply = "<AB_Answer><entry id=\"77\"><address name=\"\" type=\"Work\"/><address name=\"x\" "
                      "type=\"work\"/><other/></entry></AB_Answer>";
    // Neither address fits: the first has the right name but "Work" with a capital, the second the
    // right type but the name "x". Having been saved once, the address is sent as a "set" this
    // time. The entry counts 2, as the element named other is not an address.
    EXPECT_FALSE(address->Save());
    EXPECT_NE(transport.queries.back().find("action=\"set\""), std::string::npos);
    EXPECT_EQ(entry.CountAddresses(), 2) << "the entry took the answer all the same";
    ASSERT_TRUE(address->GetField(kCPABCity, city));
    EXPECT_EQ(Text(city), "Nantes") << "the address is unchanged";

    // Events: their fields before and after the save, every save a creation.
    CPAddressBookEvent* created = nullptr;
    book->NewEvent(created);
    std::unique_ptr<CPAddressBookEvent> event(created);
    Str255 text = {0};
    event->SetField(kCPABNote, CPPString("Relance"));
    event->SetField(kCPABType, CPPString("Devis"));
    // An event has its own set of fields, and a city is not among them. The type is accepted for
    // writing, yet reading it back fails, while the note can be read before any save.
    EXPECT_FALSE(event->SetField(kCPABCity, CPPString("x")));
    ASSERT_TRUE(event->GetField(kCPABNote, text));
    EXPECT_EQ(Text(text), "Relance");
    EXPECT_FALSE(event->GetField(kCPABType, text));
    transport.reply = "<AB_Answer><entry id=\"300\"><comment>Relance</comment><amount>5</amount></entry></AB_Answer>";
    ASSERT_TRUE(event->Save());
    EXPECT_EQ(event->GetReference(), 300);
    // The amount was not set on this side; it shows that after a save the event reads the server's
    // element.
    ASSERT_TRUE(event->GetField(kCPABAmount, text));
    EXPECT_EQ(Text(text), "5");
    ASSERT_TRUE(event->Save());
    EXPECT_NE(transport.queries.back().find("<kind>event</kind>"), std::string::npos);
}

// --- External links

QLMExternLink Link(uint8_t type, const std::string& server, const std::string& user)
{
    // Makes the record of an external link with its server in param1 and its user in param2.
    // Password and crypt stay as Clear() leaves them, so a test that needs them sets them itself.
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, type);
    link.SetText(QLMExternLink::param1, std::string_view(server));
    link.SetText(QLMExternLink::param2, std::string_view(user));
    return link;
}

TEST(SOAPExternLinks, TheServerAddressIsAHostWithItsSchemeAndPortOnly)
{
    // A null endpoint means the text must be refused. A bare host gets https, while http is kept
    // only when written out, and the scheme comes back in lower case. Ports 0 and 65536 lie just
    // outside the range. A user part, a path, a query or a space is refused, so nothing but the
    // host decides where the login is sent.
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1:8080", "https://127.0.0.1:8080/4DSOAP/"},
        {"annuaire.example.test", "https://annuaire.example.test/4DSOAP/"},
        {"http://localhost:80", "http://localhost:80/4DSOAP/"},
        {"HTTPS://a-b.test", "https://a-b.test/4DSOAP/"},
        {"a@b", nullptr},
        {"user:pw@host", nullptr},
        {"host/path", nullptr},
        {"host:0", nullptr},
        {"host:65536", nullptr},
        {"host:", nullptr},
        {"ftp://host", nullptr},
        {"", nullptr},
        {"host name", nullptr},
        {"host?q=1", nullptr},
    };
    for (const auto& [text, endpoint] : cases) {
        std::string out;
        const bool ok = CPExternLinkEndpoint(CPPString(text), out);
        EXPECT_EQ(ok, endpoint != nullptr) << text;
        // Both conditions are needed: if a text were accepted against expectation, endpoint would
        // be null and must not be compared as a string.
        if (ok && endpoint) {
            EXPECT_EQ(out, endpoint) << text;
        }
    }
}

TEST(SOAPExternLinks, OpeningChecksTheLinkTheServerAndTheLogin)
{
    ScriptedTransport transport;
    CPRecordingPresenter alerts;
    CPMemoryCredentialStore store;
    // The store is a local object behind a global pointer, so the former store is put back at the
    // end of the test, while this one still exists.
    CPCredentialStore* previous = CPSetCredentialStore(&store);
    CPAddressBook* book = nullptr;

    // A link of type 1 is declined without a word, whereas types 2 and 3 below lead to an attempt
    // on the server and to an alert when that fails.
    EXPECT_FALSE(OpenExternLinkAddressBook(Link(1, "h", "jd"), CPPString("Outlook"), book));
    EXPECT_TRUE(alerts.shown.empty()) << "not a server link: no message";

    EXPECT_FALSE(OpenExternLinkAddressBook(Link(2, "a@b", "jd"), CPPString("Contacts"), book));
    EXPECT_EQ(book, nullptr);
    EXPECT_TRUE(transport.queries.empty()) << "an address with a user part is never reached";
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(Utf8(alerts.shown[0]), "Impossible d'accéder à Contacts !");

    transport.reachable = false;
    const std::string longName(300, 'n');
    EXPECT_FALSE(OpenExternLinkAddressBook(Link(3, "host", "jd"), CPPString(longName.c_str()), book));
    ASSERT_EQ(alerts.shown.size(), 2u);
    // A Pascal string holds 255 characters at most and the sentence around the name needs some of
    // them. The name gives way, not the end of the sentence, which the " !" below proves.
    EXPECT_EQ(alerts.shown[1].size(), 255u) << "a long name is cut to keep the message whole";
    EXPECT_EQ(alerts.shown[1].substr(alerts.shown[1].size() - 2), " !");

    // The password comes from the store, else from the scrambled record of older files.
    transport.reachable = true;
    QLMExternLink link = Link(2, "http://h:81", "jd");
    Str255 scrambled;
    // The scrambling is done with 1 and the record's crypt is set to the same 1: the two belong
    // together, as crypt goes with the password when the login is read back.
    CPScramblePString(CPPString("ancien"), 1, scrambled);
    link.SetText(QLMExternLink::password, scrambled);
    link.Set(QLMExternLink::crypt, 1);
    ASSERT_TRUE(OpenExternLinkAddressBook(link, CPPString("Contacts"), book));
    delete book;
    EXPECT_EQ(transport.urls.back(), "http://h:81/4DSOAP/");
    book = nullptr;
    std::string server, login;
    // The key comes from the same function for storing as for any other use, so the test does not
    // fix how server and login are spelled in it.
    ASSERT_TRUE(CPExternLinkCredentialKey(link, server, login));
    store.StorePassword(server, login, "nouveau");
    // The record still holds the scrambled "ancien", so finding "nouveau" in the query shows that
    // the store is asked first. An entry is removed merely to have a query that carries the login.
    ASSERT_TRUE(OpenExternLinkAddressBook(link, CPPString("Contacts"), book));
    // Counted after the opening, which sends a ping of its own; the one query added from here on
    // is the removal.
    const size_t before = transport.queries.size();
    book->RemoveEntry(1);
    ASSERT_EQ(transport.queries.size(), before + 1);
    EXPECT_NE(transport.queries.back().find("<user>jd</user>"), std::string::npos);
    EXPECT_NE(transport.queries.back().find("<password>nouveau</password>"), std::string::npos);
    delete book;
    Str255 user = {0}, password = {0};
    // With an empty password in both the store and the record, the login is still obtained and
    // simply has an empty password.
    store.StorePassword(server, login, "");
    link.SetText(QLMExternLink::password, std::string_view(""));
    ASSERT_TRUE(GetExternLinkLogin(link, user, password));
    EXPECT_EQ(Text(password), "");
    CPSetCredentialStore(previous);
}

// --- The exchange with a loopback server

class SOAPLoopback : public ::testing::Test {
protected:
    // Runs once for the suite: both servers stay up for all its tests, and SetUp() clears what one
    // test left for the next.
    static void SetUpTestSuite()
    {
        sDir = fs::temp_directory_path() / ("qlm-soap-stub-" + std::to_string(::getpid()));
        fs::remove_all(sDir);
        fs::create_directories(sDir / "replies");
        CPMakeTestAuthority(sDir);
        const std::string script = std::string(QLM_TEST_SOURCE_DIR) + "/stub/soap_stub.py";
        const std::string plain = (sDir / "plain").string(), secure = (sDir / "tls").string();
        // Both reply directories are made even if the TLS server is not started, because SetUp()
        // lists them and listing a missing directory throws.
        fs::create_directories(sDir / "plain" / "replies");
        fs::create_directories(sDir / "tls" / "replies");
        const std::string cert = (sDir / "server.pem").string(), key = (sDir / "server.key").string();
        Spawn({"python3", script, plain}, sPlain);
        // Without a certificate the secure server is not started. Its port file is then missing,
        // and the https test skips itself on that sign.
        if (fs::exists(cert))
            Spawn({"python3", script, secure, cert, key}, sSecure);
        // The port file is the sign that a server is ready, so the tests wait for it rather than
        // for the process. The second wait ends at once when there is no certificate and thus no
        // secure server.
        CPTestWaitFor([] { return fs::exists(sDir / "plain" / "port"); });
        CPTestWaitFor([] { return !fs::exists(sDir / "server.pem") || fs::exists(sDir / "tls" / "port"); });
    }
    // The arguments are taken by value because argv needs writable characters, and their storage
    // must last until the call returns. The list ends with a null pointer, and the child gets this
    // process's environment. A pid of 0 means there is nothing to stop later.
    static void Spawn(std::vector<std::string> args, pid_t& pid)
    {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0)
            pid = 0;
    }
    // Each child is waited for after the signal, so that no zombie remains and the directory is
    // removed when the servers have ended and write no more.
    static void TearDownTestSuite()
    {
        for (pid_t* pid : {&sPlain, &sSecure})
            if (*pid > 0) {
                ::kill(*pid, SIGTERM);
                ::waitpid(*pid, nullptr, 0);
                *pid = 0;
            }
        fs::remove_all(sDir);
    }
    void SetUp() override
    {
        if (!fs::exists(sDir / "plain" / "port"))
            GTEST_SKIP() << "no loopback SOAP server";
        // The servers live on between tests, so their records and prepared replies are removed
        // here. A test can then count queries from zero and gets no reply meant for another.
        for (const char* side : {"plain", "tls"}) {
            fs::remove_all(sDir / side / "queries");
            fs::remove(sDir / side / "actions");
            for (const auto& reply : fs::directory_iterator(sDir / side / "replies"))
                fs::remove(reply.path());
        }
        fPrevious = CPSetSOAPTransport(&fTransport);
        fPreviousStore = CPSetCredentialStore(&fStore);
    }
    // gtest calls this even when an ASSERT has ended the test body early, so the globals do not go
    // on pointing at members of a fixture that is about to be destroyed.
    void TearDown() override
    {
        CPSetSOAPTransport(fPrevious);
        CPSetCredentialStore(fPreviousStore);
    }
    static std::string Port(const char* side) { return CPReadTextFile(sDir / side / "port"); }
    // The file is named after the type of query it answers, such as "get" or "link-test". A text
    // like "FAULT 12 Refus" makes the server answer with that fault code and text instead of a
    // document.
    static void Reply(const char* type, const std::string& xml)
    {
        std::ofstream(sDir / "plain" / "replies" / (std::string(type) + ".xml")) << xml;
    }
    static std::vector<std::string> Queries(const char* side = "plain")
    {
        std::vector<std::string> out;
        if (!fs::exists(sDir / side / "queries"))
            return out;
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(sDir / side / "queries"))
            files.push_back(f.path());
        // A directory lists its files in no promised order. The tests read the queries by index,
        // the ping first, so they rely on file names that sort in the order of arrival.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files)
            out.push_back(CPReadTextFile(f));
        return out;
    }
    // A port that nothing listens on: a stopped server.
    static std::string ClosedPort()
    {
        // The address starts out zeroed, so the port asked for is 0 and the system picks a free
        // one, which getsockname() then tells. The socket is closed without ever listening, so a
        // connection to that port is refused.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(s, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(s);
        return std::to_string(ntohs(address.sin_port));
    }

    // The static members belong to the whole suite, like the servers they describe. The others are
    // made anew for each test, which therefore starts with an empty store and no recorded alerts.
    static inline fs::path sDir;
    static inline pid_t sPlain = 0;
    static inline pid_t sSecure = 0;
    CPSOAPHttpTransport fTransport;
    CPSOAPTransport* fPrevious = nullptr;
    CPMemoryCredentialStore fStore;
    CPCredentialStore* fPreviousStore = nullptr;
    CPRecordingPresenter fAlerts;
};

TEST_F(SOAPLoopback, ALinkOpensAndItsEntriesTravelBothWays)
{
    const QLMExternLink link = Link(2, "http://127.0.0.1:" + Port("plain"), "jd");
    std::string server, login;
    ASSERT_TRUE(CPExternLinkCredentialKey(link, server, login));
    // The password holds characters that are markup in XML, so that its escaping inside the query
    // shows in what the server received.
    fStore.StorePassword(server, login, "pw<&>");
    CPAddressBook* opened = nullptr;
    ASSERT_TRUE(OpenExternLinkAddressBook(link, CPPString("Contacts"), opened));
    const std::unique_ptr<CPAddressBook> book(opened);

    Reply("get", std::string("<AB_Answer>") + kEntry + "</AB_Answer>");
    CPAddressBookEntry* got = nullptr;
    ASSERT_TRUE(book->GetEntry(42, got));
    std::unique_ptr<CPAddressBookEntry> entry(got);
    Str255 text = {0};
    ASSERT_TRUE(entry->GetField(kCPABFirstName, text));
    EXPECT_EQ(Text(text), "Jean");
    ASSERT_EQ(entry->CountAddresses(), 2);
    CPAddressBookAddress* first = nullptr;
    ASSERT_TRUE(entry->GetAddressAt(1, first));
    std::unique_ptr<CPAddressBookAddress> address(first);
    Str255 name = {0};
    // GetName() is called on the SOAP class, hence the cast. It holds because this entry comes
    // from a SOAP book, whose addresses are of that class.
    static_cast<CPSOAPAddressBookAddress&>(*address).GetName(name);
    EXPECT_EQ(Utf8(Text(name)), "Siège") << "UTF-8 on the wire, Mac Roman in the book";

    Reply("set", std::string("<AB_Answer>") + kEntry + "</AB_Answer>");
    // Emptying the number is how a phone is deleted. The update must mention it with an empty
    // value: left out, the server could not know that 0102 is to go.
    entry->SetPhoneAt(1, kCPABWork, CPPString("Bureau"), CPPString(""));
    ASSERT_TRUE(entry->Save());
    Reply("link-test", "<AB_Answer><link>Yes</link></AB_Answer>");
    EXPECT_FALSE(book->TestLink(7, 42)) << "\"Yes\" is not linked";

    const std::vector<std::string> queries = Queries();
    // Opening sends the ping, then come the get, the set and the link test. The indexes below
    // follow that order.
    ASSERT_EQ(queries.size(), 4u);
    EXPECT_NE(queries[0].find("type=\"ping\""), std::string::npos);
    EXPECT_EQ(queries[0].find("identification"), std::string::npos) << "the ping carries no login";
    EXPECT_NE(queries[1].find("<password>pw&lt;&amp;&gt;</password>"), std::string::npos) << queries[1];
    // The update sends the phone it emptied.
    EXPECT_NE(queries[2].find("<name>Bureau</name>\n      <value/>"), std::string::npos) << queries[2];
    EXPECT_EQ(queries[2].find("0102"), std::string::npos);
    EXPECT_NE(CPReadTextFile(sDir / "plain" / "actions").find("http://www.4d.com/namespace/default#"),
              std::string::npos);
    EXPECT_TRUE(fAlerts.shown.empty());
}

TEST_F(SOAPLoopback, FailuresOfTheServerAreToldAndNothingGoesAstray)
{
    CPAddressBook* book = nullptr;
    EXPECT_FALSE(OpenExternLinkAddressBook(Link(2, "http://127.0.0.1:" + ClosedPort(), "jd"), CPPString("Contacts"),
                                           book));
    ASSERT_EQ(fAlerts.shown.size(), 1u);
    EXPECT_EQ(Utf8(fAlerts.shown[0]), "Impossible d'accéder à Contacts !");

    // A bare host goes over https: the plain server is not spoken to in clear.
    EXPECT_FALSE(OpenExternLinkAddressBook(Link(2, "127.0.0.1:" + Port("plain"), "jd"), CPPString("Contacts"), book));
    // The client starts a TLS handshake with a server that speaks plain HTTP, so the opening fails
    // and brings the second alert. No query is recorded, which the count at the end confirms.
    EXPECT_EQ(fAlerts.shown.size(), 2u);

    ASSERT_TRUE(OpenExternLinkAddressBook(Link(3, "http://127.0.0.1:" + Port("plain"), "jd"), CPPString("Contacts"),
                                          book));
    const std::unique_ptr<CPAddressBook> owned(book);
    Reply("get", "FAULT 12 Refus");
    CPAddressBookEntry* entry = nullptr;
    EXPECT_FALSE(owned->GetEntry(1, entry));
    ASSERT_EQ(fAlerts.shown.size(), 3u);
    EXPECT_EQ(Utf8(fAlerts.shown[2]), "Erreur : 12, Refus");
    EXPECT_EQ(Queries().size(), 2u) << "the ping and the get; the https attempt reached no query";
}

TEST_F(SOAPLoopback, ABareHostIsSpokenToOverVerifiedHttps)
{
    if (!fs::exists(sDir / "tls" / "port"))
        GTEST_SKIP() << "no test authority";
    const QLMExternLink link = Link(2, "127.0.0.1:" + Port("tls"), "jd");
    CPAddressBook* book = nullptr;
    EXPECT_FALSE(OpenExternLinkAddressBook(link, CPPString("Contacts"), book)) << "an unknown authority";
    EXPECT_TRUE(Queries("tls").empty());
    // The default transport refused the certificate before any query went out. This one is given
    // the test authority's file, and with it the same link opens; TearDown() later replaces the
    // pointer to this local object.
    CPSOAPHttpTransport trusting((sDir / "ca.pem").string());
    CPSetSOAPTransport(&trusting);
    ASSERT_TRUE(OpenExternLinkAddressBook(link, CPPString("Contacts"), book));
    delete book;
    EXPECT_EQ(Queries("tls").size(), 1u);
}

TEST_F(SOAPLoopback, AThirdPartysEventIsCreatedInItsBook)
{
    // No company id is set, only a person's. The amount is negative with a single decimal, to show
    // how sign, comma and padding come out: -12.5 is sent as -12,50, and the date as 03/02/26.
    QLMHistoryEvent event;
    event.linkName = "Contacts";
    event.personId = "42";
    event.date = CPMakeDate(3, 2, 2026);
    event.amount = -12.5;
    event.title = "QLM Vuvudoreve - Règlement";
    event.text = "Règlement de la facture no 7";
    Reply("add", "<AB_Answer><entry id=\"900\"/></AB_Answer>");
    ASSERT_TRUE(QLMAddAddressBookHistoryEvent(Link(2, "http://127.0.0.1:" + Port("plain"), "jd"), event));
    const std::vector<std::string> queries = Queries();
    // The function opens the link itself, so a ping comes before the add. The event's title
    // travels in the field called type.
    ASSERT_EQ(queries.size(), 2u);
    const std::string& add = queries[1];
    EXPECT_NE(add.find("<kind>event</kind>"), std::string::npos);
    EXPECT_NE(add.find("<name>type</name>\n      <value>QLM Vuvudoreve - Règlement</value>"), std::string::npos)
        << add;
    EXPECT_NE(add.find("<name>person</name>\n      <value>42</value>"), std::string::npos);
    EXPECT_EQ(add.find("<name>company</name>"), std::string::npos) << "no company id, no company";
    EXPECT_NE(add.find("<value>-12,50</value>"), std::string::npos);
    EXPECT_NE(add.find("<value>03/02/26</value>"), std::string::npos);

    Reply("add", "FAULT 3 Plein");
    EXPECT_FALSE(QLMAddAddressBookHistoryEvent(Link(2, "http://127.0.0.1:" + Port("plain"), "jd"), event));
    // The refusal brings two alerts. The second is the history's own message, which names the book
    // by the event's linkName.
    ASSERT_EQ(fAlerts.shown.size(), 2u);
    EXPECT_EQ(Utf8(fAlerts.shown[1]), "L'événement n'a pu être ajouté au tiers dans Contacts.");
}

} // namespace file_cp_soap_address_book_test
