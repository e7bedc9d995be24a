// A new company's first invoice and VAT return, as a new user makes them in a fresh home folder: the company
// and its assistant with the French rates, a first account, a client, an invoice of three lines at three
// rates whose document comes from the shipped template, and the VAT return of its period.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace program_test {
namespace {

// Row n (from 0) of the window's visible list of rows, clicked; false while no list shows that many. The
// list draws its texts itself: the rows are told by their sorted order.
bool ClickListRow(QWidget& top, int n)
{
    // A page just shown may still be laid out.
    for (int attempt = 0; attempt < 10; ++attempt, Pump(200))
        for (QAbstractItemView* list : top.findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = list->isVisible() ? list->model() : nullptr;
            if (!model || model->rowCount() <= n)
                continue;
            const QPoint at = list->visualRect(model->index(n, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
    return false;
}

// The modal windows met one after the other, each worked by the first step whose title it bears; a step
// answers whether it is done with its window (its clicks close or change it).
struct ModalSteps {
    struct Step {
        QString title;
        std::function<bool(QWidget&)> work;
        bool done = false;
    };
    std::vector<Step> steps;
    QStringList seen;
};

bool StepsLeft(const ModalSteps& steps)
{
    return std::any_of(steps.steps.begin(), steps.steps.end(), [](const auto& s) { return !s.done; });
}

// A step's clicks may open the next modal window, whose loop runs inside them: the next look is set first.
void WorkModals(const std::shared_ptr<ModalSteps>& steps, int tries = 300)
{
    QTimer::singleShot(300, [steps, tries] {
        if (!StepsLeft(*steps) || tries <= 0)
            return;
        WorkModals(steps, tries - 1);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("qlm-worked").toBool())
            return;
        const QString title = modal->windowTitle() + QStringLiteral(" | ") + LabelsOf(*modal).join(u' ');
        for (ModalSteps::Step& step : steps->steps)
            if (!step.done && title.contains(step.title)) {
                steps->seen << step.title;
                modal->setProperty("qlm-worked", true);
                QPointer<QWidget> guard = modal;
                step.done = step.work(*modal);
                if (guard)
                    guard->setProperty("qlm-worked", false);
                break;
            }
    });
}

void NewCompanyScenario(QMainWindow* window)
{
    const QString folder = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Atelier Morvan"));
    QDir().mkpath(Env("XDG_DOCUMENTS_DIR"));
    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Nouveau groupe de comptes"));
    Check(command != nullptr, "\"Nouveau groupe de comptes…\" of \"Fichier\"");
    if (!command)
        return;
    auto steps = std::make_shared<ModalSteps>();
    bool finEnabled = false;
    steps->steps = {
        {QStringLiteral(""), [&](QWidget& modal) {
             auto* files = qobject_cast<QFileDialog*>(&modal);
             if (!files)
                 return false;
             QAbstractButton* save = TypeSaveName(*files, folder);
             Shot(&modal, QStringLiteral("01-nouvelle-societe"));
             if (save)
                 QTest::mouseClick(save, Qt::LeftButton);
             return save != nullptr;
         }},
        {QStringLiteral("Assistant du Groupe de comptes"), [&](QWidget& a) {
             Shot(&a, QStringLiteral("02-assistant-bienvenue"));
             for (int page = 2; page <= 4; ++page)
                 Click(a, "Suite");
             Pump(300);
             // "Catégories courantes", then "Catégories d'entreprise".
             Check(ClickListRow(a, 1), "the categories page offers two models");
             Pump(200);
             Shot(&a, QStringLiteral("03-assistant-categories"));
             QTimer::singleShot(600, [] {
                 if (QWidget* note = QApplication::activeModalWidget())
                     Click(*note, "OK");
             });
             Click(a, "Ajouter les catégories");
             Pump(800);
             Click(a, "Suite");
             Pump(300);
             Check(ClickListRow(a, 0), "the VAT page offers \"Taux français\"");
             Pump(200);
             QTimer::singleShot(600, [] {
                 if (QWidget* note = QApplication::activeModalWidget())
                     Click(*note, "OK");
             });
             Click(a, "Ajouter les taux de TVA");
             Pump(800);
             const QAbstractButton* fin = ButtonOf(a, "Fin");
             finEnabled = fin && fin->isEnabled();
             Shot(&a, QStringLiteral("04-assistant-taux"));
             Click(a, "Fin");
             return true;
         }},
        {QStringLiteral("Souhaitez-vous créer un premier compte"), [](QWidget& question) {
             Shot(&question, QStringLiteral("05-premier-compte"));
             return Click(question, "Oui");
         }},
        {QStringLiteral("Assistant de création de comptes"), [](QWidget& a) {
             Click(a, "Suite");
             Click(a, "Compte vide");
             Click(a, "Suite");
             for (QLineEdit* line : a.findChildren<QLineEdit*>())
                 if (line->isVisible()) {
                     line->selectAll();
                     Type(line, QStringLiteral("Banque"));
                 }
             Shot(&a, QStringLiteral("06-premier-compte-nom"));
             Click(a, "Suite");
             return true;
         }},
    };
    gKeepModals = true;
    WorkModals(steps);
    command->trigger();
    for (int i = 0; i < 100 && StepsLeft(*steps); ++i)
        Pump(200);
    Pump(1000);
    gKeepModals = false;
    Check(steps->seen.size() == 4, QStringLiteral("the save panel, the assistant, the question and the account's "
                                                  "assistant were shown (%1)")
                                       .arg(steps->seen.join(u';')));
    Check(finEnabled, "\"Fin\" is enabled after the rates were added");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QLMUserPreferences* group = face ? &face->GetGroup() : nullptr;
    Check(group != nullptr, "the new company is open");
    if (!group)
        return;
    Check(group->GetCompteCount() == 1, QStringLiteral("it holds its first account (%1)").arg(group->GetCompteCount()));
    Check(group->GetTauxTVASet()->CountResources() == 8,
          QStringLiteral("it holds the eight French rates (%1)").arg(group->GetTauxTVASet()->CountResources()));
    Shot(window, QStringLiteral("07-societe"));

    // While the account's register shows, "Groupe" > "Clients" > "Liste des clients" chosen with the pointer
    // shows the company's clients.
    const Chosen clients = ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Clients"),
                                                      QStringLiteral("Liste des clients")});
    Pump(800);
    Check(clients == Chosen::kChosen && front->GetDisplayId() == 3031,
          QStringLiteral("\"Liste des clients\" of \"Groupe\" over the register shows the clients (%1)")
              .arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("08-liste-des-clients"));
}

} // namespace

const ProgramScenarios kNewCompanyScenarios{{
    {"premierefacture", NewCompanyScenario},
}};

} // namespace program_test
