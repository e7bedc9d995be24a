// The group's schedule over the real group's two accounts: the current one
// open and computing its events, the card one known only by the copy the
// group keeps; where each event shows, in which order, with which alert; the
// month view's day lines and their tags, and its month commands.
#include "group/QLMUserEcheancier.h"
#include "group/QLMUserEcheancierView.h"
#include "group/QLMUserRudavarSet.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingPeers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace file_qlm_user_echeancier_test {

CPDate Day(int d, int m, int y = 2024) { return CPMakeDateTime(y, m, d, 12, 0, 0); }

QLMUserEcheancierItem Event(uint8_t kind, CPDate date, const char* label, double amount, uint8_t state,
                            int32_t direction = 0, int32_t id = 0)
{
    QLMUserEcheancierItem item;
    InitQLMUserEcheancierItem(item);
    item.Set(QLMUserEcheancierItem::type, kind);
    item.Set(QLMUserEcheancierItem::date, date);
    item.SetText(QLMUserEcheancierItem::libelle, std::string_view(label));
    item.Set(QLMUserEcheancierItem::montant, amount);
    item.Set(QLMUserEcheancierItem::status, state);
    item.Set(QLMUserEcheancierItem::extra, direction);
    item.Set(QLMUserEcheancierItem::dataID, id);
    return item;
}

std::string Label(const QLMUserEcheancierItem& item)
{
    return std::string(CPPStringView(item.Text(QLMUserEcheancierItem::libelle)));
}

// What a day cell draws: its texts with their left edge, its icons.
class CellRecorder : public CPBlankGraphicEnv {
public:
    void DrawStringAt(int16_t h, int16_t, ConstStringPtr text) override
    {
        labels.push_back({std::string(CPPStringView(text)), h});
    }
    void DrawStringRight(int16_t, int16_t, ConstStringPtr text) override { amounts.emplace_back(CPPStringView(text)); }
    void DrawImageNamed(ConstStringPtr name, const Rect&) override { icons.emplace_back(CPPStringView(name)); }
    int16_t TextWidth(ConstStringPtr text) override { return int16_t(6 * text[0]); }
    std::vector<std::pair<std::string, int16_t>> labels;
    std::vector<std::string> icons;
    std::vector<std::string> amounts;
};

// What a reader reads of a cell: the texts drawn by an environment that measures nothing.
class WholeReader : public CPBlankGraphicEnv {
public:
    void DrawStringAt(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    std::vector<std::string> texts;
};

class UserEcheancierTest : public QLMTwoAccountsInRealGroup {
protected:
    UserEcheancierTest()
    {
        courant.OpenDocument();
        QLMCompteEcheancierPrefs prefs;
        InitQLMCompteEcheancierPrefs(prefs);
        prefs.Set(QLMCompteEcheancierPrefs::hasSeuilOpPositif, uint8_t(1));
        prefs.Set(QLMCompteEcheancierPrefs::hasSeuilOpNegatif, uint8_t(1));
        prefs.Set(QLMCompteEcheancierPrefs::seuilOpNegatif, 100.0);
        // No balance events of its own: the card account's copy has one.
        prefs.Set(QLMCompteEcheancierPrefs::hasSeuilSoldePositif, uint8_t(0));
        prefs.Set(QLMCompteEcheancierPrefs::hasSeuilSoldeNegatif, uint8_t(0));
        courant.SetEcheancierPrefs(prefs);
        for (int16_t p = 1; p <= group.GetCompteCount(); ++p)
            group.SetCompteOfKind(p, QLMUserEcheancier::kKind, true);
    }
    ~UserEcheancierTest() override { schedule.reset(); }

    void Add(const char* label, double amount, uint8_t status, CPDate date)
    {
        Operation op = MakeOp(label, amount, status);
        op.Set(Operation::date, date);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    // The card account's events as the group keeps them.
    void StoreCarte(const std::vector<QLMUserEcheancierItem>& items) { StoreValidEvents(group, carteId, items); }
    QLMUserEcheancier& Open()
    {
        schedule = std::make_unique<QLMUserEcheancier>(group, true);
        schedule->SetToday(Day(15, 3));
        schedule->OpenSchedule(nullptr);
        return *schedule;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (const QLMUserEcheancierItem& item : schedule->GetItems())
            out.push_back(Label(item));
        return out;
    }
    const QLMUserEcheancierItem& Find(const std::string& label) const
    {
        for (const QLMUserEcheancierItem& item : schedule->GetItems())
            if (Label(item) == label)
                return item;
        throw std::out_of_range(label);
    }

    std::unique_ptr<QLMUserEcheancier> schedule;
};

TEST_P(UserEcheancierTest, EventsShowOnTheirDayInOrderWithTheirAlert)
{
    Add("Loyer", -800, kOpPrevu, Day(14, 3));
    Add("Courses", -150, kOpEngage, Day(14, 3));
    Add("Petit", -20, kOpPrevu, Day(20, 3)); // under the account's alert amount
    StoreCarte({Event(1, Day(20, 3), "Remise", -300, 0), Event(1, Day(20, 3), "Vente", 1200, 0),
                Event(2, Day(25, 3), "Carte", -60, 1, -1), Event(1, Day(20, 3), "Avoir", 300, 1, 0, 9)});
    Open();
    EXPECT_EQ(QLMGetUserModule(group, QLMUserModuleSlot::kEcheancier), schedule.get());
    // Balances first; then by day, the larger amounts first, ties by operation.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Carte", "Loyer", "Courses", "Vente", "Remise", "Avoir"}));

    struct Case {
        const char* label;
        CPDate shown;
        const char* alert;
        const char* icon;
    };
    const Case cases[] = {
        {"Loyer", Day(15, 3), "Opération prévue avec date de règlement passée", "icon_echeancier_alert.tiff"},
        {"Courses", Day(14, 3), "Dépense engagée", "icon_echeancier_montantNeg.tiff"},
        {"Vente", Day(20, 3), "Recette prévue", "icon_echeancier_montantPos.tiff"},
        {"Remise", Day(20, 3), "Dépense prévue", "icon_echeancier_montantNeg.tiff"},
        {"Avoir", Day(20, 3), "Recette engagée", "icon_echeancier_montantPos.tiff"},
        {"Carte", Day(25, 3), "Le solde réel a dépassé le seuil négatif", "icon_echeancier_seilNeg.tiff"},
    };
    for (const Case& c : cases) {
        const QLMUserEcheancierItem& item = Find(c.label);
        EXPECT_TRUE(CPDatesEqual(schedule->GetShownDate(item), c.shown, false)) << c.label;
        EXPECT_EQ(schedule->GetAlertText(item), c.alert) << c.label;
        EXPECT_STREQ(QLMUserEcheancierView::IconOf(item, schedule->IsOverdue(item)), c.icon) << c.label;
    }
    // A balance event of no direction, or of another state, has no alert.
    EXPECT_EQ(schedule->GetAlertText(Event(2, Day(1, 4), "x", 10, 0, 0)), "");
    EXPECT_EQ(schedule->GetAlertText(Event(2, Day(1, 4), "x", 10, 3, 1)), "");
    EXPECT_EQ(schedule->GetAlertText(Event(2, Day(1, 4), "x", 10, 0, 1)), "Le solde final a dépassé le seuil positif");
}

// The load sorts every account's events at once: by local day whatever the hour, then by amount across accounts.
TEST_P(UserEcheancierTest, OneDaysEventsGoByAmountWhateverTheirHourOrAccount)
{
    Add("Midi", -300, kOpPrevu, Day(21, 3));
    StoreCarte({Event(1, CPMakeDateTime(2024, 3, 21, 0, 30, 0), "Tot", -100, 0),
                Event(1, CPMakeDateTime(2024, 3, 20, 23, 30, 0), "Veille", -5000, 0),
                Event(1, CPMakeDateTime(2024, 3, 21, 23, 30, 0), "Tard", -900, 0),
                Event(1, CPMakeDateTime(2024, 3, 22, 0, 10, 0), "Lendemain", -9000, 0)});
    Open();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Veille", "Tard", "Midi", "Tot", "Lendemain"}));
}

TEST_P(UserEcheancierTest, AChangeShowsAtTheNextDrawingAndAnExcludedAccountLeavesAtOnce)
{
    Add("Loyer", -800, kOpPrevu, Day(20, 3));
    StoreCarte({Event(1, Day(20, 3), "Remise", -300, 0)});
    Open();
    ASSERT_EQ(Labels(), (std::vector<std::string>{"Loyer", "Remise"}));
    Add("Impôts", -2000, kOpPrevu, Day(20, 3));
    EXPECT_EQ(Labels().size(), 2u) << "not at once";
    EXPECT_TRUE(schedule->IsAccountStale(courantId));
    schedule->ReloadStaleAccounts();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Impôts", "Loyer", "Remise"}));
    EXPECT_FALSE(schedule->IsAccountStale(courantId));

    int16_t position = 0;
    ASSERT_TRUE(group.GetCompteIndexById(carteId, position));
    group.SetCompteOfKind(position, QLMUserEcheancier::kKind, false);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Impôts", "Loyer"}));
    group.SetCompteOfKind(position, QLMUserEcheancier::kKind, true);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Impôts", "Loyer", "Remise"})) << "included again";
}

TEST_P(UserEcheancierTest, ADayCellShowsTheLinesThatFitAndTagsOnlyThose)
{
    CPRecordingFactory peers;
    StoreCarte({Event(1, Day(20, 3), "Un", -400, 0), Event(1, Day(20, 3), "Deux", -300, 0),
                Event(1, Day(20, 3), "Trois", -200, 0), Event(1, Day(20, 3), "Nul", 0, 0)});
    Open();
    const Rect cell{100, 200, 155, 300};
    {
        QLMUserEcheancierView view(*schedule, nullptr, nullptr, 1, 0, 0, 700, 400, 0);
        EXPECT_EQ(schedule->GetView(), &view);
        // Lines at 30, 45 and 60 points below the top: two fit in a 55-point cell.
        CellRecorder drawn;
        view.DrawDay(drawn, Rect{0, 0, 400, 700}, cell, Day(20, 3), false, false);
        std::vector<int16_t> rows;
        for (const QLMUserEcheancierItem& item : schedule->GetItems())
            rows.push_back(item.Get(QLMUserEcheancierItem::position));
        EXPECT_EQ(rows, (std::vector<int16_t>{15, 30, -1, -1}));
        std::vector<std::string> labels;
        for (const auto& [text, left] : drawn.labels)
            labels.push_back(text);
        EXPECT_EQ(labels, (std::vector<std::string>{"Un", "Deux"}));
        EXPECT_EQ(drawn.amounts, (std::vector<std::string>{"-400", "-300"})) << "no decimals";
        Str255 text;
        Rect area;
        EXPECT_FALSE(view.GetDayHelpTag(Point{int16_t(cell.top + 50), 250}, Day(20, 3), cell, text, area))
            << "a hidden line has no tag";
        // A reader hears the day with every line, those the cell leaves out too.
        const std::string heard = view.GetDayText(Day(20, 3));
        for (const char* line : {"Un -400", "Deux -300", "Trois -200", "Nul 0"})
            EXPECT_NE(heard.find(line), std::string::npos) << heard;
        EXPECT_EQ(heard.find(view.CPCalendarView::GetDayText(Day(20, 3))), 0u) << heard;
    }
    EXPECT_EQ(schedule->GetView(), nullptr);

    // The amount 0: no icon, its label at 5 points.
    schedule.reset();
    StoreCarte({Event(1, Day(20, 3), "Nul", 0, 0)});
    Open();
    QLMUserEcheancierView again(*schedule, nullptr, nullptr, 1, 0, 0, 700, 400, 0);
    CellRecorder zero;
    again.DrawDay(zero, Rect{0, 0, 400, 700}, cell, Day(20, 3), false, false);
    ASSERT_EQ(zero.labels.size(), 1u);
    EXPECT_EQ(zero.labels[0].second, 205);
    EXPECT_TRUE(zero.icons.empty());

    Str255 text;
    Rect area;
    EXPECT_TRUE(again.GetDayHelpTag(Point{int16_t(cell.top + 20), 250}, Day(20, 3), cell, text, area));
    EXPECT_EQ(CPPStringToUTF8String(text), schedule->GetAccountName(carteId) + ", Nul : Recette prévue.");
    EXPECT_EQ(area.top, cell.top + 15);
    EXPECT_EQ(area.bottom, cell.top + 30);
    EXPECT_FALSE(again.GetDayHelpTag(Point{int16_t(cell.top + 40), 250}, Day(20, 3), cell, text, area))
        << "below the lines";
}

// An amount of 13 digits in a day's cell of 6-point characters: where it is wider than the line's room beside its
// picture it is marked "###", never drawn over the picture as a shorter number, and its label keeps the rest; a
// reader, measuring nothing, reads it whole.
TEST_P(UserEcheancierTest, AnAmountWiderThanItsLineIsMarkedAndReadWhole)
{
    CPRecordingFactory peers;
    StoreCarte({Event(1, Day(20, 3), "Gros achat", -999999999999.99, 0)});
    Open();
    QLMUserEcheancierView view(*schedule, nullptr, nullptr, 1, 0, 0, 700, 400, 0);
    struct Case {
        int16_t width;
        const char* amount;
        const char* label;
    } cases[] = {
        {100, "###", "Gros ac..."},           // 78 points from the label's start: 84 are wanted
        {140, "-1000000000000", "Gr..."},     // whole, the label cut to the rest
        {200, "-1000000000000", "Gros achat"},
    };
    for (const Case& c : cases) {
        const Rect cell{100, 200, 155, int16_t(200 + c.width)};
        CellRecorder drawn;
        view.DrawDay(drawn, Rect{0, 0, 400, 700}, cell, Day(20, 3), false, false);
        ASSERT_EQ(drawn.amounts.size(), 1u) << c.width;
        EXPECT_EQ(drawn.amounts[0], c.amount) << c.width;
        ASSERT_EQ(drawn.labels.size(), 1u) << c.width;
        EXPECT_EQ(drawn.labels[0].first, c.label) << c.width;
        EXPECT_EQ(drawn.icons, (std::vector<std::string>{"icon_echeancier_montantNeg.tiff"}));
        // The amount ends 5 points inside the cell and starts after the picture, 18 points in.
        EXPECT_GE(c.width - 5 - 6 * int(drawn.amounts[0].size()), 18) << c.width;
    }
    WholeReader reader;
    view.DrawDay(reader, Rect{0, 0, 400, 700}, Rect{100, 200, 155, 300}, Day(20, 3), false, false);
    EXPECT_EQ(reader.texts, (std::vector<std::string>{"Gros achat", "-1000000000000"}));
}

TEST_P(UserEcheancierTest, TheMonthCommandsMoveTheCalendarAndTodaysMonthComesBack)
{
    CPRecordingFactory peers;
    Open();
    QLMUserEcheancierView view(*schedule, nullptr, nullptr, 1, 0, 0, 700, 400, 0);
    view.SetMonth(Day(15, 3));
    bool enabled = false, marked = false;
    for (CPCommandID command : {4300, 4301, 4302}) {
        enabled = false;
        EXPECT_TRUE(schedule->GetCommandStatus(command, enabled, marked));
        EXPECT_TRUE(enabled) << command;
    }
    schedule->DoCommand(4302);
    schedule->DoCommand(4302);
    EXPECT_EQ(CPGetMonth(view.GetMonth()), 5);
    schedule->DoCommand(4300);
    schedule->DoCommand(4300);
    schedule->DoCommand(4300);
    EXPECT_EQ(CPGetMonth(view.GetMonth()), 2);
    view.SetMonth(Day(1, 12, 2031));
    schedule->DoCommand(4301);
    EXPECT_EQ(CPGetMonth(view.GetMonth()), 3);
    EXPECT_EQ(CPGetYear(view.GetMonth()), 2024);

    // The automatic synchronisation is marked, then cleared by the command again.
    EXPECT_FALSE(schedule->IsAutoSync());
    schedule->DoCommand(4311);
    schedule->GetCommandStatus(4311, enabled, marked);
    EXPECT_TRUE(marked);
    schedule->DoCommand(4311);
    schedule->GetCommandStatus(4311, enabled, marked);
    EXPECT_FALSE(marked);
}

QLM_GROUP_KINDS(UserEcheancierTest);

} // namespace file_qlm_user_echeancier_test
