// The sales-document list's actions and the update that follows a stored
// document: the account operation replaced, changed or kept, payments,
// duplicates, divisions, deletions with their files, and their undo.
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesAction.h"
#include "business/vat/QLMUserTVA.h"

#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "account/QLMCompteAction.h"
#include "records/UserCompteRecords.h"
#include "records/CPRecordDates.h"
#include "group/Facture.h"
#include "group/QLMFactureDataStructure.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <filesystem>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>

namespace file_qlm_user_factures_action_test {

using H = FactureHeader;
using L = LigneFacture;

// Answers the OK/Cancel questions in turn, then OK.
class AnsweringPresenter : public CPRecordingPresenter {
public:
    bool AskOkCancel(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<bool> answers;
};

class ScriptedEditor : public QLMFactureEditor {
public:
    bool Run(QLMUserPreferences&, ::Facture& document, bool isNew, const void*, QLMFactureEditOptions& options,
             bool divideMode, double maxAmount) override
    {
        runs.push_back({isNew, divideMode, maxAmount});
        return edit ? edit(document, options) : false;
    }
    struct RunInfo {
        bool isNew, divide;
        double limit;
    };
    std::vector<RunInfo> runs;
    std::function<bool(::Facture&, QLMFactureEditOptions&)> edit;
};

LigneFacture Line(ResID article, const char* reference, double quantity, double pu)
{
    LigneFacture l;
    InitLigneFacture(l);
    l.Set(L::article, article);
    l.SetText(L::reference, std::string_view(reference));
    l.SetText(L::libelle, std::string_view(reference));
    l.Set(L::quantity, quantity);
    l.Set(L::pu, pu);
    return l;
}

class QLMUserFacturesActionTest : public QLMTwoAccountsInRealGroup {
protected:
    QLMUserFacturesActionTest() : view(nullptr, nullptr, 1, 0, 0, 300, 200, 0), list(group, false)
    {
        group.SetDecimals(2);
        OpenBoth();
        list.Open(nullptr);
        list.SetListView(&view);
        list.SetEditor(&editor);
    }

    uint32_t Store(const char* numero, uint8_t etat, std::vector<LigneFacture> lines, double paid = 0)
    {
        ::Facture f(&group);
        f.header.SetText(H::numero, std::string_view(numero));
        f.header.SetText(H::libelle, std::string("Facture ") + numero);
        f.header.Set(H::etat, etat);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        f.lignes = std::move(lines);
        double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
        f.ComputeTotals(nullptr, nullptr, nullptr, ht, tva, ttc, eco, achat, 2);
        f.header.Set(H::total_ht, ht);
        f.header.Set(H::total_ttc, ttc);
        f.header.Set(H::solde, ttc - paid);
        return StoreFacture(f);
    }
    // Selects the lines of these documents in the list view.
    void Select(const std::vector<uint32_t>& references)
    {
        peer().lines = int32_t(list.CountRows());
        peer().selected.clear();
        for (uint32_t reference : references) {
            uint32_t row = 0;
            ASSERT_TRUE(list.FindRow(reference, row));
            peer().selected.insert(int32_t(row) - 1);
        }
    }
    CPRecordingListPeer& peer() { return *factory.lastList; }
    int OperationCount(QLMTestCompte& compte) { return compte.GetOperationCount(); }
    Operation OperationOf(QLMTestCompte& compte, int32_t id)
    {
        Operation op;
        uint32_t position = 0;
        EXPECT_TRUE(compte.FindOperation(id, op, position)) << id;
        return op;
    }
    // In row order, or sorted.
    std::string Numbers(bool sorted = false)
    {
        std::vector<std::string> numbers;
        FactureHeader h;
        uint32_t reference = 0, row = 0;
        for (bool more = list.GetFirstDocumentRow(h, reference, row); more;
             more = list.GetNextDocumentRow(h, reference, row))
            numbers.emplace_back(h.TextView(H::numero));
        if (sorted)
            std::sort(numbers.begin(), numbers.end());
        std::string out;
        for (const std::string& n : numbers)
            out += (out.empty() ? "" : " ") + n;
        return out;
    }
    // The last stored document but those: the part a divide added.
    QLMUserFacture LastBut(const std::vector<uint32_t>& kept, uint32_t* reference = nullptr)
    {
        QLMUserFacture last;
        FactureHeader h;
        uint32_t other = 0;
        for (bool more = group.GetFirstFactureHeader(h, other); more; more = group.GetNextFactureHeader(h, other))
            if (std::find(kept.begin(), kept.end(), other) == kept.end()) {
                last = Facture(other);
                if (reference)
                    *reference = other;
            }
        return last;
    }
    // Books the document in the account as the editor's "create" option does, committed unless planned.
    QLMUserFacture Booked(uint32_t reference, ResID compte, bool planned = false)
    {
        QLMUserFacture f = Facture(reference);
        QLMFactureEditOptions options(f);
        options.createOperation = true;
        options.compte = int16_t(compte);
        options.planned = uint8_t(planned);
        list.UpdateLinkedRecords(options, f, true);
        group.SaveFacture(reference, f);
        return f;
    }

    CPRecordingListFactory factory;
    AnsweringPresenter answers;
    CPListView view;
    QLMUserFactures list;
    ScriptedEditor editor;
};

TEST_P(QLMUserFacturesActionTest, TheUpdateReplacesKeepsOrForgetsTheInvoicesOperation)
{
    const uint32_t ref = Store("F1", kEtatFacture, {Line(1, "A", 1, 100)});
    QLMUserFacture f = Booked(ref, courantId);
    ASSERT_EQ(OperationCount(courant), 1);
    EXPECT_EQ(f.header.Get(H::compte), courantId);
    EXPECT_DOUBLE_EQ(OperationOf(courant, f.header.Get(H::operation)).Get(Operation::montant), 100.0);

    // Another account, same total: the operation moves.
    QLMFactureEditOptions options(f);
    options.createOperation = true;
    options.compte = int16_t(carteId);
    list.UpdateLinkedRecords(options, f, false);
    EXPECT_EQ(OperationCount(courant), 0);
    ASSERT_EQ(OperationCount(carte), 1);
    EXPECT_EQ(f.header.Get(H::compte), carteId);
    group.SaveFacture(ref, f);

    // Only the deal changed: the same operation, given the account's deal.
    UserAffaire affaire;
    affaire.Clear();
    const ResID deal = AddGroupRecord(*group.GetAffairesSet(), "Chantier", affaire);
    options = QLMFactureEditOptions(f);
    options.createOperation = true;
    options.compte = int16_t(carteId);
    const int32_t operation = f.header.Get(H::operation);
    f.header.Set(H::affaire, int16_t(deal));
    list.UpdateLinkedRecords(options, f, false);
    EXPECT_EQ(f.header.Get(H::operation), operation);
    EXPECT_NE(OperationOf(carte, operation).Get(Operation::affaire), 0);

    // Cleared, then the total changes: the alert, the operation kept, no second one.
    Operation op;
    uint32_t position = 0;
    ASSERT_TRUE(carte.FindOperation(operation, op, position));
    op.Set(Operation::status, uint8_t(kOpPointe));
    carte.ChangeOperation(position, op);
    options = QLMFactureEditOptions(f);
    options.createOperation = true;
    options.compte = int16_t(carteId);
    f.header.Set(H::total_ttc, 120.0);
    list.UpdateLinkedRecords(options, f, false);
    ASSERT_FALSE(answers.shown.empty());
    EXPECT_EQ(CPMacRomanBytesToUTF8(answers.shown.back()), "Impossible de modifier ou de supprimer l'opération, elle est pointée !");
    EXPECT_EQ(f.header.Get(H::operation), 0);
    EXPECT_EQ(OperationCount(carte), 1);
}

TEST_P(QLMUserFacturesActionTest, APartialPaymentBooksTheDownPaymentAndTheRest)
{
    const uint32_t ref = Store("F1", kEtatFacture, {Line(1, "A", 1, 100)});
    QLMUserFacture f = Facture(ref);
    QLMFactureEditOptions options(f);
    options.createOperation = true;
    options.compte = int16_t(courantId);
    options.addPayment = true;
    options.amount = 40;
    list.UpdateLinkedRecords(options, f, true);
    EXPECT_DOUBLE_EQ(f.header.Get(H::solde), 60.0);
    EXPECT_FALSE(f.header.Get(H::soldee));
    ASSERT_EQ(OperationCount(courant), 2);
    const Operation rest = OperationOf(courant, f.header.Get(H::operation));
    EXPECT_DOUBLE_EQ(rest.Get(Operation::montant), 60.0);
    Operation first;
    uint32_t position = 0;
    ASSERT_TRUE(courant.GetFirstOperation(first, position));
    if (first.Get(Operation::montant) > 50) {
        ASSERT_TRUE(courant.GetNextOperation(first, position));
    }
    EXPECT_DOUBLE_EQ(first.Get(Operation::montant), 40.0);
    EXPECT_EQ(first.TextView(Operation::libelle), "Facture F1 (acompte)");
}

// Payments of a part each that together settle the invoice leave its balance at 0,00 exactly, not the hair the
// subtractions of doubles leave (0,30 - 0,10 - 0,20 is a hair below 0, which reads as a credit note); each
// balance on the way is one to the cent.
TEST_P(QLMUserFacturesActionTest, PartPaymentsThatSettleAnInvoiceLeaveItsBalanceAtZero)
{
    struct Case {
        std::vector<LigneFacture> lines;
        std::vector<double> payments;
    };
    const Case cases[] = {
        {{Line(1, "A", 1, 0.3)}, {0.1, 0.2}},
        {{Line(1, "A", 1, 1761.08)}, {1000, 500, 261.08}},
        {{Line(1, "A", 7, 1.1234), Line(1, "B", 3, 2.005)}, {13.58, 0.1, 0.2}},
        {{Line(1, "A", 3, 0.033), Line(1, "B", 1, 0.0125)}, {0.1, 0.01}},
        {{Line(1, "A", 2, 12.3456), Line(1, "B", 1, 0.005)}, {24.6, 0.1}},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string numero = "F" + std::to_string(++number);
        const uint32_t ref = Store(numero.c_str(), kEtatFacture, c.lines);
        QLMUserFacture f = Facture(ref);
        for (const double amount : c.payments) {
            QLMFactureEditOptions options(f);
            options.createOperation = true;
            options.compte = int16_t(courantId);
            options.addPayment = true;
            options.wholeBalance = false;
            options.amount = amount;
            list.UpdateLinkedRecords(options, f, false);
            group.SaveFacture(ref, f);
            f = Facture(ref);
            const double solde = f.header.Get(H::solde);
            EXPECT_EQ(solde, CPRoundToDecimals(2, solde)) << numero << " after " << amount;
        }
        const double solde = f.header.Get(H::solde);
        EXPECT_EQ(solde, 0.0) << numero;
        EXPECT_FALSE(std::signbit(solde)) << numero;
        EXPECT_TRUE(f.header.Get(H::soldee)) << numero;
    }
}

TEST_P(QLMUserFacturesActionTest, AddingAndEditingAreNotKeptForUndoDuplicatingIs)
{
    const uint32_t quote = Store("", kEtatDevis, {Line(1, "A", 2, 10)});
    {
        QLMUserFacture q = Facture(quote);
        q.header.Set(H::etatDevis, uint8_t(3));
        q.header.SetText(H::no_devis, std::string_view("D1"));
        q.header.Set(H::date_devis, CPMakeDate(1, 3, 2026));
        q.header.Set(H::relances, int16_t(2));
        q.header.Set(H::relance1, CPMakeDate(2, 3, 2026));
        q.header.Set(H::note, int16_t(4));
        group.SaveFacture(quote, q);
    }
    editor.edit = [](::Facture& d, QLMFactureEditOptions&) {
        d.header.SetText(H::numero, std::string_view("N"));
        return true;
    };
    // Command-Return adds, Return edits.
    EXPECT_TRUE(list.HandleListKey(13, kCPCommandKey));
    EXPECT_EQ(Numbers(), "N ");
    EXPECT_FALSE(list.GetUndoHandler().CanUndo());
    Select({quote});
    EXPECT_TRUE(list.HandleListKey(13, 0));
    EXPECT_FALSE(list.GetUndoHandler().CanUndo());
    EXPECT_EQ(Facture(quote).header.TextView(H::numero), "N");

    ::Facture seen;
    editor.edit = [&](::Facture& d, QLMFactureEditOptions&) {
        seen = d;
        return true;
    };
    Select({quote});
    EXPECT_TRUE(list.DoCommand(6102));
    ASSERT_TRUE(editor.runs.back().isNew);
    const FactureHeader& h = seen.header;
    EXPECT_EQ(h.TextView(H::numero), "");
    EXPECT_EQ(h.TextView(H::no_devis), "");
    EXPECT_EQ(h.Get(H::date_devis), CPDate(0));
    EXPECT_EQ(h.Get(H::relance1), CPDate(0));
    EXPECT_EQ(h.Get(H::relances), 2);
    EXPECT_EQ(h.Get(H::note), 0);
    EXPECT_EQ(h.Get(H::etatDevis), 1) << "a refused quote duplicates as pending";
    EXPECT_DOUBLE_EQ(h.Get(H::solde), 20.0);
    EXPECT_EQ(group.CountFactures(), 3u);
    ASSERT_TRUE(list.GetUndoHandler().CanUndo());
    EXPECT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(group.CountFactures(), 2u);
}

TEST_P(QLMUserFacturesActionTest, DividingMovesLinesAndTheBalanceAndGivesTheNewPartItsOwnNumber)
{
    // T0 100, 70 paid: Y 5 and X 10 at 5 and 7.5; B takes X 4, Y 2 and a line of -10.
    const uint32_t ref = Store("F1", kEtatFacture, {Line(2, "Y", 5, 5), Line(1, "X", 10, 7.5)}, 70);
    ASSERT_DOUBLE_EQ(Facture(ref).header.Get(H::total_ttc), 100.0);
    editor.edit = [](::Facture& b, QLMFactureEditOptions&) {
        b.lignes = {Line(1, "X", 4, 7.5), Line(2, "Y", 2, 5), Line(3, "R", 1, -10)};
        return true;
    };
    // "Scinder…" is enabled over one selected line, and the command as the menu sends it divides.
    Select({ref});
    ASSERT_TRUE(list.ProcessCommand(6133));
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_TRUE(editor.runs[0].divide);
    EXPECT_DOUBLE_EQ(editor.runs[0].limit, 30.0);

    const QLMUserFacture a = Facture(ref);
    ASSERT_EQ(a.lignes.size(), 2u);
    EXPECT_DOUBLE_EQ(a.lignes[0].Get(L::quantity), 3.0) << "Y";
    EXPECT_DOUBLE_EQ(a.lignes[1].Get(L::quantity), 6.0) << "X";
    // A: 15 + 45 = 60, within what was paid.
    EXPECT_DOUBLE_EQ(a.header.Get(H::total_ttc), 60.0);
    EXPECT_TRUE(a.header.Get(H::soldee));
    // B: 30 + 10 - 10 = 30, of which the 10 paid beyond A's total.
    const QLMUserFacture b = LastBut({ref});
    EXPECT_DOUBLE_EQ(b.header.Get(H::total_ttc), 30.0);
    EXPECT_DOUBLE_EQ(b.header.Get(H::solde), 20.0);
    EXPECT_FALSE(b.header.Get(H::soldee));
    EXPECT_EQ(b.header.TextView(H::numero), "") << "two invoices never share a number";

    EXPECT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(group.CountFactures(), 1u);
    EXPECT_EQ(Facture(ref).lignes.size(), 2u);
    EXPECT_DOUBLE_EQ(Facture(ref).lignes[1].Get(L::quantity), 10.0);

    // Cancelled in the editor: nothing changes and nothing is kept.
    editor.edit = nullptr;
    Select({ref});
    list.DoCommand(6133);
    EXPECT_EQ(group.CountFactures(), 1u);

    // With two lines selected, or none, it is disabled and does nothing.
    const uint32_t second = Store("F2", kEtatFacture, {Line(1, "X", 1, 7.5)});
    for (const std::vector<uint32_t>& selected : {std::vector<uint32_t>{ref, second}, std::vector<uint32_t>{}}) {
        Select(selected);
        bool enabled = true, marked = false;
        EXPECT_TRUE(list.GetCommandStatus(6133, enabled, marked));
        EXPECT_FALSE(enabled) << selected.size() << " selected";
        EXPECT_FALSE(list.ProcessCommand(6133));
    }
    EXPECT_EQ(editor.runs.size(), 2u);
}

TEST_P(QLMUserFacturesActionTest, DeletingAsksForEachFileUntilAgreedAndUndoBringsTheDocumentsBack)
{
    const uint32_t one = Store("F1", kEtatFacture, {Line(1, "A", 1, 10)});
    const uint32_t two = Store("F2", kEtatFacture, {Line(1, "A", 1, 20)});
    CPFileSpec folder;
    ASSERT_TRUE(group.GetInvoicesFolder(folder));
    const std::string path = CPFileSpecToUTF8Path(folder);
    for (const char* name : {"F1.pdf", "F2.pdf"})
        std::ofstream(path + "/" + name) << "%PDF";
    Select({one, two});
    // Yes to the documents, Cancel to F1's file, OK to F2's.
    answers.answers = {true, false, true};
    ASSERT_TRUE(list.DoCommand(15));
    ASSERT_EQ(answers.asked.size(), 3u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(answers.asked[0]), "Supprimer les factures, BL ou devis sélectionnés ?");
    EXPECT_EQ(CPMacRomanBytesToUTF8(answers.asked[2]), "Supprimer les documents (fichiers) associés ?");
    EXPECT_EQ(group.CountFactures(), 0u);
    EXPECT_TRUE(std::filesystem::exists(path + "/F1.pdf"));
    EXPECT_FALSE(std::filesystem::exists(path + "/F2.pdf"));

    ASSERT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Numbers(true), "F1 F2");
    EXPECT_EQ(peer().selected, (std::set<int32_t>{0, 1})) << "the documents come back selected";
}

TEST_P(QLMUserFacturesActionTest, HidingTheRestAndGeneratingOperationsUndo)
{
    const uint32_t one = Store("F1", kEtatFacture, {Line(1, "A", 1, 10)});
    const uint32_t quote = Store("D2", kEtatDevis, {Line(1, "A", 1, 20)});
    Store("F3", kEtatFacture, {Line(1, "A", 1, 30)});
    Select({one});
    QLMUserFacturesHideAction* hide = new QLMUserFacturesHideAction(list, true);
    std::unique_ptr<CPAction> action(hide);
    ASSERT_TRUE(list.GetUndoHandler().PostAction(action));
    EXPECT_EQ(Numbers(), "F1");
    ASSERT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Numbers(true), "D2 F1 F3");
    // The documents of the action, the hidden ones, are selected again.
    uint32_t row = 0;
    EXPECT_TRUE(list.FindRow(one, row));
    EXPECT_EQ(peer().selected.size(), 2u);
    EXPECT_FALSE(peer().selected.count(int32_t(row) - 1));

    // The quote is skipped; undo forgets the operations, which stay in the account.
    dialogs.chosen = 1;
    Select({one, quote});
    ASSERT_TRUE(list.DoCommand(6135));
    EXPECT_EQ(Facture(one).header.Get(H::compte), courantId);
    EXPECT_NE(Facture(one).header.Get(H::operation), 0);
    EXPECT_EQ(Facture(quote).header.Get(H::operation), 0);
    ASSERT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Facture(one).header.Get(H::operation), 0);
    EXPECT_EQ(OperationCount(courant), 1);
}

// The open and print commands of a stage take the selected documents' numbers of that stage: an invoice made with no
// quote and no delivery note has none to open or print as one, and they are disabled; the document's own follow its
// state.
TEST_P(QLMUserFacturesActionTest, OpeningOrPrintingAStageNeedsASelectedDocumentWithThatStagesNumber)
{
    const uint32_t invoice = Store("F1", kEtatFacture, {Line(1, "A", 1, 10)});
    const uint32_t quoted = Store("F2", kEtatFacture, {Line(1, "A", 1, 20)});
    QLMUserFacture f = Facture(quoted);
    f.header.SetText(H::no_devis, std::string_view("D2"));
    group.SaveFacture(quoted, f);
    const auto enabled = [this](CPCommandID command) {
        bool on = false, marked = false;
        EXPECT_TRUE(list.GetCommandStatus(command, on, marked)) << command;
        return on;
    };
    struct Case {
        std::vector<uint32_t> selected;
        CPCommandID command;
        bool enabled;
    } cases[] = {
        {{invoice}, 6105, true},  {{invoice}, 6106, false}, {{invoice}, 6107, false}, {{invoice}, 6108, true},
        {{invoice}, 6109, true},  {{invoice}, 6110, false}, {{invoice}, 6111, false}, {{invoice}, 6112, true},
        {{invoice, quoted}, 6106, true}, {{invoice, quoted}, 6110, true}, {{invoice, quoted}, 6107, false},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        EXPECT_EQ(enabled(c.command), c.enabled) << c.command << " with " << c.selected.size() << " documents";
    }
}

TEST_P(QLMUserFacturesActionTest, ShowingTheNoteOpensTheDocumentsNoteWindowWhoseTextIsKeptAndReadBack)
{
    const uint32_t one = Store("F1", kEtatFacture, {Line(1, "A", 1, 10)});
    Select({one});
    ASSERT_TRUE(list.DoCommand(6156));
    ASSERT_EQ(container.noteTitles, std::vector<std::string>{"Facture F1"});
    const auto shown = container.lastNote;
    ASSERT_EQ(shown.owner, static_cast<QLMSmallNoteHandler*>(&group));
    EXPECT_EQ(shown.kind, CPFourCC("fact"));
    EXPECT_EQ(shown.position, one);
    EXPECT_EQ(shown.text, "");
    // The window closed after an edit: the document keeps the note.
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    shown.owner->SmallNoteChanged(shown.kind, shown.position, shown.subPosition, {"Rappeler le client", ""}, infos);
    EXPECT_NE(Facture(one).header.Get(H::note), 0);
    EXPECT_TRUE(group.HasFactureNote(one));
    ASSERT_TRUE(list.DoCommand(6156));
    EXPECT_EQ(container.noteTitles.size(), 2u);
    EXPECT_EQ(container.lastNote.text, "Rappeler le client");
    // Nothing to undo.
    EXPECT_FALSE(list.GetUndoHandler().CanUndo());

    // "Supprimer la note": the window closes and the document has no note any more.
    ASSERT_TRUE(list.DoCommand(6157));
    EXPECT_EQ(container.closedNotes, std::vector<int32_t>{int32_t(one)});
    EXPECT_FALSE(group.HasFactureNote(one));
    ASSERT_TRUE(list.DoCommand(6156));
    EXPECT_EQ(container.lastNote.text, "");
}

TEST_P(QLMUserFacturesActionTest, PresetMasksKeepKindsAndOverdueInvoices)
{
    const CPDate today = CPGetCurrentDate();
    struct Doc {
        const char* numero;
        uint8_t etat;
        int16_t dueIn;
        int16_t reminders;
        bool settled;
    };
    for (const Doc& d : {Doc{"F1", kEtatFacture, -5, 0, false}, Doc{"F2", kEtatFacture, 5, 0, false},
                         Doc{"F3", kEtatFacture, -5, 1, false}, Doc{"F4", kEtatFacture, -5, 0, true},
                         Doc{"D5", kEtatDevis, -5, 0, false}}) {
        const uint32_t ref = Store(d.numero, d.etat, {Line(1, "A", 1, 10)});
        QLMUserFacture f = Facture(ref);
        f.header.Set(H::echeance, CPDateAdd(today, d.dueIn, kTimeUnitDays));
        f.header.Set(H::relances, d.reminders);
        f.header.Set(H::soldee, uint8_t(d.settled));
        group.SaveFacture(ref, f);
    }
    struct Case {
        CPCommandID command;
        const char* shown;
    };
    for (const Case& c : {Case{6121, "F1 F2 F3"}, Case{6122, "F1 F3"}, Case{6123, "F3"}, Case{6124, "F1"},
                          Case{6127, "D5"}, Case{6132, "F1 F2 F3 F4"}}) {
        ASSERT_TRUE(list.DoCommand(c.command));
        EXPECT_EQ(Numbers(true), c.shown) << c.command;
    }
}

// The synchronised folder's export: "-YYMMDD-NNNN.txt" in its own sub-folder, the text's length first; without
// the service's folder an alert and no file.
TEST_P(QLMUserFacturesActionTest, TheSynchronisedFolderGetsTheSelectedRecordsAfterTheirLength)
{
    EXPECT_EQ(QLMUserFacturesExportDropBoxAction::FileName(CPMakeDate(5, 3, 2026), 42), "-260305-0042.txt");
    EXPECT_EQ(QLMUserFacturesExportDropBoxAction::FileName(CPMakeDate(31, 12, 2026), 123456), "-261231-123456.txt");
    const uint32_t f1 = Store("F1", kEtatFacture, {Line(0, "A", 1, 10)});
    const uint32_t f2 = Store("F2", kEtatFacture, {Line(0, "B", 1, 5)});
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qlm-factures-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const char* previous = std::getenv("HOME");
    const std::string kept = previous ? previous : "";
    setenv("HOME", home.c_str(), 1);
    Select({f1, f2});
    CPRecordingPresenter alerts;
    ASSERT_TRUE(list.DoCommand(6136));
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"Impossible de trouver le dossier DropBox !"}));
    std::filesystem::create_directories(home / "DropBox");
    ASSERT_TRUE(list.DoCommand(6136));
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(home / "DropBox" / "Export factures QLM Vuvudoreve"))
        made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    const std::string name = made[0].filename().string();
    EXPECT_EQ(name.substr(0, 1), "-");
    EXPECT_EQ(name.substr(name.size() - 4), ".txt");
    const std::string bytes = CPReadTextFile(made[0]);
    ASSERT_GE(bytes.size(), 4u);
    uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, bytes.size() - 4);
    const std::string text = bytes.substr(4);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 120) << "two records of 61 fields";
    EXPECT_EQ(text.substr(0, text.find('\t')).empty(), false);
    if (previous)
        setenv("HOME", kept.c_str(), 1);
    else
        unsetenv("HOME");
    std::filesystem::remove_all(home);
}

// "Coller" of copied documents asks first, then stores them with their lines as read; one Undo removes them all;
// the text's last CR adds no empty document.
TEST_P(QLMUserFacturesActionTest, APasteOfCopiedDocumentsStoresThemWithTheirLinesAndOneUndoRemovesThem)
{
    const uint32_t f1 = Store("F1", kEtatFacture, {Line(0, "A", 1, 10), Line(0, "B", 2, 5)});
    const uint32_t f2 = Store("F2", kEtatFacture, {Line(0, "C", 1, 7)});
    // The copy carries no lines; the pasted text gives them their line records.
    Select({f1, f2});
    QLMFactureDataStructure schema(&group);
    CPImExStructure columns(&schema, false);
    CPHandleStream memory;
    {
        CPTabCrStream text(memory, true);
        CPImExStructure every(&schema, false);
        list.ExportDocuments(every, text);
    }
    CPSetClipboard(CPFourCC("TEXT"), *memory.GetHandle(), memory.GetLength());
    AnsweringPresenter answers;
    answers.answers = {false};
    ASSERT_TRUE(list.DoCommand(14));
    EXPECT_EQ(answers.asked, (std::vector<std::string>{"Ajouter les op\x8Erations \x88 partir du presse-papiers ?"}));
    EXPECT_EQ(Numbers(true), "F1 F2") << "cancelled";
    ASSERT_TRUE(list.DoCommand(14));
    EXPECT_EQ(Numbers(true), "F1 F1 F2 F2");
    std::vector<std::string> lines;
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    for (bool more = list.GetFirstDocumentRow(h, reference, row); more; more = list.GetNextDocumentRow(h, reference, row)) {
        if (reference == f1 || reference == f2)
            continue;
        std::string refs;
        for (const LigneFacture& l : Facture(reference).lignes)
            refs += std::string(l.TextView(L::reference)) + ":" + std::to_string(l.Get(L::quantity)).substr(0, 3) + " ";
        lines.push_back(std::string(h.TextView(H::numero)) + " " + refs);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"F1 A:1.0 B:2.0 ", "F2 C:1.0 "}));
    ASSERT_TRUE(list.GetUndoHandler().CanUndo());
    EXPECT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Numbers(true), "F1 F2");
}

// A pasted line whose figures make no amount a record can hold stops the paste
// with the line's number: none of the pasted documents is stored, no Undo kept.
TEST_P(QLMUserFacturesActionTest, APastedLineWhoseAmountIsNoAmountStoresNothing)
{
    const uint32_t f1 = Store("F1", kEtatFacture, {Line(0, "A", 1, 10)});
    const uint32_t f2 = Store("F2", kEtatFacture, {Line(0, "B", 2, 5), Line(0, "C", 1, 7)});
    Select({f1, f2});
    QLMFactureDataStructure schema(&group);
    CPHandleStream memory;
    {
        CPTabCrStream text(memory, true);
        CPImExStructure every(&schema, false);
        list.ExportDocuments(every, text);
    }
    Handle h = memory.GetHandle();
    const std::string exported(*h, memory.GetLength());
    for (const std::string& quantity : {"1" + std::string(60, '0'), "-1" + std::string(200, '0')}) {
        SCOPED_TRACE(quantity.size());
        // The quantity of the last record: the second line of F2.
        std::vector<std::string> records;
        for (size_t from = 0, cr; (cr = exported.find('\r', from)) != std::string::npos; from = cr + 1)
            records.push_back(exported.substr(from, cr - from));
        std::vector<std::string> fields;
        for (size_t from = 0, tab;; from = tab + 1) {
            tab = records.back().find('\t', from);
            fields.push_back(records.back().substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
        }
        ASSERT_EQ(fields.size(), 61u);
        fields[55] = quantity; // "Ligne - Quantité"
        std::string text;
        for (size_t i = 0; i + 1 < records.size(); ++i)
            text += records[i] + "\r";
        for (size_t i = 0; i < fields.size(); ++i)
            text += (i ? "\t" : "") + fields[i];
        text += "\r";
        CPSetClipboard(CPFourCC("TEXT"), text.data(), uint32_t(text.size()));
        AnsweringPresenter answers;
        list.DoCommand(14);
        EXPECT_EQ(answers.shown, (std::vector<std::string>{"Montant incorrect ! (ligne 2)"}));
        EXPECT_EQ(Numbers(true), "F1 F2");
        EXPECT_FALSE(list.GetUndoHandler().CanUndo());
    }
}

// With the Option key held "Coller" reads the columns linked in "Format de collage", asks nothing else, and
// takes the first record as data whatever the dialog's title-line box says; cancelled, nothing is stored.
TEST_P(QLMUserFacturesActionTest, WithTheOptionKeyThePasteReadsTheLinkedColumnsFromTheFirstRecord)
{
    struct OptionHeld : CPPlatformServices {
        uint16_t KeyModifiers() override { return kCPOptionKey; }
    };
    CPSetPlatformServices(std::make_unique<OptionHeld>());
    struct Linking : CPImExColumnPresenter {
        bool RunExport(ConstStringPtr, ConstStringPtr, const std::vector<std::string>&, bool&, bool,
                       std::vector<int16_t>&) override
        {
            return false;
        }
        bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>&,
                       bool&) override
        {
            return false;
        }
        bool RunImportWithOptions(ConstStringPtr title, ConstStringPtr button, CPFormattedStream&, uint32_t count,
                                  const std::vector<std::string>& fields, std::vector<int16_t>& columns,
                                  bool& titleLine, bool locked) override
        {
            asked.push_back(CPPStringToUTF8String(title) + "/" + CPPStringToUTF8String(button) + "/" +
                            std::to_string(count) + "/" + std::to_string(fields.size()) + (locked ? "/locked" : ""));
            columns = linked;
            titleLine = true;
            return confirm;
        }
        bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }
        std::vector<std::string> asked;
        std::vector<int16_t> linked;
        bool confirm = true;
    } linking;
    CPImExColumnPresenter* previous = CPSetImExColumnPresenter(&linking);
    QLMFactureDataStructure schema(&group);
    for (const char* name : {"Libellé", "Numéro"}) {
        Str255 macRoman;
        int16_t field = 0;
        ASSERT_TRUE(schema.FindFieldByName(CPUTF8StringToPString(name, macRoman), field)) << name;
        linking.linked.push_back(field);
    }
    const std::string text = "Travaux\tF7\rR\x8Eparation\tF8\r";
    CPSetClipboard(CPFourCC("TEXT"), text.data(), uint32_t(text.size()));
    linking.confirm = false;
    EXPECT_FALSE(list.PostAction(std::make_unique<QLMUserFacturesPasteAction>(list)));
    EXPECT_EQ(Numbers(), "");
    linking.confirm = true;
    ASSERT_TRUE(list.PostAction(std::make_unique<QLMUserFacturesPasteAction>(list)));
    EXPECT_EQ(linking.asked, (std::vector<std::string>(2, "Format de collage/Coller/2/61/locked")));
    EXPECT_TRUE(answers.asked.empty()) << "no question besides the dialog";
    std::vector<std::string> documents;
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    for (bool more = list.GetFirstDocumentRow(h, reference, row); more; more = list.GetNextDocumentRow(h, reference, row))
        documents.push_back(std::string(h.TextView(H::numero)) + " " + std::string(h.TextView(H::libelle)));
    std::sort(documents.begin(), documents.end());
    EXPECT_EQ(documents, (std::vector<std::string>{"F7 Travaux", "F8 R\x8Eparation"}));
    CPSetImExColumnPresenter(previous);
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

// A full export with titles, imported with its columns linked and "column names in first line", gives the
// documents back with their lines in one undoable action and exports again byte for byte; a file of another
// type is refused silently.
TEST_P(QLMUserFacturesActionTest, AFullExportImportedGivesTheDocumentsBackAndExportsAgainByteForByte)
{
    const uint32_t f1 = Store("F1", kEtatFacture, {Line(0, "A", 1, 10), Line(0, "B", 2, 5)});
    const uint32_t f2 = Store("F2", kEtatDevis, {Line(0, "C", 3, 7)});
    struct Linking : CPImExColumnPresenter {
        bool RunExport(ConstStringPtr, ConstStringPtr, const std::vector<std::string>&, bool&, bool,
                       std::vector<int16_t>&) override
        {
            return false;
        }
        bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>& fields,
                       std::vector<int16_t>& columns, bool& titleLine) override
        {
            columns.clear();
            for (size_t i = 1; i <= fields.size(); ++i)
                columns.push_back(int16_t(i));
            titleLine = true;
            ++runs;
            return true;
        }
        bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }
        int runs = 0;
    } linking;
    CPImExColumnPresenter* previous = CPSetImExColumnPresenter(&linking);
    QLMFactureDataStructure schema(&group);
    std::vector<int16_t> every;
    for (int16_t field = 1; field <= 61; ++field)
        every.push_back(field);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qlm-factures-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto exportTo = [&](const char* name) {
        CPFileSpec file;
        CPUTF8PathToFileSpec((folder / name).string(), file);
        CPImExDlgStructure columns(&schema, every, true);
        list.ExportToTextFile(columns, file);
        return CPReadTextFile(folder / name);
    };
    const std::string first = exportTo("Factures.txt");
    CPFileSpec written, other;
    CPUTF8PathToFileSpec((folder / "Factures.txt").string(), written);
    ASSERT_TRUE(list.PostImportFileAction(written));
    EXPECT_EQ(Numbers(true), "F1 F1 F2 F2");
    list.HideDocument(f1);
    list.HideDocument(f2);
    EXPECT_EQ(exportTo("Encore.txt"), first);
    list.ShowAll();
    ASSERT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Numbers(true), "F1 F2") << "one Undo removes every imported document";
    CPWriteTextFile(folder / "Factures.pdf", "%PDF-1.4");
    CPUTF8PathToFileSpec((folder / "Factures.pdf").string(), other);
    EXPECT_FALSE(list.PostImportFileAction(other));
    EXPECT_EQ(linking.runs, 1) << "no dialog for the PDF";
    CPSetImExColumnPresenter(previous);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Groups, QLMUserFacturesActionTest, ::testing::Values(QLMTestGroupKind::kOnDisk),
                         QLMTestGroupKindName);

// "Copier" puts the selected documents' records on the clipboard, every field, CR alone, no lines; the export
// with "Numéro", "Libellé" and "Nombre lignes" writes titles, then each shown document and a record a line.
TEST_P(QLMUserFacturesActionTest, TheCopyWritesTheSelectedRecordsAndTheExportEachDocumentsLines)
{
    const uint32_t f1 = Store("F1", kEtatFacture, {Line(0, "A", 1, 10), Line(0, "B", 2, 5)});
    Store("F2", kEtatFacture, {Line(0, "C", 1, 7)});
    const uint32_t f3 = Store("F3", kEtatFacture, {Line(0, "D", 1, 3)});
    Select({f1, f3});
    ASSERT_TRUE(list.DoCommand(13));
    Handle copied = nullptr;
    ASSERT_TRUE(CPGetClipboard(CPFourCC("TEXT"), copied));
    const std::string text(*copied, size_t(CPGetHandleSize(copied)));
    CPDisposeHandle(copied);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\r'), 2) << text;
    std::vector<std::vector<std::string>> records;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\r', at);
        std::vector<std::string> fields(1);
        for (char c : text.substr(at, end - at))
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        records.push_back(fields);
        at = end + 1;
    }
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records)
        EXPECT_EQ(record.size(), 61u);
    EXPECT_EQ(std::pair(records[0][60], records[1][60]), std::pair(std::string("2"), std::string("1")))
        << "\"Nombre lignes\", and no line records";

    QLMFactureDataStructure schema(&group);
    std::vector<int16_t> fields;
    for (const char* name : {"Numéro", "Libellé", "Nombre lignes"}) {
        Str255 macRoman;
        int16_t field = 0;
        ASSERT_TRUE(schema.FindFieldByName(CPUTF8StringToPString(name, macRoman), field)) << name;
        fields.push_back(field);
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qlm-factures-export-" + std::to_string(::getpid()) + ".txt");
    CPFileSpec file;
    CPUTF8PathToFileSpec(path.string(), file);
    for (bool counted : {true, false}) {
        SCOPED_TRACE(counted);
        std::vector<int16_t> columns = fields;
        if (!counted)
            columns.pop_back();
        CPImExDlgStructure chosen(&schema, columns, true);
        list.ExportToTextFile(chosen, file);
        const std::string exported = CPReadTextFile(path);
        const std::string expected =
            counted ? "Num\x8Ero\tLibell\x8E\tNombre lignes\rF1\tFacture F1\t2\r\t\t\r\t\t\rF2\tFacture F2\t1\r\t\t\r"
                      "F3\tFacture F3\t1\r\t\t\r"
                    : "Num\x8Ero\tLibell\x8E\rF1\tFacture F1\rF2\tFacture F2\rF3\tFacture F3\r";
        EXPECT_EQ(exported, expected);
    }
    std::filesystem::remove(path);
}

// A company selling at 5,5 %, 10 % and 20 % (sales rates of goods, the first two reduced), its articles in two
// categories, "Courant" a professional account: invoices booked and paid through the update.
class QLMUserFacturesVATTest : public QLMUserFacturesActionTest {
protected:
    QLMUserFacturesVATTest()
    {
        UserCompte record;
        CPResourceSet& comptes = *group.GetRudavarSet();
        comptes.TryReadResource(courantId, &record, int32_t(sizeof(record)));
        record.Set(UserCompte::pro, uint8_t(1));
        comptes.WriteResource(courantId, &record, int32_t(sizeof(record)));
        Categorie categorie;
        InitCategorie(categorie);
        const ResID categories[2] = {AddGroupRecord(*group.GetCategoriesSet(), "Fournitures", categorie),
                                     AddGroupRecord(*group.GetCategoriesSet(), "Livraisons", categorie)};
        const struct {
            const char* name;
            double taux;
            int kind;
        } rates[3] = {{"5,5 %", 5.5, 2}, {"10 %", 10, 2}, {"20 %", 20, 1}};
        for (int r = 0; r < 3; ++r) {
            TauxTVA rate;
            InitTauxTVA(rate);
            rate.Set(TauxTVA::taux, rates[r].taux);
            SetTauxTVAKind(rate, rates[r].kind);
            tva[r] = AddGroupRecord(*group.GetTauxTVASet(), rates[r].name, rate);
            for (int c = 0; c < 2; ++c) {
                Article article;
                InitArticle(article);
                article.Set(Article::categorie, categories[c]);
                article.Set(Article::tva, tva[r]);
                const std::string name = std::string(rates[r].name) + " " + std::to_string(c);
                articles[r][c] = AddGroupRecord(*group.GetArticlesSet(), name.c_str(), article);
            }
        }
    }
    // A line of the article of the rate and category given (0-based).
    LigneFacture Sale(int rate, int categorie, const char* reference, double quantity, double pu)
    {
        LigneFacture l = Line(articles[rate][categorie], reference, quantity, pu);
        l.Set(L::tauxTVA, tva[rate]);
        return l;
    }
    // An invoice of 15 March 2026 with its totals, nothing paid.
    uint32_t Invoice(const char* numero, std::vector<LigneFacture> lines)
    {
        ::Facture f(&group);
        f.header.SetText(H::numero, std::string_view(numero));
        f.header.SetText(H::libelle, std::string("Facture ") + numero);
        f.header.Set(H::etat, kEtatFacture);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        f.header.Set(H::mois, int16_t(3));
        f.lignes = std::move(lines);
        double ht = 0, tax = 0, ttc = 0, eco = 0, achat = 0;
        f.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), nullptr, ht, tax, ttc, eco, achat, 2);
        f.header.Set(H::total_ht, ht);
        f.header.Set(H::total_tva, tax);
        f.header.Set(H::total_ttc, ttc);
        f.header.Set(H::solde, ttc);
        return StoreFacture(f);
    }
    // Payments through the editor's choices, booked in "Courant": an amount is a part, 0 "du solde".
    void Pay(uint32_t ref, const std::vector<double>& payments)
    {
        for (const double amount : payments) {
            QLMUserFacture f = Facture(ref);
            QLMFactureEditOptions options(f);
            options.createOperation = true;
            options.compte = int16_t(courantId);
            options.planned = 1;
            options.addPayment = true;
            options.wholeBalance = amount == 0;
            options.amount = amount == 0 ? f.header.Get(H::solde) : amount;
            list.UpdateLinkedRecords(options, f, false);
            group.SaveFacture(ref, f);
        }
    }
    static double Cent(double v) { return CPRoundToDecimals(2, v); }
    double RateOf(ResID accountRate)
    {
        TauxTVA rate;
        InitTauxTVA(rate);
        courant.GetTauxTVASet()->TryReadResource(accountRate, &rate, int32_t(sizeof rate));
        return rate.Get(TauxTVA::taux);
    }
    // What the account's operations of a document carry: in all, each operation's VAT, and by rate (main part and
    // sub-operations) the amount and its VAT.
    struct Carried {
        double amount = 0, tax = 0;
        std::vector<double> taxes;
        std::map<double, std::pair<double, double>> byRate;
    };
    Carried CarriedBy(uint32_t ref)
    {
        const uint32_t id = Facture(ref).GetDocumentId();
        Carried out;
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position)) {
            if (op.Get(Operation::facture) != id)
                continue;
            double amount = op.Get(Operation::montant), tax = op.Get(Operation::montantTva);
            out.amount = Cent(out.amount + amount);
            out.tax = Cent(out.tax + tax);
            out.taxes.push_back(tax);
            SousOperation sub;
            uint32_t at = 0;
            for (bool m = courant.GetFirstSousOperation(op, sub, at); m; m = courant.GetNextSousOperation(op, sub, at)) {
                auto& [a, t] = out.byRate[RateOf(sub.Get(SousOperation::tva))];
                a = Cent(a + sub.Get(SousOperation::montant));
                t = Cent(t + sub.Get(SousOperation::montantTva));
                amount -= sub.Get(SousOperation::montant);
                tax -= sub.Get(SousOperation::montantTva);
            }
            auto& [a, t] = out.byRate[RateOf(op.Get(Operation::tva))];
            a = Cent(a + amount);
            t = Cent(t + tax);
        }
        std::sort(out.taxes.begin(), out.taxes.end());
        return out;
    }
    // The document's amount including VAT and VAT by rate, as it computes them.
    std::map<double, std::pair<double, double>> ByRate(uint32_t ref)
    {
        ::Facture f(&group);
        f = Facture(ref);
        CPArray_T<FactureTVATotal> totals;
        double ht = 0, tax = 0, ttc = 0, eco = 0, achat = 0;
        f.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), &totals, ht, tax, ttc, eco, achat, 2);
        std::map<double, std::pair<double, double>> out;
        for (uint32_t i = 1; i <= totals.GetCount(); ++i) {
            FactureTVATotal t;
            totals.GetItem(i, t);
            const double vat = t.Get(FactureTVATotal::totalTVA);
            out[t.Get(FactureTVATotal::taux)] = {Cent(t.Get(FactureTVATotal::totalHT) + vat), vat};
        }
        return out;
    }
    // An operation committed in the register as a user would, "Oui" to what the account asks.
    void Commit(int32_t operation)
    {
        Operation op;
        uint32_t position = 0;
        ASSERT_TRUE(courant.FindOperation(operation, op, position));
        op.Set(Operation::status, uint8_t(kOpEngage));
        Committing action(courant, position, op);
        ASSERT_TRUE(action.Do());
    }
    class Committing : public QLMCompteAction {
    public:
        Committing(QLMCompte& compte, uint32_t position, const Operation& op)
            : QLMCompteAction(437, 18, 437, 19, compte), fPosition(position), fOp(op)
        {
        }

    protected:
        bool DoChanges() override
        {
            ChangeOperation(fPosition, fOp, true);
            return true;
        }

    private:
        uint32_t fPosition;
        Operation fOp;
    };

    // "Régler…" on one operation: with a part, the operation split at it and the part committed; without, the
    // amount paid in its place. "Oui" to the invoice's question, as the presenter answers.
    class Settling : public QLMCompteAction {
    public:
        Settling(QLMCompte& compte, uint32_t position, double amount, bool part)
            : QLMCompteAction(409, 33, 409, 32, compte), fPosition(position), fAmount(amount), fPart(part)
        {
        }

    protected:
        bool DoChanges() override
        {
            QLMCompte& compte = GetCompte();
            uint32_t rest = 0;
            if (fPart && !SplitOperation(fPosition, 0, nullptr, 0, 0, fAmount, rest))
                return false;
            Operation op;
            compte.ReadOperation(fPosition, op);
            if (!fPart)
                op.Set(Operation::montant, fAmount);
            op.Set(Operation::status, uint8_t(kOpEngage));
            ChangeOperation(fPosition, op, true);
            return true;
        }

    private:
        uint32_t fPosition;
        double fAmount;
        bool fPart;
    };
    uint32_t PositionOf(int32_t operation)
    {
        Operation op;
        uint32_t position = 0;
        EXPECT_TRUE(courant.FindOperation(operation, op, position)) << operation;
        return position;
    }
    // The document's operations in "Courant" as "amount state", sorted; the booked one marked "*", an amount not to
    // the cent "~".
    std::vector<std::string> OperationsOf(uint32_t ref)
    {
        const QLMUserFacture f = Facture(ref);
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position))
            if (op.Get(Operation::facture) == f.GetDocumentId()) {
                const double amount = op.Get(Operation::montant);
                const bool booked =
                    int32_t(op.Get(Operation::header).Get(CompteDataHeader::dataID)) == f.header.Get(H::operation);
                out.push_back(Text(amount, op.Get(Operation::status) == kOpPrevu, booked) +
                              (amount == Cent(amount) ? "" : " ~"));
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    static std::string Text(double amount, bool planned, bool booked)
    {
        return CPAmountToFixedText(amount, 2) + (planned ? " planned" : " committed") + (booked ? " *" : "");
    }
    // The editor adds the line, the totals follow and the balance by as much, as its totals box does; booked in
    // "Courant" as planned, as its "Opération générée" choice books.
    void EditAdding(const LigneFacture& line)
    {
        editor.edit = [this, line](::Facture& d, QLMFactureEditOptions& options) {
            d.lignes.push_back(line);
            const double before = d.header.Get(H::total_ttc);
            double ht = 0, tax = 0, ttc = 0, eco = 0, achat = 0;
            d.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), nullptr, ht, tax, ttc, eco, achat, 2);
            d.header.Set(H::total_ht, ht);
            d.header.Set(H::total_tva, tax);
            d.header.Set(H::total_ttc, ttc);
            d.header.Set(H::solde, Cent(d.header.Get(H::solde) + ttc - before));
            d.header.Set(H::soldee, uint8_t(CPAmountIsZero(d.header.Get(H::solde))));
            options.createOperation = true;
            options.compte = int16_t(courantId);
            options.planned = 1;
            return true;
        };
    }

    ResID tva[3] = {}, articles[3][2] = {};
};

INSTANTIATE_TEST_SUITE_P(Groups, QLMUserFacturesVATTest, ::testing::Values(QLMTestGroupKind::kOnDisk),
                         QLMTestGroupKindName);

// Payments of a part each carry the invoice's VAT whole: each payment's VAT is its share rounded to the cent, the
// payment that settles the invoice takes what is left, so their VAT adds up to the invoice's, rate by rate, and
// the VAT return over them finds the invoices' bases and VAT.
TEST_P(QLMUserFacturesVATTest, PartPaymentsCarryTheInvoicesVATWholeAndTheVATReturnFindsIt)
{
    struct Case {
        const char* numero;
        std::vector<LigneFacture> lines;
        std::vector<double> payments; // 0: "du solde"
        std::vector<double> taxes;    // each payment's VAT, ascending, when given
    };
    const Case cases[] = {
        // 634,23 + 126,85 = 761,08: 500 carries 83,34 of it, the balance 43,51.
        {"F1", {Sale(2, 0, "TRV", 1, 634.23)}, {500, 0}, {43.51, 83.34}},
        {"F2", {Sale(0, 0, "A", 7, 1.1234), Sale(2, 0, "B", 3, 2.005)}, {5, 3, 0}, {}},
        {"F3", {Sale(1, 0, "A", 2, 12.3456), Sale(0, 1, "B", 40, 0.0125), Sale(2, 1, "C", 3, 3.333)},
         {10.01, 20.02, 9.66}, {}},
        // Two categories at 20 %: 20,14 and 0,13 whose VAT is 4,05 together, not 4,03 + 0,03.
        {"F4", {Sale(2, 0, "A", 1, 0.125), Sale(2, 1, "B", 1, 0.125), Sale(2, 0, "C", 2, 10.0025)}, {12.16, 0}, {}},
        {"F5", {Sale(0, 1, "A", 3, 19.99)}, {20, 20, 0}, {}},
        {"F6", {Sale(1, 0, "A", 3, 33.3333), Sale(0, 1, "B", 1, 0.0149)}, {0.01, 100.0, 0}, {}},
        // A credit note refunded in two parts.
        {"A1", {Sale(2, 0, "A", -3, 33.3333), Sale(0, 1, "B", -1, 10.015)}, {-50, 0}, {}},
    };
    // The VAT return of March, found in the books, after each invoice: its sums are the invoices'.
    using D = DeclarationTVA;
    const auto march = [this] {
        QLMUserTVA vat(group);
        vat.SetToday(CPMakeDate(10, 4, 2026));
        vat.OpenModule(nullptr);
        for (const QLMCalculTVAItem& item : vat.GetPeriods())
            if (item.year == 2026 && item.period == 3)
                return item.constatee;
        ADD_FAILURE() << "no March";
        return DeclarationTVA();
    };
    double ventes = 0, normal = 0, reduced = 0, normalBase = 0, reducedBase = 0;
    for (const Case& c : cases) {
        const uint32_t ref = Invoice(c.numero, c.lines);
        Pay(ref, c.payments);
        const QLMUserFacture f = Facture(ref);
        EXPECT_EQ(f.header.Get(H::solde), 0.0) << c.numero;
        EXPECT_TRUE(f.header.Get(H::soldee)) << c.numero;
        const Carried carried = CarriedBy(ref);
        EXPECT_EQ(carried.taxes.size(), c.payments.size()) << c.numero;
        EXPECT_EQ(carried.amount, Cent(f.header.Get(H::total_ttc))) << c.numero;
        EXPECT_EQ(carried.tax, Cent(f.header.Get(H::total_tva))) << c.numero;
        EXPECT_EQ(carried.byRate, ByRate(ref)) << c.numero;
        if (!c.taxes.empty()) {
            EXPECT_EQ(carried.taxes, c.taxes) << c.numero;
        }
        ventes = Cent(ventes + f.header.Get(H::total_ht));
        for (const auto& [taux, amounts] : ByRate(ref)) {
            double& tax = taux == 20 ? normal : reduced;
            double& base = taux == 20 ? normalBase : reducedBase;
            tax = Cent(tax + amounts.second);
            base = Cent(base + amounts.first - amounts.second);
        }
        const DeclarationTVA found = march();
        EXPECT_EQ(Cent(found.Get(D::ventes)), ventes) << c.numero;
        EXPECT_EQ(Cent(found.Get(D::tvaN)), normal) << c.numero;
        EXPECT_EQ(Cent(found.Get(D::tvaR)), reduced) << c.numero;
        EXPECT_EQ(Cent(found.Get(D::baseN)), normalBase) << c.numero;
        EXPECT_EQ(Cent(found.Get(D::baseR)), reducedBase) << c.numero;
    }
}

// A booked invoice partly paid and divided: each part's booked operation holds its balance, the one of the
// part that stays made again at it, the new part's in the same account; committing the first operation with
// "Oui" to its question settles the invoice at 0,00.
TEST_P(QLMUserFacturesVATTest, ADividedBookedInvoicesOperationsHoldEachPartsBalance)
{
    // 338,80 HT, 25,16 of VAT, 363,96: FAR65 and PDM500 at 5,5 %, the delivery LIV at 20 % in another category.
    const uint32_t ref = Invoice("F27010001", {Sale(0, 0, "FAR65", 1, 193.80), Sale(0, 0, "PDM500", 2, 50),
                                               Sale(2, 1, "LIV", 1, 45)});
    ASSERT_EQ(Facture(ref).header.Get(H::total_ttc), 363.96);
    Booked(ref, courantId);
    Pay(ref, {100});
    ASSERT_EQ(Facture(ref).header.Get(H::solde), 263.96);
    editor.edit = [this](::Facture& b, QLMFactureEditOptions&) {
        b.lignes = {Sale(2, 1, "LIV", 1, 45)};
        return true;
    };
    Select({ref});
    ASSERT_TRUE(list.ProcessCommand(6133));

    const QLMUserFacture a = Facture(ref);
    uint32_t bRef = 0;
    const QLMUserFacture b = LastBut({ref}, &bRef);
    EXPECT_EQ(a.header.Get(H::total_ttc), 309.96);
    EXPECT_EQ(a.header.Get(H::solde), 209.96);
    EXPECT_EQ(b.header.Get(H::total_ttc), 54.0);
    EXPECT_EQ(b.header.Get(H::solde), 54.0);
    struct Booking {
        const char* part;
        const QLMUserFacture& f;
        double balance, tax;
    };
    // The 100 paid carried 5,21 of A's 16,16 of VAT.
    for (const Booking& part : {Booking{"A", a, 209.96, 10.95}, Booking{"B", b, 54.0, 9.0}}) {
        EXPECT_EQ(part.f.header.Get(H::compte), courantId) << part.part;
        ASSERT_NE(part.f.header.Get(H::operation), 0) << part.part;
        const Operation op = OperationOf(courant, part.f.header.Get(H::operation));
        EXPECT_EQ(op.Get(Operation::montant), part.balance) << part.part;
        EXPECT_EQ(op.Get(Operation::montantTva), part.tax) << part.part;
        EXPECT_EQ(op.Get(Operation::status), kOpPrevu) << part.part;
    }
    // The payment of 100 and the two parts' operations: the old one of 263,96 is gone.
    EXPECT_EQ(OperationCount(courant), 3);
    EXPECT_EQ(CarriedBy(ref).tax, 16.16);

    answers.asked.clear();
    Commit(a.header.Get(H::operation));
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(answers.asked[0]), "Mettre à jour le solde de la facture F27010001 ?");
    const QLMUserFacture settled = Facture(ref);
    EXPECT_EQ(settled.header.Get(H::solde), 0.0);
    EXPECT_FALSE(std::signbit(settled.header.Get(H::solde)));
    EXPECT_TRUE(settled.header.Get(H::soldee));

    // 320 paid, more than the part that stays: it is settled and keeps no operation; the new part's holds the
    // 43,96 still due.
    const uint32_t second = Invoice("F27010002", {Sale(0, 0, "FAR65", 1, 193.80), Sale(0, 0, "PDM500", 2, 50),
                                                  Sale(2, 1, "LIV", 1, 45)});
    Booked(second, courantId);
    Pay(second, {320});
    const int before = OperationCount(courant);
    Select({second});
    ASSERT_TRUE(list.ProcessCommand(6133));
    const QLMUserFacture kept = Facture(second);
    EXPECT_EQ(kept.header.Get(H::solde), 0.0);
    EXPECT_TRUE(kept.header.Get(H::soldee));
    EXPECT_EQ(kept.header.Get(H::operation), 0);
    const QLMUserFacture owing = LastBut({ref, bRef, second});
    EXPECT_EQ(owing.header.Get(H::total_ttc), 54.0);
    EXPECT_EQ(owing.header.Get(H::solde), 43.96);
    ASSERT_NE(owing.header.Get(H::operation), 0);
    EXPECT_EQ(OperationOf(courant, owing.header.Get(H::operation)).Get(Operation::montant), 43.96);
    EXPECT_EQ(OperationCount(courant), before) << "the stayed part's operation gone, the new part's made";
}

// The Edit menu's undo item, as it reads and whether it is enabled.
class UndoItemText : public CPMenuCommandTexts {
public:
    UndoItemText() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~UndoItemText() override { CPSetMenuCommandTexts(fPrevious); }
    UndoItemText(const UndoItemText&) = delete;
    UndoItemText& operator=(const UndoItemText&) = delete;
    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        if (command == kCPUndoCommand)
            title = std::string(CPPStringView(text));
        return true;
    }
    bool GetCommandText(CPCommandID, StringPtr) override { return false; }
    std::string Of(QLMUserFactures& list)
    {
        bool enabled = false, marked = false;
        title.clear();
        EXPECT_TRUE(list.GetCommandStatus(kCPUndoCommand, enabled, marked));
        return (enabled ? "" : "(off) ") + title;
    }
    std::string title;

private:
    CPMenuCommandTexts* fPrevious;
};

// The undo of a divide gives the documents back their contents, never the account its operations: a divide whose
// update made or deleted operations is not kept, as an edit is not, and "Annuler" is not offered; a settled booked
// invoice divided keeps its payment's operation, and that divide is undone and redone over it. A duplicate booked
// from its editor is not kept either.
TEST_P(QLMUserFacturesVATTest, ADivideOrDuplicateThatBooksIsNotKeptForAnUndoThatWouldLeaveTheAccountBehind)
{
    UndoItemText undo;
    // The account's operations as label, amount, state and document.
    const auto operations = [this] {
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position))
            out.push_back(std::string(op.TextView(Operation::libelle)) + " " +
                          CPAmountToFixedText(op.Get(Operation::montant), 2) + " " +
                          std::to_string(op.Get(Operation::status)) + " " + std::to_string(op.Get(Operation::facture)));
        return out;
    };
    // What points nowhere: a document at an operation not in the account, an operation of a document there is not.
    const auto dangling = [this] {
        std::vector<std::string> out;
        std::vector<uint32_t> ids;
        FactureHeader h;
        uint32_t reference = 0;
        for (bool more = group.GetFirstFactureHeader(h, reference); more; more = group.GetNextFactureHeader(h, reference)) {
            ids.push_back(h.Get(H::header).Get(UserDataHeader::dataID));
            Operation op;
            uint32_t position = 0;
            if (h.Get(H::operation) != 0 && !courant.FindOperation(h.Get(H::operation), op, position))
                out.push_back(std::string(h.TextView(H::numero)) + " at an operation gone");
        }
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position))
            if (op.Get(Operation::facture) != 0 && std::find(ids.begin(), ids.end(), op.Get(Operation::facture)) == ids.end())
                out.push_back(std::string(op.TextView(Operation::libelle)) + " of no document");
        return out;
    };
    const auto lines = [this] {
        return std::vector<LigneFacture>{Sale(0, 0, "FAR65", 1, 193.80), Sale(0, 0, "PDM500", 2, 50),
                                         Sale(2, 1, "LIV", 1, 45)};
    };
    editor.edit = [this](::Facture& b, QLMFactureEditOptions&) {
        b.lignes = {Sale(2, 1, "LIV", 1, 45)};
        return true;
    };
    using Texts = std::vector<std::string>;

    // Settled: both parts settled, the payment of 363,96 where it was and the part that stays at it.
    const uint32_t settled = Invoice("F27010001", lines());
    Booked(settled, courantId);
    Pay(settled, {0});
    const int32_t payment = Facture(settled).header.Get(H::operation);
    ASSERT_NE(payment, 0);
    const Texts paid = operations();
    ASSERT_EQ(paid.size(), 1u);
    Select({settled});
    ASSERT_TRUE(list.ProcessCommand(6133));
    ASSERT_EQ(group.CountFactures(), 2u);
    EXPECT_EQ(operations(), paid) << "the payment stays";
    EXPECT_EQ(Facture(settled).header.Get(H::operation), payment);
    EXPECT_TRUE(Facture(settled).header.Get(H::soldee));
    EXPECT_EQ(LastBut({settled}).header.Get(H::operation), 0);
    EXPECT_TRUE(LastBut({settled}).header.Get(H::soldee));
    EXPECT_EQ(undo.Of(list), "Annuler Dupliquer");
    ASSERT_TRUE(list.DoCommand(kCPUndoCommand));
    EXPECT_EQ(group.CountFactures(), 1u);
    EXPECT_EQ(Facture(settled).header.Get(H::total_ttc), 363.96);
    EXPECT_EQ(Facture(settled).header.Get(H::operation), payment);
    EXPECT_EQ(operations(), paid);
    EXPECT_EQ(undo.Of(list), "Refaire Dupliquer");
    ASSERT_TRUE(list.DoCommand(kCPUndoCommand));
    EXPECT_EQ(group.CountFactures(), 2u);
    EXPECT_EQ(Facture(settled).header.Get(H::total_ttc), 309.96);
    EXPECT_EQ(Facture(settled).header.Get(H::operation), payment);
    EXPECT_EQ(operations(), paid);
    EXPECT_EQ(dangling(), Texts{});

    // Part paid: the operation of 263,96 replaced by the parts' own, which an undo would leave with no document while
    // F27010002 pointed at the one gone. Not kept: the divide before it is no more offered either.
    const uint32_t part = Invoice("F27010002", lines());
    Booked(part, courantId);
    Pay(part, {100});
    const uint32_t before = group.CountFactures();
    Select({part});
    ASSERT_TRUE(list.ProcessCommand(6133));
    ASSERT_EQ(group.CountFactures(), before + 1);
    const Texts divided = operations();
    EXPECT_EQ(Facture(part).header.Get(H::solde), 209.96);
    EXPECT_EQ(OperationOf(courant, Facture(part).header.Get(H::operation)).Get(Operation::montant), 209.96);
    EXPECT_EQ(undo.Of(list), "(off) Annuler");
    EXPECT_FALSE(list.GetUndoHandler().CanRedo());
    EXPECT_TRUE(list.DoCommand(kCPUndoCommand));
    EXPECT_EQ(group.CountFactures(), before + 1);
    EXPECT_EQ(Facture(part).header.Get(H::total_ttc), 309.96);
    EXPECT_EQ(operations(), divided);
    EXPECT_EQ(dangling(), Texts{});

    // A copy booked from its editor: the same, its operation would stay with no document.
    editor.edit = [this](::Facture&, QLMFactureEditOptions& options) {
        options.createOperation = true;
        options.compte = int16_t(courantId);
        return true;
    };
    Select({part});
    ASSERT_TRUE(list.DoCommand(6102));
    EXPECT_EQ(group.CountFactures(), before + 2);
    EXPECT_EQ(operations().size(), divided.size() + 1);
    EXPECT_EQ(undo.Of(list), "(off) Annuler");
    EXPECT_TRUE(list.DoCommand(kCPUndoCommand));
    EXPECT_EQ(group.CountFactures(), before + 2);
    EXPECT_EQ(dangling(), Texts{});
}

} // namespace file_qlm_user_factures_action_test

namespace file_qlm_user_factures_action_test {

// An invoice booked as planned and part paid in the register as "Régler…" pays it, "Oui" to its question: the part
// paid is a payment received, the invoice's booking the rest still due, each to the cent. An edit of its total and
// a divide then replace the rest and leave the payment where it is; an undo of the settlement gives the booking
// back to the operation whole, and a redo to the rest again.
TEST_P(QLMUserFacturesVATTest, APartPaidInTheRegisterStaysThroughAnEditAndADivide)
{
    struct Case {
        const char* numero;
        std::vector<LigneFacture> lines;
        double part;
        LigneFacture added; // by the edit, then divided off
    };
    const Case cases[] = {
        {"F1", {Sale(2, 0, "TRV", 1, 634.23)}, 500, Sale(0, 1, "ECO", 3, 0.3333)},
        {"F2", {Sale(0, 0, "A", 7, 1.1234), Sale(2, 0, "B", 3, 2.005)}, 5, Sale(1, 1, "C", 1, 0.125)},
        {"F3", {Sale(1, 0, "A", 2, 12.3456), Sale(0, 1, "B", 40, 0.0125), Sale(2, 1, "C", 3, 3.333)}, 10.01,
         Sale(2, 0, "D", 2, 10.0025)},
        {"F4", {Sale(0, 0, "FAR65", 1, 193.80), Sale(0, 0, "PDM500", 2, 50), Sale(2, 1, "LIV", 1, 45)}, 100,
         Sale(2, 1, "LIV2", 1, 45)},
    };
    for (const Case& c : cases) {
        const uint32_t ref = Invoice(c.numero, c.lines);
        const QLMUserFacture booked = Booked(ref, courantId, true);
        const double total = booked.header.Get(H::total_ttc);
        const int32_t payment = booked.header.Get(H::operation);
        const double vat = OperationOf(courant, payment).Get(Operation::montantTva);
        const double due = Cent(total - c.part);
        ASSERT_EQ(OperationsOf(ref), (std::vector<std::string>{Text(total, true, true)})) << c.numero;

        // The part paid.
        Settling settle(courant, PositionOf(payment), c.part, true);
        ASSERT_TRUE(settle.Do()) << c.numero;
        const auto settled = [&](const char* when) {
            const QLMUserFacture f = Facture(ref);
            EXPECT_EQ(f.header.Get(H::solde), due) << c.numero << when;
            EXPECT_FALSE(f.header.Get(H::soldee)) << c.numero << when;
            EXPECT_EQ(f.header.Get(H::compte), courantId) << c.numero << when;
            EXPECT_EQ(OperationsOf(ref), Sorted({Text(due, true, true), Text(c.part, false, false)}))
                << c.numero << when;
            EXPECT_EQ(OperationOf(courant, payment).Get(Operation::status), kOpEngage) << c.numero << when;
            const double restVat = OperationOf(courant, f.header.Get(H::operation)).Get(Operation::montantTva);
            const double paidVat = OperationOf(courant, payment).Get(Operation::montantTva);
            EXPECT_EQ(restVat, Cent(restVat)) << c.numero << when;
            EXPECT_EQ(Cent(restVat + paidVat), vat) << c.numero << when;
        };
        settled("");
        ASSERT_TRUE(settle.Undo());
        EXPECT_EQ(Facture(ref).header.Get(H::operation), payment) << c.numero << " undone";
        EXPECT_EQ(OperationsOf(ref), (std::vector<std::string>{Text(total, true, true)})) << c.numero << " undone";
        ASSERT_TRUE(settle.Redo());
        settled(" redone");

        // Its total edited: the rest made again at the new balance, the payment as it was.
        EditAdding(c.added);
        Select({ref});
        ASSERT_TRUE(list.HandleListKey(13, 0));
        const QLMUserFacture edited = Facture(ref);
        const double grown = edited.header.Get(H::total_ttc);
        ASSERT_GT(grown, total) << c.numero;
        EXPECT_EQ(edited.header.Get(H::solde), Cent(grown - c.part)) << c.numero;
        EXPECT_EQ(OperationsOf(ref),
                  Sorted({Text(Cent(grown - c.part), true, true), Text(c.part, false, false)}))
            << c.numero << " edited";

        // Divided, the line added going to the new part: each part's booking at its balance, the payment stays.
        editor.edit = [&c](::Facture& b, QLMFactureEditOptions&) {
            b.lignes = {c.added};
            return true;
        };
        Select({ref});
        ASSERT_TRUE(list.ProcessCommand(6133)) << c.numero;
        uint32_t partRef = 0;
        const QLMUserFacture b = LastBut({ref}, &partRef);
        const double bTotal = b.header.Get(H::total_ttc);
        EXPECT_EQ(Cent(bTotal + total), Cent(grown)) << c.numero;
        EXPECT_EQ(Facture(ref).header.Get(H::total_ttc), total) << c.numero;
        EXPECT_EQ(Facture(ref).header.Get(H::solde), due) << c.numero;
        EXPECT_EQ(OperationsOf(ref), Sorted({Text(due, true, true), Text(c.part, false, false)}))
            << c.numero << " divided";
        EXPECT_EQ(OperationsOf(partRef), (std::vector<std::string>{Text(bTotal, true, true)})) << c.numero;
        EXPECT_EQ(OperationOf(courant, payment).Get(Operation::montant), c.part) << c.numero;
    }
}

// "Régler…" on the invoice's booked operation, "Oui" to its question, then undone and redone: each time the invoice
// holds the balance, settled mark and booking that go with the account's operations, to the cent, and the question
// is asked once.
TEST_P(QLMUserFacturesVATTest, AnUndoneSettlementGivesTheInvoiceItsBalanceBackAndARedoTakesItAgain)
{
    using Texts = std::vector<std::string>;
    struct Pay {
        double amount;
        bool part; // split at it, or paid in its place
    };
    struct Case {
        const char* numero;
        std::vector<Pay> earlier; // settled before, and kept
        Pay settled;              // on the booking, undone and redone
        double before, after;     // the balance
        Texts was, is;            // the invoice's operations
    };
    // 363,96.
    const Case cases[] = {
        {"F1", {}, {100, true}, 363.96, 263.96, {Text(363.96, true, true)},
         {Text(100, false, false), Text(263.96, true, true)}},
        {"F2", {}, {363.96, false}, 363.96, 0, {Text(363.96, true, true)}, {Text(363.96, false, true)}},
        {"F3", {{100, true}}, {263.96, false}, 263.96, 0, {Text(100, false, false), Text(263.96, true, true)},
         {Text(100, false, false), Text(263.96, false, true)}},
        {"F4", {{100, true}}, {200.01, true}, 263.96, 63.95, {Text(100, false, false), Text(263.96, true, true)},
         {Text(100, false, false), Text(200.01, false, false), Text(63.95, true, true)}},
    };
    for (const Case& c : cases) {
        const uint32_t ref = Invoice(c.numero, {Sale(0, 0, "FAR65", 1, 193.80), Sale(0, 0, "PDM500", 2, 50),
                                                Sale(2, 1, "LIV", 1, 45)});
        Booked(ref, courantId, true);
        const auto settling = [&](Pay pay) {
            const int32_t booking = Facture(ref).header.Get(H::operation);
            return std::make_unique<Settling>(courant, PositionOf(booking), pay.amount, pay.part);
        };
        for (const Pay& pay : c.earlier)
            ASSERT_TRUE(settling(pay)->Do()) << c.numero;
        const auto holds = [&](double balance, const Texts& operations, const char* when) {
            const QLMUserFacture f = Facture(ref);
            EXPECT_EQ(f.header.Get(H::solde), balance) << c.numero << when;
            EXPECT_EQ(f.header.Get(H::soldee) != 0, balance == 0) << c.numero << when;
            EXPECT_EQ(OperationsOf(ref), Sorted(operations)) << c.numero << when;
        };
        holds(c.before, c.was, "");
        answers.asked.clear();
        const auto settle = settling(c.settled);
        ASSERT_TRUE(settle->Do()) << c.numero;
        holds(c.after, c.is, " settled");
        ASSERT_TRUE(settle->Undo());
        holds(c.before, c.was, " undone");
        ASSERT_TRUE(settle->Redo());
        holds(c.after, c.is, " redone");
        ASSERT_TRUE(settle->Undo());
        holds(c.before, c.was, " undone again");
        EXPECT_EQ(answers.asked.size(), 1u) << c.numero;
    }
}

// However a payment came to the register, an edit of the invoice's total or a divide keeps it and books what is
// still due, as planned: a part paid whose booking a file stored before kept at it, the whole settled, or less paid
// without a part. A committed booking nothing paid is replaced, as before.
TEST_P(QLMUserFacturesVATTest, AnEditOrADivideKeepsThePaymentsTheRegisterReceived)
{
    using Texts = std::vector<std::string>;
    struct Case {
        const char* numero;
        bool planned;    // the booking
        double amount;   // paid by "Régler…": 0 none, the total for the whole
        bool part;       // split at it, or paid in its place
        bool keptAtPart; // the booking moved back to the part, as stored before
        bool divide;     // LIV divided off, or 54,00 more by an edit
        Texts after;     // the invoice's operations then
        double balance;
        Texts newPart;   // the new part's operations
    };
    // 363,96 of which LIV 54,00.
    const Case cases[] = {
        {"F1", true, 100, true, true, false, {Text(100, false, false), Text(317.96, true, true)}, 317.96, {}},
        {"F2", true, 100, true, true, true, {Text(100, false, false), Text(209.96, true, true)}, 209.96,
         {Text(54, true, true)}},
        {"F3", true, 363.96, false, false, false, {Text(54, true, true), Text(363.96, false, false)}, 54, {}},
        {"F4", true, 100, false, false, false, {Text(100, false, false), Text(317.96, true, true)}, 317.96, {}},
        {"F5", true, 100, false, false, true, {Text(100, false, false), Text(209.96, true, true)}, 209.96,
         {Text(54, true, true)}},
        {"F6", false, 0, false, false, false, {Text(417.96, true, true)}, 417.96, {}},
    };
    for (const Case& c : cases) {
        const uint32_t ref = Invoice(c.numero, {Sale(0, 0, "FAR65", 1, 193.80), Sale(0, 0, "PDM500", 2, 50),
                                                Sale(2, 1, "LIV", 1, 45)});
        const int32_t booking = Booked(ref, courantId, c.planned).header.Get(H::operation);
        if (c.amount != 0) {
            Settling settle(courant, PositionOf(booking), c.amount, c.part);
            ASSERT_TRUE(settle.Do()) << c.numero;
        }
        if (c.keptAtPart) {
            QLMUserFacture f = Facture(ref);
            f.header.Set(H::operation, booking);
            group.SaveFacture(ref, f);
        }
        if (c.divide) {
            editor.edit = [this](::Facture& b, QLMFactureEditOptions&) {
                b.lignes = {Sale(2, 1, "LIV", 1, 45)};
                return true;
            };
            Select({ref});
            ASSERT_TRUE(list.ProcessCommand(6133)) << c.numero;
            uint32_t partRef = 0;
            LastBut({ref}, &partRef);
            EXPECT_EQ(OperationsOf(partRef), c.newPart) << c.numero;
        } else {
            EditAdding(Sale(2, 1, "LIV2", 1, 45));
            Select({ref});
            ASSERT_TRUE(list.HandleListKey(13, 0));
        }
        EXPECT_EQ(OperationsOf(ref), Sorted(c.after)) << c.numero;
        EXPECT_EQ(Facture(ref).header.Get(H::solde), c.balance) << c.numero;
        EXPECT_FALSE(Facture(ref).header.Get(H::soldee)) << c.numero;
    }
}

} // namespace file_qlm_user_factures_action_test
