/*
 * Runs the commands of the sales-document list as actions: each captures the selection when it is
 * built, does its work in Do and returns from it whether it is to be kept for undo. Changes to
 * stored documents go through the base action's Record calls. Linked account records are left to
 * the module's UpdateLinkedRecords, which may alter the header it is given, so a modify has to be
 * recorded after it. Adding, editing, duplicating and dividing run the module's editor first and
 * store nothing for a document whose editor is cancelled. Hiding touches only the list's rows,
 * while the note and enclosure actions call the group directly and are never kept.
 */
#include "business/invoicing/QLMUserFacturesAction.h"

#include "account/QLMDocTemplateChooser.h"
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/Facture.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPPrintHandler.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using H = FactureHeader;
using L = LigneFacture;

constexpr int16_t kMessages = 606;
constexpr int16_t kDeleteFilesQuestion = 24;

// The id lies inside the nested data header, which is read out, changed and written back whole so
// that its other fields survive. An id of 0 marks a copy that has none of its own yet.
void SetDataId(FactureHeader& h, uint32_t id)
{
    UserDataHeader data = h.Get(H::header);
    data.Set(UserDataHeader::dataID, id);
    h.Set(H::header, data);
}

// The balance to the cent, settled at 0,00: a difference of doubles leaves a hair beside it.
void Settle(FactureHeader& h, double solde, int16_t decimals)
{
    // The flag is taken from the rounded value, not from the argument, so the two fields cannot
    // disagree: with 2 decimals a balance of 0.004 is stored as 0 and settled, one of 0.006 as
    // 0.01 and not settled.
    const double rounded = CPRoundToDecimals(decimals, solde);
    h.Set(H::solde, rounded);
    h.Set(H::soldee, uint8_t(CPAmountIsZero(rounded)));
}

// Writes the three totals only and leaves solde and soldee alone. A caller that changes lines must
// run this before it works out a balance, since the balance is derived from total_ttc.
void ComputeTotals(QLMUserPreferences& group, Facture& document)
{
    double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
    document.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), nullptr, ht, tva, ttc, eco, achat,
                           group.GetDecimals());
    document.header.Set(H::total_ht, ht);
    document.header.Set(H::total_tva, tva);
    document.header.Set(H::total_ttc, ttc);
}

// Whether the update step books an operation for a new document with these choices. An undo gives the documents
// back their contents only: the operations it made or deleted would stay as they are, those it made with no
// document and the documents pointing at those it deleted. Such an action is not kept, as an edit is not.
bool BooksOperation(const QLMFactureEditOptions& options) { return options.createOperation || options.addPayment; }

// The quantity is left out of the comparison on purpose of the division: a line whose quantity was
// lowered in the editor must still find the line it came from.
bool SameLine(const LigneFacture& a, const LigneFacture& b)
{
    return a.Get(L::article) == b.Get(L::article) && a.TextView(L::reference) == b.TextView(L::reference) &&
           a.TextView(L::libelle) == b.TextView(L::libelle);
}

} // namespace

// ---------------------------------------------------------------------------
// The base

QLMUserFacturesAction::QLMUserFacturesAction(QLMUserFactures& module, int16_t undoList, int16_t undoIndex,
                                             int16_t redoList, int16_t redoIndex, bool allUnselected)
    : QLMUserAction(module.GetGroup(), undoList, undoIndex, redoList, redoIndex), fModule(module)
{
    // The selection is copied here, so a later change of selection or of row order does not alter
    // what the action works on. fSelectedLines takes each line, group rows included, while
    // fDocuments takes document rows only; with allUnselected both hold the complement of the
    // selection.
    std::vector<long> lines;
    module.GetSelectedLineNumbers(allUnselected, lines);
    for (long line : lines) {
        fSelectedLines.AddItem(line);
        FacturesDataItem row;
        if (module.GetLineRow(line, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow)
            fDocuments.AddItem(row);
    }
}

bool QLMUserFacturesAction::Undo()
{
    // An undone delete stores the documents again under new references.
    std::vector<uint32_t> before;
    // The ids are saved by position because the base undo may rewrite them in place. If a deleted
    // document had reference 12 and comes back as 31, the item at the same index reads 12 here and
    // 31 afterwards, which is how the row is remapped below.
    for (const QLMUserActionItem& item : GetItems())
        before.push_back(item.id);
    QLMUserAction::Undo();
    for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
        FacturesDataItem row;
        fDocuments.GetItem(n, row);
        const auto at = std::find(before.begin(), before.end(), QLMUserFactures::GetRowReference(row));
        // A document with no recorded item is not found and keeps its reference, as after an
        // action that only hides rows.
        if (at != before.end())
            fDocuments.SetItem(n, QLMUserFactures::MakeDocumentRow(GetItems()[size_t(at - before.begin())].id));
    }
    // This has to follow the remapping, since lines are found by reference and the old ones may no
    // longer exist.
    SelectDocumentsAgain();
    return true;
}

// Works by document rather than by fSelectedLines, whose line numbers go stale as soon as rows are
// added, removed or sorted.
void QLMUserFacturesAction::SelectDocumentsAgain() { fModule.SelectDocuments(fDocuments); }

// False means either that the editor was cancelled or that the module has none; callers treat both
// alike and store nothing.
bool QLMUserFacturesAction::RunEditor(Facture& document, QLMFactureEditOptions& options, bool isNew,
                                      bool divideMode, double maxAmount)
{
    QLMFactureEditor* editor = fModule.GetEditor();
    // A copy of the default page format, for a page script the editor makes into a PDF.
    const CPPrintFormat format;
    return editor && editor->Run(GetGroup(), document, isNew, &format, options, divideMode, maxAmount);
}

// Adds the document, then stores it a second time once its linked records are made. Returns 0 only
// when the store gave no reference; a document that was added but cannot be read back still counts
// as added, without its linked records.
uint32_t QLMUserFacturesAction::AddEdited(Facture& document, QLMFactureEditOptions& options)
{
    uint32_t reference = 0;
    RecordAddDocument(document, reference);
    if (reference == 0)
        return 0;
    // The step works on the document as stored, with the id the store gave it.
    QLMUserFacture stored;
    if (!GetGroup().ReadFacture(reference, stored))
        return reference;
    fModule.UpdateLinkedRecords(options, stored, true);
    // UpdateLinkedRecords changes only the copy in memory, so without this second write the stored
    // header would not point at the operation just made.
    RecordModifyDocument(reference, stored);
    return reference;
}

// ---------------------------------------------------------------------------
// Add, edit, duplicate

QLMUserFacturesAddFactureAction::QLMUserFacturesAddFactureAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 638, 2, 638, 1)
{
}

// Answers false even when a document was added, so the action is not kept for undo.
bool QLMUserFacturesAddFactureAction::Do()
{
    Facture document(&GetGroup());
    QLMFactureEditOptions options(document);
    if (RunEditor(document, options, true))
        AddEdited(document, options);
    return false;
}

QLMUserFacturesEditFactureAction::QLMUserFacturesEditFactureAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 638, 4, 638, 3)
{
}

// Opens the editor on the selected documents one after the other. Cancelling one ends the run, but
// those confirmed before it stay modified; a document that can no longer be read is passed over.
bool QLMUserFacturesEditFactureAction::Do()
{
    for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
        FacturesDataItem row;
        fDocuments.GetItem(n, row);
        const uint32_t reference = QLMUserFactures::GetRowReference(row);
        QLMUserFacture stored;
        if (!GetGroup().ReadFacture(reference, stored))
            continue;
        Facture document(&GetGroup());
        document = stored;
        QLMFactureEditOptions options(document);
        if (!RunEditor(document, options, false))
            break;
        // Runs before the modify is recorded, so that the edit and the header fields this step
        // changes are stored in a single write.
        fModule.UpdateLinkedRecords(options, document, false);
        RecordModifyDocument(reference, document);
    }
    return false;
}

QLMUserFacturesDuplicateAction::QLMUserFacturesDuplicateAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 406, 9, 406, 8)
{
}

// Each copy starts as the full source with its identity, dates, numbers, account link, note,
// enclosure and payment state cleared, then goes through the editor as a new document. Cancelling
// stops the run and keeps the copies already stored.
bool QLMUserFacturesDuplicateAction::Do()
{
    bool stored = false;
    bool booked = false;
    for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
        FacturesDataItem row;
        fDocuments.GetItem(n, row);
        QLMUserFacture source;
        if (!GetGroup().ReadFacture(QLMUserFactures::GetRowReference(row), source))
            continue;
        Facture copy(&GetGroup());
        copy = source;
        FactureHeader& h = copy.header;
        SetDataId(h, 0);
        for (auto field : {H::date, H::date_devis, H::date_bl, H::relance1, H::relance2, H::relance3})
            h.Set(field, CPDate(0));
        for (auto field : {H::numero, H::no_devis, H::no_bl})
            h.SetText(field, std::string_view(""));
        h.Set(H::compte, int16_t(0));
        h.Set(H::operation, int32_t(0));
        h.Set(H::note, int16_t(0));
        h.Set(H::pj, int16_t(0));
        // Nothing has been paid on the copy: a settled source of 120 with a balance of 0 gives a
        // copy with 120 due.
        h.Set(H::solde, h.Get(H::total_ttc));
        h.Set(H::soldee, uint8_t(0));
        // Only a quote in state 3 is put back to state 1; its other states, and documents past the
        // quote stage, are copied as they are.
        if (h.Get(H::etat) == kEtatDevis && h.Get(H::etatDevis) == 3)
            h.Set(H::etatDevis, uint8_t(1));
        QLMFactureEditOptions options(copy);
        if (!RunEditor(copy, options, true))
            break;
        if (AddEdited(copy, options) != 0)
            stored = true;
        booked = booked || BooksOperation(options);
    }
    // One booked copy is enough to drop the whole action: with three copies stored and an
    // operation booked for the second, this answers false for all three.
    return stored && !booked;
}

// ---------------------------------------------------------------------------
// Divide

QLMUserFacturesDivideAction::QLMUserFacturesDivideAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 406, 9, 406, 8)
{
}

// Splits the first selected document into A, which keeps the reference, and B, a new document
// holding what the user takes out in the editor. Both begin as full copies; A then loses what B
// took, and the payment already received is shared between them. Other selected documents are
// ignored.
bool QLMUserFacturesDivideAction::Do()
{
    if (fDocuments.GetCount() == 0)
        return false;
    FacturesDataItem row;
    fDocuments.GetItem(1, row);
    const uint32_t reference = QLMUserFactures::GetRowReference(row);
    QLMUserPreferences& group = GetGroup();
    QLMUserFacture stored;
    if (!group.ReadFacture(reference, stored))
        return false;
    Facture a(&group), b(&group);
    a = stored;
    b = stored;
    // The payment state before the division is read now, because the totals and balances of both
    // parts are overwritten below.
    const bool settled0 = stored.header.Get(H::soldee) != 0;
    const double total0 = stored.header.Get(H::total_ttc);
    const double balance0 = stored.header.Get(H::solde);

    FactureHeader& hb = b.header;
    SetDataId(hb, 0);
    // The new part gets a number of its own in its series, two documents never sharing one; the numbers of the
    // stages before it are its history, kept.
    switch (hb.Get(H::etat)) {
    // A quote has no later stage yet, so all three numbers are cleared. For a delivery note,
    // no_devis is kept while no_bl and numero are cleared; for an invoice only numero is.
    case kEtatDevis:
        hb.SetText(H::no_devis, std::string_view(""));
        hb.Set(H::date_bl, CPDate(0));
        hb.SetText(H::no_bl, std::string_view(""));
        hb.Set(H::date, CPDate(0));
        hb.SetText(H::numero, std::string_view(""));
        break;
    case kEtatBonLivraison:
        hb.SetText(H::no_bl, std::string_view(""));
        hb.Set(H::date, CPDate(0));
        hb.SetText(H::numero, std::string_view(""));
        break;
    default:
        hb.SetText(H::numero, std::string_view(""));
        break;
    }
    // The copied operation, note and enclosure belong to A. If B kept these links, both documents
    // would point at the same records.
    hb.Set(H::solde, hb.Get(H::total_ttc));
    hb.Set(H::soldee, uint8_t(0));
    hb.Set(H::compte, int16_t(0));
    hb.Set(H::operation, int32_t(0));
    hb.Set(H::note, int16_t(0));
    hb.Set(H::pj, int16_t(0));
    QLMFactureEditOptions options(b);
    // Nothing has been stored up to here, so cancelling leaves the document untouched. The old
    // balance is handed over as the maximum amount.
    if (!RunEditor(b, options, true, true, balance0))
        return false;

    // Each line of B takes from the first line of A of its article,
    // reference and label that no earlier line of B took from.
    std::vector<bool> marked(a.lignes.size(), false);
    // A line added to B in the editor matches nothing in A and simply leaves A as it is.
    for (const LigneFacture& taken : b.lignes) {
        for (size_t j = 0; j < a.lignes.size(); ++j) {
            LigneFacture& line = a.lignes[j];
            if (marked[j] || !SameLine(line, taken))
                continue;
            const double quantity = taken.Get(L::quantity);
            // Taking the whole quantity, or more, removes the line from A, so no line is left at
            // zero or below. Taking 4 of 10 leaves 6.
            if (quantity >= line.Get(L::quantity)) {
                a.lignes.erase(a.lignes.begin() + std::ptrdiff_t(j));
                // The marks are indexed like the lines, so both vectors must lose the same
                // position; otherwise later marks would apply to the wrong lines.
                marked.erase(marked.begin() + std::ptrdiff_t(j));
            } else {
                line.Set(L::quantity, line.Get(L::quantity) - quantity);
                // Marked so that a second identical line of B takes from the next matching line of
                // A and not again from this one.
                marked[j] = true;
            }
            break;
        }
    }
    // Both totals are needed before the balances, which share out the payment according to what
    // each part now amounts to.
    ComputeTotals(group, a);
    ComputeTotals(group, b);

    FactureHeader& ha = a.header;
    const int16_t decimals = group.GetDecimals();
    // A fully paid document gives two fully paid parts, whatever their new totals.
    if (settled0) {
        Settle(ha, 0, decimals);
        Settle(hb, 0, decimals);
    } else {
        // The payment goes to A first. With a total of 100 and 40 still due, 60 is paid: parts of
        // 50 and 50 settle A and leave 50 - (60 - 50) = 40 due on B, while parts of 70 and 30
        // leave 10 on A and the full 30 on B. Either way 40 remains due.
        const double paid = total0 - balance0;
        const double ta = ha.Get(H::total_ttc);
        const double tb = hb.Get(H::total_ttc);
        if (paid > ta) {
            // What A cannot hold of the payment goes to B.
            Settle(ha, 0, decimals);
            Settle(hb, std::max(0.0, tb - (paid - ta)), decimals);
        } else {
            Settle(ha, std::max(0.0, ta - paid), decimals);
            hb.Set(H::solde, tb);
            hb.Set(H::soldee, uint8_t(0));
        }
    }

    // A booked document's operation follows its parts: the one of the part that stays is made again at its
    // balance (none when it is settled), and the new part gets one of its own in the same account, as
    // planned or committed as the document's was. A settled document's operation is its payment: it stays.
    const bool booked = stored.header.Get(H::operation) != 0 && !settled0;
    // Asked before the linked records are updated, since that step can replace the operation the
    // old header names.
    const bool planned = booked && fModule.IsBookedOperationPlanned(stored.header);

    // B first: when the store refuses it, A is left as it was.
    uint32_t newReference = 0;
    RecordAddDocument(b, newReference);
    if (newReference == 0)
        return false;
    // Stores A with its reduced lines and new balance. When the document was booked it is stored
    // again below, once its operation has been remade.
    RecordModifyDocument(reference, a);
    if (booked) {
        // These options are for A alone. The ones filled by the editor describe B and must not be
        // mixed with them.
        QLMFactureEditOptions follow(stored);
        follow.createOperation = ha.Get(H::soldee) == 0;
        follow.compte = stored.header.Get(H::compte);
        follow.planned = uint8_t(planned);
        fModule.UpdateLinkedRecords(follow, a, false);
        RecordModifyDocument(reference, a);
        // Choices made in the editor come first: B inherits the account and planned state only if
        // no operation was asked for there and something is still due on it.
        if (!options.createOperation && hb.Get(H::soldee) == 0) {
            options.createOperation = true;
            options.compte = stored.header.Get(H::compte);
            options.planned = uint8_t(planned);
        }
    }
    QLMUserFacture storedB;
    // Same steps as in AddEdited, working on the document as read back from the store, but with
    // A's update done in between.
    if (group.ReadFacture(newReference, storedB)) {
        fModule.UpdateLinkedRecords(options, storedB, true);
        RecordModifyDocument(newReference, storedB);
    }
    // The editor's payment choice counts here too, so the division is kept for undo only when
    // neither part touched an account.
    return !booked && !BooksOperation(options);
}

// ---------------------------------------------------------------------------
// Hide, delete, generate

QLMUserFacturesHideAction::QLMUserFacturesHideAction(QLMUserFactures& module, bool theRest)
    : QLMUserFacturesAction(module, 409, theRest ? 11 : 9, 409, theRest ? 10 : 8, theRest)
{
}

// Documents are hidden by reference, so rows moving up as others go do not matter. No change is
// recorded, as nothing in the store is altered.
bool QLMUserFacturesHideAction::Do()
{
    CPStackArrayLoad batch(fModule.GetRows());
    for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
        FacturesDataItem row;
        fDocuments.GetItem(n, row);
        fModule.HideDocument(QLMUserFactures::GetRowReference(row));
    }
    return fDocuments.GetCount() > 0;
}

bool QLMUserFacturesHideAction::Undo()
{
    {
        // The inner block ends the batch before the base Undo runs, which selects the documents
        // again and needs their rows back in the list.
        CPStackArrayLoad batch(fModule.GetRows());
        for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
            FacturesDataItem row;
            fDocuments.GetItem(n, row);
            fModule.ShowDocument(QLMUserFactures::GetRowReference(row));
        }
    }
    return QLMUserFacturesAction::Undo();
}

QLMUserFacturesDeleteAction::QLMUserFacturesDeleteAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 406, 3, 406, 2)
{
}

bool QLMUserFacturesDeleteAction::Do()
{
    QLMUserPreferences& group = GetGroup();
    // Lives until the end of Do, so it spans every deletion of the loop.
    QLMUserBulkChange bulk(group);
    bool deleted = false;
    // Declared outside the loop so that it covers all the selected documents: after a refusal for
    // a quote's file the question comes back for the next file found, but once agreed the
    // remaining files go without asking.
    bool agreed = false;
    for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
        FacturesDataItem row;
        fDocuments.GetItem(n, row);
        const uint32_t reference = QLMUserFactures::GetRowReference(row);
        FactureHeader h;
        if (!group.ReadFactureHeader(reference, h))
            continue;
        // The document's own files, named while it still holds its numbers among the others.
        Str255 bases[3];
        bool named[3];
        // The stages are used as consecutive values from kEtatDevis to kEtatFacture, three in all,
        // to index both arrays. A stage that yields no name is flagged false, and its buffer is
        // not read afterwards.
        for (uint8_t stage = kEtatDevis; stage <= kEtatFacture; ++stage)
            named[stage - kEtatDevis] = group.SalesDocumentBase(stage, h, bases[stage - kEtatDevis]);
        RecordDeleteDocument(reference);
        deleted = true;
        // Files are handled once the document itself is deleted, so a refusal here keeps the file
        // but does not bring the document back.
        for (uint8_t stage = kEtatDevis; stage <= kEtatFacture; ++stage) {
            const ConstStringPtr base = bases[stage - kEtatDevis];
            CPFileSpec folder, file;
            // Asked only about a file that is there.
            if (!named[stage - kEtatDevis] || !group.GetSalesDocumentsFolder(stage, folder) ||
                !group.FindDocumentFile(folder, base, file))
                continue;
            // An agreement holds for the rest of the action, a refusal only for this file.
            if (!agreed)
                agreed = CPAskOkCancelFromList(kMessages, kDeleteFilesQuestion);
            if (agreed)
                group.DeleteDocumentFile(folder, base);
        }
    }
    return deleted;
}

QLMUserFacturesGenerateOperationAction::QLMUserFacturesGenerateOperationAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 638, 6, 638, 5)
{
}

// Books an operation for each selected invoice in one account, chosen once before the loop.
// Cancelling that choice changes nothing.
bool QLMUserFacturesGenerateOperationAction::Do()
{
    QLMUserPreferences& group = GetGroup();
    if (fDocuments.GetCount() == 0)
        return false;
    Str255 title;
    CPUTF8StringToPString("Indiquez le compte", title);
    ResID compte = 0;
    if (!group.ChooseCompteId(title, compte))
        return false;
    bool processed = false;
    for (uint32_t n = 1; n <= fDocuments.GetCount(); ++n) {
        FacturesDataItem row;
        fDocuments.GetItem(n, row);
        const uint32_t reference = QLMUserFactures::GetRowReference(row);
        QLMUserFacture document;
        // Quotes and delivery notes in the selection are skipped silently; if it holds no readable
        // invoice, the answer is false.
        if (!group.ReadFacture(reference, document) || document.GetEtat() != kEtatFacture)
            continue;
        QLMFactureEditOptions options(document);
        options.createOperation = true;
        options.compte = int16_t(compte);
        // Fills in the header's link to the operation, which the modify that follows then stores.
        fModule.UpdateLinkedRecords(options, document, false);
        RecordModifyDocument(reference, document);
        processed = true;
    }
    return processed;
}

// ---------------------------------------------------------------------------
// Notes and enclosures

namespace {

// Calls f with each document's reference in selection order. The array counts from 1, and each row
// is copied out before the call.
template <class F>
void ForEachDocument(const CPArray_T<FacturesDataItem>& documents, F f)
{
    for (uint32_t n = 1; n <= documents.GetCount(); ++n) {
        FacturesDataItem row;
        documents.GetItem(n, row);
        f(uint32_t(QLMUserFactures::GetRowReference(row)));
    }
}

// The files the documents' enclosures name and that are there.
std::vector<CPFileSpec> EnclosuresOf(QLMUserPreferences& group, const CPArray_T<FacturesDataItem>& documents)
{
    // Documents without an enclosure, or whose file cannot be found, add nothing, so the result
    // may be shorter than the selection or empty.
    std::vector<CPFileSpec> files;
    ForEachDocument(documents, [&](uint32_t reference) {
        CPFileSpec file;
        if (group.ResolveFactureFile(reference, file))
            files.push_back(file);
    });
    return files;
}

} // namespace

QLMUserFacturesShowNoteAction::QLMUserFacturesShowNoteAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

bool QLMUserFacturesShowNoteAction::Do()
{
    ForEachDocument(fDocuments, [&](uint32_t reference) { GetGroup().ShowFactureNote(reference); });
    return false;
}

QLMUserFacturesRemoveNoteAction::QLMUserFacturesRemoveNoteAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

bool QLMUserFacturesRemoveNoteAction::Do()
{
    // The note goes with the document's reference to it, so that the document reads as having none.
    ForEachDocument(fDocuments, [&](uint32_t reference) {
        // Documents without a note are passed over, so a mixed selection can be handled in one go.
        if (GetGroup().HasFactureNote(reference))
            GetGroup().DeleteSmallNote(kQLMNoteFacture, int32_t(reference), 0);
    });
    return false;
}

QLMUserFacturesSetEnclosureAction::QLMUserFacturesSetEnclosureAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

bool QLMUserFacturesSetEnclosureAction::Do()
{
    Str255 prompt;
    CPUTF8StringToPString("Choisir", prompt);
    CPFileSpec file;
    // The count is tested first so that no file panel opens for an empty selection. The panel is
    // shown once, and the file chosen is attached to every selected document.
    if (fDocuments.GetCount() == 0 || !CPAskFileToSelect(prompt, nullptr, nullptr, -1, file))
        return false;
    ForEachDocument(fDocuments, [&](uint32_t reference) { GetGroup().AttachFileToFacture(reference, file); });
    return false;
}

QLMUserFacturesShowEnclosureAction::QLMUserFacturesShowEnclosureAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

bool QLMUserFacturesShowEnclosureAction::Do()
{
    // The files are gathered first and passed in a single call, even when there are none.
    QLMRevealOrSayWhere(EnclosuresOf(GetGroup(), fDocuments));
    return false;
}

QLMUserFacturesOpenEnclosureAction::QLMUserFacturesOpenEnclosureAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

bool QLMUserFacturesOpenEnclosureAction::Do()
{
    QLMOpenDocumentsOrSay(EnclosuresOf(GetGroup(), fDocuments));
    return false;
}

QLMUserFacturesRemoveEnclosureAction::QLMUserFacturesRemoveEnclosureAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

bool QLMUserFacturesRemoveEnclosureAction::Do()
{
    // Only documents that have an enclosure are detached; the others are left unchanged.
    ForEachDocument(fDocuments, [&](uint32_t reference) {
        if (GetGroup().HasFactureFile(reference))
            GetGroup().DetachFactureFile(reference);
    });
    return false;
}
