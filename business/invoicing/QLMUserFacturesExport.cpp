// The sales-document list as tab/CR text (CR alone, Mac Roman): the selected
// documents copied ("Copier", every field, or the fields chosen with the
// Option key held), and every shown document exported to a text file with
// the fields chosen, each followed by its lines when "Nombre lignes" is kept.
#include "business/invoicing/QLMUserFactures.h"

#include "account/QLMCompteTextExport.h"
#include "core/CPFilePanels.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPSetDialogs.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>

namespace {

// "Nombre lignes": the document's line count, whose column brings its lines.
constexpr int16_t kLineCountField = 61;
// "Format de copie", "Copier"; "Exportation de factures..."; "Exporter les opérations dans :".
constexpr int16_t kCopyTexts = 375, kCopyTitle = 44, kCopyButton = 45;
constexpr int16_t kExportTexts = 639, kExportTitle = 4;
constexpr int16_t kSaveTexts = 353, kSavePrompt = 25;

// The document's record; with its lines when asked and "Nombre lignes" is a column.
void WriteDocument(QLMUserPreferences& group, const QLMUserFacture& facture, CPImExStructure& columns,
                   CPFormattedStream& text, bool withLines)
{
    QLMFactureDataStructure schema(&group);
    const bool counted = QLMWriteRecordFields(schema, &facture, columns, text,
                                              [](int16_t field) { return field == kLineCountField; });
    if (!counted || !withLines)
        return;
    QLMLigneFactureDataStructure lines(&group);
    for (const LigneFacture& line : facture.lignes)
        QLMWriteRecordFields(lines, &line, columns, text, nullptr);
}

} // namespace

void QLMUserFactures::WriteSelectedDocuments(CPImExStructure& columns, CPFormattedStream& text)
{
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    for (long line : lines) {
        FacturesDataItem row;
        QLMUserFacture facture;
        if (GetLineRow(line, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
            GetGroup().ReadFacture(GetRowReference(row), facture))
            WriteDocument(GetGroup(), facture, columns, text, false);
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
    const uint32_t total = std::max<uint32_t>(CountRows(), 1);
    uint32_t written = 0;
    FactureHeader header;
    uint32_t reference = 0, row = 0;
    for (bool more = GetFirstDocumentRow(header, reference, row); more;
         more = GetNextDocumentRow(header, reference, row)) {
        QLMUserFacture facture;
        if (!GetGroup().ReadFacture(reference, facture))
            continue;
        WriteDocument(GetGroup(), facture, columns, text, true);
        progress.SetValue(int16_t(written++ * 100 / total));
    }
    progress.SetValue(100);
}

void QLMUserFactures::ExportToTextFile(CPImExStructure& columns, const CPFileSpec& file)
{
    CPWriteTextFileReplacing(file, [&](CPStream& stream) {
        CPTabCrStream text(stream, true);
        ExportDocuments(columns, text);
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
    if (!presenter || !presenter->RunExport(title, nullptr, CPFieldNames(&schema), titleLine, false, fields))
        return;
    CPFileSpec file;
    if (!CPAskFileToSave(CPGetIndString(kSaveTexts, kSavePrompt, prompt), noName, nullptr, CPFourCC("TEXT"), file))
        return;
    CPImExDlgStructure chosen(&schema, std::move(fields), titleLine);
    ExportToTextFile(chosen, file);
}
