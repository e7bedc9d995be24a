// Moves after which something went that the program still reached, made as a user makes them with the example
// company, each under a screen reader (step_accessible of ../program_test.sh: the accessibility bus on, a reader
// walking the tree): the program stays up, with no sanitizer report.
//   newthirdpartygroup  a new client, then a new supplier, added with the strip and chosen: "Fenêtres" > "Groupe de
//                       comptes" leaves the display and its row as they are, and the display left and shown again
//                       chooses the row again
//   importedgroup       the account import assistant makes a new company of a QIF file: the accounts of the
//                       example close with it, none left under "Autres comptes", and each account listed opens
//   newgroup            "Nouveau groupe de comptes…", its assistant quit and no first account: the same
//   leftprompt          the register's question on its reconciliation dates goes with the register: not over the
//                       start page, asked again when the register comes back, its "Ajuster" adjusting the dates
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace program_test {
namespace {

// A list display of third parties and its strip's button that adds one.
struct ThirdPartyList {
    const char* row;
    int16_t display;
    const char* other;
    const char* add;
};

// The strip's button that adds a third party, clicked with the pointer, its dialog confirmed as it opens: the new
// record is listed and chosen.
bool AddWithStrip(QMainWindow* window, const ThirdPartyList& list)
{
    QAbstractButton* add = ToolButton(window, list.add);
    Check(add && add->isEnabled(), QStringLiteral("\"%1\" is there").arg(QString::fromUtf8(list.add)));
    if (!add || !add->isEnabled())
        return false;
    gKeepModals = true;
    NextModal dialog([](QWidget& modal) { ClickQueued(modal, "OK"); });
    PointerClick(add, add->rect().center());
    dialog.Wait(QStringLiteral("the dialog of \"%1\"").arg(QString::fromUtf8(list.add)));
    WaitNoModal(QStringLiteral("the dialog closed"));
    gKeepModals = false;
    return WaitFor([] { return ChosenRows().size() == 1; }, QStringLiteral("the new record chosen"));
}

void NewThirdPartyGroupScenario(QMainWindow* window)
{
    const ThirdPartyList lists[] = {{"Clients", 3030, "Fournisseurs", "Ajouter un nouveau client"},
                                    {"Fournisseurs", 3040, "Clients", "Ajouter un nouveau fournisseur"}};
    for (const ThirdPartyList& list : lists) {
        const QString name = QString::fromUtf8(list.row);
        QLMMainWindow* front = nullptr;
        QTreeView* displays = nullptr;
        if (!SelectExampleGroup(window, front, displays) || !Shows(window, list.row, "Tiers", list.display) ||
            !AddWithStrip(window, list))
            return;
        const QList<int> chosen = ChosenRows();
        QLMMainWindowDisplay* shown = front->GetDisplay();
        Check(ChooseWithPointer(window, {QStringLiteral("Fenêtres"), QStringLiteral("Groupe de comptes")}) ==
                  Chosen::kChosen,
              QStringLiteral("%1: \"Fenêtres\" > \"Groupe de comptes\" chosen").arg(name));
        WaitSettled([window] { return State(window); }, QStringLiteral("%1: the group shown, still").arg(name));
        Check(front->GetDisplay() == shown && front->GetDisplayId() == list.display && ChosenRows() == chosen,
              QStringLiteral("%1: the display, shown already, stays as it is with its new row chosen (%2)")
                  .arg(name)
                  .arg(front->GetDisplayId()));
        // Built again, the display chooses its row again as its table is laid out.
        if (!Shows(window, list.other, "Tiers", int16_t(list.display == 3030 ? 3040 : 3030)) ||
            !Shows(window, list.row, "Tiers", list.display))
            return;
        WaitFor([&chosen] { return ChosenRows() == chosen; }, QStringLiteral("%1: the row chosen again").arg(name));
        Check(ChosenRows() == chosen, QStringLiteral("%1: shown again, the display chooses its new row again").arg(name));
    }
}

// The documents list's rows under its "Autres comptes", none when it has no such section.
QStringList OtherComptes(QMainWindow* window)
{
    QStringList names;
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    if (!documents)
        return names;
    for (const QModelIndex& index : Rows(*documents->model()))
        if (index.data().toString().compare(QStringLiteral("Autres comptes"), Qt::CaseInsensitive) == 0)
            for (int row = 0; row < documents->model()->rowCount(index); ++row)
                names << documents->model()->index(row, 0, index).data().toString();
    return names;
}

// The new company shown, of that name: none of the example's accounts left open under "Autres comptes" (each one
// found there clicked, as a user would), and each account listed under the company opens its register.
void AccountsAfterTheCompanyClosed(QMainWindow* window, const QString& company, int accounts)
{
    // The company's row reads its name in capitals.
    WaitFor([window, &company] {
        QTreeView* documents = Tree(window, "Groupes & Rudavar");
        const QModelIndexList rows = documents ? Rows(*documents->model()) : QModelIndexList();
        return std::any_of(rows.begin(), rows.end(), [&company](const QModelIndex& row) {
            return row.data().toString().compare(company, Qt::CaseInsensitive) == 0;
        });
    }, QStringLiteral("the company \"%1\" listed").arg(company));
    const QStringList others = OtherComptes(window);
    Check(others.isEmpty(), QStringLiteral("the example's accounts closed with it, none listed under \"Autres "
                                           "comptes\" (%1)")
                                .arg(others.join(u',')));
    for (const QString& other : others)
        ClickDocument(window, qPrintable(other));
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    QStringList opened;
    int listed = 0;
    for (const QModelIndex& index : documents ? Rows(*documents->model()) : QModelIndexList()) {
        if (!index.parent().isValid() || index.parent().parent().isValid() ||
            OtherComptes(window).contains(index.data().toString()))
            continue;
        ++listed;
        const QString name = index.data().toString();
        ClickIndex(*documents, index, QStringLiteral("the account \"%1\" chosen").arg(name));
        if (WaitForDisplay(2001, name))
            opened << name;
    }
    Check(listed == accounts && opened.size() == listed,
          QStringLiteral("each of the %1 accounts of \"%2\" opens its register (%3)")
              .arg(accounts)
              .arg(company, opened.join(u',')));
}

// The item chosen, the modal windows it opens worked by the steps till none is left.
void ChooseWorkingSteps(QAction* command, const std::shared_ptr<ModalSteps>& steps, const QString& what)
{
    gKeepModals = true;
    QObject ticks;
    steps->ticks = &ticks;
    WorkModals(steps);
    command->trigger();
    WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
            QStringLiteral("%1 worked (%2)").arg(what, steps->seen.join(u'|')));
    gKeepModals = false;
}

void ImportedGroupScenario(QMainWindow* window)
{
    QTemporaryDir exports;
    QFile qif(exports.filePath(QStringLiteral("Banque.qif")));
    qif.open(QIODevice::WriteOnly);
    qif.write("!Type:Bank\nD05/01/2026\nT-42,50\nMPain\n^\nD10/01/2026\nT1800\nMSalaire janvier\n^\n");
    qif.close();
    QDir().mkpath(Env("XDG_DOCUMENTS_DIR"));
    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Import de comptes"));
    if (!command)
        return;
    auto steps = std::make_shared<ModalSteps>();
    steps->steps = {
        {QStringLiteral("Choisissez le type de fichier"), [](QWidget& page) {
             for (QRadioButton* radio : page.findChildren<QRadioButton*>())
                 if (radio->isVisible() && radio->text().startsWith(QStringLiteral("Import de fichiers QIF")) &&
                     !radio->isChecked())
                     radio->click();
             return ClickQueued(page, "Suite");
         }},
        {QStringLiteral("Placez les fichiers QIF"), [](QWidget& page) { return ClickQueued(page, "Suite"); }},
        {QStringLiteral(""), [&exports](QWidget& modal) {
             auto* files = qobject_cast<QFileDialog*>(&modal);
             return files && WorkFileChooser(*files, exports.path(), QStringLiteral("Banque.qif"), QString());
         }},
        {QStringLiteral("sous quel nom créer le dossier"), [](QWidget& page) { return ClickQueued(page, "Suite"); }},
    };
    ChooseWorkingSteps(command, steps, QStringLiteral("the import assistant"));
    AccountsAfterTheCompanyClosed(window, QStringLiteral("Rudavar Société.soc"), 1);
}

void NewGroupScenario(QMainWindow* window)
{
    const QString folder = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Atelier Morvan"));
    QDir().mkpath(Env("XDG_DOCUMENTS_DIR"));
    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Nouveau groupe de comptes"));
    if (!command)
        return;
    auto steps = std::make_shared<ModalSteps>();
    steps->steps = {
        {QStringLiteral(""), [&folder](QWidget& modal) {
             auto* files = qobject_cast<QFileDialog*>(&modal);
             QAbstractButton* save = files ? TypeSaveName(*files, folder) : nullptr;
             if (save)
                 ClickQueued(save);
             return save != nullptr;
         }},
        {QStringLiteral("Assistant du Groupe de comptes"), [](QWidget& assistant) {
             return ClickQueued(assistant, "Quitter");
         }},
        {QStringLiteral("Souhaitez-vous créer un premier compte"), [](QWidget& question) {
             return ClickQueued(question, "Non");
         }},
    };
    ChooseWorkingSteps(command, steps, QStringLiteral("the new company's windows"));
    AccountsAfterTheCompanyClosed(window, QStringLiteral("Atelier Morvan.soc"), 0);
}

// The toolbar's button of that tip (the first of a segmented one) clicked with the pointer, once enabled.
bool ToolbarClick(QMainWindow* window, const char* tip)
{
    QToolButton* button = nullptr;
    WaitFor([&] {
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (!button && b->isVisible() && b->isEnabled() && b->toolTip() == QString::fromUtf8(tip))
                button = b;
        return button != nullptr;
    }, QStringLiteral("the toolbar's \"%1\" enabled").arg(QString::fromUtf8(tip)));
    return button && PointerClick(button, button->rect().center());
}

void LeftPromptScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = AskToAdjustPointage(window);
    if (!display)
        return;
    QLMCompte& compte = display->GetDisplayCompte();
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(ToolbarClick(window, "Accueil") && WaitForDisplay(1, QStringLiteral("the start page")),
          "\"Accueil\" of the toolbar shows the start page");
    Check(!front->HasMessage(), "the register's question went with it");
    // Where it stayed, its button is clicked as a user would.
    if (QAbstractButton* left = ButtonOf(*window, "Ajuster"))
        PointerClick(left, left->rect().center());
    WaitSettled([window] { return State(window); }, QStringLiteral("the start page, still"));

    Check(ToolbarClick(window, "Précédent/Suivant") && WaitForDisplay(2001, QStringLiteral("the register again")),
          "the back arrow shows the register again");
    Check(WaitFor([front] { return front->HasMessage() && front->GetMessageKind() == 1; },
                  QStringLiteral("the question asked again")),
          "the register asks again, its dates still not adjusted");
    QAbstractButton* adjust = ButtonOf(*window, "Ajuster");
    Check(adjust != nullptr, "the bar's \"Ajuster\"");
    if (!adjust)
        return;
    // Its question answered as it comes.
    gKeepModals = true;
    NextModal question([](QWidget& modal) {
        if (!ClickQueued(modal, "OK"))
            ClickQueued(modal, "Oui");
    });
    PointerClick(adjust, adjust->rect().center());
    question.Wait(QStringLiteral("the adjustment's question"));
    WaitNoModal(QStringLiteral("the question answered"));
    gKeepModals = false;
    Check(WaitFor([front, &compte] { return !front->HasMessage() && compte.ArePointageDatesAdjusted(); },
                  QStringLiteral("the dates adjusted")),
          "\"Ajuster\" adjusts the dates of \"Compte courant\" and the bar goes");
}

} // namespace

const ProgramScenarios kOutlivedScenarios{{
    {"newthirdpartygroup", NewThirdPartyGroupScenario},
    {"importedgroup", ImportedGroupScenario},
    {"newgroup", NewGroupScenario},
    {"leftprompt", LeftPromptScenario},
}};

} // namespace program_test
