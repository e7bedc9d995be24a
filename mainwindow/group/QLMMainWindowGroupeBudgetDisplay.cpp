/*
 * Puts the budget table, its formula bar and the lower pane into one display that is also the
 * budget module itself. The constructor builds the standard sub views, then adds the formula
 * strip, whose buttons listen to the module. Menu commands are split by one test between the
 * budget and the table display. The budget items list is shown through a request to the main
 * window, and the formula chooser runs as a dialog.
 */
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"

#include "analyses/QLMBudgetFunctions.h"
#include "app/QLMMainWindow.h"
#include "core/CPAction.h"
#include "core/CPFunctionsProvider.h"
#include "editors/QLMDeviseDialog.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"

namespace {

constexpr const char* kStripRows = "budget";
constexpr const char* kFormulaRows = "budgetformule";
constexpr int16_t kFieldTop = 6, kFieldHeight = 22;

} // namespace

QLMMainWindowGroupeBudgetDisplay::QLMMainWindowGroupeBudgetDisplay(QLMMainWindow& window, int16_t itemId,
                                                                   int16_t displayId, CPPane& container,
                                                                   QLMMainWindowGroup& face, QLMUserPreferences& group)
    : Base(window, itemId, displayId, container, face, group, true)
{
    SetOwnMenus(kEditMenu, kMenu);
    // Two toolbar heights: the standard strip takes the first, and the formula strip, placed at
    // kToolbarHeight below, takes the second.
    SetStripsHeight(2 * kToolbarHeight);
    // Called from this body and not from the base constructor, where a virtual call would not yet
    // reach this class's BuildToolbar.
    BuildSubViews();
    // The formula bar between the toolbar and the table: its buttons, then the field that stretches.
    CPWindow* cpWindow = GetMainWindow().GetWindow();
    fFormulaStrip = std::make_unique<CPViewToolbarView>(cpWindow, GetUpperContainer(), kFormulaStripPane, 0,
                                                        kToolbarHeight, -1, kToolbarHeight, kCPWidthFollows, false);
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMUserBudget*>(this);
    const QLMCompteToolbarMaker maker(peers, cpWindow, *fFormulaStrip);
    // The buttons follow the field's focus, which the module tells of.
    CPBroadcaster& module = *static_cast<QLMUserBudget*>(this);
    // Each button made from the formula rows is registered as a listener of the module.
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar(kFormulaRows))
        module.AddListener(&maker.AddButton(item), false);
    fFormulaStrip->AddTextField(std::make_unique<QLMUserBudgetTextField>(*this, cpWindow, fFormulaStrip.get(),
                                                                         kFormulaFieldPane, 0, kFieldTop, 100,
                                                                         kFieldHeight, 0),
                                kCPToolbarItemStretch);
    // Integer division: a split 601 high puts the divider at 200.
    if (QLMMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, int16_t(split->GetHeight() / 3));
    // The module opened before it had its view: the mode's value lines again.
    SetBudgetMode(GetBudgetMode());
    // Comes last, once the buttons and the field both exist.
    UpdateFormulaBar();
}

QLMMainWindowGroupeBudgetDisplay::~QLMMainWindowGroupeBudgetDisplay()
{
    LeaveMainWindow();
    // Deleted while this object is still whole, because the formula field was given a reference to
    // it.
    QLMDeletePane(fFormulaStrip);
}

void QLMMainWindowGroupeBudgetDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    BuildStandardToolbar(strip, nullptr, kStripRows);
}

bool QLMMainWindowGroupeBudgetDisplay::IsBudgetEditCommand(CPCommandID command)
{
    // Without a budget action the test is false and undo goes to the table display instead.
    if (command == kCPUndoCommand)
        return GetUndoHandler().GetLastAction() != nullptr;
    return command == kBudgetCopyCommand || command == kBudgetPasteCommand || command == kBudgetClearCommand;
}

bool QLMMainWindowGroupeBudgetDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Status and execution use the same test, so the side that enables a command is also the one
    // that runs it.
    if (IsBudgetEditCommand(command))
        return QLMUserBudget::GetCommandStatus(command, enabled, marked);
    return Base::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeBudgetDisplay::ExecuteCommand(CPCommandID command)
{
    if (IsBudgetEditCommand(command))
        return QLMUserBudget::DoCommand(command);
    return Base::ExecuteCommand(command);
}

void QLMMainWindowGroupeBudgetDisplay::ShowBudgetItems()
{
    GetMainWindow().PostShowRequest(0, kBudgetItemsDisplay, false);
}

bool QLMMainWindowGroupeBudgetDisplay::AskFormula(std::string& formula)
{
    // The dialog's chooser lists the budget's functions before the standard ones.
    CPStandardFunctions standard;
    // The chooser holds the address of the standard functions and the dialog that of the chooser.
    // Declared in this order, they are destroyed in reverse, so neither address outlives its
    // object.
    QLMBudgetFunctions functions(&standard, nullptr);
    QLMBudgetFormulaDialog dialog(&functions);
    Str255 text{};
    // On a refusal the caller's formula stays untouched.
    if (!dialog.Run(text))
        return false;
    // Str255 is a Pascal string with its length in the first byte, so it is converted through a
    // view and holds at most 255 characters.
    formula.assign(CPPStringView(text));
    return true;
}

void QLMRegisterGroupeBudgetDisplay(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeBudgetDisplay>(makers, "QLMMainWindowGroupeBudgetDisplay");
}
