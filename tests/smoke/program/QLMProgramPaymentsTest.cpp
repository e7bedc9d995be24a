// Payments and mail: "Régler…" writing a transfer file, the payment notices sent to a loopback SMTP
// server, the balances sent by e-mail.
//   settle  in the register of "Compte courant", its holder, bank and three
//           payees given as its preferences would: three payments selected,
//           "Régler…" of "Édition" with the mouse writes "Virements.xml" beside
//           the company; with a payee's BIC of 7 characters the check's alert
//           names the operation, nothing written or settled
//   notices in the register of "Compte courant", its three payees with e-mail
//           addresses: "Régler…" with "Envoyer un email d'avis de règlement"
//           opens "Envoi d'emails d'avis de règlements"; its "Réglages" opens
//           "Paramètres d'envoi des emails", given the loopback server of
//           QLM_PROGRAM_SMTP_PORT; a subject and "Envoyer" send one message a payee
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteListView.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMMainWindow.h"
#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "records/Operation.h"
#include "records/OperationRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/account/QLMPaymentTestData.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace program_test {
namespace {

// ---- "Régler…" with a transfer file

struct Payee {
    const char* name;
    const char* iban;
    const char* bic;
    const char* libelle;
    double montant;
};

// Names and labels outside the banks' character set, banks of three countries.
constexpr Payee kPayees[] = {
    {"Müller & Weiß SAS", "FR1420041010050500013M02606", "BNPAFRPP", "Facture «Müller» n°12", -1250.4},
    {"Œuvres de D'Artagnan", "DE89370400440532013000", "DEUTDEFF", "Vitraux — acompte", -980.0},
    {"Café du Marché", "BE71096123456769", "GKCCBEBB", "Réception; 40 couverts", -312.75},
};

// The account as a SEPA emitter and an operation to be paid to each payee, as
// its preferences and the entry dialog would leave them; the operations' ids.
std::vector<uint32_t> PrepareTransfers(QLMCompte& compte)
{
    std::vector<uint32_t> ids;
    QLMCompteChangesBracket bracket(compte);
    QLMUserAddress holder{};
    compte.GetAddress(holder);
    holder.SetText(QLMUserAddress::company, std::string_view("Pelvarion SARL"));
    compte.SetAddress(holder);
    compte.SetBanque(QLMTestSEPABanque());
    CPResourceSet* tiers = compte.GetTiersSet();
    for (const Payee& payee : kPayees) {
        UserTiers record;
        InitUserTiers(record);
        QLMSetTestTiersBank(record, payee.iban, payee.bic);
        Str255 name;
        const ResID id = tiers->NewUniqueId();
        tiers->AddResource(id, CPUTF8StringToPString(payee.name, name), &record, int32_t(sizeof record));
        Operation op;
        InitOperationForCompte(op, compte, false);
        op.Set(Operation::date, CPMakeDate(16, 2, 2026));
        op.Set(Operation::mois, int16_t(2));
        Str255 libelle;
        op.SetText(Operation::libelle, CPUTF8StringToPString(payee.libelle, libelle));
        op.Set(Operation::montant, payee.montant);
        op.Set(Operation::status, uint8_t(kOpPrevu));
        op.Set(Operation::tiers, id);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        ids.push_back(position);
    }
    return ids;
}

// The payee's BIC replaced.
void SetPayeeBIC(QLMCompte& compte, const char* name, const char* bic)
{
    CPResourceSet* tiers = compte.GetTiersSet();
    Str255 text;
    const ResID id = tiers->GetIdOfName(CPUTF8StringToPString(name, text));
    UserTiers record;
    tiers->ReadResource(id, &record, int32_t(sizeof record));
    record.SetText(UserTiers::banqueBIC, std::string_view(bic));
    tiers->WriteResource(id, &record, int32_t(sizeof record));
}

// The payees' operations selected by Ctrl-clicks; false when one is not listed.
bool SelectPayments(QLMMainWindowCompteListDisplay& display, QTableView& table)
{
    table.setFocus(Qt::OtherFocusReason);
    table.clearSelection();
    for (const Payee& payee : kPayees) {
        const int32_t line = LineOf(display, payee.libelle, nullptr);
        if (line <= 0)
            return false;
        const QModelIndex index = table.model()->index(line - 1, 1);
        table.scrollTo(index);
        MouseClick(table.viewport(), table.visualRect(index).center(), Qt::ControlModifier);
    }
    return WaitFor([&table] { return table.selectionModel()->selectedRows().size() == int(std::size(kPayees)); },
                   QStringLiteral("the payments selected"));
}

// The payments' lines in the register, once it has read the records changed under it.
void WaitPayeesListed(QMainWindow* window, QLMMainWindowCompteListDisplay& display)
{
    WaitFor([window, &display] {
        if (!RegisterTable(window, display))
            return false;
        for (const Payee& payee : kPayees)
            if (LineOf(display, payee.libelle, nullptr) <= 0)
                return false;
        return true;
    }, QStringLiteral("the payments listed"));
}

// What the settle dialog and the windows it opens showed.
struct SettleSeen {
    bool dialog = false;
    bool chooser = false;
    bool saved = false;
    QString alert;
};

// "Régler…" clicked in the bar's "Édition" menu; the dialog, the kind chooser and the save
// panel are worked from a timer: the reference typed, a transfer file asked for and saved at
// path, then "OK"; after an alert the dialog is cancelled. The dialog and the alert are shot
// under names beginning with shots.
SettleSeen SettleFromMenu(QMainWindow* window, QTableView& table, const QString& reference, const QString& path,
                          const QString& shots)
{
    SettleSeen seen;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A window the scenario does not expect is left after a while.
        if (++ticks > 60) {
            CloseModal(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (QAbstractButton* save = TypeSaveName(*files, path)) {
                seen.saved = true;
                save->click();
            }
            return;
        }
        QAbstractButton* fileBox = ButtonOf(*modal, "Générer un fichier de Télétransmission");
        if (fileBox && !seen.dialog) {
            seen.dialog = true;
            Shot(modal, shots + QStringLiteral("-dialog"));
            if (QLineEdit* number = FieldRightOf(*modal, "No"))
                Type(number, reference);
            fileBox->click();
        } else if (fileBox) {
            const bool done = fileBox->isChecked() && seen.saved;
            QAbstractButton* button = ButtonOf(*modal, done ? "OK" : "Annuler");
            if (button && (done || !seen.alert.isEmpty()))
                button->click();
        } else if (modal->windowTitle() == QStringLiteral("Type de télétransmission")) {
            seen.chooser = true;
            if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                ok->click();
        } else {
            // The check's alert, or a question: kept, then answered.
            if (seen.alert.isEmpty()) {
                seen.alert = LabelsOf(*modal).join(u' ').trimmed();
                Shot(modal, shots + QStringLiteral("-alert"));
            }
            for (const char* answer : {"OK", "Non", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    button->click();
                    break;
                }
        }
    });
    gKeepModals = true;
    timer.start(300);
    ActivateWindow(window);
    table.setFocus(Qt::OtherFocusReason);
    QAction* command = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Régler"));
    QAction* edit = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Édition"))
            edit = bar;
    Check(command && command->isEnabled() && edit, "\"Régler…\" of \"Édition\" is enabled");
    if (command && command->isEnabled() && edit) {
        MouseClick(window->menuBar(), window->menuBar()->actionGeometry(edit).center());
        QMenu* menu = edit->menu();
        MenuShown(menu);
        if (menu->isVisible())
            MouseClick(menu, menu->actionGeometry(command).center());
        // The settle dialog's loop runs inside the click, which a reference typed in it ends.
        WaitFor([&] { return seen.dialog && !QApplication::activeModalWidget(); },
                QStringLiteral("the settle dialog worked and closed"));
        Check(seen.dialog, "a click on \"Régler…\" in the menu opens the settle dialog");
    }
    timer.stop();
    gKeepModals = false;
    return seen;
}

// How many of the operations carry the reference, settled.
int Carrying(QLMCompte& compte, const std::vector<uint32_t>& operations, std::string_view reference)
{
    int count = 0;
    for (uint32_t id : operations) {
        Operation op;
        compte.ReadOperation(id, op);
        count += op.TextView(Operation::noCheque) == reference && op.Get(Operation::status) == kOpEngage;
    }
    return count;
}

// In the register of "Compte courant", once the account sends SEPA transfers: three payments
// selected, "Régler…" of the bar's "Édition" with the mouse, "Générer un fichier de
// Télétransmission", "Virements", the file saved beside the company; then with a payee's BIC of
// 7 characters the check's alert names the operation and nothing is written.
void SettleScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    QLMCompte& compte = display->GetOperationsView().GetCompte();
    const std::vector<uint32_t> payments = PrepareTransfers(compte);
    WaitPayeesListed(window, *display);
    table = RegisterTable(window, *display);
    Check(table && SelectPayments(*display, *table), "the three payments are listed and selected");
    if (!table)
        return;
    const std::string company = QApplication::arguments().last().toStdString();
    const QString folder = QString::fromStdString(company.substr(0, company.rfind('/') + 1));
    const QString good = folder + QStringLiteral("Virements.xml");
    const SettleSeen settled = SettleFromMenu(window, *table, QStringLiteral("VIR-001"), good, QStringLiteral("settle"));
    Check(settled.chooser && settled.saved && settled.alert.isEmpty(),
          QStringLiteral("the kind chooser and the save panel, no alert (%1)").arg(settled.alert));
    Check(QFile::exists(good), QStringLiteral("\"%1\" is written").arg(good));
    const int carried = Carrying(compte, payments, "VIR-001");
    Check(carried == 3, QStringLiteral("the three payments carry the reference \"VIR-001\" (%1)").arg(carried));

    SetPayeeBIC(compte, kPayees[1].name, "DEUTDEF");
    const QString bad = folder + QStringLiteral("Virements BIC.xml");
    Check(SelectPayments(*display, *table), "the three payments selected again");
    const SettleSeen refused = SettleFromMenu(window, *table, QStringLiteral("VIR-002"), bad, QStringLiteral("settle-bad-bic"));
    const QString expected = QStringLiteral("L'opération 'Vitraux — acompte' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !");
    Check(refused.alert == expected, QStringLiteral("a BIC of 7 characters: \"%1\" (%2)").arg(expected, refused.alert));
    Check(!refused.saved && !QFile::exists(bad), "no save panel, no file");
    const int kept = Carrying(compte, payments, "VIR-001");
    Check(kept == 3, QStringLiteral("nothing is settled again (%1 of 3 keep \"VIR-001\")").arg(kept));
}

// The payee's name and e-mail address, as the third party's record keeps them.
void SetPayeeMail(QLMCompte& compte, const char* name, const char* prenom, const char* nom, const char* email)
{
    CPResourceSet* tiers = compte.GetTiersSet();
    Str255 text;
    const ResID id = tiers->GetIdOfName(CPUTF8StringToPString(name, text));
    UserTiers record;
    tiers->ReadResource(id, &record, int32_t(sizeof record));
    record.SetText(UserTiers::prenom, std::string_view(prenom));
    record.SetText(UserTiers::nom, std::string_view(nom));
    record.SetText(UserTiers::email, std::string_view(email));
    tiers->WriteResource(id, &record, int32_t(sizeof record));
}

// "Régler…" with the notices' box ticked; the compose dialog, its "Réglages" and the alert
// after sending are worked from a timer.
void NoticesScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    QLMCompte& compte = display->GetOperationsView().GetCompte();
    PrepareTransfers(compte);
    SetPayeeMail(compte, kPayees[0].name, "Jean", "Dupont", "jean@example.test");
    SetPayeeMail(compte, kPayees[1].name, "", "", "oeuvres@example.test");
    SetPayeeMail(compte, kPayees[2].name, "", "Marché", "cafe@example.test");
    WaitPayeesListed(window, *display);
    table = RegisterTable(window, *display);
    Check(table && SelectPayments(*display, *table), "the three payments are listed and selected");
    if (!table)
        return;
    const QString port = QString::fromLocal8Bit(qgetenv("QLM_PROGRAM_SMTP_PORT"));
    bool settle = false, compose = false, settings = false, sent = false;
    QString alert;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (++ticks > 80) {
            CloseModal(modal);
            return;
        }
        const QString title = modal->windowTitle();
        if (QAbstractButton* box = ButtonOf(*modal, "Envoyer un email d'avis de règlement")) {
            if (!settle) {
                settle = true;
                if (!box->isChecked())
                    box->click();
                if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                    ok->click();
            }
        } else if (title == QStringLiteral("Paramètres d'envoi des emails")) {
            settings = true;
            Shot(modal, QStringLiteral("notices-settings"));
            QLineEdit* server = FieldRightOf(*modal, "Serveur SMTP");
            QAbstractButton* byDefault = ButtonOf(*modal, "Port par défaut");
            if (byDefault && byDefault->isChecked())
                byDefault->click();
            QLineEdit* number = FieldRightOf(*modal, "Port");
            if (server)
                Type(server, QStringLiteral("127.0.0.1"));
            if (number)
                Type(number, port);
            if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                ok->click();
        } else if (title == QStringLiteral("Envoi d'emails d'avis de règlements")) {
            if (!compose) {
                compose = true;
                Shot(modal, QStringLiteral("notices-compose"));
            }
            if (!settings) {
                if (QAbstractButton* button = ButtonOf(*modal, "Réglages"))
                    button->click();
                return;
            }
            QLineEdit* from = FieldRightOf(*modal, "Expéditeur");
            QLineEdit* subject = FieldRightOf(*modal, "Sujet");
            QAbstractButton* send = ButtonOf(*modal, "Envoyer");
            if (from && subject && send && !sent) {
                Type(from, QStringLiteral("compta@pelvarion.test"));
                Type(subject, QStringLiteral("Avis de règlement"));
                sent = true;
                // After this tick: the sending ends in an alert this timer answers.
                QTimer::singleShot(0, send, &QAbstractButton::click);
            }
        } else {
            if (alert.isEmpty())
                alert = LabelsOf(*modal).join(u' ').trimmed();
            for (const char* answer : {"OK", "Non", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    button->click();
                    break;
                }
        }
    });
    gKeepModals = true;
    timer.start(300);
    ActivateWindow(window);
    table->setFocus(Qt::OtherFocusReason);
    QAction* command = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Régler"));
    QAction* edit = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Édition"))
            edit = bar;
    Check(command && command->isEnabled() && edit, "\"Régler…\" of \"Édition\" is enabled");
    if (command && command->isEnabled() && edit) {
        MouseClick(window->menuBar(), window->menuBar()->actionGeometry(edit).center());
        QMenu* menu = edit->menu();
        MenuShown(menu);
        if (menu->isVisible())
            MouseClick(menu, menu->actionGeometry(command).center());
    }
    WaitFor([&] { return sent && !QApplication::activeModalWidget(); }, QStringLiteral("the notices sent and their windows closed"));
    timer.stop();
    gKeepModals = false;
    Check(settle, "the settle dialog with \"Envoyer un email d'avis de règlement\"");
    Check(compose, "\"Envoi d'emails d'avis de règlements\" opens");
    Check(settings, "its \"Réglages\" opens \"Paramètres d'envoi des emails\"");
    Check(sent, "\"Envoyer\" is clicked");
    Check(alert == QStringLiteral("3 mails envoyés."), QStringLiteral("the sent count: \"%1\"").arg(alert));
}

// "Rudavar" ▸ "Envoyer les soldes…" of "Liste des comptes", twice: the
// assistant's first page, the balances by e-mail to the loopback server
// (QLM_PROGRAM_SMTP_PORT), then a to-do of the group's calendar file.
void SendSoldesScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    const QString port = QString::fromLocal8Bit(qgetenv("QLM_PROGRAM_SMTP_PORT"));
    // The settings give the port; the assistant's page gives the server.
    Str255 none = {0};
    gGlobalPreferences->SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x09" "127.0.0.1"), port.toInt(), false,
                                        none, "");
    const struct {
        const char* route;
        const char* shot;
        const char* done;
    } runs[] = {{"Envoi par email", "sendsoldes-mail", "L'email a été envoyé avec succès."},
                {"Envoi par une tâche du calendrier (iCal)", "sendsoldes-calendar",
                 "Le calendrier a été mis à jour avec succès."}};
    for (const auto& run : runs) {
        QString title, said;
        int step = 0;
        QTimer timer;
        int ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (++ticks > 60) {
                CloseModal(modal);
                return;
            }
            title = modal->windowTitle();
            const QString texts = LabelsOf(*modal).join(u' ');
            // The step moves first: the click runs the sending and shows the next page.
            const auto next = [modal] {
                QAbstractButton* button = ButtonOf(*modal, "Suite");
                if (button && button->isEnabled())
                    button->click();
                return button && button->isEnabled();
            };
            if (step == 0 && texts.contains(QStringLiteral("Quel moyen souhaitez-vous utiliser"))) {
                // The first run shows the page as a new group opens it.
                if (&run == &runs[0])
                    Shot(modal, QStringLiteral("sendsoldes-first-page"));
                if (QAbstractButton* radio = ButtonOf(*modal, run.route))
                    radio->click();
                step = 1;
                next();
            } else if (step == 1 && texts.contains(QStringLiteral("Adresse email"))) {
                QLineEdit* address = FieldRightOf(*modal, "Adresse email");
                QLineEdit* server = FieldRightOf(*modal, "Serveur SMTP");
                if (address && server && address->text().isEmpty()) {
                    Type(address, QStringLiteral("Pelvarion <compta@pelvarion.test>"));
                    Type(server, QStringLiteral("127.0.0.1"));
                }
                next();
            } else if (step == 1 && texts.contains(QStringLiteral("Vous pouvez"))) {
                said = texts;
                Shot(modal, QString::fromUtf8(run.shot));
                // The calendar's task updated on its own when the company closes.
                if (QAbstractButton* automatic = ButtonOf(*modal, "Mise à jour automatique du calendrier"))
                    if (!automatic->isChecked())
                        automatic->click();
                step = 2;
                next();
            }
        });
        timer.start(300);
        QAction* command = EnabledMenuItem(window, QStringLiteral("Rudavar"), QStringLiteral("Envoyer les soldes"));
        gKeepModals = true;
        if (command)
            command->trigger();
        WaitFor([&] { return step == 2 && !QApplication::activeModalWidget(); },
                QStringLiteral("\"%1\" worked to its end").arg(QString::fromUtf8(run.route)));
        timer.stop();
        gKeepModals = false;
        Check(title == QStringLiteral("Envoyer les soldes"),
              QStringLiteral("the command opens \"Envoyer les soldes\" (%1)").arg(title));
        Check(step == 2 && said.contains(QString::fromUtf8(run.done)),
              QStringLiteral("%1: \"%2\" (%3)").arg(QString::fromUtf8(run.route), QString::fromUtf8(run.done), said));
    }
    // The task as the assistant left it, for the step to compare with what the closing writes a second later.
    QLMUserSendSoldesPrefs prefs;
    InitQLMUserSendSoldesPrefs(prefs);
    if (gUserPreferences)
        gUserPreferences->GetSendSoldesPrefs(prefs);
    Check(prefs.Get(QLMUserSendSoldesPrefs::taskUpdateAuto) == 1,
          "the calendar's automatic update is ticked and kept");
    CPFileSpec file;
    if (gUserPreferences)
        gUserPreferences->GetFileSpec(file);
    const QString ics = QString::fromStdString(CPFileSpecToUTF8Path(file) + ".ics");
    QFile::remove(ics + QStringLiteral(".avant"));
    Check(QFile::copy(ics, ics + QStringLiteral(".avant")), QStringLiteral("the calendar file is there (%1)").arg(ics));
    // The calendar's stamps count whole seconds: the closing writes the task in a later second than the assistant,
    // which wrote it before the copy. The clock's, not the file's date: a shifted clock leaves file dates unshifted.
    const qint64 copied = QDateTime::currentSecsSinceEpoch();
    WaitFor([copied] { return QDateTime::currentSecsSinceEpoch() > copied; },
            QStringLiteral("the second after the assistant wrote the task"));
}

// The e-mail's automatic sending, its date come (yesterday, every 7 days): quitting sends it, and the
// next start finds the date moved on past today (AutoSoldesNextScenario).
void AutoSoldesMailScenario(QMainWindow*)
{
    const QString port = QString::fromLocal8Bit(qgetenv("QLM_PROGRAM_SMTP_PORT"));
    Str255 none = {0};
    gGlobalPreferences->SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x09" "127.0.0.1"), port.toInt(), false,
                                        none, "");
    Check(gUserPreferences != nullptr, "the company is open");
    if (!gUserPreferences)
        return;
    QLMUserSendSoldesPrefs prefs;
    InitQLMUserSendSoldesPrefs(prefs);
    gUserPreferences->GetSendSoldesPrefs(prefs);
    prefs.Set(QLMUserSendSoldesPrefs::sendMethod, 1);
    prefs.SetText(QLMUserSendSoldesPrefs::email, std::string_view("Pelvarion <compta@pelvarion.test>"));
    prefs.SetText(QLMUserSendSoldesPrefs::emailSMTP, std::string_view("127.0.0.1"));
    prefs.Set(QLMUserSendSoldesPrefs::emailAuto, 1);
    prefs.Set(QLMUserSendSoldesPrefs::emailNextDate, CPGetCurrentDate() - 86400);
    prefs.Set(QLMUserSendSoldesPrefs::emailDelay, 7);
    gUserPreferences->SetSendSoldesPrefs(prefs);
}

void AutoSoldesNextScenario(QMainWindow*)
{
    QLMUserSendSoldesPrefs prefs;
    InitQLMUserSendSoldesPrefs(prefs);
    if (gUserPreferences)
        gUserPreferences->GetSendSoldesPrefs(prefs);
    const CPDate now = CPGetCurrentDate();
    const CPDate next = prefs.Get(QLMUserSendSoldesPrefs::emailNextDate);
    Check(prefs.Get(QLMUserSendSoldesPrefs::emailAuto) == 1 && next > now && next <= now + 6 * 86400 + 60,
          QStringLiteral("the e-mail's next date moved on by its 7 days past today (%1 s from now)")
              .arg(qint64(next) - qint64(now)));
}

} // namespace

const ProgramScenarios kPaymentsScenarios{{
    {"settle", SettleScenario},
    {"notices", NoticesScenario},
    {"sendsoldes", SendSoldesScenario},
    {"autosoldesmail", AutoSoldesMailScenario},
    {"autosoldesnext", AutoSoldesNextScenario},
}};

} // namespace program_test
