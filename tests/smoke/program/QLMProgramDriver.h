// The real program's test driver: the checks and their count, the waits, the modal watcher and what a
// command may change that a user sees, then the hands: clicks, keys, menus, the X server's pointer, the
// assistants and file choosers worked from timers. Every scenario family uses it.
// Each family file registers its scenarios by name in a ProgramScenarios table; QLM_PROGRAM_SCENARIO
// chooses the one the program runs once its main window is up.
#pragma once

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "core/CPBroadcastArray.h"
#include "core/CPUnicode.h"
#include "ui/CPPane.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/tables/CPTableHeader.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWebEngineView;

namespace program_test {

// ---- Scenarios by name

using ProgramScenario = void (*)(QMainWindow* window);
// A family's scenarios under the names QLM_PROGRAM_SCENARIO gives, registered as the program starts: each
// family file holds one table.
struct ProgramScenarios {
    ProgramScenarios(std::initializer_list<std::pair<const char*, ProgramScenario>> scenarios);
};
// The scenario of that name, or null.
ProgramScenario FindProgramScenario(const QString& name);

// ---- Checks and waits

// The checks that failed.
extern int gFaults;

// Says "ok" or "FAULT" with what was checked, and counts a fault.
void Check(bool ok, const QString& what);

// The environment variable of that name, empty when unset.
QString Env(const char* name);

// The window of that widget saved as name.png in the folder QLM_PROGRAM_SHOTS names, when it names one.
void Shot(QWidget* widget, const QString& name);
// The same from a watcher's tick, the widget painted at once: a tick never runs the event loop, since a
// modal window whose loop starts meanwhile would run inside the tick and stop its timer.
void ShotPainted(QWidget* widget, const QString& name);

// How long a wait gives the state it waits for: three times what the slowest state took on a loaded
// machine of two cores (ten seconds), so that a machine three times busier still passes.
constexpr int kPatienceMs = 30000;

// Waits, the event loop running, until the condition holds, looked at again every 20 ms: what follows a
// click, the X server's focus, the idle updates of the menus or another program comes late on a loaded
// machine. When the deadline passes, a FAULT line names what was waited for, and false.
bool WaitFor(const std::function<bool()>& condition, const QString& what, int ms = kPatienceMs);

// The program's pid written into the file QLM_PROGRAM_PIDFILE names, then the wait for the kill -9 the step sends.
void AwaitTheKill();

// Waits until what a user sees holds still: the same state on five looks a tenth of a second apart (the panes'
// idle time), for the acts whose change has no name (the same change by two ways, or none).
bool WaitSettled(const std::function<QString()>& state, const QString& what);

// Waits until a window is laid out, as a page or a tab shows: the layouts' requests the toolkit posted handled, then
// the geometry of its visible widgets the same on two looks a turn of the event loop apart.
void WaitLaidOut(QWidget& window, const QString& where);
// The main window over the whole screen, the size a user gives it.
void FillScreen(QMainWindow* window);
// The screen's size, "1024x768", for the pictures' names.
QString ScreenSize(QMainWindow* window);

// Waits until the front window shows that display, built; what names it at the deadline.
bool WaitForDisplay(int16_t id, const QString& what);

// Lets the event loop run for that long: only where no state can be waited for (an absence, a time the
// program itself must let pass), said where it is used.
void Pump(int ms);

// A time the program must let pass before another click on the same widget: one sooner than the double click's
// interval is a double click.
void WaitOutDoubleClick();

// The share of a scenario's list of count items that this run tries, as the first item and the one
// past the last (from 0): QLM_PROGRAM_SLICE "k/n" gives the k-th of n runs the k-th of n rows of
// items in order, so that a long list is tried by n programs at once; without it, every item.
std::pair<int, int> SliceOf(int count);
bool InSlice(int index, int count);

// ---- Windows and lists

// The visible main window with a toolbar, or null.
QMainWindow* FirstMainWindow();

// The tree view of the window whose header reads that title, or null.
QTreeView* Tree(QMainWindow* window, const char* header);

// The row the tree shows selected, invalid without one (its current row is none while it has not the focus).
QModelIndex SelectedRow(const QTreeView& tree);

// Every row of the tree, depth first.
QModelIndexList Rows(const QAbstractItemModel& model, const QModelIndex& parent = {});

// The visible top-level windows whose title ends so (starts so, when told).
QList<QWidget*> WindowsTitled(const QString& end, bool start = false);

// Back to one main window and no other window; closing one may delete others.
void CloseNewWindows(QMainWindow* window, const QWidgetList& topsBefore);

// The widget that shows a pane, or null.
QWidget* PaneWidget(CPPane* pane);

// The visible label texts of a window.
QStringList LabelsOf(QWidget& top);

// The items of the pop-up that its frame would cut once chosen: "item (needs, has)".
QStringList CutPopUpItems(QComboBox& combo);

// The visible push buttons' texts of the window.
QStringList ButtonsOf(QWidget& window);

// The visible button of that text ("&" dropped), or null.
QAbstractButton* ButtonOf(QWidget& window, const char* text);

// The visible button of the window with that tool tip, or null.
QAbstractButton* ToolButton(QMainWindow* window, const char* tip);
// The first visible and enabled toolbar button of that tool tip (the back one of "Précédent/Suivant"), waited for
// as the toolbar's states follow at the next idle time; null at the deadline.
QToolButton* EnabledToolbarButton(QMainWindow* window, const QString& tip);

// The dark pixels of a preview's middle, clear of the page's edges: a page
// rendered blank has none there, a statement its texts and rules.
int InkOf(QWidget* widget);

// The answer of the script on the visible web page of the window whose address ends so, asked again every 300 ms
// (the answer comes from the engine's process) until answered says it is the one awaited; the last answer out, and
// the page's view in view when given.
QString AskPage(QMainWindow* window, const QString& page, const QString& script,
                const std::function<bool(const QString&)>& answered, const QString& what,
                QWebEngineView** view = nullptr);

// ---- Modal windows: each is seen, recorded and closed

struct ModalSeen {
    QString title;
    QStringList texts;
};

extern std::vector<ModalSeen> gModals;

// Looks at a modal window before it is closed.
extern std::function<void(QWidget&)> gInspectModal;

// While set, the scenario works the modal windows itself.
extern bool gKeepModals;

// While set, every shown dialog is closed, modal or not.
extern bool gCloseDialogs;

// Escape sent to the modal window, as a user would press it.
void CloseModal(QWidget* modal);

// The modal window shown; with dialogs, else a dialog shown before its loop made it modal; null for none.
QWidget* ShownModal(bool dialogs);

// Every item of the menu and of its submenus with its path ("Groupe > Tiers > "), as the menus set
// them on opening.
void ForEachMenuItem(QMenu* menu, const QString& path, const std::function<void(const QString&, QAction*)>& item);

// Every 250 ms, the modal window shown is recorded in gModals, looked at by gInspectModal and closed
// (unless gKeepModals) once it has the focus, as a user's key reaches it: Escape first, then its close.
void WatchModals();

// look(modal) on the next modal window, however late it shows, once its own loop runs; nothing when
// none shows within the seconds given. The look runs from a tick: it never runs the event loop (no Pump,
// WaitFor, Click), and what it clicks it clicks queued, so that the window it reads stays till it returns.
void OnNextModal(const std::function<void(QWidget&)>& look, int seconds = kPatienceMs / 1000);

// The ticks a modal window has been seen for.
struct ModalTicks {
    QPointer<QWidget> modal;
    int ticks = 0;
};

// The same, held by the step: its watch ends with it, so that a look never outlives what it captured.
// Wait() waits for the look, naming what it waited for at the deadline. A window given as other (the one
// whose answer brings the next) is passed over.
class NextModal {
public:
    explicit NextModal(std::function<void(QWidget&)> look, QWidget* other = nullptr);
    bool Looked() const { return looked_; }
    bool Wait(const QString& what, int ms = kPatienceMs);

private:
    QTimer watch_;
    QPointer<QWidget> other_;
    ModalTicks ticks_;
    bool looked_ = false;
    std::function<void(QWidget&)> look_;
};

// The button clicked once the tick that found it has returned: what the click closes or opens runs
// without the tick's caller inside it.
void ClickQueued(QAbstractButton* button);
// The same for the visible button of that text; false when there is none or it is disabled.
bool ClickQueued(QWidget& window, const char* text);

// Waits until no modal window is shown and a window has the focus back: the toolkit does not hear the focus
// come back while a menu is open, so that the step's next act waits for it.
bool WaitNoModal(const QString& what);
// On each tick of the timer, work(modal) on the modal window shown; after limit ticks with one shown, it is
// closed instead (Escape), so that a window the work cannot answer never holds the step.
void WorkModalsOnTicks(QTimer& timer, int limit, const std::function<void(QWidget&)>& work);

// The modal windows met one after the other, each worked by the first step whose title it bears (its title
// and its labels); a step answers whether it is done with its window (its clicks close or change it).
struct ModalSteps {
    struct Step {
        QString title;
        std::function<bool(QWidget&)> work;
        bool done = false;
    };
    std::vector<Step> steps;
    QStringList seen;
    // The step's own object: the ticks that work its windows end with it, since the works read its locals.
    QPointer<QObject> ticks;
};
bool StepsLeft(const ModalSteps& steps);
// The act on the modal window, unless an earlier tick's act on it still runs (a pointer's click waits for the X
// server inside its act, where the next tick may come first) or a click PointerClickFromTick asked on it has not
// come yet. False when it was not run.
bool ActOnModal(QWidget& modal, const std::function<void()>& act);
// Every 300 ms, the modal window shown once its loop runs is worked by its step, until every step is done
// or the tries are spent.
void WorkModals(const std::shared_ptr<ModalSteps>& steps, int tries = 300);

// ---- What a command may change that a user sees

// What a command may change that a user sees: the windows, the modals seen, the front display, the web
// pages, the trees and their selections, the splitters, the checked buttons and menu items, a calendar file
// written beside the company, the clipboard, another program started.
QString State(QMainWindow* window);

// ---- Clicks and keys

// One click on the row of that text; false when the tree has none.
// The first row of that name (under that header when one is given), clicked.
// A click at the row of index; waits until it is selected (a section's title opened or closed) or gone with what
// the click did.
void ClickIndex(QTreeView& tree, const QModelIndex& index, const QString& what);
bool ClickRow(QTreeView& tree, const char* name, const char* header = nullptr);

// Clicks the visible button of that text; false when there is none.
bool Click(QWidget& window, const char* text);
// The page of a dialog's tab of that title, shown by a click on its tab; null when there is none.
QWidget* TabPage(QWidget& dialog, const QString& title);

// A click of the left button sent to the widget at that place, with those modifiers.
void MouseClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The visible line edit right of the topmost visible label of that text, on its line.
QLineEdit* FieldRightOf(QWidget& dialog, const char* label);

// The field focused and given that text, as typed.
void Type(QLineEdit* field, const QString& text);

// A key pressed and released in that widget.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers);

// A shortcut of the main window typed, the window given back the focus first where a closed modal
// window left none active.
void Shortcut(QMainWindow* window, int key, Qt::KeyboardModifiers modifiers);

// What another program drags, brought over that place of the widget and dropped: whether the widget took it
// as it came over, moved and was let go.
bool DropFromElsewhere(QWidget* widget, QPoint at, QMimeData& dropped);

// A right click on the table's line (from 1), then the context menu's item of that text chosen with Return when
// enabled; the menu's items out.
bool ChooseInContextMenu(QTableView& table, int32_t line, const QString& wanted, const QString& shot, QStringList& items);

// The register's strip pull-down whose tool tip reads that text, its menu's action of that text.
QAction* PullDownItem(QWidget* window, const QString& toolTip, const QString& item, QToolButton** button = nullptr);

// ---- The bar's menus

// When a modal window has closed, no window is active for a moment (longer on a loaded machine), and every
// menu item reads as disabled and unnamed: the window is given the focus back first, as a user's click would.
void GiveBackFocus(QMainWindow* window);
// The window made active, as a user's click on it does.
void ActivateWindow(QMainWindow* window);

// The item of the bar's menu with that title whose text starts with prefix, after the menu validated.
QAction* MenuItem(QMainWindow* window, const QString& menuTitle, const QString& prefix);

// The item of the bar's menu, the window made active first; null, and said, when it is not enabled.
QAction* EnabledMenuItem(QMainWindow* window, const QString& menu, const QString& item);

// The bar's item of that command, or null; the menus are asked first, as when they open. path: the bar's
// title, the sub-menus' and the item's texts, as ChooseWithPointer takes them.
QAction* ActionOfCommand(QMainWindow* window, CPCommandID command, QStringList* path = nullptr);

// The texts of a menu of the bar once it was about to show ("&" dropped).
QStringList MenuItemTexts(QMainWindow* window, const QString& title);

// The titles of the menu bar's shown menus, in order.
QStringList MenuBarTitles(QMainWindow* window);
// The menu bar's titles after "Édition", in order.
QStringList MenusAfterEdit(QMainWindow* window);

// An enabled item of the bar's menu chosen: the modal windows it opened, as "title: texts", joined with "|".
QString ModalOfMenuItem(QMainWindow* window, const QString& menu, const QString& item);

// The item of a menu of the bar chosen, its text question answered with "OK"; what the question showed.
QString AnswerMenuQuestion(QMainWindow* window, const QString& menu, const QString& item, const QString& answer);

// ---- Menus chosen with the mouse: the X server's own pointer, moved and clicked by xdotool, as a user's hand does
// (no shortcut, no trigger())

// A click of the pointer at that place of the widget (button 3: a right click).
bool PointerClick(QWidget* widget, QPoint local, int button = 1);
// The left button pressed at from, the pointer moved to to in steps and the button released there, as a hand drags a
// divider; waits for the release.
bool PointerDrag(QWidget* widget, QPoint from, QPoint to);
// The same from a tick that works a modal window: started and not waited for, as a tick never runs the event loop;
// the widget's window takes it once the X server brings it.
void PointerClickFromTick(QWidget* widget, QPoint local);

// Whether the menu is on the screen: shown, and its window exposed by the X server.
bool MenuOnScreen(QMenu* menu);
// Waits until the menu is on the screen; false (and said) at the deadline.
bool MenuShown(QMenu* menu);

// A click of the pointer on the widget, then in the pop-up menu it opens the items of the path, each where it
// is shown (a sub-menu's item opens it); the items of the first menu out. False when an item was missing.
bool ChooseInPopUp(QWidget* widget, QPoint at, const QStringList& path, const QString& shot, QStringList* items);

// The visible combo box of the window offering that choice (a strip's currency pop-up offering "Dollar"), clicked
// with the pointer and its item chosen in the list it opens; done tells whether the list closed on it. The box, or
// null (said) when none shows inside the window.
QComboBox* ChooseInWindowCombo(QMainWindow* window, const QString& choice, bool& done);

// A right click of the pointer on the list's title that starts with that text: the texts of the menu shown (a
// picture of the screen under shot when there is one), its item chosen (none: the menu closed); false without such a
// title. Then the pointer rests on the title until its help tag shows, whose text goes to tip.
bool RightClickTitle(QTableView& table, const QString& title, const QString& choose, const QString& shot,
                     QStringList& items, QString* tip = nullptr);

// The action of that text among those, or null.
QAction* ActionOf(const QList<QAction*>& actions, const QString& text);

enum class Chosen { kMissing, kDisabled, kChosen };

// The bar's menu path[0], its sub-menus, then the item, each clicked where it is shown. From a tick, the item's
// click is only asked of the X server: a modal window its command opens then runs its loop under the caller's,
// not inside this call.
Chosen ChooseWithPointer(QMainWindow* window, const QStringList& path, bool fromTick = false);
// "Nouvelle fenêtre principale" of "Fichier" chosen with the pointer: the new main window, made active; null (said)
// when none shows.
QMainWindow* OpenSecondMainWindow(QMainWindow* window);

// ---- Assistants and file choosers worked from timers

// An assistant of the account's menus: it runs its own modal loop, so it is
// looked at from a timer, then quit; a later timer closes what is left. The
// title of the window that showed, empty when none did.
QString WorkAssistant(QMainWindow* window, const QString& menu, const QString& item,
                      const std::function<void(QWidget&)>& look);

// The save dialog's file name typed: its "Enregistrer" button, null while the dialog is not ready.
QAbstractButton* TypeSaveName(QFileDialog& files, const QString& path);

// One step of a file chooser worked as the user does, from a timer: its folder set
// (shot first when named), then the name typed, then "Ouvrir" (or the button named); true once it is clicked.
bool WorkFileChooser(QFileDialog& files, const QString& folder, const QString& file, const QString& shot,
                     const char* button = "Ouvrir");

// The enabled item of the bar's menu chosen with the pointer, its file chooser answered with the file of that
// folder; every other modal window is looked at first (look may work it itself and answer true), else answered by
// the first of answers it shows. The texts of those windows, each once.
QStringList OpenFileFromMenu(QMainWindow* window, const QString& menu, const QString& item, const QString& folder,
                             const QString& file, const QStringList& answers = {QStringLiteral("OK")},
                             const std::function<bool(QWidget&)>& look = {});

// The window's visible fields, top to bottom and left to right.
QList<QLineEdit*> VisibleFields(QWidget& window);
// The first two of the window's visible fields, top to bottom and left to right, given the period's
// dates, the focus then on the third (or the first); false when it has fewer than two.
bool TypePeriod(QWidget& modal, const QString& from, const QString& upto);

// What the accounting export's assistant showed and asked.
struct ExportSeen {
    QString title;
    QStringList formats, boxes, questions;
    bool period = false, saved = false;
};
// The period the export is given, whether the bank journal is kept (the example's operations are not all
// cleared: by default it is left out), and where the error report is saved (empty: it is not).
struct ExportChoices {
    QString from = QStringLiteral("01/01/20"), upto = QStringLiteral("31/12/30");
    bool bank = false;
    QString report;
};
// "Export comptable…" of that menu: page 1 with its journals and formats, the format chosen; page 2 given
// the period; the file saved at path; the report's question answered as the choices say, every other "Non".
ExportSeen WorkExportAssistant(QMainWindow* window, const QString& menu, const QString& format, const QString& path,
                               const QString& shots, const ExportChoices& period = {});

// ---- Printing

// The next prints go whole into that PDF, their print panel answered; the print information out.
CPQtPrintInfo& PrintAllPagesTo(const QString& pdf);

// "Imprimer…" of "Fichier" into a PDF, read back by pdftotext (with its layout when asked).
QString PrintedText(QMainWindow* window, const QString& where, bool layout, const std::function<void()>& press = {});

// ---- The displays: their bars, tables and lower panes

// The segment of the bar of that title, clicked; false when the bar has none.
bool ClickSegment(QLMMainWindow* front, const QString& title);

// The titles of a table header's items.
QStringList HeaderTitles(CPTableHeader& header);

// The help line of a display's lower pane, empty when it shows something else.
QString ShownHelp(QLMMainWindowDisplay* display);

// The operations of a display's lower pane as "label amount", and whether it shows the running balance.
QStringList DetailRows(QLMMainWindowDisplay* display, bool* solde = nullptr);

// The labels of a detail's operation lines; last: the last one's operation.
QStringList ItemLabels(CPBroadcastArray& items, uint32_t* last = nullptr);

// The labels of the operations of a display's lower pane.
QStringList DetailLabels(QLMMainWindowDisplay* display);

// ---- What the screen draws

// The texts a drawing leaves, with the screen's fonts: each text, its left end and its width.
class DrawnTextsEnv : public CPQuartzGraphicEnv {
public:
    struct Text {
        std::string text;
        int16_t left, width, baseline;
    };
    using CPQuartzGraphicEnv::CPQuartzGraphicEnv;
    void DrawStringAt(int16_t h, int16_t v, ConstStringPtr text) override
    {
        texts.push_back({CPPStringToUTF8String(text), h, TextWidth(text), v});
        CPQuartzGraphicEnv::DrawStringAt(h, v, text);
    }
    std::string Joined() const
    {
        std::string all;
        for (const Text& t : texts)
            all += t.text;
        return all;
    }
    std::vector<Text> texts;
};

// A text of marks only, as a figure too wide for its room is drawn.
inline bool AllMarks(const std::string& text)
{
    return !text.empty() && text.find_first_not_of('#') == std::string::npos;
}

// The caption of the display's period: both dates of 2026 in it, its lines inside its frame and its strip, clear of
// the strip's other controls.
void CheckPeriodCaption(QMainWindow* window);

} // namespace program_test
