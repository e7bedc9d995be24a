// The group's budget in the main window (1207) over two budget items,
// "Loyer" and "EDF": its strips, menus, lower pane and layout record; the
// formula bar applying to the selected cells with undo and redo, the
// remembered formulas, the formula errors, the copies along the months, the
// pastes of the clipboard's shapes, the formula bar's text and the notes.
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "mainwindow/group/QLMUserBudgetWindow.h"

#include "analyses/QLMBudgetActions.h"
#include "core/CPAction.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "group/QLMUserTotaux.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_groupe_budget_display_test {

namespace {

class BeepCounter : public CPPlatformServices {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

class GroupeBudgetDisplay : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMRecordsTestGroup> {
protected:
    GroupeBudgetDisplay()
    {
        auto platform = std::make_unique<BeepCounter>();
        services = platform.get();
        CPSetPlatformServices(std::move(platform));
        QLMRegisterGroupeBudgetDisplay(application.GetDisplayMakers());
        Poste header;
        InitPoste(header);
        loyer = AddGroupRecord(*group.GetPostesSet(), "Loyer", header);
        edf = AddGroupRecord(*group.GetPostesSet(), "EDF", header);
        BudgetPrefs(1, 2024, 12, 2024);
    }
    ~GroupeBudgetDisplay() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }

    void BudgetPrefs(int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear)
    {
        QLMUserBudgetPrefs prefs;
        InitQLMUserBudgetPrefs(prefs);
        InitQLMUserBudgetPrefsDefaults(prefs);
        group.GetBudgetPrefs(prefs);
        const CPMonthPeriod period{uint16_t(firstMonth), uint16_t(firstYear), uint16_t(lastMonth), uint16_t(lastYear)};
        prefs.Set(QLMUserBudgetPrefs::period, PeriodRec{period.GetStart(), period.GetEnd()});
        group.SetBudgetPrefs(prefs);
    }
    QLMMainWindowGroupeBudgetDisplay* ShowBudget()
    {
        auto* display = dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(Show(1207));
        if (display)
            selection = display->GetTableViewOfDisplay()->GetSelection();
        return display;
    }
    double Budget(ResID poste, int16_t month) { return group.GetTotaux()->GetBudget(poste, month, 2024); }
    void SetBudget(ResID poste, int16_t month, double amount) { group.GetTotaux()->SetBudget(poste, month, 2024, amount); }
    std::string Formula(ResID poste, int16_t month)
    {
        PosteExtraItem item;
        return group.GetBudgetItem(poste, month, 2024, item)
                   ? CPMacRomanBytesToUTF8(std::string(item.TextView(PosteExtraItem::formula)))
                   : std::string("(none)");
    }
    // Types the text in the formula bar and validates it, as Return does.
    void Apply(QLMMainWindowGroupeBudgetDisplay& display, const std::string& formula)
    {
        Str255 text;
        display.GetFormulaField()->SetText(CPUTF8StringToPString(formula.c_str(), text), 255, false);
        display.DoCommand(kBudgetValidateCommand);
    }
    std::string FieldText(QLMMainWindowGroupeBudgetDisplay& display)
    {
        return CPMacRomanBytesToUTF8(display.GetFormulaText());
    }
    bool HasMenu(int16_t id) const
    {
        const std::vector<int16_t> ids = MenuIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    void WriteRecord(bool shown, int32_t divider)
    {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        record.Set(QLMModuleDisplayPrefs::visible, uint8_t(shown));
        record.Set(QLMModuleDisplayPrefs::displayID, divider);
        const unsigned char noName[1] = {0};
        group.GetModuleDisplayPrefsSet()->SetResource(QLMUserBudget::kModuleId, noName, &record,
                                                      int32_t(sizeof(record)));
    }

    BeepCounter* services = nullptr;
    CPTableSelection* selection = nullptr;
    ResID loyer = 0, edf = 0;
};

TEST_F(GroupeBudgetDisplay, TheBudgetShowsItsStripsTableMenusAndLowerPane)
{
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetFormulaField(), nullptr);
    ASSERT_NE(display->GetFormulaStrip(), nullptr);
    EXPECT_EQ(display->GetTableViewOfDisplay()->GetValueLineCount(), 3);
    EXPECT_TRUE(HasMenu(QLMMainWindowGroupeBudgetDisplay::kMenu));
    EXPECT_EQ(QLMLowerPaneHelp(*display), "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne "
                                          "ou de colonne\rpour afficher un graphique.");
    // Without a record of 1010: the divider at one third, the pane open.
    QLMMainWindowSplitView* split = display->GetSplitView();
    EXPECT_EQ(split->GetDividerPosition(1), split->GetHeight() / 3);
    EXPECT_TRUE(display->IsLowerPaneVisible());

    // A row's chart and a column's, the "Graphique" menu with them.
    selection->SelectLine(1, 0);
    display->SelectionChanged();
    EXPECT_EQ(display->GetSubDisplayKind(), kQLMTableRowPane);
    EXPECT_TRUE(HasMenu(133));

    // "Postes budgétaires…" shows the budget items in the same window.
    display->DoCommand(kBudgetItemsCommand);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), QLMMainWindowGroupeBudgetDisplay::kBudgetItemsDisplay);

    // A stored 20 comes back as 50; a stored flag 0 collapses the pane at every show.
    Show(1004);
    WriteRecord(true, 20);
    display = ShowBudget();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 50);
    Show(1004);
    WriteRecord(false, 200);
    display = ShowBudget();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->IsLowerPaneVisible());
}

TEST_F(GroupeBudgetDisplay, AFormulaAppliedToARowIsUndoneAndRedoneWhole)
{
    for (int16_t month = 1; month <= 12; ++month)
        SetBudget(loyer, month, 100 + month);
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    QLMCommandTextsRecorder texts;
    // The whole row: its twelve months, not its "Total".
    selection->SelectLine(1, 0);
    Apply(*display, "Budgété()*2");
    for (int16_t month = 1; month <= 12; ++month)
        EXPECT_DOUBLE_EQ(Budget(loyer, month), 2 * (100 + month)) << month;
    bool enabled = false, marked = false;
    display->GetCommandStatus(kCPUndoCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(texts.texts[kCPUndoCommand], "Annuler Appliquer une formule");
    EXPECT_EQ(Formula(loyer, 12), "Budgété()*2");

    display->DoCommand(kCPUndoCommand);
    for (int16_t month = 1; month <= 12; ++month)
        EXPECT_DOUBLE_EQ(Budget(loyer, month), 100 + month) << month;
    display->DoCommand(kCPUndoCommand); // redo
    EXPECT_DOUBLE_EQ(Budget(loyer, 1), 202);
    EXPECT_DOUBLE_EQ(Budget(loyer, 12), 224);

    // "Effacer" over the months and "Total" of the second row clears the months alone.
    SetBudget(edf, 3, 40);
    selection->SelectLine(2, 0);
    display->DoCommand(kBudgetClearCommand);
    EXPECT_DOUBLE_EQ(Budget(edf, 3), 0);
    EXPECT_EQ(FieldText(*display), "");
}

TEST_F(GroupeBudgetDisplay, AFormulaWithAnOperatorIsRememberedWhenItFits)
{
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    // A formula of 70 characters, more than the 63 a cell remembers.
    const std::string longFormula = "35" + std::string(33, ' ') + "+" + std::string(33, ' ') + "0";
    ASSERT_GT(longFormula.size(), QLMUserBudget::kRememberedFormulaLength);
    struct Case {
        std::string formula;
        double amount;
        std::string remembered;
    } const cases[] = {
        {"100+0", 100, "100+0"},
        {"100", 100, ""}, // a plain number forgets the formula
        {"-50", -50, "-50"},
        {longFormula, 35, ""}, // stored, not remembered, never cut
    };
    selection->SelectCell(2, 1); // Loyer, February 2024
    for (const Case& c : cases) {
        Apply(*display, c.formula);
        EXPECT_DOUBLE_EQ(Budget(loyer, 2), c.amount) << c.formula;
        EXPECT_EQ(Formula(loyer, 2), c.remembered) << c.formula;
    }
    // The formula bar shows a remembered formula, else the common amount, else nothing.
    Apply(*display, "7*3");
    selection->DeselectAll();
    selection->SelectCell(2, 1);
    display->UpdateFormulaBar();
    EXPECT_EQ(FieldText(*display), "7*3");
    SetBudget(edf, 2, 21);
    selection->SelectCell(2, 2);
    display->UpdateFormulaBar();
    EXPECT_EQ(FieldText(*display), "21,00");
    SetBudget(edf, 3, 22);
    selection->SelectLine(2, 0);
    display->UpdateFormulaBar();
    EXPECT_EQ(FieldText(*display), "") << "two different amounts";
}

TEST_F(GroupeBudgetDisplay, AFormulaThatFailsStopsAtItsCellTheEarlierOnesKept)
{
    SetBudget(loyer, 1, 10);
    SetBudget(loyer, 2, 20);
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    selection->SelectCell(1, 1);
    Apply(*display, "Inconnue()");
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown.back()), "Erreur : 6, Erreur de formule\u00a0!");
    EXPECT_DOUBLE_EQ(Budget(loyer, 1), 10);

    // March holds 0: dividing by it fails there, January and February are written.
    selection->SelectLine(1, 0);
    Apply(*display, "100/Budgété()");
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown.back()), "Erreur : 4, Erreur de formule\u00a0!");
    EXPECT_DOUBLE_EQ(Budget(loyer, 1), 10);
    EXPECT_DOUBLE_EQ(Budget(loyer, 2), 5);
    EXPECT_DOUBLE_EQ(Budget(loyer, 3), 0);
    display->DoCommand(kCPUndoCommand);
    EXPECT_DOUBLE_EQ(Budget(loyer, 2), 20);
}

TEST_F(GroupeBudgetDisplay, CopiesRunAlongTheMonthsAndPassOnWhatTheyWrote)
{
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    // Up to the last month: the amount and the formula.
    selection->SelectCell(9, 1);
    Apply(*display, "50*2");
    display->DoCommand(kBudgetCopyLastCommand);
    for (int16_t month : {10, 11, 12}) {
        EXPECT_DOUBLE_EQ(Budget(loyer, month), 100) << month;
        EXPECT_EQ(Formula(loyer, month), "50*2") << month;
    }
    EXPECT_DOUBLE_EQ(Budget(loyer, 8), 0);

    // Two neighbours copied one month on: the first's amount reaches the second and the third.
    SetBudget(edf, 1, 7);
    SetBudget(edf, 2, 9);
    CPArray_T<CPTableSelectionItem> neighbours;
    neighbours.AddItem(CPTableSelectionItem(1, 2));
    neighbours.AddItem(CPTableSelectionItem(2, 2));
    selection->DeselectAll();
    selection->SetState(neighbours, CPTableSelectionItem(1, 2));
    display->DoCommand(kBudgetCopyNextCommand);
    EXPECT_DOUBLE_EQ(Budget(edf, 2), 7);
    EXPECT_DOUBLE_EQ(Budget(edf, 3), 7);
    EXPECT_EQ(Formula(edf, 2), "(none)") << "no record for no formula";
    // Back to the first month from January: nothing written, nothing kept to undo.
    selection->SelectCell(1, 2);
    display->DoCommand(kBudgetCopyFirstCommand);
    display->DoCommand(kCPUndoCommand);
    EXPECT_DOUBLE_EQ(Budget(edf, 2), 7);
    EXPECT_DOUBLE_EQ(Budget(edf, 3), 7);
}

TEST_F(GroupeBudgetDisplay, PastesFollowTheClipboardsShape)
{
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    // A column below its title onto a month column.
    services->SetClipboardText("Titre\r10\r20\r30\r");
    selection->SelectColumn(4, 0);
    display->DoCommand(kBudgetPasteCommand);
    EXPECT_DOUBLE_EQ(Budget(loyer, 4), 10);
    EXPECT_DOUBLE_EQ(Budget(edf, 4), 20);
    // A line after its label onto a row.
    services->SetClipboardText("Loyer\t1\t2\t3");
    selection->SelectLine(2, 0);
    display->DoCommand(kBudgetPasteCommand);
    EXPECT_DOUBLE_EQ(Budget(edf, 1), 1);
    EXPECT_DOUBLE_EQ(Budget(edf, 3), 3);
    // One number onto one cell, in the locale's decimals.
    services->SetClipboardText("1,5");
    selection->SelectCell(6, 1);
    display->DoCommand(kBudgetPasteCommand);
    EXPECT_DOUBLE_EQ(Budget(loyer, 6), 1.5);
    // Two by two onto one cell: a beep, nothing written.
    services->SetClipboardText("1\t2\r3\t4\r");
    selection->SelectCell(7, 1);
    display->DoCommand(kBudgetPasteCommand);
    EXPECT_EQ(services->beeps, 1);
    EXPECT_DOUBLE_EQ(Budget(loyer, 7), 0);
}

TEST_F(GroupeBudgetDisplay, TheFormulaBarsCommandsServeItsFieldWhileItHasTheFocus)
{
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    auto* field = dynamic_cast<CPRecordingText*>(display->GetFormulaField()->GetTextField());
    ASSERT_NE(field, nullptr);
    struct Case {
        bool focused;
        const char* text;
        bool chooses, validates, cancels;
    } const cases[] = {
        {false, "", false, false, false},
        {false, "100", false, false, false},
        {true, "", true, true, false},
        {true, "100", true, true, true},
    };
    for (const Case& c : cases) {
        field->firstResponder = c.focused;
        Str255 text;
        display->GetFormulaField()->SetText(CPUTF8StringToPString(c.text, text), 255, false);
        bool enabled = false, marked = false;
        display->GetCommandStatus(kBudgetFunctionsCommand, enabled, marked);
        EXPECT_EQ(enabled, c.chooses) << c.focused << c.text;
        display->GetCommandStatus(kBudgetValidateCommand, enabled, marked);
        EXPECT_EQ(enabled, c.validates) << c.focused << c.text;
        display->GetCommandStatus(kBudgetCancelCommand, enabled, marked);
        EXPECT_EQ(enabled, c.cancels) << c.focused << c.text;
    }
}

TEST_F(GroupeBudgetDisplay, ACellsNoteIsTitledWithItsItemAndMonth)
{
    BudgetPrefs(1, 2024, 12, 2024);
    QLMMainWindowGroupeBudgetDisplay* display = ShowBudget();
    ASSERT_NE(display, nullptr);
    selection->SelectCell(3, 1); // Loyer, March 2024
    display->DoCommand(kBudgetShowNoteCommand);
    ASSERT_FALSE(container.noteTitles.empty());
    EXPECT_EQ(container.noteTitles.back(), "Loyer-Mars 24");
    // Another display: the budget's note windows close with it.
    EXPECT_TRUE(container.closedNoteKinds.empty());
    Show(1004);
    EXPECT_EQ(container.closedNoteKinds, std::vector<OSType>{kQLMNoteBudget});
}

// The budget in a window of its own: pop-ups whose menus keep their items, and the module's window.
class PopUpFactory : public QLMGroupeTestFactory {
public:
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& frame) override
    {
        return std::make_unique<CPRecordingPopUp>(frame, pullsDown);
    }
};

class OwnWindowMaker : public QLMModuleWindowMaker {
public:
    OwnWindowMaker() : fPrevious(QLMSetModuleWindowMaker(this)) {}
    ~OwnWindowMaker() override { QLMSetModuleWindowMaker(fPrevious); }
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        const Rect frame{0, 0, 500, 1000};
        return new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
    }

private:
    QLMModuleWindowMaker* fPrevious;
};

class BudgetOwnWindow : public QLMGroupeDisplayTestT<PopUpFactory, QLMRecordsTestGroup> {};

TEST_F(BudgetOwnWindow, ItsNotePopUpShowsOrDeletesTheSelectedCellsNote)
{
    OwnWindowMaker maker;
    Poste header;
    InitPoste(header);
    const ResID loyer = AddGroupRecord(*group.GetPostesSet(), "Loyer", header);
    auto* budget = new QLMUserBudgetWindow(group, nullptr);
    budget->OpenOwnWindow();
    ASSERT_TRUE(budget->OwnsWindow());
    CPMenuButton* notes = budget->GetNoteMenu();
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(budget->GetTableView(), nullptr);
    EXPECT_EQ(notes->CountItems(), 2);
    bool enabled = true, marked = false;
    budget->GetCommandStatus(kBudgetNoteMenuCommand, enabled, marked);
    EXPECT_FALSE(enabled) << "no cell selected";

    budget->GetTableView()->GetSelection()->SelectCell(3, 1);
    budget->GetCommandStatus(kBudgetNoteMenuCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    notes->SetValue(1);
    budget->DoCommand(kBudgetNoteMenuCommand);
    ASSERT_EQ(container.noteTitles.size(), 1u);
    EXPECT_EQ(container.noteTitles.back().rfind("Loyer-Mars ", 0), 0u) << container.noteTitles.back();

    // A note kept for the cell, then the pop-up's second item.
    uint16_t month = 0, year = 0;
    budget->GetPeriod().GetStartMonth(month, year);
    const QLMBudgetCell cell{loyer, 3, int16_t(year)};
    PosteExtraItem item;
    InitPosteExtraItem(item, cell.month, cell.year);
    budget->SetCellInfo(cell, item);
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    ASSERT_TRUE(group.SetSmallNote(kQLMNoteBudget, loyer, QLMBudgetNoteSubId(cell.month, cell.year),
                                   QLMSmallNoteText{"Révision du bail", ""}, infos));
    ASSERT_TRUE(budget->GetCellInfo(cell, item));
    ASSERT_NE(item.Get(PosteExtraItem::note), 0);
    notes->SetValue(2);
    budget->DoCommand(kBudgetNoteMenuCommand);
    ASSERT_TRUE(budget->GetCellInfo(cell, item));
    EXPECT_EQ(item.Get(PosteExtraItem::note), 0);
    EXPECT_EQ(container.closedNotes, std::vector<int32_t>{loyer});

    // The module goes with its window, and the notes of its cells with it.
    delete budget;
    EXPECT_EQ(container.closedNoteKinds, std::vector<OSType>{kQLMNoteBudget});
}

} // namespace

} // namespace file_qlm_main_window_groupe_budget_display_test
