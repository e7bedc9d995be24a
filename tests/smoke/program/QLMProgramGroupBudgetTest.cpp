// The group's budget: "Groupe" > "Résultat" > "Budget" and "Budget" of "Activité" in the main window, its formula bar
// and its focus, and the budget in a window of its own as its opener 'eBud' shows it.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "analyses/QLMUserBudget.h"
#include "analyses/QLMUserFiltres.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFiltresDisplay.h"
#include "mainwindow/group/QLMUserBudgetWindow.h"
#include "records/UserCompteRecords.h"
#include "storage/CPModelObject.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableSelection.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace program_test {
namespace {

// A double-click in the "Catégories" cell of "Loyer" lists the categories to
// attach, titled with the item's name; in its "Nom" cell it opens the item's
// editor, "Poste budgétaire". Each modal window is closed by the watcher.
void BudgetItemCategoriesDoubleClick(QMainWindow* window)
{
    QTableView* table = nullptr;
    int categories = -1, name = -1;
    for (QTableView* candidate : window->findChildren<QTableView*>()) {
        if (!candidate->isVisible() || !candidate->model())
            continue;
        for (int c = 0; c < candidate->model()->columnCount(); ++c) {
            const QString title = candidate->model()->headerData(c, Qt::Horizontal).toString();
            if (title == QStringLiteral("Catégories")) {
                table = candidate;
                categories = c;
            } else if (title == QStringLiteral("Nom")) {
                name = c;
            }
        }
        if (table)
            break;
    }
    int loyer = -1;
    for (int row = 0; table && row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, name).data().toString() == QStringLiteral("Loyer"))
            loyer = row;
    Check(table && name >= 0 && loyer >= 0, "the budget items' table holds \"Loyer\" and its \"Catégories\"");
    if (!table || name < 0 || loyer < 0)
        return;
    const auto doubleClick = [&](int column) {
        const size_t before = gModals.size();
        const QPoint at = table->visualRect(table->model()->index(loyer, column)).center();
        WaitOutDoubleClick();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        WaitFor([before] { return gModals.size() > before && !QApplication::activeModalWidget(); },
                QStringLiteral("a window opened by the double-click, and closed"));
        QStringList titles;
        for (size_t i = before; i < gModals.size(); ++i)
            titles << gModals[i].title;
        return titles;
    };
    const QStringList inCategories = doubleClick(categories);
    Check(inCategories == QStringList{QStringLiteral("Loyer")},
          QStringLiteral("a double-click in \"Catégories\" lists the categories of \"Loyer\" and nothing else (%1)")
              .arg(inCategories.join(u',')));
    const QStringList inName = doubleClick(name);
    Check(inName == QStringList{QStringLiteral("Poste budgétaire")},
          QStringLiteral("a double-click in \"Nom\" opens \"Poste budgétaire\" (%1)").arg(inName.join(u',')));
}

// "Groupe" > "Résultat" > "Budget": the group's budget with its formula bar, its
// table and the hint below it at one third; "100" typed on a month cell and
// "Valider" write it, "Édition" offers its undo; a cell lists its operations
// below with "Détail", a row header draws its chart with "Graphique";
// "Postes budgétaires…" shows the budget items in the same window.
void GroupBudgetScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Filtres", 1301, displays);
    if (!front)
        return;
    auto* filtres = dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay());
    QLMUserPreferences* group = filtres ? &filtres->QLMUserFiltres::GetGroup() : nullptr;
    const ResID loyer = group ? BudgetItemLoyer(*group) : ResID(0);
    QAction* chosen = nullptr;
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Résultat")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Budget"))
                    chosen = action;
        }
    Check(chosen && chosen->isEnabled(), "\"Groupe\" > \"Résultat\" > \"Budget\"");
    if (chosen)
        chosen->trigger();
    WaitForDisplay(1207, QStringLiteral("the budget"));
    auto* budget = dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay());
    Check(budget && front->GetDisplayId() == 1207,
          QStringLiteral("it shows the budget, display 1207 (%1)").arg(front->GetDisplayId()));
    if (!budget)
        return;
    QWidget* strip = PaneWidget(budget->GetFormulaStrip());
    Check(strip && strip->isVisible() && budget->GetFormulaField(), "the formula bar shows above the table");
    QLMMainWindowMessageSubDisplay* hint = budget->GetHintSubDisplay();
    Check(hint && hint->GetText() == QLMTableHintText() && hint->GetMessageView().IsVisible(),
          "the lower pane shows the hint");
    if (QLMMainWindowSplitView* split = budget->GetSplitView()) {
        const int32_t at = split->GetDividerPosition(1), height = split->GetHeight();
        Check(height > 0 && std::abs(at - height / 3) <= 2,
              QStringLiteral("the divider one third down (%1 of %2)").arg(at).arg(height));
    }
    Check(MenusAfterEdit(window).contains(QStringLiteral("Budget")), "the menu \"Budget\" is in the bar");
    Shot(window, QStringLiteral("groupe-budget"));

    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableViewOfDisplay()->GetSelection();
    Check(row > 0 && selection, "the table lists \"Loyer\"");
    if (row <= 0 || !selection)
        return;
    uint16_t month = 0, year = 0;
    budget->GetPeriod().GetStartMonth(month, year);
    selection->SelectCell(1, row);
    budget->SelectionChanged();
    // The formula bar takes the cell's formula at the selection's news.
    WaitSettled([budget] {
        auto* formula = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
        return formula ? formula->text() + QString::number(formula->isEnabled()) : QString();
    }, QStringLiteral("the cell's formula, still"));
    // "100" typed in the formula field, then its "Valider" button clicked.
    auto* field = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
    QAbstractButton* validate = nullptr;
    if (strip)
        for (QAbstractButton* button : strip->findChildren<QAbstractButton*>())
            if (button->toolTip() == QStringLiteral("Valider"))
                validate = button;
    Check(field && validate, "the formula field and \"Valider\"");
    if (!field || !validate)
        return;
    // "Valider" acts only for the field that has the keys, which a window left inactive never gives: the
    // window is made active as a window manager would, and the click waits for the button to be enabled.
    ActivateWindow(window);
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    WaitFor([field, validate] { return field->hasFocus() && validate->isEnabled(); }, QStringLiteral("\"Valider\" enabled"));
    QTest::mouseClick(validate, Qt::LeftButton);
    const auto writtenNow = [&] {
        return group->GetTotaux() ? group->GetTotaux()->GetBudget(loyer, int16_t(month), int16_t(year)) : 0;
    };
    WaitFor([&] { return writtenNow() == 100; }, QStringLiteral("100 written in the month"));
    const double written = writtenNow();
    Check(written == 100, QStringLiteral("\"Valider\" writes 100 in the month (%1)").arg(written));
    // The bar's menus ask the focused view first: the window is made active as a window manager would.
    ActivateWindow(window);
    field->setFocus(Qt::OtherFocusReason);
    WaitFor([field] { return field->hasFocus(); }, QStringLiteral("the formula field focused"));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Annuler Appliquer une formule")) &&
              edit.contains(QStringLiteral("Appliquer une formule…")),
          QStringLiteral("\"Édition\" offers the undo of the formula (%1)").arg(edit.join(u',')));
    Shot(window, QStringLiteral("groupe-budget-valider"));

    selection->SelectLine(row, 0);
    budget->SelectionChanged();
    WaitFor([&] { return dynamic_cast<QLMMainWindowGraphSubDisplay*>(budget->GetSubDisplay()) &&
                         MenusAfterEdit(window).contains(QStringLiteral("Graphique")); },
            QStringLiteral("the row's chart and \"Graphique\""));
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(budget->GetSubDisplay()) != nullptr &&
              MenusAfterEdit(window).contains(QStringLiteral("Graphique")),
          "the row header draws its chart below, with \"Graphique\"");
    Shot(window, QStringLiteral("groupe-budget-graphique"));
    selection->SelectCell(1, row);
    budget->SelectionChanged();
    WaitFor([window] { return MenusAfterEdit(window).contains(QStringLiteral("Détail")); }, QStringLiteral("the menu \"Détail\""));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "a cell's operations below, with \"Détail\"");

    QAction* items = MenuItem(window, QStringLiteral("Budget"), QStringLiteral("Postes budgétaires"));
    Check(items && items->isEnabled(), "\"Budget\" > \"Postes budgétaires…\"");
    if (items)
        items->trigger();
    WaitForDisplay(1905, QStringLiteral("the budget items"));
    Check(front->GetDisplayId() == 1905,
          QStringLiteral("\"Postes budgétaires…\" shows the budget items in the window (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-budget-postes"));
    BudgetItemCategoriesDoubleClick(window);

    // The tree's "Budget" of "Activité": the same budget under the budget's bar.
    Check(displays && ClickRow(*displays, "Budget", "Activité"), "\"Budget\" of \"Activité\" is clicked");
    WaitFor([front] { return dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay()) && front->GetSegmentBar(); },
            QStringLiteral("the budget under its bar"));
    Check(dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay()) && front->GetSegmentBar(),
          QStringLiteral("it shows the budget under its bar (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-budget-barre"));
}

// The button of a strip with that tool tip; null without one.
QAbstractButton* StripButton(QWidget* strip, const QString& tip)
{
    if (strip)
        for (QAbstractButton* button : strip->findChildren<QAbstractButton*>())
            if (button->toolTip() == tip)
                return button;
    return nullptr;
}

// The focus given to the table's view that takes it, as a click in it would.
void FocusTable(QWidget* table)
{
    if (!table)
        return;
    for (QWidget* child : table->findChildren<QWidget*>())
        if (child->isVisible() && child->focusPolicy() == Qt::StrongFocus) {
            child->setFocus(Qt::MouseFocusReason);
            return;
        }
}

// The group's budget in a window of its own, as the group's opener 'eBud'
// shows it: titled after the group, its note pop-up, formula bar and
// currency pop-up over the table. "100" typed and "Valider" clicked write
// the month, the field keeping the focus; the formula bar's buttons grey
// while the table has it; "Afficher la note" of the pop-up opens the cell's
// note, which closes with the window; asked again, the same window comes
// forward; closing it ends the budget.
void GroupBudgetWindowScenario(QMainWindow* window)
{
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    if (!shownGroup)
        return;
    QLMUserPreferences& group = *shownGroup;
    const ResID loyer = BudgetItemLoyer(group);
    // The accounts taking part in the budget are open, so the opener asks nothing.
    group.OpenRudavarOfKind(8, false);
    WaitSettled([window] { return State(window); }, QStringLiteral("the accounts opened, still"));
    QLMUserModuleCreatorObject creator(group, CPFourCC("eBud"));
    CPModelObject* model = creator.GetModelObject();
    WaitFor([&group] { return QLMGetUserModule(group, QLMUserModuleSlot::kBudget) && !WindowsTitled(QStringLiteral(" (Budget)")).isEmpty(); },
            QStringLiteral("the window \"… (Budget)\""));
    auto* budget = dynamic_cast<QLMUserBudgetWindow*>(QLMGetUserModule(group, QLMUserModuleSlot::kBudget));
    const QString titled = QStringLiteral(" (Budget)");
    const QList<QWidget*> shown = WindowsTitled(titled);
    Check(model && budget && model == budget->GetModelObject() && shown.size() == 1,
          QStringLiteral("'eBud' opens one window \"… (Budget)\" (%1)").arg(shown.size()));
    if (!budget || shown.size() != 1)
        return;
    QWidget* own = shown.front();
    Str255 name;
    group.GetModelObject().GetName(name);
    Check(own->windowTitle() == QString::fromStdString(CPPStringToUTF8String(name)) + titled,
          QStringLiteral("titled after the group (%1)").arg(own->windowTitle()));
    QWidget* strip = PaneWidget(budget->GetStrip());
    auto* field = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
    QAbstractButton* validate = StripButton(strip, QStringLiteral("Valider"));
    QAbstractButton* notes = StripButton(strip, QStringLiteral("Note"));
    QWidget* table = PaneWidget(budget->GetTableView());
    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableView() ? budget->GetTableView()->GetSelection() : nullptr;
    Check(field && validate && notes && table && row > 0 && selection && budget->GetCurrencyMenu(),
          "the note pop-up, the formula bar, the currency pop-up and the table with \"Loyer\"");
    if (!field || !validate || !notes || !table || row <= 0 || !selection)
        return;
    uint16_t month = 0, year = 0;
    budget->GetPeriod().GetStartMonth(month, year);
    selection->SelectCell(1, row);
    budget->UpdateFormulaBar();
    own->activateWindow();
    WaitFor([own] { return QApplication::activeWindow() == own; }, QStringLiteral("the budget's window active"));

    // "100" typed, then "Valider" clicked with the pointer: the field keeps the focus.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    WaitFor([field, validate] { return field->hasFocus() && validate->isEnabled(); }, QStringLiteral("\"Valider\" enabled"));
    Check(field->hasFocus() && validate->isEnabled(), "typed in the field, \"Valider\" is enabled");
    QTest::mouseClick(validate, Qt::LeftButton);
    const auto writtenNow = [&] {
        return group.GetTotaux() ? group.GetTotaux()->GetBudget(loyer, int16_t(month), int16_t(year)) : 0;
    };
    WaitFor([&] { return writtenNow() == 100; }, QStringLiteral("100 written in the month"));
    const double written = writtenNow();
    Check(written == 100, QStringLiteral("\"Valider\" writes 100 in the month (%1)").arg(written));
    Check(field->hasFocus(), QStringLiteral("the field keeps the focus after \"Valider\" (%1)")
                                 .arg([] {
                                     QStringList chain;
                                     for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                                         chain << QString::fromUtf8(w->metaObject()->className()) + u':' +
                                                      w->objectName();
                                     return chain.join(u'<');
                                 }()));
    Shot(own, QStringLiteral("groupe-budget-fenetre"));
    FocusTable(table);
    WaitFor([validate] { return !validate->isEnabled(); }, QStringLiteral("\"Valider\" greyed"));
    Check(!validate->isEnabled(), "with the focus in the table, \"Valider\" is greyed");
    selection->DeselectAll();
    selection->SelectCell(1, row);
    budget->UpdateFormulaBar();

    // The note pop-up's "Afficher la note" over the selected cell.
    QAction* show = PullDownItem(own, QStringLiteral("Note"), QStringLiteral("Afficher la note"));
    Check(show && show->isEnabled(), "the note pop-up offers \"Afficher la note\" for the cell");
    if (show)
        show->trigger();
    WaitFor([] { return !WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(); }, QStringLiteral("the cell's note"));
    Check(WindowsTitled(QStringLiteral("Loyer-"), true).size() == 1,
          QStringLiteral("the cell's note opens (%1)").arg(WindowsTitled(QStringLiteral("Loyer-"), true).size()));
    Shot(own, QStringLiteral("groupe-budget-fenetre-note"));

    QLMUserModuleCreatorObject again(group, CPFourCC("eBud"));
    Check(again.GetModelObject() == model && WindowsTitled(titled).size() == 1 &&
              QLMGetUserModule(group, QLMUserModuleSlot::kBudget) == budget,
          "asked again, the same window comes forward");
    own->close();
    WaitFor([&] { return QLMGetUserModule(group, QLMUserModuleSlot::kBudget) == nullptr && WindowsTitled(titled).isEmpty() &&
                         WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(); },
            QStringLiteral("the budget ended and its note closed"));
    Check(QLMGetUserModule(group, QLMUserModuleSlot::kBudget) == nullptr && WindowsTitled(titled).isEmpty(),
          "closing the window ends the budget");
    Check(WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(), "the cell's note closes with the budget");
}

// The budget in the main window: "Fonctions" and "Valider" of its formula bar
// serve the field while it has the focus, greyed while the table has it; a
// cell's note opened with "Afficher la note" closes when another display
// takes the budget's place.
void GroupBudgetFocusScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Filtres", 1301, displays);
    if (!front || !displays)
        return;
    Check(ClickRow(*displays, "Budget", "Activité"), "\"Budget\" of \"Activité\" is clicked");
    WaitFor([front] { return dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay()); }, QStringLiteral("the budget"));
    auto* budget = dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay());
    Check(budget != nullptr, QStringLiteral("it shows the budget (%1)").arg(front->GetDisplayId()));
    if (!budget)
        return;
    QLMUserPreferences& group = budget->QLMUserBudget::GetGroup();
    BudgetItemLoyer(group);
    WaitFor([budget] { return HeaderTitles(budget->GetAnalyseRows()).contains(QStringLiteral("Loyer")); },
            QStringLiteral("the row \"Loyer\""));
    QWidget* formulas = PaneWidget(budget->GetFormulaStrip());
    auto* field = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
    QAbstractButton* functions = StripButton(formulas, QStringLiteral("Fonctions"));
    QAbstractButton* validate = StripButton(formulas, QStringLiteral("Valider"));
    QWidget* table = PaneWidget(budget->GetTableViewOfDisplay());
    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableViewOfDisplay()->GetSelection();
    Check(field && functions && validate && table && row > 0 && selection,
          "the formula bar and the table with \"Loyer\"");
    if (!field || !functions || !validate || !table || row <= 0 || !selection)
        return;
    ActivateWindow(window);
    FocusTable(table);
    selection->DeselectAll();
    selection->SelectCell(2, row);
    budget->SelectionChanged();
    WaitFor([functions, validate] { return !functions->isEnabled() && !validate->isEnabled(); },
            QStringLiteral("\"Fonctions\" and \"Valider\" greyed"));
    Check(!functions->isEnabled() && !validate->isEnabled(), "with the focus in the table, both are greyed");
    Shot(window, QStringLiteral("groupe-budget-focus-table"));
    QTest::mouseClick(field, Qt::LeftButton);
    WaitFor([=] { return field->hasFocus() && functions->isEnabled() && validate->isEnabled(); },
            QStringLiteral("the field focused, \"Fonctions\" and \"Valider\" enabled"));
    Check(field->hasFocus() && functions->isEnabled() && validate->isEnabled(),
          "clicked in the field, both are enabled");
    Shot(window, QStringLiteral("groupe-budget-focus-champ"));

    QAbstractButton* noteButton = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->toolTip() == QStringLiteral("Afficher la note"))
            noteButton = button;
    Check(noteButton && noteButton->isEnabled(), "the strip's \"Afficher la note\" for the cell");
    if (noteButton)
        QTest::mouseClick(noteButton, Qt::LeftButton);
    WaitFor([] { return !WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(); }, QStringLiteral("the cell's note"));
    Check(WindowsTitled(QStringLiteral("Loyer-"), true).size() == 1, "the cell's note opens");
    Check(displays && ClickRow(*displays, "Filtres", "Activité"), "\"Filtres\" of \"Activité\" is clicked");
    WaitFor([front] { return front->GetDisplayId() == 1301 && WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(); },
            QStringLiteral("the filters shown and the note closed"));
    Check(front->GetDisplayId() == 1301 && WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(),
          QStringLiteral("another display, the note closes with the budget (%1)").arg(front->GetDisplayId()));
}

} // namespace

const ProgramScenarios kGroupBudgetScenarios{{
    {"groupbudget", GroupBudgetScenario},
    {"groupbudgetwindow", GroupBudgetWindowScenario},
    {"groupbudgetfocus", GroupBudgetFocusScenario},
}};

} // namespace program_test
