// Moves that once ended the program or did nothing, made with the example company: the invoices display
// left for the outstanding amounts, the income's, the suppliers' then the third parties' list, and for an
// account from its internet reconciliation; Ctrl+V, the middle button and "Coller" in an empty "Notes"
// with nothing copied; the strip's "Assistant de création de compte" of "Liste des comptes". Each ends
// with the program up and the display asked shown. Every strip button of every display in its menu item's
// state, with no row chosen and with one.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "core/CPUnicode.h"
#include "records/UserTiersRecords.h"
#include "ui/CPButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTableView>
#include <QTreeView>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace program_test {

namespace {

// The item of the bar's "Groupe" at that path, its menus set as they are about to show; null when missing.
QAction* GroupMenuItem(QMainWindow* window, const QStringList& path)
{
    GiveBackFocus(window);
    return BarItem(window, QStringList{QStringLiteral("Groupe")} + path);
}

// "Groupe" of the bar, a sub-menu, its item chosen: the display shown is the one wanted.
bool GroupMenuShows(QMainWindow* window, const QStringList& path, int16_t display)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QAction* item = GroupMenuItem(window, path);
    const bool chosen = item && item->isEnabled();
    // The display shown next makes the menus again: the item is not read after.
    if (chosen)
        item->trigger();
    WaitFor([front, display] { return front && front->GetDisplayId() == display; }, QStringLiteral("the display %1").arg(display));
    const int16_t shown = front ? front->GetDisplayId() : 0;
    Check(chosen && shown == display, QStringLiteral("\"Groupe\" > %1 shows %2 (%3)")
                                          .arg(path.join(QStringLiteral(" > ")))
                                          .arg(display)
                                          .arg(shown));
    return chosen && shown == display;
}

// A segment of the display's bar chosen: the display shown is the one wanted.
bool SegmentShows(const char* title, int16_t display)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool clicked = ClickSegment(front, QString::fromUtf8(title));
    const int16_t shown = front ? front->GetDisplayId() : 0;
    Check(clicked && shown == display,
          QStringLiteral("the bar's \"%1\" shows %2 (%3)").arg(QString::fromUtf8(title)).arg(display).arg(shown));
    return clicked && shown == display;
}

// "Devis / BL / Factures" left, as the user's walk did, for the clients' and the income's outstanding
// amounts by the bar's "Groupe", for the suppliers' then the third parties' list by the sidebar, and, from
// an account's internet reconciliation and the invoices, for the account in the sidebar. The
// invoices' settings sent as their display went were read as an account by the detail built before.
void LeaveInvoicesScenario(QMainWindow* window)
{
    Check(ShowsInvoices(window) &&
              GroupMenuShows(window, {QStringLiteral("Clients"), QStringLiteral("Encours clients")}, 3033),
          "\"Encours clients\" after the invoices");
    Check(ShowsInvoices(window) &&
              GroupMenuShows(window, {QStringLiteral("Recettes"), QStringLiteral("Encours des recettes")}, 3086),
          "\"Encours des recettes\" after the invoices");
    Check(ShowsInvoices(window) && Shows(window, "Fournisseurs", "Tiers", 3040) && SegmentShows("Encours", 3043) &&
              Shows(window, "Tiers", "Paramètres du groupe", 3051),
          "the suppliers' \"Encours\" then \"Tiers\" after the invoices");
    Check(ClickDocument(window, "Compte courant") && Shows(window, "Rapprochement Internet", "Suivi de trésorerie", 2004) &&
              ShowsInvoices(window) && ClickDocument(window, "Compte courant"),
          "\"Compte courant\" after its internet reconciliation and the invoices");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() > 2000 && front->GetDisplayId() < 3000,
          QStringLiteral("an account's display is shown (%1)").arg(front ? front->GetDisplayId() : 0));
    // There "Mémoriser le libellé…" owns the key, which "Factures" shows in its title: chosen all the same.
    const bool chosen = Shows(window, "Rapprochement Internet", "Suivi de trésorerie", 2004) &&
                        ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Factures")}) ==
                            Chosen::kChosen;
    WaitFor([] { return QLMMainWindow::GetFrontWindow() && QLMMainWindow::GetFrontWindow()->GetDisplayId() == 3012; },
            QStringLiteral("the invoices' display 3012"));
    front = QLMMainWindow::GetFrontWindow();
    Check(chosen && front && front->GetDisplayId() == 3012,
          QStringLiteral("\"Groupe\" > \"Factures\" from the internet reconciliation shows the invoices (%1)")
              .arg(front ? front->GetDisplayId() : 0));
}

// "Notes" of each account emptied, nothing copied: Ctrl+V, the middle button and "Coller" leave it empty.
void PasteNothingScenario(QMainWindow* window)
{
    for (const char* compte : {"Caisse", "Compte courant"}) {
        Check(ClickDocument(window, compte) && Shows(window, "Notes", nullptr, 2500),
              QStringLiteral("\"Notes\" of \"%1\"").arg(QString::fromUtf8(compte)));
        QPlainTextEdit* notes = nullptr;
        for (QPlainTextEdit* text : window->findChildren<QPlainTextEdit*>())
            if (text->isVisible())
                notes = text;
        if (!notes) {
            Check(false, "the notes' text is shown");
            continue;
        }
        QApplication::clipboard()->clear(QClipboard::Clipboard);
        QApplication::clipboard()->clear(QClipboard::Selection);
        MouseClick(notes->viewport(), QPoint(20, 10));
        notes->selectAll();
        QTest::keyClick(notes, Qt::Key_Delete);
        WaitFor([notes] { return notes->toPlainText().isEmpty(); }, QStringLiteral("the notes emptied"));
        QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(notes->viewport(), Qt::MiddleButton, {}, QPoint(20, 10));
        if (QAction* coller = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Coller")))
            coller->trigger();
        // Nothing is to come: the notes read once they hold still.
        WaitSettled([notes] { return notes->toPlainText(); }, QStringLiteral("the notes of \"%1\", still").arg(QString::fromUtf8(compte)));
        Check(notes->toPlainText().isEmpty(),
              QStringLiteral("nothing pasted in the notes of \"%1\" (%2)")
                  .arg(QString::fromUtf8(compte), notes->toPlainText().left(40)));
    }
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 2500, "the notes stay shown");
}

// The title of the modal window the press opens, "Quitter" closing it; empty when none opens.
QString AssistantOf(const std::function<void()>& press)
{
    auto title = std::make_shared<QString>();
    auto looked = std::make_shared<bool>(false);
    gKeepModals = true;
    OnNextModal([title, looked](QWidget& assistant) {
        if (*looked)
            return;
        *title = assistant.windowTitle();
        if (!Click(assistant, "Quitter"))
            CloseModal(&assistant);
        *looked = true;
    });
    press();
    WaitFor([looked] { return *looked; }, QStringLiteral("the assistant looked at"));
    WaitNoModal(QStringLiteral("the assistant closed"));
    *looked = true;
    gKeepModals = false;
    return *title;
}

// "Liste des comptes": the strip's "Assistant de création de compte" opens the assistant that "Fichier" >
// "Nouveau compte…" opens (the same command, the container's).
void StripNewCompteScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
              Shows(window, "Liste des comptes", "Rudavar", 1001),
          "\"Liste des comptes\" is shown");
    const QString byMenu = AssistantOf([window] {
        if (QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Nouveau compte")))
            command->trigger();
    });
    const QString byStrip = AssistantOf([window] {
        if (QAbstractButton* button = ToolButton(window, "Assistant de création de compte"))
            PointerClick(button, button->rect().center());
    });
    Check(!byMenu.isEmpty() && byStrip == byMenu,
          QStringLiteral("the strip's button opens the menu item's assistant (%1, %2)").arg(byStrip, byMenu));
}

// A plain button of a display's strip, by its tool tip, and the command it sends.
struct StripButton {
    const char* tip;
    CPCommandID command;
    bool toggles = false; // pressed on and off: pressed again before the menu's turn
};

// What a press or a choice did: the modal windows it opened (the watcher closes each), the windows it opened,
// the display then in front, and which of the other lines of State() it changed; "not done" when it could
// not be made.
QString ActOf(QMainWindow* window, const std::function<bool()>& act)
{
    const auto topsBefore = QApplication::topLevelWidgets();
    const size_t modals = gModals.size();
    // The count of modal windows seen, after the windows' titles, is told by the modals' own titles.
    const auto lines = [window] {
        QStringList state = State(window).split(u'\n');
        qsizetype tops = 0;
        while (tops < state.size() && state[tops].startsWith(QStringLiteral("top:")))
            ++tops;
        if (tops < state.size())
            state.removeAt(tops);
        return state;
    };
    const QStringList before = lines();
    if (!act())
        return QStringLiteral("not done");
    // The act's change has no name (it is compared with the other way's): what a user sees, once it holds still.
    WaitNoModal(QStringLiteral("no modal window"));
    WaitSettled([&] { return State(window); }, QStringLiteral("what the act shows, still"));
    QStringList seen;
    for (size_t i = modals; i < gModals.size(); ++i)
        seen << QStringLiteral("modal:") + gModals[i].title;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
            seen << QStringLiteral("window:") + top->windowTitle();
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    seen << QStringLiteral("display:%1").arg(front ? front->GetDisplayId() : 0);
    CloseNewWindows(window, topsBefore);
    WaitNoModal(QStringLiteral("no modal window"));
    WaitSettled([&] { return State(window); }, QStringLiteral("what a user sees after the act's windows closed, still"));
    const QStringList after = lines();
    if (after.size() != before.size())
        seen << QStringLiteral("lines:%1>%2").arg(before.size()).arg(after.size());
    else
        for (qsizetype i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                seen << QStringLiteral("changed:%1").arg(i);
    return seen.join(u' ');
}

// Each plain button of the strip, pressed with the pointer, and the bar's item of its command, chosen with
// the pointer, from the display shown anew before each: both enabled or both not, and the same windows, the
// same display, the same lines of what a user sees changed. A button whose command no item carries acts on
// its list alone ("Présentation d'origine"): it is said, not compared.
void CompareStrip(QMainWindow* window, const char* display, const std::function<bool()>& show,
                  const std::vector<StripButton>& buttons, std::pair<int, int> slice, int& index)
{
    for (const StripButton& strip : buttons) {
        if (index++ < slice.first || index > slice.second)
            continue;
        const QString what = QStringLiteral("%1: \"%2\"").arg(QString::fromUtf8(display), QString::fromUtf8(strip.tip));
        if (!show()) {
            Check(false, what + QStringLiteral(": its display is shown"));
            continue;
        }
        QStringList path;
        GiveBackFocus(window);
        QAction* item = ActionOfCommand(window, strip.command, &path);
        QAbstractButton* button = ToolButton(window, strip.tip);
        if (!button && !item) {
            Check(true, what + QStringLiteral(" (%1): neither a button nor a menu item here").arg(strip.command));
            continue;
        }
        if (!button || !item) {
            Check(button && strip.command == 600,
                  what + QStringLiteral(" (%1): a button %2, a menu item %3")
                             .arg(strip.command)
                             .arg(button != nullptr)
                             .arg(item != nullptr));
            continue;
        }
        const bool buttonEnabled = button->isEnabled();
        const bool itemEnabled = item->isEnabled();
        if (!buttonEnabled || !itemEnabled) {
            Check(buttonEnabled == itemEnabled, what + QStringLiteral(" and %1 enabled alike (%2, %3)")
                                                          .arg(path.join(QStringLiteral(" > ")))
                                                          .arg(buttonEnabled)
                                                          .arg(itemEnabled));
            continue;
        }
        const QString byStrip = ActOf(window, [button] {
            return PointerClick(button, button->rect().center());
        });
        if (strip.toggles)
            if (QAbstractButton* again = ToolButton(window, strip.tip))
                PointerClick(again, again->rect().center());
        const QString byMenu = show() ? ActOf(window, [window, path] {
            return ChooseWithPointer(window, path) == Chosen::kChosen;
        })
                                      : QStringLiteral("not shown");
        Check(byStrip == byMenu && byStrip != QStringLiteral("not done"),
              what + QStringLiteral(" acts as %1 (%2; %3)").arg(path.join(QStringLiteral(" > ")), byStrip, byMenu));
        if (strip.toggles && show())
            if (QAbstractButton* again = ToolButton(window, strip.tip))
                PointerClick(again, again->rect().center());
    }
}

// Every plain button of the strips of "Liste des comptes", "Compte courant"'s register and "Devis / BL /
// Factures" (with no document chosen, then with one) compared with the bar's item of its command (a share of
// them: QLM_PROGRAM_SLICE).
void StripsAsMenusScenario(QMainWindow* window)
{
    const std::vector<StripButton> rudavar{{"Assistant de création de compte", 2},
                                           {"Ajouter un compte existant à la liste", 2000},
                                           {"Mettre à jour le cours des devises", 2021},
                                           {"Récupérer les factures NELVO", 2031},
                                           {"Présentation d'origine", 600}};
    const std::vector<StripButton> registre{{"Basculer du mode Édition au mode Pointage", 3107, true},
                                            {"Présentation d'origine", 600}};
    const std::vector<StripButton> factures{{"Ajouter une nouvelle facture", 6100}, {"Ouvrir le document", 6105},
                                            {"Imprime le document", 6109},          {"Envoyer par email", 6126},
                                            {"Récupérer les factures NELVO", 6134}, {"Présentation d'origine", 600}};
    const std::vector<StripButton> document{{"Ouvrir le document", 6105}, {"Imprime le document", 6109},
                                            {"Envoyer par email", 6126}};
    const auto slice = SliceOf(int(rudavar.size() + registre.size() + factures.size() + document.size()));
    int index = 0;
    CompareStrip(window, "Liste des comptes", [window] { return ShowRudavar(window) != nullptr; }, rudavar, slice,
                 index);
    CompareStrip(window, "Compte courant", [window] { return ShowCompteCourant(window) != nullptr; }, registre, slice,
                 index);
    CompareStrip(window, "Devis / BL / Factures", [window] { return ShowsInvoices(window); }, factures, slice, index);
    CompareStrip(window, "Devis / BL / Factures, un document choisi",
                 [window] { return ShowsInvoicesWithOneChosen(window); }, document, slice, index);
}

// The strip buttons of the display in front whose enabled state is not their menu item's, each said with both;
// the buttons compared are counted.
QStringList StripStateDifferences(QMainWindow* window, int& compared)
{
    QStringList differences;
    compared = 0;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QLMMainWindowDisplay* display = front ? front->GetDisplay() : nullptr;
    if (!display)
        return differences;
    std::vector<CPButton*> buttons;
    StripButtons(display->GetContainer(), false, buttons);
    GiveBackFocus(window);
    for (CPButton* button : buttons) {
        QStringList path;
        QAction* item = ActionOfCommand(window, button->GetCommand(), &path);
        if (!item)
            continue;
        ++compared;
        const QWidget* shown = PaneWidget(button);
        if (button->IsEnabled() != item->isEnabled())
            differences << QStringLiteral("\"%1\" (%2) %3, \"%4\" %5")
                               .arg(shown ? shown->toolTip() : QString())
                               .arg(button->GetCommand())
                               .arg(button->IsEnabled() ? QStringLiteral("on") : QStringLiteral("off"))
                               .arg(path.join(QStringLiteral(" > ")))
                               .arg(item->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return differences;
}

// The first row of the display's fullest list chosen with a click; false when it shows no list with a row.
bool ChooseFirstRow()
{
    QAbstractItemView* list = FrontList();
    if (!list || list->model()->rowCount() == 0)
        return false;
    const QModelIndex first = list->model()->index(0, 0);
    list->scrollTo(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
    return true;
}

// Until the condition holds: up to ten seconds the first time it ever held, for the focus and the menus of
// a loaded machine; a second and a half after, ten of the strips' idle ticks, so that a walk of displays
// that differ still ends in its time.
void WaitForStripStates(const std::function<bool()>& same)
{
    static bool heldOnce = false;
    if (!heldOnce) {
        heldOnce = WaitFor(same, QStringLiteral("the strip's states held still"));
        return;
    }
    for (int wait = 0; wait < 30 && !same(); ++wait)
        Pump(50);
}

// One display's strip buttons beside their menu items, as shown and with a row chosen; the differences out.
void CompareStripStates(QMainWindow* window, const QString& where, int& compared, QStringList& differences)
{
    int count = 0;
    QStringList seen;
    const auto same = [&] {
        seen = StripStateDifferences(window, count);
        return seen.isEmpty();
    };
    WaitForStripStates(same);
    std::printf("note: %s: %d strip buttons beside their menu items, %lld differ %s\n", qPrintable(where), count,
                static_cast<long long>(seen.size()), qPrintable(seen.join(u';')));
    std::fflush(stdout);
    compared += count;
    for (const QString& difference : seen)
        differences << where + QStringLiteral(": ") + difference;
    if (count == 0 || !ChooseFirstRow())
        return;
    WaitForStripStates(same);
    std::printf("note: %s, a row chosen: %lld differ %s\n", qPrintable(where), static_cast<long long>(seen.size()),
                qPrintable(seen.join(u';')));
    compared += count;
    for (const QString& difference : seen)
        differences << where + QStringLiteral(", a row chosen: ") + difference;
}

// Every display of the company's and of "Compte courant"'s outlines, and each segment of its bar: each strip
// button enabled as its menu item, with no row chosen and with the first row of its list chosen (a share of
// the displays: QLM_PROGRAM_SLICE). The group's lists of third parties, deals, allocations, articles and sales
// documents are given a record first, so that each has a row to choose.
void StripStatesScenario(QMainWindow* window)
{
    if (QLMUserPreferences* group = GroupAfterCompteCourant(window)) {
        AddChooserRecords(*group);
        Article article;
        InitArticle(article);
        article.SetText(Article::reference, std::string_view("REF1"));
        Str255 name;
        if (CPResourceSet* set = group->GetArticlesSet())
            set->AddResource(set->NewUniqueId(), CPUTF8StringToPString("Article Lumen", name), &article,
                             int32_t(sizeof article));
        StoreTodaysInvoice(*group, "F26120099", "Entretien annuel", 100.0, 120.0);
    }
    struct Row {
        const char* document;
        QString name, header;
    };
    std::vector<Row> rows;
    for (const char* document : {"Pelvarion.soc", "Compte courant"}) {
        QTreeView* displays = Tree(window, "Affichages");
        if (!ClickDocument(window, document, Qt::CaseInsensitive) || !displays)
            continue;
        for (const QModelIndex& index : Rows(*displays->model()))
            if (displays->model()->rowCount(index) == 0 && index.parent().isValid())
                rows.push_back({document, index.data().toString(), index.parent().data().toString()});
    }
    const auto [first, last] = SliceOf(int(rows.size()));
    int compared = 0, shown = 0;
    QStringList differences;
    for (int i = first; i < last; ++i) {
        const Row& row = rows[size_t(i)];
        QTreeView* displays = Tree(window, "Affichages");
        const QByteArray name = row.name.toUtf8(), header = row.header.toUtf8();
        if (!ClickDocument(window, row.document, Qt::CaseInsensitive) || !displays ||
            !ClickRow(*displays, name.constData(), header.constData()))
            continue;
        WaitFor([] { return !QApplication::activeModalWidget(); }, QStringLiteral("no modal window over the display"));
        ++shown;
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        CompareStripStates(window, row.name, compared, differences);
        QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
        QWidget* segments = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
        QStringList titles;
        if (segments)
            for (QAbstractButton* segment : segments->findChildren<QAbstractButton*>())
                titles << segment->text().trimmed();
        for (const QString& title : titles.mid(1))
            if (ClickSegment(front, title)) {
                WaitFor([] { return !QApplication::activeModalWidget(); },
                        QStringLiteral("no modal window over the segment"));
                ++shown;
                CompareStripStates(window, row.name + QStringLiteral(" | ") + title, compared, differences);
            }
    }
    std::printf("note: %d displays, %d strip buttons compared\n", shown, compared);
    Check(differences.isEmpty(), QStringLiteral("every strip button is enabled as its menu item (%1 differ: %2)")
                                     .arg(differences.size())
                                     .arg(differences.join(QStringLiteral("; "))));
}

} // namespace

const ProgramScenarios kCrashMovesScenarios{{
    {"leaveinvoices", LeaveInvoicesScenario},
    {"pastenothing", PasteNothingScenario},
    {"stripnewcompte", StripNewCompteScenario},
    {"stripsasmenus", StripsAsMenusScenario},
    {"stripstates", StripStatesScenario},
}};

} // namespace program_test
