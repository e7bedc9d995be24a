// What the scenarios do on the example company "Pelvarion" that more than one family needs: its
// documents list, the register of "Compte courant", the group after it, its accounts, operations and
// VAT rates as its dialogs would leave them.
#pragma once

#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTableView>
#include <QTreeView>
#include <QWidgetList>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace program_test {

// Headers (the group's entry) show their titles in capitals: cs says how to compare.
bool ClickDocument(QMainWindow* window, const char* name, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whether the documents list has a row of that name.
bool ListsDocument(QMainWindow* window, const char* name);

// The register's table: the visible table with as many rows as the list.
QTableView* RegisterTable(QMainWindow* window, QLMMainWindowCompteListDisplay& display);

// The line of the register whose label reads that text, 0 when none.
int32_t LineOf(QLMMainWindowCompteListDisplay& display, const char* label, QString* amount);

// The group of the front window once "Compte courant" is clicked; null without one.
QLMUserPreferences* GroupAfterCompteCourant(QMainWindow* window);

// "Compte courant" clicked and open in its group, which goes to group; null (said) when it is not.
QLMCompte* OpenCompteCourant(QMainWindow* window, QLMUserPreferences*& group);

// The register of "Compte courant", shown; null when it is not.
QLMMainWindowCompteListDisplay* ShowCompteCourant(QMainWindow* window);

// The group selected after "Compte courant", then the row of "Activité" clicked: the front window showing that
// display, or null.
QLMMainWindow* ShowActivityRow(QMainWindow* window, const char* row, int16_t displayId, QTreeView*& displays);

// The example group selected in the documents list: its main window and its displays' tree; false when one lacks.
bool SelectExampleGroup(QMainWindow* window, QLMMainWindow*& front, QTreeView*& displays);

// A VAT rate of the sales box, as its dialog adds it; its id.
ResID AddVATRate(CPResourceSet& set, const char* name, double taux);

// "Facture 2026-001" of the example at the account's rate with 200 of VAT, as its entry dialog leaves it;
// its date, 0 when the account lacks it.
CPDate GiveTheSaleItsRate(QLMCompte& compte, ResID rate);

// An invoice of today, as its editor would store it (stage 3, no client, no lines): its reference.
uint32_t StoreTodaysInvoice(QLMUserPreferences& group, std::string_view numero, std::string_view libelle, double ht,
                            double ttc);

// The group's open account of that name, or null.
QLMCompte* OpenGroupCompte(QLMUserPreferences& group, const char* wanted);

// "Compte courant" made a securities account holding 10 of a security at 50,00, its opening balance
// 500,00 and its price 50,00, as the account's and the security's dialogs leave them; the account, or
// null, said.
QLMCompte* GiveCompteCourantASecurity(QLMUserPreferences& group, const char* name);

// An operation of the month of its date added to the account; mark sets its deal or third party.
void AddGroupOperation(QLMCompte& compte, CPDate date, const char* libelle, double montant, uint8_t status,
                       const std::function<void(Operation&)>& mark);

// The register of "Compte courant" shown and its question on the reconciliation dates asked, as a user brings it:
// "Facture 2026-002" chosen, "Édition" > "Pointer…" confirmed, "Annuler Pointer", "Pointer…" again. The register,
// or null when it does not ask.
QLMMainWindowCompteListDisplay* AskToAdjustPointage(QMainWindow* window);

// The example group selected after "Compte courant", on "Liste des comptes"; null when it is not shown.
QLMMainWindowGroupeRudavarDisplay* ShowRudavar(QMainWindow* window);

// The row under its header clicked in "Affichages": whether the display shown is the one wanted, said.
bool Shows(QMainWindow* window, const char* row, const char* header, int16_t display);

// The group's "Devis / BL / Factures", from wherever the window is.
bool ShowsInvoices(QMainWindow* window);

// The invoices shown and their last document chosen with the pointer: the documents' commands need one. The
// example company has none: one is stored first.
bool ShowsInvoicesWithOneChosen(QMainWindow* window);

// One record for each of the group's choosers: a client, a supplier, a partner, a deal, an allocation.
void AddChooserRecords(QLMUserPreferences& group);

// A second currency of the group: "Dollar" ("USD", "$"), 2 to the euro.
void AddDollar(QLMUserPreferences& group);

// The group's budget item "Loyer", added when the example company lacks it; 0 without the group's list.
ResID BudgetItemLoyer(QLMUserPreferences& group);

// The rows of an outline a user can choose, each with its header's text (empty at the top).
QList<std::pair<QString, QString>> ChoosableRows(QTreeView& tree);

// Every display of every document of the company, each "document > row" that wanted() takes: its row of
// "Affichages" clicked, then shown(name, the windows shown before the click). Answers how many were shown.
int ForEveryDisplay(QMainWindow* window, const std::function<bool(const QString&)>& wanted,
                    const std::function<void(const QString&, const QWidgetList&)>& shown);

// A rate of that name at 20 % added to the group of that document, as an operation's rate typed leaves it, numbered 445710 in
// the group's "Taux de TVA" and "Non" answered to carrying it into the accounts: the rate holds its number, the list
// and the menu bar stay as they were, said; the window shot under that name.
void NumberRateAnswerNon(QMainWindow* window, const char* document, const char* typedRate, const QString& shot);

// The settings list of that row of the outline, shown as that display; said when it is not.
template <class Display>
Display* ShowSetting(QMainWindow* window, const char* row, int16_t displayId)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    const bool shown = front && displays && ClickRow(*displays, row) && front->GetDisplayId() == displayId;
    auto* display = shown ? dynamic_cast<Display*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, QStringLiteral("\"%1\" shows display %2").arg(QString::fromUtf8(row)).arg(displayId));
    return display;
}

} // namespace program_test
