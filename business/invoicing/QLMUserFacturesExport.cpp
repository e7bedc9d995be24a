// The sales-document list as tab/CR text (CR alone, Mac Roman): the selected
// documents copied ("Copier", every field, or the fields chosen with the
// Option key held), every shown document exported to a text file with the
// fields chosen, each followed by its lines when "Nombre lignes" is kept, and
// the selected documents into the synchronised folder; and documents read
// back from that text by a paste.
#include "business/invoicing/QLMUserFactures.h"

#include "business/invoicing/QLMUserFacturesAction.h"
#include "core/CPAlerts.h"
#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPHandle.h"
#include "core/CPException.h"
#include "core/CPTickCount.h"
#include "core/CPUnicode.h"
#include "ui/CPCursorStack.h"

#include "account/QLMCompteTextExport.h"
#include "account/list/QLMCompteListImportActions.h"
#include "core/CPFilePanels.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/Facture.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPSetDialogs.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>

namespace {

constexpr const char* kDropBoxSubfolder = "Export factures QLM Vuvudoreve";

// "Nombre lignes": the document's line count, whose column brings its lines.
constexpr int16_t kLineCountField = 61;
// "Format de copie", "Copier"; "Exportation de factures..."; "Exporter les opérations dans :".
constexpr int16_t kCopyTexts = 375, kCopyTitle = 44, kCopyButton = 45;
// "Format de collage", "Coller".
constexpr int16_t kPasteTitle = 46, kPasteButton = 47;
constexpr int16_t kExportTexts = 639, kExportTitle = 4;
constexpr int16_t kSaveTexts = 353, kSavePrompt = 25;
// "Ajouter les opérations à partir du presse-papiers ?"
constexpr int16_t kPasteQuestion = 28;

// The documents' records through the columns, whose fields in the document
// and line schemas are found once for every document written.
class DocumentWriter {
public:
    DocumentWriter(QLMUserPreferences& group, CPImExStructure& columns)
        : fSchema(&group), fLineSchema(&group), fFields(QLMFindColumnFields(fSchema, columns)),
          fLineFields(QLMFindColumnFields(fLineSchema, columns))
    {
    }
    // The document's record; with its lines when asked and "Nombre lignes" is a column.
    void Write(const QLMUserFacture& facture, CPFormattedStream& text, bool withLines)
    {
        // The test singles out the line count field, and the answer decides whether line records
        // may follow.
        const bool counted = QLMWriteRecordFields(fSchema, &facture, fFields, text,
                                                  [](int16_t field) { return field == kLineCountField; });
        if (!counted || !withLines)
            return;
        // Line records go through the same columns as the document, so one text column can hold a
        // document field in one record and a line field in the next.
        for (const LigneFacture& line : facture.lignes)
            QLMWriteRecordFields(fLineSchema, &line, fLineFields, text, nullptr);
    }

private:
    // The schemas must stay declared before the field lists: members are initialised in
    // declaration order, and the lists are computed from the schemas.
    QLMFactureDataStructure fSchema;
    QLMLigneFactureDataStructure fLineSchema;
    std::vector<int16_t> fFields, fLineFields;
};

} // namespace

void QLMUserFactures::WriteSelectedDocuments(CPImExStructure& columns, CPFormattedStream& text)
{
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    DocumentWriter writer(GetGroup(), columns);
    for (long line : lines) {
        FacturesDataItem row;
        // Fresh for each line, so nothing of one document can carry over into the next; a line
        // without a row, a row of another kind or a document that cannot be read is passed over
        // without a message.
        QLMUserFacture facture;
        if (GetLineRow(line, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
            GetGroup().ReadFacture(GetRowReference(row), facture))
            writer.Write(facture, text, false);
    }
}

void QLMUserFactures::CopySelection()
{
    QLMFactureDataStructure schema(&GetGroup());
    CPHandleStream memory;
    CPTabCrStream text(memory, true);
    if (CPGetCurrentKeyModifiers() & kCPOptionKey) {
        CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
        std::vector<int16_t> fields;
        bool titleLine = false;
        Str255 title, button;
        CPGetIndString(kCopyTexts, kCopyTitle, title);
        CPGetIndString(kCopyTexts, kCopyButton, button);
        // Without a presenter, or when the dialog is cancelled, the clipboard keeps what it had,
        // since it is set only at the end.
        if (!presenter || !presenter->RunExport(title, button, CPFieldNames(&schema), titleLine, true, fields))
            return;
        CPImExDlgStructure chosen(&schema, std::move(fields), false);
        WriteSelectedDocuments(chosen, text);
    } else {
        CPImExStructure columns(&schema, false);
        WriteSelectedDocuments(columns, text);
    }
    Handle bytes = memory.GetHandle();
    CPSetClipboard(CPFourCC("TEXT"), bytes ? *bytes : nullptr, memory.GetLength());
}

void QLMUserFactures::ExportDocuments(CPImExStructure& columns, CPFormattedStream& text)
{
    QLMWriteColumnTitles(columns, text);
    Str255 title;
    CPSetProgressDialog progress(CPGetIndString(kExportTexts, kExportTitle, title), 0, 0);
    // At least 1, so that the percentage below never divides by zero.
    const uint32_t total = std::max<uint32_t>(CountRows(), 1);
    uint32_t written = 0;
    DocumentWriter writer(GetGroup(), columns);
    FactureHeader header;
    uint32_t reference = 0, row = 0;
    // The header, reference and row carry the position from one call to the next. An unreadable
    // document is skipped by continue, which still advances the walk.
    for (bool more = GetFirstDocumentRow(header, reference, row); more;
         more = GetNextDocumentRow(header, reference, row)) {
        QLMUserFacture facture;
        if (!GetGroup().ReadFacture(reference, facture))
            continue;
        writer.Write(facture, text, true);
        // The count is raised after its use: with a total of 4 the bar shows 0, 25, 50 and 75, and
        // the call after the loop brings it to 100.
        progress.SetValue(int16_t(written++ * 100 / total));
    }
    progress.SetValue(100);
}

void QLMUserFactures::ExportToTextFile(CPImExStructure& columns, const CPFileSpec& file)
{
    // Written in memory first: the file then takes the text in one write.
    CPHandleStream memory;
    {
        // The text stream ends with this block, so nothing more is written to the memory once its
        // length and bytes are taken.
        CPTabCrStream text(memory, true);
        ExportDocuments(columns, text);
    }
    const uint32_t length = memory.GetLength();
    Handle bytes = memory.GetHandle();
    CPWriteTextFileReplacing(file, [&](CPStream& stream) {
        // The handle is dereferenced only when there are bytes; an empty text still goes through
        // the replacing write.
        if (length > 0)
            stream.WriteBytes(*bytes, length);
    });
}

void QLMUserFactures::ExportWithDialog()
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    QLMFactureDataStructure schema(&GetGroup());
    std::vector<int16_t> fields;
    bool titleLine = true;
    Str255 title, prompt, noName = {0};
    CPGetIndString(kExportTexts, kExportTitle, title);
    // Columns are asked for before the file, and cancelling either dialog returns before anything
    // is written.
    if (!presenter || !presenter->RunExport(title, nullptr, CPFieldNames(&schema), titleLine, false, fields))
        return;
    CPFileSpec file;
    if (!CPAskFileToSave(CPGetIndString(kSaveTexts, kSavePrompt, prompt), noName, nullptr, CPFourCC("TEXT"), file))
        return;
    // The structure works on a pointer to the schema, which must therefore outlive it; the title
    // line follows the dialog's answer.
    CPImExDlgStructure chosen(&schema, std::move(fields), titleLine);
    ExportToTextFile(chosen, file);
}

QLMUserFacturesExportDropBoxAction::QLMUserFacturesExportDropBoxAction(QLMUserFactures& module)
    : QLMUserFacturesAction(module, 0, 0, 0, 0)
{
}

std::string QLMUserFacturesExportDropBoxAction::FileName(CPDate today, uint32_t ticks)
{
    const CPDateParts parts = CPGetDateParts(today);
    char name[64];
    // A year ending in 07, month 3, day 9 and 85 ticks give "-070309-0085.txt". Four digits are a
    // minimum: a count of 123456 is written whole.
    std::snprintf(name, sizeof name, "-%02d%02d%02d-%04u.txt", parts.year % 100, parts.month, parts.day, ticks);
    return name;
}

bool QLMUserFacturesExportDropBoxAction::Do()
{
    Str255 message;
    CPFileSpec service, folder;
    if (!CPFindDropboxFolder(service)) {
        CPShowAlert(CPUTF8StringToPString("Impossible de trouver le dossier DropBox !", message));
        return false;
    }
    // The service's folder has to exist already, but the subfolder is created when it is missing.
    if (!CPGetOrCreateSubfolderUTF8(service, kDropBoxSubfolder, folder)) {
        CPShowAlert(CPUTF8StringToPString("Impossible de créer le dossier dans DropBox !", message));
        return false;
    }
    QLMFactureDataStructure schema(&GetGroup());
    CPImExStructure columns(&schema, false);
    CPHandleStream memory;
    {
        CPTabCrStream text(memory, true);
        // No title record is written here, so the text begins directly with the first document's
        // fields.
        fModule.WriteSelectedDocuments(columns, text);
    }
    CPFileSpec file;
    CPMakeFileSpecInFolderUTF8(folder, FileName(CPGetCurrentDate(), CPTickCount()), file);
    const CPDataFormat format = CPNativeDataFormat();
    const uint32_t length = memory.GetLength();
    Handle bytes = memory.GetHandle();
    CPWriteTextFileReplacing(file, [&](CPStream& stream) {
        // The length comes before the text: 300 bytes of text make a file of 304. With no document
        // selected the file still gets its length, zero.
        stream.WriteLongInFormat(length, &format);
        if (length > 0)
            stream.WriteBytes(*bytes, length);
    });
    // False after a successful export too, as there is no stored change to undo.
    return false;
}

// Serves text that comes without a choice of columns: the schema's own order names the fields, and
// no record is skipped.
bool QLMUserFacturesImportAction::ImportFromStream(CPStream& stream)
{
    QLMFactureDataStructure schema(&GetGroup());
    CPImExStructure columns(&schema, false);
    CPTabCrStream text(stream, true);
    return ImportRecords(columns, text, 0);
}

// Columns are matched to fields once, then each document is read with its lines, checked and
// stored through the journal. The answer is true when at least one document was stored and none
// was refused by the line check.
bool QLMUserFacturesImportAction::ImportRecords(CPImExStructure& columns, CPFormattedStream& text, uint32_t skip)
{
    QLMUserPreferences& group = GetGroup();
    QLMFactureDataStructure schema(&group);
    QLMLigneFactureDataStructure lineSchema(&group);
    CPStackArrayLoad load(fModule.GetRows());
    CPPushCursor(2);
    // A destructor restores the cursor on every way out, exceptions included.
    struct PopCursor {
        ~PopCursor() { CPPopCursor(); }
    } popCursor;
    // The caller may have read part of the text already, for a preview say, so counting starts
    // from the beginning again.
    text.SetMarker(0, kCPFromStart);
    bool ended = false;
    const uint32_t fields = text.CountFields(true, ended);
    const uint32_t records = text.CountRecords(true);
    // Each column's field in both schemas, found once; 0 for a column not used or naming none.
    std::vector<int16_t> documentFields(fields + 1, 0), lineFields(fields + 1, 0);
    // Columns count from 1 and the vectors have one slot more than there are fields, so a column
    // number is its own index and slot 0 stays unused.
    for (uint32_t column = 1; column <= fields; ++column) {
        Str255 name = {0};
        bool used = false;
        columns.GetColumn(int16_t(column), name, used);
        if (!name[0] || !used)
            continue;
        // A name is looked up in both schemas: the same column may serve documents, lines or both.
        schema.FindFieldByName(name, documentFields[column]);
        lineSchema.FindFieldByName(name, lineFields[column]);
    }
    // One record read into the record through the schema, column by column.
    const auto readRecord = [&](CPDataStructure& into, const std::vector<int16_t>& targets, void* record) {
        bool endOfRecord = false;
        bool any = false;
        // A short record leaves its remaining fields as they were before reading, and columns
        // beyond the counted width are not read; the next SeekRecord finds the following record
        // anyway.
        for (int16_t column = 1; !endOfRecord && uint32_t(column) <= fields; ++column) {
            Str255 field = {0};
            const bool streamEnded = text.ReadField(field, endOfRecord);
            // Only an empty first field that also ends the record or the text counts as an empty
            // record. One that starts with a tab has an empty first field but goes on, and is
            // read.
            if (column == 1 && field[0] == 0 && (streamEnded || endOfRecord))
                return false;
            any = true;
            // An unmapped column is still read, to reach the one after it.
            if (targets[size_t(column)] != 0)
                into.SetFieldFromText(record, targets[size_t(column)], field);
        }
        return any;
    };
    bool stored = false;
    // The documents written without waiting for the disk between them.
    const auto readAll = [&] {
        // The loop has no step of its own, because the body moves m past the lines. With skip 1
        // the first document is record 2; if it has 3 lines, they are records 3 to 5 and m becomes
        // 6.
        for (uint32_t m = skip + 1; m <= records && text.SeekRecord(m);) {
            QLMUserFacture document;
            // Defaults come first, so header fields that no column names keep them.
            InitFactureHeader(document.header);
            // A text ended by CR ends with an empty record, which is no document.
            if (fields == 0 || !readRecord(schema, documentFields, &document))
                break;
            // Reading the document record has already given the document its lines, so the loop
            // below knows how many records belong to it.
            uint32_t next = m + 1;
            for (LigneFacture& line : document.lignes) {
                // When the text ends before the announced lines do, the missing ones stay as they
                // are; next still advances, which ends the outer loop.
                if (next <= records && text.SeekRecord(next)) {
                    LigneFacture copy = line;
                    readRecord(lineSchema, lineFields, &copy);
                    line = copy;
                }
                ++next;
            }
            // A line whose figures make no amount, or no total, stops the import
            // with its number, and what it stored goes back.
            Facture read(&group);
            read = document;
            // The check comes before storing, so the refused document itself never reaches the
            // journal.
            if (const int32_t refused = read.FindRefusedLine(); refused != 0) {
                // The qualified call goes straight to the base journal: this class's own Undo
                // would open a second grouped store inside the one running.
                QLMUserAction::Undo();
                stored = false;
                Str255 message;
                CPShowAlert(Facture::GetRefusedLineMessage(refused, message));
                return;
            }
            uint32_t id = 0;
            RecordAddDocument(document, id);
            // An id of 0 means this document was not stored; the import goes on, and an earlier
            // success is kept.
            stored = stored || id != 0;
            m = next;
        }
    };
    group.StoreFacturesTogether(readAll);
    return stored;
}

bool QLMUserFacturesImportAction::Undo()
{
    CPStackArrayLoad load(fModule.GetRows());
    bool done = false;
    // The result is carried out through done. The qualified name avoids calling this method again
    // and also selects the documents' lines afterwards.
    GetGroup().StoreFacturesTogether([&] { done = QLMUserFacturesAction::Undo(); });
    return done;
}

bool QLMUserFacturesImportAction::Redo()
{
    CPStackArrayLoad load(fModule.GetRows());
    bool done = false;
    // The journal is replayed without reading the text again, so the clipboard, file or dropped
    // stream is no longer needed.
    GetGroup().StoreFacturesTogether([&] { done = QLMUserFacturesAction::Redo(); });
    return done;
}

// In list 406 the redo text stands just before the undo text: 4 and 5 here, 6 and 7 for a file, 10
// and 11 for a drop.
QLMUserFacturesPasteAction::QLMUserFacturesPasteAction(QLMUserFactures& module)
    : QLMUserFacturesImportAction(module, 406, 5, 406, 4)
{
}

bool QLMUserFacturesPasteAction::Do()
{
    Handle copied = nullptr;
    // This first copy shows whether there is text to paste and feeds the dialog's preview;
    // PasteWithStructure fetches the clipboard again for the import itself.
    if (!CPGetClipboard(CPFourCC("TEXT"), copied) || !copied)
        return false;
    CPStackHandle text(copied);
    QLMFactureDataStructure schema(&GetGroup());
    if (CPGetCurrentKeyModifiers() & kCPOptionKey) {
        CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
        // With the Option key held and no presenter, nothing is pasted; the plain paste does not
        // take over.
        if (!presenter)
            return false;
        std::vector<int16_t> fields;
        {
            CPHandleStream memory(text.GetHandle(), false);
            CPTabCrStream records(memory, true);
            const uint32_t count = records.CountRecords(true);
            // Counting comes before the rewind, so that the dialog is given the records from the
            // first one.
            records.SetMarker(0, kCPFromStart);
            bool titleLine = false;
            Str255 title, button;
            CPGetIndString(kCopyTexts, kPasteTitle, title);
            CPGetIndString(kCopyTexts, kPasteButton, button);
            if (!presenter->RunImportWithOptions(title, button, records, count, CPFieldNames(&schema), fields,
                                                 titleLine, true))
                return false;
        }
        // The dialog's "column names in first line" does not apply: a pasted text is all data.
        CPImExDlgStructure chosen(&schema, std::move(fields), false);
        return PasteWithStructure(chosen);
    }
    if (!CPAskOkCancelFromList(kSaveTexts, kPasteQuestion))
        return false;
    CPImExStructure columns(&schema, false);
    return PasteWithStructure(columns);
}

bool QLMUserFacturesPasteAction::PasteWithStructure(CPImExStructure& columns)
{
    Handle copied = nullptr;
    if (!CPGetClipboard(CPFourCC("TEXT"), copied) || !copied)
        return false;
    CPHandleStream stream(copied, true);
    CPTabCrStream text(stream, true);
    // An exception is reported here and the paste answers false, the same answer as for a refused
    // line or an empty clipboard.
    try {
        return ImportRecords(columns, text, 0);
    } catch (...) {
        // What was stored before goes back with the action's journal.
        CPReportCaughtException();
    }
    return false;
}

// The dropped stream is held by reference and must stay valid until Do has read it.
QLMUserFacturesDropAction::QLMUserFacturesDropAction(QLMUserFactures& module, CPStream& dropped)
    : QLMUserFacturesImportAction(module, 406, 11, 406, 10), fDropped(dropped)
{
}

bool QLMUserFacturesDropAction::Do() { return ImportFromStream(fDropped); }

bool QLMUserFactures::PostDropAction(CPStream& dropped)
{
    return PostAction(std::make_unique<QLMUserFacturesDropAction>(*this, dropped));
}

QLMUserFacturesImportFileAction::QLMUserFacturesImportFileAction(QLMUserFactures& module, const CPFileSpec& file)
    : QLMUserFacturesImportAction(module, 406, 7, 406, 6), fFile(file)
{
}

bool QLMUserFacturesImportFileAction::Do()
{
    // The type is tested here as well as in the open dialog, because PostImportFileAction can be
    // given a file that did not pass through that dialog.
    if (QLMCompteListFileType(fFile) != CPFourCC("TEXT"))
        return false;
    QLMFactureDataStructure schema(&GetGroup());
    // The number of records to skip comes from the import helper and is passed on unchanged: 1
    // makes the import start at record 2.
    return QLMImportTextFileWithDialog(fFile, schema, [this](CPImExStructure& columns, CPFormattedStream& records,
                                                             uint32_t skip) { return ImportRecords(columns, records, skip); });
}

void QLMUserFactures::AskImportFile()
{
    const OSType types[] = {CPFourCC("TEXT")};
    CPFileSpec file;
    Str255 prompt = {0};
    // Cancelling posts no action; a chosen file takes the same path as any other file given to
    // PostImportFileAction.
    if (CPAskFileToOpen(prompt, nullptr, types, 1, file))
        PostImportFileAction(file);
}

bool QLMUserFactures::PostImportFileAction(const CPFileSpec& file)
{
    return PostAction(std::make_unique<QLMUserFacturesImportFileAction>(*this, file));
}
