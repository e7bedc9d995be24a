// Figures as a user who checks them meets them, with the X server's pointer: the expenses by month to
// the company's analysis decimals, the balance tables' settings that "Recettes", "Dépenses" and
// "Résultat" share, and a security's opening balance in the account's balances.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "analyses/QLMUserBilan.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "core/CPPeriod.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTable.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <string_view>

namespace program_test {

namespace {

QString Text(ConstStringPtr text) { return QString::fromStdString(CPPStringToUTF8String(text)); }

// The row of "Activité" of that name clicked with the pointer: the balance table the front window then
// shows as that display, or null, said.
QLMUserBilan* ShowActivity(QTreeView& displays, const char* row, int16_t displayId)
{
    QModelIndex found;
    for (const QModelIndex& index : Rows(*displays.model()))
        if (index.data().toString() == QString::fromUtf8(row) &&
            index.parent().data().toString().compare(QStringLiteral("Activité"), Qt::CaseInsensitive) == 0)
            found = index;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (found.isValid() && front) {
        displays.expand(found.parent());
        displays.scrollTo(found);
        PointerClick(displays.viewport(), displays.visualRect(found).center());
        WaitFor([&] { return front->GetDisplayId() == displayId; },
                QStringLiteral("display %1 in front").arg(displayId));
    }
    auto* bilan = front && front->GetDisplayId() == displayId ? dynamic_cast<QLMUserBilan*>(front->GetDisplay())
                                                              : nullptr;
    Check(bilan != nullptr, QStringLiteral("\"%1\" of \"Activité\", clicked, shows display %2 (%3)")
                                .arg(QString::fromUtf8(row))
                                .arg(displayId)
                                .arg(front ? front->GetDisplayId() : 0));
    return bilan;
}

// A month's texts of a balance table ("Janvier 26"): its category rows', then its Total and Cumul rows'.
QStringList MonthTexts(QLMUserBilan& bilan, const QString& month, QString& total, QString& cumul)
{
    const int16_t column = int16_t(HeaderTitles(bilan.GetAnalyseColumns()).indexOf(month) + 1);
    QStringList cells;
    total.clear();
    cumul.clear();
    if (column == 0)
        return cells;
    CPTable& table = bilan.GetAnalyseTable();
    table.FillCache();
    Str255 out;
    for (int16_t line = 1; line <= bilan.GetAnalyseRows().CountItems(); ++line) {
        table.GetCellText(line, column, 1, out, nullptr, nullptr, nullptr);
        if (out[0])
            cells << Text(out);
    }
    table.GetCellSecondText(column, 1, out, nullptr, nullptr, nullptr);
    total = Text(out);
    table.GetCellThirdText(column, 1, out, nullptr, nullptr, nullptr);
    cumul = Text(out);
    return cells;
}

// "Dépenses" of "Activité" to the example's analysis decimals, units: January 2026's -650, -100,50 and -12,50
// show -650, -101 and -13, and its Total is their exact sum rounded where it is shown, -763. "Résultat" opens on
// the period "Dépenses" left, its January Total and Cumul 482 with the 1245 received, February's Cumul 1342: the
// exact figures, as the home summary and a Total's detail give them (januaryfigures).
void DepensesUnitsScenario(QMainWindow* window)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup());
    Check(face && face->GetGroup().GetAnalysisDecimals() == 0, "the example's analyses show units");
    QLMUserBilan* depenses = ShowActivity(*displays, "Dépenses", 3090);
    if (!depenses)
        return;
    depenses->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(500);
    QString total, cumul;
    QStringList cells = MonthTexts(*depenses, QStringLiteral("Janvier 26"), total, cumul);
    cells.sort();
    Check(cells == QStringList({QStringLiteral("-101"), QStringLiteral("-13"), QStringLiteral("-650")}) &&
              total == QStringLiteral("-763") && cumul == total,
          QStringLiteral("\"Dépenses\": January's cells %1, its Total %2, its Cumul %3")
              .arg(cells.join(u' '), total, cumul));
    Shot(window, QStringLiteral("depenses-unites"));
    QLMUserBilan* resultat = ShowActivity(*displays, "Résultat", 3100);
    if (!resultat)
        return;
    MonthTexts(*resultat, QStringLiteral("Janvier 26"), total, cumul);
    Check(total == QStringLiteral("482") && cumul == QStringLiteral("482"),
          QStringLiteral("\"Résultat\": January's Total %1, its Cumul %2").arg(total, cumul));
    MonthTexts(*resultat, QStringLiteral("Février 26"), total, cumul);
    const QString digits = QString(cumul).remove(QRegularExpression(QStringLiteral("\\s")));
    Check(digits == QStringLiteral("1342"), QStringLiteral("\"Résultat\": February's Cumul %1").arg(cumul));
    Shot(window, QStringLiteral("resultat-unites"));
}

// The states of a balance table as its "Suivi" menu marks them once it validated, and as it keeps them.
QString States(QMainWindow* window, QLMUserBilan& bilan)
{
    QMenu* suivi = nullptr;
    for (QAction* title : window->menuBar()->actions())
        if (title->menu() && title->menu()->title() == QStringLiteral("Suivi"))
            suivi = title->menu();
    if (suivi)
        emit suivi->aboutToShow();
    QStringList marked;
    for (const char* item : {"Prévu", "Engagé", "Pointé"}) {
        QAction* action = suivi ? ActionOf(suivi->actions(), QString::fromUtf8(item)) : nullptr;
        marked << QString::fromUtf8(item) + (action && action->isChecked() ? QStringLiteral(" ✓") : QStringLiteral(" -"));
    }
    const QString kept = QString(bilan.IsPlannedShown() ? QStringLiteral("P") : QStringLiteral("-")) +
                         (bilan.IsCommittedShown() ? QStringLiteral("E") : QStringLiteral("-")) +
                         (bilan.IsClearedShown() ? QStringLiteral("C") : QStringLiteral("-"));
    return marked.join(u' ') + QStringLiteral(" (") + kept + QStringLiteral(")");
}

// "Suivi" > "Engagé" and "Suivi" > "Pointé" chosen with the pointer in "Recettes": "Dépenses" and "Résultat",
// shown next, open with them unticked too, the group's one record of the balance tables.
void SuiviSharedScenario(QMainWindow* window)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    QLMUserBilan* recettes = ShowActivity(*displays, "Recettes", 3080);
    if (!recettes)
        return;
    const QString planned = QStringLiteral("Prévu ✓ Engagé - Pointé - (P--)");
    for (const char* item : {"Engagé", "Pointé"})
        Check(ChooseWithPointer(window, {QStringLiteral("Suivi"), QString::fromUtf8(item)}) == Chosen::kChosen,
              QStringLiteral("\"Suivi\" > \"%1\" chosen with the pointer").arg(QString::fromUtf8(item)));
    WaitFor([&] { return States(window, *recettes) == planned; },
            QStringLiteral("the states of \"Recettes\" %1").arg(planned));
    Check(States(window, *recettes) == planned, QStringLiteral("\"Recettes\": %1").arg(States(window, *recettes)));
    for (const auto& [row, id] : {std::pair{"Dépenses", int16_t(3090)}, std::pair{"Résultat", int16_t(3100)}}) {
        QLMUserBilan* next = ShowActivity(*displays, row, id);
        if (!next)
            return;
        Check(States(window, *next) == planned,
              QStringLiteral("\"%1\" follows: %2").arg(QString::fromUtf8(row), States(window, *next)));
        Shot(window, QStringLiteral("suivi-%1").arg(id));
    }
}

// The three amounts of a page of the register's balances strip, "label amount".
QString StripPage(QLMMainWindowCompteListDisplay& display, int16_t page)
{
    QLMCompteListSoldesView& soldes = display.GetSoldesStrip();
    Str255 label, value;
    soldes.GetBoxTexts(soldes.GetBox(page, 1), label, value);
    return Text(label) + QStringLiteral(" ") + Text(value);
}

// "Compte courant" made a securities account and given ACME, 10 at 50,00 with its opening balance of 500,00,
// at its own price: the bank balance moves by that opening balance alone, 2965,10 to 3465,10, the opening
// balances reading "Report pointé 3000,00" and the gains none yet; "Liste des comptes" shows 3465,10 and a
// "Solde global" of 3644,50. With QLM_PROGRAM_AGAIN (the same company after a restart) the same, ACME kept.
void TitreOpeningScenario(QMainWindow* window)
{
    const bool again = !Env("QLM_PROGRAM_AGAIN").isEmpty();
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    QLMCompte* compte = nullptr;
    if (shownGroup)
        compte = again ? OpenGroupCompte(*shownGroup, "Compte courant") : GiveCompteCourantASecurity(*shownGroup, "ACME");
    Check(compte != nullptr, "\"Compte courant\" holds ACME");
    if (!compte)
        return;
    CPResourceSet* set = compte->GetTitresSet();
    Check(set && set->CountResources() == 1, QStringLiteral("ACME is held (%1)").arg(set ? set->CountResources() : -1));
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    Pump(500);
    const QString reports = StripPage(*display, QLMCompteListSoldesView::kReports);
    const QString gains = StripPage(*display, QLMCompteListSoldesView::kPlusValues);
    const QString bank = StripPage(*display, QLMCompteListSoldesView::kSoldes);
    Check(reports == QStringLiteral("Report pointé 3000,00 €") && gains == QStringLiteral("Plus-value pointée 0,00 €") &&
              bank == QStringLiteral("Solde en banque 3465,10 €"),
          QStringLiteral("the balances strip: %1 / %2 / %3").arg(reports, gains, bank));
    Shot(window, again ? QStringLiteral("titre-soldes-apres") : QStringLiteral("titre-soldes"));
    QLMMainWindowGroupeRudavarDisplay* list = ShowRudavar(window);
    if (!list)
        return;
    const auto bankOf = [&](const char* title) {
        for (uint32_t line = 1; line <= list->GetLines().GetCount(); ++line) {
            Str255 text;
            if (CPPStringToUTF8String(list->GetCellText(line, 1, text)) == title)
                return Text(list->GetCellText(line, 4, text));
        }
        return QString();
    };
    Check(bankOf("Compte courant") == QStringLiteral("3465,10") && bankOf("Solde global") == QStringLiteral("3644,50"),
          QStringLiteral("\"Liste des comptes\": \"Compte courant\" %1, \"Solde global\" %2")
              .arg(bankOf("Compte courant"), bankOf("Solde global")));
    Shot(window, again ? QStringLiteral("titre-rudavar-apres") : QStringLiteral("titre-rudavar"));
}

} // namespace

const ProgramScenarios kFiguresScenarios{{
    {"depensesunites", DepensesUnitsScenario},
    {"suivipartage", SuiviSharedScenario},
    {"titreouverture", TitreOpeningScenario},
}};

} // namespace program_test
