// The program's window as a new user meets it: its start, its menus' texts and the about page,
// the first clicks in the documents list, a new account, and the displays' texts whole at the screen's size.
//   start   the window, its toolbar at 1024 pixels, the menus, the lists'
//           font and widths, About with the program's version, the
//           preferences dialog and the file dialog
//   clicks  one click on "Compte courant", one on "Caisse": those accounts open;
//           the first one's displays: the register, the treasury curve (its
//           help text, its detail window, its simulations and their strip),
//           the notes, and back to the register
//   newcompte "Nouveau compte…" of "Fichier": an empty account "Compte
//           épargne" made beside the company file and listed
//   welcomerows "Accueil", then each row under "Aide" and "Sites Web": its page, or words that say
//           why there is none
//   crowded with currencies of long names, the displays whose texts stood crowded: the lists' titles
//           set at the right clear of the next and of the edge, a column of swatches under its title,
//           the pop-ups' items whole
//   whole   at the screen's size, the displays of "Compte courant" cut no text
//           and the curve fills its pane; the register's printout reads its
//           dates, labels and amounts whole; its print preview shows
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "account/QLMTotaux.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListView.h"
#include "account/list/QLMListRow.h"
#include "account/tresor/QLMCompteTresorSimuList.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "app/QLMMainWindow.h"
#include "app/QLMStdList.h"
#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/Operation.h"
#include "records/OperationRecords.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMessageView.h"
#include "ui/lists/CPListHeader.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QColor>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace program_test {
namespace {

// The order of the steps matters in the second half: the front window fetched after "À propos"
// serves the two commands that follow, and the look set in gInspectModal has to be in place before
// the first of them runs.
void StartScenario(QMainWindow* window)
{
    // Only the beginning is compared, because an open document adds its name behind it, as " -
    // Compte courant" does in InspectRegister.
    Check(window->windowTitle().startsWith(QStringLiteral("Quillmont Vuvudoreve")), "the window's title");
    // frameGeometry takes in the title bar and borders, so a window whose frame alone hangs over
    // the screen's edge fails too. The width and height in the message are those of the inside,
    // without the frame.
    Check(window->screen()->availableGeometry().contains(window->frameGeometry()),
          QStringLiteral("the window lies on the screen (%1,%2 %3x%4)")
              .arg(window->x())
              .arg(window->y())
              .arg(window->width())
              .arg(window->height()));
    // The toolbar shows its default items, the search field among them.
    QLineEdit* search = nullptr;
    // The field is known by its placeholder text alone; should several lines carry it, the last
    // one found is kept.
    for (QLineEdit* line : window->findChildren<QLineEdit*>())
        if (line->placeholderText() == QStringLiteral("Recherche"))
            search = line;
    Check(search && search->isVisible(), "the search field is visible");
    if (search) {
        // Mapped to the window's own coordinates, which start at 0,0 as window->rect() does.
        // isVisible stays true for a field pushed past the window's edge, so its place is tested
        // on its own.
        const QRect inWindow(search->mapTo(window, QPoint(0, 0)), search->size());
        Check(window->rect().contains(inWindow), "the search field lies inside the window");
    }
    QToolBar* toolbar = window->findChild<QToolBar*>();
    // Qt gives this object name to the button a toolbar shows when its items do not fit. The
    // button exists even when everything fits, so it is its visibility that tells.
    bool extension = false;
    for (QToolButton* button : toolbar->findChildren<QToolButton*>())
        if (button->objectName() == QStringLiteral("qt_toolbar_ext_button") && button->isVisible())
            extension = true;
    Check(!extension, "no toolbar item is hidden behind the extension button");
    // The program's own pictures, not the style's stand-ins.
    for (const char* name : {"Calculette"})
        for (QAction* action : toolbar->actions())
            if (action->text() == QString::fromUtf8(name)) {
                const QString file = QStringLiteral(":/images/toolbar/") +
                                     QStringLiteral("calculator.png");
                // Images of different formats do not compare equal, hence both are brought to
                // ARGB32 first. The picture is asked for at 32 pixels: a larger file would come
                // back scaled down and differ.
                Check(action->icon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32) ==
                          QImage(file).convertToFormat(QImage::Format_ARGB32),
                      QStringLiteral("\"%1\" shows the program's picture (%2)").arg(action->text(), file));
            }
    // The menus: "Fenêtres" and "Aide" hold their items, "&" reads as itself.
    QMap<QString, QMenu*> menus;
    // Bar items without a menu are left out, so no entry of the map holds a null menu. Of two
    // menus with one title the later replaces the earlier.
    for (QAction* action : window->menuBar()->actions())
        if (action->menu())
            menus[action->menu()->title()] = action->menu();
    // contains comes first because operator[] would insert a null menu for a missing title, and
    // the call on it would then crash.
    for (const char* title : {"Fichier", "Édition", "Fenêtres", "Aide"})
        Check(menus.contains(QString::fromUtf8(title)) && !menus[QString::fromUtf8(title)]->actions().isEmpty(),
              QStringLiteral("the menu \"%1\" lists its items").arg(QString::fromUtf8(title)));
    bool loans = false;
    // value gives null for a missing menu, and the check below then fails instead of the loop
    // running. In an action's text a single "&" marks the shortcut letter; "&&" is what shows as
    // one "&".
    if (QMenu* file = menus.value(QStringLiteral("Fichier")))
        for (QAction* action : file->actions())
            if (action->text() == QStringLiteral("Placements && emprunts…"))
                loans = true;
    Check(loans, "\"Placements & emprunts…\" reaches Qt with its \"&\" doubled");

    // Both source lists in one font, no entry cut.
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    QTreeView* displays = Tree(window, "Affichages");
    Check(documents && displays && documents->font() == displays->font(), "both source lists use one font");
    // Either list may be null here: the check above has reported it, and the other list is still
    // measured.
    for (QTreeView* tree : {documents, displays}) {
        if (!tree)
            continue;
        for (const QModelIndex& index : Rows(*tree->model())) {
            // A row under a closed parent has no rectangle on screen, and nothing of it can be
            // cut, so it is passed over with the empty ones.
            const QRect cell = tree->visualRect(index);
            if (!cell.isValid() || cell.height() == 0 || index.data().toString().isEmpty())
                continue;
            // The cell's x already holds the row's indentation. A row at x 20 with a text of 100
            // pixels and icons of 16 needs a viewport at least 136 wide; the icon's width is
            // counted for rows without an icon as well.
            const int needed = tree->fontMetrics().horizontalAdvance(index.data().toString());
            Check(cell.x() + needed + tree->iconSize().width() <= tree->viewport()->width() &&
                      cell.height() >= tree->fontMetrics().height(),
                  QStringLiteral("\"%1\" is shown whole").arg(index.data().toString()));
        }
    }
    Shot(window, QStringLiteral("main"));

    // About shows the about page.
    if (QMenu* application = window->menuBar()->actions().value(0) ? window->menuBar()->actions()[0]->menu() : nullptr)
        for (QAction* action : application->actions())
            if (action->text().startsWith(QStringLiteral("À propos"))) {
                // Triggering an action does not open its menu, so the signal is sent by hand to
                // let the menu set its items as it does on opening.
                emit application->aboutToShow();
                action->trigger();
            }
    WaitForDisplay(2, QStringLiteral("the about page"));
    // Fetched only once the about page is up, and used again below to send the commands of the two
    // dialogs.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 2, "About shows the about page");
    // Once loaded, the page holds the program's version and has shown it.
    const QString shown = AskPage(
        window, QStringLiteral("about.html"),
        QStringLiteral("window.version + '|' + document.getElementById('version').textContent"),
        [](const QString& answer) { return answer.startsWith(QStringLiteral(QLM_VERSION "|")); },
        QStringLiteral("the about page's version"));
    // The wait accepts an answer as soon as its first half is the version; this comparison also
    // covers the text the page displays. With a version "3.2" the whole answer has to be
    // "3.2|Version 3.2".
    Check(shown == QStringLiteral(QLM_VERSION "|Version " QLM_VERSION),
          QStringLiteral("the about page shows version %1 (%2)").arg(QStringLiteral(QLM_VERSION), shown));

    // The preferences dialog: no text cut.
    gInspectModal = [](QWidget& dialog) {
        // The title is cut to 20 characters for the image's name, so two dialogs whose titles
        // begin alike would share one.
        Shot(&dialog, QStringLiteral("dialog-") + dialog.windowTitle().left(20));
        // Labels that wrap, hold a line break or may be rich text are left out, since the advance
        // of their text as one line says nothing of the room they need. The "&" is removed before
        // measuring because it marks a shortcut and takes no width.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap() &&
                !label->text().contains(u'\n') && !Qt::mightBeRichText(label->text()))
                Check(label->fontMetrics().horizontalAdvance(QString(label->text()).remove(u'&')) <=
                          label->contentsRect().width(),
                      QStringLiteral("\"%1\" is shown whole").arg(label->text()));
        // For check boxes and radio buttons the size hint counts the box or circle beside the
        // text, which the text's own width would miss. Other buttons are not measured here.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisible() && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)))
                Check(button->sizeHint().width() <= button->width(),
                      QStringLiteral("\"%1\" is shown whole").arg(button->text()));
        // The same look serves both dialogs; this part is for the file dialog alone, and the cast
        // gives null for the preferences.
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            QStringList buttons;
            // Hidden buttons are skipped, and the shortcut marks are taken out so that "&Ouvrir"
            // would read "Ouvrir".
            for (QPushButton* button : files->findChildren<QPushButton*>())
                if (button->isVisible())
                    buttons << button->text().remove(u'&');
            Check(buttons.contains(QStringLiteral("Ouvrir")) && buttons.contains(QStringLiteral("Annuler")),
                  QStringLiteral("the file dialog's buttons read \"Ouvrir\" and \"Annuler\" (%1)").arg(buttons.join(u',')));
            const QString filters = files->nameFilters().join(u';');
            Check(filters.contains(QStringLiteral(".soc")), QStringLiteral("its types: %1").arg(filters));
        }
    };
    // The count before the command: a dialog counts as opened once gModals has grown past it,
    // whatever was listed earlier.
    const size_t before = gModals.size();
    if (front)
        front->DoCommand(99999);
    // The dialog may come as a modal window, seen through gModals, or as an ordinary window, seen
    // among the visible top-level ones. Either ends the wait.
    WaitFor([&] {
        if (gModals.size() > before)
            return true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window && top->windowTitle().contains(QStringLiteral("Préférences")))
                return true;
        return false;
    }, QStringLiteral("the preferences dialog"));
    // An ordinary window is looked at and closed here, then added to gModals by hand, so that the
    // count below grows in both cases.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window && top->windowTitle().contains(QStringLiteral("Préférences"))) {
            gInspectModal(*top);
            top->close();
            gModals.push_back({top->windowTitle(), {}});
        }
    Check(gModals.size() > before, "the preferences dialog opens");
    // Counted afresh, since the preferences have just added an entry. With 0 entries at the start
    // there is now 1, and the file dialog has to bring 2; against the first count the wait would
    // end at once.
    const size_t files = gModals.size();
    if (front)
        front->DoCommand(1025);
    WaitFor([files] { return gModals.size() > files; }, QStringLiteral("the file dialog"));
    // The dialog is listed before it is gone, so its closing is awaited too; otherwise the next
    // steps could meet it still open.
    WaitNoModal(QStringLiteral("the file dialog closed"));
    Check(gModals.size() > files, "\"Ouvrir un groupe de comptes…\" shows the file dialog");
    // The look is global: left in place it would go on measuring whatever modal windows come
    // later.
    gInspectModal = nullptr;
}

// The register of "Compte courant", display 2001: its title, its operations and its balances.
void InspectRegister(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    // The cast gives null when another kind of display is in front, and the register's contents
    // are then not read at all.
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(front && front->GetDisplayId() == 2001 && display, "the account shows its register, display 2001");
    Check(window->windowTitle() == QStringLiteral("Quillmont Vuvudoreve - Compte courant"),
          QStringLiteral("the window's title (%1)").arg(window->windowTitle()));
    if (!display)
        return;
    // This is the display's own count; further down the list's lines are counted by their type, so
    // the two have to agree on five.
    Check(display->GetOperationCount() == 5,
          QStringLiteral("the list holds the five operations (%1)").arg(display->GetOperationCount()));
    // "Loyer janvier" under "Libellé", its amount under "Montant".
    QLMCompteListView& list = display->GetOperationsView();
    CPListHeader& header = list.GetHeader();
    // 0 stands for a column not found, and the last check on "Loyer janvier" relies on it. The
    // columns are looked up by title, so their order in the list does not matter.
    CPListHeaderColumnID libelle = 0;
    CPListHeaderColumnID montant = 0;
    // Positions run from 1 to CountColumns() inclusive, as do the lines of the list below.
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        const std::string text = CPPStringToUTF8String(title);
        if (text == "Libellé")
            libelle = header.GetColumnId(position);
        else if (text == "Montant")
            montant = header.GetColumnId(position);
    }
    QString amount;
    int operations = 0;
    // The list may hold lines of other types between the operations, so each line is read and only
    // those of type kListRowOperation are counted.
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        Str255 text;
        list.GetCellText(line, libelle, text);
        if (CPPStringToUTF8String(text) == "Loyer janvier") {
            // The buffer is used again for the amount of the same line. The amount stays empty
            // when no line reads "Loyer janvier", which fails the check.
            list.GetCellText(line, montant, text);
            amount = QString::fromStdString(CPPStringToUTF8String(text));
        }
        operations += ListRowType(display->GetRow(uint32_t(line))) == kListRowOperation;
    }
    Check(operations == 5, QStringLiteral("five operation lines (%1)").arg(operations));
    Check(libelle && montant && amount == QStringLiteral("-650,00"),
          QStringLiteral("\"Loyer janvier\" reads -650,00 under \"Montant\" (%1)").arg(amount));
    // The balances strip's page of balances.
    QLMCompteListSoldesView& soldes = display->GetSoldesStrip();
    // The two arrays go together entry by entry, while boxes are numbered from 1: box 2 is
    // compared with labels[1] "Solde réel" and amounts[1] "3812,60".
    const char* labels[] = {"Solde en banque", "Solde réel", "Solde final"};
    const char* amounts[] = {"2965,10", "3812,60", "3812,60"};
    for (int16_t box = 1; box <= 3; ++box) {
        Str255 label;
        Str255 value;
        soldes.GetBoxTexts(soldes.GetBox(QLMCompteListSoldesView::kSoldes, box), label, value);
        const QString shown = QString::fromStdString(CPPStringToUTF8String(label)) + QStringLiteral(": ") +
                              QString::fromStdString(CPPStringToUTF8String(value));
        // The label has to match whole. The amount only has to begin the value, so that whatever
        // follows the digits is left open.
        Check(CPPStringToUTF8String(label) == labels[box - 1] &&
                  CPPStringToUTF8String(value).starts_with(amounts[box - 1]),
              QStringLiteral("the balances strip shows %1 %2 (%3)")
                  .arg(QString::fromUtf8(labels[box - 1]), QString::fromUtf8(amounts[box - 1]), shown));
    }
    // The boxes above are read from the view by page and number, which says nothing of what is on
    // screen; this makes sure that page is the one shown.
    Check(soldes.IsVisible() && soldes.GetCurrentPanel() == QLMCompteListSoldesView::kSoldes,
          QStringLiteral("on its page of balances (%1)").arg(soldes.GetCurrentPanel()));
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    // Every fifth pixel of every fifth row is enough to tell a painted window from a blank one: a
    // window of 1000 by 700 gives 200 x 140 = 28000 samples. A blank one leaves a single colour in
    // the set.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 5)
        for (int x = 0; x < shot.width(); x += 5)
            colours.insert(shot.pixel(x, y));
    Check(colours.size() > 1, "a screenshot of the register holds more than one colour");
    Shot(window, QStringLiteral("register"));
}

// The account's outline and its displays: the register, the treasury curve, the notes, and back to the register.
// The curve in its scroller with the rule at its left, drawn on its picture;
// widened, a drag past the right edge scrolls it by one pixel.
void CheckCurveScroller(QLMMainWindowCompteTresoDisplay* treso)
{
    const auto widget = PaneWidget;
    // Without a display all three pointers are null, so the check below fails and the function
    // ends before using them.
    auto* area = treso ? qobject_cast<QScrollArea*>(widget(&treso->GetScrollView())) : nullptr;
    QWidget* curve = treso ? widget(&treso->GetCurveView()) : nullptr;
    QWidget* rule = treso ? widget(treso->GetRuleView()) : nullptr;
    Check(area && area->isVisible() && curve && curve->isVisible() && rule && area->isAncestorOf(curve) &&
              area->isAncestorOf(rule),
          "the curve and its rule are shown in their scroller");
    if (!area || !curve || !rule)
        return;
    // One pixel near the left edge, half way down, has to be light and slightly blue. A colour of
    // 230, 230, 240 passes with a difference of 10; plain white or grey gives 0 and fails.
    const QColor back = rule->grab().toImage().pixelColor(3, rule->height() / 2);
    Check(back.blue() - back.red() >= 4 && back.red() > 200,
          QStringLiteral("the rule shows its picture (%1)").arg(back.name()));
    // The same number of 3303 widens the curve and of 3304 narrows it again at the end, so the
    // checks that follow find it at its first width.
    constexpr int kWider = 15;
    for (int i = 0; i < kWider; ++i)
        treso->DoCommand(3303);
    QScrollBar* across = area->horizontalScrollBar();
    // First the range has to appear, then to hold still: a range read while the curve is still
    // growing would make the start value below unreliable.
    WaitFor([across] { return across->maximum() > 0; }, QStringLiteral("the curve wider than its scroller"));
    WaitSettled([across] { return QString::number(across->maximum()); }, QStringLiteral("the wider curve's scroll range, still"));
    // Taken after the widening, because the drag is measured from here.
    const int before = across->value();
    const QPoint inside = curve->mapFrom(area->viewport(), QPoint(area->viewport()->width() / 2, 60));
    // Both points are set in the viewport and turned into the curve's coordinates once, before the
    // drag. Each scrolled pixel brings the outside point one nearer to the edge: from 20 beyond
    // it, it is still 17 beyond after three moves.
    const QPoint outside = curve->mapFrom(area->viewport(), QPoint(area->viewport()->width() + 20, 60));
    QTest::mousePress(curve, Qt::LeftButton, Qt::NoModifier, inside);
    // Three moves at the same place scroll three times one pixel. Each event names no button as
    // its cause but the left one as held, which is what makes it a drag.
    for (int step = 0; step < 3; ++step) {
        QMouseEvent move(QEvent::MouseMove, outside, curve->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(curve, &move);
    }
    QTest::mouseRelease(curve, Qt::LeftButton, Qt::NoModifier, outside);
    // The wait accepts three pixels or more, the check after it exactly three: starting at 0 it
    // has to read 3, and a scroll that ran on to 4 fails.
    WaitFor([across, before] { return across->value() >= before + 3; }, QStringLiteral("the curve scrolled by the drag"));
    Check(across->maximum() > 0 && across->value() == before + 3,
          QStringLiteral("dragging past the curve's right edge scrolls it (%1 -> %2 of %3)")
              .arg(before)
              .arg(across->value())
              .arg(across->maximum()));
    for (int i = 0; i < kWider; ++i)
        treso->DoCommand(3304);
    // The width is awaited too, so that the clicks made on the curve afterwards land on dates that
    // no longer move.
    WaitSettled([across] { return QString::number(across->maximum()); }, QStringLiteral("the curve's width back, still"));
}

// A click on the curve at 8 January 2026 shows that day's operation below
// it with the menu "Détail", a shift-click at the 15th the range's two.
void CheckCurveDetail(QMainWindow* window, QLMMainWindowCompteTresoDisplay* treso)
{
    QWidget* curve = treso ? PaneWidget(&treso->GetCurveView()) : nullptr;
    if (!curve)
        return;
    // The day's x is asked of the curve at each click instead of being kept, so it follows the
    // scale in use at that moment.
    const auto at = [&](int16_t day) { return QPoint(treso->ColumnOfDate(CPMakeDate(day, 1, 2026)), 60); };
    // -1 means the lower pane has no list of operations at all, 0 that the list is there but
    // empty; the messages of the checks tell the two apart.
    const auto rows = [treso] {
        QLMMainWindowDetailSubDisplay* detail = treso->GetDetailSubDisplay();
        return detail ? int(detail->CountRows()) : -1;
    };
    QTest::mouseClick(curve, Qt::LeftButton, Qt::NoModifier, at(8));
    WaitFor([&] { return rows() == 1; }, QStringLiteral("the 8th's operation below"));
    Check(rows() == 1, QStringLiteral("a click on the curve on 8 January shows its operation below (%1)").arg(rows()));
    // A second press too soon after the first could be taken for a double click and not extend the
    // range.
    WaitOutDoubleClick();
    // The shift key keeps the 8th as the start of the range. The display stays with these dates
    // chosen, and the command 1050 in WalkCompteDisplays needs them.
    QTest::mouseClick(curve, Qt::LeftButton, Qt::ShiftModifier, at(15));
    WaitFor([&] { return rows() == 2; }, QStringLiteral("the range's two operations below"));
    Check(rows() == 2, QStringLiteral("a range from the 8th to the 15th shows its two operations (%1)").arg(rows()));
    // The pane's size is tested along with its visibility, since a collapsed pane can still call
    // itself visible.
    QWidget* pane = PaneWidget(treso->GetLowerContainer());
    Check(!treso->GetHelpSubDisplay() && pane && pane->isVisible() && pane->width() > 100 && pane->height() > 50,
          "the operations replace the help text in the lower pane");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("treasury-detail"));
}

// The steps build on one another: a row is selected in the register before it is left and looked
// for on the return, and the dates chosen on the curve by CheckCurveDetail are still needed for
// the detail and after the simulations.
void WalkCompteDisplays(QMainWindow* window)
{
    QTreeView* displays = Tree(window, "Affichages");
    if (!displays)
        return;
    // The texts are copied before any click, so the later check on "Portefeuille" speaks of the
    // outline as it stood at the start.
    QStringList rows;
    for (const QModelIndex& index : Rows(*displays->model()))
        rows << index.data().toString();
    // Compared without regard to case, as the outline may write its headers in capitals.
    for (const char* header : {"Suivi de trésorerie", "Analyse", "Paramètres du compte"})
        Check(rows.contains(QString::fromUtf8(header), Qt::CaseInsensitive),
              QStringLiteral("the outline shows \"%1\" (%2)").arg(QString::fromUtf8(header), rows.join(u',')));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(ClickRow(*displays, "Liste des opérations") && front && front->GetDisplayId() == 2001,
          "\"Liste des opérations\" shows the register, display 2001");
    const QStringList menus = MenusAfterEdit(window);
    // Only the first three are compared; further menus after them are allowed.
    Check(menus.mid(0, 3) == QStringList{QStringLiteral("Groupe"), QStringLiteral("Compte"), QStringLiteral("Liste")},
          QStringLiteral("\"Groupe\", \"Compte\", \"Liste\" after \"Édition\" (%1)").arg(menus.join(u',')));
    auto* list = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    if (!list)
        return;
    // The strip's buttons are recognised by their tool tips. They are gathered over the whole
    // window, hidden ones left out.
    QStringList tips;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            tips << button->toolTip();
    for (const char* tip : {"Basculer du mode Édition au mode Pointage", "Présentation d'origine"})
        Check(tips.contains(QString::fromUtf8(tip)),
              QStringLiteral("the register's strip shows \"%1\"").arg(QString::fromUtf8(tip)));
    // This selection is what the end of the walk looks for once the curve and the notes have been
    // shown in between.
    list->GetOperationsView().SelectRows({2});
    Check(ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 2002,
          "\"Courbe de trésorerie\" shows display 2002");
    auto* treso = dynamic_cast<QLMMainWindowCompteTresoDisplay*>(front->GetDisplay());
    QLMMainWindowMessageSubDisplay* help = treso ? treso->GetHelpSubDisplay() : nullptr;
    // The text is checked in the object and its view on screen. Later checks expect this help to
    // be gone once dates are chosen.
    Check(help && help->GetText().starts_with("Cliquez sur la courbe") && help->GetMessageView().IsVisible(),
          "the curve's lower pane shows its help text");
    CheckCurveScroller(treso);
    Check(MenusAfterEdit(window).contains(QStringLiteral("Trésorerie")), "the menu \"Trésorerie\" is in the bar");
    Shot(window, QStringLiteral("treasury"));
    CheckCurveDetail(window, treso);
    // 1050, the detail of the selected dates, shows them in the lower pane too: no window.
    {
        // The windows already there are remembered, so that only one the command itself opens is
        // counted against it.
        const auto topsBefore = QApplication::topLevelWidgets();
        front->DoCommand(1050);
        // A window would come in the command's own time: none while what a user sees settles.
        WaitSettled([window] { return State(window); }, QStringLiteral("the curve's detail, still"));
        // Hidden top-level widgets are left out, as Qt keeps menus and the like in the same list.
        QStringList opened;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
                opened << top->windowTitle();
        Check(opened.isEmpty() && treso && treso->GetDetailSubDisplay(),
              QStringLiteral("the curve's detail stays in the lower pane (%1)").arg(opened.join(u'|')));
    }
    // Simulation mode: the simulations list in the lower pane, "Préférences" in the bottom bar; off again, the detail.
    front->DoCommand(3307);
    // The list is awaited; its strip and the absence of the help text are then checked with it,
    // since the strip could be missing while the list shows.
    WaitFor([treso] { return treso && treso->GetSimulationsList() && treso->GetSimulationsList()->IsVisible(); },
            QStringLiteral("the simulations list"));
    Check(treso && treso->GetSimulationsList() && treso->GetSimulationsList()->IsVisible() &&
              treso->GetSimulationsStrip() && treso->GetSimulationsStrip()->IsVisible() && !treso->GetHelpSubDisplay(),
          "simulation mode shows the simulations list and its \"Préférences\" strip");
    Shot(window, QStringLiteral("treasury-simulations"));
    // The same command switches the mode off again. The detail coming back, and not the help text,
    // shows that the dates chosen earlier were kept.
    front->DoCommand(3307);
    WaitFor([treso] { return treso && !treso->GetSimulationsList() && treso->GetDetailSubDisplay(); },
            QStringLiteral("the chosen dates' operations back"));
    Check(treso && !treso->GetSimulationsList() && !treso->GetSimulationsStrip() && treso->GetDetailSubDisplay(),
          "out of simulation mode the chosen dates' operations come back");
    // "Compte courant" holds no securities: its outline has no portfolio.
    Check(!rows.contains(QStringLiteral("Portefeuille")), "a bank account's outline has no \"Portefeuille\"");
    Check(ClickRow(*displays, "Notes") && front->GetDisplayId() == 2500, "\"Notes\" shows display 2500");
    bool rename = false;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        rename = rename || (button->isVisible() && button->text() == QStringLiteral("Renommer"));
    Check(rename && MenusAfterEdit(window).contains(QStringLiteral("Notes")),
          "the notes show their \"Renommer\" button and their menu");
    Shot(window, QStringLiteral("notes"));
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "back to the register");
    // Asked of the window again: the register was left for the curve and the notes, so the pointer
    // from before may no longer be the display in front.
    list = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
    std::vector<uint32_t> selected;
    if (list)
        list->GetOperationsView().GetSelectedRows(selected);
    // Exactly one row, number 2, is expected: an empty selection fails as well as a larger one.
    Check(selected == std::vector<uint32_t>{2},
          QStringLiteral("the register keeps its selection (%1 rows)").arg(selected.size()));
}

// The side pane with the documents list, shown by the toolbar's "Afficher le volet latéral"
// segment when the settings of an earlier run keep it hidden.
void ShowDocumentsList(QMainWindow* window, QTreeView& documents)
{
    // A hidden pane is collapsed, its list still "visible" but without width.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    // Nothing is clicked when the pane is already open, since the button would not be needed and
    // the rest of the scenario wants the list shown.
    if (!front || front->IsLeftViewVisible())
        return;
    // The button carries no text to look for, so its accessible name is used. One click is enough,
    // and the loop ends there.
    for (QToolButton* button : window->findChild<QToolBar*>()->findChildren<QToolButton*>())
        if (button->isVisible() && button->accessibleName() == QStringLiteral("Afficher le volet latéral")) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    // The pane opens animated: shown, then its width still.
    WaitFor([&documents, front] { return documents.width() > 50 && front->IsLeftViewVisible(); },
            QStringLiteral("the documents list shown"));
    // A first width above 50 can be read in the middle of the opening; rows clicked while the list
    // still grows could have moved by the time the click lands.
    WaitSettled([&documents] { return QString::number(documents.width()); }, QStringLiteral("the side pane opened"));
}

void ClicksScenario(QMainWindow* window)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    Check(documents != nullptr, "the documents list");
    if (!documents)
        return;
    ShowDocumentsList(window, *documents);
    // The width is tested beside the visibility because the list of a collapsed pane still counts
    // as visible.
    Check(documents->isVisible() && documents->width() > 50 && QLMMainWindow::GetFrontWindow() &&
              QLMMainWindow::GetFrontWindow()->IsLeftViewVisible(),
          QStringLiteral("the documents list is shown (%1 pixels wide)").arg(documents->width()));
    auto click = [&](const char* name) { return ClickRow(*documents, name); };
    // The name of the open account's file with its extension, or "none". A file "Caisse.cpt" gives
    // "Caisse.cpt", which is why the loop adds ".cpt" to the row's name before comparing.
    auto current = [] {
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        if (!front || !front->GetCurrentCompte())
            return std::string("none");
        CPFileSpec spec;
        front->GetCurrentCompte()->GetFileSpec(spec);
        return CPGetUTF8FileName(spec, true);
    };
    // The list is looked up at each call, and a missing one counts as an empty outline, which
    // fails the check.
    auto outline = [&] {
        QTreeView* displays = Tree(window, "Affichages");
        return displays ? Rows(*displays->model()).size() : 0;
    };
    // "Compte courant" comes first and is worked through in full; "Caisse" then shows that one
    // click also replaces an account already open.
    for (const char* name : {"Compte courant", "Caisse"}) {
        Check(click(name), QStringLiteral("a row \"%1\"").arg(QString::fromUtf8(name)));
        Check(current() == std::string(name) + ".cpt",
              QStringLiteral("one click on \"%1\" opens it (%2)").arg(QString::fromUtf8(name), QString::fromStdString(current())));
        Check(outline() > 0, "the displays list shows its outline");
        // name is a plain pointer to characters: compared directly with the literal, it would be
        // the addresses that are compared and not the letters.
        if (std::string_view(name) == "Compte courant") {
            InspectRegister(window);
            WalkCompteDisplays(window);
        }
        Shot(window, QStringLiteral("click-") + QString::fromUtf8(name));
    }
}

// The assistant is worked from inside its own modal loop, so the clicks are prepared first and the
// command given last; the file and the list are looked at once the loop has ended.
void NewCompteScenario(QMainWindow* window)
{
    QAction* command = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Fichier")) {
            // The signal has the menu set its items before the action's enabled state is read
            // below.
            emit bar->menu()->aboutToShow();
            for (QAction* action : bar->menu()->actions())
                if (action->text() == QStringLiteral("Nouveau compte…"))
                    command = action;
        }
    Check(command && command->isEnabled(), "\"Nouveau compte…\" is in \"Fichier\" and enabled");
    if (!command)
        return;
    // Set only after the early return above, so that a missing command cannot leave it on; it goes
    // off again once the account is written and listed.
    gKeepModals = true;
    bool seen = false;
    // The assistant runs its own loop: it is worked from the look of a watch held by this step meanwhile.
    NextModal worked([&seen](QWidget& modal) {
        QWidget* assistant = &modal;
        seen = assistant->windowTitle() == QStringLiteral("Assistant de création de comptes");
        Check(seen, QStringLiteral("the assistant's window (%1)").arg(assistant->windowTitle()));
        Shot(assistant, QStringLiteral("assistant-1"));
        Check(Click(*assistant, "Suite"), "page 1: \"Suite\"");
        Check(Click(*assistant, "Compte vide"), "page 2: \"Compte vide\"");
        Check(Click(*assistant, "Suite"), "page 2: \"Suite\"");
        // The fields of other pages can exist in the window at the same time; the visible one
        // belongs to the page shown.
        QLineEdit* name = nullptr;
        for (QLineEdit* line : assistant->findChildren<QLineEdit*>())
            if (line->isVisible())
                name = line;
        Check(name && name->text() == QStringLiteral("Compte chèque"), "page 3 proposes \"Compte chèque\"");
        if (name) {
            // With the whole proposal selected, the first character typed replaces it; otherwise
            // "Compte épargne" would be added to "Compte chèque".
            name->setFocus();
            name->selectAll();
            for (QChar c : QStringLiteral("Compte épargne")) {
                // A line edit inserts the text the event carries, whatever its key code, so a
                // letter such as "é" needs no key of its own on the keyboard in use.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(name, &press);
            }
        }
        Shot(assistant, QStringLiteral("assistant-3"));
        Check(Click(*assistant, "Suite"), "page 3: \"Suite\" creates the account");
    });
    command->trigger();
    // The command returns as soon as the loop ends; this makes sure that the steps prepared above
    // have been run before their outcome is read.
    worked.Wait(QStringLiteral("the account's assistant"));
    // The company file is the program's last argument.
    const std::string path = QApplication::arguments().last().toStdString();
    // Everything up to the last slash is kept: "/tmp/a/Pelvarion.soc" gives "/tmp/a/Compte
    // épargne.cpt". Without a slash rfind gives npos, npos + 1 is 0, and the name is taken in the
    // current folder.
    const std::string made = path.substr(0, path.rfind('/') + 1) + "Compte épargne.cpt";
    const auto listedNow = [window] { return ListsDocument(window, "Compte épargne"); };
    // Three things come at their own time: the assistant closes, the file appears on disk and the
    // list takes it in. The flag below is reset only after all three.
    WaitFor([&] { return !QApplication::activeModalWidget() && std::filesystem::is_regular_file(made) && listedNow(); },
            QStringLiteral("\"Compte épargne\" written and listed"));
    gKeepModals = false;
    Check(seen && std::filesystem::is_regular_file(made), QStringLiteral("\"%1\" is written").arg(QString::fromStdString(made)));
    bool listed = false;
    // The row is searched once more by its exact text, on its own, so a failure tells a file not
    // written from one not listed.
    if (QTreeView* documents = Tree(window, "Groupes & Rudavar"))
        for (const QModelIndex& index : Rows(*documents->model()))
            listed = listed || index.data().toString() == QStringLiteral("Compte épargne");
    Check(listed, "\"Groupes & Rudavar\" lists \"Compte épargne\"");
    Shot(window, QStringLiteral("new-compte"));
}

// ---- Whole texts: the printout and the displays at the screen's size

QString TextOf(QWidget* w)
{
    // Pop-ups and other widgets give an empty text; CutWidgetTexts then passes over them and
    // OverlappingControls names them in another way.
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return QString();
}

// The texts of a window's widgets that their frames cut: labels, buttons, pop-ups,
// list headers and the cells of the lists' shown rows, each in its own font.
QStringList CutWidgetTexts(QWidget& top)
{
    // One entry for each cut text, headed by the kind of widget, as in "cell: ". An empty list
    // means nothing is cut, which is what the callers check.
    QStringList cut;
    // A text exactly as wide as its room is whole; one pixel more is cut.
    const auto wider = [](const QFontMetrics& metrics, const QString& text, int room) {
        return !text.isEmpty() && metrics.horizontalAdvance(text) > room;
    };
    for (QWidget* w : top.findChildren<QWidget*>()) {
        // Widgets one pixel wide or less are treated as not shown: measuring them would report
        // every text they hold.
        if (!w->isVisible() || w->width() <= 1)
            continue;
        // A wrapping label is cut when its text needs more height at its present width, say 40
        // pixels in a label 30 high. A label on one line is cut when it wants more width. Labels
        // set to rich text are not measured.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->textFormat() != Qt::RichText &&
                                                    !label->text().isEmpty() &&
                                                    (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                                                       : label->sizeHint().width() > label->width()))
            cut << QStringLiteral("label: ") + label->text();
        // A text its containers' frames cut (outside scrolled areas, where that is scrolling).
        bool scrolled = false;
        // The search goes up through all the parents and stops at the first scroll area.
        for (QWidget* up = w->parentWidget(); up && !scrolled; up = up->parentWidget())
            scrolled = qobject_cast<QScrollArea*>(up) != nullptr;
        // A text can fit its own widget and still be cut by a parent: a button 80 wide placed at
        // 350 in a frame of 400 shows 50 pixels, so its visible region is smaller than the button
        // itself.
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && !scrolled && !TextOf(w).isEmpty() &&
            w->visibleRegion().boundingRect().size() != w->size())
            cut << QStringLiteral("clipped: ") + TextOf(w);
        // One pixel of difference is allowed, so a button of 99 that would like 100 passes and one
        // that would like 101 does not. Tool buttons are left out of this measure, though not of
        // the clipping test above.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !qobject_cast<QToolButton*>(w) &&
                                                              !button->text().isEmpty() &&
                                                              button->sizeHint().width() > button->width() + 1)
            cut << QStringLiteral("button: ") + button->text();
        // Only the item now chosen is measured, with 24 pixels of the width kept back: a pop-up of
        // 120 has 96 for its text.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable() &&
                                                       wider(combo->fontMetrics(), combo->currentText(), combo->width() - 24))
            cut << QStringLiteral("pop-up: ") + combo->currentText();
        auto* table = qobject_cast<QTableView*>(w);
        // From here on only tables with a model are left; every other widget ends its turn at this
        // point.
        if (!table || !table->model())
            continue;
        QAbstractItemModel& model = *table->model();
        QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < model.columnCount(); ++c) {
            // Hidden columns and those narrower than 4 pixels show no text that could be called
            // cut.
            if (table->isColumnHidden(c) || table->columnWidth(c) < 4)
                continue;
            const int width = table->columnWidth(c);
            // A heading has the column's width less 6, a cell less 4: in a column of 100 that is
            // 94 and 96 pixels.
            if (header->isVisible() && wider(header->fontMetrics(), model.headerData(c, Qt::Horizontal).toString(), width - 6))
                cut << QStringLiteral("heading: ") + model.headerData(c, Qt::Horizontal).toString();
            // rowAt(0) is the first row shown, or -1 when no row lies there, as in an empty table;
            // max turns that into 0.
            const int first = std::max(0, table->rowAt(0));
            // At most 60 rows from the first one shown, and never past the last row of the model,
            // which keeps long lists quick to read.
            for (int r = first; r < std::min(model.rowCount(), first + 60); ++r) {
                const QModelIndex index = model.index(r, c);
                const QVariant font = index.data(Qt::FontRole);
                // The model may give a cell a font of its own, such as a bold one, whose letters
                // are wider than the table's; measured in the table's font, a cut text could pass
                // for whole.
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
                if (wider(metrics, index.data(Qt::DisplayRole).toString(), width - 4))
                    cut << QStringLiteral("cell: ") + index.data(Qt::DisplayRole).toString();
            }
        }
    }
    // The same text in many rows would fill the message; it is named once.
    cut.removeDuplicates();
    return cut;
}

// The controls of a strip (the siblings of a pop-up: buttons, pop-ups, texts, segments) that
// overlap one another, as "first / second".
QStringList OverlappingControls(QWidget& top)
{
    // The last condition takes in groups of segments: a widget that is no button itself but has
    // buttons directly under it counts as one control.
    const auto control = [](QWidget* w) {
        return w->isVisible() && w->width() > 1 &&
               (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w) ||
                !w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).isEmpty());
    };
    // A pop-up is named by its chosen item, and a control without a text by its class, so that no
    // side of "first / second" is blank.
    const auto name = [](QWidget* w) {
        const QString text = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentText() : TextOf(w);
        return text.isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : text;
    };
    QStringList overlaps;
    // A set, because a strip with two pop-ups is found twice and would otherwise be reported
    // twice.
    QSet<QWidget*> strips;
    for (QComboBox* popUp : top.findChildren<QComboBox*>())
        if (popUp->isVisible() && popUp->parentWidget())
            strips.insert(popUp->parentWidget());
    for (QWidget* strip : strips) {
        QList<QWidget*> items;
        for (QWidget* w : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control(w))
                items << w;
        // Each pair is compared once: four controls give six pairs.
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j)
                if (items[i]->geometry().intersects(items[j]->geometry()))
                    overlaps << name(items[i]) + QStringLiteral(" / ") + name(items[j]);
    }
    return overlaps;
}

// The lists whose last column runs past their frame, under the edge: "columns in frame" pixels.
QStringList ListsPastTheirFrame(QWidget& top)
{
    QStringList past;
    // The header's length is the sum of its shown columns. Columns of 620 in a viewport of 600
    // give "620 in 600", even if the list could be scrolled sideways.
    for (QTableView* table : top.findChildren<QTableView*>())
        if (table->isVisible() && table->model() && table->model()->columnCount() > 0 &&
            table->horizontalHeader()->length() > table->viewport()->width())
            past << QStringLiteral("%1 in %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width());
    return past;
}

// The register of "Compte courant" through "Fichier" ▸ "Imprimer…" into a PDF that pdftotext reads:
// every label, date and amount its operations show on screen reads whole on paper; "Aperçu avant
// impression…" shows the pages.
void PrintRegisterWhole(QMainWindow* window, QLMMainWindowCompteListDisplay& display)
{
    QLMCompteListView& list = display.GetOperationsView();
    CPListHeader& header = list.GetHeader();
    // Columns by title, so that the cells below can be read whatever order the columns stand in.
    std::map<std::string, CPListHeaderColumnID> columns;
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        // A title with its short form in brackets: "Date d'opération [Date]".
        std::string text = CPPStringToUTF8String(title);
        // For "Date d'opération [Date]" the " [" is found at byte 17 of 24, "é" taking two bytes.
        // The text then starts at 19 and is 24 - 17 - 3 = 4 bytes long: "Date". A title without
        // brackets stays as it is.
        if (const size_t open = text.find(" ["); open != std::string::npos && text.ends_with(']'))
            text = text.substr(open + 2, text.size() - open - 3);
        // emplace keeps the first column when two titles come out the same.
        columns.emplace(text, header.GetColumnId(position));
    }
    QStringList shown;
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        if (ListRowType(display.GetRow(uint32_t(line))) != kListRowOperation)
            continue;
        for (const char* title : {"Date", "Libellé", "Montant"}) {
            Str255 text;
            list.GetCellText(line, columns[title], text);
            // The sign is taken off below, so "-650,00" on screen is looked for as "650,00" on
            // paper.
            QString cell = QString::fromStdString(CPPStringToUTF8String(text)).trimmed();
            // The paper writes a debit under its own column, without its sign.
            if (cell.startsWith(u'-'))
                cell.remove(0, 1);
            if (!cell.isEmpty())
                shown << cell;
        }
    }
    // Five operations with three cells each make 15; fewer means an empty cell or a missing line,
    // and the comparison with the paper would then prove less than it says.
    Check(shown.size() >= 15, QStringLiteral("the register shows its operations' dates, labels and amounts (%1)")
                                  .arg(shown.join(u'|')));
    // simplified turns each run of spaces and line breaks into one space, so the distances between
    // the columns on paper do not disturb the search.
    const QString paper = PrintedText(window, QStringLiteral("the register"), false).simplified();
    QStringList missing;
    // Each cell is looked for as a whole anywhere in the text; its place on the page is not
    // compared.
    for (const QString& cell : shown)
        if (!paper.contains(cell))
            missing << cell;
    Check(!paper.isEmpty() && missing.isEmpty(),
          QStringLiteral("the printout reads every date, label and amount whole (missing %1 in: %2)")
              .arg(missing.join(u'|'), paper.left(600)));

    QAction* preview = MenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Aperçu avant impression"));
    Check(preview && preview->isEnabled(), "\"Aperçu avant impression…\" is enabled on the register");
    if (!preview || !preview->isEnabled())
        return;
    // What a user sees, kept from before the command: the preview may come as a window of its own
    // or inside this one, and a change of State covers both.
    const QString before = State(window);
    const auto topsBefore = QApplication::topLevelWidgets();
    preview->trigger();
    WaitFor([&] { return State(window) != before; }, QStringLiteral("the preview's pages"));
    WaitSettled([window] { return State(window); }, QStringLiteral("the preview shown, still"));
    Check(State(window) != before, "\"Aperçu avant impression…\" shows the pages");
    // Only windows that came with the preview are shot here; the main window gets its own image
    // after them.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window && !topsBefore.contains(top))
            Shot(top, QStringLiteral("preview"));
    Shot(window, QStringLiteral("preview-window"));
    CloseNewWindows(window, topsBefore);
    // Closing may take a moment, so the function returns only when no window of the preview is
    // visible and the next click reaches the main window.
    WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window && !topsBefore.contains(top))
                return false;
        return true;
    }, QStringLiteral("the preview's windows closed"));
}

// A cheque "0001234" among the reconciliation's candidate operations, its column shown,
// reads with its zeros.
void ChequeKeepsItsZeros(QMainWindow* window, QLMCompte& compte, const QString& size)
{
    {
        // The bracket lives to the end of this block, so the change is closed before the
        // reconciliation is shown.
        QLMCompteChangesBracket bracket(compte);
        Operation op;
        // The operation is first filled for this account, and only the fields that matter here are
        // set afterwards; the other way round the filling could undo them.
        InitOperationForCompte(op, compte, false);
        op.Set(Operation::date, CPMakeDate(10, 2, 2026));
        op.Set(Operation::mois, int16_t(2));
        Str255 libelle;
        op.SetText(Operation::libelle, CPUTF8StringToPString("Chèque fournisseur", libelle));
        // Given as text, since a number would be 1234 and its three leading zeros lost before the
        // test begins.
        op.SetText(Operation::noCheque, std::string_view("0001234"));
        op.Set(Operation::montant, -45.0);
        op.Set(Operation::status, uint8_t(kOpEngage));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    front->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
    WaitForDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, QStringLiteral("the reconciliation"));
    auto* display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    QLMStdListHeader* header = display ? display->GetHeader() : nullptr;
    Check(header != nullptr, "the reconciliation, display 2004, with its candidate operations");
    if (!header)
        return;
    // The column may be hidden by default, and a hidden one would leave nothing to read.
    header->SetColumnVisible(header->FindColumn(kQLMStdCheque), true);
    // The search ends with either "0001234" or "1234". A cheque that lost its zeros thus still
    // ends the wait, and the check below can say what it reads instead.
    WaitFor([window] {
        for (QTableView* table : window->findChildren<QTableView*>())
            for (int c = 0; table->isVisible() && table->model() && c < table->model()->columnCount(); ++c)
                for (int r = 0; r < table->model()->rowCount(); ++r)
                    if (table->model()->index(r, c).data().toString().endsWith(QStringLiteral("1234")))
                        return true;
        return false;
    }, QStringLiteral("the cheque's column"));
    WaitLaidOut(*window, QStringLiteral("the reconciliation with the cheques' column"));
    // All the matches are collected after the layout has settled, because the widths measured next
    // depend on the new column.
    QStringList cheques;
    for (QTableView* table : window->findChildren<QTableView*>())
        for (int c = 0; table->isVisible() && table->model() && c < table->model()->columnCount(); ++c)
            for (int r = 0; r < table->model()->rowCount(); ++r)
                if (table->model()->index(r, c).data().toString().endsWith(QStringLiteral("1234")))
                    cheques << table->model()->index(r, c).data().toString();
    const QStringList cut = CutWidgetTexts(*window);
    Shot(window, QStringLiteral("reconcile-cheque-") + size);
    // Two separate faults are looked for: the zeros missing from the model's text, and the text
    // right but cut by its column, which only the list of cut texts shows.
    Check(cheques.contains(QStringLiteral("0001234")) && cut.filter(QStringLiteral("1234")).isEmpty(),
          QStringLiteral("at %1 the cheque reads 0001234 whole among the candidates (%2; cut: %3)")
              .arg(size, cheques.join(u','), cut.join(u'|')));
    // A narrow list leaves optional columns out rather than cut its cells.
    Check(cut.isEmpty(), QStringLiteral("at %1 the reconciliation cuts no text (%2)").arg(size, cut.join(u'|')));
    const QStringList past = ListsPastTheirFrame(*window);
    Check(past.isEmpty(), QStringLiteral("at %1 the reconciliation's lists end within their frames (%2)")
                              .arg(size, past.join(u',')));
}

// At the screen's size, the register, the treasury curve, the notes, the automatic
// operations and the filters of "Compte courant": no text cut, the curve filling its pane.
void WholeTextsScenario(QMainWindow* window)
{
    const QRect screen = window->screen()->availableGeometry();
    // The geometry is set to the whole available area; the layout is awaited before anything is
    // measured at that size.
    window->setGeometry(screen);
    WaitLaidOut(*window, QStringLiteral("the window at the screen's size"));
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    // The same three looks for each display: texts cut, lists past their frame, controls over one
    // another. The size is part of the image's name and of each message, as the outcome depends on
    // it.
    const auto look = [&](const char* name) {
        WaitLaidOut(*window, QString::fromUtf8(name));
        Shot(window, QString::fromUtf8(name) + u'-' + size);
        const QStringList cut = CutWidgetTexts(*window);
        Check(cut.isEmpty(), QStringLiteral("at %1 \"%2\" cuts no text (%3)").arg(size, QString::fromUtf8(name), cut.join(u'|')));
        const QStringList past = ListsPastTheirFrame(*window);
        Check(past.isEmpty(), QStringLiteral("at %1 \"%2\" every list's columns end within its frame (%3)")
                                  .arg(size, QString::fromUtf8(name), past.join(u',')));
        const QStringList overlaps = OverlappingControls(*window);
        Check(overlaps.isEmpty(), QStringLiteral("at %1 \"%2\" no control overlaps another (%3)")
                                      .arg(size, QString::fromUtf8(name), overlaps.join(u',')));
    };
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "the register, display 2001");
    auto* list = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
    if (!list)
        return;
    // Taken while the register is in front; the account itself is needed at the very end, when
    // other displays have followed.
    QLMCompte& compte = list->GetOperationsView().GetCompte();
    look("register");
    PrintRegisterWhole(window, *list);
    // The printing and the preview may have left something else in front, so the register is
    // chosen again before going on.
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "back to the register");

    Check(ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 2002, "the treasury curve, display 2002");
    if (auto* treso = dynamic_cast<QLMMainWindowCompteTresoDisplay*>(front->GetDisplay())) {
        WaitLaidOut(*window, QStringLiteral("the treasury curve"));
        // Width and height are watched together as one text: the curve counts as still only when
        // neither changes any more.
        WaitSettled([treso] {
            QLMTresorCurveScale shown;
            treso->GetCurveScale(shown);
            return QStringLiteral("%1 %2").arg(treso->GetCurveWidth()).arg(shown.height);
        }, QStringLiteral("the curve's size, still"));
        auto* area = qobject_cast<QScrollArea*>(PaneWidget(&treso->GetScrollView()));
        QWidget* curve = PaneWidget(&treso->GetCurveView());
        QWidget* rule = PaneWidget(treso->GetRuleView());
        QLMTresorCurveScale scale;
        treso->GetCurveScale(scale);
        // One pixel is added to the curve's width before it is compared. With a curve of 949 and a
        // rule of 50, 950 + 50 fills a pane of 1000 exactly; up to 2 pixels of difference are
        // allowed.
        const int width = treso->GetCurveWidth() + 1;
        // The pointers are tested first, and again in the message's arguments, because those are
        // worked out even when the check has failed.
        Check(area && curve && rule && std::abs(width + rule->width() - area->width()) <= 2 &&
                  std::abs(scale.height - area->height()) <= 2,
              QStringLiteral("at %1 the curve fills its pane (%2 x %3 beside a rule of %4 in %5 x %6)")
                  .arg(size)
                  .arg(width)
                  .arg(scale.height)
                  .arg(rule ? rule->width() : 0)
                  .arg(area ? area->width() : 0)
                  .arg(area ? area->height() : 0));
        look("treasury");
    }
    Check(ClickRow(*displays, "Notes") && front->GetDisplayId() == 2500, "the notes, display 2500");
    look("notes");
    // This display and the next are shown by number, not by a row of the outline.
    front->ShowDisplay(2906, false);
    Check(front->GetDisplayId() == 2906, "the automatic operations, display 2906");
    look("automatic-operations");
    front->ShowDisplay(2201, false);
    Check(front->GetDisplayId() == 2201, "the filters, display 2201");
    look("filters");
    // Last, since it adds an operation to the account: done earlier, it would change the register
    // and the curve looked at above.
    ChequeKeepsItsZeros(window, compte, size);
}


// "Accueil" of the toolbar, then each row of the outline under "Aide" and "Sites Web" clicked: each shows
// its page, or says in words why this edition has none; none leaves the area an empty grey pane.
void WelcomeRowsScenario(QMainWindow* window)
{
    QToolButton* home = nullptr;
    // The first visible and enabled button with this tool tip is taken; later ones are ignored.
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->isVisible() && button->isEnabled() && button->toolTip() == QStringLiteral("Accueil") && !home)
            home = button;
    Check(home != nullptr, "the toolbar's \"Accueil\"");
    if (!home)
        return;
    home->click();
    WaitFor(
        [] {
            QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
            return front && front->GetDisplayId() == 1;
        },
        QStringLiteral("the home page in front"));
    QTreeView* displays = Tree(window, "Affichages");
    // The header and the row are kept as texts, not as indexes, because a click can change the
    // model and an index would no longer hold.
    QList<QPair<QString, QString>> rows;
    // Without the list there are no rows: the check below fails on a count of 0 and the loop never
    // reaches the null pointer.
    for (const QModelIndex& index : displays ? Rows(*displays->model()) : QModelIndexList())
        for (const char* header : {"Aide", "Sites Web"})
            if (index.parent().data().toString().compare(QString::fromUtf8(header), Qt::CaseInsensitive) == 0)
                rows.append({index.parent().data().toString(), index.data().toString()});
    Check(rows.size() >= 14, QStringLiteral("\"Aide\" and \"Sites Web\" list their rows (%1)").arg(rows.size()));
    for (const auto& [header, name] : rows) {
        // Kept in variables because constData points into them: the bytes have to live until
        // ClickRow has returned. The header goes along to tell rows of the same name apart.
        const QByteArray row = name.toUtf8(), under = header.toUtf8();
        if (!ClickRow(*displays, row.constData(), under.constData()))
            continue;
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        QLMMainWindowDisplay* display = front ? front->GetDisplay() : nullptr;
        QWidget* area = display ? PaneWidget(&display->GetContainer()) : nullptr;
        // A label counts only if it lies wholly inside the area and its text fits it, in height
        // when it wraps, in width otherwise. An explanation that is cut off therefore does not
        // pass for words shown.
        QStringList words;
        bool page = false;
        if (area) {
            for (QLabel* label : area->findChildren<QLabel*>())
                // Words the area shows whole.
                if (label->isVisible() && !label->text().trimmed().isEmpty() &&
                    area->rect().contains(QRect(label->mapTo(area, QPoint(0, 0)), label->size())) &&
                    (label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                       : label->sizeHint().width() <= label->width()))
                    words << label->text();
            // Web pages are painted by their own view and have no labels to read, so a visible
            // view is enough.
            for (QWebEngineView* web : area->findChildren<QWebEngineView*>())
                page = page || web->isVisible();
        }
        Shot(window, QStringLiteral("welcome-") + QString::number(front ? front->GetDisplayId() : 0));
        // Either one is enough: a page, or words. An empty pane has neither, and the message then
        // ends in empty brackets.
        Check(page || !words.isEmpty(), QStringLiteral("\"%1\" > \"%2\" shows its page or says why it has none (%3)")
                                            .arg(header, name, words.join(u'|')));
    }
}

// The displays whose texts stood cut or crowded, each shot and looked at as "whole" looks at its own.
struct CrowdedPlace {
    // The name of the row in the documents list, compared without regard to case.
    const char* document;
    // The name of the row in "Affichages", clicked once the document is in front.
    const char* row;
    // The middle of the image's name, different for each place: "Détail" and "Filtres" exist for
    // both documents and would otherwise overwrite each other's image.
    const char* shot;
};
const CrowdedPlace kCrowdedPlaces[] = {
    {"Compte courant", "Opérations prédéfinies", "predefined"},
    {"Compte courant", "Taux de TVA", "vat-rates"},
    {"Compte courant", "Détail", "detail"},
    {"Compte courant", "Filtres", "filters"},
    {"Compte courant", "Préférences", "preferences"},
    {"Pelvarion.soc", "Couleurs", "colours"},
    {"Pelvarion.soc", "TVA", "vat"},
    {"Pelvarion.soc", "Détail", "group-detail"},
    {"Pelvarion.soc", "Filtres", "group-filters"},
    {"Pelvarion.soc", "Taux de TVA", "group-vat-rates"},
};

// The x of the first (or last) column of dark pixels of the image between from and upto, in its middle rows;
// -1 when there is none.
int InkEdge(const QImage& image, int from, int upto, bool last)
{
    // from belongs to the range and upto does not. From 10 to 50, the search for the first edge
    // goes 10, 11 and so on to 49, that for the last edge 49 down to 10.
    const int step = last ? -1 : 1;
    for (int x = last ? upto - 1 : from; last ? x >= from : x < upto; x += step)
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
            if (x >= 0 && x < image.width() && qGray(image.pixel(x, y)) < 110)
                return x;
    return -1;
}

// The lists' titles set at the right that leave less than 8 pixels before the next title or the list's edge,
// read from the pixels the header paints: "title (gap)".
QStringList CrowdedTitles(QWidget& top)
{
    QStringList crowded;
    for (QTableView* table : top.findChildren<QTableView*>()) {
        QHeaderView* header = table->horizontalHeader();
        if (!table->isVisible() || !header->isVisible() || !table->model())
            continue;
        const QImage image = header->grab().toImage();
        // In the order seen on screen, which differs from the model's once columns have been
        // moved; the neighbour of a title is the one to its right on screen.
        std::vector<int> sections;
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual);
                !header->isSectionHidden(logical) && header->sectionSize(logical) >= 4)
                sections.push_back(logical);
        for (size_t i = 0; i < sections.size(); ++i) {
            const int logical = sections[i];
            const QVariant alignment = table->model()->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole);
            // A title without an alignment of its own, or set otherwise, is not examined: only one
            // set at the right ends close to its neighbour.
            if (!alignment.isValid() || !(alignment.value<Qt::Alignment>() & Qt::AlignRight))
                continue;
            const int start = header->sectionViewportPosition(logical), end = start + header->sectionSize(logical);
            // The last dark column of the title itself, with the section's outermost pixels left
            // out. A title that paints nothing dark gives -1 and is skipped.
            const int right = InkEdge(image, start + 1, end - 1, true);
            if (right < 0)
                continue;
            // To begin with the room ends at the section's end, or at the list's edge if that
            // comes first.
            int next = std::min(end, header->viewport()->width());
            if (i + 1 < sections.size()) {
                const int after = header->sectionViewportPosition(sections[i + 1]);
                // If the next title has dark pixels, the gap runs to its first letter instead of
                // the section's border. Without any, the border stays the limit.
                if (const int left = InkEdge(image, after + 1, after + header->sectionSize(sections[i + 1]), false);
                    left >= 0)
                    next = left;
            }
            // With the last letter at 95 and the next title's first at 100 the gap is 5 and is
            // reported; at 103 it is 8 and passes.
            if (next - right < 8)
                crowded << QStringLiteral("%1 (%2)")
                               .arg(table->model()->headerData(logical, Qt::Horizontal).toString())
                               .arg(next - right);
        }
    }
    return crowded;
}

// The pop-ups' items that their frames would cut once chosen: "item (needs, has)".
QStringList CutPopUpItems(QWidget& top)
{
    QStringList cut;
    for (QComboBox* combo : top.findChildren<QComboBox*>())
        if (combo->isVisible() && !combo->isEditable())
            cut << CutPopUpItems(*combo);
    return cut;
}

// A column of pictures whose title stands off its pictures: "title (title's middle, first picture's middle)".
QStringList TitlesOffTheirPictures(QWidget& top)
{
    QStringList off;
    for (QTableView* table : top.findChildren<QTableView*>()) {
        QHeaderView* header = table->horizontalHeader();
        // A table without rows has no first picture to compare a title with.
        if (!table->isVisible() || !header->isVisible() || !table->model() || table->model()->rowCount() == 0)
            continue;
        const QImage titles = header->grab().toImage();
        const QImage cells = table->viewport()->grab().toImage();
        // The middle of the first row, in the viewport's coordinates, which are also those of the
        // grabbed picture.
        const int firstRow = table->rowViewportPosition(0) + table->rowHeight(0) / 2;
        for (int logical = 0; logical < header->count(); ++logical) {
            const int start = header->sectionViewportPosition(logical), end = start + header->sectionSize(logical);
            if (header->isSectionHidden(logical))
                continue;
            // A picture: the coloured pixels of the first row's cell.
            int from = -1, upto = -1;
            // A single line of pixels is read across the cell. from keeps the first one darker
            // than 200 and upto moves on to the last, so the two enclose the picture; a cell with
            // none keeps -1 and is skipped.
            for (int x = std::max(0, start); x < std::min(end, cells.width()); ++x)
                if (const QColor pixel = cells.pixelColor(x, firstRow); pixel.lightness() < 200) {
                    from = from < 0 ? x : from;
                    upto = x;
                }
            const int left = InkEdge(titles, start + 1, end - 1, false), right = InkEdge(titles, start + 1, end - 1, true);
            // Only a picture set in the middle of its cell.
            if (from < 0 || left < 0 || std::abs((from + upto) / 2 - (start + end) / 2) > 4)
                continue;
            // For a section from 100 to 160 with a picture from 120 to 140, both middles are 130
            // and the column is examined. A title from 104 to 124 has its middle at 114, 16 away,
            // and passes; one pixel further left it is reported.
            if (std::abs((left + right) / 2 - (from + upto) / 2) > 16)
                off << QStringLiteral("%1 (%2, %3)")
                           .arg(table->model()->headerData(logical, Qt::Horizontal).toString())
                           .arg((left + right) / 2)
                           .arg((from + upto) / 2);
        }
    }
    return off;
}

// The group given the currencies of longer names a user adds, then each display looked at at the screen's size: its lists' titles
// clear of one another and of the list's edge, its pop-ups' items whole, a column of pictures under its title.
void CrowdedScenario(QMainWindow* window)
{
    // The currencies go in before any display is shown, so that lists and pop-ups are filled with
    // the long names. Without a group or its set nothing is added, and the displays are looked at
    // all the same.
    if (QLMUserPreferences* group = GroupAfterCompteCourant(window))
        if (CPResourceSet* set = group->GetDevisesSet())
            for (const char* currency : {"Dollar des États-Unis", "Livre sterling", "Franc suisse"}) {
                Devise devise;
                // The record gets its starting values first; the name, the rate and the base are
                // then set over them.
                InitDevise(devise);
                Str255 name;
                devise.SetText(Devise::monnaie, CPPStringView(CPUTF8StringToPString(currency, name)));
                devise.Set(Devise::taux, 1.0);
                devise.Set(Devise::base, 1.0);
                // A new number is asked for each currency, so the three stand beside those already
                // there. The same name goes into the record and onto the resource.
                set->AddResource(set->NewUniqueId(), name, &devise, int32_t(sizeof devise));
            }
    const QRect screen = window->screen()->availableGeometry();
    window->setGeometry(screen);
    Pump(800);
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    for (const CrowdedPlace& place : kCrowdedPlaces) {
        QTreeView* displays = Tree(window, "Affichages");
        // The document is clicked first, as its row in "Affichages" exists only for the kind of
        // document in front.
        if (!ClickDocument(window, place.document, Qt::CaseInsensitive) || !displays ||
            !ClickRow(*displays, place.row)) {
            // A place that cannot be reached is reported as a failure, and the remaining ones are
            // still visited.
            Check(false, QStringLiteral("\"%1\" > \"%2\" is shown").arg(place.document, place.row));
            continue;
        }
        Pump(600);
        Shot(window, QStringLiteral("crowded-%1-%2").arg(QString::fromUtf8(place.shot), size));
        const QString where = QStringLiteral("\"%1\" > \"%2\"").arg(place.document, place.row);
        // The four looks run for every place even after one has failed, so a single run names
        // everything crowded on a display.
        const QStringList titles = CrowdedTitles(*window);
        Check(titles.isEmpty(), QStringLiteral("%1: each title set at the right stands clear of the next (%2)")
                                    .arg(where, titles.join(u',')));
        const QStringList items = CutPopUpItems(*window);
        Check(items.isEmpty(), QStringLiteral("%1: each pop-up shows any of its items whole (%2)")
                                   .arg(where, items.join(u',')));
        const QStringList off = TitlesOffTheirPictures(*window);
        Check(off.isEmpty(), QStringLiteral("%1: a column of pictures has its title over them (%2)")
                                 .arg(where, off.join(u',')));
        const QStringList cut = CutWidgetTexts(*window);
        Check(cut.isEmpty(), QStringLiteral("%1 cuts no text (%2)").arg(where, cut.join(u'|')));
    }
}

} // namespace

// The functions lie in an unnamed namespace, so this table is the way to reach them from outside;
// a new scenario needs its line here to be run.
const ProgramScenarios kWindowScenarios{{
    {"start", StartScenario},
    {"clicks", ClicksScenario},
    {"newcompte", NewCompteScenario},
    {"whole", WholeTextsScenario},
    {"welcomerows", WelcomeRowsScenario},
    {"crowded", CrowdedScenario},
}};

} // namespace program_test
