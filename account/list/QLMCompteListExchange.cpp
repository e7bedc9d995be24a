// The register's files: the import command and the export of the listed
// operations as tab/CR text or CSV, or in the account's own formats.
#include "account/QLMCompteServices.h"
#include "account/QLMCompteTextExport.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListImportActions.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <vector>

namespace {

constexpr int16_t kQuestionsList = 353, kExportPrompt = 25;

// "Créer un fichier compatible QLM PC 2.0.5 ?"
const char* const kCompatibleQuestion = "Cr\x8E" "er un fichier compatible QLM PC 2.0.5 ?";

} // namespace

void QLMCompteList::ChooseAndImportFile()
{
    // Text, exchange and account files; on this file system their types come
    // from their names, so the panel shows every file and the action sorts them.
    CPFileSpec file;
    // A cancelled panel imports nothing.
    if (CPAskFileToOpen(CPPString(""), nullptr, nullptr, -1, file))
        ImportFile(file);
}

void QLMCompteList::ImportComptable()
{
    // Without installed dialogs the command does nothing.
    if (QLMCompteDialogs* dialogs = QLMGetCompteDialogs())
        dialogs->RunImportAssistant(GetCompte());
}

bool QLMCompteList::ImportFileWithOptions(const CPFileSpec& file, bool updateQuotes, bool keepBalances)
{
    // The import is the posted action's work; the result is the one PostListAction gives.
    return PostListAction(std::make_unique<QLMCompteListImportFileAction>(*this, file, updateQuotes, keepBalances));
}

bool QLMCompteList::Drop(CPStream& dropped)
{
    return PostListAction(std::make_unique<QLMCompteListDropAction>(*this, dropped));
}

void QLMCompteList::Export()
{
    QLMCompte& compte = GetCompte();
    // Read before any panel opens, so the keys held when the command was chosen decide the export.
    // Option with Shift writes the operations straight to a file, Option alone uses the account's
    // own format, and anything else, Shift alone included, goes through the export dialog.
    const uint16_t modifiers = CPGetCurrentKeyModifiers();
    const bool option = (modifiers & kCPOptionKey) != 0;
    Str255 prompt;
    CPGetIndString(kQuestionsList, kExportPrompt, prompt);
    // Must be tested before Option alone, which would otherwise take this case too.
    if (option && (modifiers & kCPShiftKey) != 0) {
        Str255 name;
        compte.GetName(name);
        CPFileSpec file;
        if (CPAskFileToSave(prompt, name, nullptr, CPFourCC("TEXT"), file))
            QLMExportOperationsToFile(compte, file);
        return;
    }
    if (option) {
        // The answer is only a setting of the export: "No" still exports, without the
        // compatibility.
        compte.ExportXMD(CPAskYesNo(CPPString(kCompatibleQuestion)));
        return;
    }
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    std::vector<int16_t> columns;
    bool titleLine = true;
    int16_t format = 1;
    // The dialog fills the columns, title line and format. The file is asked for afterwards, and
    // cancelling either step writes nothing.
    if (!dialogs || !dialogs->RunOperationsExport(compte, columns, titleLine, format))
        return;
    Str255 name;
    compte.GetName(name);
    CPFileSpec file;
    if (!CPAskFileToSave(prompt, name, nullptr, CPFourCC("TEXT"), file))
        return;
    // The structure below is built on the schema's address, so the schema must be declared first
    // and outlive it.
    QLMOpDataStructure schema(&compte.GetModelObject());
    CPImExDlgStructure chosen(&schema, std::move(columns), titleLine);
    ExportToFile(chosen, format, file);
}

void QLMCompteList::ExportToFile(CPImExStructure& columns, int16_t format, const CPFileSpec& file)
{
    // Written beside the file and put in its place once whole.
    CPWriteExportFile(file, format, [&](CPFormattedStream& stream) { ExportToStream(columns, stream); });
}

void QLMCompteList::ExportToStream(CPImExStructure& columns, CPFormattedStream& stream)
{
    std::vector<uint32_t> positions;
    for (uint32_t i = 1; i <= CountRows(); ++i) {
        const ListDataItem row = GetRow(i);
        // Only operation rows give an id, in the order of the list. Sub-operation and other rows
        // are passed over, and an operation that isn't listed isn't exported.
        if (ListRowType(row) == kListRowOperation)
            positions.push_back(ListRowFirst(row));
    }
    QLMExportOperationsText(GetCompte(), columns, stream, positions);
}

void QLMCompteList::ExportAllToFile(int16_t format, const CPFileSpec& file)
{
    // "All" doesn't widen the rows: the export still ends in ExportToStream and its listed
    // operations. What changes is the structure, built from the schema without a choice of
    // columns.
    QLMOpDataStructure schema(&GetCompte().GetModelObject());
    CPImExStructure columns(&schema, true);
    ExportToFile(columns, format, file);
}

void QLMCompteList::ExportAllToStream(CPFormattedStream& stream)
{
    QLMOpDataStructure schema(&GetCompte().GetModelObject());
    CPImExStructure columns(&schema, true);
    ExportToStream(columns, stream);
}

void QLMCompteList::ExportAllToTextFile(const CPFileSpec& file)
{
    // This one writes the list's rows themselves through WriteRows, with no schema or column
    // structure.
    CPWriteTextFileReplacing(file, [&](CPStream& stream) {
        CPTabCrStream text(stream);
        WriteRows(text);
    });
}
