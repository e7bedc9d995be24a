// What a user is shown is what is there, with the pointer:
//   stripsinside   at the screen's size, every display of the example company and of its accounts: each item of its
//                  strips inside the window; then "Compte courant" > "Courbe de trésorerie" with an expense of
//                  999999999999,99 committed today: today's column clicked, the header reads today with the
//                  real and final balances the day ends with, the expense in them; "Dollar" chosen in the strip's
//                  currency pop-up with the pointer, the header's figures in dollars
//   addeddeleted   in each list of "TIERS" and in "Postes budgétaires", a record added with the strip's
//                  "Ajouter", OK, then deleted with its "Supprimer", OK: the row goes, and no alert comes, the
//                  second time as the first
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "account/QLMModulePeriod.h"
#include "account/tresor/QLMTresorCurveViews.h"
#include "app/QLMMainWindow.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/CPRecordDates.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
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

// The items of the strips of the display in front that stand past the window or their strip: "tip or text (x..x)".
QStringList ItemsPastTheWindow(QMainWindow* window)
{
    QStringList past;
    for (const ShownStrip& strip : ShownStrips()) {
        const QRect stripInWindow(strip.strip->mapTo(window, QPoint(0, 0)), strip.strip->size());
        for (QWidget* shown : strip.items) {
            const QRect inWindow(shown->mapTo(window, QPoint(0, 0)), shown->size());
            if (!window->rect().contains(inWindow) || !stripInWindow.contains(inWindow)) {
                QString named = shown->toolTip();
                if (auto* combo = qobject_cast<QComboBox*>(shown))
                    named = combo->currentText();
                past << QStringLiteral("%1 (%2..%3)").arg(named).arg(inWindow.left()).arg(inWindow.right());
            }
        }
    }
    return past;
}

// "Compte courant" > "Courbe de trésorerie", its period holding today: today's column clicked with the pointer, the
// header's day and balances; then "Dollar" chosen in the strip's currency pop-up.
void CheckCurveOfToday(QMainWindow* window, const QString& size)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = front && displays && ClickDocument(window, "Compte courant") &&
                       ClickRow(*displays, "Courbe de trésorerie") &&
                       WaitForDisplay(QLMMainWindowCompteTresoDisplay::kDisplayId, QStringLiteral("the curve"));
    Check(shown, "\"Compte courant\" > \"Courbe de trésorerie\" is shown");
    auto* treso = shown ? dynamic_cast<QLMMainWindowCompteTresoDisplay*>(front->GetDisplay()) : nullptr;
    QLMTresorHeaderView* header = treso ? treso->GetHeaderView() : nullptr;
    QWidget* curve = treso ? PaneWidget(&treso->GetCurveView()) : nullptr;
    if (!header || !curve)
        return;
    const CPDate today = CPGetCurrentDate();
    for (int k = 0; k < 24 && RecordCompareDays(treso->GetPeriod().GetEnd(), today) < 0; ++k)
        treso->ExecuteCommand(kQLMPeriodForwardCommand);
    for (int k = 0; k < 24 && RecordCompareDays(treso->GetPeriod().GetStart(), today) > 0; ++k)
        treso->ExecuteCommand(kQLMPeriodBackCommand);
    WaitLaidOut(*window, QStringLiteral("the curve holding today"));
    Str255 day;
    const QString todayText = QString::fromStdString(CPPStringToUTF8String(CPDateToLocalePString(today, day)));
    const auto texts = [header] {
        QStringList out;
        for (const std::string& text : header->GetTexts())
            out << QString::fromStdString(CPMacRomanBytesToUTF8(text));
        return out;
    };
    const bool clicked = PointerClick(curve, QPoint(treso->ColumnOfDate(today), 40)) &&
                         WaitFor([&] { return !texts().isEmpty() && texts().front().contains(todayText); },
                                 QStringLiteral("the header on today"));
    // Each balance read back as a number.
    const auto figure = [](QString text) {
        text = text.mid(text.lastIndexOf(u':') + 1);
        text.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F)).replace(u',', u'.');
        return text.toDouble();
    };
    const QStringList read = texts();
    const bool expenseIn = read.size() == 4 && figure(read[1]) > -1e9 && figure(read[2]) < -999999990000.0 &&
                           figure(read[3]) < -999999990000.0;
    Check(clicked && expenseIn,
          QStringLiteral("today's column clicked, the header reads today, the committed expense in the real and final "
                         "balances, not in the bank's (%1)")
              .arg(read.join(u'|')));
    ShotPainted(window, QStringLiteral("curve-today-") + size);

    // "Dollar" chosen with the pointer in the strip's currency pop-up, inside the window.
    bool chosen = false;
    QComboBox* currencies = ChooseInWindowCombo(window, QStringLiteral("Dollar"), chosen);
    if (!currencies)
        return;
    const bool dollars = chosen && WaitFor([&] { return !texts().isEmpty() && texts().back().endsWith(QStringLiteral("($)")); },
                                           QStringLiteral("the header in dollars"));
    Check(dollars && currencies->currentText() == QStringLiteral("Dollar"),
          QStringLiteral("\"Dollar\" chosen with the pointer: the header's figures in dollars (%1)").arg(texts().join(u'|')));
    ShotPainted(window, QStringLiteral("curve-dollar-") + size);
}

// Every display's strips inside the window at the screen's size, then the curve of today.
void StripsInsideScenario(QMainWindow* window)
{
    FillScreen(window);
    const QString size = ScreenSize(window);
    QLMUserPreferences* group = nullptr;
    QLMCompte* courant = OpenCompteCourant(window, group);
    if (!courant)
        return;
    AddGroupOperation(*courant, CPGetCurrentDate(), "Siège", -999999999999.99, uint8_t(kOpEngage),
                      [](Operation&) {});
    AddDollar(*group);

    QStringList past;
    const int walked = WalkEveryDisplay(window, [&](const QString& document, const QString& row) {
        for (const QString& item : ItemsPastTheWindow(window))
            past << QStringLiteral("%1 > %2: %3").arg(document, row, item);
    });
    Check(walked >= 40 && past.isEmpty(),
          QStringLiteral("%1 displays walked, every item of their strips inside the window (%2)")
              .arg(walked)
              .arg(past.join(u',')));
    CheckCurveOfToday(window, size);
}

} // namespace

const ProgramScenarios kShownScenarios{{
    {"stripsinside", StripsInsideScenario},
    {"addeddeleted", AddedDeletedScenario},
}};

} // namespace program_test
