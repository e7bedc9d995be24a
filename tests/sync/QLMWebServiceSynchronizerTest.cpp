// The synchronisation web service's client against the local https service:
// each export's address and payload, the accounts listed, the documents of
// a batch, the numbering formats, and what counts as an answer.
#include "sync/QLMWebServiceSynchronizer.h"

#include "group/QLMUserFacture.h"
#include "records/Categorie.h"
#include "records/FactureHeader.h"
#include "records/UserCompteRecords.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace file_qlm_web_service_synchronizer_test {

// The stub's suite set-up, called from a fixture of the group tests.
struct Stub : qlm_stub::QLMHttpsStub {
    using QLMHttpsStub::Base;
    using QLMHttpsStub::CA;
    using QLMHttpsStub::Posts;
    using QLMHttpsStub::Requests;
    using QLMHttpsStub::sDir;
    using QLMHttpsStub::SetUpTestSuite;
    using QLMHttpsStub::sPort;
    using QLMHttpsStub::TearDownTestSuite;
    // gtest leaves TestBody pure virtual, so this empty body is what lets a Stub be built as a
    // plain member instead of being run as a test.
    void TestBody() override {}
};

// The group fixture is the base class here, so the https service comes in as a member and its
// suite set-up and tear-down are forwarded by hand.
class WebService : public QLMTwoAccountsInRealGroup {
protected:
    static void SetUpTestSuite() { Stub::SetUpTestSuite(); }
    static void TearDownTestSuite() { Stub::TearDownTestSuite(); }
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so a port of 0 skips the test before its body
        // runs.
        if (Stub::sPort == 0)
            GTEST_SKIP() << "no local https service";
        // The service's logs and its failure switch are files that outlive a test. Each test
        // starts without them, or the exact comparisons below would also see an earlier test's
        // traffic. Removing a file that isn't there is no error.
        std::filesystem::remove(Stub::sDir / "requests");
        std::filesystem::remove(Stub::sDir / "posts");
        std::filesystem::remove(Stub::sDir / "fail-post");
    }
    QLMWebServiceSynchronizer Client()
    {
        // The base address ends with a slash because the set's name is joined straight onto it, as
        // in "api/qlm/" and "synch_tiers?key=abcdef".
        return QLMWebServiceSynchronizer(group, {stub.Base() + "api/qlm/", "abcdef", stub.CA()});
    }
    // Lines of the posted payloads, without their indentation.
    static std::vector<std::string> PostedLines()
    {
        // Breaks at CR and at LF and drops empty lines, so a CR LF pair ends a line once. Tabs are
        // skipped only while the line is still empty: "\t\t<ID>5</ID>\r" gives "<ID>5</ID>", while
        // a tab inside a value stays. Text counts as a line only once a break follows it.
        std::vector<std::string> out;
        std::string all = Stub::Posts(), line;
        for (char c : all) {
            if (c == '\r' || c == '\n') {
                if (!line.empty())
                    out.push_back(line);
                line.clear();
            } else if (c != '\t' || !line.empty()) {
                line += c;
            }
        }
        return out;
    }
    // One element's line.
    static std::string E(const std::string& tag, const std::string& value)
    {
        // The value goes in as it is, with no escaping, so callers pass it the way the payload
        // spells it.
        return "<" + tag + ">" + value + "</" + tag + ">";
    }
    static int Count(const std::vector<std::string>& lines, const std::string& wanted)
    {
        // Whole lines are compared, so a wanted COUNT of 1 is not found in a line whose COUNT is
        // 10.
        return int(std::count(lines.begin(), lines.end(), wanted));
    }
    void SetPro(ResID id, bool pro)
    {
        // Reads the whole record, changes one field and writes it back, which keeps the account's
        // other settings. A failed read leaves SetPro only; the calling test carries on with its
        // failure recorded.
        UserCompte record;
        ASSERT_TRUE(group.GetRudavarSet()->TryReadResource(id, &record, int32_t(sizeof record)));
        record.Set(UserCompte::pro, pro ? 1 : 0);
        group.GetRudavarSet()->WriteResource(id, &record, int32_t(sizeof record));
    }
    Stub stub;
};

TEST_P(WebService, EachSetGoesToItsAddressAsAnXMDDocumentInUTF8)
{
    Categorie categorie;
    InitCategorie(categorie);
    // The name holds a tab and an accented letter, the two things the CATE case looks for in its
    // payload.
    AddGroupRecord(*group.GetCategoriesSet(), "Loisirs\td\xC3\xA9penses", categorie);
    struct Case {
        const char* path;
        const char* contentType;
        std::function<void(QLMWebServiceSynchronizer&)> run;
    };
    // The first three exports report an error number, 0 for success, and the last two a bool, so
    // each case carries its own check. The content type is four characters long, which is why "TVA
    // " keeps its space, in the list's tag as well.
    const std::vector<Case> cases = {
        {"synch_categories", "CATE", [](auto& c) { EXPECT_EQ(c.SynchronizeCategories(), 0); }},
        {"synch_affaires", "AFFA", [](auto& c) { EXPECT_EQ(c.SynchronizeAffaires(), 0); }},
        {"synch_taux_de_tva", "TVA ", [](auto& c) { EXPECT_EQ(c.SynchronizeTauxDeTVA(), 0); }},
        {"synch_articles", "ARTI", [](auto& c) { EXPECT_TRUE(c.SynchronizeArticles()); }},
        {"synch_tiers", "CLFO", [](auto& c) { EXPECT_TRUE(c.SynchronizeTiers()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case because the request log is compared as a whole: one line too many
        // from the previous set would fail the next.
        std::filesystem::remove(Stub::sDir / "requests");
        std::filesystem::remove(Stub::sDir / "posts");
        QLMWebServiceSynchronizer client = Client();
        c.run(client);
        EXPECT_EQ(Stub::Requests(), std::string("POST /api/qlm/") + c.path + "?key=abcdef\n");
        const std::vector<std::string> lines = PostedLines();
        // An assertion rather than an expectation, since lines[0] and lines.back() must not be
        // read from an empty vector.
        ASSERT_GE(lines.size(), 8u);
        EXPECT_EQ(lines[0], "<XMD>");
        EXPECT_EQ(Count(lines, E("CHARSET", "UTF8")), 1) << Stub::Posts();
        EXPECT_EQ(Count(lines, E("CREATOR", "QLM3")), 1);
        EXPECT_EQ(Count(lines, E("CONTENT_TYPE", c.contentType)), 1);
        EXPECT_EQ(Count(lines, E("CONTENT_VERS", "1")), 1);
        EXPECT_EQ(lines.back(), "</XMD>");
        EXPECT_EQ(Count(lines, std::string("<") + c.contentType + ">"), 1) << "the set's list";
        // The category's name in UTF-8 with the writer's escape for the tab.
        if (c.contentType == std::string("CATE")) {
            // Searches the raw payload because the name is only part of its line.
            EXPECT_NE(Stub::Posts().find("Loisirs<TAB>d\xC3\xA9penses"), std::string::npos) << Stub::Posts();
        }
    }
}

TEST_P(WebService, OnlyOpenProfessionalAccountsAreListedWithTheirBankSettings)
{
    QLMWebServiceSynchronizer client = Client();
    // With no professional account the export still posts a document, an empty list of count 0,
    // and reports success.
    EXPECT_EQ(client.SynchronizeRudavar(), 0);
    EXPECT_EQ(Stub::Requests(), "POST /api/qlm/synch_rudavar?key=abcdef\n");
    std::vector<std::string> lines = PostedLines();
    EXPECT_EQ(Count(lines, E("COUNT", "0")), 1);
    EXPECT_EQ(Count(lines, "<RESOURCE>"), 0);

    // Both professional, only one open.
    SetPro(courantId, true);
    SetPro(carteId, true);
    // An account needs both marks to be listed: professional in its record and open as a document.
    // Carte gets the first only, so it must stay out.
    courant.OpenDocument();
    std::filesystem::remove(Stub::sDir / "posts");
    client.SynchronizeRudavar();
    lines = PostedLines();
    EXPECT_EQ(Count(lines, E("COUNT", "1")), 1) << Stub::Posts();
    EXPECT_EQ(Count(lines, E("ID", std::to_string(courantId))), 1);
    EXPECT_EQ(Count(lines, E("Nom", "Courant.cpt")), 1);
    EXPECT_EQ(Count(lines, E("Nom", "Carte.cpt")), 0);
    EXPECT_EQ(Count(lines, E("No de compte", "5120000")), 1);
    EXPECT_EQ(Count(lines, E("Code journal", "BQ")), 1);
    EXPECT_EQ(Count(lines, "<MODE>"), 1);
}

TEST_P(WebService, ABatchOfDocumentsFollowsTheNumberingSettings)
{
    QLMUserFacturesPrefs prefs;
    group.GetFacturesPrefs(prefs);
    prefs.Set(QLMUserFacturesPrefs::nextNoFacture, 42);
    // 0xC7 and 0xC8 are « and » in Mac Roman. The literal is cut after \xC7 because a hex escape
    // takes every hex digit that follows, and the A of "AA" would be read as part of it.
    prefs.SetText(QLMUserFacturesPrefs::formatNoFacture, std::string_view("F\xC7" "AA\xC8\xC7" "NNNN\xC8"));
    prefs.SetText(QLMUserFacturesPrefs::formatNoDevis, std::string_view("Devis"));
    group.SetFacturesPrefs(prefs);
    for (int i = 0; i < 10; ++i) {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.SetText(FactureHeader::numero, std::string_view("N" + std::to_string(i)));
        StoreFacture(f);
    }
    struct Case {
        uint32_t first, batch, sent;
        std::vector<std::string> numbers;
    };
    // Ten documents are stored and the first index counts from 0. From 8, a batch of 5 finds only
    // N8 and N9; from 10 or 12 nothing is left, yet the call succeeds and posts an empty list.
    for (const Case& c : std::vector<Case>{{8, 5, 2, {"N8", "N9"}}, {10, 5, 0, {}}, {12, 5, 0, {}}, {0, 3, 3, {"N0", "N1", "N2"}}}) {
        SCOPED_TRACE(c.first);
        std::filesystem::remove(Stub::sDir / "posts");
        // Starts at a value no case expects, so a count of 0 proves that the call wrote it.
        uint32_t sent = 99;
        QLMWebServiceSynchronizer client = Client();
        EXPECT_TRUE(client.SendFactures(c.first, c.batch, sent));
        EXPECT_EQ(sent, c.sent);
        const std::vector<std::string> lines = PostedLines();
        EXPECT_EQ(Count(lines, E("CONTENT_TYPE", "DOCU")), 1);
        // The numbering settings go with every batch, the empty ones included.
        EXPECT_EQ(Count(lines, E("NEXTNOFACTURE", "42")), 1);
        EXPECT_EQ(Count(lines, E("PREFIXNOFACTURE", "F")), 1);
        // The prefix is the text before the first «, and the rest keeps its parts with braces for
        // guillemets: F«AA»«NNNN» gives "F" and "{AA}{NNNN}".
        EXPECT_EQ(Count(lines, E("FORMATNOFACTURE", "{AA}{NNNN}")), 1);
        // A format without « gives nothing either side.
        EXPECT_EQ(Count(lines, E("PREFIXNODEVIS", "")), 1) << Stub::Posts();
        EXPECT_EQ(Count(lines, E("FORMATNODEVIS", "")), 1);
        EXPECT_EQ(Count(lines, "<FACTURE>"), int(c.numbers.size()));
        // The list counts the documents it holds, not the batch asked for.
        EXPECT_EQ(Count(lines, E("COUNT", std::to_string(c.sent))), 1);
        for (const std::string& number : c.numbers)
            EXPECT_NE(Stub::Posts().find(E("Num\xC3\xA9ro", number)), std::string::npos) << number;
    }

    struct Format {
        const char* format;
        const char* prefix;
        const char* part;
    };
    // The same split called directly, without a client or a post. "Facture" has no «, so even its
    // prefix is empty, while a format that opens with « has an empty prefix and a full format.
    for (const Format& f : std::vector<Format>{{"F\xC7" "AA\xC8\xC7" "MM\xC8\xC7" "NNNN\xC8", "F", "{AA}{MM}{NNNN}"},
                                               {"Facture", "", ""},
                                               {"\xC7" "NNNN\xC8", "", "{NNNN}"}}) {
        EXPECT_EQ(QLMWebServiceSynchronizer::GetNumberPrefix(f.format), f.prefix);
        EXPECT_EQ(QLMWebServiceSynchronizer::GetNumberFormat(f.format), f.part);
    }
}

TEST_P(WebService, AnyStatusIsAnAnswerAndNoAnswerIsAFailure)
{
    Str255 address;
    CPSetPString(address, stub.Base() + "echo");
    const CPPostOptions options{stub.CA()};
    // A recognisable value to start from: the reply to "abc" does not parse as JSON, so the call
    // must succeed and leave this as it was.
    nlohmann::json answer = "unchanged";
    const std::string body = "abc";
    EXPECT_TRUE(CPPostData(address, &body, &answer, options));
    EXPECT_EQ(answer, "unchanged") << "an answer that is no JSON";
    // Both the body and the answer may be null.
    EXPECT_TRUE(CPPostData(address, nullptr, nullptr, options));
    const nlohmann::json object = {{"a", 1}};
    EXPECT_TRUE(CPPostJSONObject(address, object, nullptr, options));
    // Read before the next post, so the log holds just the three echo calls.
    const std::string requests = Stub::Requests();
    EXPECT_EQ(requests, "POST /echo\nPOST /echo\nPOST /echo\n");

    CPSetPString(address, stub.Base() + "status/500");
    // At this level a 500 still counts as an answer; only a connection that fails gives false.
    EXPECT_TRUE(CPPostData(address, &body, nullptr, options));
    // Nobody listens there.
    CPSetPString(address, "https://127.0.0.1:1/api/qlm/x?key=abcdef");
    EXPECT_FALSE(CPPostData(address, &body, nullptr, options));
}

TEST_P(WebService, AnExportFailsWithoutAnAnswerOrOnAnErrorStatus)
{
    // Gives the batch sent below one document to carry.
    StoreFacture([] {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        return f;
    }());
    // The same four exports run against a good status, an error status and a closed port. The
    // posting function accepts a 500, so it is the synchroniser that must turn that status into a
    // failure.
    const struct {
        const char* what;
        bool failPost;
        std::string base;
        bool ok;
    } cases[] = {
        {"a 200", false, stub.Base() + "api/qlm/", true},
        {"a 500", true, stub.Base() + "api/qlm/", false},
        {"nobody listening", false, "https://127.0.0.1:1/api/qlm/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's presence alone switches the service to failing, so its content is empty and
        // the other cases remove it.
        if (c.failPost)
            std::ofstream(Stub::sDir / "fail-post") << "";
        else
            std::filesystem::remove(Stub::sDir / "fail-post");
        QLMWebServiceSynchronizer client(group, {c.base, "abcdef", stub.CA()});
        EXPECT_EQ(client.SynchronizeCategories() == 0, c.ok);
        EXPECT_EQ(client.SynchronizeRudavar() == 0, c.ok);
        EXPECT_EQ(client.SynchronizeTiers(), c.ok);
        uint32_t sent = 0;
        EXPECT_EQ(client.SendFactures(0, 5, sent), c.ok);
    }
    std::filesystem::remove(Stub::sDir / "fail-post");
}

// TEST_P bodies run only once instantiated; here each runs once, on the in-memory group.
INSTANTIATE_TEST_SUITE_P(Groups, WebService, ::testing::Values(QLMTestGroupKind::kInMemory), QLMTestGroupKindName);

} // namespace file_qlm_web_service_synchronizer_test
