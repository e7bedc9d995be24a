// The assistants' steps and the welcome page by keys alone, as a user without a mouse goes them and a screen
// reader reads them; each key goes through the X server to what has the focus, each assistant is opened with
// the pointer.
//   assistantkeys  "Nouveau compte…" of "Fichier": Return on its welcome, Return on its first choice, the
//                  account's name typed over the one offered and selected, Return: "Banque Test" made, and the
//                  setup assistant that follows on its first control; then "Création rapide des comptes…",
//                  "Import de comptes Money™, iBank™, QIF, QLM PC…" and "Export comptable…" of "Extras", walked
//                  by Return, each step on one named control and every text field of it named by its label,
//                  the picture beside the steps never; Escape quits each.
//   welcomekeys    without a company, the accessibility bus on as a screen reader has it: the welcome page reads
//                  as its three links; Tab reaches "Ouvrir le groupe d'exemple", read as the focused link, and
//                  Return opens the example; "Accueil" clicked, Tab reaches "Créer un groupe de comptes…" on the
//                  page shown again and Return asks where to save the company.
//   slidingkeys    the register of "Compte courant" opened with the pointer, then by keys alone: Tab onto the
//                  balances strip's boxes, each read as a focused button with its label and amount; Left slides
//                  to "Totaux", Shift+F10 opens "Affichage Soldes" and "Sommes" is chosen by the arrows, Right
//                  slides back to "Soldes"; Return on "Solde en banque" opens its detail window, where Tab
//                  reaches the totals, Right turns to "HT", Return on a total opens its rows.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramKeys.h"

#include "account/list/QLMCompteListSoldesView.h"
#include "app/QLMMainWindow.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace program_test {
namespace {

// The assistant of that title in front, the keys in it.
QWidget* AssistantTitled(const QString& title) { return ModalTitled(title); }

// The text fields of the step shown that readers hear as nothing.
QStringList UnnamedFields(QWidget& assistant)
{
    QStringList unnamed;
    for (QLineEdit* field : assistant.findChildren<QLineEdit*>())
        if (field->isVisible() && QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << field->text();
    return unnamed;
}

// The assistant's steps one after the other, the first shown: each waited for (another step's texts than the
// one before), its text fields named, then Return to the next, Escape after the last.
void AddSteps(Road& road, const QString& title, int steps)
{
    auto before = std::make_shared<QStringList>();
    for (int step = 1; step <= steps; ++step)
        road.Add(QStringLiteral("\"%1\", step %2 on one named control").arg(title).arg(step),
                 [title, before] {
                     QWidget* assistant = AssistantTitled(title);
                     return assistant && LabelsOf(*assistant) != *before;
                 },
                 [title, before, step, steps] {
                     QWidget* assistant = AssistantTitled(title);
                     *before = LabelsOf(*assistant);
                     const QStringList unnamed = UnnamedFields(*assistant);
                     Check(unnamed.isEmpty(), QStringLiteral("\"%1\", step %2: every text field is named by its label (%3)")
                                                  .arg(title).arg(step).arg(unnamed.join(u'|')));
                     Keys({step < steps ? QStringLiteral("Return") : QStringLiteral("Escape")});
                 });
    road.Add(QStringLiteral("\"%1\" quit").arg(title), ClosedFor(1000));
}

// The menu's item chosen with the pointer from the road's tick: the assistant it opens runs its loop under the
// road's walk, which goes on through its steps.
void AddChoice(Road& road, QMainWindow* window, const QStringList& path)
{
    road.Add(path.join(QStringLiteral(" > ")), [] { return !QApplication::activeModalWidget() && Focus(); },
             [window, path] {
                 Check(ChooseWithPointer(window, path, true) == Chosen::kChosen,
                       QStringLiteral("%1 chosen").arg(path.join(QStringLiteral(" > "))));
             });
}

bool HasAccount(QMainWindow* window, const char* name)
{
    QLMUserPreferences* group = GroupOf(window);
    if (!group)
        return false;
    for (int32_t i = 1; i <= group->GetCompteCount(); ++i) {
        CPFileSpec spec;
        if (group->GetCompteFileSpec(i, spec, false) &&
            CPFileSpecToUTF8Path(spec).ends_with(std::string("/") + name + ".cpt"))
            return true;
    }
    return false;
}

void AssistantKeysScenario(QMainWindow* window)
{
    ActivateWindow(window);
    gKeepModals = true;
    const struct {
        QStringList path;
        QString title;
        int steps;
    } others[] = {
        {{QStringLiteral("Extras"), QStringLiteral("Export comptable…")}, QStringLiteral("Export"), 2},
        {{QStringLiteral("Fichier"), QStringLiteral("Import de comptes Money™, iBank™, QIF, QLM PC…")},
         QStringLiteral("Assistant de création de comptes"), 2},
        {{QStringLiteral("Fichier"), QStringLiteral("Création rapide des comptes…")},
         QStringLiteral("Assistant de création de comptes"), 3},
    };
    for (const auto& other : others) {
        Road steps;
        AddChoice(steps, window, other.path);
        AddSteps(steps, other.title, other.steps);
        steps.Walk();
    }
    const QString account = QStringLiteral("Assistant de création de comptes");
    Road road;
    AddChoice(road, window, {QStringLiteral("Fichier"), QStringLiteral("Nouveau compte…")});
    road.Add(QStringLiteral("the new account's welcome, on \"Suite\""), [&] { return AssistantTitled(account) != nullptr; },
             [] { Keys({QStringLiteral("Return")}); }, [] { return qobject_cast<QAbstractButton*>(Focus()); });
    road.Add(QStringLiteral("its first step on its chosen kind"),
             [] {
                 auto* choice = qobject_cast<QAbstractButton*>(Focus());
                 return choice && choice->isChecked() && choice->text() == QStringLiteral("Compte vide avec assistance de paramétrage");
             },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("its second step on the account's name, its text selected"),
             [] { auto* name = qobject_cast<QLineEdit*>(FieldNamed(QStringLiteral("Nom du compte :"))); return name && name->hasSelectedText() && name->selectedText() == name->text(); },
             [] {
                 Typed(QStringLiteral("Banque Test"));
                 Keys({QStringLiteral("Return")});
             });
    road.Add(QStringLiteral("\"Banque Test\" made, its setup assistant on its first control"),
             [window] { return HasAccount(window, "Banque Test") && ModalTitled(QStringLiteral("Assistant de paramétrage")); },
             [] { Keys({QStringLiteral("Escape")}); });
    road.Add(QStringLiteral("the setup quit"), ClosedFor(1000));
    road.Walk();
    Check(HasAccount(window, "Banque Test") && !HasAccount(window, "Compte chèque"),
          "the account is made under the name typed");

    gKeepModals = false;
}

const QStringList kWelcomeLinks{QStringLiteral("Créer un groupe de comptes…"), QStringLiteral("Ouvrir un groupe de comptes…"),
                                QStringLiteral("Ouvrir le groupe d'exemple")};

void WelcomeKeysScenario(QMainWindow* window)
{
    ActivateWindow(window);
    gKeepModals = true;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Road road;
    road.Add(QStringLiteral("the welcome page read as its links, the keys in it"), [] { return LinksRead() == kWelcomeLinks; }, {},
             FocusInPage);
    road.Add(QStringLiteral("Tab to \"Ouvrir le groupe d'exemple\", read as the focused link"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return FocusedLink() == kWelcomeLinks[2]; }, 16),
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("Return opens the example"), [front] { return front->GetGroup() != nullptr; },
             [window] {
                 if (QAbstractButton* home = ButtonOf(*window, "Accueil"))
                     PointerClickFromTick(home, home->rect().center());
             });
    road.Add(QStringLiteral("\"Accueil\" shows the page again, read as its links"),
             [front] { return front->GetDisplayId() == 1 && LinksRead() == kWelcomeLinks; });
    road.Add(QStringLiteral("Tab to \"Créer un groupe de comptes…\""),
             Road::PressUntil(QStringLiteral("Tab"), [] { return FocusedLink() == kWelcomeLinks[0]; }, 16),
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("Return asks where to save the company"),
             [] { auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); return panel && Focus() && panel->isAncestorOf(Focus()); },
             [] { Keys({QStringLiteral("Escape")}); });
    road.Add(QStringLiteral("Escape closes the panel"), ClosedFor(1000));
    road.Walk();
    gKeepModals = false;
}

void SlidingKeysScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "\"Compte courant\" clicked");
    WaitForDisplay(2001, QStringLiteral("the register"));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    if (!display)
        return;
    ActivateWindow(window);
    QLMCompteListSoldesView& soldes = display->GetSoldesStrip();
    const auto page = [&soldes] { return soldes.GetCurrentPanel(); };
    const QWidgetList before = QApplication::topLevelWidgets();
    const auto detailInFront = [window] {
        QWidget* active = QApplication::activeWindow();
        return active && active != window && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    };
    QWidget* detail = nullptr;
    Road road;
    road.Add(QStringLiteral("Tab reaches \"Solde en banque\" of the balances strip, read with its amount"),
             Road::PressUntil(QStringLiteral("Tab"), HeardStarting(QStringLiteral("Solde en banque")), 40),
             [] { Keys({QStringLiteral("Tab")}); });
    road.Add(QStringLiteral("Tab to \"Solde réel\""), HeardStarting(QStringLiteral("Solde réel")),
             [] { Keys({QStringLiteral("Left")}); });
    road.Add(QStringLiteral("Left slides to \"Totaux\", the keys on \"Total engagé\""),
             [&] { return page() == QLMCompteListSoldesView::kTotaux && HeardStarting(QStringLiteral("Total engagé"))(); },
             [window] {
                 Shot(window, QStringLiteral("sliding-keys-totaux"));
                 Keys({QStringLiteral("shift+F10")});
             });
    road.Add(QStringLiteral("Shift+F10 opens \"Affichage Soldes\""),
             [] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 return menu && menu->isVisible() && !menu->actions().isEmpty() &&
                        menu->actions().constFirst()->text() == QStringLiteral("Reports");
             },
             [] { Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}); });
    road.Add(QStringLiteral("\"Sommes\" chosen by the arrows: its page, the keys still on its second box"),
             [&] { return page() == QLMCompteListSoldesView::kSommes && HeardStarting(QStringLiteral("Somme engagée"))(); },
             [] { Keys({QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")}); });
    road.Add(QStringLiteral("Right slides back to \"Soldes\""),
             [&] { return page() == QLMCompteListSoldesView::kSoldes && HeardStarting(QStringLiteral("Solde réel"))(); },
             [] { Keys({QStringLiteral("shift+Tab"), QStringLiteral("Return")}); });
    road.Add(QStringLiteral("Return on \"Solde en banque\" opens its detail window"), detailInFront,
             [&detail] { detail = QApplication::activeWindow(); });
    road.Add(QStringLiteral("Tab reaches the detail's totals, \"Dépense\" read with its amount"),
             Road::PressUntil(QStringLiteral("Tab"), HeardStarting(QStringLiteral("Dépense")), 20),
             [] { Keys({QStringLiteral("Right")}); });
    road.Add(QStringLiteral("Right turns the totals to \"HT\""), HeardStarting(QStringLiteral("HT")),
             [&detail] {
                 Shot(detail, QStringLiteral("sliding-keys-detail"));
                 Keys({QStringLiteral("Left"), QStringLiteral("Return")});
             });
    road.Add(QStringLiteral("Return on \"Dépense\" opens its rows in a window of their own"),
             [&detail, detailInFront] { return detailInFront() && QApplication::activeWindow() != detail; });
    road.Walk();
    CloseNewWindows(window, before);
}

} // namespace

const ProgramScenarios kKeyboardScenarios{{
    {"assistantkeys", AssistantKeysScenario},
    {"welcomekeys", WelcomeKeysScenario},
    {"slidingkeys", SlidingKeysScenario},
}};

} // namespace program_test
