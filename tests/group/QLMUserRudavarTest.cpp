// The group's accounts list: its sections by sort mode, the amounts of its
// lines (converted, rounded, locked), its column layout and font kept in the
// group, the questions of its commands, the moves, drags and drops of its
// lines and the pages of its "Préférences" placard.
#include "account/QLMCompteMessages.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "group/QLMUserRudavar.h"
#include "group/QLMUserRudavarViews.h"
#include "group/QLMUserSendSoldesOpener.h"
#include "group/QLMUserShopOrdersImporter.h"
#include "storage/CPResourceSet.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/group/QLMUserLinksFixture.h"
#include "tests/records/QLMTestFilePanels.h"
#include "group/QLMUserRecordDialogs.h"
#include "ui/CPGraphicContextBuilder.h"
#include "tests/ui/CPScopedBeeps.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPTestDragPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct KindRecorder : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code == kQLMUserMessage && subCode == kUserCompteKindChanged)
            kinds.push_back(*static_cast<QLMUserKindMsg*>(data));
    }
    std::vector<QLMUserKindMsg> kinds;
};

struct RebuildCounter : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kCPArrayMessage && subCode == kCPArrayLoadBegins)
            ++rebuilds;
    }
    int rebuilds = 0;
};

class QLMUserRudavarTest : public ::testing::Test {
protected:
    QLMUserRudavarTest() : group(Services(), (fTemp.Path() / "Maison.soc").string())
    {
        group.OpenFile();
        if (!group.GetDevisesSet()->HasResource(1))
            AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
    }
    ~QLMUserRudavarTest() override { module.reset(); }

    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.links = &links;
        return services;
    }
    // A closed account of the group from its record: type, holder, bank, currency id, in-bank amount.
    ResID AddClosed(const char* name, uint8_t type, const char* holder = "", const char* bank = "", ResID devise = 1,
                    double pointe = 0)
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec((fTemp.Path() / name).string(), spec);
        const ResID id = group.AddCompte(spec, 0);
        int16_t position = 0;
        EXPECT_TRUE(group.GetCompteIndexById(id, position));
        UserCompte record;
        EXPECT_TRUE(group.ReadCompteRecord(position, record));
        record.Set(UserCompte::type, type);
        Str255 text;
        record.SetText(UserCompte::ownerName, CPPStringView(CPUTF8StringToPString(holder, text)));
        record.SetText(UserCompte::bankName, CPPStringView(CPUTF8StringToPString(bank, text)));
        record.Set(UserCompte::devise, devise);
        MontantSet sums;
        sums.Set(0, 0, pointe);
        record.Set(UserCompte::sums, sums);
        group.WriteCompteRecord(position, record);
        group.GetRudavarSet()->SetResourceName(id, CPUTF8StringToPString(name, text));
        return id;
    }
    void SetRecordPassword(ResID id, const char* password)
    {
        int16_t position = 0;
        ASSERT_TRUE(group.GetCompteIndexById(id, position));
        UserCompte record;
        ASSERT_TRUE(group.ReadCompteRecord(position, record));
        Str255 plain, scrambled;
        CPScramblePString(CPUTF8StringToPString(password, plain), 1, scrambled);
        record.Set(UserCompte::hasPassword, 1);
        record.Set(UserCompte::crypt, 1);
        record.SetText(UserCompte::password, CPPStringView(scrambled));
        group.WriteCompteRecord(position, record);
    }
    QLMUserRudavar& Module()
    {
        if (!module) {
            module = std::make_unique<QLMUserRudavar>(group);
            module->Open(nullptr);
        }
        return *module;
    }
    // Each line as "title" for a section, "  name" for an account, "=" for the final line.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> out;
        QLMUserRudavar& m = Module();
        for (uint32_t i = 1; i <= m.GetLines().GetCount(); ++i) {
            const QLMUserRudavarItem item = m.Line(i);
            Str255 text;
            if (item.compteId)
                out.push_back("  " + CPPStringToUTF8String(m.GetCellText(i, 1, text)));
            else
                out.push_back(item.title[0] ? CPPStringToUTF8String(item.title) : "=");
        }
        return out;
    }
    std::string Cell(uint32_t line, int16_t column)
    {
        Str255 text;
        return CPPStringToUTF8String(Module().GetCellText(line, column, text));
    }
    static std::string Amount(double value)
    {
        Str255 text;
        return CPPStringToUTF8String(CPNumberToPString(text, 2, false, value));
    }
    uint32_t LineOf(ResID id)
    {
        for (uint32_t i = 1; i <= Module().GetLines().GetCount(); ++i)
            if (Module().Line(i).compteId == id)
                return i;
        return 0;
    }

    // What the presenter was given, in UTF-8.
    static std::vector<std::string> Utf8(const std::vector<std::string>& texts)
    {
        std::vector<std::string> out;
        for (const std::string& t : texts)
            out.push_back(CPMacRomanBytesToUTF8(t));
        return out;
    }

    CPTemporaryFolder fTemp;
    QLMTestUserContainer container;
    QLMTestLinks links;
    QLMTestUserFile group;
    CPRecordingPresenter presenter;
    std::unique_ptr<QLMUserRudavar> module;
};

// ---------------------------------------------------------------------------
// Sections

TEST_F(QLMUserRudavarTest, SectionsFollowTheSortMode)
{
    AddClosed("A", 1, "Martin");
    AddClosed("B", 5, "");
    AddClosed("C", 2, "martin");
    AddClosed("D", 9, "Durand");
    const struct {
        uint8_t mode;
        std::vector<std::string> lines;
    } cases[] = {
        {1,
         {"Rudavar ch\xC3\xA8que", "  A", "  D", "Caisses", "  B", "Rudavar d'\xC3\xA9pargne", "  C", "="}},
        {3,
         {"Rudavar de Durand", "  D", "Rudavar de Martin", "  A", "  C", "Rudavar sans nom de titulaire", "  B", "="}},
        {0, {"Maison.soc", "  A", "  B", "  C", "  D", "="}},
    };
    for (const auto& c : cases) {
        Module().SetSortMode(c.mode);
        EXPECT_EQ(Lines(), c.lines) << "mode " << int(c.mode);
    }
    bool enabled = false, marked = false;
    EXPECT_TRUE(Module().GetCommandStatus(kRudavarListCommand, enabled, marked));
    EXPECT_TRUE(enabled && marked);
    EXPECT_TRUE(Module().GetCommandStatus(2200, enabled, marked));
    EXPECT_TRUE(marked);
    EXPECT_TRUE(Module().GetCommandStatus(2201, enabled, marked));
    EXPECT_FALSE(marked);
}

TEST_F(QLMUserRudavarTest, BanksDifferingByCaseOrAccentShareASectionAndTheModeIsKept)
{
    AddClosed("A", 1, "", "Crédit Rural");
    AddClosed("B", 1, "", "");
    AddClosed("C", 1, "", "CREDIT RURAL");
    Module().SetSortMode(4);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Rudavar Cr\xC3\xA9" "dit Rural", "  A", "  C",
                                                 "Rudavar sans nom de banque", "  B", "="}));
    module.reset();
    QLMUserRudavarPrefs kept;
    group.GetRudavarPrefs(kept);
    EXPECT_EQ(kept.Get(QLMUserRudavarPrefs::sortOrder), 4);
    EXPECT_EQ(Module().GetSortMode(), 4);
    // The default order in the main currency is a record of zeros, kept all the same.
    Module().SetSortMode(0);
    module.reset();
    EXPECT_EQ(Module().GetSortMode(), 0);
    // A display made again builds its list before the former one goes: the mode chosen is the group's at once,
    // whichever list goes last.
    auto later = std::make_unique<QLMUserRudavar>(group);
    Module().SetSortMode(2);
    module.reset();
    later.reset();
    EXPECT_EQ(Module().GetSortMode(), 2);
    // The same for a column shown from the corner's menu.
    CPRecordingListFactory factory;
    auto newer = std::make_unique<QLMUserRudavar>(group);
    newer->OpenRudavarWindow(nullptr);
    {
        QLMUserRudavarListView view(Module(), nullptr, nullptr, 1, 0, 0, 400, 300, 0);
        QLMUserRudavarDisplayView corner(Module(), view, 2);
        corner.ToggleColumn(2);
    }
    module.reset();
    newer.reset();
    EXPECT_TRUE(Module().GetHeader().IsColumnVisible(Module().GetHeader().FindColumn(2)));
    // A company that never kept the record lists by type of account.
    QLMTestUserFile fresh(Services(), (fTemp.Path() / "Neuve.soc").string());
    fresh.OpenFile();
    EXPECT_EQ(QLMUserRudavar(fresh).GetSortMode(), 1);
}

// A currency change of an open account moves it when the list is sorted by
// currency; sorted by type the lines are not built again.
TEST_F(QLMUserRudavarTest, ACurrencyChangeMovesAnAccountOnlyWhenSortedByCurrency)
{
    const ResID usd = AddDevise(group, "USD", 0.9, 1.0, 2, "$");
    QLMTestCompte compte(&container, &group, "Courant");
    CPFileSpec spec;
    compte.GetFileSpec(spec);
    container.files[CPFileSpecToUTF8Path(spec)] = &compte;
    const ResID id = group.AddCompte(spec, 0);
    AddClosed("Livret", 2);
    compte.OpenDocument();
    RebuildCounter counter;
    Module().GetLines().AddListener(&counter);

    Module().SetSortMode(1);
    counter.rebuilds = 0;
    compte.SetDevise(group.GetDeviseCodeById(usd));
    EXPECT_EQ(counter.rebuilds, 0);

    Module().SetSortMode(2);
    const uint32_t before = LineOf(id);
    compte.SetDevise(group.GetDeviseCodeById(1));
    Module().SetSortMode(2);
    counter.rebuilds = 0;
    compte.SetDevise(group.GetDeviseCodeById(usd));
    EXPECT_EQ(counter.rebuilds, 1);
    Str255 title;
    group.GetDeviseNameById(usd, title);
    EXPECT_EQ(CPPStringToUTF8String(Module().Line(LineOf(id) - 1).title), "Rudavar " + CPPStringToUTF8String(title));
    EXPECT_NE(LineOf(id), 0u);
    (void)before;
    compte.Close();
}

// ---------------------------------------------------------------------------
// Amounts

TEST_F(QLMUserRudavarTest, SectionsAndTheFinalLineAddConvertedRoundedAmounts)
{
    const ResID usd = AddDevise(group, "USD", 1.5, 1.0, 2, "$");
    AddClosed("Euros", 1, "", "", 1, 100.0);
    AddClosed("Dollars", 1, "", "", usd, 10.005);
    Module().SetSortMode(1);
    // 10.005 dollars make 15.0075 euros, shown 15.01.
    const double dollars = Module().GetLineValues(3).balances.pointe;
    EXPECT_DOUBLE_EQ(dollars, 15.01);
    EXPECT_EQ(Cell(1, 4), Amount(115.01));
    EXPECT_EQ(Cell(4, 1), "Solde global");
    EXPECT_EQ(Cell(4, 4), Amount(115.01));
    EXPECT_EQ(Cell(4, 6), Amount(115.01));
}

TEST_F(QLMUserRudavarTest, AClosedAccountWithAnotherPasswordLocksItsLineSectionAndTotal)
{
    group.password = "secret";
    const ResID same = AddClosed("Same", 1, "", "", 1, 10.0);
    const ResID other = AddClosed("Other", 2, "", "", 1, 20.0);
    const ResID unknown = AddClosed("Unknown", 5, "", "", 1, 30.0);
    SetRecordPassword(same, "secret");
    SetRecordPassword(other, "autre");
    // What the group writes of an account with a password: the flag, no copy.
    SetRecordPassword(unknown, "");
    Module().SetSortMode(1);
    EXPECT_EQ(Cell(LineOf(same), 4), Amount(10.0));
    EXPECT_EQ(Cell(LineOf(same) - 1, 4), Amount(10.0));
    for (ResID id : {other, unknown}) {
        EXPECT_EQ(Cell(LineOf(id), 4), "");
        EXPECT_EQ(Cell(LineOf(id) - 1, 4), "") << "its section";
    }
    const uint32_t last = Module().GetLines().GetCount();
    EXPECT_TRUE(Module().GetLineValues(last).locked);
    EXPECT_EQ(Cell(last, 4), "");
    EXPECT_EQ(Cell(last, 1), "Solde global");
}

TEST_F(QLMUserRudavarTest, DoubleClickingTheBudgetColumnInvertsEachSelectedAccount)
{
    const ResID a = AddClosed("A", 1), b = AddClosed("B", 1), c = AddClosed("C", 1);
    int16_t pa = 0;
    group.GetCompteIndexById(b, pa);
    // New references count in the budget: B is taken out first.
    group.SetCompteOfKind(pa, 8, false);
    KindRecorder recorder;
    group.AddListener(&recorder);
    Module().SelectLines({LineOf(a), LineOf(b), LineOf(c)});
    Module().ToggleFlag(12);
    ASSERT_EQ(recorder.kinds.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.kinds[i].position, int16_t(i + 1));
        EXPECT_EQ(recorder.kinds[i].kind, 8);
        EXPECT_EQ(recorder.kinds[i].value, i == 1 ? 1 : 0);
    }
    EXPECT_EQ(Cell(LineOf(a), 12), "");
    EXPECT_EQ(Cell(LineOf(b), 12), "\xE2\x88\x9A");
}

TEST_F(QLMUserRudavarTest, ColumnsAreKeptInTheGroupUnder10000)
{
    AddClosed("A", 1);
    QLMUserRudavarHeader& header = Module().GetHeader();
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(7)));
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(16)));
    header.SetColumnVisible(header.FindColumn(16), false);
    header.SetColumnVisible(header.FindColumn(2), true);
    module.reset();
    CPResourceSet& set = *group.GetListColumnsSet();
    ASSERT_TRUE(set.HasResource(QLMUserRudavar::kColumnsId));
    EXPECT_EQ(NameOf(set, QLMUserRudavar::kColumnsId), "Liste des comptes (colonnes)");
    QLMUserRudavarHeader& again = Module().GetHeader();
    EXPECT_FALSE(again.IsColumnVisible(again.FindColumn(16)));
    EXPECT_TRUE(again.IsColumnVisible(again.FindColumn(2)));
    // The header keeps the module's order: no sort by a column.
    EXPECT_FALSE(again.SortByColumn(4, true, 0, true));
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(QLMUserRudavarTest, RemovingAsksThenKeepsALinkedAccountOnRefusal)
{
    const ResID free = AddClosed("Libre", 1);
    const ResID linked = AddClosed("Lie", 1);
    QLMUserFacture facture;
    facture.header.Set(FactureHeader::compte, linked);
    group.StoreFacture(facture);
    Module().SelectLines({LineOf(free), LineOf(linked)});
    presenter.answer = false;
    Module().DoCommand(kRudavarRemoveCommand);
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(Utf8(presenter.asked)[0],
              "Vous n'allez pas supprimer les comptes eux-m\xC3\xAAmes, mais les r\xC3\xA9" "f\xC3\xA9rences \xC3\xA0 ces comptes.");
    EXPECT_EQ(group.GetCompteCount(), 2);

    struct Answers : CPRecordingPresenter {
        bool AskYesNo(ConstStringPtr message) override
        {
            CPRecordingPresenter::AskYesNo(message);
            return asked.size() == 1;
        }
    } answers;
    Module().DoCommand(kRudavarRemoveCommand);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(Utf8(answers.asked)[1], "Les liens entre les factures et ce compte vont \xC3\xAAtre supprim\xC3\xA9s, continuer ?");
    int16_t position = 0;
    EXPECT_FALSE(group.GetCompteIndexById(free, position));
    EXPECT_TRUE(group.GetCompteIndexById(linked, position));
    EXPECT_FALSE(group.IsCompteFreeOfFactures(linked));
}

TEST_F(QLMUserRudavarTest, ImportTellsByTheFileItIsGiven)
{
    const std::filesystem::path folder = fTemp.Path() / "import";
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        CPFileSpec spec;
        CPUTF8PathToFileSpec((folder / name).string(), spec);
        return spec;
    };
    const CPFileSpec binary = write("image.bin", std::string("\x89PNG\0\0\0", 7));
    const CPFileSpec qif = write("releve.qif", "!Type:Bank\n^\n");
    presenter.answer = false;
    Module().ImportFileSpec(binary);
    EXPECT_EQ(Utf8(presenter.shown), (std::vector<std::string>{"Impossible d'importer ce fichier\xC2\xA0!"}));
    Module().ImportFileSpec(qif);
    EXPECT_EQ(Utf8(presenter.asked), (std::vector<std::string>{"Cr\xC3\xA9" "er un nouveau compte et importer le fichier QIF ?"}));
    presenter.asked.clear();
    presenter.answer = true;
    Module().ImportFileSpec(qif);
    // The only QIF file of its folder: one question.
    EXPECT_EQ(presenter.asked.size(), 1u);
}

TEST_F(QLMUserRudavarTest, OptionExportAsksForTheAccountsThenThePCForm)
{
    AddClosed("A", 1);
    presenter.answer = false;
    Module().ExportGroup(kCPOptionKey);
    EXPECT_EQ(Utf8(presenter.asked), (std::vector<std::string>{"Exporter aussi les comptes du groupe ?",
                                                         "Cr\xC3\xA9" "er un fichier compatible QLM PC 2.0.5 ?"}));
}

// "Récupérer les factures NELVO" runs the import the entry installs on the group; without one, nothing.
TEST_F(QLMUserRudavarTest, TheShopCommandRunsTheInstalledImportOnTheGroup)
{
    static std::vector<QLMUserPreferences*> imported;
    imported.clear();
    EXPECT_TRUE(Module().DoCommand(kRudavarShopOrdersCommand));
    const QLMUserShopOrdersImporter previous =
        QLMSetUserShopOrdersImporter([](QLMUserPreferences& g) { imported.push_back(&g); });
    EXPECT_TRUE(Module().DoCommand(kRudavarShopOrdersCommand));
    QLMSetUserShopOrdersImporter(previous);
    EXPECT_EQ(imported, std::vector<QLMUserPreferences*>{&group});
}

// "Envoyer les soldes…" opens the assistant the entry installs; with Option
// held, or without one, it sends to the stored destination at once.
TEST_F(QLMUserRudavarTest, TheBalancesCommandOpensTheAssistantUnlessOptionSendsAtOnce)
{
    static std::vector<QLMUserPreferences*> opened;
    opened.clear();
    struct Keys : CPPlatformServices {
        explicit Keys(uint16_t held) : held(held) {}
        uint16_t KeyModifiers() override { return held; }
        uint16_t held;
    };
    int saves = 0;
    links.systemCalendar = [&](std::string_view) { return std::make_unique<QLMTestCalendar>(saves, true); };
    QLMUserSendSoldesPrefs prefs;
    InitQLMUserSendSoldesPrefs(prefs);
    prefs.Set(QLMUserSendSoldesPrefs::sendMethod, 3);
    group.SetSendSoldesPrefs(prefs);
    const QLMUserSendSoldesOpener previous =
        QLMSetUserSendSoldesOpener([](QLMUserPreferences& g) { opened.push_back(&g); });
    Module().DoCommand(kRudavarSendSoldesCommand);
    EXPECT_EQ(opened, std::vector<QLMUserPreferences*>{&group});
    group.GetSendSoldesPrefs(prefs);
    EXPECT_TRUE(prefs.TextView(QLMUserSendSoldesPrefs::taskID).empty());

    CPSetPlatformServices(std::make_unique<Keys>(kCPOptionKey));
    Module().DoCommand(kRudavarSendSoldesCommand);
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    QLMSetUserSendSoldesOpener(previous);
    EXPECT_EQ(opened.size(), 1u);
    // The calendar's to-do, written through the links, is kept in the record.
    group.GetSendSoldesPrefs(prefs);
    EXPECT_EQ(std::string(prefs.TextView(QLMUserSendSoldesPrefs::taskID)), "tache-1");
    EXPECT_EQ(saves, 1);
}

TEST_F(QLMUserRudavarTest, CommandsOnAccountsNeedAnAccountLine)
{
    const ResID a = AddClosed("A", 1);
    bool enabled = true, marked = false;
    Module().SelectLines({1});
    for (CPCommandID command : {kRudavarInfosCommand, kRudavarRevealCommand, kRudavarRemoveCommand}) {
        EXPECT_TRUE(Module().GetCommandStatus(command, enabled, marked));
        EXPECT_FALSE(enabled) << command;
    }
    Module().SelectLines({LineOf(a)});
    EXPECT_TRUE(Module().GetCommandStatus(kRudavarRemoveCommand, enabled, marked));
    EXPECT_TRUE(enabled);
}

// Two accounts' files shown in their folder on a desktop with no file manager: both are handed to it and their place
// is said once; where the desktop shows them, nothing is said.
TEST_F(QLMUserRudavarTest, AccountFilesNothingShowsAreSaidOnce)
{
    struct Desktop : QLMTestFilePanels {
        Desktop() : QLMTestFilePanels({}) {}
        bool RevealItem(const CPFileSpec& item) override
        {
            revealed.push_back(CPFileSpecToUTF8Path(item));
            return shows;
        }
        bool shows = false;
        std::vector<std::string> revealed;
    } desktop;
    for (const char* name : {"A", "B"})
        std::ofstream(fTemp.Path() / name) << "x";
    const ResID a = AddClosed("A", 1), b = AddClosed("B", 1);
    Module().SelectLines({LineOf(a), LineOf(b)});
    const std::vector<std::string> both{(fTemp.Path() / "A").string(), (fTemp.Path() / "B").string()};
    const std::filesystem::path place = fTemp.Path();
    for (bool shows : {false, true}) {
        desktop.shows = shows;
        desktop.revealed.clear();
        presenter.shown.clear();
        EXPECT_TRUE(Module().DoCommand(kRudavarRevealCommand));
        EXPECT_EQ(desktop.revealed, both);
        EXPECT_EQ(Utf8(presenter.shown),
                  shows ? std::vector<std::string>{}
                        : std::vector<std::string>{"Aucune application n'a montré le dossier « " +
                                                   place.filename().string() + " ». Il se trouve dans le dossier « " +
                                                   place.parent_path().string() + " »."});
    }
}

// ---------------------------------------------------------------------------
// Moving, dragging, dropping, the font, the placard

// The accounts of the group in its order, by name.
std::vector<std::string> SetOrder(QLMUserPreferences& group)
{
    std::vector<std::string> out;
    CPResourceSet& set = *group.GetRudavarSet();
    for (int16_t p = 1; p <= set.CountResources(); ++p)
        out.push_back(NameOf(set, set.GetIdAtIndex(p)));
    return out;
}

TEST_F(QLMUserRudavarTest, ByTheDefaultOrderAnAccountDroppedOnAnotherTakesItsPlace)
{
    const ResID a = AddClosed("A", 1), b = AddClosed("B", 5), c = AddClosed("C", 1);
    // By type "B" (a cash account) has a section of its own: no move, between sections or not.
    ASSERT_EQ(Module().GetSortMode(), 1);
    EXPECT_FALSE(Module().MoveAccountLine(LineOf(c), LineOf(a)));
    EXPECT_EQ(SetOrder(group), (std::vector<std::string>{"A", "B", "C"}));
    Module().SetSortMode(0);
    struct Case {
        ResID moved, onto;
        bool done;
        std::vector<std::string> order;
    };
    for (const Case& k : {Case{c, a, true, {"C", "A", "B"}}, Case{c, b, true, {"A", "B", "C"}},
                          Case{a, a, true, {"A", "B", "C"}}, Case{a, 0, false, {"A", "B", "C"}}}) {
        // 0: onto the section's line.
        const uint32_t onto = k.onto ? LineOf(k.onto) : 1;
        EXPECT_EQ(Module().MoveAccountLine(LineOf(k.moved), onto), k.done);
        EXPECT_EQ(SetOrder(group), k.order);
        if (k.done && k.moved != k.onto) {
            std::vector<uint32_t> selected;
            Module().GetSelectedLines(selected);
            EXPECT_EQ(selected, (std::vector<uint32_t>{LineOf(k.moved)}));
        }
        // The lines follow the group's order at once.
        std::vector<std::string> lines;
        for (const std::string& order : k.order)
            lines.push_back("  " + order);
        std::vector<std::string> shown = Lines();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end() - 1), lines);
    }
    // The final line is no account: nothing moves onto it nor from it.
    const uint32_t last = Module().GetLines().GetCount();
    EXPECT_FALSE(Module().MoveAccountLine(LineOf(a), last));
    EXPECT_FALSE(Module().MoveAccountLine(last, LineOf(a)));
}

TEST_F(QLMUserRudavarTest, TheListViewMovesOneAccountAndBeepsAtAnyOtherMove)
{
    const ResID a = AddClosed("A", 1), b = AddClosed("B", 1);
    CPRecordingListFactory factory;
    Module().SetSortMode(0);
    QLMUserRudavarListView view(Module(), nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    EXPECT_TRUE(view.CanDragLines());
    CPScopedBeeps beeps;
    // Rows count from 0: "B" (row 2) onto "A" (row 1).
    view.MoveLines({int64_t(LineOf(b) - 1)}, int32_t(LineOf(a) - 1));
    EXPECT_EQ(SetOrder(group), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(beeps.count, 0);
    view.MoveLines({int64_t(LineOf(a) - 1), int64_t(LineOf(b) - 1)}, 0);
    Module().SetSortMode(1);
    view.MoveLines({int64_t(LineOf(a) - 1)}, int32_t(LineOf(b) - 1));
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(SetOrder(group), (std::vector<std::string>{"B", "A"}));
}

// "Copier" puts the chosen lines on the clipboard as text, a cell a field; with none chosen it is not offered.
TEST_F(QLMUserRudavarTest, CopyPutsTheChosenAccountsLinesOnTheClipboard)
{
    const ResID a = AddClosed("Atelier", 1), b = AddClosed("Bureau", 1);
    CPRecordingListFactory factory;
    QLMUserRudavarListView view(Module(), nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    const auto offered = [this] {
        bool enabled = false, marked = false;
        return Module().GetCommandStatus(13, enabled, marked) && enabled;
    };
    EXPECT_FALSE(offered());
    Module().SelectLines({LineOf(b)});
    ASSERT_TRUE(offered());
    // From the module, and from its list when the list has the keys.
    for (CPCommandHandler* target : {static_cast<CPCommandHandler*>(&Module()), static_cast<CPCommandHandler*>(&view)}) {
        CPGetPlatformServices().ClearClipboard();
        EXPECT_TRUE(target->DoCommand(13));
        Handle copied = nullptr;
        ASSERT_TRUE(CPGetClipboard(CPFourCC("TEXT"), copied));
        const std::string text(*copied, CPGetHandleSize(copied));
        CPDisposeHandle(copied);
        EXPECT_EQ(text.substr(0, text.find('\t')), "Bureau");
        EXPECT_EQ(text.find("Atelier"), std::string::npos);
    }
    EXPECT_NE(LineOf(a), 0u);
}

TEST_F(QLMUserRudavarTest, ADraggedLineCarriesItsSectionsTitleOrItsFilesNameAsText)
{
    const ResID a = AddClosed("Caisse.cpt", 5);
    const ResID lost = AddClosed("Perdu.cpt", 5);
    std::ofstream(fTemp.Path() / "Caisse.cpt").put('\0');
    CPRecordingListFactory factory;
    QLMUserRudavarListView view(Module(), nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    CPScopedBeeps beeps;
    Module().SelectLines({1, LineOf(a)});
    CPTestDrag drag(false);
    view.AddDragItems(&drag, 1);
    EXPECT_EQ(drag.items[0].flavors[CPFourCC("TEXT")], "Caisses\rCaisse");
    EXPECT_EQ(beeps.count, 0);
    // A file the group cannot find beeps and gives no text of its own.
    Module().SelectLines({LineOf(lost)});
    CPTestDrag none(false);
    view.AddDragItems(&none, 1);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(none.items[0].flavors.count(CPFourCC("TEXT")), 0u);
}

TEST_F(QLMUserRudavarTest, AnAccountFileDroppedOnTheListJoinsTheGroupOnce)
{
    for (const char* name : {"Livret.cpt", "Notes.txt"})
        std::ofstream(fTemp.Path() / name).put('\0');
    CPFileSpec livret, notes, missing;
    CPUTF8PathToFileSpec((fTemp.Path() / "Livret.cpt").string(), livret);
    CPUTF8PathToFileSpec((fTemp.Path() / "Notes.txt").string(), notes);
    CPUTF8PathToFileSpec((fTemp.Path() / "Absent.cpt").string(), missing);
    CPRecordingListFactory factory;
    QLMUserRudavarListView view(Module(), nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    EXPECT_TRUE(view.AcceptsDroppedFile(CPFourCC("CPT3")));
    EXPECT_TRUE(view.AcceptsDroppedFile(CPFourCC("????")));
    EXPECT_FALSE(view.AcceptsDroppedFile(CPFourCC("PDF ")));
    CPScopedBeeps beeps;
    EXPECT_TRUE(view.DropFile(livret, CPFourCC("????")));
    EXPECT_EQ(SetOrder(group), (std::vector<std::string>{"Livret.cpt"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Rudavar ch\xC3\xA8que", "  Livret", "="}));
    // The same file again, another kind of file, a file that is not there: refused with a beep.
    for (const CPFileSpec& file : {livret, notes, missing})
        EXPECT_FALSE(view.DropFile(file, CPFourCC("????")));
    EXPECT_EQ(beeps.count, 3);
    EXPECT_EQ(group.GetCompteCount(), 1);
    // Several files of one drop: each account file once, the others refused.
    std::ofstream(fTemp.Path() / "Epargne.cpt").put('\0');
    CPFileSpec epargne;
    CPUTF8PathToFileSpec((fTemp.Path() / "Epargne.cpt").string(), epargne);
    const OSType any = CPFourCC("????");
    EXPECT_TRUE(view.DropFiles({{epargne, any}, {notes, any}, {epargne, any}, {livret, any}}));
    EXPECT_EQ(beeps.count, 6);
    EXPECT_EQ(SetOrder(group), (std::vector<std::string>{"Livret.cpt", "Epargne.cpt"}));
}

TEST_F(QLMUserRudavarTest, TheListsFontAndSizeAreKeptWithItsColumns)
{
    AddClosed("A", 1);
    // At first the list's own font, 11 points, and lines 18 high.
    EXPECT_EQ(Module().GetListFontSize(), 11);
    const auto storedFont = [this] {
        QLMUserRudavarHeader& header = Module().GetHeader();
        Str255 name = {0};
        header.GetColumnTitle(header.FindColumn(kCPListFontItemId), name);
        return CPPStringToUTF8String(name);
    };
    EXPECT_EQ(storedFont(), "Lucida Grande");
    EXPECT_EQ(QLMUserRudavarListView::LineHeightFor(11), 18);
    // A new size keeps the font's name, even one this system lacks.
    Module().SetListFontSize(13);
    EXPECT_EQ(storedFont(), "Lucida Grande");
    const int16_t courier = int16_t(CPGetFontIdByName(CPPString("Courier").GetPtr()));
    Module().SetListFont(courier);
    Module().SetListFontSize(16);
    EXPECT_EQ(QLMUserRudavarListView::LineHeightFor(16), 23);
    // Opened again, as when the program starts again.
    module.reset();
    EXPECT_EQ(Module().GetListFont(), courier);
    EXPECT_EQ(Module().GetListFontSize(), 16);
    // The titles take the list's font, their size at most 12.
    for (const auto& [size, title] : std::vector<std::pair<int16_t, uint16_t>>{{16, 12}, {9, 9}, {12, 12}}) {
        Module().SetListFontSize(size);
        int16_t font = 0;
        uint16_t titleSize = 0;
        EXPECT_TRUE(Module().GetHeader().GetTitleFont(font, titleSize));
        EXPECT_EQ(font, courier);
        EXPECT_EQ(titleSize, title) << size;
    }
    Module().SetListFontSize(16);
    // "Présentation d'origine" gives the list's own font back.
    Module().GetHeader().Reset();
    EXPECT_EQ(Module().GetListFontSize(), 11);
    EXPECT_TRUE(Module().GetHeader().IsColumnVisible(Module().GetHeader().FindColumn(4)));
    EXPECT_FALSE(Module().GetHeader().IsColumnVisible(Module().GetHeader().FindColumn(7)));
}

TEST_F(QLMUserRudavarTest, ThePlacardListsThePreferencePagesByNameAndOpensTheChosenOne)
{
    const std::vector<int16_t> pages = QLMUserRudavarBottomView::PagesInMenuOrder();
    std::vector<std::string> names;
    for (int16_t page : pages) {
        Str255 text;
        names.push_back(CPPStringToUTF8String(GetAppListString(604, page, text)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Achats", "Affaires", "Affectations", "Articles", "Cat\xC3\xA9gories",
                                               "Couleurs", "D\xC3\xA9" "clarations", "Devises", "Factures",
                                               "Familles", "Filtres", "Groupe", "Identit\xC3\xA9", "Listes", "Modes",
                                               "Postes", "R\xC3\xA9pertoires", "Sauvegarde",
                                               "S\xC3\xA9lections", "Taux TVA", "Tiers", "TVA"}));
    struct Dialogs : QLMUserRecordDialogs {
        void OpenPreferencesDialog(QLMUserPreferences& g) override { tabs.push_back(g.GetPrefsDialogTab()); }
        std::vector<int32_t> tabs;
    } dialogs;
    QLMUserServices services = Services();
    services.dialogs = &dialogs;
    QLMTestUserFile other(services, (fTemp.Path() / "Autre.soc").string());
    other.OpenFile();
    QLMUserRudavar rudavar(other);
    CPRecordingListFactory factory;
    QLMUserRudavarBottomView placard(rudavar, nullptr, nullptr, 1, 0, 0, 300, 16, 0);
    // "Achats" (19), then "TVA" (13): the group's dialog on each page.
    placard.ChooseItem(1);
    placard.ChooseItem(22);
    placard.ChooseItem(0);
    placard.ChooseItem(23);
    EXPECT_EQ(dialogs.tabs, (std::vector<int32_t>{19, 13}));
    // Drawn as a pop-up, the placard is a stop of Tab.
    EXPECT_TRUE(placard.AcceptsFirstResponder());
}

TEST_F(QLMUserRudavarTest, TheCornerMenuTogglesColumnsSetsTheSizeAndAppliesTheStoredLayouts)
{
    AddClosed("A", 1);
    CPRecordingListFactory factory;
    QLMUserRudavarListView view(Module(), nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    QLMUserRudavarDisplayView corner(Module(), view, 2);
    QLMUserRudavarHeader& header = Module().GetHeader();
    // A layout kept in the group: "Devise" shown, "Solde final" hidden.
    CPArray_T<CPListHeaderItem> kept;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderItem item;
        header.GetColumn(p, item);
        if (item.columnId == 2 || item.columnId == 6)
            item.visible = item.columnId == 2;
        kept.AddItem(item);
    }
    Str255 name;
    CPWriteListLayout(*group.GetListColumnsSet(), 200, CPUTF8StringToPString("Devises", name), kept);
    CPMenu menu(0);
    QLMUserRudavarDisplayView::MenuItems items;
    corner.BuildMenu(menu, items);
    // Every column but "Compte" and the hidden 7th.
    std::vector<CPListHeaderColumnID> listed;
    for (uint32_t position : items.columns)
        listed.push_back(header.GetColumnId(position));
    EXPECT_EQ(listed, (std::vector<CPListHeaderColumnID>{2, 3, 4, 5, 6, 16, 19, 13, 15, 8, 9, 10, 11, 12, 14, 17, 18}));
    const int16_t count = int16_t(items.columns.size());
    corner.ChooseItem(items, 1, 0);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(2)));
    corner.ChooseItem(items, 1, 0);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(2)));
    // Items count + 1 to + 3: the separator, "Police", "Taille"; then the block of the layouts:
    // a separator, "Présentation d'origine", a separator, the set's title, its layouts.
    const int16_t first = int16_t(count + 3 + 4 + 1);
    corner.ChooseItem(items, first, 0);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(2)));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(6)));
    // The list's own rules stand over a layout: the 7th hidden, the font as it was.
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(7)));
    EXPECT_EQ(Module().GetListFontSize(), 11);
    corner.ChooseItem(items, int16_t(count + 3 + 2), 0);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(2)));
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(6)));
}

} // namespace
