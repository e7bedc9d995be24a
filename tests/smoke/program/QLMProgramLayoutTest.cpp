// The windows a user fills in, at the screen's size (the program runs at 1024 x 768 and at
// 1280 x 800): the dialogs of the definitions' table, every page of every assistant the menus start,
// every tab of the preference forms. No window larger than the screen, no item past the window, box,
// tab or panel that holds it, no text cut by its item; each window said with what it lacks.
//   layout  every such window opened from the example company, looked at and closed; a count at the
//           end. QLM_LAYOUT_ONLY: the openers whose item holds that text, and no definition
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "definitions/QLMCocoaDialogs.h"
#include "app/QLMMainWindow.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPDialog.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaWindowController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace program_test {
namespace {

// A page's screenshot under a name made of its place.
void LayoutShot(QWidget& window, const QString& where)
{
    QString name = QStringLiteral("layout-") + where;
    name.replace(QRegularExpression(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption),
                 QStringLiteral("-"));
    Shot(&window, name);
}

// ---- What a user cannot see or read of a window.

QString TextOf(const QWidget& w)
{
    if (auto* label = qobject_cast<const QLabel*>(&w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&w))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(&w))
        return box->title();
    if (auto* combo = qobject_cast<const QComboBox*>(&w))
        return combo->currentText();
    return {};
}

QString Describe(const QWidget& w)
{
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w.metaObject()->className()), TextOf(w).left(40))
        .arg(w.x())
        .arg(w.y())
        .arg(w.width())
        .arg(w.height());
}

// The content of a scrolled area and the cells of a list move under their frame.
bool Scrolls(const QWidget& w, const QWidget& window)
{
    for (const QWidget* up = w.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(up))
            return true;
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(up); area && area->viewport()->isAncestorOf(&w))
            return true;
    }
    return false;
}

// Whether the text needs more than the room the style leaves it.
bool TextCut(const QWidget& w)
{
    const QString text = TextOf(w);
    if (text.trimmed().isEmpty())
        return false;
    if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return false;
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height();
        return label->sizeHint().width() > label->width() || label->fontMetrics().height() > label->height();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(&w))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(&w))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(&w))
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(element, &option, button);
        QString shown = button->text();
        shown.remove(u'&');
        return button->fontMetrics().horizontalAdvance(shown) > room.width();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(&w))
        return box->fontMetrics().horizontalAdvance(box->title()) + 16 > box->width();
    return false;
}

struct Counts {
    int windows = 0;
    int outside = 0;
    int cut = 0;
};
Counts gCounts;

// Every fault of the window as shown.
void LookAt(QWidget& window, const QString& where)
{
    ++gCounts.windows;
    QStringList faults;
    const QRect screen = window.screen()->availableGeometry();
    if (!screen.contains(window.frameGeometry())) {
        ++gCounts.outside;
        faults << QStringLiteral("the window, %1,%2 %3x%4, passes the screen's %5x%6")
                      .arg(window.x())
                      .arg(window.y())
                      .arg(window.width())
                      .arg(window.height())
                      .arg(screen.width())
                      .arg(screen.height());
    }
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->width() <= 0 || w->height() <= 0 || w->isWindow() || Scrolls(*w, window))
            continue;
        QWidget* holder = w->parentWidget();
        if (!holder->rect().contains(w->geometry())) {
            ++gCounts.outside;
            // The item that takes a container past its holder.
            QString widest;
            int right = 0;
            for (QWidget* child : w->findChildren<QWidget*>())
                if (const int edge = child->mapTo(w, QPoint(child->width(), 0)).x();
                    child->isVisibleTo(w) && !child->findChild<QWidget*>() && edge > right) {
                    right = edge;
                    widest = QStringLiteral(", its widest ") + Describe(*child);
                }
            faults << QStringLiteral("outside: %1 in %2%3").arg(Describe(*w), Describe(*holder), widest);
        } else if (TextCut(*w)) {
            ++gCounts.cut;
            faults << QStringLiteral("cut: %1").arg(Describe(*w));
        }
    }
    Check(faults.isEmpty(), QStringLiteral("%1 (%2x%3): %4")
                                .arg(where)
                                .arg(window.width())
                                .arg(window.height())
                                .arg(faults.isEmpty() ? QStringLiteral("every item inside, every text whole")
                                                      : faults.join(QStringLiteral("; "))));
    LayoutShot(window, where);
}

// The tabs of a window, each shown in turn.
void LookAtTabs(QWidget& window, const QString& where)
{
    QList<QTabWidget*> tabs;
    for (QTabWidget* tab : window.findChildren<QTabWidget*>())
        if (tab->isVisibleTo(&window))
            tabs << tab;
    if (tabs.isEmpty()) {
        LookAt(window, where);
        return;
    }
    for (QTabWidget* tab : tabs)
        for (int i = 0; i < tab->count(); ++i) {
            tab->setCurrentIndex(i);
            WaitLaidOut(window, where + QStringLiteral(" > ") + tab->tabText(i));
            LookAt(window, where + QStringLiteral(" > ") + tab->tabText(i));
        }
}

CPAssistantForm* AssistantOf(QWidget& window)
{
    auto* events = dynamic_cast<CocoaWindowEvents*>(&window);
    CocoaWindowController_* controller = events ? events->controller() : nullptr;
    CPWindow* portable = controller ? controller->cp_window() : nullptr;
    return portable ? dynamic_cast<CPAssistantForm*>(portable->GetOwner()) : nullptr;
}

// Every page another page of the assistant leads to, forward or back, then
// the numbers between them that answers of other pages lead to, each shown
// and looked at (a number with no page ends the assistant); then "Quitter".
void WalkAssistant(QWidget& window, CPAssistantForm& assistant, const QString& where)
{
    std::set<int16_t> pages{assistant.GetCurrentPageNumber()};
    for (int16_t from = 1; from <= 30; ++from) {
        int16_t page = from;
        if (assistant.GetNextPage(page) && page > 0)
            pages.insert(page);
        page = from;
        if (assistant.GetPreviousPage(page) && page > 0)
            pages.insert(page);
    }
    std::vector<int16_t> order(pages.begin(), pages.end());
    for (int16_t page = 1; page < *pages.rbegin(); ++page)
        if (!pages.count(page))
            order.push_back(page);
    QPointer<QWidget> alive(&window);
    for (int16_t page : order) {
        assistant.ShowPage(page);
        if (alive)
            WaitLaidOut(window, QStringLiteral("%1, page %2").arg(where).arg(page));
        if (!alive)
            return;
        LookAt(window, QStringLiteral("%1, page %2").arg(where).arg(page));
    }
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == QStringLiteral("Quitter")) {
            button->click();
            return;
        }
}

void CloseWindow(QWidget& window)
{
    for (const char* cancel : {"Annuler", "Quitter", "Fermer", "Non", "OK"})
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() && button->text() == QString::fromUtf8(cancel)) {
                button->click();
                return;
            }
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (window.isVisible())
        window.close();
}

QWidgetList ShownWindows()
{
    QWidgetList shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
            shown << top;
    return shown;
}

// The windows the trigger opens, each looked at (an assistant page by page,
// a form tab by tab) and closed; the trigger may run a modal loop of its own.
int OpenAndLook(const QString& where, const std::function<void()>& trigger)
{
    const QWidgetList before = ShownWindows();
    QSet<QWidget*> handled;
    QHash<QWidget*, int> ticks;
    int seen = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : ShownWindows()) {
            if (before.contains(top) || handled.contains(top))
                continue;
            // A modal window's loop starts a little after it shows: looked at from inside it once the
            // window's own loop has started (five ticks on), never with the loop starting inside the
            // look's own waits.
            if (++ticks[top] < 5)
                continue;
            handled.insert(top);
            ++seen;
            QPointer<QWidget> window(top);
            const QString name = where + QStringLiteral(" \"") + top->windowTitle() + u'"';
            if (CPAssistantForm* assistant = AssistantOf(*top))
                WalkAssistant(*top, *assistant, name);
            else
                LookAtTabs(*top, name);
            if (window && window->isVisible())
                CloseWindow(*window);
            return;
        }
    });
    watch.start(100);
    // Run from the loop, which the trigger's own modal loop may hold: the call ends with this one.
    QTimer::singleShot(0, &watch, trigger);
    WaitFor([&] { return seen > 0 && ShownWindows().size() <= before.size(); },
            QStringLiteral("%1: its windows looked at and closed").arg(where));
    watch.stop();
    for (QWidget* left : ShownWindows())
        if (!before.contains(left)) {
            std::printf("left open: \"%s\"\n", qPrintable(left->windowTitle()));
            CloseWindow(*left);
        }
    WaitFor([&before] { return ShownWindows().size() <= before.size(); }, QStringLiteral("%1: closed").arg(where));
    return seen;
}

struct Opener {
    const char* document;
    // The display chosen first, by its row of the outline.
    const char* display;
    const char* menu;
    const char* item;
};

// The menu items that open an assistant or a form, from the display they act on.
const Opener kOpeners[] = {
    {"Pelvarion.soc", "Liste des comptes", "Fichier", "Création rapide des comptes"},
    {"Pelvarion.soc", "Liste des comptes", "Fichier", "Import de comptes"},
    {"Pelvarion.soc", "Liste des comptes", "Fichier", "Nouveau groupe de comptes"},
    {"Pelvarion.soc", "Liste des comptes", "Fichier", "Changer de devise de référence"},
    {"Pelvarion.soc", "Liste des comptes", "Fichier", "Placements"},
    {"Pelvarion.soc", "Liste des comptes", "Quillmont", "Préférences"},
    {"Pelvarion.soc", "Liste des comptes", "Groupe", "Préférences du groupe"},
    {"Pelvarion.soc", "Liste des comptes", "Groupe", "Assistant"},
    {"Pelvarion.soc", "Liste des comptes", "Groupe", "Recherche d'opérations"},
    {"Pelvarion.soc", "Liste des comptes", "Rudavar", "Mise à jour des devises"},
    {"Pelvarion.soc", "Liste des comptes", "Rudavar", "Envoyer les soldes"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Export comptable"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Journaux"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Grand-livre"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Balance"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Dossier comptable"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Justification de TVA"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Honoraires versés"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Totaux par catégories"},
    {"Pelvarion.soc", "Liste des comptes", "Extras", "Totaux par tiers"},
    {"Compte courant", "Liste des opérations", "Compte", "Assistant"},
    {"Compte courant", "Liste des opérations", "Compte", "Préférences du compte"},
    {"Compte courant", "Liste des opérations", "Compte", "Réparer le compte"},
    {"Compte courant", "Liste des opérations", "Compte", "Courrier"},
    {"Compte courant", "Liste des opérations", "Compte", "Relevé d'identité"},
    {"Compte courant", "Liste des opérations", "Fichier", "Date d'historique"},
    {"Compte courant", "Liste des opérations", "Fichier", "Convertir en devise"},
    {"Compte courant", "Liste des opérations", "Liste", "Nouvelles opérations"},
    {"Compte courant", "Liste des opérations", "Liste", "Export comptable"},
    {"Compte courant", "Rapprochement Internet", "Internet", "Chargement du relev"},
};

// The dialogs whose openers move items into place after building: looked at as their openers show them.
bool MovedByItsOpener(int32_t id) { return id == 1000 || id == 1001 || id == 1201; }

void LookAtDefinitions()
{
    // QLM_PROGRAM_SLICE shares out the definitions and, apart, the openers, which take longer.
    int index = -1;
    for (const QLMCocoaDialogRow& row : QLMCocoaDialogRows()) {
        ++index;
        if (MovedByItsOpener(row.id) || !InSlice(index, int(QLMCocoaDialogRows().size())))
            continue;
        CPDialog dialog(row.id, 0, nullptr, 1, 2);
        dialog.Show();
        QWidget* panel = static_cast<CocoaDialogController*>(dialog.GetController())->panel();
        const QString where = QStringLiteral("dialog %1 \"%2\"").arg(row.id).arg(panel->windowTitle());
        WaitFor([panel] { return panel->isVisible(); }, where + QStringLiteral(" shown"));
        WaitLaidOut(*panel, where);
        LookAtTabs(*panel, where);
    }
}

void LookAtOpeners(QMainWindow& window)
{
    std::pair<const char*, const char*> shown{nullptr, nullptr};
    int16_t shownId = 0;
    int index = -1;
    for (const Opener& opener : kOpeners) {
        ++index;
        if (!QString::fromUtf8(opener.item).contains(Env("QLM_LAYOUT_ONLY")) ||
            !InSlice(index, int(std::size(kOpeners))))
            continue;
        const QString where = QStringLiteral("%1: \"%2\" > \"%3\"")
                                  .arg(QString::fromUtf8(opener.document), QString::fromUtf8(opener.menu),
                                       QString::fromUtf8(opener.item));
        window.activateWindow();
        // The display of the opener before stays when nothing changed it.
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        const bool stays = front && shown.first == opener.document && shown.second == opener.display &&
                           front->GetDisplayId() == shownId;
        QTreeView* displays = Tree(&window, "Affichages");
        if (!stays && (!ClickDocument(&window, opener.document, Qt::CaseInsensitive) || !displays ||
                       !ClickRow(*displays, opener.display))) {
            Check(false, where + QStringLiteral(": the document and its display are listed"));
            continue;
        }
        shown = {opener.document, opener.display};
        shownId = front ? front->GetDisplayId() : 0;
        QAction* item = MenuItem(&window, QString::fromUtf8(opener.menu), QString::fromUtf8(opener.item));
        if (!item || !item->isEnabled()) {
            QStringList bar;
            for (QAction* menu : window.menuBar()->actions())
                bar << menu->text();
            QStringList items;
            for (QAction* menu : window.menuBar()->actions())
                if (menu->menu() && menu->text() == QString::fromUtf8(opener.menu))
                    for (QAction* action : menu->menu()->actions())
                        items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            Check(false, where + QStringLiteral(" is an enabled item (%1; %2)").arg(bar.join(u','), items.join(u',')));
            continue;
        }
        Check(OpenAndLook(where, [item] { item->trigger(); }) > 0, where + QStringLiteral(" opens a window"));
    }
}

void LayoutScenario(QMainWindow* window)
{
    gKeepModals = true;
    // QLM_LAYOUT_ONLY: the openers whose item holds that text, and no definition.
    if (Env("QLM_LAYOUT_ONLY").isEmpty())
        LookAtDefinitions();
    LookAtOpeners(*window);
    gKeepModals = false;
    std::printf("looked at %d windows: %d items outside, %d texts cut\n", gCounts.windows, gCounts.outside,
                gCounts.cut);
    std::fflush(stdout);
}

} // namespace

const ProgramScenarios kLayoutScenarios{{
    {"layout", LayoutScenario},
}};

} // namespace program_test
