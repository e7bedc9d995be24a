// The account's element of the group's XML export: identity, balances and
// every live operation with its sub-operations, fields named by their codes.
#include "account/QLMCompte.h"
#include "account/QLMCompteXMDForm.h"

#include "core/CPPString.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPXMLWriterDocument.h"

// Every node and value here is a stack object tied to its parent by address, and nothing reaches
// the export until Begin, Write or End is called. Those calls must stay nested: a child ends
// before its parent does.
void QLMCompte::WriteXML(CPXMLWriterNode& parent)
{
    CPXMLWriterNode compte(&parent, "COMPTE", true, false);
    Str255 name;
    GetName(name);
    DeviseCode devise = GetDevise();
    // An account without a currency of its own is exported with the group's main one; with no
    // group either, the empty code goes out as it is.
    if (devise.IsNone() && GetGroup())
        devise = GetGroup()->GetMainDeviseCode();
    Str255 deviseText;
    // The length of 4 is given outright, so no terminator is looked for in the code.
    CPSetPString(deviseText, std::string_view(reinterpret_cast<const char*>(devise.code), 4));
    MontantSet report;
    GetReport(report);
    const int16_t decimals = GetGroup() ? GetGroup()->GetDecimals() : 2;
    const uint8_t type = GetType();

    CPXMLWriterNode operations(&compte, "OPERATIONS", true, false);
    // Written after the operations, in this order.
    CPXMLWriterValue nom(&compte, "NOM", name, true, false);
    // An unset type goes out as 1: 0 becomes 1, while 3 stays 3.
    CPXMLWriterValue typeValue(&compte, CPPString("TYPE"), int32_t(type ? type : 1), true, false);
    CPXMLWriterValue deviseValue(&compte, "DEVISE", deviseText, true, false);
    CPXMLWriterValue prevu(&compte, CPPString("REPORT_PREVU"), decimals, true, false, report.prevu);
    CPXMLWriterValue engage(&compte, CPPString("REPORT_ENGAGE"), decimals, true, false, report.engage);
    CPXMLWriterValue pointe(&compte, CPPString("REPORT_POINTE"), decimals, true, false, report.pointe);

    // The schemas are given the address of this object, so it is declared before them and outlives
    // them.
    QLMCompteKindSets sets(this);
    QLMOpDataStructure opSchema(&sets);
    QLMSousOpDataStructure sousOpSchema(&sets);
    // Both forms are built once, before the loop, and serve each record.
    CPDataStructureRecordSchema opForm(opSchema);
    CPDataStructureRecordSchema sousOpForm(sousOpSchema);
    compte.Begin();
    operations.Begin();
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position)) {
        CPXMLWriterNode element(&operations, "OPERATION", true, false);
        element.Begin();
        CPWriteXMLRecordData(element, &op, opForm, true);
        CPXMLWriterNode sousOps(&element, "SOUSOPS", true, false);
        sousOps.Begin();
        SousOperation sousOp;
        // The sub-operation cursor restarts at 0 for each operation; one without sub-operations
        // still gets its SOUSOPS element begun and ended.
        uint32_t sub = 0;
        for (bool s = GetFirstSousOperation(op, sousOp, sub); s; s = GetNextSousOperation(op, sousOp, sub)) {
            CPXMLWriterNode sousElement(&sousOps, "SOUSOP", true, false);
            sousElement.Begin();
            CPWriteXMLRecordData(sousElement, &sousOp, sousOpForm, true);
            sousElement.End();
        }
        sousOps.End();
        element.End();
    }
    operations.End();
    nom.Write();
    typeValue.Write();
    deviseValue.Write();
    prevu.Write();
    engage.Write();
    pointe.Write();
    compte.End();
}
