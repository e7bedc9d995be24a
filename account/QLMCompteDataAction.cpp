/*
 * Writes records as tab/CR text, either to the clipboard or to files. The copy action walks the
 * entries gathered through AddData, fetches each operation from its own account and lets the
 * shared field writers fill one memory stream, whose handle goes to the clipboard at the end. The
 * export pairs each reference set of an account with a schema built on that set and streams it
 * whole into its own file.
 */
#include "account/QLMCompteDataAction.h"

#include "account/QLMCompteTextExport.h"
#include "core/CPFilePath.h"
#include "core/CPPlatformUtils.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMTiersDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"

uint8_t QLMCompteDataAction::GetData(int16_t index, QLMCompteActionData& out) const
{
    fData.GetItem(uint32_t(index), out);
    return out.kind;
}

uint8_t QLMRudavarDataAction::GetData(int16_t index, QLMRudavarActionData& out) const
{
    fData.GetItem(uint32_t(index), out);
    return out.kind;
}

bool QLMRudavarCopyAction::Do()
{
    CPHandleStream memory(true, true);
    CPTabCrStream text(memory, true);
    // Entries are numbered from 1, and both count and index are 16 bits wide.
    const int16_t count = CountData();
    for (int16_t i = 1; i <= count; ++i) {
        QLMRudavarActionData entry;
        if (GetData(i, entry) != kQLMDataOperation || !entry.compte)
            continue;
        QLMCompte& compte = *entry.compte;
        Operation op;
        compte.ReadOperation(entry.operationId, op);
        if (!QLMWriteOperationFields(compte, op, fColumns, text))
            continue;
        SousOperation sousOp;
        uint32_t position = 0;
        for (bool more = compte.GetFirstSousOperation(op, sousOp, position); more;
             more = compte.GetNextSousOperation(op, sousOp, position))
            QLMWriteSousOperationFields(compte, sousOp, fColumns, text);
    }
    // Set once, after the loop, so the clipboard also changes when no entry was written.
    CPSetClipboard(CPFourCC("TEXT"), memory.GetHandle());
    return false;
}

namespace {

void ExportSet(CPResourceSet* set, CPDataStructure& schema, const CPFileSpec& folder)
{
    if (!set)
        return;
    CPImExStructure columns(&schema, true);
    Str255 name;
    set->GetItemsLabel(name);
    CPFileSpec spec;
    CPMakeFileSpecInFolder(folder, name, spec);
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    file.Open(2);
    CPTabCrStream text(file, true);
    CPExportAllToStream(*set, text, schema, columns);
    file.Close();
}

} // namespace

// A set the account does not have is passed over, and the others are still written. VAT rates are
// exported too. The file argument only gives the folder; nothing is written to it here.
void QLMCompteExportReferenceSets(QLMCompte& compte, const CPFileSpec& file)
{
    CPFileSpec folder;
    CPGetParentFolder(file, folder);
    if (CPResourceSet* set = compte.GetCategoriesSet()) {
        QLMCategorieDataStructure schema(set, nullptr);
        ExportSet(set, schema, folder);
    }
    if (CPResourceSet* set = compte.GetChequiersSet()) {
        QLMChequierDataStructure schema(set);
        ExportSet(set, schema, folder);
    }
    if (CPResourceSet* set = compte.GetModesSet()) {
        // Modes need the cheque books and the destinations besides their own set. The cheque book
        // pointer can be null here, as the test above shows.
        QLMModeDataStructure schema(set, compte.GetChequiersSet(), compte.GetModelSet(QLMCompteModelSet::kDestinations));
        ExportSet(set, schema, folder);
    }
    if (CPResourceSet* set = compte.GetTauxTVASet()) {
        QLMTauxTVADataStructure schema(set);
        ExportSet(set, schema, folder);
    }
}
