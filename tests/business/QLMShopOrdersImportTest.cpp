// The online shop's orders read from a local HTTPS service with a test
// authority: pages followed by their start parameter, each order once, the
// site's refusals and broken pages told, whole orders checked before
// anything is stored, and the invoices' lines, rates and settlement.
#include "business/invoicing/QLMShopOrdersImport.h"

#include "business/invoicing/QLMUserFactures.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPHtmlGetURL.h"
#include "records/Operation.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/lists/CPListView.h"

#include <map>

namespace file_qlm_shop_orders_import_test {

using H = FactureHeader;
using L = LigneFacture;
using S = QLMUserSiteMarchandPrefs;
namespace fs = std::filesystem;

// The stub's statics, reached from a fixture of the group's kind.
struct Stub : qlm_stub::QLMHttpsStub {
    // The test framework's base leaves TestBody pure virtual, so this empty body makes the struct
    // a complete type. Nothing here creates a Stub; its static members are all that is used.
    void TestBody() override {}
    using QLMHttpsStub::SetUpTestSuite;
    using QLMHttpsStub::TearDownTestSuite;
    // A port of 0 means the service did not start; SetUp then skips the test.
    static int Port() { return sPort; }
    static fs::path Dir() { return sDir; }
};

std::string Order(int id, const std::string& more = "", const std::string& lines = "", const char* pay = "paid",
                  const char* date = "2026-03-07 10:12:00")
{
    return "<order><id>" + std::to_string(id) + "</id><date>" + date +
           "</date><status>ok</status><payStatus>" + pay +
           "</payStatus><paymenttype>PayPal</paymenttype><taxtype>TTC</taxtype><shipcalctype>x</shipcalctype>"
           "<currency>EUR</currency>" +
           (more.empty() ? "<amount><part>12.00</part><ship>0</ship><discount>0</discount><salestax>0</salestax>"
                           "</amount><vat><part>2.00</part><ship>0</ship><discount>0</discount></vat>"
                         : more) +
           "<billto><firstname>Paul</firstname><lastname>Martin</lastname><city>Lyon</city></billto><lines>" +
           (lines.empty() ? "<line><quantity>1</quantity><item><name>Livre</name><reference>LIV</reference></item>"
                            "<amount><part>12.00</part></amount><vat><part>2.00</part></vat>"
                            "<vatrate><part>0.2</part></vatrate></line>"
                          : lines) +
           "</lines></order>";
}

// Wraps the orders in a successful answer. With an empty string the page is valid but holds no
// order, which the paging test uses as its last page.
std::string Page(const std::string& orders) { return "<result><status>success</status><orders>" + orders + "</orders></result>"; }

// Each test gets a group with two accounts, a credential store of its own and settings that point
// at the local service. The service and its folder are shared by the whole suite, so SetUp clears
// what the previous test left there.
class ShopImportTest : public QLMTwoAccountsInRealGroup {
protected:
    static void SetUpTestSuite() { Stub::SetUpTestSuite(); }
    static void TearDownTestSuite() { Stub::TearDownTestSuite(); }

    // The initialisers run in the order of the member declarations, not of this list: `store` is
    // declared before `fPrevious`, so it exists when its address is installed. The port can be
    // read here because the framework runs SetUpTestSuite before it constructs the first fixture.
    ShopImportTest() : view(nullptr, nullptr, 1, 0, 0, 300, 200, 0), list(group, false), fPrevious(CPSetCredentialStore(&store))
    {
        group.SetDecimals(2);
        OpenBoth();
        list.Open(nullptr);
        list.SetListView(&view);
        // The defaults come first, since the fields set below have to override them.
        InitQLMUserSiteMarchandPrefsDefaults(settings);
        settings.Set(S::nelvo, uint8_t(1));
        settings.Set(S::nelvoFactures, uint8_t(1));
        // PayPal and Ogone go to different accounts, so a payment booked by the wrong rule shows
        // up in the other one.
        settings.Set(S::nelvoComptePaypal, int16_t(courantId));
        settings.Set(S::nelvoCompteOgone, int16_t(carteId));
        settings.SetText(S::nelvoWebSite, "https://127.0.0.1:" + std::to_string(Stub::Port()) + "/boutique");
    }
    // The destructor's body runs before the members are destroyed, so the previous store is back
    // in place before `store` disappears.
    ~ShopImportTest() override { CPSetCredentialStore(fPrevious); }
    void SetUp() override
    {
        if (Stub::Port() == 0)
            GTEST_SKIP() << "no local https service";
        // Removing a file that is not there is no error, so this also works for the first test. A
        // reply left over from another test would otherwise answer a start number this test did
        // not prepare.
        fs::remove(Stub::Dir() / "requests");
        for (const auto& reply : fs::directory_iterator(Stub::Dir() / "replies"))
            fs::remove(reply.path());
    }
    // The reply's file name carries the start number of the request it answers; 0 is used for the
    // first request, which has no start parameter.
    static void Reply(int start, const std::string& body)
    {
        // The temporary stream is closed at the end of this statement, so the body is completely
        // on disk before the import asks for it. Binary mode keeps its bytes as they are.
        std::ofstream(Stub::Dir() / "replies" / ("orders-" + std::to_string(start)), std::ios::binary) << body;
    }
    // Gives the request log one line per entry, oldest first, so `back()` is the latest request
    // and the size counts them all since SetUp.
    static std::vector<std::string> Requests()
    {
        std::vector<std::string> out;
        std::istringstream in(qlm_stub::ReadText(Stub::Dir() / "requests"));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Runs the import with a fetcher that adds the stub's own authority to the download, since the
    // stub's certificate is issued by a test authority. Without the module the list is passed as
    // null: the documents are stored but no payment is booked.
    void Import(bool withModule = true)
    {
        const std::string ca = (Stub::Dir() / "ca.pem").string();
        QLMImportShopOrders(group, settings, withModule ? &list : nullptr,
                            [&](const std::string& url, std::string& body) { return CPHtmlGetURL(url, body, ca); });
    }
    // Walks the headers by id and reads the full document of each. A failed read is reported but
    // does not stop the walk, so the count still matches the number of headers.
    std::vector<QLMUserFacture> Documents()
    {
        std::vector<QLMUserFacture> out;
        FactureHeader h;
        uint32_t id = 0;
        for (bool more = group.GetFirstFactureHeader(h, id); more; more = group.GetNextFactureHeader(h, id)) {
            QLMUserFacture f;
            EXPECT_TRUE(group.ReadFacture(id, f));
            out.push_back(f);
        }
        return out;
    }
    // The presenter keeps the alerts as Mac Roman bytes; they are converted so that they compare
    // equal to the UTF-8 literals of this file, accents included.
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> out;
        for (const std::string& text : presenter.shown)
            out.push_back(CPMacRomanBytesToUTF8(text));
        return out;
    }
    // Looks a VAT rate up by its name in the group. The callers take an id of 0 as "no such rate"
    // and assert against it before comparing.
    ResID RateNamed(const char* name)
    {
        Str255 text;
        return group.GetTauxTVASet()->GetIdOfName(CPUTF8StringToPString(name, text));
    }

    CPRecordingListFactory factory;
    CPListView view;
    QLMUserFactures list;
    // Must stay declared before `fPrevious`, whose initialiser installs the address of this store.
    CPMemoryCredentialStore store;
    CPCredentialStore* fPrevious;
    QLMUserSiteMarchandPrefs settings;
};

// The next start is the highest id received plus one: orders 7 and 8 lead to 9, and the empty page
// there ends the import.
TEST_P(ShopImportTest, PagesFollowTheNextOrderAndEachOrderArrivesOnce)
{
    Str255 key;
    // The space and the ampersand are in the key on purpose: unescaped, the ampersand would end
    // the auth parameter. The requests below must show them as %20 and %26.
    ASSERT_TRUE(QLMStoreShopKey(settings, CPUTF8StringToPString("k y&z", key)));
    EXPECT_TRUE(settings.TextView(S::nelvoKey).empty()) << "the key lives in the credential store";
    Reply(0, Page(Order(7) + Order(8, "", "", "pending")));
    Reply(9, Page(""));
    Import();
    // The message after `<<` is evaluated only when the check fails, so `front()` is not called on
    // an empty list.
    EXPECT_TRUE(Alerts().empty()) << Alerts().front();
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "/boutique/x/orders/list.xml?auth=k%20y%26z");
    EXPECT_EQ(requests[1], "/boutique/x/orders/list.xml?auth=k%20y%26z&start=9");
    // The index keeps the next id to ask for, so a later import resumes at 9 rather than at the
    // last order received.
    EXPECT_EQ(settings.Get(S::nelvoIndex), 9);
    std::vector<QLMUserFacture> documents = Documents();
    ASSERT_EQ(documents.size(), 2u);
    std::map<std::string, QLMUserFacture> byNumber;
    for (const QLMUserFacture& f : documents)
        byNumber[std::string(f.header.TextView(H::numero))] = f;
    // Both numbers are asserted present first, because `operator[]` below would silently insert an
    // empty document for a missing one.
    ASSERT_EQ(byNumber.count("U000007"), 1u);
    ASSERT_EQ(byNumber.count("U000008"), 1u);
    const FactureHeader& paid = byNumber["U000007"].header;
    // The two orders differ only in id and payment status, so the pair 14 and 2 for `modalite`,
    // and 0 and 12 for the balance, comes from "paid" against "pending".
    EXPECT_EQ(paid.Get(H::modalite), 14);
    EXPECT_DOUBLE_EQ(paid.Get(H::solde), 0.0) << "the paid order is settled in its account";
    EXPECT_EQ(paid.Get(H::compte), courantId);
    EXPECT_EQ(paid.TextView(H::libelle), "Facture NELVO - Martin Paul");
    // The arguments are day, month, year; the time of day in the order's date is dropped.
    EXPECT_EQ(paid.Get(H::date), CPMakeDate(7, 3, 2026));
    EXPECT_DOUBLE_EQ(paid.Get(H::total_ttc), 12.0);
    const FactureHeader& pending = byNumber["U000008"].header;
    EXPECT_EQ(pending.Get(H::modalite), 2);
    EXPECT_DOUBLE_EQ(pending.Get(H::solde), 12.0);

    // The site sends the same page whatever the start: one pass, nothing twice. The group's settings run it,
    // their key in clear moved to the credential store.
    Reply(9, Page(Order(7) + Order(8)));
    // `settings` still holds the index 9 from the first import, so the group's copy resumes there.
    // Orders 7 and 8 both lie below it.
    settings.SetText(S::nelvoKey, std::string_view("clair"));
    group.SetSiteMarchandPrefs(settings);
    const std::string ca = (Stub::Dir() / "ca.pem").string();
    QLMImportGroupShopOrders(group, &list,
                             [&](const std::string& url, std::string& body) { return CPHtmlGetURL(url, body, ca); });
    // This import worked on the group's own settings, so they are read back before the key and the
    // index are checked.
    group.GetSiteMarchandPrefs(settings);
    EXPECT_TRUE(settings.TextView(S::nelvoKey).empty());
    EXPECT_EQ(CPPStringView(QLMGetShopKey(settings, key)), "clair");
    EXPECT_EQ(Requests().back(), "/boutique/x/orders/list.xml?auth=clair&start=9");
    // Two requests from the first import and one from this. A page that does not move the start
    // forward has to end the loop, or the import would ask for it endlessly.
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(settings.Get(S::nelvoIndex), 9);
    EXPECT_TRUE(Alerts().empty());
}

// Each case runs the import on the same group from index 2 and expects at most one alert, an
// unchanged index and no document. An index that moved would make the next import pass over the
// refused orders.
TEST_P(ShopImportTest, RefusalsAndBrokenPagesAreToldAndStoreNothing)
{
    // Has everything but the `vatrate` element, so that is the one the alert has to name.
    const std::string lineWithoutRate =
        "<line><item><name>A</name></item><amount><part>5</part></amount><vat><part>1</part></vat></line>";
    struct Case {
        std::string page;
        std::string site; // empty: the stub
        std::string alert;
    };
    // A value that is present but unusable is told as a missing tag: a date with the day first, 30
    // February, a negative id. The status is compared without regard to case, so "SUCCESS" passes
    // with no alert. The last case calls the HTTPS port over plain HTTP; its site stays in
    // `settings`, so it has to remain the last one.
    const std::vector<Case> cases = {
        {"<result><status>error</status><message>Cl\xC3\xA9 inconnue</message></result>", "", "Clé inconnue"},
        {"<result><status>error</status></result>", "", "Le site NELVO a signalé une erreur."},
        {"<result><status>SUCCESS</status></result>", "", ""},
        {"pas du XML", "", "Erreur de données lues (pas de balise <result>)."},
        {"<result><orders/></result>", "", "Erreur de données lues (pas de balise <result.status>)."},
        {Page(Order(3, "", "", "paid", "07/03/2026")), "",
         "Erreur de données lues (pas de balise <result.orders.order.date>)."},
        {Page(Order(3, "", "", "paid", "2026-02-30")), "",
         "Erreur de données lues (pas de balise <result.orders.order.date>)."},
        {Page(Order(3, "", lineWithoutRate)), "",
         "Erreur de données lues (pas de balise <result.orders.order.lines.line.vatrate>)."},
        {Page("<order><id>-4</id></order>"), "", "Erreur de données lues (pas de balise <result.orders.order.id>)."},
        // A quantity of 1 followed by 60 zeros makes the line no amount.
        {Page(Order(3, "", "<line><quantity>1" + std::string(60, '0') +
                               "</quantity><item><name>A</name><reference>A</reference></item><amount><part>5</part>"
                               "</amount><vat><part>1</part></vat><vatrate><part>0.2</part></vatrate></line>")),
         "", "Montant incorrect ! (ligne 1)"},
        {Page(Order(3)), "http://127.0.0.1:" + std::to_string(Stub::Port()),
         "Impossible de télécharger les dernières ventes du site NELVO."},
    };
    for (const Case& c : cases) {
        presenter.shown.clear();
        // Set again for each case, so that one case moving the index does not make the following
        // ones ask for another page.
        settings.Set(S::nelvoIndex, 2);
        if (!c.site.empty())
            settings.SetText(S::nelvoWebSite, c.site);
        Reply(2, c.page);
        Import();
        // Comparing whole lists also catches a second alert after the expected one.
        EXPECT_EQ(Alerts(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert})
            << c.page;
        EXPECT_EQ(settings.Get(S::nelvoIndex), 2) << c.page;
        EXPECT_TRUE(Documents().empty()) << c.page;
    }
    // Switched off: not even a request.
    fs::remove(Stub::Dir() / "requests");
    settings.Set(S::nelvo, uint8_t(0));
    Import();
    EXPECT_FALSE(fs::exists(Stub::Dir() / "requests"));
}

// One order covers four lines, a shipping cost and a discount. Prices are stored without VAT, and
// the rate is found from the line's own rate or, for shipping and discount, from the ratio of VAT
// to net amount.
TEST_P(ShopImportTest, LinesShippingAndDiscountTakeTheirRatesAndArticles)
{
    // A catalogue article of the same reference in capitals, and another without reference.
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view("LIV"));
    Str255 name;
    // This article should be found by the line's reference "liv", although the case differs, and
    // take the line's name.
    const ResID livre = group.GetArticlesSet()->NewUniqueId();
    group.GetArticlesSet()->AddResource(livre, CPSetPString(name, "Ancien nom"), &article, int32_t(sizeof article));
    article.SetText(Article::reference, std::string_view(""));
    const ResID blank = group.GetArticlesSet()->NewUniqueId();
    group.GetArticlesSet()->AddResource(blank, CPSetPString(name, "Sans ref"), &article, int32_t(sizeof article));

    // Amounts include their VAT: shipping is 6 − 1 = 5 net and the discount 12 − 2 = 10 net,
    // stored as a negative price.
    const std::string amounts = "<amount><part>41.2</part><ship>6</ship><discount>12</discount><salestax>0</salestax>"
                                "</amount><vat><part>5</part><ship>1</ship><discount>2</discount></vat>";
    // The amounts of a line are per unit: with a quantity of 2, an amount of 12 and VAT of 2, the
    // expected unit price is 10 and not 5.
    const auto line = [](const char* name, const char* reference, const char* amount, const char* vat,
                         const char* rate) {
        return std::string("<line><quantity>2</quantity><item><name>") + name + "</name><reference>" + reference +
               "</reference></item><amount><part>" + amount + "</part></amount><vat><part>" + vat +
               "</part></vat><vatrate><part>" + rate + "</part></vatrate></line>";
    };
    // The four lines cover, in order, a reference known in another case, an empty reference, a
    // zero amount, and a new reference with a rate the group does not have.
    const std::string lines = line("Livre neuf", "liv", "12", "2", "0.2") + line("Carte", "", "5.275", "0.275", "0.055") +
                              line("Offert", "CAD", "0", "0", "0.2") + line("Autre", "XYZ", "3", "0.5", "0.07");
    Reply(0, Page(Order(42, amounts, lines)));
    Import(false);
    ASSERT_TRUE(Alerts().empty()) << Alerts().front();
    const std::vector<QLMUserFacture> documents = Documents();
    ASSERT_EQ(documents.size(), 1u);
    const QLMUserFacture& f = documents[0];
    EXPECT_EQ(f.header.TextView(H::numero), "U000042");
    // The rate is matched to the group's records and not to a name made from its value: 0.2 is
    // expected under "V19,6" and 0.055 under "V5,5".
    const ResID n = RateNamed("V19,6"), r = RateNamed("V5,5");
    ASSERT_NE(n, 0);
    ASSERT_NE(r, 0);
    struct Expected {
        const char* libelle;
        const char* reference;
        double pu;
        ResID rate;
    };
    const std::vector<Expected> expected = {
        {"Livre neuf", "liv", 10, n},      // 0.2 is the group's normal rate
        {"Carte", "NELVO", 5, r},          // no reference: the sales article
        {"Autre", "XYZ", 2.5, 0},          // no rate of 7 %
        {"Frais de port", "PORT", 5, n},   // 1 / 5 > 0.1
        {"Remise", "REM", -10, n},         // 2 / 10 > 0.1
    };
    // Four lines, less the free one, plus shipping and discount make five. Being an assertion, it
    // also keeps the loop below within the bounds of `f.lignes`.
    ASSERT_EQ(f.lignes.size(), expected.size()) << "the line of amount 0 is left out";
    for (size_t i = 0; i < expected.size(); ++i) {
        const LigneFacture& l = f.lignes[i];
        EXPECT_EQ(l.TextView(L::libelle), expected[i].libelle);
        EXPECT_EQ(l.TextView(L::reference), expected[i].reference) << expected[i].libelle;
        // A tolerance is needed because 5.275 and 0.275 have no exact binary form, so their
        // difference may miss 5 by a rounding error.
        EXPECT_NEAR(l.Get(L::pu), expected[i].pu, 1e-9) << expected[i].libelle;
        EXPECT_EQ(l.Get(L::tauxTVA), expected[i].rate) << expected[i].libelle;
    }
    // The existing article is reused and renamed after the order, while the line above keeps the
    // reference as the shop wrote it, in small letters.
    EXPECT_EQ(f.lignes[0].Get(L::article), livre);
    Str255 renamed;
    EXPECT_EQ(CPPStringView(group.GetArticlesSet()->GetResourceName(livre, renamed)), "Livre neuf");
    EXPECT_EQ(CPPStringView(group.GetArticlesSet()->GetResourceName(blank, renamed)), "Sans ref")
        << "no article is renamed after a line without reference";
    EXPECT_NE(f.lignes[2].Get(L::article), 0) << "a new article for the new reference";
    // The balance comes from the order's own totals, 41.2 + 6 − 12 = 35.2. The lines would give
    // another figure: 2 × (12 + 5.275 + 3) is 40.55, not 41.2.
    EXPECT_DOUBLE_EQ(f.header.Get(H::solde), 41.2 + 6 - 12);
    EXPECT_EQ(f.header.Get(H::compte), 0) << "without the list, nothing is booked";
    EXPECT_TRUE(f.client.TextView(FactureAddress::societe).empty());
    EXPECT_EQ(f.client.TextView(FactureAddress::ville), "Lyon");
    UserTiers client;
    // The buyer's name and town go into the document's address, but the customer record is one
    // generic entry and not a new record for this buyer.
    ResID clientId = f.header.Get(H::client);
    ASSERT_TRUE(group.GetTiersSet()->TryReadResource(clientId, &client, int32_t(sizeof client)));
    EXPECT_EQ(CPMacRomanBytesToUTF8(std::string(CPPStringView(group.GetTiersSet()->GetResourceName(clientId, renamed)))),
              "Clients NËLVO");
    EXPECT_EQ(client.Get(UserTiers::generique), 1);
}

// With `nelvoFactures` at 0 the same order becomes an operation instead of an invoice. It comes to
// 24 + 6 = 30 dollars including 4 + 1 = 5 of VAT, and its parts must add up to that total.
TEST_P(ShopImportTest, OperationsModeBooksEachOrderInItsPaymentAccountInTheMainCurrency)
{
    AddDevise(group, "USD", 0.5, 1.0);
    const DeviseCode dollars = DeviseCode::FromText("USD ");
    // Guards the checks below: if the conversion left amounts unchanged, they would pass even when
    // the import converted nothing.
    ASSERT_NE(group.ConvertToMainDevise(dollars, 24.0), 24.0);
    settings.Set(S::nelvoFactures, uint8_t(0));
    std::string order = Order(5, "<amount><part>24</part><ship>6</ship><discount>0</discount><salestax>0</salestax>"
                                 "</amount><vat><part>4</part><ship>1</ship><discount>0</discount></vat>",
                              "<line><quantity>2</quantity><item><name>Livre</name></item><amount><part>12</part>"
                              "</amount><vat><part>2</part></vat><vatrate><part>0.2</part></vatrate></line>");
    // The replacement is as long as the 13 characters it covers. The small letters check that the
    // currency code is recognised in either case.
    order.replace(order.find("<currency>EUR"), 13, "<currency>usd");
    Reply(0, Page(order));
    Import();
    ASSERT_TRUE(Alerts().empty()) << Alerts().front();
    EXPECT_TRUE(Documents().empty()) << "no invoice in this mode";
    EXPECT_EQ(settings.Get(S::nelvoIndex), 6);
    ASSERT_EQ(courant.GetOperationCount(), 1) << "PayPal's account";
    EXPECT_EQ(carte.GetOperationCount(), 0);
    Operation op;
    uint32_t position = 0;
    ASSERT_TRUE(courant.GetFirstOperation(op, position));
    EXPECT_EQ(op.TextView(Operation::libelle), "Vente NELVO - Martin Paul");
    EXPECT_EQ(op.TextView(Operation::noPiece), "U000005");
    EXPECT_EQ(op.Get(Operation::status), kOpEngage);
    // The operation's amount is in the main currency, while `montantOrigine` and `deviseOrigine`
    // keep the 30 dollars the buyer paid.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), group.ConvertToMainDevise(dollars, 30.0));
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantOrigine), 30.0);
    EXPECT_EQ(op.Get(Operation::deviseOrigine), dollars);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantTva), group.ConvertToMainDevise(dollars, 5.0))
        << "the VAT is converted too";
    EXPECT_NE(op.Get(Operation::mode), 0);
    std::vector<std::pair<std::string, double>> parts;
    SousOperation sous;
    // The parts are compared in their original currency and in stored order: shipping 6 first,
    // then the article at 2 × 12 = 24.
    for (bool more = courant.GetFirstSousOperation(op, sous, position); more;
         more = courant.GetNextSousOperation(op, sous, position))
        parts.emplace_back(sous.TextView(SousOperation::libelle), sous.Get(SousOperation::montantOrigine));
    EXPECT_EQ(parts, (std::vector<std::pair<std::string, double>>{{"Frais de port", 6.0}, {"Livre", 24.0}}));

    // An invoice of a dollar order is in the main currency too.
    settings.Set(S::nelvoFactures, uint8_t(1));
    // The first import left the index at 6, so the same order returns under that id to count as
    // new.
    order.replace(order.find("<id>5</id>"), 10, "<id>6</id>");
    Reply(6, Page(order));
    Import(false);
    ASSERT_EQ(Documents().size(), 1u);
    const QLMUserFacture f = Documents()[0];
    EXPECT_DOUBLE_EQ(f.header.Get(H::solde), group.ConvertToMainDevise(dollars, 30.0));
    // The amount of 12 and its VAT of 2 are converted separately and then subtracted, the same
    // order of steps as expected of the import.
    EXPECT_DOUBLE_EQ(f.lignes[0].Get(L::pu), group.ConvertToMainDevise(dollars, 12.0) -
                                                 group.ConvertToMainDevise(dollars, 2.0));
    EXPECT_TRUE(f.header.Get(H::devise).IsNone());
    settings.Set(S::nelvoFactures, uint8_t(0));

    // An account that cannot be opened: said, nothing fetched.
    fs::remove(Stub::Dir() / "requests");
    // No account has this id. The accounts are checked before the download, so the request log
    // removed just above must not come back.
    settings.Set(S::nelvoComptePaypal, int16_t(999));
    presenter.shown.clear();
    Import();
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Impossible d'ouvrir le compte pour les règlements Paypal."});
    EXPECT_FALSE(fs::exists(Stub::Dir() / "requests"));
}

// The tests run once, against a group stored on disk.
INSTANTIATE_TEST_SUITE_P(Groups, ShopImportTest, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_qlm_shop_orders_import_test
