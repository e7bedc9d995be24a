// What a user is shown is what is there, with the pointer:
//   addeddeleted   in each list of "TIERS" and in "Postes budgétaires", a record added with the strip's
//                  "Ajouter", OK, then deleted with its "Supprimer", OK: the row goes, and no alert comes, the
//                  second time as the first
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "ui/CPButton.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

namespace program_test {
namespace {

constexpr CPCommandID kAddCommand = 950;
constexpr CPCommandID kDeleteCommand = 952;

// The shown and enabled strip button of that command in the display in front, or null.
QWidget* StripButton(CPCommandID command)
{
    for (CPButton* button : FrontStripButtons())
        if (QWidget* shown = PaneWidget(button); button->GetCommand() == command && shown && shown->isEnabled())
            return shown;
    return nullptr;
}

int FrontRows()
{
    QAbstractItemView* list = FrontList();
    return list && list->model() ? list->model()->rowCount() : -1;
}

// The strip's button of that command clicked with the pointer, its window worked by look; the alerts seen after it
// until no window is left, as "title: texts".
QStringList ClickStripButton(CPCommandID command, const std::function<void(QWidget&)>& look, const QString& what)
{
    // Its state follows the selection at the next idle tick.
    WaitFor([command] { return StripButton(command) != nullptr; },
            QStringLiteral("%1: the strip's button of command %2 enabled").arg(what).arg(command));
    QWidget* shown = StripButton(command);
    Check(shown, QStringLiteral("%1: the strip's button of command %2").arg(what).arg(command));
    if (!shown)
        return {};
    gModals.clear();
    gKeepModals = true;
    NextModal first([&look](QWidget& modal) {
        look(modal);
        gKeepModals = false;
    });
    PointerClick(shown, shown->rect().center());
    first.Wait(QStringLiteral("%1: the window of \"%2\"").arg(what, shown->toolTip()));
    gKeepModals = false;
    WaitNoModal(QStringLiteral("%1: the window of \"%2\" closed").arg(what, shown->toolTip()));
    // The window worked and its question are seen too: an alert says its error.
    QStringList alerts;
    for (const ModalSeen& seen : gModals)
        if (seen.texts.join(u' ').contains(QStringLiteral("rreur")))
            alerts << seen.title + QStringLiteral(": ") + seen.texts.join(u' ');
    return alerts;
}

// In each list, a record added then deleted at once: its row gone, no alert.
void AddedDeletedScenario(QMainWindow* window)
{
    const struct {
        const char* row;
        const char* header;
    } lists[] = {{"Clients", "Tiers"},  {"Fournisseurs", "Tiers"}, {"Employés", "Tiers"},
                 {"Associés", "Tiers"}, {"Autres", "Tiers"},       {"Postes budgétaires", "Paramètres du groupe"}};
    for (const auto& list : lists) {
        QTreeView* displays = Tree(window, "Affichages");
        const QString what = QString::fromUtf8(list.row);
        const bool shown = ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) && displays &&
                           ClickRow(*displays, list.row, list.header);
        Check(shown, QStringLiteral("\"%1\" is shown").arg(what));
        if (!shown)
            continue;
        for (int round = 1; round <= 2; ++round) {
            const int before = FrontRows();
            const QStringList added = ClickStripButton(
                kAddCommand,
                [](QWidget& dialog) {
                    // A name where the dialog gives none.
                    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
                        if (field->isVisible() && field->isEnabled() && field->text().isEmpty()) {
                            Type(field, QStringLiteral("Essai"));
                            break;
                        }
                    ClickQueued(dialog, "OK");
                },
                what);
            WaitFor([before] { return FrontRows() == before + 1; }, QStringLiteral("%1: the row added").arg(what));
            const QStringList deleted = ClickStripButton(
                kDeleteCommand, [](QWidget& question) { ClickQueued(question, "OK"); }, what);
            WaitFor([before] { return FrontRows() == before; }, QStringLiteral("%1: the row deleted").arg(what));
            // No line chosen: the lower pane's help again.
            WaitFor(
                [] {
                    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
                    return front && front->GetDisplay() &&
                           dynamic_cast<QLMMainWindowMessageSubDisplay*>(front->GetDisplay()->GetSubDisplay());
                },
                QStringLiteral("%1: the lower pane's help").arg(what));
            WaitLaidOut(*window, QStringLiteral("%1: the record deleted").arg(what));
            if (round == 2)
                ShotPainted(window, QStringLiteral("added-deleted-") + what);
            Check(FrontRows() == before && added.isEmpty() && deleted.isEmpty(),
                  QStringLiteral("%1, %2 time: a record added then deleted leaves %3 rows as before, no alert (%4 | %5)")
                      .arg(what, round == 1 ? QStringLiteral("first") : QStringLiteral("second"))
                      .arg(FrontRows())
                      .arg(added.join(u','), deleted.join(u',')));
        }
    }
}

} // namespace

const ProgramScenarios kShownScenarios{{
    {"addeddeleted", AddedDeletedScenario},
}};

} // namespace program_test
