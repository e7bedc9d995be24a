// The base of every undoable change made from an account's register: it keeps
// the rows selected when it was made and puts that selection back on Undo.
#pragma once

#include "account/QLMCompteAction.h"
#include "account/list/QLMCompteListCommandTable.h"
#include "core/CPArray.h"
#include "records/OperationOrderingRecords.h"

#include <vector>

class QLMCompteList;

class QLMCompteListAction : public QLMCompteAction {
public:
    // With recordOthers, the lines that are not selected are kept instead.
    QLMCompteListAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex,
                        QLMCompteList& list, bool recordOthers = false);
    // With the texts of the factory's table.
    QLMCompteListAction(const QLMListActionTexts& texts, QLMCompteList& list, bool recordOthers = false)
        : QLMCompteListAction(texts.undoList, texts.undoItem, texts.redoList, texts.redoItem, list, recordOthers)
    {
    }

    bool Undo() override;

    QLMCompteList& GetList() const { return fList; }
    // 0-based line numbers of the view, as the rows were kept.
    const CPArray_T<uint64_t>& GetLines() const { return fLines; }
    // A copy of the row at each kept line, in line order (1-based).
    const CPArray_T<ListDataItem>& GetRecordedRows() const { return fRecorded; }
    // The operations of the kept operation rows, in line order.
    std::vector<uint32_t> GetRecordedOperations() const;

protected:
    // The kept row at index (1-based) is no longer put back by Undo.
    void ForgetRecordedRow(uint32_t index);

private:
    QLMCompteList& fList;
    CPArray_T<uint64_t> fLines;
    CPArray_T<ListDataItem> fRecorded;
};
