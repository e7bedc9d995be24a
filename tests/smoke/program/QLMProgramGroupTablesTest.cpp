// The group's tables under "Activité": the result, the dashboard, allocations, filters, receipts and
// expenses, deals, the allocations' follow-ups.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "analyses/QLMUserBilan.h"
#include "analyses/QLMUserBudget.h"
#include "analyses/QLMUserFiltres.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPPeriod.h"
#include "core/CPPlatformUtils.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffairesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFiltresDisplay.h"
#include "records/OperationAutoRecords.h"
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParAffectationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTableauDeBordDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeVentesParArticlesDisplay.h"
#include "mainwindow/group/QLMUserBudgetWindow.h"
#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "records/FactureHeaderRecords.h"
#include "records/OperationRecords.h"
#include "records/QLMSelectionMask.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPModelObject.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPSortedResourceIndex.h"
#include "ui/CPMessageView.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableSelection.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace program_test {
namespace {

// The standard strip of a table display and the hint below it.
void CheckTableStripAndHint(const QLMGroupeTableControls& controls, QLMMainWindowMessageSubDisplay* hint)
{
    // Tests only that the four parts exist. Which line mode is selected or what period the strip
    // shows is left to the scenarios, which read the controls they need afterwards.
    Check(controls.lines && controls.period && controls.periodText && controls.currency,
          "the strip holds the lines and period selectors, the period text and the currency");
    // The null test comes first, so a display that has lost its hint fails this check instead of
    // being dereferenced. Text and visibility are both asked for, because a pane can hold the
    // right message while it is collapsed.
    Check(hint && hint->GetText() == QLMTableHintText() && hint->GetMessageView().IsVisible(),
          "the lower pane shows the hint on three lines");
}

// A table's rows and columns once they hold still: a period set is computed on the table's own time.
template <class Table>
void WaitTableStill(Table& table, const QString& what)
{
    // The row and column titles are joined into one string, and the wait ends when that string
    // stops changing. The bar between the two lists makes a title that moves from rows to columns
    // count as a change. Amounts are not part of the string, so a cell whose value changes under
    // the same titles goes unnoticed here.
    WaitSettled([&table] {
        return HeaderTitles(table.GetAnalyseRows()).join(u',') + u'|' + HeaderTitles(table.GetAnalyseColumns()).join(u',');
    }, what);
}

// A visible window that was not among those before, or null.
QWidget* NewWindow(const QWidgetList& before)
{
    // The list before also holds the windows that were hidden when it was taken, so an old window
    // that is merely shown again does not count as new. A popup menu is a top-level widget too and
    // would match if it were new and visible, so callers take the list just before their command.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!before.contains(top) && top->isVisible() && top->isWindow())
            return top;
    return nullptr;
}

// "Résultat" of "Activité": the result by month under its family's bar, its
// strip, its category rows and the hint below; January 2026's "Ventes" cell
// lists its operations below the table.
void GroupResultatScenario(QMainWindow* window)
{
    // Starts null and is passed to ShowActivityRow for the outline view. The ClickRow at the end
    // of the scenario dereferences it, which is why the scenario goes on only once the expected
    // display was found.
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Résultat", 3100, displays);
    // The cast checks the display's class as well as its presence. Another display under the same
    // outline row gives null, and the scenario stops, since the steps that follow read this
    // class's table and controls.
    auto* result = front ? dynamic_cast<QLMMainWindowGroupeResultatParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!result)
        return;
    // Two ids are in play: a row clicked in the outline gives the window the family's id, here
    // 3100, while the bar tells which of the family's displays is selected, here 3102. A segment
    // clicked later gives the window that segment's own id.
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSegments().CountSegments() == 5 && bar->GetSelectedDisplay() == 3102,
          "the result's bar, \"Résultat par mois\" selected");
    // Being present and visible is not enough: a bar squeezed to a few pixels would pass both
    // tests, hence the minimum width of 300.
    QWidget* segments = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    Check(segments && segments->isVisible() && segments->width() > 300,
          QStringLiteral("the bar's five segments show (%1 wide)").arg(segments ? segments->width() : 0));
    const QLMGroupeTableControls& controls = result->GetControls();
    CheckTableStripAndHint(controls, result->GetHintSubDisplay());
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")),
          QStringLiteral("the menu \"Suivi\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    // The period is fixed, so the first column is January 2026 whatever the day of the run. The
    // SelectCell below counts on it, since it names the column by its number.
    result->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitTableStill(*result, QStringLiteral("the result of 2026, still"));
    // The titles are read after the wait, because the row number derived from them is only good as
    // long as the rows do not move.
    const QStringList names = HeaderTitles(result->GetAnalyseRows());
    // Tables count rows from 1 and indexOf counts from 0, with -1 for a title that is missing.
    // Adding 1 serves both cases: a title in first place gives row 1, a missing one gives 0, which
    // the scenario uses as "no such row".
    const int16_t ventes = int16_t(names.indexOf(QStringLiteral("Ventes")) + 1);
    for (const char* wanted : {"Ventes", "Achats", "Loyer", "Frais bancaires"})
        Check(names.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the result's rows hold \"%1\" (%2)").arg(QString::fromUtf8(wanted), names.join(u',')));
    Shot(window, QStringLiteral("groupe-resultat"));
    CPTableSelection* selection = result->GetTableViewOfDisplay()->GetSelection();
    // A missing "Ventes" has already been reported by the loop above. There is no cell to select
    // without it, so the scenario ends here.
    if (!selection || ventes == 0)
        return;
    // SelectCell takes the column first and the row second: column 1 is January, and the row is
    // the one found by title. GetCellValue, used further down, takes them the other way round,
    // which is easy to mix up as both are plain integers.
    selection->SelectCell(1, ventes);
    // The selection is set from code and not by a click, so the scenario tells the display itself.
    // The operations below the table are waited for after this call.
    result->SelectionChanged();
    // The wait looks for one operation only. The check that follows wants both and prints the
    // labels found, so a partly filled list is reported with its contents.
    WaitFor([result] { return DetailLabels(result).contains(QStringLiteral("Vente au comptoir")); },
            QStringLiteral("January's \"Ventes\" below"));
    const QStringList labels = DetailLabels(result);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("January's \"Ventes\" lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-resultat-ventes"));
    // Ctrl-8, "Périodes N, N-1": the lines selector follows.
    Shortcut(window, Qt::Key_8, Qt::ControlModifier);
    // The mode is the display's own state and the selected segment is what the strip shows of it.
    // The check compares the two with 4, so a shortcut that changes the table but leaves the
    // selector behind is caught.
    WaitFor([result] { return result->GetLineMode() == 4; }, QStringLiteral("the lines' mode 4"));
    Check(result->GetLineMode() == 4 && controls.lines && controls.lines->GetSelectedSegment() == 4,
          QStringLiteral("Ctrl-8 selects \"N/N-1\" (mode %1)").arg(result->GetLineMode()));
    // Left with the divider at 300: the company file keeps it (read back by the script).
    if (QLMMainWindowSplitView* split = result->GetSplitView())
        split->SetDividerPosition(1, 300);
    // Clicking another row is what leaves the display, so it comes after the divider was moved.
    // The pointer result belongs to the display replaced here and is not read past this point.
    Check(ClickRow(*displays, "Recettes", "Activité") && front->GetDisplayId() != 3100,
          QStringLiteral("\"Recettes\" replaces the result (%1)").arg(front->GetDisplayId()));
}

// The example company's January as the home summary below "Liste des comptes"
// gives it, value and text: -763 spent and 482 of result, the month's sums
// of -650, -100,50 and -12,50 rounded (the balance tables round each cell:
// depensesunites).
void JanuaryFiguresScenario(QMainWindow* window)
{
    // The account is clicked first so that the click on the company is a real change of document,
    // even if the company was already in front. The file name is compared without regard to case.
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    // Asked for after the two clicks, since they decide which document is shown in the front
    // window.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* home = front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
    Check(home != nullptr, "the group shows \"Liste des comptes\"");
    if (!home)
        return;
    // The summary sits in the lower pane, which may have been left hidden. It is opened only in
    // that case, and the scenario waits for it before asking for the sub-display.
    if (!home->IsLowerPaneVisible()) {
        home->SetLowerPaneVisible(true);
        WaitFor([home] { return home->IsLowerPaneVisible(); }, QStringLiteral("the lower pane shown"));
    }
    auto* summary = dynamic_cast<QLMMainWindowSyntheseDisplay*>(home->GetSubDisplay());
    // The summary's figures are computed when it is drawn. The update asks for a repaint and the
    // wait lets the event loop carry it out; reading the data straight away could find a summary
    // that is not valid yet.
    if (QWidget* page = summary ? PaneWidget(summary->GetView()) : nullptr) {
        page->update();
        WaitFor([summary] { return summary->IsValid(); }, QStringLiteral("the summary drawn"));
    }
    Check(summary && summary->IsValid(), "the home summary was computed for its drawing");
    if (!summary)
        return;
    SyntheseData data;
    summary->GetData(data);
    QLMUserPreferences& group = summary->GetGroup();
    // Formats an amount with the company's own decimals and thousands separator, so a failure
    // message reads like the screen. The comparisons below use the raw numbers, so a wrong format
    // does not make them fail. The buffer is local and is converted to a QString before it goes.
    const auto text = [&group](double value) {
        Str255 out;
        return QString::fromStdString(CPPStringToUTF8String(
            CPNumberToPString(out, group.GetAnalysisDecimals(), group.UsesThousandsSeparator(), value)));
    };
    // Months are counted from 0 here, unlike the table columns. Expenses are negative, so -763 +
    // 763 gives 0 when the figure is right. The result follows from the sales of January that the
    // receipts scenario finds: 1245 - 763 = 482. The margin of 0.005 is half a cent.
    const SyntheseMonth& january = data.monthsN[0];
    Check(std::fabs(january.depenses + 763) < 0.005 && std::fabs(january.resultat - 482) < 0.005,
          QStringLiteral("the summary's January: \"Dépenses\" %1, \"Résultat\" %2")
              .arg(text(january.depenses), text(january.resultat)));
    Shot(window, QStringLiteral("janvier-synthese"));
}

// The group's business tables in the example company, an article sold on an
// invoice of January 2026 added: "Tableau de bord" of the result's bar with
// its 18 rows, a cell's operations in a window of their own by "Détail de la
// cellule" (Ctrl-D), the invoices' figure handing its documents to "Devis /
// BL / Factures"; "Affaires" of "Activité" the deals by month with "Total"
// and "Cumul"; "Ventes" of "Facturation" the sales by article, the article's
// January amount, its cell handing its invoices over.
void GroupTdBScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Résultat", 3100, displays);
    // The group's records are reached through the face of the front window. A window that shows
    // something else than a group gives null here, and nothing is added to any company.
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face || !displays)
        return;
    QLMUserPreferences& group = face->GetGroup();
    // One buffer serves all the title conversions of this scenario, including the title of "Cumul"
    // much further down. Its contents last only until the next conversion, so each name is used in
    // the very call that makes it.
    Str255 name;
    Article article;
    InitArticle(article);
    CPResourceSet* articles = group.GetArticlesSet();
    // A missing set gives the id 0 instead of a crash. The check after the invoice is stored then
    // fails on it, which is where the problem is reported.
    const ResID conseil = articles ? articles->NewUniqueId() : ResID(0);
    if (articles)
        articles->AddResource(conseil, CPUTF8StringToPString("Conseil", name), &article, int32_t(sizeof article));
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    CPResourceSet* tiers = group.GetTiersSet();
    // This id goes into the invoice header, which links the sale to "Martin Conseil". It is not
    // part of the check below; it is proved at the end, when the sales by client must show a row
    // of that name.
    const ResID martin = tiers ? tiers->NewUniqueId() : ResID(0);
    if (tiers)
        tiers->AddResource(martin, CPUTF8StringToPString("Martin Conseil", name), &client, int32_t(sizeof client));
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    // The header and the line store these ids in 16 bits, hence the casts. The two records have to
    // exist first, because their ids are known only once the sets have given them.
    invoice.header.Set(FactureHeader::client, int16_t(martin));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    // The date and the month field must tell the same story: 10 January and month 1. With the two
    // apart, a table could place the sale in another column than the one read below.
    invoice.header.Set(FactureHeader::date, CPMakeDate(10, 1, 2026));
    invoice.header.Set(FactureHeader::mois, int16_t(1));
    // The header's total and the line below agree: 2 at 250 make 500. Whichever of the two a table
    // adds up, it finds 500, the amount expected three times below: on the dashboard, by article
    // and by client.
    invoice.header.Set(FactureHeader::total_ht, 500.0);
    LigneFacture line;
    InitLigneFacture(line);
    line.Set(LigneFacture::article, int16_t(conseil));
    line.Set(LigneFacture::quantity, 2.0);
    line.Set(LigneFacture::pu, 250.0);
    invoice.lignes.push_back(line);
    // Stays 0 unless StoreNewFacture writes the new invoice's number into it, which is how the
    // check below knows that the invoice was taken.
    uint32_t stored = 0;
    group.StoreNewFacture(invoice, stored, false);
    Check(conseil != 0 && stored != 0, "an article and its invoice are added to the company");

    // The dashboard, a segment of the result's bar.
    Check(ClickSegment(front, QStringLiteral("Tableau de bord")) && front->GetDisplayId() == 3107,
          QStringLiteral("\"Tableau de bord\" shows display 3107 (%1)").arg(front->GetDisplayId()));
    auto* dashboard = dynamic_cast<QLMMainWindowGroupeTableauDeBordDisplay*>(front->GetDisplay());
    if (!dashboard)
        return;
    // As with the result, a fixed year makes column 1 January 2026 for the cells that are chosen
    // by number below.
    dashboard->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitTableStill(*dashboard, QStringLiteral("the dashboard of 2026, still"));
    const QStringList rows = HeaderTitles(dashboard->GetAnalyseRows());
    // The rows are used by number further down: 1 for the receipts, 4 for "Suivi" and 14 for
    // "Chiffre d'affaires". The count and the two ends are checked first, because a row added or
    // removed above them would shift those numbers.
    Check(rows.size() == 18 && rows.front() == QStringLiteral("Suivi des recettes") &&
              rows.back() == QStringLiteral("Encours factures échues"),
          QStringLiteral("the dashboard's 18 rows (%1)").arg(rows.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")), "the dashboard's \"Suivi\"");
    CheckTableStripAndHint(dashboard->GetControls(), dashboard->GetHintSubDisplay());
    // Row 14, column 1: the same cell that is selected later with SelectCell(1, 14), where the
    // column comes first. The value is expected within half a cent of the invoice's 500.
    const double turnover = dashboard->GetTable().ComputeValue(14, 1, 1);
    Check(std::fabs(turnover - 500) < 0.005, QStringLiteral("January's \"Chiffre d'affaires\" is 500 (%1)").arg(turnover));
    Shot(window, QStringLiteral("groupe-tableau-de-bord"));
    CPTableSelection* selection = dashboard->GetTableViewOfDisplay()->GetSelection();
    if (!selection)
        return;
    // January's "Suivi des recettes" below the table, then in a window of its own (Ctrl-D).
    selection->SelectCell(1, 1);
    // Cell (1, 1) is January's "Suivi des recettes". Its operations come from the accounts and not
    // from the invoice added above, hence the same two labels as in the result's "Ventes".
    dashboard->SelectionChanged();
    WaitFor([dashboard] { return DetailLabels(dashboard).contains(QStringLiteral("Vente au comptoir")); },
            QStringLiteral("January's receipts below"));
    const QStringList labels = DetailLabels(dashboard);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("January's receipts list their operations below (%1)").arg(labels.join(u',')));
    // Taken right before the shortcut. Taken later, it could already contain the new window, and
    // NewWindow would then find nothing.
    const QWidgetList before = QApplication::topLevelWidgets();
    Shortcut(window, Qt::Key_D, Qt::ControlModifier);
    QWidget* opened = nullptr;
    // The condition assigns and tests in one go, so once the wait is over opened holds the window
    // found at the last try, or null if none came.
    WaitFor([&] { return (opened = NewWindow(before)) != nullptr; }, QStringLiteral("the cell's window"));
    Check(opened != nullptr, QStringLiteral("\"Détail de la cellule\" (Ctrl-D) opens the cell's operations in a "
                                            "window of their own (%1)")
                                 .arg(opened ? opened->windowTitle() : QString()));
    Shot(window, QStringLiteral("groupe-tableau-de-bord-detail"));
    if (opened) {
        Shot(opened, QStringLiteral("groupe-tableau-de-bord-detail-fenetre"));
        // A window may be deleted when it is closed. The QPointer then turns null by itself, so
        // the wait below can ask about the window without touching freed memory. A window that is
        // merely hidden ends the wait as well.
        const QPointer<QWidget> closing = opened;
        opened->close();
        WaitFor([closing] { return !closing || !closing->isVisible(); }, QStringLiteral("the cell's window closed"));
    }
    // The cell's window had taken the focus. The main window is made active again before the menus
    // and shortcuts of the next steps, which depend on the active window.
    ActivateWindow(window);
    // The row "Suivi" draws its chart below.
    selection->SelectLine(4, 0);
    dashboard->SelectionChanged();
    // The chart and its menu do not have to arrive together, so the wait asks for both. The check
    // then repeats the question, because the wait's own result is not used here.
    WaitFor([&] { return dynamic_cast<QLMMainWindowGraphSubDisplay*>(dashboard->GetSubDisplay()) &&
                         MenusAfterEdit(window).contains(QStringLiteral("Graphique")); },
            QStringLiteral("the row's chart and the menu \"Graphique\""));
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(dashboard->GetSubDisplay()) &&
              MenusAfterEdit(window).contains(QStringLiteral("Graphique")),
          "the row \"Suivi\" draws its chart below, with the menu \"Graphique\"");
    Shot(window, QStringLiteral("groupe-tableau-de-bord-graphique"));
    // January's "Chiffre d'affaires": nothing below; its documents at the next tick.
    selection->SelectCell(1, 14);
    // Row 14 is the figure that was compared with 500 above. It is made from invoices, so there
    // are no account operations to list below.
    dashboard->SelectionChanged();
    WaitFor([dashboard] { return DetailLabels(dashboard).isEmpty(); }, QStringLiteral("nothing below the sales figure"));
    Check(DetailLabels(dashboard).isEmpty(), "a sales figure shows nothing below the table");
    // Left with the divider at 300: the company file keeps it under the dashboard's id (read back by the script).
    if (QLMMainWindowSplitView* split = dashboard->GetSplitView())
        split->SetDividerPosition(1, 300);
    // For this cell the command brings no separate window: the main window itself moves to display
    // 3012. The change comes later than the call, so it is waited for, and dashboard is not read
    // again afterwards.
    dashboard->ExecuteCommand(900);
    WaitForDisplay(3012, QStringLiteral("the sales documents"));
    Check(front->GetDisplayId() == 3012,
          QStringLiteral("its \"Détail de la cellule\" shows the sales documents (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-tableau-de-bord-factures"));

    // The deals by month.
    Check(ClickRow(*displays, "Affaires", "Activité") && front->GetDisplayId() == 3060,
          QStringLiteral("\"Affaires\" of \"Activité\" shows display 3060 (%1)").arg(front->GetDisplayId()));
    if (auto* deals = dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(front->GetDisplay())) {
        const QStringList columns = HeaderTitles(deals->GetAnalyseColumns());
        Check(columns.contains(QStringLiteral("Total")),
              QStringLiteral("the deals by month end with \"Total\" (%1)").arg(columns.join(u',')));
        // The cumulative row lies beyond the items that are counted, two places after the last
        // one: with 4 items, its title is asked for at 6. The conversion buffer is lent to
        // GetItemTitle for this call.
        const QString cumul = QString::fromStdString(
            CPPStringToUTF8String(deals->GetAnalyseRows().GetItemTitle(int16_t(deals->GetAnalyseRows().CountItems() + 2),
                                                                       name, nullptr, nullptr)));
        Check(cumul == QStringLiteral("Cumul"), QStringLiteral("and the row \"Cumul\" (%1)").arg(cumul));
        Shot(window, QStringLiteral("groupe-affaires-par-mois"));
        // The deals' tables share their layout record (1023): read back by the script.
        if (QLMMainWindowSplitView* split = deals->GetSplitView())
            split->SetDividerPosition(1, 300);
    }
    Check(ClickSegment(front, QStringLiteral("Par catégories")) && front->GetDisplayId() == 3063,
          QStringLiteral("the deals by categories (%1)").arg(front->GetDisplayId()));
    // The menu is read after the change of segment, since its items are named after the set that
    // the table shows, here the deals.
    const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(suivi.contains(QStringLiteral("Affaires")) && suivi.contains(QStringLiteral("Trier les Affaires")),
          QStringLiteral("its \"Suivi\" names the deals (%1)").arg(suivi.join(u',')));
    // "Affaires…" of the deals by month: the deals list alone, its divider kept under 1037 (read back by the script).
    Check(ClickSegment(front, QStringLiteral("Affaires par mois")) && front->GetDisplay() &&
              front->GetDisplay()->ExecuteCommand(4110),
          "\"Affaires…\" of the deals by month");
    // The deals list also exists under the family's bar, as display 3061. The id 3000 together
    // with the missing bar tells that this is the list on its own.
    WaitFor([front] { return front->GetDisplayId() == 3000 && !front->GetSegmentBar(); }, QStringLiteral("the deals list alone"));
    Check(front->GetDisplayId() == 3000 && !front->GetSegmentBar(),
          QStringLiteral("it shows the deals list alone (%1)").arg(front->GetDisplayId()));
    // Only the divider is of interest in this list, so nothing is reported if either pointer is
    // missing; the display itself has just been checked by its id.
    if (auto* list = dynamic_cast<QLMMainWindowGroupeAffairesDisplay*>(front->GetDisplay()))
        if (QLMMainWindowSplitView* split = list->GetSplitView())
            split->SetDividerPosition(1, 300);

    // The sales by article.
    Check(ClickRow(*displays, "Ventes", "Facturation") && front->GetDisplayId() == 3020,
          QStringLiteral("\"Ventes\" of \"Facturation\" shows display 3020 (%1)").arg(front->GetDisplayId()));
    auto* sales = dynamic_cast<QLMMainWindowGroupeVentesParArticlesDisplay*>(front->GetDisplay());
    if (!sales)
        return;
    Check(front->GetSegmentBar() && front->GetSegmentBar()->GetSelectedDisplay() == 3021,
          "the sales' bar, \"Ventes par articles\" selected");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Ventes")),
          QStringLiteral("the menu \"Ventes\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    // The company's sale falls in January, so the year is fixed once more before the article's row
    // is looked for.
    sales->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    // Waiting for stillness alone could end too early, because a table that has not begun to
    // recompute is still as well. The expected row is waited for first, then the titles are left
    // to settle before row numbers are taken from them.
    WaitFor([sales] { return HeaderTitles(sales->GetAnalyseRows()).contains(QStringLiteral("Conseil")); },
            QStringLiteral("the row \"Conseil\""));
    WaitTableStill(*sales, QStringLiteral("the sales of 2026, still"));
    const QStringList articleRows = HeaderTitles(sales->GetAnalyseRows());
    const int16_t row = int16_t(articleRows.indexOf(QStringLiteral("Conseil")) + 1);
    // GetCellValue takes the row first, then the column. The cell is read only for a row that
    // exists; without it the amount stays 0 and the check fails on the row, with the titles found
    // in its message.
    const double sold = row > 0 ? sales->GetTable().GetCellValue(row, 1, 1, nullptr, nullptr, nullptr) : 0;
    Check(row > 0 && std::fabs(sold - 500) < 0.005,
          QStringLiteral("\"Conseil\" sold 500 in January (%1, rows %2)").arg(sold).arg(articleRows.join(u',')));
    Shot(window, QStringLiteral("groupe-ventes-par-articles"));
    if (row > 0 && sales->GetTableViewOfDisplay()) {
        // Column 1, then the article's row: the cell whose 500 was just read. Ctrl-D goes to the
        // sales documents here, as command 900 did for the dashboard's figure, and not to a
        // separate window.
        sales->GetTableViewOfDisplay()->GetSelection()->SelectCell(1, row);
        Shortcut(window, Qt::Key_D, Qt::ControlModifier);
        // The sales table is replaced by this move, so sales and the selection taken from it are
        // not used after it.
        WaitForDisplay(3012, QStringLiteral("the cell's sales documents"));
        Check(front->GetDisplayId() == 3012,
              QStringLiteral("the cell's \"Détail de la cellule\" shows the sales documents (%1)").arg(front->GetDisplayId()));
    }
    // From "Groupe": "Articles" > "Ventes par clients", then Ctrl-/ the dashboard.
    QAction* byClient = nullptr;
    // The action is looked for by hand, one level below "Groupe", since the submenu "Articles" is
    // itself the item that MenuItem returns.
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Articles")))
        if (submenu->menu()) {
            // The submenu is not opened on screen. The signal that Qt sends before showing a menu
            // is emitted instead, so whatever prepares the items runs before their texts and
            // states are read.
            emit submenu->menu()->aboutToShow();
            // Mnemonics are written into the text as an ampersand, so they are taken out before
            // the comparison; "&Ventes par clients" and "Ventes par clients" are the same item
            // here.
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Ventes par clients"))
                    byClient = action;
        }
    Check(byClient && byClient->isEnabled(), "\"Groupe\" > \"Articles\" > \"Ventes par clients\"");
    if (byClient)
        byClient->trigger();
    // The display changes after the action has returned, so the cast below has to wait for the new
    // id. Made earlier, it could still see the old display and give null.
    WaitForDisplay(3022, QStringLiteral("the sales by client"));
    auto* clients = dynamic_cast<QLMMainWindowGroupeVentesParClientsDisplay*>(front->GetDisplay());
    Check(front->GetDisplayId() == 3022 && clients,
          QStringLiteral("it shows the sales by client (%1)").arg(front->GetDisplayId()));
    if (clients) {
        clients->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
        // The same order as for the articles: first the expected row, then stillness, then the
        // row's number.
        WaitFor([clients] { return HeaderTitles(clients->GetAnalyseRows()).contains(QStringLiteral("Martin Conseil")); },
                QStringLiteral("the row \"Martin Conseil\""));
        WaitTableStill(*clients, QStringLiteral("the sales by client of 2026, still"));
        const QStringList clientRows = HeaderTitles(clients->GetAnalyseRows());
        const int16_t at = int16_t(clientRows.indexOf(QStringLiteral("Martin Conseil")) + 1);
        // The whole invoice went to one client, so the client's January equals the article's: 500.
        // A client id lost in the invoice header would show up here as a missing row or another
        // amount.
        const double bought = at > 0 ? clients->GetTable().GetCellValue(at, 1, 1, nullptr, nullptr, nullptr) : 0;
        Check(at > 0 && std::fabs(bought - 500) < 0.005,
              QStringLiteral("\"Martin Conseil\" bought 500 in January (%1, rows %2)").arg(bought).arg(clientRows.join(u',')));
    }
    Shot(window, QStringLiteral("groupe-ventes-par-clients"));
    QTest::keyClick(window, Qt::Key_Slash, Qt::ControlModifier);
    // The dashboard is reached here from a display of another family, and not through its segment
    // as above. It must come up under the same id, 3107.
    WaitForDisplay(3107, QStringLiteral("the dashboard from Ctrl-/"));
    Check(front->GetDisplayId() == 3107, QStringLiteral("Ctrl-/ shows the dashboard (%1)").arg(front->GetDisplayId()));
}

// "Affectations" of "Activité": the allocations by month under the family's
// bar, its lower pane hidden and found hidden in "Par catégories" (one layout
// record); then the result's "Par affectations", where "Ventes" without
// allocation lists its operations below, Ctrl-8 moves the lines selector and
// the records' items read the sets' names.
void GroupAffectationsScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Affectations", 3070, displays);
    // The outline row carries the family's id 3070, while the display under it, the allocations by
    // month, is 3072 in the bar. The cast makes sure of the class before its controls are read.
    auto* byMonth = front ? dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!byMonth)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSegments().CountSegments() == 4 && bar->GetSelectedDisplay() == 3072,
          "the allocations' bar, \"Affectations par mois\" selected");
    CheckTableStripAndHint(byMonth->GetControls(), byMonth->GetHintSubDisplay());
    // The items are compared by their full text, so the set's own name in the menu is checked
    // along with the fixed item for the objectives.
    const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(suivi.contains(QStringLiteral("Affectations")) && suivi.contains(QStringLiteral("Afficher les objectifs")),
          QStringLiteral("the menu \"Suivi\" of the allocations (%1)").arg(suivi.join(u',')));
    Shot(window, QStringLiteral("groupe-affectations-mois"));
    // "Suivi" > "HT" changes the amounts, not the main window's title.
    const QString title = window->windowTitle();
    QAction* ht = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("HT"));
    Check(ht && ht->isEnabled(), "\"Suivi\" > \"HT\" is enabled");
    if (ht && ht->isEnabled()) {
        ht->trigger();
        // The amounts change, the title must not: what a user sees, once it holds still.
        WaitSettled([window] { return State(window) + window->windowTitle(); }, QStringLiteral("\"HT\" taken, still"));
    }
    // The second test covers a title that already ended in " - HT" before the item was chosen: it
    // would be unchanged, and yet wrong.
    Check(window->windowTitle() == title && !window->windowTitle().endsWith(QStringLiteral(" - HT")),
          QStringLiteral("the window keeps its title \"%1\" (%2)").arg(title, window->windowTitle()));
    Shot(window, QStringLiteral("groupe-affectations-ht"));
    if (QLMMainWindowSplitView* split = byMonth->GetSplitView()) {
        // The divider is placed while the pane is still open, and pane 2, the lower one, is
        // collapsed after that. The other order would move the divider of a hidden pane.
        split->SetDividerPosition(1, 250);
        split->CollapsePane(2, false);
    }
    // Without a split view there is no pane to wait for, so the condition is then true at once and
    // the wait does not run to its end.
    WaitFor([byMonth] { return !byMonth->GetSplitView() || !byMonth->IsLowerPaneVisible(); },
            QStringLiteral("the lower pane hidden"));

    Check(ClickSegment(front, QStringLiteral("Par catégories")) && front->GetDisplayId() == 3073,
          QStringLiteral("\"Par catégories\" shows display 3073 (%1)").arg(front->GetDisplayId()));
    auto* byCategories =
        dynamic_cast<QLMMainWindowGroupeAffectationsParCategoriesDisplay*>(front->GetDisplay());
    if (!byCategories)
        return;
    Check(!byCategories->IsLowerPaneVisible(), "the lower pane hidden in the allocations by month stays hidden");
    const QStringList columns = HeaderTitles(byCategories->GetAnalyseColumns());
    // The columns are the categories of both kinds: "Ventes" stands for the receipts and "Loyer"
    // for the expenses. A table limited to one kind would miss one of the two.
    for (const char* wanted : {"Ventes", "Loyer"})
        Check(columns.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the columns hold \"%1\" (%2)").arg(QString::fromUtf8(wanted), columns.join(u',')));
    const QStringList cross = MenuItemTexts(window, QStringLiteral("Suivi"));
    // A cross table has two sets, allocations and categories, and the menu has a pair of items for
    // each. The last test refuses the title "Resources 1", which would mean that a set's name had
    // not been put into the item.
    Check(cross.contains(QStringLiteral("Affectations")) && cross.contains(QStringLiteral("Trier les Affectations")) &&
              cross.contains(QStringLiteral("Catégories")) && cross.contains(QStringLiteral("Trier les Catégories")) &&
              !cross.contains(QStringLiteral("Resources 1")),
          QStringLiteral("the cross table's items read its sets' names (%1)").arg(cross.join(u',')));
    Shot(window, QStringLiteral("groupe-affectations-categories"));

    // "Par affaires", then the allocations by third parties, which has no segment: from "Groupe" > "Affectations".
    Check(ClickSegment(front, QStringLiteral("Par affaires")) && front->GetDisplayId() == 3074 &&
              dynamic_cast<QLMMainWindowGroupeAffectationsParAffairesDisplay*>(front->GetDisplay()),
          QStringLiteral("\"Par affaires\" shows display 3074 (%1)").arg(front->GetDisplayId()));
    const QStringList byDeals = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(byDeals.contains(QStringLiteral("Affaires")) && byDeals.contains(QStringLiteral("Trier les Affaires")),
          QStringLiteral("the allocations by deals' items name the deals (%1)").arg(byDeals.join(u',')));
    // No segment of the bar leads to the allocations by third parties, so the action is looked for
    // in the submenu, prepared by its signal as before.
    QAction* byTiers = nullptr;
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Affectations")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Suivi des affectations par tiers"))
                    byTiers = action;
        }
    Check(byTiers && byTiers->isEnabled(), "\"Suivi des affectations par tiers\" is in \"Groupe\" > \"Affectations\"");
    if (byTiers && byTiers->isEnabled()) {
        byTiers->trigger();
        WaitForDisplay(3075, QStringLiteral("the allocations by third parties"));
        // The bar must still be there with the same four segments as under "Affectations par
        // mois", although the display shown is none of them. This shows that the display was
        // opened inside its family and not on its own.
        Check(front->GetDisplayId() == 3075 &&
                  dynamic_cast<QLMMainWindowGroupeAffectationsParTiersDisplay*>(front->GetDisplay()) &&
                  front->GetSegmentBar() && front->GetSegmentBar()->GetSegments().CountSegments() == 4,
              QStringLiteral("it shows display 3075 under the allocations' bar (%1)").arg(front->GetDisplayId()));
        Shot(window, QStringLiteral("groupe-affectations-tiers"));
    }

    // Two steps in one check, made in this order: the outline row brings the result's family, and
    // only then does its bar have the segment that leads to 3103.
    Check(ClickRow(*displays, "Résultat", "Activité") && ClickSegment(front, QStringLiteral("Par affectations")) &&
              front->GetDisplayId() == 3103,
          QStringLiteral("\"Par affectations\" of the result shows display 3103 (%1)").arg(front->GetDisplayId()));
    auto* result = dynamic_cast<QLMMainWindowGroupeResultatParAffectationsDisplay*>(front->GetDisplay());
    if (!result)
        return;
    // The lower pane was collapsed in the allocations just before. The result has a layout record
    // of its own, so its pane must be open here; a pane found hidden would mean that the two
    // families share their state.
    Check(result->IsLowerPaneVisible() && result->GetHintSubDisplay(), "the result's lower pane shows its hint");
    // "Suivi" > "Début de période…" answered 01/01/2026 once the period was moved back: twelve months kept.
    result->SetMonthCount(12);
    // Moves the period away from its present start. Otherwise the answer given below could name
    // the month that is already shown, and the question would prove nothing.
    result->ExecuteCommand(9108);
    WaitTableStill(*result, QStringLiteral("the period moved back, still"));
    const QString asked = AnswerMenuQuestion(window, QStringLiteral("Suivi"), QStringLiteral("Début de période…"),
                                             QStringLiteral("01/01/2026"));
    uint16_t month = 0, year = 0;
    // Fills both numbers from the period's first month, which are then compared with 1 and 2026.
    result->GetPeriod().GetStartMonth(month, year);
    // The text that the question came up with must differ from the date given as the answer, which
    // confirms that the period had been moved. The count is checked too, because a new start must
    // shift the twelve months and not shorten them.
    Check(asked != QStringLiteral("01/01/26") && month == 1 && year == 2026 && result->GetMonthCount() == 12,
          QStringLiteral("\"Début de période…\" (\"%1\") starts the period in January 2026 (%2/%3)")
              .arg(asked)
              .arg(month)
              .arg(year));
    // Titles are read after the period has changed and settled. Row and column numbers taken from
    // the earlier period could point at other cells.
    const QStringList rows = HeaderTitles(result->GetAnalyseRows());
    const QStringList allocations = HeaderTitles(result->GetAnalyseColumns());
    const int16_t ventes = int16_t(rows.indexOf(QStringLiteral("Ventes")) + 1);
    // The column "Non défini" gathers what has no allocation. It is found by title, as its place
    // depends on how many allocations the group has; 0 again means that it is missing.
    const int16_t none = int16_t(allocations.indexOf(QStringLiteral("Non défini")) + 1);
    Check(ventes > 0 && none > 0,
          QStringLiteral("rows \"Ventes\" (%1), column \"Non défini\" (%2)").arg(rows.join(u','), allocations.join(u',')));
    CPTableSelection* selection = result->GetTableViewOfDisplay()->GetSelection();
    if (!selection || ventes == 0 || none == 0)
        return;
    // The column comes first: "Non défini" across, "Ventes" down.
    selection->SelectCell(none, ventes);
    result->SelectionChanged();
    WaitFor([result] { return DetailLabels(result).contains(QStringLiteral("Vente au comptoir")); },
            QStringLiteral("\"Ventes\" without allocation below"));
    const QStringList labels = DetailLabels(result);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("\"Ventes\" without allocation lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-resultat-affectations"));
    Shortcut(window, Qt::Key_8, Qt::ControlModifier);
    // The same shortcut as in the result by month, checked again because this is another class of
    // display with a strip of its own.
    WaitFor([result] { return result->GetLineMode() == 4; }, QStringLiteral("the lines' mode 4"));
    Check(result->GetLineMode() == 4 && result->GetControls().lines &&
              result->GetControls().lines->GetSelectedSegment() == 4,
          QStringLiteral("Ctrl-8 selects \"N/N-1\" (mode %1)").arg(result->GetLineMode()));
    // Left with the divider at 300: the company file keeps it under 1051 (read back by the script).
    if (QLMMainWindowSplitView* split = result->GetSplitView())
        split->SetDividerPosition(1, 300);
    // Leaving by the outline ends the visit to 3103 with the divider at 300. The check only asks
    // that the window has moved on, not which display follows.
    Check(ClickRow(*displays, "Recettes", "Activité") && front->GetDisplayId() != 3103,
          QStringLiteral("\"Recettes\" replaces the result (%1)").arg(front->GetDisplayId()));
    // The result by deal shares the layout record: visited after the record was left at 300.
    Check(ClickRow(*displays, "Résultat", "Activité") && ClickSegment(front, QStringLiteral("Par affaires")) &&
              front->GetDisplayId() == 3104 &&
              dynamic_cast<QLMMainWindowGroupeResultatParAffairesDisplay*>(front->GetDisplay()),
          QStringLiteral("\"Par affaires\" of the result shows display 3104 (%1)").arg(front->GetDisplayId()));
    // The picture is taken while the result by deal is shown. The click after it leaves this
    // display for the receipts and is not itself checked.
    Shot(window, QStringLiteral("groupe-resultat-affaires"));
    ClickRow(*displays, "Recettes", "Activité");
}

// "Filtres" of "Activité": the group's filters table (1301) with its sheets
// pop-up, its menus and the hint two thirds down; a filter "Loyers" over
// "Loyer" added to the base sheet: its January cell lists its operations
// below with "Détail", the "Total" row's cell says it has no detail in the
// pane, and the filter's row header draws a chart with "Graphique".
void GroupFiltresScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Filtres", 1301, displays);
    // The base sheet is the display behind 1301. The pointer is good for this sheet only and is
    // read again further down, once other sheets have been made.
    auto* filtres = front ? dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay()) : nullptr;
    Check(filtres != nullptr, "\"Filtres\" shows the group's filters display");
    if (!filtres)
        return;
    Check(filtres->GetSheetPopUp() != nullptr, "the strip holds the sheets pop-up");
    const QMenuBar* bar = window->menuBar();
    QStringList menus;
    // The titles are read straight from the menu bar, with their ampersands removed, as this check
    // wants the display's own menu "Filtres globaux".
    for (QAction* action : bar->actions())
        menus << action->text().remove(u'&');
    Check(menus.contains(QStringLiteral("Filtres globaux")),
          QStringLiteral("the menu \"Filtres globaux\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Renommer la feuille…")) && edit.contains(QStringLiteral("Dupliquer vers…")),
          QStringLiteral("\"Édition\" holds the sheet and filter commands (%1)").arg(edit.join(u',')));
    QLMMainWindowMessageSubDisplay* hint = filtres->GetHintSubDisplay();
    Check(hint && hint->GetText() == QLMTableHintText() && hint->GetMessageView().IsVisible(),
          "the lower pane shows the hint");
    if (QLMMainWindowSplitView* split = filtres->GetSplitView()) {
        const int32_t at = split->GetDividerPosition(1), height = split->GetHeight();
        // The product is formed before the division, so nothing is lost to integer rounding: a
        // height of 600 gives 1200 / 3 = 400, and any position from 398 to 402 is accepted. A
        // height of 0 is refused first, because the divider would then match by chance.
        Check(height > 0 && std::abs(at - height * 2 / 3) <= 2,
              QStringLiteral("the divider two thirds down (%1 of %2)").arg(at).arg(height));
    }

    // The qualified name says which base's GetGroup is meant. The group it returns is used down to
    // the end of the scenario, also after the sheet's display has been replaced.
    QLMUserPreferences& group = filtres->QLMUserFiltres::GetGroup();
    CPResourceSet* categories = group.GetCategoriesSet();
    // The typed view of the set is needed because AddRecord below takes a mask and not raw bytes.
    // If the set is of another type, the pointer is null and the next check fails.
    auto* masks = dynamic_cast<CPTypedResourceSet<QLMSelectionMask, CPSortedResourceSet>*>(group.GetFiltersSet());
    Str255 name;
    CPUTF8StringToPString("Loyer", name);
    Check(categories && categories->HasNamedResource(name) && masks, "the group has \"Loyer\" and its filters");
    if (!categories || !categories->HasNamedResource(name) || !masks)
        return;
    // The id must be looked up now: the buffer still holds "Loyer" and is overwritten with
    // "Loyers" when the filter is added. The type matters as well, since the variable's bytes are
    // copied into the mask as they stand.
    const int16_t loyer = int16_t(categories->GetIdOfName(name));
    QLMSelectionMaskHolder mask;
    // The mask names its categories through a handle that carries their ids as raw data. One id of
    // type int16_t is 2 bytes, which is the length given here, so the filter covers "Loyer" alone.
    mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(&loyer, 2));
    const ResID filter = masks->NewUniqueId();
    masks->AddRecord(filter, CPUTF8StringToPString("Loyers", name), mask.Get());
    // The filter's record and its place among the sheets live in two different sets. Adding the
    // record does not say where it is listed, so the new id is also placed in the order, after
    // entry 0.
    group.GetFiltersSetsSet()->MoveEntryAfter(filter, 0);
    // The filter was written straight into the sets, without the commands of the interface. Its
    // totals are therefore asked for here, before the table is given its period and its sheet.
    if (QLMUserTotaux* totaux = group.GetTotaux())
        totaux->RecomputeFilters();
    filtres->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    filtres->SelectSheet(0);
    // The list must equal this one title and not merely contain it. The later step counts on that:
    // with a single filter in row 1, row 2 is the "Total".
    WaitFor([filtres] { return HeaderTitles(filtres->GetAnalyseRows()) == QStringList({QStringLiteral("Loyers")}); },
            QStringLiteral("the base sheet's row \"Loyers\""));
    const QStringList rows = HeaderTitles(filtres->GetAnalyseRows());
    Check(rows == QStringList({QStringLiteral("Loyers")}),
          QStringLiteral("the base sheet's rows (%1)").arg(rows.join(u',')));
    Shot(window, QStringLiteral("groupe-filtres"));
    CPTableSelection* selection = filtres->GetTableViewOfDisplay()->GetSelection();
    if (!selection)
        return;
    // Both numbers are 1: the first column, January, and the only filter row, so the order of the
    // arguments makes no difference here.
    selection->SelectCell(1, 1);
    filtres->SelectionChanged();
    WaitFor([filtres] { return !DetailLabels(filtres).isEmpty(); }, QStringLiteral("January's \"Loyers\" below"));
    const QStringList labels = DetailLabels(filtres);
    Check(!labels.isEmpty(), QStringLiteral("January's \"Loyers\" lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-filtres-detail"));

    // Row 2 follows the single filter "Loyers" and is the "Total" row. It adds up filters and has
    // no list of operations of its own.
    selection->SelectCell(1, 2);
    filtres->SelectionChanged();
    WaitFor([filtres] {
        QLMMainWindowMessageSubDisplay* said = filtres->GetHintSubDisplay();
        // While the pane changes, there may be no message display at all; that counts as "not
        // yet". The first word is enough for the wait, and the full sentence is compared
        // afterwards.
        return said && said->GetText().starts_with("Impossible");
    }, QStringLiteral("the Total row's word below"));
    // Asked for again, because the cell's list had taken the place of the first hint, and the
    // pointer from the start of the scenario may no longer be valid.
    hint = filtres->GetHintSubDisplay();
    // The refusal has to appear in the pane. The test for a modal widget makes sure that no alert
    // box was opened in addition to the message.
    Check(hint && hint->GetText() == "Impossible d'obtenir le détail de sommes de filtres, désolé !" &&
              QApplication::activeModalWidget() == nullptr,
          QStringLiteral("the Total row's cell says so below, no alert (%1)")
              .arg(hint ? QString::fromStdString(hint->GetText()) : QStringLiteral("no message")));

    // Selects the filter's whole line by its header. The lower pane must go from the message of
    // the "Total" row to a chart.
    selection->SelectLine(1, 0);
    filtres->SelectionChanged();
    WaitFor([filtres] { return dynamic_cast<QLMMainWindowGraphSubDisplay*>(filtres->GetSubDisplay()); },
            QStringLiteral("the filter's chart below"));
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(filtres->GetSubDisplay()) != nullptr,
          "the filter's row header draws its chart below");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Graphique")), "the menu \"Graphique\" is in the bar");
    Shot(window, QStringLiteral("groupe-filtres-graphique"));

    // Three sheets from "Filtres globaux": the outline lists them under "Filtres";
    // the third shown selects its entry there.
    for (const QString& sheet : {QStringLiteral("Suivi A"), QStringLiteral("Suivi B"), QStringLiteral("Suivi C")}) {
        // Each name is typed into the question behind the menu item. The returned text has to be
        // empty in the check below, so the question must not propose a name for a blank sheet.
        const QString asked = AnswerMenuQuestion(window, QStringLiteral("Filtres globaux"),
                                                 QStringLiteral("Nouvelle feuille de filtres vierge..."), sheet);
        // The window builds the sheet's own display, and selects its entry, at its next idle times: the next sheet
        // is asked once what a user sees holds still there.
        WaitFor([front, displays, &sheet] {
            // Three things must agree before the next sheet is made: the display's id lies in the
            // range of the sheets, the display names this sheet, and the outline has selected its
            // entry. Any one of them alone could still belong to the sheet before.
            auto* shown = dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay());
            return shown && front->GetDisplayId() > 1301 && front->GetDisplayId() < 1399 &&
                   QString::fromStdString(CPPStringToUTF8String(shown->GetSheetName())) == sheet &&
                   SelectedRow(*displays).data().toString() == sheet;
        }, QStringLiteral("the sheet \"%1\" shown").arg(sheet));
        WaitSettled([window, front] { return State(window) + QString::number(front->GetDisplayId()); },
                    QStringLiteral("the sheet \"%1\" shown, still").arg(sheet));
        // The base sheet is 1301 itself, so a sheet made from the menu must have a larger id. The
        // upper bound keeps the id inside the range of the filters.
        Check(asked.isEmpty() && front->GetDisplayId() > 1301 && front->GetDisplayId() < 1399,
              QStringLiteral("\"%1\" made from the menu, its sheet shown (%2, display %3)")
                                   .arg(sheet, asked)
                                   .arg(front->GetDisplayId()));
    }
    // Every new sheet comes with a display of its own, so the pointer from the start of the
    // scenario is out of date by now and is replaced by the one shown.
    filtres = dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay());
    Check(filtres && CPPStringToUTF8String(filtres->GetSheetName()) == "Suivi C",
          "the last sheet made is shown");
    CPResourceSet* sheets = group.GetFiltersSetsSet();
    // The base sheet is not counted in this set: it is reached as sheet 0, and the three sheets
    // made above give a count of 3.
    Check(filtres && sheets && sheets->CountResources() == 3,
          QStringLiteral("three sheets made from the menu (%1)").arg(sheets ? sheets->CountResources() : 0));
    if (!filtres || !sheets || sheets->CountResources() != 3)
        return;
    // Positions in the set count from 1, so 3 is the last sheet made. That sheet is already shown,
    // and selecting it again must keep the same display, which the check below verifies by
    // comparing pointers.
    filtres->SelectSheet(sheets->GetIdAtIndex(3, true));
    WaitFor([displays] {
        // If nothing is selected, the index is not valid and its text is empty, so the condition
        // is simply false and the wait goes on.
        const QModelIndex entry = SelectedRow(*displays);
        return entry.data().toString() == QStringLiteral("Suivi C") && displays->isExpanded(entry.parent());
    }, QStringLiteral("the third sheet's entry selected, its header expanded"));
    const QModelIndex current = SelectedRow(*displays);
    // The header in the outline is compared without regard to case, while the sheet's own name
    // must match exactly.
    Check(front->GetDisplay() == filtres && current.data().toString() == QStringLiteral("Suivi C") &&
              current.parent().data().toString().compare(QStringLiteral("Filtres"), Qt::CaseInsensitive) == 0 &&
              displays->isExpanded(current.parent()),
          QStringLiteral("the third sheet's entry is selected under \"Filtres\", expanded (%1 under %2)")
              .arg(current.data().toString(), current.parent().data().toString()));
    // The entries follow the base sheet: 1301 + 3 = 1304 for the third.
    Check(filtres->GetOutlineEntry() == 1304, QStringLiteral("the third sheet is entry 1304 (%1)").arg(filtres->GetOutlineEntry()));
    Shot(window, QStringLiteral("groupe-filtres-feuilles"));
}

// The amount of a table display's cell: its row and its column found by their titles; NaN when either is missing.
double CellOf(CPTable& table, CPTableHeader& rows, CPTableHeader& columns, const char* row, const char* column)
{
    // Turns a title into the table's own numbering. With the rows "Achats" and "Ventes", the title
    // "Ventes" is at index 1 and becomes row 2; a title that is missing gives -1 + 1 = 0. If a
    // title occurs twice, the first one is taken.
    const int16_t line = int16_t(HeaderTitles(rows).indexOf(QString::fromUtf8(row)) + 1);
    const int16_t col = int16_t(HeaderTitles(columns).indexOf(QString::fromUtf8(column)) + 1);
    // NaN is unequal to every number and to itself, so a check that compares the amount fails when
    // a title is missing. Returning 0 would look like a real, empty cell.
    if (line == 0 || col == 0)
        return std::nan("");
    // Row first and column second, the reverse of SelectCell.
    return table.GetCellValue(line, col, 1, nullptr, nullptr, nullptr);
}

// "Recettes" and "Dépenses" of "Activité": the receipts by month under their
// family's bar with January's and February's sales, a cell's operations and a
// row's chart below, nothing built while the pane is hidden; the expenses by
// month share the layout; "Catégories" leads to the expense categories with
// their operations; the cross tables lead to their lists; "Encours" lists the
// planned expenses. The divider left at 300 is read back by the script.
void GroupRecettesScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Recettes", 3080, displays);
    auto* receipts = front ? dynamic_cast<QLMMainWindowGroupeRecettesParMoisDisplay*>(front->GetDisplay()) : nullptr;
    Check(receipts, "\"Recettes\" shows the receipts by month");
    if (!receipts)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    // The bar is asked for its family as well as for its selection: 3080 is the id that the
    // outline row gave, and 3082 is the receipts by month.
    Check(bar && bar->GetFamilyId() == 3080 && bar->GetSegments().CountSegments() == 6 &&
              bar->GetSelectedDisplay() == 3082,
          "the receipts' bar of six segments, \"Recettes par mois\" selected");
    CheckTableStripAndHint(receipts->GetControls(), receipts->GetHintSubDisplay());
    const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(suivi.contains(QStringLiteral("Catégories")) && suivi.contains(QStringLiteral("Trier les catégories")) &&
              suivi.contains(QStringLiteral("Recettes, Dépenses")) && edit.contains(QStringLiteral("Regrouper…")),
          QStringLiteral("\"Suivi\" (%1) and \"Édition\" (%2)").arg(suivi.join(u','), edit.join(u',')));
    receipts->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    // The column titles carry the month and a two-digit year, so "Février 26" appears only once
    // the new period is in place. Stillness is waited for after that, for the reason given with
    // the sales by article.
    WaitFor([receipts] { return HeaderTitles(receipts->GetAnalyseColumns()).contains(QStringLiteral("Février 26")); },
            QStringLiteral("the columns of 2026"));
    WaitTableStill(*receipts, QStringLiteral("the receipts of 2026, still"));
    const QStringList rows = HeaderTitles(receipts->GetAnalyseRows());
    // "Loyer" is an expense category and must be absent. If it were listed, the table would be
    // mixing receipts and expenses.
    Check(rows.contains(QStringLiteral("Ventes")) && !rows.contains(QStringLiteral("Loyer")),
          QStringLiteral("the receipt categories alone (%1)").arg(rows.join(u',')));
    const double january = CellOf(receipts->GetAnalyseTable(), receipts->GetAnalyseRows(),
                                  receipts->GetAnalyseColumns(), "Ventes", "Janvier 26");
    const double february = CellOf(receipts->GetAnalyseTable(), receipts->GetAnalyseRows(),
                                   receipts->GetAnalyseColumns(), "Ventes", "Février 26");
    // The amounts are whole numbers, which a double holds exactly, so they are compared without a
    // margin. If a row or a column is missing, CellOf gives NaN and the check fails.
    Check(january == 1245 && february == 860,
          QStringLiteral("\"Ventes\": %1 in January, %2 in February").arg(january).arg(february));
    Shot(window, QStringLiteral("groupe-recettes-mois"));
    CPTableSelection* selection = receipts->GetTableViewOfDisplay()->GetSelection();
    const int16_t ventes = int16_t(rows.indexOf(QStringLiteral("Ventes")) + 1);
    if (!selection || ventes == 0)
        return;
    // January is column 1 of the period set above, and the row was found by its title.
    selection->SelectCell(1, ventes);
    receipts->SelectionChanged();
    WaitFor([receipts] { return DetailLabels(receipts).contains(QStringLiteral("Vente au comptoir")); },
            QStringLiteral("January's \"Ventes\" below"));
    const QStringList labels = DetailLabels(receipts);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("January's \"Ventes\" lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-recettes-cellule"));
    selection->SelectLine(ventes, 0);
    receipts->SelectionChanged();
    // The wait also wants the cell's menu "Détail" to be gone. The chart may already be there
    // while the bar still shows the menus of the cell selected before.
    WaitFor([&] { return dynamic_cast<QLMMainWindowGraphSubDisplay*>(receipts->GetSubDisplay()) &&
                         !MenusAfterEdit(window).contains(QStringLiteral("Détail")); },
            QStringLiteral("the row's chart"));
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(receipts->GetSubDisplay()) &&
              MenusAfterEdit(window).contains(QStringLiteral("Graphique")) &&
              !MenusAfterEdit(window).contains(QStringLiteral("Détail")),
          QStringLiteral("the row's header gives its chart (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-recettes-graphique"));
    QLMMainWindowSplitView* split = receipts->GetSplitView();
    if (!split)
        return;
    // From here the cell is chosen while pane 2 is collapsed. The previous selection was the whole
    // row, so going back to the cell is a real change of selection.
    split->CollapsePane(2, false);
    WaitFor([receipts] { return !receipts->IsLowerPaneVisible(); }, QStringLiteral("the lower pane hidden"));
    selection->SelectCell(1, ventes);
    receipts->SelectionChanged();
    // Nothing is to come: what the pane holds, still.
    WaitSettled([receipts] { return DetailLabels(receipts).join(u',') + QString::number(receipts->GetHintSubDisplay() != nullptr); },
                QStringLiteral("the hidden pane, still"));
    // Two signs that nothing was built: the pane still holds its hint and it has no labels. A list
    // prepared out of sight would fail on both.
    Check(receipts->GetHintSubDisplay() && DetailLabels(receipts).isEmpty(),
          "with the pane hidden a cell builds no detail");
    // The selection is not touched and SelectionChanged is not called again: opening the pane must
    // be enough to bring the list of the cell that is already selected.
    split->UncollapsePane(2, false);
    WaitFor([receipts] { return DetailLabels(receipts).contains(QStringLiteral("Facture 2026-001")); },
            QStringLiteral("the cell's detail"));
    Check(DetailLabels(receipts).contains(QStringLiteral("Facture 2026-001")),
          "the pane shown, the cell's detail comes");
    // Set after the pane was opened again, and used at once: the expenses, shown next, must open
    // with the same 300.
    split->SetDividerPosition(1, 300);

    Check(ClickRow(*displays, "Dépenses", "Activité") && front->GetDisplayId() == 3090,
          QStringLiteral("\"Dépenses\" shows display 3090 (%1)").arg(front->GetDisplayId()));
    auto* expenses = dynamic_cast<QLMMainWindowGroupeDepensesParMoisDisplay*>(front->GetDisplay());
    if (!expenses)
        return;
    // The period is set again on this display, since the check below reads its January by title.
    expenses->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitFor([expenses] { return HeaderTitles(expenses->GetAnalyseColumns()).contains(QStringLiteral("Janvier 26")); },
            QStringLiteral("the columns of 2026"));
    WaitTableStill(*expenses, QStringLiteral("the expenses of 2026, still"));
    const double loyer = CellOf(expenses->GetAnalyseTable(), expenses->GetAnalyseRows(),
                                expenses->GetAnalyseColumns(), "Loyer", "Janvier 26");
    // Expenses are stored with a minus sign, so the rent is -650. The comparison is exact, as for
    // the sales.
    Check(loyer == -650, QStringLiteral("\"Loyer\": %1 in January").arg(loyer));
    // Nothing in this scenario moves the expenses' own divider. A position of 300 can only come
    // from what the receipts left behind, which shows that the two displays share their layout.
    Check(expenses->GetSplitView() && expenses->GetSplitView()->GetSplitPosition() == 300,
          QStringLiteral("the expenses open with the receipts' divider (%1)")
              .arg(expenses->GetSplitView() ? expenses->GetSplitView()->GetSplitPosition() : 0));
    Shot(window, QStringLiteral("groupe-depenses-mois"));
    // "Catégories" (4110): the expense categories in the same window, under the same bar.
    expenses->ExecuteCommand(4110);
    // The command replaces the table by the list of categories. The pointer expenses is not used
    // past this point.
    WaitForDisplay(3091, QStringLiteral("the expense categories"));
    auto* categories = dynamic_cast<QLMMainWindowGroupeDepensesDisplay*>(front->GetDisplay());
    Check(categories && front->GetDisplayId() == 3091 && front->GetSegmentBar() &&
              front->GetSegmentBar()->GetSelectedDisplay() == 3091,
          QStringLiteral("\"Catégories\" shows display 3091 under the bar (%1)").arg(front->GetDisplayId()));
    if (!categories)
        return;
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Dépenses")) &&
              MenuItemTexts(window, QStringLiteral("Édition")).contains(QStringLiteral("Dupliquer…")),
          QStringLiteral("the categories' menu, titled with their set's label (%1)").arg(menus.join(u',')));
    // Lines are counted from 1, so 0 is free to mean that "Loyer" was not found.
    uint32_t line = 0;
    for (uint32_t i = 1; i <= categories->CountLinesLoaded(); ++i) {
        Str255 text;
        // The qualified call asks the base's GetCellText directly for the text in column 1. The
        // line count is unsigned and the call takes a signed number, hence the cast.
        categories->CPDataViewer::GetCellText(int32_t(i), 1, text);
        if (CPPStringToUTF8String(text) == "Loyer")
            line = i;
    }
    Check(line > 0, "the expense categories list \"Loyer\"");
    if (line == 0)
        return;
    categories->GetListPane().SelectOneLine(int32_t(line - 1));
    WaitFor([categories] { return DetailLabels(categories).contains(QStringLiteral("Loyer janvier")); },
            QStringLiteral("\"Loyer janvier\" below"));
    Check(DetailLabels(categories).contains(QStringLiteral("Loyer janvier")),
          QStringLiteral("\"Loyer\" lists its operations (%1)").arg(DetailLabels(categories).join(u',')));
    Shot(window, QStringLiteral("groupe-depenses-categories"));

    Check(ClickSegment(front, QStringLiteral("Par fournisseurs")) && front->GetDisplayId() == 3095,
          QStringLiteral("\"Par fournisseurs\" shows display 3095 (%1)").arg(front->GetDisplayId()));
    auto* suppliers = dynamic_cast<QLMMainWindowGroupeDepensesParFournisseursDisplay*>(front->GetDisplay());
    if (!suppliers)
        return;
    QStringList cross;
    // The wait's own result is what is checked. The list cross is filled again at each try, so the
    // message shows the last state of the menu when the wait gives up.
    Check(WaitFor([&] {
              cross = MenuItemTexts(window, QStringLiteral("Suivi"));
              return !cross.contains(QStringLiteral("Resources 1")) && cross.contains(QStringLiteral("HT")) &&
                     cross.contains(QStringLiteral("Revenus, Dépenses"));
          }, QStringLiteral("the cross table's \"Suivi\"")),
          QStringLiteral("the cross table's \"Suivi\" (%1)").arg(cross.join(u',')));
    Check(suppliers->GetHintSubDisplay() != nullptr, "the cross table's pane shows the hint");
    Shot(window, QStringLiteral("groupe-depenses-fournisseurs"));
    Shortcut(window, Qt::Key_9, Qt::ControlModifier);
    Check(WaitFor([&] {
              // The controls are asked for again at each try, and the selector is tested before
              // use. Ctrl-9 is the next shortcut after Ctrl-8 and must give segment 5, as Ctrl-8
              // gave 4.
              return suppliers->GetControls().lines && suppliers->GetControls().lines->GetSelectedSegment() == 5;
          }, QStringLiteral("the fifth segment")),
          QStringLiteral("Ctrl-9 selects the fifth segment (mode %1)").arg(suppliers->GetLineMode()));
    // The same list as the one that 4110 opened from the expenses by month, reached here from the
    // cross table by another command.
    suppliers->ExecuteCommand(4610);
    WaitForDisplay(3091, QStringLiteral("the expense categories from 4610"));
    Check(front->GetDisplayId() == 3091,
          QStringLiteral("4610 shows the expense categories (%1)").arg(front->GetDisplayId()));

    Check(ClickSegment(front, QStringLiteral("Par affectations")) && front->GetDisplayId() == 3093,
          QStringLiteral("\"Par affectations\" shows display 3093 (%1)").arg(front->GetDisplayId()));
    // Command 4612 concerns the other set of this cross table: it leads to the allocations' list,
    // 1904, which lies outside the expenses' family.
    if (auto* allocations = dynamic_cast<QLMMainWindowGroupeDepensesParAffectationsDisplay*>(front->GetDisplay())) {
        allocations->ExecuteCommand(4612);
        WaitForDisplay(1904, QStringLiteral("the allocations list from 4612"));
        Check(front->GetDisplayId() == 1904,
              QStringLiteral("4612 shows the allocations list (%1)").arg(front->GetDisplayId()));
    }

    // A rent planned for March in "Compte courant": outstanding whatever its date.
    auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup());
    QLMCompte* courant = face ? OpenGroupCompte(face->GetGroup(), "Compte courant") : nullptr;
    Check(courant && courant->GetCategoriesSet(), "\"Compte courant\" is open with its categories");
    if (!courant || !courant->GetCategoriesSet())
        return;
    Str255 rentName;
    // The category is looked up in the account's set and not in the group's, because the operation
    // is written into the account and must carry the account's own id.
    const ResID rent = courant->GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Loyer", rentName));
    // Booked as planned and with a minus sign, like the rent of January. The shared helper takes
    // the date, label, amount and state; the category is set through the function passed to it.
    AddGroupOperation(*courant, CPMakeDate(5, 3, 2026), "Loyer mars", -650.0, uint8_t(kOpPrevu),
                     [rent](Operation& op) { op.Set(Operation::categorie, int16_t(rent)); });
    Check(ClickRow(*displays, "Dépenses", "Activité") && ClickSegment(front, QStringLiteral("Encours")) &&
              front->GetDisplayId() == 3096,
          QStringLiteral("\"Encours\" shows display 3096 (%1)").arg(front->GetDisplayId()));
    auto* outstanding = dynamic_cast<QLMMainWindowGroupeEncoursDepensesDisplay*>(front->GetDisplay());
    // If the display is of another class, the list is empty and the check below fails on "Loyer
    // mars".
    const QStringList planned = outstanding ? ItemLabels(outstanding->GetItems()) : QStringList();
    // "Loyer janvier" appears among the operations of "Loyer" above but is not outstanding, so it
    // must be absent here. The two rents together show that the display selects by state and not
    // by category.
    Check(planned.contains(QStringLiteral("Loyer mars")) && !planned.contains(QStringLiteral("Loyer janvier")),
          QStringLiteral("the planned rent alone is outstanding (%1)").arg(planned.join(u',')));
    Check(outstanding && MenusAfterEdit(window).contains(QStringLiteral("Détail")) &&
              MenuItemTexts(window, QStringLiteral("Édition")).contains(QStringLiteral("Voir dans la Liste")),
          QStringLiteral("the outstanding expenses with \"Détail\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-depenses-encours"));
    // Left for the result: the receipts' and expenses' record is written.
    Check(ClickRow(*displays, "Résultat", "Activité") && front->GetDisplayId() == 3100,
          "\"Résultat\" replaces them");
}

// The deals list ("Groupe" > "Affaires" > "Liste des affaires", 3061, under
// the deals' bar) once the group has a deal "Chantier Nord" and "Compte
// courant" an operation booked on it: the list, its strip and menus, the help
// line below; the deal selected lists its operation with "Solde"; both deals
// selected give the help line again.
void GroupAffairesScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Résultat", 3100, displays);
    // The result is opened only to have the group in the front window; the scenario takes the
    // group's records from its face and then moves to the deals.
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face)
        return;
    QLMUserPreferences& group = face->GetGroup();
    QLMCompte* courant = OpenGroupCompte(group, "Compte courant");
    Check(courant && courant->GetAffairesSet() && group.GetAffairesSet(), "\"Compte courant\" is open with its deals");
    if (!courant || !courant->GetAffairesSet() || !group.GetAffairesSet())
        return;
    Str255 name;
    for (const char* deal : {"Chantier Nord", "Chantier Sud"}) {
        UserAffaire affaire;
        InitUserAffaire(affaire);
        CPResourceSet* set = group.GetAffairesSet();
        // Both deals get their ids from the group's set. The list is later expected to have
        // exactly two lines, so the scenario counts on a company that had no deal before.
        set->AddResource(set->NewUniqueId(), CPUTF8StringToPString(deal, name), &affaire, int32_t(sizeof affaire));
    }
    // The account numbers its deals on its own: the group's deal is found by its name.
    UserAffaire affaire;
    InitUserAffaire(affaire);
    const ResID own = 77;
    // The account needs a deal of its own under the same name, because its operations refer to the
    // account's ids. The number 77 has to be the same here and in the operation below; it need not
    // match the id of the group's deal.
    courant->GetAffairesSet()->AddResource(own, CPUTF8StringToPString("Chantier Nord", name), &affaire,
                                           int32_t(sizeof affaire));
    // The only operation booked on "Chantier Nord", so the list below the deal must hold this
    // label and nothing else.
    AddGroupOperation(*courant, CPMakeDate(20, 3, 2026), "Acompte chantier", 500.0, kOpEngage,
                      [own](Operation& op) { op.Set(Operation::affaire, own); });

    // An item is enabled by the focused pane's and the active window's chain, which follow the X server's
    // focus events, late on a loaded machine: the item is looked for again until it is there and
    // enabled.
    QAction* list = nullptr;
    WaitFor([&] {
        // Cleared at each try, so an action found earlier and since removed from the menu is not
        // kept.
        list = nullptr;
        for (QAction* bar : window->menuBar()->actions())
            if (bar->menu() && bar->menu()->title() == QStringLiteral("Groupe")) {
                // The signal is emitted at both levels, on "Groupe" and then on "Affaires", so
                // that each menu is brought up to date before its items are read.
                emit bar->menu()->aboutToShow();
                for (QAction* item : bar->menu()->actions())
                    if (item->menu() && item->text().remove(u'&') == QStringLiteral("Affaires")) {
                        emit item->menu()->aboutToShow();
                        for (QAction* sub : item->menu()->actions())
                            if (sub->text().remove(u'&') == QStringLiteral("Liste des affaires"))
                                list = sub;
                    }
            }
        return list && list->isEnabled();
    }, QStringLiteral("\"Liste des affaires\" enabled"));
    Check(list && list->isEnabled(), "\"Groupe\" > \"Affaires\" > \"Liste des affaires\"");
    // Only a missing item stops the scenario here; the state of the item has been reported by the
    // check above.
    if (!list)
        return;
    list->trigger();
    WaitForDisplay(3061, QStringLiteral("the deals list"));
    // This is the same class as the list shown alone under 3000. The id 3061 and the bar in the
    // check below tell the two apart.
    auto* deals = dynamic_cast<QLMMainWindowGroupeAffairesDisplay*>(front->GetDisplay());
    Check(deals && front->GetDisplayId() == 3061 && front->GetSegmentBar() &&
              front->GetSegmentBar()->GetSelectedDisplay() == 3061,
          QStringLiteral("the deals list under its bar (%1)").arg(front->GetDisplayId()));
    if (!deals)
        return;
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    // Reads the lower pane anew at each call, since the sub-display changes with the selection.
    // When the pane holds something other than a message, the result is empty and differs from the
    // help line, which makes the function usable in waits and checks alike.
    auto shownHelp = [deals] {
        auto* message = dynamic_cast<QLMMainWindowMessageSubDisplay*>(deals->GetSubDisplay());
        return message ? QString::fromStdString(message->GetText()) : QString();
    };
    // The two lines are the deals added above. With no line selected, the pane must ask for a
    // click and not list anything.
    Check(deals->CountLinesLoaded() == 2 && shownHelp() == help,
          QStringLiteral("two deals over the help line (%1 lines, \"%2\")").arg(deals->CountLinesLoaded()).arg(shownHelp()));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Affaires")), QStringLiteral("the menu \"Affaires\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Modifier…")) && edit.contains(QStringLiteral("Détail")),
          QStringLiteral("\"Édition\" of the deals (%1)").arg(edit.join(u',')));
    Shot(window, QStringLiteral("groupe-affaires"));
    // Again 0 stands for "not found", which is possible because the viewer's lines begin at 1.
    uint32_t nord = 0;
    for (uint32_t line = 1; line <= deals->CountLinesLoaded(); ++line) {
        Str255 text;
        deals->CPDataViewer::GetCellText(int32_t(line), 1, text);
        if (CPPStringToUTF8String(text) == "Chantier Nord")
            nord = line;
    }
    if (nord == 0)
        return;
    // One less than the viewer's line, as the pane counts from 0.
    deals->GetListPane().SelectOneLine(int32_t(nord - 1));
    // The whole list is compared, so an operation of another deal, or one without a deal, would
    // fail here.
    WaitFor([deals] { return DetailLabels(deals) == QStringList{QStringLiteral("Acompte chantier")}; },
            QStringLiteral("\"Acompte chantier\" below"));
    const QStringList labels = DetailLabels(deals);
    // The cast confirms that the pane went from a message to a list. The filter is tested for null
    // before it is asked whether it shows the balance.
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(deals->GetSubDisplay());
    Check(labels == QStringList{QStringLiteral("Acompte chantier")} && detail && detail->GetFilter() &&
              detail->GetFilter()->ShowsSolde(),
          QStringLiteral("\"Chantier Nord\" lists its operation with \"Solde\" (%1)").arg(labels.join(u',')));
    Shot(window, QStringLiteral("groupe-affaires-nord"));
    // Operations are listed for a single deal. With two selected, the pane must drop the list and
    // go back to the message it began with.
    deals->GetListPane().SelectAllLines(true);
    WaitFor([&] { return shownHelp() == help; }, QStringLiteral("the help line again"));
    Check(shownHelp() == help, "both deals selected: the help line again");

    // The family's tables: three segments, and by third parties from "Groupe" > "Affaires".
    Check(ClickSegment(front, QStringLiteral("Affaires par mois")) && front->GetDisplayId() == 3062 &&
              dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(front->GetDisplay()),
          QStringLiteral("\"Affaires par mois\" shows the deals by month (%1)").arg(front->GetDisplayId()));
    if (auto* byMonth = dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(front->GetDisplay())) {
        // The row is expected in a table opened after the deal was added, so it shows that the
        // group's new deal reaches the family's tables and not just its list.
        const QStringList rows = HeaderTitles(byMonth->GetAnalyseRows());
        Check(rows.contains(QStringLiteral("Chantier Nord")),
              QStringLiteral("the deals by month have a row \"Chantier Nord\" (%1)").arg(rows.join(u',')));
        const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
        Check(suivi.contains(QStringLiteral("Affaires…")) && suivi.contains(QStringLiteral("Afficher les objectifs")),
              QStringLiteral("the deals' \"Suivi\" (%1)").arg(suivi.join(u',')));
        Shot(window, QStringLiteral("groupe-affaires-mois"));
    }
    Check(ClickSegment(front, QStringLiteral("Par catégories")) && front->GetDisplayId() == 3063 &&
              dynamic_cast<QLMMainWindowGroupeAffairesParCategoriesDisplay*>(front->GetDisplay()),
          "\"Par catégories\" of the deals shows display 3063");
    Check(ClickSegment(front, QStringLiteral("Par affectations")) && front->GetDisplayId() == 3064 &&
              dynamic_cast<QLMMainWindowGroupeAffairesParAffectationsDisplay*>(front->GetDisplay()),
          "\"Par affectations\" of the deals shows display 3064");
    QAction* byTiers = nullptr;
    // As with the allocations, the table by third parties has no segment and is reached from the
    // submenu only.
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Affaires")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Suivi des affaires par tiers"))
                    byTiers = action;
        }
    Check(byTiers && byTiers->isEnabled(), "\"Suivi des affaires par tiers\" is in \"Groupe\" > \"Affaires\"");
    if (byTiers && byTiers->isEnabled()) {
        byTiers->trigger();
        WaitForDisplay(3065, QStringLiteral("the deals by third parties"));
        auto* byThirdParties = dynamic_cast<QLMMainWindowGroupeAffairesParTiersDisplay*>(front->GetDisplay());
        // The id and the class are checked together; the rows are read only if the class is the
        // expected one.
        Check(front->GetDisplayId() == 3065 && byThirdParties,
              QStringLiteral("it shows display 3065 (%1)").arg(front->GetDisplayId()));
        if (byThirdParties) {
            const QStringList rows = HeaderTitles(byThirdParties->GetAnalyseRows());
            Check(rows.contains(QStringLiteral("Chantier Nord")),
                  QStringLiteral("the deals by third parties have a row \"Chantier Nord\" (%1)").arg(rows.join(u',')));
        }
        Shot(window, QStringLiteral("groupe-affaires-tiers"));
    }
}

// The receipts by allocations ("Recettes" > "Par affectations", 3083): the
// receipt categories alone, no row for the operations without category, the
// allocations and their "Non défini" column; the year's "Ventes" without
// allocation lists its operations below. Then "Affectations" > "Affectations
// par mois": "Suivi" > "Afficher les objectifs" adds the average, the
// objective and the gap, "TTC" the amounts with VAT, and both go again;
// Ctrl-7 splits the cells into the three states.
void GroupSuivisScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Recettes", 3080, displays);
    auto* byMonth = front ? dynamic_cast<QLMMainWindowGroupeRecettesParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!byMonth)
        return;
    byMonth->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitTableStill(*byMonth, QStringLiteral("the receipts of 2026, still"));
    // Read before the segment is clicked, because the table by month is replaced then. It is the
    // figure against which the next table is compared, taken from the "Total" column of the same
    // year.
    const double year = CellOf(byMonth->GetAnalyseTable(), byMonth->GetAnalyseRows(), byMonth->GetAnalyseColumns(),
                               "Ventes", "Total");
    // The click is a statement of its own, so the id in the check's message is read after it. C++
    // does not fix the order in which the arguments of one call are evaluated.
    const bool clicked = ClickSegment(front, QStringLiteral("Par affectations"));
    Check(clicked && front->GetDisplayId() == 3083,
          QStringLiteral("\"Par affectations\" of the receipts shows display 3083 (%1)").arg(front->GetDisplayId()));
    auto* cross = dynamic_cast<QLMMainWindowGroupeRecettesParAffectationsDisplay*>(front->GetDisplay());
    if (!cross)
        return;
    // The same twelve months as in the table by month. The two amounts compared below could differ
    // for no other reason than a different period.
    cross->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitTableStill(*cross, QStringLiteral("the receipts by allocation of 2026, still"));
    const QStringList rows = HeaderTitles(cross->GetAnalyseRows());
    const QStringList columns = HeaderTitles(cross->GetAnalyseColumns());
    // "Non défini" is wanted among the columns, for the receipts without allocation, and refused
    // among the rows, where it would stand for operations without category.
    Check(rows.contains(QStringLiteral("Ventes")) && !rows.contains(QStringLiteral("Loyer")) &&
              !rows.contains(QStringLiteral("Non défini")) && columns.contains(QStringLiteral("Non défini")),
          QStringLiteral("the receipt categories (%1) by the allocations (%2)").arg(rows.join(u','), columns.join(u',')));
    const double none = CellOf(cross->GetAnalyseTable(), cross->GetAnalyseRows(), cross->GetAnalyseColumns(),
                               "Ventes", "Non défini");
    // No sale in the company has an allocation, so the whole year must fall into this one column.
    // The test for more than 0 keeps two empty tables from agreeing with each other; a missing
    // title gives NaN and fails too.
    Check(year > 0 && none == year,
          QStringLiteral("\"Ventes\" without allocation: %1, the year's sales %2").arg(none).arg(year));
    CPTableSelection* selection = cross->GetTableViewOfDisplay()->GetSelection();
    const int16_t ventes = int16_t(rows.indexOf(QStringLiteral("Ventes")) + 1);
    const int16_t column = int16_t(columns.indexOf(QStringLiteral("Non défini")) + 1);
    if (selection && ventes > 0 && column > 0) {
        // Column first, then row. This cell covers the whole period and not one month, yet
        // January's two operations must be among those listed.
        selection->SelectCell(column, ventes);
        cross->SelectionChanged();
        WaitFor([cross] { return DetailLabels(cross).contains(QStringLiteral("Vente au comptoir")); },
                QStringLiteral("the year's sales below"));
        const QStringList labels = DetailLabels(cross);
        Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
              QStringLiteral("the cell lists the year's sales (%1)").arg(labels.join(u',')));
    }
    Shot(window, QStringLiteral("groupe-recettes-affectations"));

    // Made apart from the check, like the click on the segment above.
    const bool row = ClickRow(*displays, "Affectations", "Activité");
    Check(row && front->GetDisplayId() == 3070,
          QStringLiteral("\"Affectations\" shows display 3070 (%1)").arg(front->GetDisplayId()));
    auto* allocations = dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(front->GetDisplay());
    if (!allocations)
        return;
    allocations->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    WaitTableStill(*allocations, QStringLiteral("the allocations of 2026, still"));
    // An item chosen, then what it changes: the columns and the amounts' kind, once they hold still.
    const auto choose = [window, allocations](const char* menu, const char* item) {
        QAction* action = MenuItem(window, QString::fromUtf8(menu), QString::fromUtf8(item));
        Check(action && action->isEnabled(), QStringLiteral("\"%1\" > \"%2\" is there").arg(menu, item));
        if (!action || !action->isEnabled())
            return;
        // The columns and the kind of amounts are put into one string, because an item may change
        // either: "Afficher les objectifs" changes the columns, "TTC" the flag. The string is
        // taken before the item is triggered.
        const QString was = HeaderTitles(allocations->GetAnalyseColumns()).join(u',') +
                            QString::number(allocations->GetDisplayTTC());
        action->trigger();
        // The lambda suits items that do change something. Choosing "TTC" when it is already on
        // would leave the string as it was, and the wait would find nothing to end on.
        WaitFor([&] { return HeaderTitles(allocations->GetAnalyseColumns()).join(u',') +
                                 QString::number(allocations->GetDisplayTTC()) != was; },
                QStringLiteral("what \"%1\" changes").arg(item));
        WaitTableStill(*allocations, QStringLiteral("the table after \"%1\", still").arg(item));
    };
    // Kept so that the check can count the columns on both sides of the change.
    const QStringList before = HeaderTitles(allocations->GetAnalyseColumns());
    choose("Suivi", "Afficher les objectifs");
    const QStringList shown = HeaderTitles(allocations->GetAnalyseColumns());
    // Twelve months and the total make 13 columns; the objectives add 3, which makes 16. mid(13)
    // takes what follows the first 13, so the new columns must stand at the end and in this order.
    Check(before.size() == 13 && shown.size() == 16 && shown.mid(13) == QStringList({"Moyenne", "Objectif", "Ecart"}),
          QStringLiteral("the objectives add their columns (%1)").arg(shown.join(u',')));
    choose("Suivi", "TTC");
    Check(allocations->GetDisplayTTC(), "\"TTC\" totals the amounts with their VAT");
    Shot(window, QStringLiteral("groupe-affectations-objectifs"));
    // The same item that brought the columns takes them away, while "TTC" is undone by a different
    // item, "HT".
    choose("Suivi", "Afficher les objectifs");
    choose("Suivi", "HT");
    // Both changes are checked together after both were undone: 16 - 3 = 13 columns, and the flag
    // for amounts with VAT off.
    Check(HeaderTitles(allocations->GetAnalyseColumns()).size() == 13 && !allocations->GetDisplayTTC(),
          "the objectives' columns go, and the amounts without VAT come back");
    // Ctrl-7: planned, committed and cleared, three values a cell.
    Shortcut(window, Qt::Key_7, Qt::ControlModifier);
    WaitFor([allocations] { return allocations->GetLineMode() == 3; }, QStringLiteral("the lines' mode 3"));
    QLMMainWindowTableView* view = allocations->GetTableViewOfDisplay();
    // The mode tells what the shortcut selected, the count what the table view draws: three value
    // lines in a cell, one for each state. The view is tested before it is asked.
    Check(allocations->GetLineMode() == 3 && view && view->GetValueLineCount() == 3,
          QStringLiteral("Ctrl-7 shows the three states (mode %1)").arg(allocations->GetLineMode()));
}

} // namespace

// "Compte courant" made a securities account holding 10 "Acme" at 50,00: the group's "Portefeuille" shows the
// account's figures in Acme's row; "Cotation sur Internet" on it, without the publisher's service, says why it failed.
void GroupPortefeuilleScenario(QMainWindow* window)
{
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    // Read after the call above, which brings the group to the front.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!shownGroup || !front)
        return;
    // The account returned here is kept, because the selection is later compared with this very
    // object.
    QLMCompte* compte = GiveCompteCourantASecurity(*shownGroup, "Acme");
    if (!compte)
        return;
    front->ShowDisplay(QLMMainWindowGroupePortefeuilleDisplay::kDisplayId, false);
    // value(0) gives an empty string when there are no rows yet, so the condition can be asked
    // before the table is filled.
    WaitFor([front] {
        auto* shown = dynamic_cast<QLMMainWindowGroupePortefeuilleDisplay*>(front->GetDisplay());
        return shown && HeaderTitles(shown->GetRows()).value(0) == QStringLiteral("Acme");
    }, QStringLiteral("the portfolio's row \"Acme\""));
    auto* display = dynamic_cast<QLMMainWindowGroupePortefeuilleDisplay*>(front->GetDisplay());
    Check(display != nullptr, "\"Portefeuille\" is shown");
    if (!display)
        return;
    const auto cell = [&](int16_t column) {
        // The buffer starts out zeroed, so a cell that writes nothing reads as an empty text. The
        // row is fixed to 1, Acme's, and the function takes the column alone.
        Str255 text{};
        display->GetTable().GetCellText(1, column, 1, text, nullptr, nullptr, nullptr);
        return QString::fromStdString(CPPStringToUTF8String(text));
    };
    // The figures depend on one another: 10 at 50,00 make the 500,00 of column 12. They are
    // compared as text, so the decimal comma and the two decimals are checked as well.
    Check(HeaderTitles(display->GetRows()).value(0) == QStringLiteral("Acme") && cell(1) == QStringLiteral("10") &&
              cell(9) == QStringLiteral("10") && cell(10) == QStringLiteral("50,00") &&
              cell(12) == QStringLiteral("500,00"),
          QStringLiteral("Acme's row shows the account's figures (%1 | %2 | %3 | %4 | %5)")
              .arg(HeaderTitles(display->GetRows()).value(0), cell(1), cell(9), cell(10), cell(12)));
    ShotPainted(window, QStringLiteral("portefeuille-groupe"));
    // Any cell of Acme's row would select the security; this one is column 2 of row 1.
    if (CPTableSelection* selection = display->GetTableView().GetSelection())
        selection->SelectCell(2, 1);
    // The two variables are throwaways that GetSelectedTitre needs to write to. The wait is
    // interested in its answer alone, and the selection is read once more below to be kept.
    WaitFor([display] {
        QLMCompte* selected = nullptr;
        ResID id = 0;
        return display->GetSelectedTitre(selected, id);
    }, QStringLiteral("Acme selected"));
    QLMCompte* holder = nullptr;
    ResID held = 0;
    // A security of the same name could belong to another account, so the holder is compared by
    // pointer with the account prepared above.
    Check(display->GetSelectedTitre(holder, held) && holder == compte, "Acme is selected");
    // The alerts of earlier steps remain in the list. Counting them first lets the wait recognise
    // a new one, and keeps an old alert from being taken for this answer.
    const size_t before = gModals.size();
    display->QLMUserTitres::DoCommand(3204);
    WaitFor([before] { return gModals.size() > before; }, QStringLiteral("the quote's alert"));
    // Without a new alert the text is empty, so both parts of the check fail and the message shows
    // that nothing was said.
    const QString said = gModals.size() > before ? gModals.back().texts.join(QStringLiteral(" ")) : QString();
    Check(said.contains(QStringLiteral("Une erreur est intervenue (")) && said.contains(QStringLiteral("informations")),
          QStringLiteral("\"Cotation sur Internet\" says why it failed (%1)").arg(said));
}

// Except for the portfolio's, the scenarios stand in an unnamed namespace and cannot be named from
// another source file. A new scenario written among them therefore has to be entered in this table
// to be run.
const ProgramScenarios kGroupTablesScenarios{{
    {"groupportefeuille", GroupPortefeuilleScenario},
    {"groupresultat", GroupResultatScenario},
    {"januaryfigures", JanuaryFiguresScenario},
    {"grouptdb", GroupTdBScenario},
    {"groupaffectations", GroupAffectationsScenario},
    {"groupfiltres", GroupFiltresScenario},
    {"grouprecettes", GroupRecettesScenario},
    {"groupaffaires", GroupAffairesScenario},
    {"groupsuivis", GroupSuivisScenario},
}};

} // namespace program_test
