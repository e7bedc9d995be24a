// The group's links to the outside world in the application: the service's
// queries and POST against the local HTTPS stub, then the online numbering
// and the phone balances of a real group through the container.
#include "app/QLMAppUserLinks.h"
#include "app/QLMContainer.h"
#include "app/QLMThreadedConnection.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPHtmlGetURL.h"
#include "platform/CPPreferences.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/core/CPTestLog.h"

#include <cstring>

namespace {

using namespace qlm_stub;

// How many logged requests hold the text.
int Count(const std::string& log, const std::string& text)
{
    int n = 0;
    // The search resumes one character after each hit, so occurrences are counted, overlapping
    // ones included. Ending the text with a newline ties it to the end of a logged request.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

class QLMAppUserLinksTest : public QLMHttpsStub {
protected:
    void SetUp() override
    {
        // The stub's setup comes first because sDir is used below. A skip inside it returns only
        // from that call, hence the explicit test before going on.
        QLMHttpsStub::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(sDir / "config");
        ::setenv("XDG_CONFIG_HOME", (sDir / "config").c_str(), 1);
        // The store is reset after XDG_CONFIG_HOME has been changed, so preferences opened from
        // now on belong to the test's own directory.
        CPPreferences::ResetStore();
        fPreviousStore = CPSetCredentialStore(&fCredentials);
    }
    void TearDown() override
    {
        // The container is destroyed while the test's credential store is still installed; only
        // then is the previous store put back.
        container.reset();
        CPSetCredentialStore(fPreviousStore);
        CPPreferences::ResetStore();
    }
    QLM6Container& Container(const std::string& base)
    {
        // A second call replaces the container, which ends every reference obtained from the first
        // one. The connection is given the stub's authority, and "2.1" reappears as the version in
        // each query.
        container = std::make_unique<QLM6Container>(CPFileSpec{}, "");
        container->SetServerAccess(base, "2.1", std::make_unique<QLMThreadedConnection>(CA()));
        return *container;
    }

    // Credentials stay in memory, so the tests do not use the user's own store.
    CPMemoryCredentialStore fCredentials;
    CPCredentialStore* fPreviousStore = nullptr;
    CPRecordingPresenter presenter;
    std::unique_ptr<QLM6Container> container;
};

TEST_F(QLMAppUserLinksTest, PostCarriesItsBodyAndKeepsItOutOfErrors)
{
    // The explicit length of 36 is needed because the body contains a zero byte: 32 bytes up to
    // the line break, two for the accented letter, the zero and the "z". Without it the string
    // would stop at the zero.
    const std::string body = std::string("cle=CLE-SECRETE&soldes=QUJD+/=\r\n\xC3\xA9\0z", 36);
    // The error starts non-empty so that a successful post has to clear it.
    std::string error = "avant";
    EXPECT_TRUE(CPHtmlPostURL(Base() + "soldes/post.php", body, error, CA()));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(Posts(), body + "\n");
    EXPECT_EQ(Requests(), "POST /soldes/post.php\n");

    // A refused post, an unknown authority, a plain http address: the error
    // says why, never with the key or the body.
    std::ofstream(sDir / "fail-post") << "";
    // The empty file just created is the stub's signal to answer posts with 500.
    EXPECT_FALSE(CPHtmlPostURL(Base() + "soldes/post.php", body, error, CA()));
    EXPECT_EQ(error, "réponse HTTP 500");
    // Without the authority argument the stub's certificate cannot be verified, so the connection
    // fails before any request is sent.
    EXPECT_FALSE(CPHtmlPostURL(Base() + "soldes/post.php", body, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("CLE-SECRETE"), std::string::npos);
    EXPECT_EQ(error.find("127.0.0.1"), std::string::npos);
    EXPECT_FALSE(CPHtmlPostURL("http://127.0.0.1:" + std::to_string(sPort) + "/soldes", body, error, CA()));
    // The two posts are the accepted one and the one answered 500. Neither the unverified nor the
    // plain http attempt reached the log.
    EXPECT_EQ(Count(Requests(), "POST"), 2);
}

TEST_F(QLMAppUserLinksTest, AddressesAreKeptAndKeysAskedEachTime)
{
    QLM6Container& app = Container(Base());
    SetReply("titreUpdateScript", "URL\thttps://s.test/cours.js\r\n");
    SetReply("titreInfosScript", "AUTRE\tx\r\n");
    // The stub replaces @PORT@ with its own port, as the address compared below shows.
    SetReply("iPhoneSoldesHTTP", "URL\thttps://127.0.0.1:@PORT@/soldes\r\n");
    SetReply("iPhoneSoldesFTP", "URL\thttps://127.0.0.1/depot\r\n");
    SetReply("iPhoneSoldesKEY", "KEY\tK1\r\nACK\tA1\r\n");

    std::string url, post = "avant";
    // The second pass repeats every call. The counts after the loop then tell an address kept from
    // the first pass from a key fetched again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(app.GetTitresQuoteScriptURL(url));
        EXPECT_EQ(url, "https://s.test/cours.js");
        // The accounts take it through their container.
        Str255 forAccounts;
        EXPECT_TRUE(app.GetCompteContainer().GetTitresScriptURL(forAccounts));
        EXPECT_EQ(CPPStringView(forAccounts), "https://s.test/cours.js");
        // Only "URL": an empty form; the address answered holds for any key.
        EXPECT_TRUE(app.GetPhonePostURL(url, post, i == 0 ? "CL\xC3\x89 1" : "autre"));
        EXPECT_EQ(url, "https://127.0.0.1:" + std::to_string(sPort) + "/soldes");
        EXPECT_EQ(post, "");
        EXPECT_TRUE(app.GetPhoneFTPURL(url, "K"));
        EXPECT_EQ(url, "https://127.0.0.1/depot");
        std::string key, ack;
        EXPECT_TRUE(app.GetPhoneKey(key));
        EXPECT_TRUE(app.GetPhoneAck(ack));
        EXPECT_EQ(key + ack, "K1A1");
    }
    const std::string requests = Requests();
    EXPECT_EQ(Count(requests, "query=titreUpdateScript&product=QLM_ENT&version=2.1&platform=MAC&loc=FR&reg=no\n"), 1);
    // The first pass's key is sent percent-encoded as UTF-8: the accented letter becomes %C3%89
    // and the space %20. "autre" appears in no query.
    EXPECT_EQ(Count(requests, "query=iPhoneSoldesHTTP&product=QLM_ENT&version=2.1&platform=MAC&loc=FR&reg=no"
                              "&key=CL%C3%89%201\n"),
              1);
    EXPECT_EQ(Count(requests, "query=iPhoneSoldesHTTP"), 1);
    EXPECT_EQ(Count(requests, "query=iPhoneSoldesFTP"), 1);
    // The key and the acknowledgement are each asked separately, so two calls in each of two
    // passes make four queries.
    EXPECT_EQ(Count(requests, "query=iPhoneSoldesKEY"), 4);

    // A reply without the key: false, the output unchanged and asked again.
    url = "avant";
    EXPECT_FALSE(app.GetTitresInfosScriptURL(url));
    EXPECT_FALSE(app.GetTitresInfosScriptURL(url));
    EXPECT_EQ(url, "avant");
    // A failed lookup is not remembered, so two calls make two queries. That is also why the
    // address is found below as soon as the stub's reply changes.
    EXPECT_EQ(Count(Requests(), "query=titreInfosScript"), 2);
    Str255 infos;
    EXPECT_FALSE(app.GetCompteContainer().GetTitresInfosScriptURL(infos));
    SetReply("titreInfosScript", "URL\thttps://s.test/infos.js\r\n");
    // Asserted, because infos holds nothing readable unless the call succeeds.
    ASSERT_TRUE(app.GetCompteContainer().GetTitresInfosScriptURL(infos));
    EXPECT_EQ(CPPStringView(infos), "https://s.test/infos.js");

    // The group's queries: their parameters after the standard ones; a name
    // that is not a plain word asks nothing.
    QLMUserLinks& links = app.GetUserLinks();
    SetReply("synchroPiecesGET", "ACK\tYES\r\nVALUES\t5;7;9\r\n");
    std::vector<std::string> values;
    // Values come back in the order of the names asked, and names match whatever their case: "ack"
    // finds ACK. A name absent from the reply gives an empty string in its place without making
    // the query fail.
    EXPECT_TRUE(links.ServerQuery("synchroPiecesGET", {{"key", "a&b=c"}}, {"ack", "VALUES", "AUTRE"}, values));
    EXPECT_EQ(values, (std::vector<std::string>{"YES", "5;7;9", ""}));
    EXPECT_EQ(Count(Requests(), "&reg=no&key=a%26b%3Dc\n"), 1);
    EXPECT_FALSE(links.ServerQuery("synchroPiecesGET&x=1", {}, {"ACK"}, values));
    EXPECT_FALSE(links.ServerQuery("synchroPiecesGET", {{"key&x", "1"}}, {"ACK"}, values));
    // The count is still 1: both malformed names, the query's and the parameter's, were refused
    // before anything was sent.
    EXPECT_EQ(Count(Requests(), "synchroPiecesGET"), 1);

    // A host that does not resolve is not asked.
    std::string devises = "avant";
    // The .invalid domain is reserved and never resolves. This call also replaces the container,
    // so app and links must not be used after it.
    EXPECT_FALSE(Container("https://quillmont-nulle-part.invalid/").GetDevisesScriptURL(devises));
    EXPECT_EQ(devises, "avant");
}

TEST_F(QLMAppUserLinksTest, OnlineNumberingAndPhoneBalancesThroughTheContainer)
{
    QLM6Container& app = Container(Base());
    app.Start();
    CPFileSpec file;
    CPUTF8PathToFileSpec((sDir / "Maison.soc").string(), file);
    // Asserted, because the group is dereferenced on the next line.
    ASSERT_TRUE(app.OpenGroup(file, true, false));
    QLMUserPreferences& group = *app.GetGroup();

    // Invoice numbers from the online counters under the group's key.
    QLMUserFacturesPrefs factures;
    group.GetFacturesPrefs(factures);
    // The local counter is set to 57 so that it cannot be mistaken for the online 900. The
    // bracketed NNNN pads the number to four digits, so 900 becomes "F0900".
    factures.Set(QLMUserFacturesPrefs::nextNoFacture, 57);
    factures.SetText(QLMUserFacturesPrefs::formatNoFacture, std::string_view("F\xC7NNNN\xC8"));
    group.SetFacturesPrefs(factures);
    QLMUserSynchroPrefs synchro;
    group.GetSynchroPrefs(synchro);
    // These settings send the numbering to the online counter, and the network key is what the
    // query carries as key=CLE.
    synchro.Set(QLMUserSynchroPrefs::on, 1);
    synchro.Set(QLMUserSynchroPrefs::nextNoPieceMethod, 2);
    synchro.SetText(QLMUserSynchroPrefs::networkKey, std::string_view("CLE"));
    group.SetSynchroPrefs(synchro);
    SetReply("synchroPiecesNEXT", "ACK\tYES\r\nVALUE\t900\r\n");
    int64_t number = 0;
    Str255 text;
    EXPECT_EQ(CPPStringView(group.GetNextFactureNumber(number, CPMakeDate(15, 6, 2024), text, true)), "F0900");
    EXPECT_EQ(Count(Requests(), "/index.php?query=synchroPiecesNEXT&product=QLM_ENT&version=2.1&platform=MAC&loc=FR"
                                "&reg=no&key=CLE&piece=FACTURE\n"),
              1);
    // Taking a number online must not raise an alert.
    EXPECT_TRUE(presenter.shown.empty());

    // The balances to the phone service: the form posted to the address
    // answered, and the acknowledgement as the next key.
    SetReply("iPhoneSoldesHTTP", "URL\thttps://127.0.0.1:@PORT@/soldes/post.php\r\nPOST\tcle=^1&soldes=^2\r\n");
    // The form's ^1 and ^2 stand for the key and the balances. The ACK given here becomes the key
    // for the next sending.
    SetReply("iPhoneSoldesKEY", "ACK\tNOUVELLE-CLE\r\n");
    QLMUserSendSoldesPrefs prefs;
    std::memset(prefs.Bytes(), 0, sizeof prefs);
    prefs.Set(QLMUserSendSoldesPrefs::sendMethod, 4);
    // The key is a length-prefixed string inside the preferences' bytes. The pointer stays on that
    // place, so it also shows what SendSoldes writes back.
    unsigned char* key = prefs.Bytes() + 1037;
    key[0] = 11;
    std::memcpy(key + 1, "CLE-SECRETE", 11);
    ASSERT_TRUE(group.SendSoldes(prefs));
    // The length byte is read again because it changes with the key, from 11 to 12.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key + 1), key[0]), "NOUVELLE-CLE");
    const std::string posted = Posts();
    EXPECT_EQ(posted.rfind("cle=CLE-SECRETE&soldes=", 0), 0u) << posted;
    // The prefix checked above is only 23 bytes long, so a body of more than 100 must carry
    // balances after it.
    EXPECT_GT(posted.size(), 100u);
    EXPECT_EQ(Count(Requests(), "POST /soldes/post.php\n"), 1);

    // A refused post: logged with the error and the host only.
    CPTestLog log;
    const std::vector<std::string>& logged = log.lines;
    std::ofstream(sDir / "fail-post") << "";
    EXPECT_FALSE(group.SendSoldes(prefs));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("500"), std::string::npos) << logged[0];
    // The closing bracket right after the host shows that neither the port nor the path was
    // logged.
    EXPECT_NE(logged[0].find("(127.0.0.1)"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("NOUVELLE-CLE"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("soldes="), std::string::npos) << logged[0];
    // The acknowledgement replaces the key only when the post succeeds; after a refusal the same
    // key is kept for another attempt.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key + 1), key[0]), "NOUVELLE-CLE");
}

} // namespace
