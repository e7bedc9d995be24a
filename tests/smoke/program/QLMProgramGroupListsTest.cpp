// The group's lists and third parties: its tree, its settings lists, VAT rates, clients and their
// statement, families, the clients by month, the accounts list and its summary, the treasury curve, the schedule,
// the balances and the balances by category in windows of their own.
//   groupe  the group's tree in "Affichages", "Modes de paiement" with its
//           menus, "Tiers" expanded before quitting; with QLM_PROGRAM_AGAIN
//           set, "Tiers" is found expanded
//   soldes  the group's balances command (2010) sent as a menu would with the
//           register of "Compte courant" shown: "<group> (Solde global)" opens
//           with a row an account, the open one marked, and its currency
//           pop-up; a cell opens its detail; closing the window ends them
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramKeys.h"

#include "account/QLMCompte.h"
#include "account/QLMTotaux.h"
#include "account/list/QLMCompteListView.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "analyses/QLMDetailListView.h"
#include "analyses/QLMDetailLine.h"
#include "analyses/QLMDetailListHeader.h"
#include "analyses/QLMDetailTarget.h"
#include "analyses/QLMUserBilan.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMTableView.h"
#include "business/records/QLMUserTiers.h"
#include "core/CPArray_T.h"
#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "core/CPPlatformUtils.h"
#include "core/CPTypes.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserEcheancier.h"
#include "group/QLMUserEcheancierView.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRudavar.h"
#include "group/QLMUserSoldes.h"
#include "group/QLMUserTresorViews.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCompteTiersDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEcheancierDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"
#include "mainwindow/group/QLMUserSoldesWindow.h"
#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"
#include "records/CategorieRecords.h"
#include "records/ImmobilisationRecords.h"
#include "records/OperationRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPModelObject.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPFileTestSupport.h"
#include "ui/CPGeometry.h"
#include "ui/CPMessageView.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerDataProvider.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/lists/CPListHeader.h"
#include "ui/platform/CocoaSplitViewController.h"
#include "ui/tables/CPTableHeader.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QComboBox>
#include <QAbstractItemView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace program_test {
namespace {

// Takes the balances from opener to close. State is read from two sides, the module in the slot
// kSoldes and the windows whose titles hold the suffix, and both have to agree at the opening and
// at the end. The rows, the pop-up and the table are reached through the module, so what needs
// them comes before the window is closed; afterwards the group alone is asked.
void SoldesScenario(QMainWindow* window)
{
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    if (!shownGroup)
        return;
    QLMUserPreferences& group = *shownGroup;
    // Nothing in the bar opens the group's balances yet (2010 does nothing):
    // they are opened as their opener will be called.
    QLMOpenUserSoldes(group);
    // WindowsTitled is asked again at each evaluation, so the wait also ends on a window that
    // appears some time after the opener has returned.
    WaitFor([] { return !WindowsTitled(QStringLiteral(" (Solde global)")).isEmpty(); },
            QStringLiteral("the window \"… (Solde global)\""));
    // The cast gives null for an empty slot as well as for a module of another type, so the single
    // null test below covers both.
    auto* soldes = dynamic_cast<QLMUserSoldesWindow*>(QLMGetUserModule(group, QLMUserModuleSlot::kSoldes));
    const QList<QWidget*> shown = WindowsTitled(QStringLiteral(" (Solde global)"));
    // One window exactly: none means the opener did nothing, two that it built a second. The list
    // must hold an entry in any case before front() is called on it further down.
    Check(soldes && shown.size() == 1, QStringLiteral("the opener opens one window \"… (Solde global)\" (%1)")
                                           .arg(shown.size()));
    if (!soldes || shown.size() != 1)
        return;
    // Names come as Pascal strings (a length byte, then the text) in the program's own encoding.
    // They go through CPPStringToUTF8String before they meet a Qt string, otherwise accented names
    // would compare wrongly.
    Str255 name;
    group.GetModelObject().GetName(name);
    // The title is compared whole, not by its end: a group named "Essai" has to give exactly
    // "Essai (Solde global)". The space belongs to the suffix.
    Check(shown.front()->windowTitle() == QString::fromStdString(CPPStringToUTF8String(name)) +
                                              QStringLiteral(" (Solde global)"),
          QStringLiteral("titled after the group (%1)").arg(shown.front()->windowTitle()));
    // A row an account, under the name the group keeps for it; the open ones' marked ("Compte courant" clicked,
    // the result accounts opened by the summary of "Liste des comptes").
    QLMUserSoldesRows& rows = soldes->GetRows();
    // A row number counted from 1; 0 stands for "not found", which the check and the early return
    // below rely on.
    int16_t courant = 0;
    QStringList titles, marked, open;
    // Rows are counted from 1, and the same number is handed to GetItemTitle and to
    // FindOpenCompte. The comparison of the two lists thus holds only while row n of the window is
    // account n of the group. With accounts 1 and 3 open of three, both lists must hold titles 1
    // and 3, in that order.
    for (int16_t line = 1; line <= rows.CountItems(); ++line) {
        Str255 title;
        bool extra = false;
        RGBColor colour;
        rows.GetItemTitle(line, title, &extra, &colour);
        titles << QString::fromStdString(CPPStringToUTF8String(title));
        if (extra)
            marked << titles.back();
        // The pointer starts null and is tested beside the result, so an account counts as open
        // only when it was really handed back.
        QLMCompte* compte = nullptr;
        if (group.FindOpenCompte(line, compte, false) && compte)
            open << titles.back();
        // The beginning is enough, so a title that carries more after the account's name is still
        // found. Should several rows match, the last one is kept.
        if (titles.back().startsWith(QStringLiteral("Compte courant")))
            courant = line;
    }
    // Equality with the group's own count means that no account is left out and that no total is
    // counted among the rows.
    Check(rows.CountItems() == group.GetRudavarSet()->CountResources() && courant > 0,
          QStringLiteral("a row for each account, \"Compte courant\" among them (%1)").arg(titles.join(u',')));
    // The titles are a list counted from 0 while the row is counted from 1: row 3 is entry 2.
    // value() is used because it gives an empty string for entry -1, the case of a row not found,
    // where an index operator would fail.
    Check(marked == open && marked.contains(titles.value(courant - 1)),
          QStringLiteral("the open accounts' rows are marked (%1; open %2)").arg(marked.join(u','), open.join(u',')));
    // The detail opened further down needs a real row number, and 0 is none.
    if (courant <= 0)
        return;
    CPMenuButton* currency = soldes->GetCurrencyMenu();
    Str255 main, title;
    // The group keeps its main currency as a code and the pop-up shows names, so the code is
    // turned into its name before the two are compared.
    group.GetDeviseNameByCode(group.GetMainDeviseCode(), main);
    if (currency)
        currency->GetSelectedText(title);
    Check(currency && currency->CountItems() == group.CountDevises() &&
              CPPStringToUTF8String(title) == CPPStringToUTF8String(main),
          QStringLiteral("its band's pop-up offers the group's currencies, the main one chosen (%1)")
              .arg(QString::fromStdString(CPPStringToUTF8String(title))));
    Shot(shown.front(), QStringLiteral("soldes"));

    // The "Total" of "Compte courant" opens the detail of its operations in a window of its own.
    QLMTableView* view = dynamic_cast<QLMTableView*>(soldes->GetTableView());
    // The detail's title is not relied on here: its window is recognised by the number of
    // top-level widgets going up. The count has to be taken before the cell is opened, or the new
    // window would already be part of it.
    const int before = QApplication::topLevelWidgets().size();
    // Without a table view the cell is not opened at all, and the check below then fails through
    // "opened" and not through a wait that can't succeed.
    const bool opened = view && soldes->OpenCellDetail(courant, 4, 1);
    // Waiting makes sense only if the call reported success; after a refusal there is no window to
    // come.
    if (opened)
        WaitFor([before] { return QApplication::topLevelWidgets().size() > before; }, QStringLiteral("the detail's window"));
    Check(opened && QApplication::topLevelWidgets().size() > before, "the \"Total\" cell opens its detail window");

    shown.front()->close();
    // The module and the window may go at different moments after close(), so both are awaited.
    // The lambda holds the group and not the module, which is expected to be gone by then.
    WaitFor([&group] { return QLMGetUserModule(group, QLMUserModuleSlot::kSoldes) == nullptr &&
                              WindowsTitled(QStringLiteral(" (Solde global)")).isEmpty(); },
            QStringLiteral("the balances ended"));
    Check(QLMGetUserModule(group, QLMUserModuleSlot::kSoldes) == nullptr &&
              WindowsTitled(QStringLiteral(" (Solde global)")).isEmpty(),
          "closing the window ends the balances");
}

// The group's balances by category in windows of their own, as the group's
// openers show them: 'eBiD' the expenses and 'eBiR' the receipts, each
// titled after the group, its rows the categories of its kind, with the
// currency pop-up; asked again, the same window comes forward; a row's
// "Total" opens its operations; closing ends the module.
void GroupBilanScenario(QMainWindow* window)
{
    // The account is visited before the group, so the group's display is brought up by a real
    // change of selection, as in the balances scenario.
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    if (!shownGroup)
        return;
    QLMUserPreferences& group = *shownGroup;
    // The accounts the analyses take are open, so the openers ask nothing.
    group.OpenRudavarOfKind(5, false);
    // Several accounts may open one after the other and no single event marks the last one. The
    // window's state is therefore watched as a text until it no longer changes; an opener called
    // earlier could meet accounts still on their way.
    WaitSettled([window] { return State(window); }, QStringLiteral("the accounts opened, still"));
    // One line of the table drives a whole pass. The kind serves twice: as the offset of the
    // module's slot and to choose the category that must be absent. The name repeats the code as
    // text because an OSType is a number and would be unreadable in a message.
    struct Case {
        OSType code;
        const char* name;
        int kind;
        const char* title;
        const char* row;
        const char* shot;
    };
    const Case cases[] = {
        {CPFourCC("eBiD"), "eBiD", 1, " (Suivi des dépenses par mois)", "Loyer", "groupe-bilan-depenses"},
        {CPFourCC("eBiR"), "eBiR", 2, " (Suivi des recettes par mois)", "Ventes", "groupe-bilan-recettes"},
    };
    for (const Case& c : cases) {
        const OSType code = c.code;
        // The slot is computed from kBilan: kind 1 gives the one right after it, kind 2 the next.
        // The enumeration has to keep these slots consecutive and in this order; a new entry put
        // between them would send the lookups below to another module.
        const auto slot = QLMUserModuleSlot(int(QLMUserModuleSlot::kBilan) + c.kind);
        // Building the creator and asking it for its model is what brings the window up: no other
        // call stands between these two lines and the wait.
        QLMUserModuleCreatorObject creator(group, code);
        CPModelObject* model = creator.GetModelObject();
        // The wait asks for both signs, the module in its slot and exactly one window with the
        // title, since the lines after it read both.
        WaitFor([&] { return QLMGetUserModule(group, slot) && WindowsTitled(QString::fromUtf8(c.title)).size() == 1; },
                QStringLiteral("the window \"…%1\"").arg(QString::fromUtf8(c.title)));
        auto* bilan = dynamic_cast<QLMUserBilan*>(QLMGetUserModule(group, slot));
        const QString title = QString::fromUtf8(c.title);
        const QList<QWidget*> shown = WindowsTitled(title);
        // The model handed out by the creator must be the very object the module in the slot works
        // on. The terms are in this order because the comparison reads through the module and must
        // not be reached while it is null.
        Check(model && bilan && model == bilan->GetModelObject() && shown.size() == 1,
              QStringLiteral("'%1' opens one window \"…%2\" (%3)")
                  .arg(QString::fromUtf8(c.name), title)
                  .arg(shown.size()));
        // A failure of one kind moves on to the other and does not end the scenario, so the
        // receipts are tested even if the expenses did not open.
        if (!bilan || shown.size() != 1)
            continue;
        Str255 name;
        group.GetModelObject().GetName(name);
        Check(shown.front()->windowTitle() == QString::fromStdString(CPPStringToUTF8String(name)) + title,
              QStringLiteral("titled after the group (%1)").arg(shown.front()->windowTitle()));
        CPTableHeader& rows = bilan->GetAnalyseRows();
        QStringList names;
        // Counted from 1, with 0 for a category not found. The title must match exactly here,
        // unlike the account's name in the balances scenario.
        int16_t line = 0;
        for (int16_t i = 1; i <= rows.CountItems(); ++i) {
            Str255 text;
            rows.GetItemTitle(i, text, nullptr, nullptr);
            names << QString::fromStdString(CPPStringToUTF8String(text));
            if (names.last() == QString::fromUtf8(c.row))
                line = i;
        }
        // Both directions are tested: the expected category is there and the other kind's is not.
        // For kind 1, "Loyer" must be found and "Ventes" absent; for kind 2 it is the reverse. A
        // window listing the whole set of categories would pass the first half and fail the
        // second.
        Check(line > 0 && !names.contains(QString::fromUtf8(c.kind == 1 ? "Ventes" : "Loyer")),
              QStringLiteral("its rows are the categories of its kind, \"%1\" among them (%2)")
                  .arg(QString::fromUtf8(c.row), names.join(u',')));
        CPMenuButton* currency = bilan->GetCurrencyMenu();
        Check(currency && currency->CountItems() == group.CountDevises(),
              "its pop-up offers the group's currencies");
        Shot(shown.front(), QString::fromUtf8(c.shot));

        // A second creator with the same group and code. The window count would betray a second
        // window, the two pointer comparisons a model or module replaced behind the same title.
        QLMUserModuleCreatorObject again(group, code);
        Check(again.GetModelObject() == model && WindowsTitled(title).size() == 1 &&
                  QLMGetUserModule(group, slot) == bilan,
              "asked again, the same window comes forward");

        // The row's "Total" (the column after the months) lists its operations in a window of its own.
        const int before = QApplication::topLevelWidgets().size();
        // Month columns are numbered from 1, so the total stands one past the last: with 12 months
        // it is column 13. The operations' window is not closed in this pass, which does no harm
        // to the next one because the count of widgets is taken anew each time.
        const bool opened =
            line > 0 && bilan->OpenCellDetail(line, int16_t(bilan->GetMonthCount() + 1), 0);
        if (opened)
            WaitFor([before] { return QApplication::topLevelWidgets().size() > before; },
                    QStringLiteral("the operations' window"));
        Check(opened && QApplication::topLevelWidgets().size() > before,
              QStringLiteral("the \"Total\" of \"%1\" opens its operations").arg(QString::fromUtf8(c.row)));

        shown.front()->close();
        // The title is asked as well as the slot, so a module that ended while leaving its window
        // on the screen would be noticed.
        WaitFor([&] { return QLMGetUserModule(group, slot) == nullptr && WindowsTitled(title).isEmpty(); },
                QStringLiteral("the balance ended"));
        Check(QLMGetUserModule(group, slot) == nullptr && WindowsTitled(title).isEmpty(),
              "closing the window ends the balance");
    }
}

// The group's tree: its headers, the payment modes display and its menus, a header kept expanded.
void GroupeScenario(QMainWindow* window)
{
    // The account is clicked before the group, so that selecting the group is a change even if it
    // was selected already. The && keeps the order: if the account can't be clicked, the group is
    // not tried.
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected again after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    // The document and the display are tested together, because a display number alone would not
    // say that the group, and not an account, is selected. The message is built whether or not the
    // check holds, hence the null test repeated inside it.
    Check(front && front->GetDocumentItemId() == kQLMGroupItem && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    QTreeView* displays = Tree(window, "Affichages");
    Check(displays != nullptr, "the displays list");
    if (!front || !displays)
        return;
    QAbstractItemModel& model = *displays->model();
    QStringList headers;
    // Looks through the top level only and ignores case. A title not found gives an invalid index,
    // for which isExpanded answers false. The index is looked up again where it is needed later,
    // since a QModelIndex is not meant to outlive changes of its model.
    auto find = [&](const char* title) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, 0).data().toString().compare(QString::fromUtf8(title), Qt::CaseInsensitive) == 0)
                return model.index(r, 0);
        return QModelIndex();
    };
    // A header is a top-level row that has children; a plain row at that level is left out. The
    // titles are lowered so that the comparison below does not hang on the way they are
    // capitalised.
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.rowCount(model.index(r, 0)) > 0)
            headers << model.index(r, 0).data().toString().toLower();
    // The whole list is compared, order included, so a header that is extra, missing or moved
    // fails the check alike.
    const QStringList expected{QStringLiteral("rudavar"), QStringLiteral("facturation"), QStringLiteral("activité"),
                               QStringLiteral("tiers"), QStringLiteral("extras"),
                               QStringLiteral("paramètres du groupe")};
    Check(headers == expected, QStringLiteral("the group's headers without the shop (%1)").arg(headers.join(u',')));
    const QModelIndex tiers = find("Tiers");
    // In the second run the expansion left by the first is all that is looked at. The return has
    // to come before the check that "Tiers" starts collapsed, which would contradict it, and
    // before the mode is added, which would add another one.
    if (!Env("QLM_PROGRAM_AGAIN").isEmpty()) {
        Check(tiers.isValid() && displays->isExpanded(tiers), "\"Tiers\" is expanded as it was left");
        return;
    }
    // The starting state has to be read before the tree is touched: the last step of this scenario
    // expands "Tiers", and without this reading the second run could not tell a kept state from a
    // default.
    Check(displays->isExpanded(find("Rudavar")), "\"Rudavar\" is expanded");
    Check(tiers.isValid() && !displays->isExpanded(tiers), "\"Tiers\" starts collapsed");
    // The example company keeps no group mode: one is added, as "Nouveau…" would.
    if (auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup())) {
        // The mode goes into the group's set before its display is opened, so the list finds it
        // when it loads. The example company having none, the check that the count is above zero
        // depends on this step.
        CPResourceSet& set = *face->GetGroup().GetModesSet();
        Mode mode;
        InitMode(mode);
        Str255 name;
        CPUTF8StringToPString("Chèque", name);
        // The id is asked from the same set that receives the record, which keeps it apart from
        // those in use there. The record is written as raw bytes, its size given by sizeof, after
        // InitMode has given its fields their starting values.
        set.AddResource(set.NewUniqueId(), name, &mode, int32_t(sizeof mode));
    }
    const bool clicked = ClickRow(*displays, "Modes de paiement");
    Check(clicked && front->GetDisplayId() == 1907,
          QStringLiteral("\"Modes de paiement\" shows display 1907 (%1)").arg(front->GetDisplayId()));
    // The cast also confirms the display's type. When it fails, the count is 0 and the check below
    // fails without touching the null pointer.
    auto* modes = dynamic_cast<QLMMainWindowGroupeModesDisplay*>(front->GetDisplay());
    const int16_t count = modes ? modes->GetList().GetSet().CountResources() : 0;
    // Compares what the list has loaded with what the set holds, so a list left over from before
    // the mode was added would be caught.
    Check(modes && count > 0 && modes->GetList().CountLinesLoaded() == uint32_t(count),
          QStringLiteral("the display lists the group's %1 modes (%2)")
              .arg(count)
              .arg(modes ? modes->GetList().CountLinesLoaded() : 0));
    if (modes) {
        // The expected menu title is read from the list and not written here, so the check says
        // that the menu carries the display's own label, whatever it is. The test for an empty
        // title rules out two blanks matching each other.
        Str255 label;
        modes->GetList().GetLabel(label);
        const QString title = QString::fromStdString(CPPStringToUTF8String(label));
        // Only the first two menus after "Édition" are compared, through mid(0, 2); later ones
        // don't matter to the check. With fewer than two, mid gives a shorter list and the
        // comparison simply fails.
        const QStringList menus = MenusAfterEdit(window);
        Check(!title.isEmpty() && menus.mid(0, 2) == QStringList{QStringLiteral("Groupe"), title},
              QStringLiteral("\"Groupe\" and \"%1\" after \"Édition\" (%2)").arg(title, menus.join(u',')));
    }
    Shot(window, QStringLiteral("groupe-modes"));
    // Comes last, after the picture, because this expansion is what the next start has to find; a
    // later click in the tree could disturb it.
    displays->expand(find("Tiers"));
    // Kept as the program ends: the tree's own state, read back on the next start.
    WaitFor([&] { return displays->isExpanded(find("Tiers")); }, QStringLiteral("\"Tiers\" expanded"));
}

// The group's "Catégories", "Affectations" and "Postes budgétaires" under "Paramètres du groupe": each its
// list over the help line; "Loyer" selected shows its operations of every account below, no line the help again.
void GroupListsScenario(QMainWindow* window)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    // SelectExampleGroup fills both pointers by reference, and its false result means that they
    // must not be used.
    if (!SelectExampleGroup(window, front, displays))
        return;
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    const auto shownHelp = ShownHelp;
    // The header is given beside the row's title, since a title on its own need not be unique in
    // the tree.
    const bool clicked = ClickRow(*displays, "Catégories", "Paramètres du groupe");
    Check(clicked && front->GetDisplayId() == 1903,
          QStringLiteral("\"Catégories\" shows display 1903 (%1)").arg(front->GetDisplayId()));
    auto* categories = dynamic_cast<QLMMainWindowGroupeCategoriesDisplay*>(front->GetDisplay());
    if (!categories)
        return;
    QStringList names;
    uint32_t loyer = 0;
    for (uint32_t line = 1; line <= categories->CountLinesLoaded(); ++line) {
        Str255 name;
        // The qualified call takes CPDataViewer's own version of GetCellText and goes round
        // virtual dispatch. Column 1 holds the name; lines are counted from 1.
        categories->CPDataViewer::GetCellText(int32_t(line), 1, name);
        names << QString::fromStdString(CPPStringToUTF8String(name));
        if (names.last() == QStringLiteral("Loyer"))
            loyer = categories->GetIndexAtLine(line);
    }
    // One check for each name, so that the report says which category is absent. The full list
    // goes into the message for comparison.
    for (const char* wanted : {"Ventes", "Achats", "Loyer", "Frais bancaires"})
        Check(names.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the group's list holds \"%1\" (%2)").arg(QString::fromUtf8(wanted), names.join(u',')));
    Check(shownHelp(categories) == help, QStringLiteral("the help line below the list (%1)").arg(shownHelp(categories)));
    Shot(window, QStringLiteral("groupe-categories"));
    // The selection is handed over as a set of item indexes. Selecting in code stands for the
    // click, and the lower pane has to react to it in the same way.
    CPDataItemArray selected;
    selected.AddItem(loyer);
    categories->SelectIndexes(selected);
    WaitFor([categories] { return DetailRows(categories).contains(QStringLiteral("Loyer janvier -650.00")); },
            QStringLiteral("\"Loyer janvier\" below"));
    // DetailRows gives the rows as text, the label then the amount with two decimals, an expense
    // being negative: "Loyer janvier -650.00". Its second argument comes back true when the pane
    // shows a balance.
    bool solde = false;
    const QStringList rows = DetailRows(categories, &solde);
    Check(rows.contains(QStringLiteral("Loyer janvier -650.00")),
          QStringLiteral("selecting \"Loyer\" lists \"Loyer janvier\" at -650 (%1)").arg(rows.join(u',')));
    Check(solde, "the detail shows \"Solde\"");
    Shot(window, QStringLiteral("groupe-categories-loyer"));
    // An empty set of indexes takes the selection away. The lower pane must then go back from the
    // operations to the help line, which shows that it follows the selection both ways.
    CPDataItemArray none;
    categories->SelectIndexes(none);
    WaitFor([&] { return shownHelp(categories) == help; }, QStringLiteral("the help line again"));
    Check(shownHelp(categories) == help, "no line selected, the help line again");

    // The allocations and the budget items are checked more briefly than the categories: the
    // display reached and the help line below it, without a selection.
    const bool affectations = ClickRow(*displays, "Affectations", "Paramètres du groupe");
    Check(affectations && front->GetDisplayId() == 1904,
          QStringLiteral("\"Affectations\" shows display 1904 (%1)").arg(front->GetDisplayId()));
    Check(shownHelp(front->GetDisplay()) == help, "the allocations over their help line");
    Shot(window, QStringLiteral("groupe-affectations"));
    const bool postes = ClickRow(*displays, "Postes budgétaires", "Paramètres du groupe");
    Check(postes && front->GetDisplayId() == 1905,
          QStringLiteral("\"Postes budgétaires\" shows display 1905 (%1)").arg(front->GetDisplayId()));
    // The beginning is compared and not the whole text, because this display's help may go on
    // after the sentence it shares with the others.
    Check(shownHelp(front->GetDisplay()).startsWith(help), "the budget items over their help line");
    Shot(window, QStringLiteral("groupe-postes"));
}

// "Taux de TVA" of "Paramètres du groupe": the group's rates over the help
// line; "Taux normal" selected lists below the sale of "Compte courant" at
// its own rate of that name, an unused rate an empty list; "Détail" of
// "Édition" opens the rate's operations in a window of their own.
void GroupTauxTVAScenario(QMainWindow* window)
{
    // The group is reached through the account: the display's operations, their account, then its
    // group. The account is needed itself, since one of the rates goes into its own set and its
    // sale is changed.
    QLMMainWindowCompteListDisplay* courant = ShowCompteCourant(window);
    auto* group = courant ? dynamic_cast<QLMUserPreferences*>(courant->GetOperationsView().GetCompte().GetGroup())
                          : nullptr;
    Check(group != nullptr, "the account's group");
    if (!courant || !group)
        return;
    // The example company has no rate: the group's two and the account's own one, as their dialogs would add
    // them, and "Facture 2026-001" at the account's rate, as its entry dialog would leave it.
    QLMCompte& compte = courant->GetOperationsView().GetCompte();
    // The rates are put in before the display is opened, so its list finds them when it loads. The
    // second one is used by no operation and serves for the empty list at the end.
    AddVATRate(*group->GetTauxTVASet(), "Taux normal", 20);
    AddVATRate(*group->GetTauxTVASet(), "Taux réduit", 5.5);
    // The account's rate sits in a set of its own, with an id given there, and differs from the
    // group's by its small "t". The sale is later found under the group's "Taux normal", which
    // shows that the difference of case does not keep the two rates apart.
    const ResID own = AddVATRate(*compte.GetTauxTVASet(), "taux normal", 20);
    // The sale refers to the account's id and not to the group's. Zero is the result that says no
    // sale took the rate; the selection of "Taux normal" below would then list nothing.
    Check(GiveTheSaleItsRate(compte, own) != 0, "\"Facture 2026-001\" takes the account's rate");

    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays, "the group's displays list");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "Taux de TVA", "Paramètres du groupe");
    Check(clicked && front->GetDisplayId() == 3001,
          QStringLiteral("\"Taux de TVA\" shows display 3001 (%1)").arg(front->GetDisplayId()));
    auto* rates = dynamic_cast<QLMMainWindowGroupeTauxTVADisplay*>(front->GetDisplay());
    if (!rates)
        return;
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    // Gives an empty string when there is no display or when the lower pane holds something other
    // than a message. Comparing it with the help text thus also says which kind of pane is shown.
    auto shownHelp = [](QLMMainWindowDisplay* display) {
        auto* message = display ? dynamic_cast<QLMMainWindowMessageSubDisplay*>(display->GetSubDisplay()) : nullptr;
        return message ? QString::fromStdString(message->GetText()) : QString();
    };
    QStringList names;
    // Both are item indexes as SelectIndexes wants them, not lines, with 0 for a rate that the
    // list does not hold.
    uint32_t normal = 0, reduit = 0;
    for (uint32_t line = 1; line <= rates->CountLinesLoaded(); ++line) {
        Str255 name;
        rates->CPDataViewer::GetCellText(int32_t(line), 1, name);
        names << QString::fromStdString(CPPStringToUTF8String(name));
        if (names.last() == QStringLiteral("Taux normal"))
            normal = rates->GetIndexAtLine(line);
        if (names.last() == QStringLiteral("Taux réduit"))
            reduit = rates->GetIndexAtLine(line);
    }
    Check(normal != 0 && reduit != 0, QStringLiteral("the list holds both rates (%1)").arg(names.join(u',')));
    Check(shownHelp(rates) == help, QStringLiteral("the help line below the list (%1)").arg(shownHelp(rates)));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Taux de TVA")),
          QStringLiteral("the menu \"Taux de TVA\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-taux-tva"));
    // Reads the lower pane as text, one entry per operation. A pane of another kind gives the
    // entry "no detail" instead of an empty list: the last check of this scenario expects an empty
    // list, and with the help line still below it would pass for the wrong reason.
    const auto shownRows = [&] {
        QStringList rows;
        auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(rates->GetSubDisplay());
        if (!detail)
            return QStringList{QStringLiteral("no detail")};
        // The items are counted from 1. An item holds the account and the number of the operation,
        // not its text, so each operation is read from its account.
        for (uint32_t i = 1; i <= detail->GetItems().GetCount(); ++i) {
            DetailItem item;
            detail->GetItems().GetItem(i, &item);
            Operation op;
            // An item without an account has nothing to read from and is passed over; it would
            // otherwise lead through a null pointer.
            if (!item.compte)
                continue;
            item.compte->ReadOperation(item.operation, op);
            // The label is stored in Mac Roman and is converted before it becomes a Qt string. The
            // amount is written in its shortest form, hence "Facture 2026-001 1200" in the
            // expectations and not "1200.00".
            rows << QStringLiteral("%1 %2").arg(
                        QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle))))
                        .arg(item.amount);
        }
        return rows;
    };
    CPDataItemArray selected;
    selected.AddItem(normal);
    rates->SelectIndexes(selected);
    // Waits for the exact list, not for a list of some length, because the pane may for a moment
    // still hold the help line, which reads as "no detail".
    WaitFor([&] { return shownRows() == QStringList{QStringLiteral("Facture 2026-001 1200")}; },
            QStringLiteral("\"Facture 2026-001\" below"));
    const QStringList atNormal = shownRows();
    Check(atNormal == QStringList{QStringLiteral("Facture 2026-001 1200")},
          QStringLiteral("\"Taux normal\" lists \"Facture 2026-001\" at 1200 (%1)").arg(atNormal.join(u',')));
    Shot(window, QStringLiteral("groupe-taux-tva-normal"));

    // "Détail": the rate's operations in a window of their own.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    // The window is made the active one before its menu is read, since the state of a command such
    // as "Détail" depends on what is in front. The widgets present were noted earlier, so the new
    // window can be told from them.
    ActivateWindow(window);
    QAction* command = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Détail"));
    Check(command && command->isEnabled(), "\"Détail\" of \"Édition\" is enabled");
    if (command && command->isEnabled())
        command->trigger();
    // Lists the titles of windows that are visible, were not there before and have a title.
    // Comparing the widgets themselves, and not their number, lets the scenario name the new
    // window and picture it.
    const auto openedNow = [&before] {
        QStringList titles;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top) && !top->windowTitle().isEmpty())
                titles << top->windowTitle();
        return titles;
    };
    WaitFor([&] { return !openedNow().isEmpty(); }, QStringLiteral("the rate's window"));
    // The first window ends the wait above, but a second could still follow. Once the titles no
    // longer change, the check for exactly one window means something.
    WaitSettled([&] { return openedNow().join(u'|'); }, QStringLiteral("the windows opened, still"));
    const QStringList opened = openedNow();
    Check(opened.size() == 1 && opened.front().contains(QStringLiteral("Taux normal")),
          QStringLiteral("\"Détail\" opens one window of \"Taux normal\" (%1)").arg(opened.join(u'|')));
    // The title is not tested here, so a new window without one is pictured too.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !before.contains(top))
            Shot(top, QStringLiteral("groupe-taux-tva-detail"));
    // The detail's window took the front; the main one is brought back before the selection
    // changes again.
    ActivateWindow(window);

    CPDataItemArray unused;
    // The rate at 5.5 is given to no operation here. The expected answer is an operations list
    // with nothing in it, which shownRows keeps apart from the help line.
    unused.AddItem(reduit);
    rates->SelectIndexes(unused);
    WaitFor([&] { return shownRows().isEmpty(); }, QStringLiteral("the unused rate's empty list"));
    Check(shownRows().isEmpty(), QStringLiteral("an unused rate lists nothing (%1)").arg(shownRows().join(u',')));
}

// "Liste des comptes" with its lower pane shown: the group's summary (months,
// balances, outstanding amounts) drawn there; a click on the header's year
// area shows N-1, "<" and ">" move the fiscal-year end a month at a time and
// the months follow; then at 1024 x 768 by keys alone, Tab onto its tabs and
// arrows, each scrolled into view, Space and Return pressing them, the keys
// kept on the arrow pressed while the window builds the display again; the
// divider above it moved by F8 and the arrows, Escape putting it back.
void SyntheseScenario(QMainWindow* window)
{
    // The scenario has three parts that build on each other: the mouse on the wide page, the keys
    // on the narrowed page, then the divider. The end of the fiscal year is moved and brought back
    // within each part, so the next one starts from the same month.
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
    Check(display && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    if (!display)
        return;
    // Whether the lower pane is open depends on the state the window was left in, so it is opened
    // only when it is closed. The wait covers a pane that appears later than the call.
    if (!display->IsLowerPaneVisible()) {
        display->SetLowerPaneVisible(true);
        WaitFor([display] { return display->IsLowerPaneVisible(); }, QStringLiteral("the lower pane shown"));
    }
    // The page is 984 wide: without the sidebar the year area at its right is on the screen.
    front->DoCommand(kQLMHideLeftViewCommand);
    WaitSettled([window] { return State(window); }, QStringLiteral("the sidebar hidden, still"));
    // The window builds the display again when the year's end changes: the summary is looked for each time.
    const auto summaryNow = [front]() -> QLMMainWindowSyntheseDisplay* {
        // Null comes back at whichever stage is missing: another display in front, or another kind
        // of pane below it. Callers test the result, because for a moment during the rebuilding
        // there may be no summary.
        auto* shown = dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay());
        return shown ? dynamic_cast<QLMMainWindowSyntheseDisplay*>(shown->GetSubDisplay()) : nullptr;
    };
    const auto pageNow = [&summaryNow]() -> QWidget* {
        // Goes from the summary to the widget that receives mouse and keys. The widget belongs to
        // the present display, so it has to be asked for again after a rebuilding, like the
        // summary.
        QLMMainWindowSyntheseDisplay* summary = summaryNow();
        return summary ? PaneWidget(summary->GetView()) : nullptr;
    };
    // These two pointers hold until the year's end moves for the first time. The lambda "click"
    // renews the summary after that, and the page is asked for again before the part done by keys.
    QLMMainWindowSyntheseDisplay* summary = summaryNow();
    QWidget* page = pageNow();
    Check(summary && page && page->isVisible(),
          QStringLiteral("the lower pane shows the summary (kind %1)").arg(display->GetSubDisplayKind()));
    if (!page)
        return;
    // update() only schedules a painting, and the summary computes its figures for that painting.
    // IsValid therefore turns true some time later, and GetData must not be read before.
    page->update();
    WaitFor([summary] { return summary->IsValid(); }, QStringLiteral("the summary drawn"));
    Check(summary->IsValid(), "the summary was computed for its drawing");
    QLMUserPreferences& group = summary->GetGroup();
    // Reads the preference anew at each call and returns the date on which the fiscal year ends.
    // It is the reference that the summary's months are compared with, independent of the display.
    const auto end = [&group] {
        QLMUserImmosPrefs immos;
        group.GetImmosPrefs(immos);
        return immos.Get(QLMUserImmosPrefs::finExercice);
    };
    SyntheseData data;
    summary->GetData(data);
    // The summary covers twelve months, so the first is the one that follows the last. An end in
    // December gives 12 % 12 + 1 = 1, January to December; an end in March gives 3 % 12 + 1 = 4,
    // April to March.
    Check(data.lastMonth == uint16_t(CPGetMonth(end())) && data.firstMonth == data.lastMonth % 12 + 1,
          QStringLiteral("the months run from %1 to %2").arg(data.firstMonth).arg(data.lastMonth));
    std::printf("note: the summary's page is %d x %d, bank %.2f, real %.2f, outstanding clients %.2f\n", page->width(),
                page->height(), data.liquidites.pointe + data.especes.pointe, data.liquidites.engage + data.especes.engage,
                data.encoursClients);
    Shot(window, QStringLiteral("summary-n"));

    // The point clicked is 900 across, or 10 pixels inside the right edge on a narrower page: 984
    // wide gives 900, 800 wide gives 790. The check after it makes sure that this point is not
    // left of the year area, as the click would then land elsewhere.
    const int yearH = std::min(page->width() - 10, 900);
    Check(yearH >= summary->GetView()->GetYearArea().left,
          QStringLiteral("the year area is on screen (%1)").arg(page->width()));
    // The click goes to the page's widget in its own coordinates. The same point is used for going
    // to N-1 and for coming back, so one area has to act as a switch.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(yearH, 40));
    WaitFor([summary] { return !summary->GetView()->ShowsN(); }, QStringLiteral("N-1 shown"));
    Check(!summary->GetView()->ShowsN(), "a click on the year area shows N-1");
    Shot(window, QStringLiteral("summary-n-1"));
    // Two clicks on one point in quick succession would be taken for a double-click; the pause
    // makes the second a click of its own.
    WaitOutDoubleClick();
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(yearH, 40));
    WaitFor([summary] { return summary->GetView()->ShowsN(); }, QStringLiteral("N shown again"));
    Check(summary->GetView()->ShowsN(), "a second click shows N again");

    // A month back three times, then forward three times: the end and the months follow.
    const int16_t startMonth = CPGetMonth(end());
    // The window builds the display again, and the summary its data, once the year's end moved.
    const auto click = [&](int h, const char* what) {
        // The page is looked up inside the lambda because the click before may have replaced the
        // widget; a pointer kept from outside could lead to one that is gone.
        QWidget* now = pageNow();
        Check(now != nullptr, QStringLiteral("the summary is there for %1").arg(QString::fromUtf8(what)));
        // The month is noted before the click, so that the wait can tell a move from no move. It
        // is compared as a month alone, which is enough for steps of one month.
        const int16_t was = CPGetMonth(end());
        WaitOutDoubleClick();
        if (now)
            QTest::mouseClick(now, Qt::LeftButton, Qt::NoModifier, QPoint(h, 88));
        // Two things are awaited: the preference has left its old month, and the data of the
        // summary has caught up with it. With the first alone, the figures read below could still
        // be those of the display before its rebuilding.
        WaitFor([&] {
            QLMMainWindowSyntheseDisplay* shown = summaryNow();
            SyntheseData moved;
            if (shown)
                shown->GetData(moved);
            return shown && CPGetMonth(end()) != was && moved.lastMonth == uint16_t(CPGetMonth(end()));
        }, QStringLiteral("the year's end moved by %1 and the months following").arg(QString::fromUtf8(what)));
        // The outer variables are captured by reference, and this is where they are renewed. The
        // checks after each call read "summary" and "data" and would otherwise look at the former
        // display.
        summary = summaryNow();
        if (summary)
            summary->GetData(data);
    };
    for (int step = 1; step <= 3; ++step) {
        // Both arrows stand at height 88 of the page, "<" at 42 across and ">" at 57, so the
        // position across is the only thing that differs between them.
        click(42, "\"<\"");
        // Counts back with a turn at January. Adding 11 before the remainder keeps the number
        // positive, and the final + 1 brings it back to 1..12: from December, step 1 gives (12 - 1
        // + 11) % 12 + 1 = 11; from February, step 3 gives (2 - 3 + 11) % 12 + 1 = 11, November.
        const int16_t expected = int16_t((startMonth - step + 11) % 12 + 1);
        Check(summary && CPGetMonth(end()) == expected && data.lastMonth == uint16_t(expected),
              QStringLiteral("\"<\" ends the year in month %1 (%2, the months end in %3)")
                  .arg(expected)
                  .arg(CPGetMonth(end()))
                  .arg(data.lastMonth));
    }
    Shot(window, QStringLiteral("summary-back"));
    // The steps forward are judged together at the end: as many as there were back must return to
    // the month noted at the start, across a change of year too.
    for (int step = 1; step <= 3; ++step)
        click(57, "\">\"");
    Check(summary && CPGetMonth(end()) == startMonth && data.lastMonth == uint16_t(startMonth),
          QStringLiteral("\">\" three times brings the end back to month %1 (%2)").arg(startMonth).arg(CPGetMonth(end())));
    Shot(window, QStringLiteral("summary-forward"));

    // By keys alone, the sidebar back and the page wider than its pane: Tab reaches the page's tabs and arrows,
    // each scrolled into view as the keys come onto it and read as focused, Space and Return press them.
    front->DoCommand(kQLMShowLeftViewCommand);
    // The smaller window and the sidebar together make the pane narrower than the page. The page
    // is fetched again afterwards, since the clicks have replaced it.
    window->resize(1024, 768);
    WaitSettled([window] { return State(window); }, QStringLiteral("the sidebar shown, still"));
    page = pageNow();
    // The visible region is the part of the page that its scroller lets through. It has to be
    // smaller than the page: if the page fitted whole, "scrolled into view" would hold without
    // scrolling and prove nothing.
    const int paneWidth = page ? page->visibleRegion().boundingRect().width() : 0;
    Check(paneWidth > 0 && paneWidth < QLMProUserSyntheseView::kPageWidth,
          QStringLiteral("the pane is narrower than the page (%1)").arg(paneWidth));
    // Gives the number of the control on the page that has the keys, 0 when the page does not have
    // the focus. In the order of Tab they are 1 "Exercice N", 2 "Exercice N-1", 3 the back arrow
    // and 4 the forward arrow.
    const auto keysOn = [&summaryNow, &pageNow] {
        QLMMainWindowSyntheseDisplay* shown = summaryNow();
        QWidget* now = pageNow();
        return shown && now && now->hasFocus() ? int(shown->GetView()->GetKeysControl()) : 0;
    };
    // The control the keys are on, as a reader places it, shows whole in the page's pane.
    const auto shows = [&pageNow] {
        // Asks the accessibility interface for the focused child, so the place tested is the one a
        // screen reader would be told, not one computed by the page itself.
        QWidget* now = pageNow();
        QAccessibleInterface* reader = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
        QAccessibleInterface* control = reader ? reader->focusChild() : nullptr;
        QWidget* clip = now;
        // Climbs from the page to the scroller that holds it. If none is found the visible
        // rectangle stays empty, contains() is false and the check fails.
        while (clip && !qobject_cast<QAbstractScrollArea*>(clip))
            clip = clip->parentWidget();
        QWidget* port = clip ? static_cast<QAbstractScrollArea*>(clip)->viewport() : nullptr;
        // The accessible rectangle is in screen coordinates, so the viewport is brought into the
        // same ones. contains() wants the control wholly inside; one cut by the edge of the pane
        // does not count as shown.
        const QRect seen = port ? QRect(port->mapToGlobal(QPoint(0, 0)), port->size()) : QRect();
        return control && control != reader && seen.contains(control->rect());
    };
    const auto heard = [&](const QString& step) {
        QString seen;
        QStringList names;
        const QString fault = FocusFault(pageNow(), seen, names);
        Check(fault.isEmpty(), QStringLiteral("%1: read as focused (%2; %3)").arg(step, fault, names.join(u'|')));
    };
    // The clicks left the keys on the page: Tab takes them round to it again.
    WaitFor(Road::PressUntil(QStringLiteral("Tab"), [&] { return keysOn() == 0; }, 10),
            QStringLiteral("Tab out of the page"));
    // The focus has just been seen to leave the page, so reaching control 1 means that Tab entered
    // from outside. This wait is given a longer limit than the usual one, as the keys have to go
    // round the window's other controls.
    WaitFor(Road::PressUntil(QStringLiteral("Tab"), [&] { return keysOn() == 1; }, 60),
            QStringLiteral("Tab onto \"Exercice N\""), 40000);
    Check(keysOn() == 1 && shows(), QStringLiteral("Tab stops on \"Exercice N\", scrolled into view (%1)").arg(keysOn()));
    heard(QStringLiteral("\"Exercice N\""));
    Shot(window, QStringLiteral("summary-keys-n"));
    // Tab is sent alone and awaited before Space. A Space that came too early would press
    // "Exercice N", which changes nothing, and the wait for N-1 would run in vain.
    Keys({QStringLiteral("Tab")});
    WaitFor([&] { return keysOn() == 2; }, QStringLiteral("Tab onto \"Exercice N-1\""));
    Keys({QStringLiteral("space")});
    // The summary is asked for twice in the condition because it is looked up anew each time and
    // may be null in between.
    WaitFor([&] { return summaryNow() && !summaryNow()->GetView()->ShowsN(); }, QStringLiteral("N-1 by Space"));
    Check(summaryNow() && !summaryNow()->GetView()->ShowsN() && shows(), "Space on \"Exercice N-1\" shows N-1");
    Keys({QStringLiteral("Tab")});
    WaitFor([&] { return keysOn() == 3; }, QStringLiteral("Tab onto the back arrow"));
    Check(keysOn() == 3 && shows(), QStringLiteral("Tab stops on the back arrow, scrolled into view (%1)").arg(keysOn()));
    heard(QStringLiteral("the back arrow"));
    Shot(window, QStringLiteral("summary-keys-back"));
    // Noted before Return, as the reference for both directions: the back arrow has to leave this
    // month and the forward arrow has to return to it.
    const int16_t before = CPGetMonth(end());
    Keys({QStringLiteral("Return")});
    WaitFor([&] { return CPGetMonth(end()) != before; }, QStringLiteral("the end moved back by Return"));
    // The month before, with the turn at January: 1 gives 11 % 12 + 1 = 12, and 12 gives 22 % 12 +
    // 1 = 11. It is the same sum as for the clicks, with a step of 1.
    Check(CPGetMonth(end()) == (before + 10) % 12 + 1,
          QStringLiteral("Return on the back arrow ends the year a month earlier (%1 from %2)").arg(CPGetMonth(end())).arg(before));
    // The window builds the page again: the keys stay on the arrow they pressed.
    WaitFor([&] { return keysOn() == 3; }, QStringLiteral("the keys back on the back arrow"));
    // The widget that had the focus was replaced when the end moved. Finding the new page on
    // control 3 shows that the focus and the control were both carried over; without that, a user
    // of the keys would have to Tab back after each month.
    Check(keysOn() == 3, QStringLiteral("the keys stay on the back arrow (%1)").arg(keysOn()));
    // Tab goes from the back arrow to the forward one, and Return presses it. This undoes the step
    // back, so the divider's part starts from the month found at the beginning.
    Keys({QStringLiteral("Tab"), QStringLiteral("Return")});
    WaitFor([&] { return CPGetMonth(end()) == before; }, QStringLiteral("the end forward again"));
    Check(CPGetMonth(end()) == before, QStringLiteral("Return on the forward arrow brings the end back (%1)").arg(CPGetMonth(end())));

    // The divider above the page by keys: F8 gives it the keys, Down moves it, Return gives them back to the page;
    // F8 again, Up, then Escape puts it back where F8 found it.
    WaitFor([&] { return keysOn() == 4; }, QStringLiteral("the keys on the forward arrow"));
    // The divider's position is read from the height of the scroller around the page: lowering the
    // divider takes from this height what it gives to the list above. 0 means that no page or no
    // scroller was found.
    const auto paneHeight = [&pageNow] {
        QWidget* clip = pageNow();
        while (clip && !qobject_cast<QAbstractScrollArea*>(clip))
            clip = clip->parentWidget();
        return clip ? clip->height() : 0;
    };
    // Decides by the type of the widget that has the focus. With no focus at all the cast receives
    // null and gives null, so the answer is false.
    const auto onDivider = [] { return dynamic_cast<CocoaSplitView*>(QApplication::focusWidget()) != nullptr; };
    const int tall = paneHeight();
    Keys({QStringLiteral("F8")});
    WaitFor(onDivider, QStringLiteral("the divider given the keys"));
    Check(onDivider(), "F8 gives the divider above the page the keys");
    if (QWidget* divider = QApplication::focusWidget(); divider && onDivider())
        Check(divider->accessibleName() == QStringLiteral("Séparateur"),
              QStringLiteral("the divider reads as \"Séparateur\" (%1)").arg(divider->accessibleName()));
    // Three presses make 30 points, 10 a press: a pane 300 high must come down to 270. The exact
    // height is awaited because a value in between would only show that some of the keys had
    // arrived.
    Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
    WaitFor([&] { return paneHeight() == tall - 30; }, QStringLiteral("the divider 30 points down"));
    Check(paneHeight() == tall - 30, QStringLiteral("Down three times moves the divider 30 points (%1 from %2)").arg(paneHeight()).arg(tall));
    Shot(window, QStringLiteral("summary-divider"));
    // Return has two effects to check: the divider stays where it was moved, and the focus goes
    // back to control 4, where it was before F8, not merely to the page.
    Keys({QStringLiteral("Return")});
    WaitFor([&] { return keysOn() == 4; }, QStringLiteral("the keys back on the page"));
    Check(keysOn() == 4 && paneHeight() == tall - 30, "Return leaves the divider there and the keys back where they were");
    // Up raises the divider by a step, which Escape must take back. The height expected is again
    // tall - 30, the one F8 found, and not "tall": Escape undoes the present move and leaves the
    // one confirmed with Return.
    Keys({QStringLiteral("F8"), QStringLiteral("Up"), QStringLiteral("Escape")});
    WaitFor([&] { return keysOn() == 4; }, QStringLiteral("the keys back after Escape"));
    Check(keysOn() == 4 && paneHeight() == tall - 30,
          QStringLiteral("Escape puts the divider back where F8 found it (%1)").arg(paneHeight()));
}

// "Courbe de trésorerie" of the group shown first after the start, no account
// opened yet: the accounts it sums are opened and the header states the
// group's balances, those of its accounts list; the curve fills its scroller
// beside the rule, its axis steps tall enough for their labels.
void GroupTresorStartScenario(QMainWindow* window)
{
    // No account is clicked first, unlike in the next scenario. The opening of the accounts is the
    // thing tested here, and visiting one beforehand would do part of that work.
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) && displays && front &&
              ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 1005,
          QStringLiteral("\"Courbe de trésorerie\" of the group shows display 1005 (%1)")
              .arg(front ? front->GetDisplayId() : 0));
    auto* treso = front ? dynamic_cast<QLMMainWindowUserTresoDisplay*>(front->GetDisplay()) : nullptr;
    if (!treso)
        return;
    // The texts in the program's own encoding, one a balance.
    const auto headerNow = [treso] {
        // The parts are joined without a separator, so a search for one balance works whichever
        // part holds it. They pass through a Pascal string because the conversion to UTF-8 takes
        // that form.
        QString text;
        for (const std::string& part : treso->GetHeader().GetTexts()) {
            Str255 pascal;
            CPSetPString(pascal, part);
            text += QString::fromStdString(CPPStringToUTF8String(pascal));
        }
        return text;
    };
    // The accounts it sums are opened, and the curve laid out in its scroller, on the display's own time.
    WaitFor([&] { return headerNow().contains(QStringLiteral("Solde final : 3992,00")); }, QStringLiteral("the header's balances"));
    // Three values are watched as one text: the header, the width of the curve and the width of
    // the viewport. The header alone is not enough, since the curve may be laid out again after
    // the balances have arrived.
    WaitSettled([&] {
        auto* scroller = qobject_cast<QScrollArea*>(PaneWidget(treso->GetChart().GetScrollerView()));
        return QStringLiteral("%1 %2 %3").arg(headerNow()).arg(treso->GetScale().width).arg(
            scroller ? scroller->viewport()->width() : 0);
    }, QStringLiteral("the curve laid out, still"));
    const QString header = headerNow();
    // The figures are those of "Solde global" in the accounts list: 3144,50 in the bank, 3992,00
    // real and final. They include "Caisse" as well as "Compte courant", so an account left closed
    // would show here as a smaller sum.
    Check(header.contains(QStringLiteral("Solde en banque : 3144,50")) &&
              header.contains(QStringLiteral("Solde réel : 3992,00")) &&
              header.contains(QStringLiteral("Solde final : 3992,00")),
          QStringLiteral("the header states the group's balances (%1)").arg(header));
    // The curve beside the rule takes the scroller's whole width and height, no scroll bar shown.
    auto* area = qobject_cast<QScrollArea*>(PaneWidget(treso->GetChart().GetScrollerView()));
    const QLMTresorCurveScale& scale = treso->GetScale();
    // A maximum of 0 means that a bar has nothing to scroll. The other terms exclude a curve too
    // small: its width plus 80 for the rule beside it has to reach the viewport's width, less 2
    // pixels of tolerance. For a viewport of 900 the curve needs at least 818.
    Check(area && area->horizontalScrollBar()->maximum() == 0 && area->verticalScrollBar()->maximum() == 0 &&
              scale.width + 80 >= area->viewport()->width() - 2 && scale.height >= area->viewport()->height() - 2,
          QStringLiteral("the curve fills its scroller (%1 x %2 beside the rule in %3 x %4)")
              .arg(scale.width)
              .arg(scale.height)
              .arg(area ? area->viewport()->width() : 0)
              .arg(area ? area->viewport()->height() : 0));
    const QLMTresorGraduation graduation = treso->MakePainter().ComputeGraduation();
    // The height of a step is the distance between two labels of the axis; below 20 pixels they
    // would run into each other.
    Check(graduation.stepHeight >= 20,
          QStringLiteral("an axis step is %1 pixels high, room for its label").arg(graduation.stepHeight));
    Shot(window, QStringLiteral("group-treasury-start"));
}

// "Courbe de trésorerie" of the group: the curves with the help text below on
// two lines, then a shift-click range whose operations replace it, with "Détail".
void GroupTresorScenario(QMainWindow* window)
{
    // "Compte courant" opened first: the group's totals take the open accounts.
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 1005,
          QStringLiteral("\"Courbe de trésorerie\" shows display 1005 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* treso = front ? dynamic_cast<QLMMainWindowUserTresoDisplay*>(front->GetDisplay()) : nullptr;
    if (!treso)
        return;
    QLMMainWindowMessageSubDisplay* help = treso->GetHelpSubDisplay();
    // The carriage return is the line break inside the program's texts, so finding one is how the
    // text is known to have two lines. It is also compared with HelpText() to rule out another
    // message.
    Check(help && help->GetText() == QLMMainWindowUserTresoDisplay::HelpText() && help->GetText().find('\r') != std::string::npos &&
              help->GetMessageView().IsVisible(),
          "the lower pane shows the help text on two lines");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Trésorerie globale")),
          QStringLiteral("the menu \"Trésorerie globale\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    // A reference and not a copy: later lines read the scale through it again, its start for the
    // dates and its step for the scroll bars.
    const QLMTresorCurveScale& scale = treso->GetScale();
    Check(scale.step > 0 && scale.top > 0 && treso->GetChart().GetContentWidth() > 300,
          QStringLiteral("the chart has its scale (%1 .. %2, step %3)").arg(scale.bottom).arg(scale.top).arg(scale.step));
    Shot(window, QStringLiteral("group-treasury"));
    QWidget* chart = PaneWidget(&treso->GetChart());
    if (!chart)
        return;
    // Turns a day and a month into a point on the chart, at a fixed height of 60. The year comes
    // from the start of the scale, so no year is written here: with a scale that starts in 2026,
    // at(28, 11) is the column of 28 November 2026.
    const auto at = [&](int16_t day, int16_t month) {
        return QPoint(treso->ColumnOfDate(CPMakeDate(day, month, CPGetYear(scale.start))), 60);
    };
    // -1 says that the pane holds no operations list, 0 that it holds an empty one. A day without
    // operations can thus be told from the help text.
    const auto rows = [treso] {
        QLMMainWindowDetailSubDisplay* detail = treso->GetDetailSubDisplay();
        return detail ? int(detail->CountRows()) : -1;
    };
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, at(2, 1));
    // The day's operations, or none, below: what the pane holds, still.
    WaitSettled([&] { return QString::number(rows()) + QString::number(treso->GetHelpSubDisplay() != nullptr); },
                QStringLiteral("the first day's pane, still"));
    WaitOutDoubleClick();
    // With Shift the selection is extended from the day clicked before, 2 January, to 28 November.
    // The first click must have been dealt with by now, or there would be no start for the range.
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, at(28, 11));
    // Three changes have to come together: operations in the list, the help text gone and the
    // header in two parts. Any one of them could be seen while the others are still on their way.
    WaitFor([&] { return rows() > 0 && !treso->GetHelpSubDisplay() && treso->GetHeader().GetTexts().size() == 2; },
            QStringLiteral("the range's operations below and its statistics"));
    CPDate from = 0, to = 0;
    const bool range = treso->GetSelectionDates(from, to);
    Check(range && rows() > 0 && !treso->GetHelpSubDisplay(),
          QStringLiteral("a shift-clicked range lists its operations below (%1 rows)").arg(rows()));
    Check(treso->GetHeader().GetTexts().size() == 2, "the header states the range's statistics");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("group-treasury-detail"));
    // The scroll bars' arrows step one day across and one axis step up and down.
    auto* area = qobject_cast<QScrollArea*>(PaneWidget(treso->GetChart().GetScrollerView()));
    // The width of a day is a fraction of pixels while a scroll bar counts whole ones, so it is
    // rounded as the bar's step is expected to be.
    const int dayStep = int(std::lround(treso->GetDayWidth()));
    // The axis step is a value in money; times the vertical scale it becomes pixels. The check
    // takes at least 1, since a height that rounds to 0 would leave an arrow without effect.
    const int axisStep = int(std::lround(scale.step * scale.verticalScale));
    Check(area && area->horizontalScrollBar()->singleStep() == dayStep &&
              area->verticalScrollBar()->singleStep() == std::max(axisStep, 1),
          QStringLiteral("the chart's scroll steps are %1 and %2 pixels (%3, %4)")
              .arg(dayStep)
              .arg(axisStep)
              .arg(area ? area->horizontalScrollBar()->singleStep() : 0)
              .arg(area ? area->verticalScrollBar()->singleStep() : 0));
    if (area) {
        const int before = area->horizontalScrollBar()->value();
        // The action is the one that a click on the bar's arrow triggers, so the scrolling itself
        // is tested and not only the number set for it.
        area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // A bar near its end stops at its maximum and moves less than a day, so reaching the
        // maximum is accepted too. The value was read before the action for this difference.
        Check(area->horizontalScrollBar()->value() - before == dayStep ||
                  area->horizontalScrollBar()->value() == area->horizontalScrollBar()->maximum(),
              QStringLiteral("the arrow scrolls the curve by a day (%1 to %2)").arg(before).arg(area->horizontalScrollBar()->value()));
    }

    // "Portefeuille": the example group holds no securities, the total row alone and the help text below.
    Check(ClickRow(*displays, "Portefeuille") && front->GetDisplayId() == 1600,
          QStringLiteral("\"Portefeuille\" shows display 1600 (%1)").arg(front->GetDisplayId()));
    auto* titres = dynamic_cast<QLMMainWindowGroupePortefeuilleDisplay*>(front->GetDisplay());
    if (!titres)
        return;
    // The total is not counted among the rows: none at all together with a total is the expected
    // state of a group without securities.
    Check(titres->GetRows().CountItems() == 0 && titres->GetRows().HasTotal(), "the portfolio has the total row alone");
    QLMMainWindowMessageSubDisplay* quoteHelp = titres->GetHelpSubDisplay();
    Check(quoteHelp && quoteHelp->GetText() == QLMMainWindowGroupePortefeuilleDisplay::HelpText(),
          "the portfolio's lower pane shows its help text");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Portefeuille global")),
          QStringLiteral("the menu \"Portefeuille global\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    QAction* quotes = MenuItem(window, QStringLiteral("Portefeuille global"), QStringLiteral("Actualiser les cours"));
    // The item must exist and be off. Testing only that it is not enabled would say nothing about
    // an item missing from the menu.
    Check(quotes && !quotes->isEnabled(), "\"Actualiser les cours par Internet…\" is off without a security");
    Shot(window, QStringLiteral("group-portfolio"));
}

// "Clients" then its bar's "Suivi par mois": the clients by month with the
// standard strip and menu "Suivi"; Ctrl-6 shows expenses and receipts apart,
// "Suivi" > "TTC" takes the amounts with VAT and says so in the title.
void TiersParMoisScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Clients"),
          QStringLiteral("\"Clients\" shows a clients' display (%1)").arg(front ? front->GetDisplayId() : 0));
    // The bar is built after the click on "Clients", so its button is searched for until it is
    // there and visible. The titles are trimmed because a button may pad its text with blanks.
    WaitFor([window] {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().trimmed() == QStringLiteral("Suivi par mois"))
                return true;
        return false;
    }, QStringLiteral("the bar's \"Suivi par mois\""));
    // The bar's segment, a button of the window.
    QAbstractButton* suivi = nullptr;
    QStringList seen;
    // The loop runs a second time to keep the button itself and to gather the visible titles for
    // the message, which helps when the bar shows something else.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible()) {
            seen << button->text();
            if (button->text().trimmed() == QStringLiteral("Suivi par mois"))
                suivi = button;
        }
    Check(suivi, QStringLiteral("the bar shows \"Suivi par mois\" (%1)").arg(seen.join(u',')));
    if (suivi)
        QTest::mouseClick(suivi, Qt::LeftButton);
    WaitForDisplay(3032, QStringLiteral("the clients by month"));
    // The front window is asked for again after the change of display, and the display is read
    // from it and not from the earlier one, which was replaced.
    front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 3032,
          QStringLiteral("the bar's \"Suivi par mois\" shows display 3032 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* clients = front ? dynamic_cast<QLMMainWindowGroupeClientsParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!clients)
        return;
    const QLMGroupeTableControls& controls = clients->GetControls();
    // These are pointers to the strip's controls; a null one means that the strip was built
    // without it.
    Check(controls.lines && controls.period && controls.currency,
          "the strip holds the lines and period selectors and the currency");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")),
          QStringLiteral("the menu \"Suivi\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    // The months come from the display, so the number of columns is checked against its own
    // period: 12 months make 13 columns, the last being the total.
    const int16_t months = clients->GetMonthCount();
    Check(clients->GetAnalyseColumns().CountItems() == months + 1,
          QStringLiteral("a column a month and \"Total\" (%1)").arg(clients->GetAnalyseColumns().CountItems()));
    // A row a client of the company (the example company has none), then "Total" and "Cumul".
    const int clientCount = clients->GetTiersSet()->CountResources();
    Check(clients->GetAnalyseRows().CountItems() == clientCount,
          QStringLiteral("a row a client of the company (%1 rows, %2 clients)")
              .arg(clients->GetAnalyseRows().CountItems())
              .arg(clientCount));
    Shot(window, QStringLiteral("clients-par-mois"));
    // The shortcut is sent through the window, so the menu's key and its command are tested
    // together. Mode 2 is the one that sets expenses apart from receipts.
    Shortcut(window, Qt::Key_6, Qt::ControlModifier);
    WaitFor([clients] { return clients->GetLineMode() == 2; }, QStringLiteral("the lines' mode 2"));
    Check(clients->GetLineMode() == 2, QStringLiteral("Ctrl-6 shows expenses and receipts (mode %1)").arg(clients->GetLineMode()));
    ActivateWindow(window);
    QAction* ttc = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("TTC"));
    Check(ttc && ttc->isEnabled(), "\"TTC\" of \"Suivi\" is enabled");
    // Triggered only when it is there and enabled. The change is awaited through the display's own
    // flag, since the title is built from the display's state afterwards.
    if (ttc && ttc->isEnabled()) {
        ttc->trigger();
        WaitFor([clients] { return clients->GetDisplayTTC(); }, QStringLiteral("\"TTC\" taken"));
    }
    Str255 title;
    // The cast to a reference keeps the same object and names the base whose GetTitle is wanted.
    // The title is compared by its end because the group's name comes first.
    static_cast<QLMUserTiers&>(*clients).GetTitle(title);
    const QString shown = QString::fromStdString(CPPStringToUTF8String(title));
    Check(clients->GetDisplayTTC() && shown.endsWith(QStringLiteral("(Suivi des clients par mois) - TTC")),
          QStringLiteral("\"TTC\" is taken and titled (%1)").arg(shown));
    Shot(window, QStringLiteral("clients-par-mois-ttc"));
}

// The group selected after "Compte courant", with the client "Dupont SA" (named "DUPONT SA" in the account, id 88
// there) and its cleared "Facture Dupont" of 1 200,00 on 12 February 2026; null when something is missing.
QLMCompte* GroupWithDupont(QMainWindow* window, ResID* client = nullptr)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face)
        return nullptr;
    QLMUserPreferences& group = face->GetGroup();
    // The account has to be open, and to have its own set of third parties, because the client and
    // the operation go into it as well as into the group.
    QLMCompte* courant = OpenGroupCompte(group, "Compte courant");
    Check(courant && courant->GetTiersSet() && group.GetTiersSet(), "\"Compte courant\" is open with its third parties");
    if (!courant || !courant->GetTiersSet() || !group.GetTiersSet())
        return nullptr;
    Str255 name;
    // The braces set the whole record to zero before the type is given, so no stray bytes are
    // written to the sets. Type 1 is a client; the suppliers are type 2, as the statement scenario
    // counts them.
    UserTiers record{};
    record.Set(UserTiers::type, uint8_t(1));
    // The client is written twice under two ids: a new one in the group and 88 in the account. The
    // names differ by their capitals alone, and the lists of the group have to bring the two
    // together in spite of that.
    const ResID id = group.GetTiersSet()->NewUniqueId();
    group.GetTiersSet()->AddResource(id, CPUTF8StringToPString("Dupont SA", name), &record, int32_t(sizeof record));
    // The group's id goes back to a caller that wants it; with the default null it is dropped. The
    // account's id is not returned, and a caller that needs it repeats the 88.
    if (client)
        *client = id;
    const ResID own = 88;
    courant->GetTiersSet()->AddResource(own, CPUTF8StringToPString("DUPONT SA", name), &record, int32_t(sizeof record));
    // The operation refers to the client by the account's id, not by the group's. It is marked as
    // cleared, which later keeps it out of "Encours".
    AddGroupOperation(*courant, CPMakeDate(12, 2, 2026), "Facture Dupont", 1200.0, kOpPointe,
                      [own](Operation& op) { op.Set(Operation::tiers, own); });
    return courant;
}

// "Clients" of the group: the list under its bar with the statement's button, the hint; the client "Dupont SA"
// (the account's "DUPONT SA") lists its operation below with "Solde"; "Répertoires" shows its list alone;
// "Encours" lists the client's planned operation and "Voir dans la Liste" (Cmd-M) its register on it.
void GroupTiersScenario(QMainWindow* window)
{
    QLMCompte* courant = GroupWithDupont(window);
    if (!courant)
        return;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    // Must be the same number as in GroupWithDupont, under which the account knows the client. The
    // operations added further down refer to it, and with another value they would belong to
    // nobody in the list.
    const ResID own = 88;

    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Clients"), "\"Clients\" clicked");
    WaitForDisplay(3030, QStringLiteral("the clients' list"));
    front = QLMMainWindow::GetFrontWindow();
    auto* clients = front ? dynamic_cast<QLMMainWindowGroupeClientsDisplay*>(front->GetDisplay()) : nullptr;
    Check(clients && front->GetDisplayId() == 3030 && front->GetSegmentBar(),
          QStringLiteral("the clients' list under its bar (%1)").arg(front ? front->GetDisplayId() : 0));
    if (!clients)
        return;
    // The visible titles are gathered once, with repetitions, because the count of one of them
    // matters below.
    QStringList seen;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            seen << button->text().trimmed();
    for (const char* title : {"Clients", "Suivi par mois", "Encours", "Extrait de compte"})
        Check(seen.count(QString::fromUtf8(title)) >= 1,
              QStringLiteral("\"%1\" shown (%2)").arg(QString::fromUtf8(title)).arg(seen.join(u',')));
    // The same title stands on a segment of the bar and on a button of the strip, so it has to be
    // seen twice. The loop above accepts one and would not notice that one of the two is missing.
    Check(seen.count(QStringLiteral("Extrait de compte")) == 2, "the strip's \"Extrait de compte\" beside the bar's");
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    auto shownHelp = [clients] {
        auto* message = dynamic_cast<QLMMainWindowMessageSubDisplay*>(clients->GetSubDisplay());
        return message ? QString::fromStdString(message->GetText()) : QString();
    };
    // One line exactly: the client added at the start is the whole list, the example group having
    // had none.
    Check(clients->CountLinesLoaded() == 1 && shownHelp() == help,
          QStringLiteral("one client over the help line (%1, \"%2\")").arg(clients->CountLinesLoaded()).arg(shownHelp()));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Clients")), QStringLiteral("the menu \"Clients\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Envoyer un email…")) && edit.contains(QStringLiteral("Appeler portable")),
          QStringLiteral("\"Édition\" of the clients (%1)").arg(edit.join(u',')));
    Shot(window, QStringLiteral("groupe-clients"));
    // This call counts lines from 0, whereas the data viewer's lines elsewhere in these scenarios
    // count from 1; 0 is the first client.
    clients->GetListPane().SelectOneLine(0);
    WaitFor([clients] { return DetailLabels(clients) == QStringList{QStringLiteral("Facture Dupont")}; },
            QStringLiteral("\"Facture Dupont\" below"));
    const QStringList labels = DetailLabels(clients);
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(clients->GetSubDisplay());
    // Both the rows and the filter are tested: the filter is what decides that the pane shows a
    // running balance.
    Check(labels == QStringList{QStringLiteral("Facture Dupont")} && detail && detail->GetFilter() &&
              detail->GetFilter()->ShowsSolde(),
          QStringLiteral("\"Dupont SA\" lists its operation with \"Solde\" (%1)").arg(labels.join(u',')));
    Shot(window, QStringLiteral("groupe-clients-dupont"));

    const bool directoriesShown = ClickRow(*displays, "Répertoires");
    WaitForDisplay(1910, QStringLiteral("the directories"));
    Check(directoriesShown && front->GetDisplayId() == 1910 && !front->GetSegmentBar(),
          QStringLiteral("\"Répertoires\" shows its list alone (%1)").arg(front->GetDisplayId()));
    auto* directories = dynamic_cast<QLMMainWindowGroupeRepertoiresDisplay*>(front->GetDisplay());
    const QStringList directoriesMenus = MenusAfterEdit(window);
    // "Envoyer un email…" was in the menu for the clients and must be gone here, which shows that
    // "Édition" was rebuilt for this display and not merely kept.
    Check(directories && directoriesMenus.contains(QStringLiteral("Répertoires")) &&
              !MenuItemTexts(window, QStringLiteral("Édition")).contains(QStringLiteral("Envoyer un email…")),
          QStringLiteral("the directories' list, its menu and \"Édition\" from 9201 (%1)").arg(directoriesMenus.join(u',')));
    Shot(window, QStringLiteral("groupe-repertoires"));
    Check(ClickRow(*displays, "Clients") && front->GetDisplayId() == 3030, "\"Clients\" again");
    // "Suivi" > "Tiers…" of the clients by month comes back to the list at the next tick.
    Check(ClickSegment(front, QStringLiteral("Suivi par mois")) && front->GetDisplayId() == 3032, "\"Suivi par mois\"");
    WaitFor([window] { return MenusAfterEdit(window).contains(QStringLiteral("Suivi")); }, QStringLiteral("the menu \"Suivi\""));
    // The command is looked up once "Suivi" is in the bar. It brings up display 3031, not the 3030
    // that the tree shows: the clients' list has a number of its own when it is reached from the
    // analysis.
    QAction* tiers = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("Tiers"));
    if (tiers)
        tiers->trigger();
    WaitForDisplay(3031, QStringLiteral("the clients' list from \"Tiers…\""));
    Check(tiers && front->GetDisplayId() == 3031 && front->GetSegmentBar(),
          QStringLiteral("\"Tiers…\" shows the clients' list (%1)").arg(front->GetDisplayId()));

    // "Encours": the planned 500,00 of the client, a committed one not; Cmd-M shows it in its register.
    AddGroupOperation(*courant, CPMakeDate(20, 3, 2026), "Acompte Dupont", 500.0, kOpPrevu,
                      [own](Operation& op) { op.Set(Operation::tiers, own); });
    // A second operation of the same client that differs in its state. It has to stay out of the
    // list: without it, a display that ignored the state would go unnoticed.
    AddGroupOperation(*courant, CPMakeDate(21, 3, 2026), "Engagé Dupont", 300.0, kOpEngage,
                      [own](Operation& op) { op.Set(Operation::tiers, own); });
    Check(ClickSegment(front, QStringLiteral("Encours")) && front->GetDisplayId() == 3033,
          QStringLiteral("the bar's \"Encours\" shows 3033 (%1)").arg(front->GetDisplayId()));
    // The display is there before its operations are, so the wait is for a list with something in
    // it. The cast is repeated each time because the display changes during the wait.
    WaitFor([front] {
        auto* shown = dynamic_cast<QLMMainWindowGroupeEncoursClientsDisplay*>(front->GetDisplay());
        return shown && !ItemLabels(shown->GetItems()).isEmpty();
    }, QStringLiteral("the outstanding operations"));
    auto* encours = dynamic_cast<QLMMainWindowGroupeEncoursClientsDisplay*>(front->GetDisplay());
    // Receives the number of the operation listed, by which it is found again in the register once
    // the display has changed.
    uint32_t acompte = 0;
    const QStringList owed = encours ? ItemLabels(encours->GetItems(), &acompte) : QStringList();
    // The list is compared whole. It leaves out the committed "Engagé Dupont" and also the cleared
    // "Facture Dupont" of the same client.
    Check(owed == QStringList{QStringLiteral("Acompte Dupont")},
          QStringLiteral("\"Encours\" lists the planned operation only (%1)").arg(owed.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")),
          QStringLiteral("the menu \"Détail\" (%1; %2)").arg(MenusAfterEdit(window).join(u',')).arg(MenuItemTexts(window, QStringLiteral("Édition")).join(u',')));
    Shot(window, QStringLiteral("groupe-encours-clients"));
    if (encours && owed.size() == 1) {
        encours->GetListView()->SelectOnly(0);
        // The command follows the selection with a delay, so its state is awaited before it is
        // triggered; a command still off would do nothing.
        WaitFor([window] {
            QAction* shown = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Voir dans la Liste"));
            return shown && shown->isEnabled();
        }, QStringLiteral("\"Voir dans la Liste\" enabled"));
        QAction* voir = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Voir dans la Liste"));
        // Qt::CTRL is the Command key on macOS and Ctrl elsewhere, so one comparison serves for
        // both.
        Check(voir && voir->isEnabled() && voir->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_M),
              QStringLiteral("\"Voir dans la Liste\" (Cmd-M) enabled (%1)").arg(voir ? voir->shortcut().toString() + (voir->isEnabled() ? " on" : " off") : MenuItemTexts(window, QStringLiteral("Édition")).join(u',')));
        if (voir)
            voir->trigger();
        // The register counts as reached when its only selected row is that of the operation. If
        // the operation is not found, "rows" stays empty and differs from the one-entry list {0},
        // so the starting value of "at" can't give a false success.
        WaitFor([&] {
            auto* shown = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
            uint32_t at = 0;
            std::vector<uint32_t> rows;
            if (shown && shown->FindOperationRow(acompte, at))
                shown->GetOperationsView().GetSelectedRows(rows);
            return front->GetDisplayId() == 2001 && rows == std::vector<uint32_t>{at};
        }, QStringLiteral("the register on \"Acompte Dupont\""));
        auto* registre = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
        uint32_t row = 0;
        std::vector<uint32_t> selected;
        if (registre && registre->FindOperationRow(acompte, row))
            registre->GetOperationsView().GetSelectedRows(selected);
        // One row selected, and the right one: a selection that also held a neighbouring operation
        // would fail the comparison.
        Check(front->GetDisplayId() == 2001 && registre && selected == std::vector<uint32_t>{row},
              QStringLiteral("Cmd-M shows the register on the operation (%1, %2 selected)")
                  .arg(front->GetDisplayId())
                  .arg(selected.size()));
        Shot(window, QStringLiteral("groupe-encours-registre"));
    }

}

// "Familles comptables" of "Paramètres du groupe": the families' strip without a sort button, the menu "Familles",
// "Édition" with "Catégories associées", a family's operations below; "Répertoires" showing "Nom" alone; the
// employees' "Suivi par mois" (3055) and its "Suivi" > "Tiers…" back to their list (3054).
void GroupFamillesScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QTreeView* displays = Tree(window, "Affichages");
    if (!face || !displays) {
        Check(false, "the group's displays list");
        return;
    }
    QLMUserPreferences& group = face->GetGroup();
    // The set is taken from the group when it has one at hand and is otherwise looked up by its
    // code. Both can fail, so the pointer is tested again before it is used.
    CPResourceSet* families = group.GetFamiliesSet() ? group.GetFamiliesSet() : group.FindGroupSet(CPFourCC("FCAT"));
    Str255 name;
    // The conversion inside the test also fills "name", which the AddResource below uses. A family
    // of that name is added just once: one that is already there is left as it is.
    if (families && !families->HasNamedResource(CPUTF8StringToPString("Frais généraux", name))) {
        UserCatFamily family;
        InitUserCatFamily(family);
        families->AddResource(families->NewUniqueId(), name, &family, int32_t(sizeof family));
    }
    Check(ClickRow(*displays, "Familles comptables", "Paramètres du groupe"), "\"Familles comptables\" clicked");
    auto* familles = dynamic_cast<QLMMainWindowGroupeFamillesDisplay*>(front->GetDisplay());
    Check(familles && front->GetDisplayId() == 1906 && !front->GetSegmentBar(),
          QStringLiteral("\"Familles comptables\" shows its list alone (%1)").arg(front->GetDisplayId()));
    if (!familles)
        return;
    // The strip's buttons are recognised by their help tags and not by a title, and those that are
    // hidden are left out.
    QStringList tips;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->toolTip().isEmpty())
            tips << button->toolTip();
    for (const char* tip : {"Ajouter une nouvelle famille comptable", "Supprimer une famille comptable",
                            "Modifier une famille comptable", "Présentation d'origine"})
        Check(tips.contains(QString::fromUtf8(tip)), QStringLiteral("the strip's \"%1\"").arg(QString::fromUtf8(tip)));
    // The absence is meaningful only because the four tags above were found: an empty list of tags
    // would satisfy it as well.
    Check(!tips.contains(QStringLiteral("Trier par ordre alphabétique")), "no sort button for the families");
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Familles")), QStringLiteral("the menu \"Familles\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    // One command that belongs here and one that does not: together they tell this display's
    // "Édition" from that of another.
    Check(edit.contains(QStringLiteral("Catégories associées")) && !edit.contains(QStringLiteral("Mettre à jour les comptes…")),
          QStringLiteral("\"Édition\" of the families (%1)").arg(edit.join(u',')));
    auto* hint = dynamic_cast<QLMMainWindowMessageSubDisplay*>(familles->GetSubDisplay());
    Check(hint && hint->GetText() == "Cliquez sur une ligne pour voir les opérations associées.",
          "no family selected: the help line below");
    Shot(window, QStringLiteral("groupe-familles"));
    // Without a line there is nothing to select, and the other branch reports this as a failure,
    // so an empty list can't pass unseen.
    if (familles->CountLinesLoaded() >= 1) {
        familles->GetListPane().SelectOneLine(0);
        // The type of the filter is awaited and not a number of rows, because a family to which no
        // category belongs gives an empty list and would be waited for in vain.
        WaitFor([familles] {
            auto* shown = dynamic_cast<QLMMainWindowDetailSubDisplay*>(familles->GetSubDisplay());
            return shown && dynamic_cast<QLMUserFamilleDetailFilter*>(shown->GetFilter());
        }, QStringLiteral("the family's operations below"));
        auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(familles->GetSubDisplay());
        Check(detail && dynamic_cast<QLMUserFamilleDetailFilter*>(detail->GetFilter()),
              "a family's categories' operations below");
        Shot(window, QStringLiteral("groupe-familles-detail"));
    } else {
        Check(false, "the families list a family");
    }

    Check(ClickRow(*displays, "Répertoires") && front->GetDisplayId() == 1910, "\"Répertoires\" shows 1910");
    auto* directories = dynamic_cast<QLMMainWindowGroupeRepertoiresDisplay*>(front->GetDisplay());
    QStringList shown;
    if (directories) {
        // The header keeps its columns whether they are shown or not, counted from 1. Hidden ones
        // and the sorting column are skipped, which leaves the titles a user sees.
        CPArray_T<CPListHeaderItem>& items = directories->GetList().GetHeader().GetItems();
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            if (item.visible && item.columnId != kCPDataSortColumn)
                shown << QString::fromStdString(CPPStringToUTF8String(item.title));
        }
    }
    Check(shown == QStringList{QStringLiteral("Nom")}, QStringLiteral("the directories show \"Nom\" (%1)").arg(shown.join(u',')));
    Shot(window, QStringLiteral("groupe-repertoires-colonnes"));

    Check(ClickRow(*displays, "Employés") && front->GetDisplayId() == 3053, "\"Employés\" shows 3053");
    // The employees repeat the pattern of the clients: 3053 from the tree, 3055 by month, and 3054
    // for the list reached from "Tiers…". The type of the display is tested with its number.
    const bool byMonth = ClickSegment(front, QStringLiteral("Suivi par mois")) && front->GetDisplayId() == 3055 &&
                         dynamic_cast<QLMMainWindowGroupeEmployesParMoisDisplay*>(front->GetDisplay());
    Check(byMonth, QStringLiteral("the employees' \"Suivi par mois\" shows 3055 (%1)").arg(front->GetDisplayId()));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")),
          QStringLiteral("the menu \"Suivi\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-employes-mois"));
    QAction* tiers = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("Tiers"));
    if (tiers)
        tiers->trigger();
    WaitForDisplay(3054, QStringLiteral("the employees' list from \"Tiers…\""));
    Check(tiers && front->GetDisplayId() == 3054 && front->GetSegmentBar(),
          QStringLiteral("\"Tiers…\" shows the employees' list (%1)").arg(front->GetDisplayId()));
}

// "Clients" of the group, "Dupont SA" selected and the strip's "Extrait de compte" clicked: "Situation Client"
// page 1 under the nine buttons, written to PDF (QLM_PROGRAM_PDF); then the suppliers' "Extrait de compte" of the
// bar, with no supplier handed over, asks "Sélectionnez un fournisseur :" and, cancelled, shows no page.
void GroupStatementScenario(QMainWindow* window)
{
    // The group's id of the client is kept: the statement reports on a third party of the group,
    // so it is compared with this id and not with the account's 88.
    ResID dupont = 0;
    QLMCompte* courant = GroupWithDupont(window, &dupont);
    if (!courant)
        return;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();

    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Clients"), "\"Clients\" clicked");
    WaitForDisplay(3030, QStringLiteral("the clients' list"));
    auto* clients = dynamic_cast<QLMMainWindowGroupeClientsDisplay*>(front->GetDisplay());
    Check(clients && front->GetDisplayId() == 3030,
          QStringLiteral("the clients' list (%1)").arg(front->GetDisplayId()));
    if (!clients)
        return;
    clients->GetListPane().SelectOneLine(0);
    // The strip's button stands below the bar's segment of the same title; it follows the selection at the next
    // idle time.
    const auto stripButton = [window] {
        // Of the visible buttons with this title the one lowest in the window is kept. The heights
        // are brought into the window's coordinates first, since each button's own position is
        // relative to its parent and two parents can't be compared.
        QAbstractButton* lowest = nullptr;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().trimmed() == QStringLiteral("Extrait de compte") &&
                (!lowest || button->mapTo(window, QPoint()).y() > lowest->mapTo(window, QPoint()).y()))
                lowest = button;
        return lowest;
    };
    // Looked up twice in the condition because the button may appear, or be replaced, between two
    // evaluations; until the selection has been taken in, it is there but off.
    WaitFor([&] { return stripButton() && stripButton()->isEnabled(); },
            QStringLiteral("the strip's \"Extrait de compte\" enabled"));
    QAbstractButton* strip = stripButton();
    Check(strip && strip->isEnabled(), "the strip's \"Extrait de compte\" is enabled with a client selected");
    if (!strip)
        return;
    // The dialogs seen so far are counted before the click. An unchanged count afterwards shows
    // that the selected client went straight to the statement.
    const size_t modalsBefore = gModals.size();
    QTest::mouseClick(strip, Qt::LeftButton);
    // A page counted is not yet a page drawn, so the dark points of the preview are awaited as
    // well. A blank sheet would stay at or below 100.
    WaitFor([front] {
        auto* shown = dynamic_cast<QLMMainWindowGroupeCompteClientDisplay*>(front->GetDisplay());
        return shown && static_cast<QLMMainWindowPrintPreviewDisplay&>(*shown).GetPageCount() >= 1 &&
               InkOf(PaneWidget(static_cast<QLMMainWindowPrintPreviewDisplay&>(*shown).GetPreviewView())) > 100;
    }, QStringLiteral("the client's statement drawn"));
    auto* statement = dynamic_cast<QLMMainWindowGroupeCompteClientDisplay*>(front->GetDisplay());
    Check(statement && front->GetDisplayId() == 3034,
          QStringLiteral("\"Extrait de compte\" shows display 3034 (%1)").arg(front->GetDisplayId()));
    Check(gModals.size() == modalsBefore, "without a dialog: the client is handed over");
    if (!statement)
        return;
    QLMMainWindowPrintPreviewDisplay& preview = *statement;
    const std::string title = CPPStringToUTF8String(static_cast<CPPrintPreview&>(preview).GetTitle());
    // The report's own id is compared, which is stronger than the title: the title names the kind
    // of statement and would be the same for another client.
    Check(statement->GetReport().GetTiers() == dupont && title.starts_with("Situation Client"),
          QStringLiteral("\"Situation Client\" of \"Dupont SA\" (%1)").arg(statement->GetReport().GetTiers()));
    Check(preview.GetPageCount() >= 1 && preview.GetCurrentPage() == 1,
          QStringLiteral("its page 1 shows (%1 pages)").arg(preview.GetPageCount()));
    // Counts those that exist and are visible, numbered 0 to 8. A button that was not built and
    // one that is hidden lower the count alike.
    int buttons = 0;
    for (int b = 0; b < 9; ++b)
        if (QWidget* widget = PaneWidget(statement->GetButton(b)); widget && widget->isVisible())
            ++buttons;
    Check(buttons == 9, QStringLiteral("under the nine buttons (%1)").arg(buttons));
    Check(front->GetSegmentBar() && front->GetSegmentBar()->GetSelectedDisplay() == 3034,
          "the bar selects \"Extrait de compte\"");
    const int ink = InkOf(PaneWidget(preview.GetPreviewView()));
    Check(ink > 100, QStringLiteral("the page is drawn, not blank (%1 dark points)").arg(ink));
    Shot(window, QStringLiteral("groupe-situation-client"));
    const QString pdf = Env("QLM_PROGRAM_PDF");
    // The file is written only when the environment names a path; otherwise this step is skipped
    // and the rest is unaffected.
    if (!pdf.isEmpty()) {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(pdf.toStdString(), spec);
        Check(preview.WritePDF(spec), "the statement is written to PDF");
        std::printf("statement pages: %d\n", preview.GetPageCount());
    }

    // The suppliers' bar segment with none handed over: the choice, cancelled by the watcher, leaves no page.
    Check(ClickRow(*displays, "Fournisseurs"), "\"Fournisseurs\" clicked");
    WaitFor([front] { return front->GetSegmentBar() && front->GetDisplay(); }, QStringLiteral("the suppliers under their bar"));
    const size_t before = gModals.size();
    // The group's suppliers: with none, the chooser's OK stays disabled.
    int suppliers = 0;
    // The suppliers are counted through a view of the group's third parties restricted to type 2.
    // The client added at the start does not count there.
    if (auto* group = dynamic_cast<QLMUserPreferences*>(courant->GetGroup()); group && group->GetTiersSet())
        suppliers = QLMUserTiersTypeSet(group->GetTiersSet(), 2).CountResources();
    // Three states: -1 while no chooser has been seen, 0 for its OK disabled, 1 for enabled. The
    // wait below uses this to know that the dialog came up at all.
    int okEnabled = -1;
    // Called with the dialog while it is on the screen, the one moment at which its OK can be
    // read. It writes to a local variable by reference, so it has to be taken out of gInspectModal
    // before this function ends.
    gInspectModal = [&okEnabled](QWidget& modal) {
        if (QAbstractButton* ok = ButtonOf(modal, "OK"))
            okEnabled = ok->isEnabled() ? 1 : 0;
        Shot(&modal, QStringLiteral("groupe-situation-fournisseur-choix"));
    };
    Check(ClickSegment(front, QStringLiteral("Extrait de compte")), "the bar's \"Extrait de compte\" of the suppliers");
    // The chooser, cancelled by the watcher, then the statement without a page.
    WaitFor([&] { return okEnabled >= 0 && !QApplication::activeModalWidget() && front->GetDisplayId() == 3044; },
            QStringLiteral("the supplier's chooser cancelled and the statement shown"));
    // Removed at once when the choice is over, as a later dialog would otherwise write through a
    // reference to a variable that is gone.
    gInspectModal = nullptr;
    // Reads as "if there is no supplier, OK is disabled". With suppliers the first half is true
    // and the state of OK is not judged; with none, it must be exactly 0, so a chooser never seen
    // (-1) fails.
    Check(suppliers > 0 || okEnabled == 0, QStringLiteral("without supplier, the chooser's OK is disabled (%1 suppliers, OK %2)")
                                               .arg(suppliers)
                                               .arg(okEnabled));
    auto* supplier = dynamic_cast<QLMMainWindowGroupeCompteFournisseurDisplay*>(front->GetDisplay());
    Check(supplier && front->GetDisplayId() == 3044,
          QStringLiteral("the suppliers' statement, display 3044 (%1)").arg(front->GetDisplayId()));
    bool asked = false;
    // Only the dialogs recorded since the click are searched. The question may be in the window's
    // title or in one of its texts, and either is accepted.
    for (size_t m = before; m < gModals.size(); ++m)
        asked = asked || gModals[m].title.contains(QStringLiteral("Sélectionnez un fournisseur")) ||
                gModals[m].texts.join(u' ').contains(QStringLiteral("Sélectionnez un fournisseur"));
    Check(asked, "it asks \"Sélectionnez un fournisseur :\"");
    if (supplier) {
        QLMMainWindowPrintPreviewDisplay& empty = *supplier;
        // The title is still that of a supplier's statement: cancelling leaves the display in
        // place with no page in it, and does not go back to the list.
        Check(empty.GetPageCount() == 0 && CPPStringToUTF8String(static_cast<CPPrintPreview&>(empty).GetTitle())
                                                   .starts_with("Situation Fournisseur"),
              QStringLiteral("cancelled, \"Situation Fournisseur\" shows no page (%1)").arg(empty.GetPageCount()));
        Shot(window, QStringLiteral("groupe-situation-fournisseur"));
    }
}

// "Echéancier" of the group: display 1004 on today's month with its strip and
// menu; the strip's arrow and "Mois courant" move the month and bring it back;
// its days by keys alone, an arrow moving the day read and Return choosing it;
// its calendar button writes the group's calendar file beside the company file
// and says so.
void GroupEcheancierScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Echéancier") && front->GetDisplayId() == 1004,
          QStringLiteral("\"Echéancier\" shows display 1004 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* schedule = front ? dynamic_cast<QLMMainWindowGroupeEcheancierDisplay*>(front->GetDisplay()) : nullptr;
    if (!schedule)
        return;
    auto* title = qobject_cast<QLabel*>(PaneWidget(schedule->GetMonthText()));
    const auto shownTitle = [title] { return title ? title->text() : QString(); };
    // Today's date is read once and the expectations are derived from it, so they agree with each
    // other throughout the scenario.
    const CPDate today = CPGetCurrentDate();
    const QString todays = QString::fromStdString(QLMMainWindowGroupeEcheancierDisplay::MonthTitle(today));
    WaitFor([&] { return shownTitle() == todays; }, QStringLiteral("today's month named"));
    Check(shownTitle() == todays, QStringLiteral("the strip names today's month \"%1\" (%2)").arg(todays, shownTitle()));
    Check(CPGetMonth(schedule->GetCalendar().GetMonth()) == CPGetMonth(today), "the calendar shows today's month");
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Echéancier")), QStringLiteral("the menu \"Echéancier\" (%1)").arg(menus.join(u',')));
    QString firstItem;
    // The menu is searched for by its title in the bar itself. An empty menu is passed over, since
    // first() needs an entry; the text then stays empty and the check fails.
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->menu()->title() == QStringLiteral("Echéancier") && !action->menu()->actions().isEmpty())
            firstItem = action->menu()->actions().first()->text();
    Check(firstItem == QStringLiteral("Synchroniser avec le calendrier"),
          QStringLiteral("the menu's first item names no product (%1)").arg(firstItem));
    Shot(window, QStringLiteral("group-schedule"));

    QWidget* navigation = PaneWidget(schedule->GetNavigation());
    // The segments are the buttons inside the control, in their order: 0 the month before, 1 the
    // present month, 2 the next. The size is checked before one of them is indexed.
    const QList<QAbstractButton*> segments =
        navigation ? navigation->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
    Check(segments.size() == 3 && segments[1]->text() == QStringLiteral("Mois courant"),
          QStringLiteral("the strip's arrows around \"Mois courant\" (%1 segments)").arg(segments.size()));
    if (segments.size() != 3)
        return;
    int16_t month = 0, year = 0;
    // The month is moved together with its year, so December leads to January of the next: 12/2026
    // and 1 give 1/2027. The expected title then comes from the same function as the display's.
    CPAddMonths(CPGetMonth(today), CPGetYear(today), 1, month, year);
    QTest::mouseClick(segments[2], Qt::LeftButton);
    const QString next = QString::fromStdString(QLMMainWindowGroupeEcheancierDisplay::MonthTitle(CPMakeDate(1, month, year)));
    WaitFor([&] { return shownTitle() == next; }, QStringLiteral("the next month named"));
    Check(shownTitle() == next, QStringLiteral("after the next month's arrow \"%1\" (%2)").arg(next, shownTitle()));
    Shot(window, QStringLiteral("group-schedule-next"));
    // Two steps back from the next month lead to the month before today's: +1 - 2 = -1. "Mois
    // courant" is thus tried from a month that is not the present one, where it has something to
    // do.
    QTest::mouseClick(segments[0], Qt::LeftButton);
    QTest::mouseClick(segments[0], Qt::LeftButton);
    int16_t previousMonth = 0, previousYear = 0;
    CPAddMonths(CPGetMonth(today), CPGetYear(today), -1, previousMonth, previousYear);
    const QString previous =
        QString::fromStdString(QLMMainWindowGroupeEcheancierDisplay::MonthTitle(CPMakeDate(1, previousMonth, previousYear)));
    // Awaited before the middle segment is clicked; the title must have left today's month, or its
    // return would prove nothing.
    WaitFor([&] { return shownTitle() == previous; }, QStringLiteral("the month before named"));
    QTest::mouseClick(segments[1], Qt::LeftButton);
    WaitFor([&] { return shownTitle() == todays; }, QStringLiteral("today's month named again"));
    Check(shownTitle() == todays, QStringLiteral("\"Mois courant\" brings today's month back (%1)").arg(shownTitle()));

    // By keys alone: Tab onto the days, the keys on today read with its date; an arrow a week on (or back from the
    // last week), Return chooses that day as a click does.
    QLMUserEcheancierView& calendar = schedule->GetCalendar();
    QWidget* days = PaneWidget(&calendar);
    WaitFor(Road::PressUntil(QStringLiteral("Tab"), [days] { return days && days->hasFocus(); }, 40),
            QStringLiteral("Tab onto the days"), 30000);
    Check(days && days->hasFocus() && CPDatesEqual(calendar.GetKeysDate(), today, false),
          "Tab reaches the days, the keys on today");
    // Readers are told once the toolkit has told them of the widget.
    const auto heardDay = [&](const QString& step) {
        // The expected words are taken from the day the keys are on now, through the calendar's
        // own function, so the same lambda serves for today and for the day a week on.
        QString seen, fault;
        QStringList names;
        const QString date = QString::fromStdString(calendar.CPCalendarView::GetDayText(calendar.GetKeysDate()));
        // Evaluated many times while waiting, so the names are cleared first or they would pile
        // up. The variables lie outside the lambda to keep the last reading for the message.
        const auto heard = [&] {
            names.clear();
            fault = FocusFault(days, seen, names);
            return fault.isEmpty() && names.join(u'|').contains(date);
        };
        WaitFor(heard, step + QStringLiteral(" read"));
        Check(heard(), QStringLiteral("%1: read as focused with its date \"%2\" (%3; %4)").arg(step, date, fault, names.join(u'|')));
    };
    heardDay(QStringLiteral("today"));
    int16_t column = 0, row = 0;
    // The row of today's week decides the direction: up to row 5 there is a week below, while from
    // row 6 the keys go up. The day moved to may lie in another month: 28 March and 7 make day 35
    // of March, which is 4 April.
    calendar.GetDayCell(today, column, row, nullptr, nullptr);
    // The date's day carries into the month before or after.
    const CPDate moved = CPMakeDate(int16_t(CPGetDay(today) + (row < 6 ? 7 : -7)), CPGetMonth(today), CPGetYear(today));
    Keys({row < 6 ? QStringLiteral("Down") : QStringLiteral("Up")});
    WaitFor([&] { return CPDatesEqual(calendar.GetKeysDate(), moved, false); }, QStringLiteral("the keys a week away"));
    // The day the keys are on and the day chosen are two separate things. The second half of the
    // check makes sure that the arrow moved the first and left the second alone; the Return below
    // is what joins them.
    Check(CPDatesEqual(calendar.GetKeysDate(), moved, false) && !CPDatesEqual(calendar.GetSelectedDate(), moved, false),
          "an arrow moves the keys a week and chooses nothing");
    heardDay(QStringLiteral("a week away"));
    Keys({QStringLiteral("Return")});
    WaitFor([&] { return CPDatesEqual(calendar.GetSelectedDate(), moved, false); }, QStringLiteral("the day chosen"));
    Check(CPDatesEqual(calendar.GetSelectedDate(), moved, false), "Return chooses the day the keys are on");
    Shot(window, QStringLiteral("group-schedule-keys"));

    // The button carries no title to go by, so its help tag identifies it.
    QAbstractButton* sync = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->toolTip() == QStringLiteral("Synchroniser avec le calendrier"))
            sync = button;
    Check(sync != nullptr, "the strip's calendar button");
    CPFileSpec file, folder;
    schedule->QLMUserEcheancier::GetGroup().GetFileSpec(file);
    Str255 name;
    schedule->QLMUserEcheancier::GetGroup().GetFileName(name);
    CPGetParentFolder(file, folder);
    // The calendar file lies in the company file's folder and takes its name with ".ics" added.
    // The path is built here independently, to be compared with the one in the note.
    const std::filesystem::path ics =
        std::filesystem::path(CPFileSpecToUTF8Path(folder)) / (CPPStringToUTF8String(name) + ".ics");
    // A file left from an earlier run would be read below as if the button had just written it.
    // Removing one that does not exist is no error.
    std::filesystem::remove(ics);
    // Emptied so that the wait below ends on the note of this click and not on a dialog recorded
    // before it.
    gModals.clear();
    if (sync)
        QTest::mouseClick(sync, Qt::LeftButton);
    WaitFor([] { return !gModals.empty(); }, QStringLiteral("the calendar button's note"));
    // Read once the note is up, as the note is what says that the writing is over.
    const std::string text = CPReadTextFile(ics);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // file. Unlike a find, it does not accept the words further down.
    Check(text.rfind("BEGIN:VCALENDAR", 0) == 0,
          QStringLiteral("the button wrote %1 (%2 bytes)").arg(QString::fromStdString(ics.string())).arg(text.size()));
    // Without the desktop's calendar store, the note says which file it was.
    QString note;
    for (const ModalSeen& modal : gModals)
        note += modal.texts.join(u' ');
    Check(note.contains(QStringLiteral("L'échéancier a été écrit dans le fichier ") + QString::fromStdString(ics.string())),
          QStringLiteral("the button says where it wrote (%1)").arg(note));
}

// "Liste des comptes" of the example company: its sections and amounts, its
// menus and toolbar, and a double-click on "Caisse" that shows its register.
void RudavarScenario(QMainWindow* window)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowRudavar(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserRudavar::GetGroup();
    // Joins columns 4, 5 and 6 of the line with this title. Lines that do not match are skipped: a
    // title not found gives an empty text, and one found twice gives six amounts, so both differ
    // from what is expected.
    auto amounts = [&](const char* title) {
        QStringList cells;
        for (uint32_t line = 1; line <= display->GetLines().GetCount(); ++line) {
            Str255 text;
            if (CPPStringToUTF8String(display->GetCellText(line, 1, text)) != title)
                continue;
            for (int16_t column : {4, 5, 6})
                cells << QString::fromStdString(CPPStringToUTF8String(display->GetCellText(line, column, text)));
        }
        return cells.join(u' ');
    };
    // The expected amounts are formatted with the group's own decimals and thousands separator, so
    // the comparison follows its settings and no format is written here.
    auto expected = [&](std::initializer_list<double> values) {
        QStringList cells;
        for (double value : values) {
            Str255 text;
            CPNumberToPString(text, group.GetDecimals(), group.UsesThousandsSeparator(), value);
            cells << QString::fromStdString(CPPStringToUTF8String(text));
        }
        return cells.join(u' ');
    };
    // The third line is the sum of the other two, column by column: 2965.10 + 179.40 = 3144.50 and
    // 3812.60 + 179.40 = 3992.00. A change to the example's operations has to be carried into all
    // three.
    const struct {
        const char* title;
        std::initializer_list<double> values;
    } lines[] = {{"Compte courant", {2965.10, 3812.60, 3812.60}},
                 {"Caisse", {179.40, 179.40, 179.40}},
                 {"Solde global", {3144.50, 3992.00, 3992.00}}};
    for (const auto& line : lines)
        Check(amounts(line.title) == expected(line.values),
              QStringLiteral("\"%1\" shows %2 (%3)").arg(QString::fromUtf8(line.title), expected(line.values),
                                                         amounts(line.title)));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Rudavar")) && menus.contains(QStringLiteral("Extras")),
          QStringLiteral("the menus \"Rudavar\" and \"Extras\" (%1)").arg(menus.join(u',')));
    Check(display->CountToolbarItems() == 7,
          QStringLiteral("seven toolbar items (%1)").arg(display->CountToolbarItems()));
    Shot(window, QStringLiteral("rudavar"));

    // A double-click on "Caisse" selects it in "Groupes & Rudavar", its register shown.
    QTableView* table = nullptr;
    // The list's table is known by its number of rows, which equals that of the display's lines.
    // The window may hold other tables, and hidden ones or those without a model are passed over.
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() &&
            uint32_t(candidate->model()->rowCount()) == display->GetLines().GetCount())
            table = candidate;
    int caisse = -1;
    for (uint32_t line = 1; table && line <= display->GetLines().GetCount(); ++line) {
        Str255 text;
        if (CPPStringToUTF8String(display->GetCellText(line, 1, text)) == "Caisse")
            caisse = int(line) - 1;
    }
    Check(table && caisse >= 0, "the list's table holds \"Caisse\"");
    if (!table || caisse < 0)
        return;
    // visualRect is in the viewport's coordinates, so both mouse events are sent to the viewport
    // and not to the table around it.
    const QPoint at = table->visualRect(table->model()->index(caisse, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTreeView* tree = Tree(window, "Groupes & Rudavar");
    // The register and the mark in the tree are both awaited. They are two effects of the
    // double-click and may arrive one after the other.
    WaitFor([tree] {
        QLMMainWindow* shown = QLMMainWindow::GetFrontWindow();
        return shown && dynamic_cast<QLMMainWindowCompteListDisplay*>(shown->GetDisplay()) && tree &&
               SelectedRow(*tree).data().toString() == QStringLiteral("Caisse");
    }, QStringLiteral("the register of \"Caisse\""));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QLMMainWindowCompteInfos infos;
    // FindCompteInfo tells whether the selected document is an account; the type of the display
    // then says that its register is what is shown.
    const bool onCaisse = front && front->FindCompteInfo(front->GetDocumentItemId(), infos) &&
                          dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) != nullptr;
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    const QString selected = documents && SelectedRow(*documents).isValid()
                                 ? SelectedRow(*documents).data().toString()
                                 : QString();
    Check(onCaisse && selected == QStringLiteral("Caisse"),
          QStringLiteral("the double-click shows the register of \"Caisse\" (%1, display %2)")
              .arg(selected)
              .arg(front ? front->GetDisplayId() : 0));
    Shot(window, QStringLiteral("rudavar-caisse"));

    // "Détail" of the displays list asks for its criteria at once, in "Recherche d'opérations".
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected again");
    QTreeView* displays = Tree(window, "Affichages");
    QString asked;
    QStringList barWhileAsked;
    // For this one dialog the answer comes from the hook below, which presses Return, so the
    // watcher must leave it open. It is set back together with the hook once the criteria have
    // been taken.
    gKeepModals = true;
    // Runs while the criteria are asked. It notes the title and the menu bar at that moment, takes
    // the pictures and then accepts the dialog by its keys, as a user would.
    gInspectModal = [&asked, &barWhileAsked, window](QWidget& modal) {
        asked = modal.windowTitle();
        barWhileAsked = MenuBarTitles(window);
        Shot(window, QStringLiteral("detail-criteria-bar"));
        Shot(&modal, QStringLiteral("detail-criteria"));
        QWidget* target = modal.focusWidget() ? modal.focusWidget() : &modal;
        // Posted and not sent: the key reaches the dialog after the hook has returned, so the
        // dialog does not close under the code that is still looking at it. Qt deletes posted
        // events itself, which is why nothing frees them here.
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                      QStringLiteral("\r")));
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    };
    const bool clicked = displays && ClickRow(*displays, "Détail");
    // Three steps in a row are covered: the dialog was seen, no dialog is left, and the list holds
    // operations. The first is needed because "no dialog" is also true before it has opened.
    WaitFor([&] {
        QLMMainWindow* shown = QLMMainWindow::GetFrontWindow();
        auto* list = shown ? dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(shown->GetDisplay()) : nullptr;
        return !asked.isEmpty() && !QApplication::activeModalWidget() && list && list->GetItems().GetCount() > 0;
    }, QStringLiteral("the criteria asked, taken and the group's operations listed"));
    // The hook holds references to variables of this function, so it must not stay in place beyond
    // it.
    gInspectModal = nullptr;
    gKeepModals = false;
    WaitFor([window] { return MenusAfterEdit(window).contains(QStringLiteral("Détail")); }, QStringLiteral("the menu \"Détail\""));
    front = QLMMainWindow::GetFrontWindow();
    auto* detail = front ? dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay()) : nullptr;
    Check(clicked && detail && front->GetDisplayId() == 1500,
          QStringLiteral("\"Détail\" shows display 1500 (%1)").arg(front ? front->GetDisplayId() : 0));
    Check(asked == QStringLiteral("Recherche d'opérations"),
          QStringLiteral("it asks its criteria in \"Recherche d'opérations\" (%1)").arg(asked));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    // The bar noted during the dialog must equal the one after it. The test for an empty list
    // makes sure that it was really read, as the hook might not have run.
    Check(!barWhileAsked.isEmpty() && barWhileAsked == MenuBarTitles(window),
          QStringLiteral("the bar is the same while the criteria are asked (%1) and after (%2)")
              .arg(barWhileAsked.join(u','), MenuBarTitles(window).join(u',')));
    const uint32_t found = detail ? detail->GetItems().GetCount() : 0;
    Check(detail && detail->IsSearching() && found > 0,
          QStringLiteral("the criteria accepted list the group's operations (%1)").arg(found));
    Shot(window, QStringLiteral("detail"));

    // "Rudavar" > "Mise à jour des devises…" shows display 1909 and its assistant.
    Check(displays && ClickRow(*displays, "Liste des comptes") && front && front->GetDisplayId() == 1001,
          "\"Liste des comptes\" is shown again");
    // The working history date is an account's: off on the group's displays.
    QAction* history = MenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Date d'historique"));
    Check(history && !history->isEnabled(), "\"Fichier\" > \"Date d'historique de travail…\" is off on the group's home");
    gInspectModal = [](QWidget& modal) { Shot(&modal, QStringLiteral("devises-assistant")); };
    // Gives back the texts of the dialog that the command opened. The hook set before it only
    // takes a picture and is removed right after.
    const QString update = ModalOfMenuItem(window, QStringLiteral("Rudavar"), QStringLiteral("Mise à jour des devises"));
    gInspectModal = nullptr;
    Check(update.contains(QStringLiteral("Assistant de mise à jour des devises")),
          QStringLiteral("\"Mise à jour des devises…\" opens its assistant (%1)").arg(update));
    // The display has changed with the command, so it is read again from the front window.
    front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 1909,
          QStringLiteral("the update shows display 1909 (%1)").arg(front ? front->GetDisplayId() : 0));
}

} // namespace

// "Détail" of the group, its criteria asked and dismissed: "Dollar" chosen with the pointer in its currency pop-up
// counts the list in dollars, a column "Dollar" shown; a right click of the pointer on its "Libellé" title shows the
// column menu, and the pointer resting on the title shows the column's help tag.
void DetailTitlesScenario(QMainWindow* window)
{
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!group || !front)
        return;
    // The currency is added before the display is shown, so that its strip is built with "Dollar"
    // among the choices.
    AddDollar(*group);
    front->ShowDisplay(1500, false);
    // Its criteria asked and dismissed by the watcher.
    WaitForDisplay(1500, QStringLiteral("\"Détail\""));
    // The display's number can be right while its criteria are still asked. A dialog left open
    // would keep the pointer's clicks from the strip behind it.
    WaitNoModal(QStringLiteral("the criteria dismissed"));
    Check(front->GetDisplayId() == 1500, QStringLiteral("\"Détail\" is shown (%1)").arg(front->GetDisplayId()));
    auto* detail = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay());
    // The strip's currency pop-up chosen with the pointer: "Dollar" becomes the list's currency, its column shown.
    QComboBox* currencies = nullptr;
    // The pop-up is recognised by what it offers, since the window may hold several. findText
    // gives -1 when the text is not there.
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (combo->isVisible() && combo->findText(QStringLiteral("Dollar")) >= 0)
            currencies = combo;
    Check(detail && currencies, "the strip's currency pop-up offers \"Dollar\"");
    if (!detail || !currencies)
        return;
    // The pop-up is opened first and its list awaited: the place of an entry is known only once
    // the list is laid out on the screen.
    PointerClick(currencies, currencies->rect().center());
    WaitFor([currencies] { return currencies->view()->isVisible(); }, QStringLiteral("the currency pop-up's list"));
    // The entry is found by its text and not by its position, so other currencies in the group do
    // not matter. visualRect then gives its place in the viewport that receives the click.
    const QModelIndex item = currencies->model()->index(currencies->findText(QStringLiteral("Dollar")), 0);
    PointerClick(currencies->view()->viewport(), currencies->view()->visualRect(item).center());
    // The closing of the list is awaited along with the currency, as an open list would take the
    // right click that follows.
    WaitFor([detail, currencies] {
        return detail->GetDisplayCurrency() == DeviseCode::FromText("USD") && !currencies->view()->isVisible();
    }, QStringLiteral("\"Dollar\" chosen"));
    QLMDetailListHeader& header = detail->GetListHeader();
    // A column number from 1, with 0 for one that the header does not have; GetColumn is asked
    // only in the first case and fills "shown".
    const uint32_t column = header.FindColumn(kDetailColDevise);
    CPListHeaderItem shown;
    const bool present = column && header.GetColumn(column, shown);
    Check(detail->GetDisplayCurrency() == DeviseCode::FromText("USD") && present && shown.visible &&
              QString::fromStdString(CPPStringToUTF8String(shown.title)).contains(QStringLiteral("Dollar")) &&
              currencies->currentText() == QStringLiteral("Dollar"),
          QStringLiteral("\"Dollar\" chosen: the list counts in dollars, its column \"%1\" shown")
              .arg(present ? QString::fromStdString(CPPStringToUTF8String(shown.title)) : QString()));
    ShotPainted(window, QStringLiteral("detail-dollar"));
    QTableView* table = nullptr;
    // The table is found by a column title. The beginning "Libell" is compared without its
    // accented letter, and a table that is hidden leaves the inner loop at once because its
    // visibility is part of the condition.
    for (QTableView* candidate : window->findChildren<QTableView*>())
        for (int i = 0; candidate->isVisible() && i < candidate->horizontalHeader()->count(); ++i)
            if (candidate->model()->headerData(i, Qt::Horizontal).toString().startsWith(QStringLiteral("Libell")))
                table = candidate;
    Check(table != nullptr, "the detail's table with its \"Libellé\" title");
    if (!table)
        return;
    QStringList items;
    QString tip;
    // One call gives both results: the entries of the menu and, through the pointer, the text of
    // the help tag.
    Check(RightClickTitle(*table, QStringLiteral("Libell"), QString(), QStringLiteral("detail-columnmenu"), items, &tip),
          "the pointer's right click on the \"Libellé\" title");
    // value(0) gives an empty text for an empty list, so the comparison fails cleanly if no menu
    // came up.
    Check(items.size() == 5 && items.value(0) == QStringLiteral("Critère de tri primaire croissant"),
          QStringLiteral("the right click shows the column menu (%1)").arg(items.join(QStringLiteral(" | "))));
    // The expected text is read from the program's string list and not copied here, so a change of
    // wording there does not break the check.
    Str255 expected;
    CPGetIndString(403, 12, expected);
    Check(!tip.isEmpty() && tip == QString::fromStdString(CPPStringToUTF8String(expected)),
          QStringLiteral("the title's help tag shows (%1)").arg(tip));
    Shot(window, QStringLiteral("detail-titles"));
}

// Ties the name by which a scenario is asked for to its function. A new scenario has to be entered
// here to be found. "grouptresorstart" counts on a program in which no account has been opened
// yet, so it can't follow the others in the same run.
const ProgramScenarios kGroupListsScenarios{{
    {"detailtitres", DetailTitlesScenario},
    {"groupe", GroupeScenario},
    {"grouplists", GroupListsScenario},
    {"grouptauxtva", GroupTauxTVAScenario},
    {"grouptiers", GroupTiersScenario},
    {"groupfamilles", GroupFamillesScenario},
    {"groupstatement", GroupStatementScenario},
    {"tiersparmois", TiersParMoisScenario},
    {"rudavar", RudavarScenario},
    {"synthese", SyntheseScenario},
    {"groupecheancier", GroupEcheancierScenario},
    {"grouptresor", GroupTresorScenario},
    {"grouptresorstart", GroupTresorStartScenario},
    {"soldes", SoldesScenario},
    {"groupbilan", GroupBilanScenario},
}};

} // namespace program_test
