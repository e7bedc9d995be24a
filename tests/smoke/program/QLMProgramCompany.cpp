/*
 * Brings the sample company of the program tests into known states, by clicking its documents and
 * displays and by writing records straight into the resource sets of the group or of an account.
 * The path is the same in nearly every helper: a row of the "Groupes & Rudavar" tree selects a
 * document, "Affichages" then lists that document's displays, and QLMMainWindow::GetFrontWindow
 * gives the display object behind the widgets. Check reports a failed step without ending the
 * helper, so null, false or 0 comes back as well and the caller must test it. Helpers that let
 * dialogs open set gKeepModals for that time and clear it before they return.
 */
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramKeys.h"

#include "account/list/QLMCompteListView.h"
#include "app/QLMContainerFaces.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "records/CategorieRecords.h"
#include "records/FactureHeaderRecords.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "ui/lists/CPListHeader.h"
#include "ui/platform/CocoaHierarchicViewController.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <string>

namespace program_test {

// Takes the first row whose text equals the name, compared as UTF-8. True means that the row was
// found and clicked; false means that the tree or the row is absent, and nothing was clicked.
bool ClickDocument(QMainWindow* window, const char* name, Qt::CaseSensitivity cs)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    if (!documents)
        return false;
    for (const QModelIndex& index : Rows(*documents->model()))
        if (index.data().toString().compare(QString::fromUtf8(name), cs) == 0) {
            ClickIndex(*documents, index, QStringLiteral("the document \"%1\" selected").arg(QString::fromUtf8(name)));
            return true;
        }
    return false;
}

// Only looks, so the selection stays as it is. The comparison is exact, case included, unlike a
// ClickDocument call given Qt::CaseInsensitive.
bool ListsDocument(QMainWindow* window, const char* name)
{
    if (QTreeView* documents = Tree(window, "Groupes & Rudavar"))
        for (const QModelIndex& index : Rows(*documents->model()))
            if (index.data().toString() == QString::fromUtf8(name))
                return true;
    return false;
}

// The widget is recognised by its row count alone: the first visible table with as many rows as
// the display counts. The display must therefore be the one on screen, its rows already in the
// table. Null when no table agrees.
QTableView* RegisterTable(QMainWindow* window, QLMMainWindowCompteListDisplay& display)
{
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == display.CountRows())
            return table;
    return nullptr;
}

// Returns the 1-based line of the first operation whose "Libellé" is the label, or 0 when there is
// none. The amount is the cell's text as the list formats it, not a number, and it is written only
// when a line is found; pass null to do without it.
int32_t LineOf(QLMMainWindowCompteListDisplay& display, const char* label, QString* amount)
{
    QLMCompteListView& list = display.GetOperationsView();
    CPListHeader& header = list.GetHeader();
    CPListHeaderColumnID libelle = 0, montant = 0;
    // Columns are found by title and then used by id, so the search does not depend on the order
    // in which the register shows them. Positions in the header start at 1.
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        const std::string text = CPPStringToUTF8String(title);
        if (text == "Libellé")
            libelle = header.GetColumnId(position);
        else if (text == "Montant")
            montant = header.GetColumnId(position);
    }
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        Str255 text;
        list.PrepareLine(line);
        list.GetCellText(line, libelle, text);
        if (CPPStringToUTF8String(text) == label) {
            if (amount) {
                list.GetCellText(line, montant, text);
                *amount = QString::fromStdString(CPPStringToUTF8String(text));
            }
            return line;
        }
    }
    return 0;
}

// Reaches the group through the container of the front window, once the click on the account has
// put that container there. The result belongs to the program; null when the front window holds no
// group face.
QLMUserPreferences* GroupAfterCompteCourant(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    return face ? &face->GetGroup() : nullptr;
}

// The group parameter is set even when the account is not found, so a caller can get null back and
// still have a usable group.
QLMCompte* OpenCompteCourant(QMainWindow* window, QLMUserPreferences*& group)
{
    group = GroupAfterCompteCourant(window);
    QLMCompte* courant = group ? OpenGroupCompte(*group, "Compte courant") : nullptr;
    Check(courant, "\"Compte courant\" is open");
    return courant;
}

// Null unless the front display really is a register: the click alone proves nothing about what
// the account shows, hence the cast and the second Check.
QLMMainWindowCompteListDisplay* ShowCompteCourant(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    return display;
}

// Selects the account first so that choosing the group is a real change of document, whatever was
// in front before. The row is looked for under the "Activité" heading. The displays parameter is
// filled even when null is returned, and may itself be null.
QLMMainWindow* ShowActivityRow(QMainWindow* window, const char* row, int16_t displayId, QTreeView*& displays)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = displays && front && ClickRow(*displays, row, "Activité") && front->GetDisplayId() == displayId;
    Check(shown, QStringLiteral("\"%1\" shows display %2 (%3)")
                     .arg(QString::fromUtf8(row))
                     .arg(displayId)
                     .arg(front ? front->GetDisplayId() : 0));
    return shown ? front : nullptr;
}

// Fills both parameters before testing them, so after false either one may still be null.
bool SelectExampleGroup(QMainWindow* window, QLMMainWindow*& front, QTreeView*& displays)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    front = QLMMainWindow::GetFrontWindow();
    displays = Tree(window, "Affichages");
    Check(front && displays, "the group's displays list");
    return front && displays;
}

// The rate is a percentage as typed: NumberRateAnswerNon passes 20 for "TVA 20". The record is
// stored under a fresh id, so calling twice with one name makes two rates; the id returned is what
// tells them apart.
ResID AddVATRate(CPResourceSet& set, const char* name, double taux)
{
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, taux);
    rate.Set(TauxTVA::affectation, uint8_t(1));
    Str255 text;
    const ResID id = set.NewUniqueId();
    set.AddResource(id, CPUTF8StringToPString(name, text), &rate, int32_t(sizeof rate));
    return id;
}

// Gives the rate and a tax of 200 to every operation labelled "Facture 2026-001" and returns the
// date of the last one changed, or 0 when none has that label.
CPDate GiveTheSaleItsRate(QLMCompte& compte, ResID rate)
{
    CPDate sold = 0;
    for (int32_t index = 1; index <= int32_t(compte.GetOperationCount()); ++index) {
        Operation op;
        // GetOperationAt takes the index and fills in the position, and ChangeOperation wants that
        // position: the two numbers must not be swapped. The label is read only once the operation
        // has been read, and is converted from Mac Roman before it is compared.
        uint32_t position = 0;
        if (!compte.GetOperationAt(index, op, position) ||
            CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)) != "Facture 2026-001")
            continue;
        op.Set(Operation::tva, rate);
        op.Set(Operation::montantTva, 200.0);
        compte.ChangeOperation(position, op);
        sold = op.Get(Operation::date);
    }
    return sold;
}

// Searches only the accounts already open: a position for which FindOpenCompte gives no account is
// passed over. Null can thus mean closed as well as absent.
QLMCompte* OpenGroupCompte(QLMUserPreferences& group, const char* wanted)
{
    for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
        QLMCompte* compte = nullptr;
        Str255 name;
        if (!group.FindOpenCompte(position, compte, false) || !compte)
            continue;
        compte->GetName(name);
        if (CPPStringToUTF8String(name) == wanted)
            return compte;
    }
    return nullptr;
}

QLMCompte* GiveCompteCourantASecurity(QLMUserPreferences& group, const char* name)
{
    QLMCompte* compte = OpenGroupCompte(group, "Compte courant");
    // OpenGroupCompte gives the account but not its position, which the group's record needs, so
    // the position is found again by comparing pointers. The group's record and the account itself
    // (SetTitres below) are both marked as having securities.
    for (int16_t position = 1; compte && position <= group.GetCompteCount(); ++position) {
        QLMCompte* open = nullptr;
        if (group.FindOpenCompte(position, open, false) && open == compte) {
            UserCompte record;
            group.ReadCompteRecord(position, record);
            record.Set(UserCompte::titres, uint8_t(1));
            group.WriteCompteRecord(position, record);
        }
    }
    Check(compte != nullptr, "\"Compte courant\" is open");
    if (!compte)
        return nullptr;
    compte->SetTitres(true, true);
    CPResourceSet* set = compte->GetTitresSet();
    Check(set != nullptr, "its securities");
    if (!set)
        return nullptr;
    // The figures agree with one another: 10 units at an average price of 50 make the opening
    // balance of 500, and the selling price is 50 too, so the holding starts with neither gain nor
    // loss.
    Titre titre;
    InitTitre(titre);
    titre.Set(Titre::initialQuantity, 10.0);
    titre.Set(Titre::initialSolde, 500.0);
    titre.Set(Titre::initialPAMP, 50.0);
    titre.Set(Titre::coursVente, 50.0);
    titre.SetText(Titre::codeISIN, std::string_view("FR0000120271"));
    Str255 text;
    set->AddResource(set->NewUniqueId(), CPUTF8StringToPString(name, text), &titre, int32_t(sizeof titre));
    return compte;
}

// The mark function runs after the common fields are set and before the operation is added, so it
// can add to them or replace them. It must hold a callable: an empty std::function throws when
// called.
void AddGroupOperation(QLMCompte& compte, CPDate date, const char* libelle, double montant, uint8_t status,
                       const std::function<void(Operation&)>& mark)
{
    // The bracket lives until the end of the function, so the operation is added while it is open
    // and it closes only afterwards.
    QLMCompteChangesBracket bracket(compte);
    Operation op;
    InitOperationForCompte(op, compte, false);
    op.Set(Operation::date, date);
    // The month is derived from the date here; a mark function that changes the date has to set
    // the month again.
    op.Set(Operation::mois, CPGetMonth(date));
    Str255 text;
    op.SetText(Operation::libelle, CPUTF8StringToPString(libelle, text));
    op.Set(Operation::montant, montant);
    op.Set(Operation::status, status);
    mark(op);
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
}

// Goes by way of the account for the same reason as ShowActivityRow. The pointer depends only on
// the type of the display; the number 1001 is checked but does not turn the result into null.
QLMMainWindowGroupeRudavarDisplay* ShowRudavar(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
    Check(display && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    return display;
}

// Both totals are stored as given and nothing is computed between them: the caller chooses a pair
// that agrees, such as 100 before tax and 120 with it. The date is the day of the run, so tests
// must not expect a fixed one.
uint32_t StoreTodaysInvoice(QLMUserPreferences& group, std::string_view numero, std::string_view libelle, double ht,
                            double ttc)
{
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::numero, numero);
    invoice.header.SetText(FactureHeader::libelle, libelle);
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    invoice.header.Set(FactureHeader::total_ht, ht);
    invoice.header.Set(FactureHeader::total_ttc, ttc);
    uint32_t reference = 0;
    group.StoreNewFacture(invoice, reference, false);
    return reference;
}

// Gives the record choosers something to list: three third parties of types 1, 2 and 5, a project
// and an allocation. A set the group lacks is skipped silently. Each call adds the records again
// under new ids, so call it once per scenario.
void AddChooserRecords(QLMUserPreferences& group)
{
    Str255 name;
    for (const auto& [kind, tiersName] : {std::pair{1, "Client Lumen"}, {2, "Fournisseur Orme"}, {5, "Associé Vidal"}}) {
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.Set(UserTiers::type, uint8_t(kind));
        if (CPResourceSet* set = group.GetTiersSet())
            set->AddResource(set->NewUniqueId(), CPUTF8StringToPString(tiersName, name), &tiers, int32_t(sizeof tiers));
    }
    UserAffaire affaire;
    InitUserAffaire(affaire);
    if (CPResourceSet* set = group.GetAffairesSet())
        set->AddResource(set->NewUniqueId(), CPUTF8StringToPString("Chantier Nord", name), &affaire,
                         int32_t(sizeof affaire));
    Affectation affectation;
    affectation.Clear();
    if (CPResourceSet* set = group.GetAffectationsSet())
        set->AddResource(set->NewUniqueId(), CPUTF8StringToPString("Atelier", name), &affectation,
                         int32_t(sizeof affectation));
}

// Works on whatever document is selected, since "Affichages" lists the displays of that one;
// select the document first, as ShowsInvoices does. Without a front window the number reported is
// 0.
bool Shows(QMainWindow* window, const char* row, const char* header, int16_t display)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool clicked = displays && front && ClickRow(*displays, row, header);
    const int16_t shown = front ? front->GetDisplayId() : 0;
    Check(clicked && shown == display,
          QStringLiteral("\"%1\" shows %2 (%3)").arg(QString::fromUtf8(row)).arg(display).arg(shown));
    return clicked && shown == display;
}

bool ShowsInvoices(QMainWindow* window)
{
    return ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
           Shows(window, "Devis / BL / Factures", "Facturation", 3011);
}

// True only when a row is selected at the end. An empty list is first given an invoice dated
// today, so the caller needs no invoice of its own.
bool ShowsInvoicesWithOneChosen(QMainWindow* window)
{
    if (!ShowsInvoices(window))
        return false;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    if (!display)
        return false;
    if (display->CountRows() == 0) {
        StoreTodaysInvoice(display->QLMUserFactures::GetGroup(), "F26120099", "Entretien annuel", 100.0, 120.0);
        display->ShowAll();
        // The table is searched for only after the new invoice is counted; otherwise the list
        // could still be empty below and the function would give up.
        WaitFor([display] { return display->CountRows() > 0; }, QStringLiteral("the stored invoice listed"));
    }
    // Several tables can be visible at once, so the one with the most rows is taken as the list:
    // of tables with 3 and 12 rows, the second. On a tie the first one found stays.
    QTableView* list = nullptr;
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() &&
            (!list || table->model()->rowCount() > list->model()->rowCount()))
            list = table;
    if (!list || list->model()->rowCount() == 0)
        return false;
    // Scrolling comes before visualRect: the click goes to a point of the viewport, and a row
    // scrolled out of sight has its centre outside it.
    const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
    list->scrollTo(last);
    const bool clicked = PointerClick(list->viewport(), list->visualRect(last).center());
    WaitFor([list] { return list->selectionModel() && list->selectionModel()->hasSelection(); },
            QStringLiteral("the last document chosen"));
    return clicked && list->selectionModel() && list->selectionModel()->hasSelection();
}

namespace {
// An item of "Édition" chosen with the pointer, the dialog it opens confirmed.
void ChooseConfirmed(QMainWindow* window, const char* item)
{
    gKeepModals = true;
    // The handler is in place before the item is chosen, so it is there when the dialog opens.
    NextModal dialog([](QWidget& modal) { ClickQueued(modal, "OK"); });
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Édition"), QString::fromUtf8(item)});
    Check(chosen == Chosen::kChosen, QStringLiteral("\"Édition\" > \"%1\" chosen").arg(QString::fromUtf8(item)));
    // Waits only when the item was really chosen; otherwise no dialog is coming to wait for.
    if (chosen == Chosen::kChosen)
        dialog.Wait(QStringLiteral("the dialog of \"%1\"").arg(QString::fromUtf8(item)));
    WaitNoModal(QStringLiteral("the dialog closed"));
    gKeepModals = false;
}
} // namespace

// Reconciles "Facture 2026-002", undoes it, then reconciles it again, and returns the register
// while it still shows its question. The question is a message of the front window, not a modal
// dialog, and it is left unanswered for the caller.
QLMMainWindowCompteListDisplay* AskToAdjustPointage(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    const int32_t line = display ? LineOf(*display, "Facture 2026-002", nullptr) : 0;
    Check(table && line > 0, "the register lists \"Facture 2026-002\"");
    if (!table || line <= 0)
        return nullptr;
    table->scrollTo(table->model()->index(line - 1, 0));
    PointerClick(table->viewport(), table->visualRect(table->model()->index(line - 1, 0)).center());
    ChooseConfirmed(window, "Pointer…");
    Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Annuler Pointer")}) == Chosen::kChosen,
          "\"Édition\" > \"Annuler Pointer\" chosen");
    ChooseConfirmed(window, "Pointer…");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool asks = WaitFor([front] { return front && front->HasMessage() && front->GetMessageKind() == 1; },
                              QStringLiteral("the question on the reconciliation dates"));
    Check(asks, "the register asks to adjust its reconciliation dates");
    return asks ? display : nullptr;
}

// Names the currency twice, for two uses: "USD" is the name of the resource, "Dollar" the currency
// name inside the record. With a rate of 2 over a base of 1, the ratio is a round number that is
// easy to follow in a test.
void AddDollar(QLMUserPreferences& group)
{
    Devise dollar;
    InitDevise(dollar);
    dollar.Set(Devise::taux, 2.0);
    dollar.Set(Devise::base, 1.0);
    Str255 text;
    dollar.SetText(Devise::monnaie, CPPStringView(CPUTF8StringToPString("Dollar", text)));
    dollar.SetText(Devise::symbol, CPPStringView(CPUTF8StringToPString("$", text)));
    if (CPResourceSet* devises = group.GetDevisesSet())
        devises->AddResource(devises->NewUniqueId(), CPUTF8StringToPString("USD", text), &dollar, int32_t(sizeof dollar));
}

// Can be called repeatedly: the item is added only when the name is missing, and the id is looked
// up by name in both cases. Returns 0 when the group has no set of budget items.
ResID BudgetItemLoyer(QLMUserPreferences& group)
{
    CPResourceSet* postes = group.GetPostesSet();
    Str255 name;
    CPUTF8StringToPString("Loyer", name);
    if (postes && !postes->HasNamedResource(name)) {
        Poste header;
        InitPoste(header);
        postes->AddResource(postes->NewUniqueId(), name, &header, int32_t(sizeof(header)));
    }
    return postes ? postes->GetIdOfName(name) : ResID(0);
}

// Pairs each choosable row with the text of its parent, because the same row name may stand under
// several headings. A top-level row has an invalid parent, whose text is empty. The pairs hold
// strings, not model indexes, so they outlive a rebuilt tree.
QList<std::pair<QString, QString>> ChoosableRows(QTreeView& tree)
{
    QList<std::pair<QString, QString>> rows;
    for (const QModelIndex& index : Rows(*tree.model()))
        if (index.data(kCocoaHierarchicChoosableRole).toBool())
            rows << std::pair{index.data().toString(), index.parent().data().toString()};
    return rows;
}

// Calls shown for each display whose name, such as "Compte courant > Liste des opérations", is
// accepted by wanted, and returns the number of those calls. The names are gathered before the
// first click, since clicking changes the selection and can change the trees.
int ForEveryDisplay(QMainWindow* window, const std::function<bool(const QString&)>& wanted,
                    const std::function<void(const QString&, const QWidgetList&)>& shown)
{
    int opened = 0;
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    if (!documents) {
        Check(false, "the company's documents are listed");
        return 0;
    }
    QStringList names;
    for (const QModelIndex& index : Rows(*documents->model()))
        if (index.data(kCocoaHierarchicChoosableRole).toBool())
            names << index.data().toString();
    for (const QString& document : names) {
        if (!ClickDocument(window, document.toUtf8().constData()))
            continue;
        QTreeView* displays = Tree(window, "Affichages");
        if (!displays)
            continue;
        for (const auto& [row, header] : ChoosableRows(*displays)) {
            const QString name = document + QStringLiteral(" > ") + row;
            if (!wanted(name))
                continue;
            // Taken before the display is opened, so that shown can tell the windows this display
            // brought from those already there.
            const auto topsBefore = QApplication::topLevelWidgets();
            // The document is selected again and the tree looked up again for each row, because
            // the previous call of shown may have left another document in front or replaced the
            // tree.
            ClickDocument(window, document.toUtf8().constData());
            if (QTreeView* tree = Tree(window, "Affichages"))
                ClickRow(*tree, row.toUtf8().constData(), header.isEmpty() ? nullptr : header.toUtf8().constData());
            ++opened;
            shown(name, topsBefore);
        }
    }
    return opened;
}

// "Taux de TVA" of "Paramètres du groupe": the rate (say "TVA 20"), as an operation's rate typed leaves it, selected and
// "Modifier…" of "Édition" chosen; 445710 typed in "No compte" of its dialog, Return, then "Non" to "Voulez-vous
// mettre à jour des comptes du groupe ?" by Tab and Return: the rate holds its number, the list is still shown and
// the menu bar is as it was.
void NumberRateAnswerNon(QMainWindow* window, const char* document, const char* typedRate, const QString& shot)
{
    Check(ClickDocument(window, document, Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays, "the group's displays list");
    if (!front || !displays)
        return;
    // The group is reached through the display in front right after the click, which must
    // therefore be one of the group's own displays.
    auto* groupDisplay = dynamic_cast<QLMMainWindowGroupeDisplay*>(front->GetDisplay());
    QLMUserPreferences* group = groupDisplay ? &groupDisplay->GetGroup() : nullptr;
    // The rate is stored before "Taux de TVA" is opened, so the list has it when it loads.
    const ResID typed = group ? AddVATRate(*group->GetTauxTVASet(), typedRate, 20) : 0;
    Check(typed != 0, QStringLiteral("the group holds the rate \"%1\"").arg(QString::fromUtf8(typedRate)));
    if (!typed)
        return;
    const bool clicked = ClickRow(*displays, "Taux de TVA", "Paramètres du groupe");
    auto* rates = dynamic_cast<QLMMainWindowGroupeTauxTVADisplay*>(front->GetDisplay());
    const int16_t shown = front->GetDisplayId();
    Check(clicked && rates && shown == 3001, QStringLiteral("\"Taux de TVA\" shows display 3001 (%1)").arg(shown));
    if (!rates)
        return;
    WaitLaidOut(*window, QStringLiteral("the rates"));
    // Kept before the dialog opens, for the comparison at the end.
    const QStringList menus = MenuBarTitles(window);
    // A line is a place in the list as shown, while the selection wants the record's index, hence
    // GetIndexAtLine. Lines count from 1, so an index still 0 after the loop means that the rate
    // was not found.
    uint32_t index = 0;
    for (uint32_t line = 1; line <= rates->CountLinesLoaded(); ++line) {
        Str255 name;
        rates->CPDataViewer::GetCellText(int32_t(line), 1, name);
        if (CPPStringToUTF8String(name) == typedRate)
            index = rates->GetIndexAtLine(line);
    }
    Check(index != 0, QStringLiteral("the list shows \"%1\"").arg(QString::fromUtf8(typedRate)));
    CPDataItemArray selected;
    selected.AddItem(index);
    rates->SelectIndexes(selected);
    QStringList asked;
    bool numbered = false;
    // Declared after the variables its callback refers to, so it is destroyed before them.
    QTimer timer;
    // Called again while a dialog stays open, so each step has its guard: asked lets the keys for
    // "Non" go out once, and numbered stops the number from being typed twice. The question is
    // tested first because it comes up after the rate's dialog has been filled in.
    WorkModalsOnTicks(timer, 120, [&](QWidget& modal) {
        const QString labels = LabelsOf(modal).join(u' ');
        if (labels.contains(QStringLiteral("mettre à jour des comptes du groupe"))) {
            if (asked.isEmpty())
                Keys({QStringLiteral("Tab"), QStringLiteral("Return")});
            asked << labels;
            return;
        }
        // The rate's dialog: its number in the field readers name "No compte", then Return.
        for (QLineEdit* field : numbered ? QList<QLineEdit*>() : modal.findChildren<QLineEdit*>()) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
            if (field->isVisible() && read && read->text(QAccessible::Name).startsWith(QStringLiteral("No compte"))) {
                field->setText(QStringLiteral("445710"));
                field->setFocus();
                numbered = true;
                Keys({QStringLiteral("Return")});
                return;
            }
        }
        // A dialog met before the number is typed, and without the field, is closed so that it
        // cannot hold up the run. Once the number is typed, dialogs are left to the Return already
        // sent.
        if (!numbered)
            CloseModal(&modal);
    });
    gKeepModals = true;
    // Started before "Modifier…" is triggered, so the ticks are already running if the trigger
    // does not return until the dialog closes.
    timer.start(300);
    QAction* edit = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Modifier…"));
    Check(edit && edit->isEnabled(), "\"Modifier…\" of \"Édition\" is enabled on the rate");
    if (edit && edit->isEnabled())
        edit->trigger();
    // Both conditions are needed: the question must have been seen, and no modal window may remain
    // after the answer.
    WaitFor([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); },
            QStringLiteral("the question answered \"Non\""));
    WaitSettled([window] { return State(window); }, QStringLiteral("the rate numbered, still"));
    timer.stop();
    gKeepModals = false;
    // Read back from the group's set by id, not from the list, so the check bears on what was
    // stored.
    TauxTVA rate;
    group->GetTauxTVASet()->TryReadResource(typed, &rate, int32_t(sizeof rate));
    Check(numbered && rate.TextView(TauxTVA::noCompte) == "445710",
          QStringLiteral("\"%1\" holds 445710 (\"%2\")")
              .arg(QString::fromUtf8(typedRate), QString::fromStdString(std::string(rate.TextView(TauxTVA::noCompte)))));
    // Comparing the pointer as well as the number shows that the same display object is still in
    // front, not a new one built under the same number.
    Check(front->GetDisplayId() == shown && dynamic_cast<QLMMainWindowGroupeTauxTVADisplay*>(front->GetDisplay()) == rates,
          QStringLiteral("\"Non\" leaves the rates shown (%1)").arg(front->GetDisplayId()));
    Check(MenuBarTitles(window) == menus,
          QStringLiteral("\"Non\" leaves the menu bar as it was (%1; before %2)")
              .arg(MenuBarTitles(window).join(u','), menus.join(u',')));
    Shot(window, shot);
}

} // namespace program_test
