// The company's accounts list as a user works it with the mouse, and an account file opened from outside.
//   comptes     the example company as it opens: "Liste des comptes" with the summary's January; the
//               "Préférences" placard's "Identité" (the group's dialog) and "Couleurs" (the colours);
//               "Taille" > "14" and "Police" > "DejaVu Sans Mono" of the list's corner menu; "Classement par défaut" of "Rudavar", then
//               "Caisse" dragged above "Compte courant" with the pointer; an account file dropped on the
//               list; the list left by "Factures", "Accueil" and the back arrow, and shown again; a double click
//               on "FACTURATION" of "Affichages" opens it, another closes it; with
//               QLM_PROGRAM_AGAIN set, the order, the size, the font and the dropped account are found as left
//   comptefile  the program started on "Caisse.cpt" of the company opened last: its register, in the
//               company's window
//   damagedaccount  the company QLM_PROGRAM_COMPANY names, whose "Compte courant.cpt" holds a slot of
//               a type no account file holds, handed over by the desktop: one message, the account closed,
//               the summary without it; "Courbe de trésorerie" tries it again and tells it once more
//   damageddisplays  the same company: "Résultat" and "Recettes" of "Activité", each shown twice, try the
//               account again and tell it once each time
//   repairedreport  the company QLM_PROGRAM_COMPANY names, whose "Compte courant.cpt" carries forward a
//               cleared amount that is no number: the repair question once, answered "OK" with the pointer;
//               "Liste des comptes" shows the account's balances without it and "Caisse"'s 179,40 in
//               "Solde global"
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMContainer.h"
#include "app/QLMMainWindow.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRudavarViews.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "ui/CPGraphicContextBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

// GLib names a member after Qt's keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace program_test {

namespace {

// The accounts list the front window shows, or null.
QLMMainWindowGroupeRudavarDisplay* ShownList()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    return front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
}

// The accounts of the list in its order, by their names.
QStringList AccountLines(QLMMainWindowGroupeRudavarDisplay& list)
{
    QStringList names;
    for (uint32_t line = 1; line <= list.GetLines().GetCount(); ++line)
        if (list.Line(line).compteId != 0) {
            Str255 text;
            names << QString::fromStdString(CPPStringToUTF8String(list.GetCellText(line, 1, text)));
        }
    return names;
}

// The list's line (from 1) of that account, 0 when none.
uint32_t LineOfAccount(QLMMainWindowGroupeRudavarDisplay& list, const QString& name)
{
    for (uint32_t line = 1; line <= list.GetLines().GetCount(); ++line) {
        Str255 text;
        if (list.Line(line).compteId != 0 &&
            QString::fromStdString(CPPStringToUTF8String(list.GetCellText(line, 1, text))) == name)
            return line;
    }
    return 0;
}

// The name of the font the list's lines are drawn in.
QString ListFontName(const QLMMainWindowGroupeRudavarDisplay& list)
{
    Str255 name;
    CPGetFontName(uint16_t(list.GetListFont()), name);
    return QString::fromStdString(CPPStringToUTF8String(name));
}

// The font the list's column titles are drawn in: its family and size.
QString TitlesFont(QLMMainWindowGroupeRudavarDisplay& list)
{
    auto* table = qobject_cast<QTableView*>(PaneWidget(&list.GetList()));
    const QFont font = table ? table->horizontalHeader()->font() : QFont();
    return table ? QStringLiteral("%1 %2").arg(font.family()).arg(font.pointSize()) : QString();
}

// Files dragged from another program and dropped at that place of the widget: whether the drop was taken.
bool DropFiles(QWidget* widget, QPoint at, const QStringList& paths)
{
    QMimeData dropped;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    dropped.setUrls(urls);
    return DropFromElsewhere(widget, at, dropped);
}

// The row of the table pressed with the X server's pointer, dragged onto the other row and let go.
void DragRow(QTableView& table, int from, int onto)
{
    const QPoint start = table.viewport()->mapToGlobal(table.visualRect(table.model()->index(from, 0)).center());
    const QPoint end = table.viewport()->mapToGlobal(table.visualRect(table.model()->index(onto, 0)).center());
    const QString x = QString::number(start.x()), y = QString::number(start.y());
    // Started apart: the drag's own loop reads the moves that follow.
    QProcess::startDetached(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), x, y, QStringLiteral("mousedown"), QStringLiteral("1"),
                             QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"), x,
                             QString::number(start.y() + 6), QStringLiteral("sleep"), QStringLiteral("0.3"),
                             QStringLiteral("mousemove"), QString::number(end.x()), QString::number(end.y() - 2),
                             QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"),
                             QString::number(end.x()), QString::number(end.y()), QStringLiteral("sleep"),
                             QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The toolbar's button of that tool tip (the first of a segmented one), clicked with the pointer; whether the front
// window then shows another display than before.
bool LeaveBy(QMainWindow* window, const QString& tip, int16_t& shown)
{
    QToolButton* button = EnabledToolbarButton(window, tip);
    if (!button || !PointerClick(button, button->rect().center()))
        return false;
    const int16_t before = shown;
    WaitFor([&] {
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        return front && front->GetDisplayId() != before;
    }, QStringLiteral("another display"));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    shown = front ? front->GetDisplayId() : 0;
    return shown != before;
}

// A font the system's font configuration always brings.
const QString kListFont = QStringLiteral("DejaVu Sans Mono");

void ComptesScenario(QMainWindow* window)
{
    const bool again = !Env("QLM_PROGRAM_AGAIN").isEmpty();
    QLMMainWindowGroupeRudavarDisplay* list = ShownList();
    Check(list != nullptr, "the company opens on \"Liste des comptes\"");
    if (!list)
        return;
    QLMUserPreferences& group = list->QLMUserRudavar::GetGroup();
    if (again) {
        const QStringList order = AccountLines(*list);
        Check(list->GetSortMode() == 0, QStringLiteral("\"Classement par défaut\" is kept (%1)").arg(list->GetSortMode()));
        Check(order.indexOf(QStringLiteral("Caisse")) == 0 && order.indexOf(QStringLiteral("Compte courant")) == 1,
              QStringLiteral("\"Caisse\" stays above \"Compte courant\" (%1)").arg(order.join(u',')));
        Check(order.contains(QStringLiteral("Livret")), QStringLiteral("the dropped account stays (%1)").arg(order.join(u',')));
        Check(list->GetListFontSize() == 14, QStringLiteral("the list's size 14 is kept (%1)").arg(list->GetListFontSize()));
        Check(ListFontName(*list) == kListFont, QStringLiteral("the list's font is kept (%1)").arg(ListFontName(*list)));
        Check(TitlesFont(*list) == kListFont + QStringLiteral(" 12"),
              QStringLiteral("its titles are in that font, 12 points (%1)").arg(TitlesFont(*list)));
        Shot(window, QStringLiteral("comptes-again"));
        return;
    }

    // The summary at start: January's receipts of the example's year, the program's day set in it by the step.
    auto* summary = dynamic_cast<QLMMainWindowSyntheseDisplay*>(list->GetSubDisplay());
    SyntheseData data;
    const bool computed = summary && summary->GetData(data);
    const double january = data.MonthN(1).recettes;
    Check(computed && january > 1244.99 && january < 1245.01,
          QStringLiteral("the summary shows 1245 in January at start (%1)").arg(january));
    Shot(window, QStringLiteral("comptes-summary"));

    // "Préférences" under the list: "Identité" opens the group's dialog on it, "Couleurs" the colours.
    QWidget* placard = PaneWidget(&list->GetBottom());
    Check(placard && placard->isVisible(), "the \"Préférences\" placard is under the list");
    if (!placard)
        return;
    QString title;
    gInspectModal = [&title](QWidget& modal) {
        title = modal.windowTitle();
        Shot(&modal, QStringLiteral("comptes-preferences-identite"));
    };
    QStringList pages;
    const bool identity = ChooseInPopUp(placard, QPoint(20, placard->height() / 2), {QStringLiteral("Identité")},
                                        QStringLiteral("comptes-placard-menu"), &pages);
    WaitFor([&title] { return !title.isEmpty(); }, QStringLiteral("the pages' menu looked at"));
    gInspectModal = nullptr;
    Check(pages.size() == 22 && pages.first() == QStringLiteral("Achats") && pages.last() == QStringLiteral("TVA"),
          QStringLiteral("its menu lists the 22 pages by name (%1)").arg(pages.join(u',')));
    Check(identity && title == QStringLiteral("Préférences de Pelvarion.soc"),
          QStringLiteral("\"Identité\" opens the group's preferences (%1)").arg(title));
    WaitNoModal(QStringLiteral("the group's preferences closed"));
    list = ShownList();
    placard = list ? PaneWidget(&list->GetBottom()) : nullptr;
    const bool colours = placard && ChooseInPopUp(placard, QPoint(20, placard->height() / 2), {QStringLiteral("Couleurs")},
                                                  QStringLiteral("comptes-placard-couleurs"), nullptr);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    WaitFor([front] { return front->GetDisplayId() == 1908; }, QStringLiteral("the display 1908"));
    Check(colours && front->GetDisplayId() == 1908,
          QStringLiteral("\"Couleurs\" shows the group's colours (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("comptes-couleurs"));
    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Liste des comptes") && WaitFor([] { return ShownList() != nullptr; }, QStringLiteral("the accounts list")),
          "\"Liste des comptes\" is shown again");
    list = ShownList();
    if (!list)
        return;

    // "Taille" > "14" of the corner's menu: the list's font grows.
    QWidget* corner = PaneWidget(&list->GetCorner());
    Check(corner && corner->isVisible(), "the list's corner is beside its titles");
    QStringList corners;
    const bool sized = corner && ChooseInPopUp(corner, corner->rect().center(), {QStringLiteral("Taille"), QStringLiteral("14")},
                                               QStringLiteral("comptes-corner-menu"), &corners);
    Check(corners.contains(QStringLiteral("Police")) && corners.contains(QStringLiteral("Taille")) &&
              !corners.contains(QStringLiteral("Compte")),
          QStringLiteral("the corner's menu: the columns, \"Police\", \"Taille\" (%1)").arg(corners.join(u',')));
    Check(sized && list->GetListFontSize() == 14 && list->GetList().GetLineHeight() >= 21,
          QStringLiteral("\"Taille\" > \"14\" sets the list's size (%1, lines %2 high)")
              .arg(list->GetListFontSize())
              .arg(list->GetList().GetLineHeight()));
    Shot(window, QStringLiteral("comptes-taille-14"));

    // "Police" > a font of this system: the lines are drawn in it.
    const QString fontBefore = ListFontName(*list);
    const bool fonted = corner && ChooseInPopUp(corner, corner->rect().center(), {QStringLiteral("Police"), kListFont},
                                                QStringLiteral("comptes-corner-police"), nullptr);
    Check(fonted && fontBefore != kListFont && ListFontName(*list) == kListFont && list->GetListFontSize() == 14,
          QStringLiteral("\"Police\" > \"%1\" sets the list's font (%2, was %3)").arg(kListFont, ListFontName(*list), fontBefore));
    Check(TitlesFont(*list) == kListFont + QStringLiteral(" 12"),
          QStringLiteral("the titles take the font, at 12 points for a list of 14 (%1)").arg(TitlesFont(*list)));
    Shot(window, QStringLiteral("comptes-police"));

    // By the default order "Caisse" dragged onto "Compte courant" takes its place.
    Check(ChooseWithPointer(window, {QStringLiteral("Rudavar"), QStringLiteral("Classement par défaut")}) == Chosen::kChosen &&
              list->GetSortMode() == 0,
          "\"Classement par défaut\" of \"Rudavar\"");
    auto* table = qobject_cast<QTableView*>(PaneWidget(&list->GetList()));
    const uint32_t caisse = LineOfAccount(*list, QStringLiteral("Caisse"));
    const uint32_t courant = LineOfAccount(*list, QStringLiteral("Compte courant"));
    Check(table && caisse > courant && courant > 0,
          QStringLiteral("\"Caisse\" is below \"Compte courant\" (%1)").arg(AccountLines(*list).join(u',')));
    if (!table || caisse <= courant || courant == 0)
        return;
    Shot(window, QStringLiteral("comptes-default-order"));
    // Dragged to another program, a line is its text: the account file's name.
    table->selectRow(int(caisse) - 1);
    std::unique_ptr<QMimeData> out(table->model()->mimeData({table->model()->index(int(caisse) - 1, 0)}));
    Check(out && out->text() == QStringLiteral("Caisse"),
          QStringLiteral("\"Caisse\" is dragged out as its text (%1)").arg(out ? out->text() : QString()));
    DragRow(*table, int(caisse) - 1, int(courant) - 1);
    WaitFor([list] { return AccountLines(*list).indexOf(QStringLiteral("Caisse")) == 0; },
            QStringLiteral("\"Caisse\" first in the list"));
    const QStringList moved = AccountLines(*list);
    Check(moved.indexOf(QStringLiteral("Caisse")) == 0 && moved.indexOf(QStringLiteral("Compte courant")) == 1,
          QStringLiteral("\"Caisse\" dragged above \"Compte courant\" (%1)").arg(moved.join(u',')));
    Shot(window, QStringLiteral("comptes-moved"));

    // An account file dropped from the file manager joins the company.
    CPFileSpec spec;
    group.GetFileSpec(spec);
    const QDir folder = QFileInfo(QString::fromStdString(CPFileSpecToUTF8Path(spec))).dir();
    const QString livret = folder.filePath(QStringLiteral("Livret.cpt"));
    const bool copied = QFile::copy(folder.filePath(QStringLiteral("Caisse.cpt")), livret) &&
                        QFile::copy(folder.filePath(QStringLiteral("Caisse.cpt.rsrc")), livret + QStringLiteral(".rsrc"));
    const int before = group.GetCompteCount();
    const bool dropped = copied && DropFiles(table->viewport(), table->viewport()->rect().center(), {livret});
    // The company makes its lists again with the new account.
    WaitFor([] { return ShownList() != nullptr; }, QStringLiteral("the accounts list"));
    list = ShownList();
    const QStringList joined = list ? AccountLines(*list) : QStringList();
    Check(dropped && group.GetCompteCount() == before + 1 && joined.contains(QStringLiteral("Livret")),
          QStringLiteral("\"Livret.cpt\" dropped on the list joins the company (%1)").arg(joined.join(u',')));
    table = list ? qobject_cast<QTableView*>(PaneWidget(&list->GetList())) : nullptr;
    if (!table)
        return;
    // The same file again: nothing more.
    DropFiles(table->viewport(), table->viewport()->rect().center(), {livret});
    Check(group.GetCompteCount() == before + 1,
          QStringLiteral("the same file dropped again adds nothing (%1 accounts)").arg(group.GetCompteCount()));
    Shot(window, QStringLiteral("comptes-dropped"));

    // Left by the toolbar and back: "Factures", the back arrow, "Accueil", the back arrow.
    int16_t shown = 1001;
    for (const char* tip : {"Factures", "Précédent/Suivant", "Accueil", "Précédent/Suivant"}) {
        const bool left = LeaveBy(window, QString::fromUtf8(tip), shown);
        Check(left, QStringLiteral("\"%1\" of the toolbar shows display %2").arg(QString::fromUtf8(tip)).arg(shown));
    }
    Check(shown == 1001 && ShownList() != nullptr,
          QStringLiteral("the back arrow shows \"Liste des comptes\" again (%1)").arg(shown));
    Shot(window, QStringLiteral("comptes-back"));

    // A double click on the title "FACTURATION" of "Affichages" opens it, a second one closes it.
    displays = Tree(window, "Affichages");
    QModelIndex facturation;
    for (const QModelIndex& row : displays ? Rows(*displays->model()) : QModelIndexList())
        if (row.data().toString().compare(QStringLiteral("Facturation"), Qt::CaseInsensitive) == 0)
            facturation = row;
    Check(facturation.isValid(), "\"Affichages\" has the title \"FACTURATION\"");
    if (!facturation.isValid())
        return;
    for (int time = 0; time < 2; ++time) {
        const bool was = displays->isExpanded(facturation);
        const QPoint at = displays->viewport()->mapToGlobal(displays->visualRect(facturation).center());
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                     QString::number(at.y()), QStringLiteral("click"),
                                                     QStringLiteral("--repeat"), QStringLiteral("2"),
                                                     QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        WaitFor([&] { return displays->isExpanded(facturation) != was; }, QStringLiteral("\"FACTURATION\" opened or closed"));
        Check(displays->isExpanded(facturation) != was,
              QStringLiteral("a double click %1 \"FACTURATION\"").arg(was ? QStringLiteral("closes") : QStringLiteral("opens")));
        // Two clicks closer than the double click's interval would make the next double click a triple one.
        WaitOutDoubleClick();
    }
}

void CompteFileScenario(QMainWindow* window)
{
    WaitFor([] {
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        return front && dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) != nullptr;
    }, QStringLiteral("the register of the account file opened"));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QLMMainWindowCompteInfos infos;
    const bool onCompte = front && front->FindCompteInfo(front->GetDocumentItemId(), infos) &&
                          dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) != nullptr;
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    const QString selected =
        documents && SelectedRow(*documents).isValid() ? SelectedRow(*documents).data().toString() : QString();
    Check(onCompte && selected == QStringLiteral("Caisse"),
          QStringLiteral("\"Caisse.cpt\" opens its register (%1, display %2)").arg(selected).arg(front ? front->GetDisplayId() : 0));
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            ++windows;
    Check(windows == 1, QStringLiteral("in the company's window, no other (%1 windows)").arg(windows));
    Shot(window, QStringLiteral("comptefile"));
}


// The modal windows seen that say an account cannot be read.
int UnreadableAlerts()
{
    int alerts = 0;
    for (const ModalSeen& seen : gModals)
        alerts += seen.texts.join(u' ').contains(QStringLiteral("Problème de lecture du compte")) ? 1 : 0;
    return alerts;
}

// The position in the group of the account of that name, 0 when none.
int16_t PositionOf(QLMUserPreferences& group, const char* name)
{
    for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
        ResID id = 0;
        Str255 text;
        if (group.GetCompteIdAt(position, id) && group.GetRudavarSet()->GetResourceName(id, text) &&
            CPPStringToUTF8String(text) == std::string(name) + ".cpt")
            return position;
    }
    return 0;
}

// The company QLM_PROGRAM_COMPANY names, opened as the desktop hands a file over: its "Liste des comptes" once
// shown, null when it does not show.
QLMMainWindowGroupeRudavarDisplay* OpenNamedCompany()
{
    CPFileSpec spec;
    const bool named = CPUTF8PathToFileSpec(Env("QLM_PROGRAM_COMPANY").toStdString(), spec);
    Check(named && gApplication && gApplication->OpenFile(spec), "the company file is opened");
    WaitFor([] { return ShownList() != nullptr; }, QStringLiteral("\"Liste des comptes\" shown"));
    return ShownList();
}

void DamagedAccountScenario(QMainWindow* window)
{
    QLMMainWindowGroupeRudavarDisplay* list = OpenNamedCompany();
    Check(list != nullptr, "the company opens on \"Liste des comptes\"");
    if (!list)
        return;
    Shot(window, QStringLiteral("damaged-opened"));
    QStringList seen;
    for (const ModalSeen& modal : gModals)
        seen << modal.texts.join(u' ');
    Check(gModals.size() == 1 && UnreadableAlerts() == 1,
          QStringLiteral("one message says the account cannot be read (%1)").arg(seen.join(u'|')));
    QLMUserPreferences& group = list->QLMUserRudavar::GetGroup();
    const int16_t courant = PositionOf(group, "Compte courant"), caisse = PositionOf(group, "Caisse");
    QLMCompte* open = nullptr;
    Check(courant > 0 && !group.FindOpenCompte(courant, open, false) && caisse > 0 &&
              group.FindOpenCompte(caisse, open, false),
          QStringLiteral("\"Compte courant\" stays closed, \"Caisse\" opens (%1, %2)").arg(courant).arg(caisse));
    // The summary's January of the example's year: "Caisse" alone.
    auto* summary = dynamic_cast<QLMMainWindowSyntheseDisplay*>(list->GetSubDisplay());
    SyntheseData data;
    const bool computed = summary && summary->GetData(data);
    const bool yearN = data.firstYear * 12 + data.firstMonth <= 2026 * 12 + 1 && 2026 * 12 + 1 <= data.lastYear * 12 + data.lastMonth;
    const SyntheseMonth january = yearN ? data.MonthN(1) : data.MonthN1(1);
    Check(computed && std::abs(january.recettes - 45.0) < 0.005 && std::abs(january.depenses + 15.6) < 0.005,
          QStringLiteral("the summary's January counts \"Caisse\" alone: 45 and -15,60 (%1 and %2)")
              .arg(january.recettes)
              .arg(january.depenses));
    // A display that opens every account of its kind first: the account is tried again, and told again, once.
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const int16_t before = front ? front->GetDisplayId() : 0;
    Check(displays && ClickRow(*displays, "Courbe de trésorerie") &&
              WaitFor([front, before] { return front->GetDisplayId() != before; },
                      QStringLiteral("\"Courbe de trésorerie\" in front")),
          "\"Courbe de trésorerie\" is shown");
    WaitFor([] { return UnreadableAlerts() == 2; }, QStringLiteral("the second message of the unreadable account"));
    Check(gModals.size() == 2 && UnreadableAlerts() == 2 && !group.FindOpenCompte(courant, open, false),
          QStringLiteral("it says so once more, the account still closed (%1 windows)").arg(gModals.size()));
    Shot(window, QStringLiteral("damaged-tresorerie"));
}
// "Résultat" and "Recettes" of "Activité" shown in turn, twice each, over the company whose "Compte courant" was
// refused at its opening: each showing opens the accounts it computes over, and says once that this one cannot be
// read, the account left closed.
void DamagedDisplaysScenario(QMainWindow* window)
{
    QLMMainWindowGroupeRudavarDisplay* list = OpenNamedCompany();
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(list && displays && front && gModals.size() == 1 && UnreadableAlerts() == 1,
          QStringLiteral("the company opens on \"Liste des comptes\" after one message (%1)").arg(gModals.size()));
    if (!list || !displays || !front)
        return;
    QLMUserPreferences& group = list->QLMUserRudavar::GetGroup();
    const int16_t courant = PositionOf(group, "Compte courant");
    // What the user sees meanwhile: the messages, a window shown, the display in front.
    const auto seen = [front] {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(gModals.size())
            .arg(UnreadableAlerts())
            .arg(ShownModal(true) != nullptr)
            .arg(front->GetDisplayId());
    };
    for (const auto& [row, id] : {std::pair{"Résultat", int16_t(3100)}, std::pair{"Recettes", int16_t(3080)},
                                  std::pair{"Résultat", int16_t(3100)}, std::pair{"Recettes", int16_t(3080)}}) {
        const size_t before = gModals.size();
        const QString name = QString::fromUtf8(row);
        const bool shown = ClickRow(*displays, row, "Activité") &&
                           WaitFor([front, id] { return front->GetDisplayId() == id; },
                                   QStringLiteral("\"%1\" in front").arg(name)) &&
                           WaitFor([before] { return gModals.size() > before; },
                                   QStringLiteral("the message of \"%1\"").arg(name)) &&
                           WaitSettled(seen, QStringLiteral("\"%1\" and its messages holding still").arg(name));
        QLMCompte* open = nullptr;
        Check(shown && gModals.size() == before + 1 && UnreadableAlerts() == int(before) + 1 &&
                  !group.FindOpenCompte(courant, open, false),
              QStringLiteral("\"%1\" says once that the account cannot be read (%2 messages), the account closed")
                  .arg(name)
                  .arg(gModals.size() - before));
    }
    Shot(window, QStringLiteral("damaged-displays"));
}
// The company whose "Compte courant" carries forward a cleared amount that is no number (its 2500,00 gone): the
// opening asks once whether to repair it, "OK" clicked; the account opens with that amount 0, "Liste des comptes"
// showing its bank balance 465,10, "Caisse" 179,40 and "Solde global" their 644,50.
void RepairedReportScenario(QMainWindow* window)
{
    // The question's "OK" clicked with the pointer, worked from this step's own object.
    gKeepModals = true;
    QObject ticks;
    auto steps = std::make_shared<ModalSteps>();
    steps->ticks = &ticks;
    steps->steps = {{QStringLiteral("Le compte est endommagé, le réparer ?"), [](QWidget& question) {
                         QAbstractButton* ok = ButtonOf(question, "OK");
                         if (ok)
                             PointerClickFromTick(ok, ok->rect().center());
                         return ok != nullptr;
                     }}};
    WorkModals(steps);
    QLMMainWindowGroupeRudavarDisplay* list = OpenNamedCompany();
    WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
            QStringLiteral("the repair question answered"));
    gKeepModals = false;
    QStringList seen;
    for (const ModalSeen& modal : gModals)
        seen << modal.texts.join(u' ');
    Check(list != nullptr && steps->seen.size() == 1 && gModals.size() == 1,
          QStringLiteral("the company opens on \"Liste des comptes\" after the repair question once (%1)")
              .arg(seen.join(u'|')));
    if (!list)
        return;
    QLMUserPreferences& group = list->QLMUserRudavar::GetGroup();
    QLMCompte* open = nullptr;
    const int16_t courant = PositionOf(group, "Compte courant");
    Check(courant > 0 && group.FindOpenCompte(courant, open, false), "\"Compte courant\" is open, repaired");
    const auto bankOf = [list](const char* title) {
        for (uint32_t line = 1; line <= list->GetLines().GetCount(); ++line) {
            Str255 text;
            if (CPPStringToUTF8String(list->GetCellText(line, 1, text)) == title)
                return QString::fromStdString(CPPStringToUTF8String(list->GetCellText(line, 4, text)));
        }
        return QString();
    };
    WaitFor([&] { return !bankOf("Solde global").isEmpty(); }, QStringLiteral("\"Solde global\" shown"));
    Check(bankOf("Compte courant") == QStringLiteral("465,10") && bankOf("Caisse") == QStringLiteral("179,40") &&
              bankOf("Solde global") == QStringLiteral("644,50"),
          QStringLiteral("\"Liste des comptes\": \"Compte courant\" %1, \"Caisse\" %2, \"Solde global\" %3")
              .arg(bankOf("Compte courant"), bankOf("Caisse"), bankOf("Solde global")));
    Shot(window, QStringLiteral("repaired-report"));
}
} // namespace

// The lower pane of "Liste des comptes" hidden: where the desktop asks for animations it slides down over two
// seconds, the list growing; where it asks for reduced motion (as the test's desktop does) it comes back at once.
void LowerPaneSlideScenario(QMainWindow* window)
{
    QLMMainWindowGroupeRudavarDisplay* list = ShownList();
    Check(list != nullptr && list->IsLowerPaneVisible() && list->GetLowerPane(),
          "\"Liste des comptes\" shows its lower pane");
    if (!list || !list->GetLowerPane())
        return;
    const QPointer<QWidget> lower = PaneWidget(list->GetLowerPane());
    const int top = lower ? lower->geometry().y() : -1;
    // The desktop's setting, in the settings file the test gives the program.
    GSettings* desktop = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(desktop, "enable-animations", TRUE);
    int midway = -1;
    // A picture of mid-slide: a time the slide must have run, on a timer that ends with the step, whose locals it
    // writes.
    QObject sample;
    QTimer::singleShot(900, &sample, [&] {
        midway = lower ? lower->geometry().y() : -1;
        if (const QString folder = Env("QLM_PROGRAM_SHOTS"); !folder.isEmpty())
            window->screen()->grabWindow(window->winId()).save(folder + QStringLiteral("/lower-pane-sliding.png"));
    });
    QElapsedTimer clock;
    clock.start();
    list->SetLowerPaneVisible(false);
    const qint64 slid = clock.elapsed();
    Check(slid >= 1800 && slid < 4000 && midway > top && !list->IsLowerPaneVisible(),
          QStringLiteral("the lower pane slides down over two seconds (%1 ms, from %2 through %3)")
              .arg(slid)
              .arg(top)
              .arg(midway));
    g_settings_set_boolean(desktop, "enable-animations", FALSE);
    clock.restart();
    list->SetLowerPaneVisible(true);
    Check(clock.elapsed() < 1000 && list->IsLowerPaneVisible() && lower && lower->geometry().y() == top,
          QStringLiteral("with reduced motion it comes back at once (%1 ms, at %2)")
              .arg(clock.elapsed())
              .arg(lower ? lower->geometry().y() : -1));
    g_object_unref(desktop);
    Shot(window, QStringLiteral("lower-pane-back"));
}

const ProgramScenarios kAccountsListScenarios{{
    {"comptes", ComptesScenario},
    {"lowerpaneslide", LowerPaneSlideScenario},
    {"comptefile", CompteFileScenario},
    {"damagedaccount", DamagedAccountScenario},
    {"damageddisplays", DamagedDisplaysScenario},
    {"repairedreport", RepairedReportScenario},
}};

} // namespace program_test
