/*
 * Applies the note and enclosure commands to a set of detail rows. Each Do hands a small function
 * to ForEachRecordRow, which passes it the rows that stand for a record, and that function picks
 * the operation or the sub-operation call of the row's account. Showing and opening enclosures go
 * through Enclosures instead, which gathers the files found so that one call serves them all. Each
 * Do returns false, even after it has changed records.
 */
#include "analyses/QLMDetailActions.h"

#include "account/QLMCompte.h"
#include "account/QLMDocTemplateChooser.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"

namespace {

// The file in out counts only on a true result. The row must have an account, and a kind other
// than an operation is taken as a sub-operation; ForEachRecordRow ensures both.
bool Resolve(const DetailItem& row, CPFileSpec& out)
{
    QLMCompte& compte = *row.compte;
    if (row.kind == kDetailOperation)
        return compte.HasOperationEnclosure(row.operation) &&
               compte.ResolveOperationEnclosure(row.operation, out, false, nullptr, nullptr, 0);
    return compte.HasSousOperationEnclosure(row.operation, row.sousOperation) &&
           compte.ResolveSousOperationEnclosure(row.operation, row.sousOperation, out, false, nullptr, nullptr, 0);
}

} // namespace

QLMDetailAction::QLMDetailAction(std::vector<DetailItem> rows) : CPAction(0, 0, 0, 0), fRows(std::move(rows)) {}

// VAT rows are passed over along with the balance rows, so operation 12 selected by both its net
// row and its VAT row is handled once.
template <class F>
void QLMDetailAction::ForEachRecordRow(F f) const
{
    for (const DetailItem& row : fRows)
        if (row.compte && (row.kind == kDetailOperation || row.kind == kDetailSousOperation))
            f(row);
}

std::vector<CPFileSpec> QLMDetailAction::Enclosures() const
{
    std::vector<CPFileSpec> files;
    ForEachRecordRow([&files](const DetailItem& row) {
        CPFileSpec file;
        if (Resolve(row, file))
            files.push_back(file);
    });
    return files;
}

bool QLMDetailShowNoteAction::Do()
{
    // Without a note yet, its window opens empty to be written in, as the register's does.
    ForEachRecordRow([](const DetailItem& row) {
        if (row.kind == kDetailOperation)
            row.compte->ShowOperationNote(row.operation);
        else
            row.compte->ShowSousOperationNote(row.operation, row.sousOperation);
    });
    return false;
}

bool QLMDetailRemoveNoteAction::Do()
{
    ForEachRecordRow([](const DetailItem& row) {
        const bool sous = row.kind == kDetailSousOperation;
        const bool has = sous ? row.compte->HasSousOperationNote(row.operation, row.sousOperation)
                              : row.compte->HasOperationNote(row.operation);
        // DeleteNote serves both levels: a sub-operation id of 0 stands for the operation's own
        // note.
        if (has)
            row.compte->DeleteNote(row.operation, sous ? row.sousOperation : 0);
    });
    return false;
}

bool QLMDetailSetEnclosureAction::Do()
{
    Str255 prompt;
    CPFileSpec file;
    // Asked before the loop, so a cancelled panel leaves the records untouched.
    if (!CPAskFileToSelect(CPSetPString(prompt, "Choisir"), nullptr, nullptr, -1, file))
        return false;
    ForEachRecordRow([&file](const DetailItem& row) {
        if (row.kind == kDetailOperation)
            row.compte->SetOperationEnclosure(row.operation, file);
        else
            row.compte->SetSousOperationEnclosure(row.operation, row.sousOperation, file);
    });
    return false;
}

bool QLMDetailShowEnclosureAction::Do()
{
    QLMRevealOrSayWhere(Enclosures());
    return false;
}

bool QLMDetailOpenEnclosureAction::Do()
{
    QLMOpenDocumentsOrSay(Enclosures());
    return false;
}

bool QLMDetailRemoveEnclosureAction::Do()
{
    ForEachRecordRow([](const DetailItem& row) {
        if (row.kind == kDetailOperation) {
            if (row.compte->HasOperationEnclosure(row.operation))
                row.compte->DeleteOperationEnclosure(row.operation);
        } else if (row.compte->HasSousOperationEnclosure(row.operation, row.sousOperation)) {
            row.compte->DeleteSousOperationEnclosure(row.operation, row.sousOperation);
        }
    });
    return false;
}
