// The other displays of "Compte courant": the balance table and a cell's detail, the settings
// lists, the detail search, the bank statements and the bank's site.
//   comptedisplays over "Compte courant": "Détail" of "Analyse" asks its
//           criteria at once, lists the operations, comes back through the
//           history without asking; "Relevés bancaires" shows a PDF cell's
//           button and a line's detail; "Site web de la banque" loads the bank's
//           loopback page (QLM_PROGRAM_WEB_URL), a typed page on Return, never a
//           typed or stored "javascript:" address
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "analyses/QLMCompteAnalyse.h"
#include "analyses/QLMCompteFiltres.h"
#include "app/QLMMainWindow.h"
#include "core/CPPeriod.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteAnalyseDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteDetailDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteRelevesDisplay.h"
#include "statements/releves/QLMCompteRelevesTable.h"
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteWebDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageWithButtonSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "statements/web/QLMCompteWebView.h"
#include "ui/CPGeometry.h"
#include "ui/CPMessageView.h"
#include "ui/CPPopUpButton.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerDataProvider.h"
#include "ui/platform/CocoaTableViewController.h"
#include "ui/platform/CocoaViewController.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableCellsView.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableSelection.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace program_test {
namespace {

// The item of a table header reading that title, 0 when none.
int16_t HeaderItem(CPTableHeader& header, const char* title)
{
    // Items are numbered from 1 up to and including CountItems(), which leaves 0 free as the "not
    // found" answer. Callers use that answer both as a condition to wait on and as a guard. If two
    // items have the same title, the first one is returned.
    for (int16_t i = 1; i <= header.CountItems(); ++i) {
        Str255 text;
        bool extra = false;
        RGBColor colour;
        header.GetItemTitle(i, text, &extra, &colour);
        // The Pascal string is converted to UTF-8 before the comparison, so the title passed in
        // must be a UTF-8 literal and must match in full, accents and case included.
        if (CPPStringToUTF8String(text) == title)
            return i;
    }
    return 0;
}

// The balance table of "Compte courant" for 2026: "Loyer" under "Janvier 26", and that cell's detail
// opened by a double click.
void SuiviScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return;
    // No menu of the bar holds the analysis view commands: the command is sent as a menu would.
    front->DoCommand(1104);
    // Both the display number and a non-null display are awaited, because the cast just below
    // reads GetDisplay() and the check after it reads the number.
    WaitFor([front] { return front->GetDisplayId() == 2101 && front->GetDisplay(); }, QStringLiteral("the balance table"));
    auto* bilan = dynamic_cast<QLMMainWindowCompteBilanDisplay*>(front->GetDisplay());
    Check(bilan && front->GetDisplayId() == 2101, "command 1104 shows the balance table, display 2101");
    if (!bilan)
        return;
    Str255 title;
    // Naming the base class in the call picks QLMCompteAnalyse's own GetTitle, without virtual
    // dispatch to a version in the display class.
    bilan->QLMCompteAnalyse::GetTitle(title);
    Check(CPPStringToUTF8String(title) == "Compte courant (Suivi)",
          QStringLiteral("the table is \"Compte courant (Suivi)\" (%1)").arg(QString::fromStdString(CPPStringToUTF8String(title))));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")), "the menu \"Suivi\" is in the bar");
    auto* help = bilan->GetViews().GetHelpSubDisplay();
    Check(help && help->GetText().starts_with("Cliquez sur une cellule") && help->GetMessageView().IsVisible(),
          "the lower pane shows the table's help text");
    // January to December 2026. The headers are looked up only after this, and the wait ends once
    // both give a non-zero position, so the cell read below belongs to the new period.
    bilan->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitFor([bilan] { return HeaderItem(bilan->GetAnalyseRows(), "Loyer") && HeaderItem(bilan->GetAnalyseColumns(), "Janvier 26"); },
            QStringLiteral("the row \"Loyer\" and the column \"Janvier 26\""));
    // The wait keeps no result, so both positions are looked up again here. They serve for the
    // cell's text, the scrolling and the click.
    const int16_t line = HeaderItem(bilan->GetAnalyseRows(), "Loyer");
    const int16_t column = HeaderItem(bilan->GetAnalyseColumns(), "Janvier 26");
    Check(line > 0 && column > 0, QStringLiteral("the table has a row \"Loyer\" (%1) and a column \"Janvier 26\" (%2)")
                                      .arg(line).arg(column));
    // A zero cannot go further: the scroll below uses line - 1, which would become -1, and the
    // cell rectangle would be asked for a position outside the table.
    if (line <= 0 || column <= 0)
        return;
    CPTable& table = bilan->GetAnalyseTable();
    table.FillCache();
    Str255 cell;
    RGBColor colour;
    uint8_t style = 0, align = 0;
    // The line comes before the column here, while GetCellRect and SelectCell further down take
    // the column first. Both arguments are int16_t, so swapping them would compile without a word.
    table.GetCellText(line, column, 1, cell, &colour, &style, &align);
    const QString shown = QString::fromStdString(CPPStringToUTF8String(cell));
    // Two spellings of the minus are accepted, the plain hyphen and the typographic sign U+2212;
    // the digits must be the same in both cases.
    Check(shown == QStringLiteral("-650") || shown == QStringLiteral("−650"),
          QStringLiteral("\"Loyer\" under \"Janvier 26\" shows -650 (%1)").arg(shown));
    Shot(window, QStringLiteral("suivi"));

    // A double click on the cell opens its detail in a window: the row scrolled into view, the click on
    // the table's background where the cell shows.
    QLMAnalyseTableView& view = bilan->GetViews().GetTableView();
    view.ScrollByCells(0, int16_t(line - 1));
    CPTableCellsView* cells = view.GetCellsView();
    // Two widgets are involved: the cells' peer gives the scrolled origin and the coordinates of
    // the cell, the table's peer gives the background that receives the click. Either cast gives
    // null if the peer is of another type, and the scenario then stops.
    auto* cellsPeer = cells ? dynamic_cast<CocoaViewController*>(cells->GetNSView()) : nullptr;
    auto* tablePeer = dynamic_cast<CocoaTableViewController*>(view.GetTablePeer());
    Check(cellsPeer && tablePeer, "the table's cells are a widget");
    if (!cellsPeer || !tablePeer)
        return;
    const Rect r = cells->GetCellRect(column, line);
    const Point origin = cellsPeer->GetBoundsOrigin();
    // The centre of the cell, moved from the table's coordinates to the widget's by taking off the
    // scrolled origin. A cell from 200 to 280 across and 400 to 420 down, with the origin at (0,
    // 380), is clicked at (240, 30).
    const QPoint local((r.left + r.right) / 2 - origin.h, (r.top + r.bottom) / 2 - origin.v);
    QWidget* background = tablePeer->backgroundView();
    // QWidget::mapTo needs the background to be an ancestor of the cells' widget; the point is
    // then expressed in the coordinates of the widget that gets the event.
    const QPoint at = cellsPeer->view()->mapTo(background, local);
    QTest::mouseDClick(background, Qt::LeftButton, Qt::NoModifier, at);
    // This one string finds the window, selects its widget and later tells that it has gone, so it
    // must equal the title exactly, with its empty parentheses, its column "Janvier 26" and its
    // row "Loyer".
    const QString wanted = QStringLiteral("Compte courant () {Détail : HT, Janvier 26, Loyer}");
    WaitFor([&wanted] { return !WindowsTitled(wanted).isEmpty(); }, QStringLiteral("the window \"%1\"").arg(wanted));
    QWidget* detail = nullptr;
    // The titles of the other visible windows are gathered for the check's message, so that a
    // window opened under a different title can be recognised from the output.
    QStringList titles;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window) {
            titles << top->windowTitle();
            if (top->windowTitle() == wanted)
                detail = top;
        }
    Check(detail != nullptr, QStringLiteral("the double click opens \"%1\" (%2)").arg(wanted, titles.join(u',')));
    if (!detail)
        return;
    // The list draws its cells itself: its rows are counted, the label is the title's month and category.
    int count = 0;
    // Rows are added up over the visible tables of the window, and hidden ones or ones without a
    // model are left out. A total of 1 therefore means one row in the whole window.
    for (QTableView* list : detail->findChildren<QTableView*>())
        if (list->isVisible() && list->model())
            count += list->model()->rowCount();
    Check(count == 1, QStringLiteral("the detail holds one row, \"Loyer janvier\" (%1 rows)").arg(count));
    Shot(detail, QStringLiteral("suivi-detail"));
    detail->close();
    WaitFor([&wanted] { return WindowsTitled(wanted).isEmpty(); }, QStringLiteral("the detail's window closed"));

    // The filters table: its Total row says in the lower pane that it has no detail.
    front->ShowDisplay(2201, false);
    // ShowDisplay replaces what the window shows, so the wait and the line after it ask front for
    // its display again, and bilan is not used from here on.
    WaitFor([front] { return dynamic_cast<QLMMainWindowCompteFiltresDisplay*>(front->GetDisplay()); },
            QStringLiteral("the filters table"));
    auto* filtres = dynamic_cast<QLMMainWindowCompteFiltresDisplay*>(front->GetDisplay());
    Check(filtres != nullptr, "display 2201 shows the filters table");
    if (!filtres)
        return;
    CPMenuButton* sheets = filtres->GetSheetPopUp();
    // A zero length byte makes this an empty Pascal string. If the pop-up is missing or has too
    // few items, the comparison below runs on an empty text and fails instead of reading unset
    // memory.
    Str255 base{0};
    if (sheets && sheets->CountItems() >= QLMCompteFiltres::kBaseSheetItem)
        sheets->GetItemText(QLMCompteFiltres::kBaseSheetItem, base);
    Check(sheets && sheets->GetValue() == QLMCompteFiltres::kBaseSheetItem &&
              CPPStringToUTF8String(base) == "Feuille de base",
          "the sheets pop-up shows \"Feuille de base\"");
    filtres->GetViews().GetTableView().GetSelection()->SelectCell(1, int16_t(filtres->GetAnalyseRows().CountItems() + 1));
    // The wait is content with the first word, while the check below compares the whole sentence.
    // A change of wording is thus reported by the check, with no need to wait for a text that will
    // not come.
    WaitFor([filtres] {
        auto* help = filtres->GetViews().GetHelpSubDisplay();
        return help && help->GetText().starts_with("Impossible") && help->GetMessageView().IsVisible();
    }, QStringLiteral("the pane's word on the Total cell"));
    auto* said = filtres->GetViews().GetHelpSubDisplay();
    Check(said && said->GetText() == "Impossible d'obtenir le détail de sommes de filtres, désolé !" &&
              said->GetMessageView().IsVisible(),
          "a Total cell says in the pane that sums of filters have no detail");
    Shot(window, QStringLiteral("filtres"));
}

// "Catégories" of "Compte courant": its categories under the menu of that name, and the operations of one below.
void SettingsScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    // The chain stops at the first failure: without a front window or a displays list nothing is
    // clicked, and the check below reports it.
    const bool clicked = front && displays && ClickRow(*displays, "Catégories");
    Check(clicked && front->GetDisplayId() == 2902,
          QStringLiteral("\"Catégories\" shows display 2902 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* categories = front ? dynamic_cast<QLMMainWindowCompteCategoriesDisplay*>(front->GetDisplay()) : nullptr;
    if (!categories)
        return;
    QStringList names;
    uint32_t loyer = 0;
    // Lines count from 1, and only the loaded ones are read. With none loaded, names stays empty
    // and each of the four checks on the categories fails.
    for (uint32_t line = 1; line <= categories->CountLinesLoaded(); ++line) {
        Str255 name;
        categories->CPDataViewer::GetCellText(int32_t(line), 1, name);
        names << QString::fromStdString(CPPStringToUTF8String(name));
        // The selection below takes data indexes and not line numbers, so the line where "Loyer"
        // is found is turned into its index while the loop is on it.
        if (names.last() == QStringLiteral("Loyer"))
            loyer = categories->GetIndexAtLine(line);
    }
    // These four must be present, and other categories may stand beside them. The message gives
    // the full list read.
    for (const char* wanted : {"Ventes", "Achats", "Loyer", "Frais bancaires"})
        Check(names.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the list holds \"%1\" (%2)").arg(QString::fromUtf8(wanted), names.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Catégories")), "the menu \"Catégories\" is in the bar");
    CPDataItemArray selected;
    selected.AddItem(loyer);
    categories->SelectIndexes(selected);
    WaitFor([categories] { return DetailLabels(categories).contains(QStringLiteral("Loyer janvier")); },
            QStringLiteral("\"Loyer janvier\" below"));
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(categories->GetSubDisplay());
    // The labels are read once after the wait, so the check and its message speak of the same
    // contents.
    const QStringList labels = DetailLabels(categories);
    Check(detail && labels.contains(QStringLiteral("Loyer janvier")),
          QStringLiteral("selecting \"Loyer\" shows \"Loyer janvier\" below (%1)").arg(labels.join(u',')));
    Shot(window, QStringLiteral("settings-categories"));
}

// The detail search (2300) and the bank's site (2003) of "Compte courant".
void CompteDisplaysScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* list = ShowCompteCourant(window);
    if (!list)
        return;
    // The account is reached through the register's display but used again by storeBank near the
    // end, after several other displays have been shown. The reference relies on the account
    // outliving the display it came from.
    QLMCompte& compte = list->GetDisplayCompte();
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!displays || !front)
        return;

    // "Détail" asks its criteria at once; Return takes them.
    int asked = 0;
    gKeepModals = true;
    // The hook keeps a reference to the local counter, so it must be removed before this function
    // returns. It is installed before the click, because the criteria come up as a result of it.
    gInspectModal = [&asked](QWidget& modal) {
        ++asked;
        Shot(&modal, QStringLiteral("compte-detail-criteria"));
        QWidget* target = modal.focusWidget() ? modal.focusWidget() : &modal;
        // The keys are posted, not sent: they wait in the queue until the hook has returned and
        // the modal's own loop handles them. Qt takes ownership of posted events, hence the new
        // without a delete. When no widget has the focus, the modal itself receives them.
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                      QStringLiteral("\r")));
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    };
    const bool clicked = ClickRow(*displays, "Détail", "Analyse");
    // All the conditions are needed: the criteria were asked, no modal is left to block the main
    // window, the detail is the display shown, and its list has been filled.
    WaitFor([&] {
        auto* shown = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(front->GetDisplay());
        return asked >= 1 && !QApplication::activeModalWidget() && shown && shown->GetItems().GetCount() > 0;
    }, QStringLiteral("the criteria asked, taken and their operations listed"));
    auto* detail = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(front->GetDisplay());
    Check(clicked && detail && front->GetDisplayId() == 2300,
          QStringLiteral("\"Détail\" of \"Analyse\" shows display 2300 (%1)").arg(front->GetDisplayId()));
    // The wait accepts one request or more, so a second one does not hold it up but is caught
    // here, where exactly one is required.
    Check(asked == 1, QStringLiteral("it asks its criteria once, at once (%1)").arg(asked));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    // Kept for the comparison after the trip through the history, which must bring back the same
    // number of operations.
    const uint32_t found = detail ? detail->GetItems().GetCount() : 0;
    Check(detail && detail->IsSearching() && found > 0,
          QStringLiteral("the criteria taken list the account's operations (%1)").arg(found));
    Shot(window, QStringLiteral("compte-detail"));
    // Away to the register and back through the history: the same list, not asked again.
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "the register again");
    // The register, display 2001, was shown after the detail, display 2300, so one step back must
    // return to the detail.
    front->GoBack();
    WaitFor([front] { return front->GetDisplayId() == 2300 && front->GetDisplay(); }, QStringLiteral("the detail back"));
    // Asking again would come from the display's own loop: what it lists holds still first.
    WaitSettled([&] {
        auto* shown = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(front->GetDisplay());
        // The count and the number of requests are joined in one text, such as "3 1". A late
        // refill of the list or a second request changes it, so neither goes unnoticed while the
        // text is expected to hold still.
        return QStringLiteral("%1 %2").arg(shown ? shown->GetItems().GetCount() : 0).arg(asked);
    }, QStringLiteral("the detail back, still"));
    // Fetched again, since the earlier pointer was taken before the register replaced the detail.
    detail = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(front->GetDisplay());
    Check(detail && detail->IsSearching() && detail->GetItems().GetCount() == found && asked == 1,
          QStringLiteral("back, the detail lists its %1 operations without asking (%2, asked %3)")
              .arg(found)
              .arg(detail ? detail->GetItems().GetCount() : 0)
              .arg(asked));
    // The hook refers to the local counter and must not outlive it; from here on no modal is
    // expected.
    gInspectModal = nullptr;
    gKeepModals = false;

    // "Relevés bancaires": the help text, a PDF cell without its file, a line's detail.
    const bool statementsShown = ClickRow(*displays, "Relevés bancaires", "Suivi de trésorerie");
    Check(statementsShown && front->GetDisplayId() == 2005,
          QStringLiteral("\"Relevés bancaires\" shows display 2005 (%1)").arg(front->GetDisplayId()));
    // The pane and the menu are both awaited, because the check below requires the two together.
    WaitFor([&] {
        auto* shown = dynamic_cast<QLMMainWindowCompteRelevesDisplay*>(front->GetDisplay());
        return shown && dynamic_cast<QLMMainWindowMessageSubDisplay*>(shown->GetSubDisplay()) &&
               MenusAfterEdit(window).contains(QStringLiteral("Relevés"));
    }, QStringLiteral("the statements' help text and menu"));
    auto* releves = dynamic_cast<QLMMainWindowCompteRelevesDisplay*>(front->GetDisplay());
    Check(releves && dynamic_cast<QLMMainWindowMessageSubDisplay*>(releves->GetSubDisplay()) &&
              MenusAfterEdit(window).contains(QStringLiteral("Relevés")),
          "the statements show their help text and the menu \"Relevés\"");
    // Zero also stands for a missing display, so the blocks below are skipped in both cases.
    const int32_t statements = releves ? releves->CountReleves() : 0;
    Check(statements > 0, QStringLiteral("the statements of the cleared operations are listed (%1)").arg(statements));
    // The first one as its cells show it: from 2500,00 to 2965,10, its three cleared operations counted.
    if (releves && statements > 0) {
        QLMCompteRelevesTable& cells = releves->GetTable();
        // Always the first statement's line, with the line before the column; the last three
        // pointers are null because only the number is wanted.
        const auto cell = [&cells](int16_t column) { return cells.GetCellValue(1, column, 1, nullptr, nullptr, nullptr); };
        // The four amounts agree with each other: 2500.00 - 734.90 + 1200.00 = 2965.10. They are
        // floating-point values, so they are compared within half a cent and not for equality.
        Check(std::fabs(cell(QLMCompteRelevesTable::kSoldeInitial) - 2500) < 0.005 &&
                  std::fabs(cell(QLMCompteRelevesTable::kSoldeFinal) - 2965.10) < 0.005 &&
                  std::fabs(cell(QLMCompteRelevesTable::kDebit) - 734.90) < 0.005 &&
                  std::fabs(cell(QLMCompteRelevesTable::kCredit) - 1200) < 0.005,
              QStringLiteral("the first statement runs from %1 to %2, %3 out and %4 in")
                  .arg(cell(QLMCompteRelevesTable::kSoldeInitial))
                  .arg(cell(QLMCompteRelevesTable::kSoldeFinal))
                  .arg(cell(QLMCompteRelevesTable::kDebit))
                  .arg(cell(QLMCompteRelevesTable::kCredit)));
    }
    if (releves && statements > 0) {
        CPTableSelection& selection = *releves->GetTableView().GetSelection();
        selection.SelectCell(QLMMainWindowCompteRelevesDisplay::kPDFColumn, 1);
        WaitFor([&] { return ButtonsOf(*window).contains(QStringLiteral("Charger un relevé PDF…")); },
                QStringLiteral("\"Charger un relevé PDF…\""));
        Check(dynamic_cast<QLMMainWindowMessageWithButtonSubDisplay*>(releves->GetSubDisplay()) &&
                  ButtonsOf(*window).contains(QStringLiteral("Charger un relevé PDF…")),
              QStringLiteral("a PDF cell without its file shows \"Charger un relevé PDF…\" (%1)")
                  .arg(ButtonsOf(*window).join(u',')));
        Shot(window, QStringLiteral("compte-releves-pdf"));
        // Selecting the whole line of the same statement must replace the button's pane with the
        // list of its operations.
        selection.SelectLine(1, 0);
        WaitFor([&] { return dynamic_cast<QLMMainWindowDetailSubDisplay*>(releves->GetSubDisplay()) &&
                             MenusAfterEdit(window).contains(QStringLiteral("Détail")); },
                QStringLiteral("the statement's detail and the menu \"Détail\""));
        Check(dynamic_cast<QLMMainWindowDetailSubDisplay*>(releves->GetSubDisplay()) &&
                  MenusAfterEdit(window).contains(QStringLiteral("Détail")),
              "a statement's line shows its detail and the menu \"Détail\"");
        Shot(window, QStringLiteral("compte-releves"));
    }

    // The outline's fourth entry of "Compte courant", for the screenshots.
    const bool reconciliationShown = ClickRow(*displays, "Rapprochement Internet", "Suivi de trésorerie");
    Check(reconciliationShown && front->GetDisplayId() == 2004,
          QStringLiteral("\"Rapprochement Internet\" shows display 2004 (%1)").arg(front->GetDisplayId()));
    // There is no particular content to wait for here, so the screenshot is taken once the
    // window's state has stopped changing.
    WaitSettled([&] { return State(window); }, QStringLiteral("the reconciliation shown, still"));
    Shot(window, QStringLiteral("compte-rapprochement"));

    // The bank's site: the stored loopback page, then typed addresses.
    const QString bank = Env("QLM_PROGRAM_WEB_URL");
    const auto storeBank = [&compte](const QString& address) {
        // The account's settings are read first, only the address is changed, and the whole is
        // written back, so the other settings keep their values.
        QLMComptePointagePrefs prefs;
        InitQLMComptePointagePrefs(prefs);
        compte.GetPointagePrefs(prefs);
        // The view points into a temporary string that lives until the end of this statement, so
        // it must not be kept beyond the call.
        prefs.SetText(QLMComptePointagePrefs::url, std::string_view(address.toStdString()));
        compte.SetPointagePrefs(prefs);
    };
    // The page's name is joined directly to the variable's value, which must therefore end with a
    // slash.
    storeBank(bank + QStringLiteral("banque.html"));
    // The page loads, or is refused, on the engine's own time: the address wanted, or else the one shown held still.
    const auto showSite = [&](const QString& wanted) -> QLMMainWindowCompteWebDisplay* {
        // Going through the register first makes the next click a real change of display.
        // Otherwise the site could already be the row shown, and the address stored since would
        // not be put to the test.
        ClickRow(*displays, "Liste des opérations");
        ClickRow(*displays, "Site web de la banque", "Suivi de trésorerie");
        WaitFor([front] { return dynamic_cast<QLMMainWindowCompteWebDisplay*>(front->GetDisplay()); },
                QStringLiteral("the bank's site"));
        auto* site = dynamic_cast<QLMMainWindowCompteWebDisplay*>(front->GetDisplay());
        // The display is captured by value and a missing one gives an empty address, so the waits
        // below can call this without a guard.
        const auto address = [site] { return site ? QString::fromStdString(site->GetView().GetURL()) : QString(); };
        // The address field follows the page once it has loaded.
        const auto fieldShows = [&] {
            for (QLineEdit* edit : window->findChildren<QLineEdit*>())
                if (edit->isVisible() && edit->text() == wanted)
                    return true;
            return false;
        };
        // With an address given, both the page and the field must show it. With an empty one there
        // is no page to expect, so the address only has to stop changing.
        if (!wanted.isEmpty())
            WaitFor([&] { return address() == wanted && fieldShows(); }, QStringLiteral("the page %1").arg(wanted));
        else
            WaitSettled(address, QStringLiteral("the site's address, still"));
        return site;
    };
    QLMMainWindowCompteWebDisplay* web = showSite(bank + QStringLiteral("banque.html"));
    // The pointer is captured by reference on purpose: when web is assigned again near the end,
    // the same lambda reads the new display.
    const auto url = [&web] { return web ? QString::fromStdString(web->GetView().GetURL()) : QString(); };
    Check(web && front->GetDisplayId() == 2003, "\"Site web de la banque\" shows display 2003");
    Check(url() == bank + QStringLiteral("banque.html"), QStringLiteral("it loads the bank's page (%1)").arg(url()));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Site web")), "the menu \"Site web\" is in the bar");
    // The field is recognised by its text, which works because showSite has already waited for the
    // page's address to appear in it.
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->text().startsWith(bank))
            field = edit;
    Check(field != nullptr, "the address field shows the page's address");
    if (field) {
        Type(field, bank + QStringLiteral("releves.html"));
        Key(field, Qt::Key_Return, Qt::NoModifier);
        // The field is awaited along with the page, since it is rewritten when a page has loaded;
        // a late update could otherwise replace the text typed next.
        WaitFor([&] { return url() == bank + QStringLiteral("releves.html") && field->text() == url(); },
                QStringLiteral("the typed page"));
        Check(url() == bank + QStringLiteral("releves.html"), QStringLiteral("Return loads the typed page (%1)").arg(url()));
        Type(field, QStringLiteral("javascript:document.title='x'"));
        Key(field, Qt::Key_Return, Qt::NoModifier);
        // A refused address gives no event to wait for. The address is left to settle, and must
        // then still be that of the page typed before.
        WaitSettled(url, QStringLiteral("the address after \"javascript:\", still"));
        Check(url() == bank + QStringLiteral("releves.html"),
              QStringLiteral("a typed \"javascript:\" address loads nothing (%1)").arg(url()));
    }
    Shot(window, QStringLiteral("compte-site-web"));
    // Stored, as an imported account file may hold it: nothing loads.
    storeBank(QStringLiteral("javascript:document.title='x'"));
    // The empty argument asks for no particular page. The one shown may come from the history, so
    // the check only requires that the address does not start with "javascript".
    web = showSite({});
    Check(web && !url().startsWith(QStringLiteral("javascript")),
          QStringLiteral("a stored \"javascript:\" address loads nothing (the history's page: %1)").arg(url()));
}

} // namespace

// Each name is paired with the function it runs. All three begin by opening "Compte courant"
// themselves, so none depends on the display another one left behind.
const ProgramScenarios kAccountDisplaysScenarios{{
    {"suivi", SuiviScenario},
    {"settings", SettingsScenario},
    {"comptedisplays", CompteDisplaysScenario},
}};

} // namespace program_test
