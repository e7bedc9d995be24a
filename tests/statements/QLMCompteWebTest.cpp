// The bank web site's module and view: which responses are downloads, where
// a download is written, statements filed for the chosen accounts and
// cards, PDF statements under their number, the balance kept from a
// selection, the bank's address offered, the identifier typed only on the
// bank's https pages, and the debug logs.
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "statements/web/QLMCompteWeb.h"
#include "statements/web/QLMCompteWebBottomView.h"
#include "statements/web/QLMCompteWebView.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingWebPeer.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The several-choice list answers the rows set here, or cancels.
class ChoosingGroup : public QLMTestUserFile {
public:
    using QLMTestUserFile::QLMTestUserFile;
    // Records the question before answering it: titles grow with each call, while shown and
    // preselected hold the latest one alone. A cancel returns false and leaves inOut as the caller
    // passed it.
    bool ChooseRows(ConstStringPtr title, const std::vector<CPPString>& lines, std::vector<int16_t>& inOut) override
    {
        titles.push_back(CPMacRomanBytesToUTF8(CPPStringView(title)));
        shown.clear();
        for (const CPPString& line : lines)
            shown.push_back(CPMacRomanBytesToUTF8(line.View()));
        // Copied before the answer overwrites inOut, so a test can see which rows the caller had
        // ticked beforehand.
        preselected = inOut;
        if (!choose)
            return false;
        inOut = rows;
        return true;
    }
    bool choose = true;
    // Zero-based positions in the lines offered: with one card added, {0, 1} picks "Compte
    // courant.cpt" and "Compte courant.cpt (Visa)".
    std::vector<int16_t> rows;
    std::vector<int16_t> preselected;
    std::vector<std::string> titles;
    std::vector<std::string> shown;
};

// Cuts the module off from the reconciliation and the address field: both overrides just note the
// call, so a test can count the reconciliations started and read the last address shown.
class TestWeb : public QLMCompteWeb {
public:
    using QLMCompteWeb::QLMCompteWeb;
    void ShowReconciliation() override { ++reconciliations; }
    void ShowAddress(std::string_view address) override { shownAddress = address; }
    int reconciliations = 0;
    std::string shownAddress;
};

// The separators of fr_FR; beeps counted.
class WebFrenchPlatform : public CPPlatformServices {
public:
    // The amounts parsed in the balance test depend on this comma: "1,234.56" reads as 1.23456 and
    // "1.234,56 EUR" as 1234.56, the point being dropped both times.
    std::string DecimalSeparator() override { return ","; }
    std::string GroupingSeparator() override { return " "; }
    void Beep() override { ++beeps; }
    int beeps = 0;
};

class QLMCompteWebTest : public ::testing::Test {
protected:
    // Services() runs here before the constructor body, which works because it just takes the
    // address of container, declared ahead of group. The account needs both, so these members must
    // keep their order.
    QLMCompteWebTest()
        : group(Services(), (temp.Path() / "Maison.soc").string()), compte(&container, &group, "Compte courant")
    {
        // Ownership leaves with the move below, so the raw pointer is taken first; the tests read
        // the beep count through it.
        auto platform = std::make_unique<WebFrenchPlatform>();
        this->platform = platform.get();
        CPSetPlatformServices(std::move(platform));
        ::setenv("XDG_DESKTOP_DIR", (temp.Path() / "Bureau").c_str(), 1);
        // The desktop variable points into the temporary folder, so the debug logs are written
        // there and not on the user's own desktop.
        fs::create_directories(temp.Path() / "Bureau");
        fs::create_directories(temp.Path() / "comptes");
        compte.fFolder = (temp.Path() / "comptes").string() + "/";
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        // Puts a one-byte file at the account's path, then registers the account under that same
        // path, before the group adds it by its file and the document opens.
        std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        group.AddCompte(spec, 0);
        compte.OpenDocument();
        // The true makes this the account's own module, which takes the kWeb slot; a module built
        // with false leaves the slot alone.
        module = std::make_unique<TestWeb>(compte, true);
        // The two know each other: the view is built on the module, and the module is then handed
        // a plain pointer to the view, which the fixture goes on owning.
        view = std::make_unique<QLMCompteWebView>(*module, nullptr, nullptr, 1, 0, 0, 400, 300, 0);
        module->SetWebView(view.get());
    }
    ~QLMCompteWebTest() override
    {
        // The view goes before the module it was built on, and both go while the platform services
        // are still installed.
        view.reset();
        module.reset();
        CPSetPlatformServices(nullptr);
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    // This folder sits beside the account file and takes its name. Filing creates it, so a test
    // may first put something else under that name.
    fs::path Statements() const { return temp.Path() / "comptes" / "Compte courant.cpt (Relev\xC3\xA9s)"; }
    // A download of the given suggested name and content, as the peer runs it.
    fs::path Download(const std::string& suggested, const std::string& bytes = "data", QLMCompteWebView* in = nullptr)
    {
        QLMCompteWebView& pane = in ? *in : *view;
        std::string folder, name = suggested;
        bool flag = false;
        // Follows the peer's order: the view names the destination, the bytes are written there,
        // then the view hears that the download began and finished, all under id 1. Filing is over
        // when this returns, so the path handed back may no longer exist.
        EXPECT_TRUE(pane.GetDownloadDestination(1, "https://banque.example/dl", folder, name, flag));
        const fs::path written = fs::path(folder) / name;
        std::ofstream(written, std::ios::binary) << bytes;
        pane.DownloadBegan(1, "/dl");
        pane.DownloadFinished(1, "/dl");
        return written;
    }
    ResID AddCard(const char* name)
    {
        Mode mode;
        std::memset(mode.Bytes(), 0, sizeof mode);
        // The mode is all zero but for this flag. The filing question then lists the card as a row
        // of its own after the account.
        mode.Set(Mode::releveSepare, uint8_t(1));
        const ResID id = compte.GetModesSet()->NewUniqueId();
        Str255 text;
        compte.GetModesSet()->AddResource(id, CPSetPString(text, name), &mode, sizeof mode);
        return id;
    }
    void SetBank(const char* url, const char* login)
    {
        // Starts from the defaults and not from the stored record, so a call replaces the whole
        // record: an identifier set earlier is lost unless it is passed again.
        QLMComptePointagePrefs prefs;
        InitQLMComptePointagePrefs(prefs);
        prefs.SetText(QLMComptePointagePrefs::url, std::string_view(url));
        prefs.SetText(QLMComptePointagePrefs::login, std::string_view(login));
        compte.SetPointagePrefs(prefs);
    }
    static std::string Read(const fs::path& path)
    {
        return CPReadTextFile(path);
    }

    CPWebFactory peers;
    CPTemporaryFolder temp;
    QLMTestUserContainer container;
    ChoosingGroup group;
    QLMTestCompte compte;
    QLMTestDialogs dialogs;
    CPRecordingPresenter alerts;
    WebFrenchPlatform* platform = nullptr;
    std::unique_ptr<TestWeb> module;
    std::unique_ptr<QLMCompteWebView> view;
};

TEST_F(QLMCompteWebTest, TheAccountAndTheModuleKnowTheirBankSiteModuleAndBandWhileTheyLive)
{
    EXPECT_EQ(compte.GetModuleSlot(QLMCompteModuleSlot::kWeb), static_cast<QLMCompteModuleLink*>(module.get()));
    {
        // A module that is not the account's own takes no slot.
        TestWeb second(compte, false);
        EXPECT_EQ(compte.GetModuleSlot(QLMCompteModuleSlot::kWeb), static_cast<QLMCompteModuleLink*>(module.get()));
    }
    EXPECT_EQ(compte.GetModuleSlot(QLMCompteModuleSlot::kWeb), static_cast<QLMCompteModuleLink*>(module.get()));
    {
        // The band makes itself known to the module when built and withdraws when destroyed; the
        // inner block ends its life so that the null after it can be checked.
        QLMCompteWebBottomView band(*module, *view, nullptr, nullptr, 2, 0, 300, 400, 20, 0);
        EXPECT_EQ(module->GetStatusBand(), &band);
        EXPECT_EQ(&band.GetWebView(), static_cast<CPWebView*>(view.get()));
    }
    EXPECT_EQ(module->GetStatusBand(), nullptr);
    view.reset();
    module.reset();
    EXPECT_EQ(compte.GetModuleSlot(QLMCompteModuleSlot::kWeb), nullptr);
}

TEST_F(QLMCompteWebTest, WhichResponsesAreDownloaded)
{
    // Letter case and whatever follows a semicolon do not count. An unknown text type is
    // downloaded like a CSV, while HTML and images are left to the page.
    const struct {
        const char* type;
        bool download;
    } cases[] = {{"application/zip", true}, {"application/pdf; name=x", true}, {"text/html", false},
                 {"TEXT/PLAIN", true},      {"text/x-bank-data", true},        {"image/png", false},
                 {"text/csv", true}};
    for (const auto& c : cases)
        EXPECT_EQ(view->ShouldDownloadMIMEType("https://banque.example/", c.type), c.download) << c.type;
    QLMCompteWebView::SetPlainTextBankHost("texte.example");
    EXPECT_FALSE(view->ShouldDownloadMIMEType("https://www.texte.example/compte", "text/plain"));
    EXPECT_TRUE(view->ShouldDownloadMIMEType("https://banque.example/", "text/plain"));
    // The host is static and shared by all views, so it is set again here to keep the value above
    // out of later tests.
    QLMCompteWebView::SetPlainTextBankHost("");
    // The extension of the path decides, in either letter case; "f=csv" in the query does not turn
    // an HTML page into a download.
    EXPECT_TRUE(view->ShouldDownloadRequest("banque.example", "/export/RELEVE.CSV", ""));
    EXPECT_FALSE(view->ShouldDownloadRequest("banque.example", "/export/releve.html", "f=csv"));
}

TEST_F(QLMCompteWebTest, DownloadsGoToAPrivateFolderUnderAPlainName)
{
    ASSERT_FALSE(view->GetDownloadFolder().empty());
    struct stat info {};
    ASSERT_EQ(::stat(view->GetDownloadFolder().c_str(), &info), 0);
    // The mask drops the file type bits; 0700 leaves the folder to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Nothing but the extension survives from the suggested name, and it must be short and plain:
    // a long one, or one holding a slash or a dollar sign, is dropped whole. "PDF" is put in lower
    // case while "CSV" keeps its capitals.
    const struct {
        const char* suggested;
        const char* name;
    } cases[] = {{"Releve.CSV", "com.qlm.releve.CSV"}, {"Releve.PDF", "com.qlm.releve.pdf"},
                 {"sans-extension", "com.qlm.releve"}, {"a.extensiontroplongue", "com.qlm.releve"},
                 {"a.c/../../x", "com.qlm.releve"},    {"a.c$v", "com.qlm.releve"}};
    for (const auto& c : cases)
        EXPECT_EQ(QLMCompteWebView::DestinationName(c.suggested), c.name) << c.suggested;
}

TEST_F(QLMCompteWebTest, AStatementIsFiledForTheAccountAndItsCardThenReconciliationIsOffered)
{
    AddCard("Visa");
    // Row 0 is the account and row 1 its card, so one download is filed twice, with the same
    // content, before the downloaded file is removed.
    group.rows = {0, 1};
    alerts.answer = true;
    const fs::path first = Download("releve.csv", "premier");
    EXPECT_EQ(group.titles, std::vector<std::string>{"Indiquez le(s) compte(s)"});
    EXPECT_EQ(group.shown, (std::vector<std::string>{"Compte courant.cpt", "Compte courant.cpt (Visa)"}));
    EXPECT_EQ(group.preselected, std::vector<int16_t>{0});
    const fs::path internet = Statements() / "Relev\xC3\xA9s Internet";
    // The number comes from the files already there: the second download below becomes "principal
    // 2". A card's file carries the card's name with the number straight after it.
    EXPECT_EQ(Read(internet / "Relev\xC3\xA9 principal 1.csv"), "premier");
    EXPECT_EQ(Read(internet / "Relev\xC3\xA9 carte Visa1.csv"), "premier");
    EXPECT_FALSE(fs::exists(first));
    ASSERT_EQ(alerts.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(alerts.asked[0]),
              "Relevé téléchargé, souhaitez-vous procéder au rapprochement maintenant ?");
    EXPECT_EQ(module->reconciliations, 1);

    group.rows = {0};
    Download("releve.csv", "second");
    EXPECT_EQ(Read(internet / "Relev\xC3\xA9 principal 2.csv"), "second");
}

TEST_F(QLMCompteWebTest, AStatementFiledNowhereStays)
{
    group.choose = false;
    const fs::path cancelled = Download("releve.ofx");
    EXPECT_TRUE(fs::exists(cancelled));
    EXPECT_TRUE(alerts.asked.empty()); // nothing filed: no reconciliation offered

    // The account's statements folder cannot be made: a file holds its name.
    std::ofstream(Statements()).put('x');
    // The choice succeeds this time, so the folder that cannot be made is the one thing left to
    // stop the filing.
    group.choose = true;
    group.rows = {0};
    const fs::path unfiled = Download("releve.ofx");
    EXPECT_TRUE(fs::exists(unfiled));
    EXPECT_NE(unfiled, cancelled); // the earlier one is not written over
    EXPECT_TRUE(fs::exists(cancelled));
    EXPECT_TRUE(alerts.asked.empty());
}

TEST_F(QLMCompteWebTest, APDFStatementIsFiledUnderAPlainNumber)
{
    dialogs.chosen = 1;
    alerts.typed = "12";
    const fs::path pdf = Download("Releve.pdf", "%PDF-12");
    const fs::path folder = Statements() / "Relev\xC3\xA9s PDF";
    EXPECT_EQ(Read(folder / "12.pdf"), "%PDF-12");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(alerts.asked.size() == 1u); // the number's prompt, no reconciliation question

    // The number becomes the file's name, so an empty one, dots alone or a slash is refused: one
    // beep, and the download stays where it was.
    for (const char* number : {"", "..", "a/b", "."}) {
        alerts.typed = number;
        // The count runs on through the whole test, so each round compares with its own starting
        // value.
        const int beeps = platform->beeps;
        const fs::path kept = Download("Releve.pdf");
        EXPECT_EQ(platform->beeps, beeps + 1) << number;
        EXPECT_TRUE(fs::exists(kept)) << number;
        fs::remove(kept);
    }
    // An existing statement of that number is not replaced; the download stays.
    alerts.typed = "12";
    const fs::path again = Download("Releve.pdf", "autre");
    EXPECT_EQ(Read(folder / "12.pdf"), "%PDF-12");
    EXPECT_TRUE(fs::exists(again));
    // The number is cut as a statement number.
    alerts.typed = "1234567";
    Download("Releve.pdf");
    // Seven characters were typed and five are kept.
    EXPECT_TRUE(fs::exists(folder / "12345.pdf"));
}

TEST_F(QLMCompteWebTest, TheSelectedBalanceIsKeptForTheChosenAccount)
{
    dialogs.chosen = 1;
    // The currency sign and the space before it are not part of the amount: "-45,10" alone goes
    // into the file and the message.
    peers.lastWeb->selection = "-45,10 \xE2\x82\xAC";
    module->ReadBalance();
    Str255 today;
    CPDateToPString(CPGetCurrentDate(), today);
    // The file holds the date and the amount, each ended by a carriage return and not a line feed,
    // so the date must be formatted as the account formats it.
    EXPECT_EQ(Read(Statements() / "Relev\xC3\xA9s Internet" / "Solde.txt"),
              std::string(CPPStringView(today)) + "\r-45,10\r");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(alerts.shown[0]),
              "Le solde de -45,10 a été mémorisé pour le compte Compte courant.cpt !");

    double amount = 0;
    ASSERT_TRUE(QLMCompteWeb::ParseBalance("1,234.56", amount));
    EXPECT_DOUBLE_EQ(amount, 1.23456);
    ASSERT_TRUE(QLMCompteWeb::ParseBalance("1.234,56 EUR", amount));
    EXPECT_DOUBLE_EQ(amount, 1234.56);
    // A selection without digits gives no amount, and the user is told so in place of the
    // confirmation.
    peers.lastWeb->selection = "aucun chiffre";
    module->ReadBalance();
    EXPECT_EQ(CPMacRomanBytesToUTF8(alerts.shown.back()), "Impossible de lire le solde !");
}

TEST_F(QLMCompteWebTest, TheFirstAddressIsOfferedAsTheBanksAndTheFilterDateCommands)
{
    // A refusal stores nothing, so the next address raises the question again; that is why two
    // questions have been asked after two addresses.
    alerts.answer = false;
    module->OpenAddress("HTTP:/");
    // The scheme is put in lower case and its missing slash added before the page is loaded.
    EXPECT_EQ(peers.lastWeb->loaded, "http://");
    alerts.answer = true;
    module->OpenAddress("https://banque.example/");
    ASSERT_EQ(alerts.asked.size(), 2u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(alerts.asked[1]),
              "Voulez-vous définir l'adresse de ce site comme l'adresse par défaut de votre banque ?");
    QLMComptePointagePrefs prefs;
    compte.GetPointagePrefs(prefs);
    EXPECT_EQ(prefs.TextView(QLMComptePointagePrefs::url), "https://banque.example/");
    module->OpenAddress("https://autre.example/");
    EXPECT_EQ(alerts.asked.size(), 2u); // an address is stored: no more question
    // Loads the stored address and not the last one opened, which was autre.example.
    module->GoToBankSite();
    EXPECT_EQ(peers.lastWeb->loaded, "https://banque.example/");

    bool enabled = true, marked = false;
    // True says that the module knows the command, and the enabled flag is a separate answer:
    // without an import date, 3421 and 3423 are known but disabled.
    ASSERT_TRUE(module->GetCommandStatus(3421, enabled, marked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(module->GetCommandStatus(3423, enabled, marked));
    EXPECT_FALSE(enabled);
    QLMCompteInternetPrefs internet;
    compte.GetInternetPrefs(internet);
    internet.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(10, 3, 2025));
    compte.SetInternetPrefs(internet);
    // 3423 moves the import date back by one day, here from 10 to 9 March 2025; 3421 then clears
    // it to 0.
    EXPECT_TRUE(module->DoCommand(3423));
    compte.GetInternetPrefs(internet);
    EXPECT_TRUE(CPDatesEqual(internet.Get(QLMCompteInternetPrefs::importDate), CPMakeDate(9, 3, 2025), false));
    EXPECT_TRUE(module->DoCommand(3421));
    compte.GetInternetPrefs(internet);
    EXPECT_EQ(internet.Get(QLMCompteInternetPrefs::importDate), 0u);
}

namespace {
// The page the module shows for a bank without a web address.
bool SaysNoBankSite(const std::string& loaded)
{
    const std::string head = "data:text/html;charset=utf-8;base64,";
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    if (loaded.rfind(head, 0) != 0)
        return false;
    const auto bytes = CPDecodeBase64(std::string_view(loaded).substr(head.size()));
    // Text that is not valid base64 decodes to nothing, and the answer is then false.
    return bytes && std::string(bytes->begin(), bytes->end()).find("Aucun site web") != std::string::npos;
}
} // namespace

// Typed (995) or stored (990), only an http or https address loads: one of
// another scheme, as an imported account file may hold, loads nothing and is
// not offered as the bank's.
TEST_F(QLMCompteWebTest, OnlyHttpAndHttpsAddressesLoad)
{
    const struct {
        const char* address;
        bool loads;
    } cases[] = {
        {"https://banque.example/", true},
        {"HTTP://banque.example/", true},
        {"http:/", true},
        {"", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<p>x</p>", false},
        {" https://banque.example/", false},
        {"banque.example", false},
    };
    alerts.answer = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(QLMCompteWeb::IsWebAddress(c.address), c.loads);
        // No bank address may be left from the round before, or the question would not be asked
        // and the count below would be wrong.
        SetBank("", "");
        // A marker that no load produces, so that a page loaded under any address can be told from
        // no load at all.
        peers.lastWeb->loaded = "(none)";
        const size_t asked = alerts.asked.size();
        module->OpenAddress(c.address);
        EXPECT_EQ(peers.lastWeb->loaded != "(none)", c.loads);
        // The question of the bank's address follows a loaded page only.
        EXPECT_EQ(alerts.asked.size(), asked + (c.loads ? 1 : 0));
        // Stored, it loads as typed; none, or one of another scheme, is never loaded: the page says the bank
        // has no web address.
        peers.lastWeb->loaded = "(none)";
        SetBank(c.address, "");
        EXPECT_TRUE(module->DoCommand(990));
        // An empty address is accepted when typed, but once stored it means that the bank has
        // none, so the two expectations differ for that case.
        const bool stored = c.loads && *c.address;
        EXPECT_EQ(peers.lastWeb->loaded != "(none)" && !SaysNoBankSite(peers.lastWeb->loaded), stored);
        if (!stored) {
            EXPECT_TRUE(SaysNoBankSite(peers.lastWeb->loaded)) << peers.lastWeb->loaded;
        }
    }
}

// The page that says the bank has no web address is the program's own: its address stays out of the
// address field, so nothing offers to remember it as the bank's or to open it in a browser.
TEST_F(QLMCompteWebTest, TheNoBankSitePageLeavesTheAddressFieldEmpty)
{
    SetBank("", "");
    EXPECT_TRUE(module->DoCommand(990));
    ASSERT_TRUE(SaysNoBankSite(peers.lastWeb->loaded));
    // The marker shows that the field is actively emptied when the load starts, and not merely
    // left as it was.
    module->shownAddress = "(unchanged)";
    view->LoadStarted(peers.lastWeb->loaded);
    EXPECT_EQ(module->shownAddress, "");
    view->LoadStarted("https://banque.example/");
    EXPECT_EQ(module->shownAddress, "https://banque.example/");
}

TEST_F(QLMCompteWebTest, TheIdentifierGoesOnlyIntoTheBanksHttpsPages)
{
    SetBank("https://banque.example/", "dupont42");
    // The page must be https, and its host must be the bank's or end with a dot and the bank's.
    // "faussebanque.example" merely ends with the same letters, and in the last address the host
    // is what follows the at sign.
    const struct {
        const char* page;
        bool typed;
    } cases[] = {{"https://banque.example/acces", true},     {"https://www.banque.example/x", true},
                 {"http://banque.example/acces", false},     {"https://autre.example/", false},
                 {"https://faussebanque.example/", false},   {"https://banque.example.evil/", false},
                 {"https://banque.example@evil.example/", false}};
    for (const auto& c : cases) {
        peers.lastWeb->typed.clear();
        const int beeps = platform->beeps;
        // The module judges the address last reported to the view, so this must come before the
        // identifier is entered. A refusal types nothing and beeps once.
        view->AddressChanged(c.page);
        module->EnterIdentifier();
        EXPECT_EQ(peers.lastWeb->typed.size(), c.typed ? 1u : 0u) << c.page;
        EXPECT_EQ(platform->beeps, beeps + (c.typed ? 0 : 1)) << c.page;
    }
    // Without a stored identifier the selection is offered.
    SetBank("https://banque.example/", "");
    peers.lastWeb->selection = "martin7";
    alerts.answer = true;
    module->EnterIdentifier();
    QLMComptePointagePrefs prefs;
    compte.GetPointagePrefs(prefs);
    EXPECT_EQ(prefs.TextView(QLMComptePointagePrefs::login), "martin7");
}

TEST_F(QLMCompteWebTest, TheDebugLogsHoldNoQueryAndOnlyTheirOwner)
{
    // Debug mode must be on before the request, since the request is what writes both logs.
    QLMCompteWeb::SetDebugMode();
    view->ShouldDownloadRequest("banque.example", "/dl/releve.csv", "session=secret");
    const fs::path link = temp.Path() / "Bureau" / "QLM_WEB_LINK";
    // The path is logged without its query, so the session value passed above appears in neither
    // file.
    EXPECT_EQ(Read(link), "/dl/releve.csv\r");
    struct stat info {};
    for (const char* name : {"QLM_WEB_LINK", "QLM_WEB_LOG"}) {
        ASSERT_EQ(::stat((temp.Path() / "Bureau" / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(Read(temp.Path() / "Bureau" / "QLM_WEB_LOG"), "DownloadLinkClick\r");
}

} // namespace

TEST_F(QLMCompteWebTest, WindowsOpenedByThePagesCaptureTheirDownloadsAndCloseWithTheirOpener)
{
    // The cast checks that a window opened by a page gets the same kind of view as the main one,
    // which is what lets its downloads be filed.
    auto* child = dynamic_cast<QLMCompteWebView*>(view->CreateChildWebView("https://banque.example/fenetre"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetOpener(), view.get());
    // A view lists the windows its own pages opened, so the grandchild created below belongs to
    // the child's list and not to this one.
    ASSERT_EQ(view->GetOpenedWindows().size(), 1u);
    EXPECT_EQ(child->GetTitleWindow(), view->GetOpenedWindows()[0]->GetWindow());
    auto* grandchild = dynamic_cast<QLMCompteWebView*>(child->CreateChildWebView("https://banque.example/releves"));
    ASSERT_NE(grandchild, nullptr);
    // Copied now, because the child is deleted when its window closes and its folder is looked for
    // after that.
    const fs::path childFolder = child->GetDownloadFolder();
    ASSERT_TRUE(fs::exists(childFolder));

    // A statement downloaded two windows away reaches the account, and the main view carries its target.
    group.rows = {0};
    alerts.answer = true;
    const fs::path written = Download("releve.csv", "fenetre", grandchild);
    EXPECT_EQ(Read(Statements() / "Relev\xC3\xA9s Internet" / "Relev\xC3\xA9 principal 1.csv"), "fenetre");
    EXPECT_TRUE(view->IsTargetSet());
    EXPECT_EQ(CPFileSpecToUTF8Path(view->GetDownloadTarget()), written.string());
    EXPECT_EQ(module->reconciliations, 1);
    // A statement filed nowhere clears the main view's target: nothing is offered.
    group.choose = false;
    Download("releve.csv", "x", grandchild);
    EXPECT_FALSE(view->IsTargetSet());
    EXPECT_EQ(module->reconciliations, 1);

    // Closing the first window deletes its view and the one its page opened.
    view->GetOpenedWindows()[0]->Close();
    // From here child and grandchild point to deleted views and must not be used.
    EXPECT_TRUE(view->GetOpenedWindows().empty());
    EXPECT_FALSE(fs::exists(childFolder));
    EXPECT_TRUE(fs::exists(written.parent_path())); // the folder of the statement filed nowhere stays
    // The main view's end closes what is still open.
    ASSERT_NE(view->CreateChildWebView("https://banque.example/aide"), nullptr);
    EXPECT_EQ(view->GetOpenedWindows().size(), 1u);
    // One window is still open at this point. The fixture's destructor resets the view again,
    // which does nothing on an empty pointer.
    view.reset();
}
