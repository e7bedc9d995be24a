// One pane of a preferences dialog over a resource set: the set's records
// by name (member rows of a hierarchic set indented under their record) and
// eight buttons on them: new, edit, duplicate, delete, import, export, print
// and sort. It prints the selected records field by field. Its items are the
// pane's first item index p plus: 1 the list, 2 new, 3 edit, 4 duplicate,
// 5 delete, 6 a line, 7 import, 8 export, 9 print, 10 sort.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPrefsDialog.h"

#include <memory>
#include <vector>

class CPDataStructure;
class CPResourceSet;
class CPResourceSetPane;

// What Run may be given to begin with: a record to add (a name and a record
// template) or the id of a record to edit.
struct CPResourceSetPaneChoice {
    ConstStringPtr name = nullptr;
    const void* record = nullptr;
    ResID id = 0;
};

class CPResourceSetPaneList : public CPDialogTextListItem, public CPListener {
public:
    CPResourceSetPaneList(CPDialog& dialog, int16_t index, CPResourceSetPane& pane, CPResourceSet& set);
    ~CPResourceSetPaneList() override;

    void GetRowText(int16_t row, StringPtr out) const override;
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;
    // A row is drawn in its record's colour (a member's from the linked set).
    void SetRowColors(CPGraphicEnv& env, int16_t row) override;
    // A record row takes its member rows with it.
    void SetRowSelected(int16_t row, bool selected) override;
    bool MoveRow(int16_t from, int16_t to) override;
    bool DoubleClickRow(int16_t row) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The record or member id of a row (from 0), and whether it is a member row.
    ResID IdOfRow(int16_t row, bool& member) const;

private:
    CPResourceSetPane& fPane;
    CPResourceSet& fSet;
};

class CPResourceSetPane : public CPPrefsPane, public CPPrintable {
public:
    // The title is cut to 31 characters; structure may be null (no import,
    // export nor print).
    CPResourceSetPane(CPPrefsDialog& dialog, CPDataStructure* structure, int16_t id, ConstStringPtr title,
                      ConstStringPtr description, CPResourceSet& set);
    CPResourceSetPane(CPPrefsDialog& dialog, CPDataStructure* structure, int16_t titleList, int16_t titleItem,
                      int16_t descriptionList, int16_t descriptionItem, CPResourceSet& set);

    // data: a CPResourceSetPaneChoice, or null.
    int16_t Run(int16_t firstItem, void* data) override;

    virtual void UpdateButtons(CPDialogListItem& list, bool hasSelection, int16_t row, bool several);
    // Never ends the dialog.
    virtual bool HandleItem(int16_t relative, CPDialogListItem& list, bool hasSelection, int16_t row, bool several);
    virtual void ListDoubleClicked(CPDialogListItem& list);
    virtual bool EditRecord(StringPtr name, void* record, uint32_t size);
    virtual void NewRecord();
    virtual void AddEditedRecord(ConstStringPtr name, const void* record);
    virtual void EditRow(int16_t row);
    virtual void DuplicateRow(int16_t row);
    virtual bool DeleteRow(int16_t row);
    virtual void SortRecords();
    virtual void ImportRecords();
    virtual void ExportRecords(CPDialogListItem& list, int16_t row);
    virtual void PrintRecords(CPDialogListItem& list, int16_t row);
    virtual void DialogItem3Hook() {}
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& flag) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The enabled state of the buttons, by relative item (2 to 10).
    bool IsButtonEnabled(int16_t relative) const;
    // The fields printed, by number; set by PrintRecords.
    void SetPrintFields(std::vector<int16_t> fields, CPDialogListItem* list);
    CPResourceSet& GetResourceSet() const { return fSet; }

private:
    // The height a record row takes on paper.
    int16_t RecordHeight(ResID id) const;
    // Selected record rows (not members), in order.
    std::vector<int16_t> SelectedRecordRows(CPDialogListItem& list) const;
    void DeleteSelectedRows(CPDialogListItem& list);
    void PrintRecordAt(CPGraphicEnv& env, ResID id, int16_t y, const Rect& page);

    CPResourceSet& fSet;
    CPDataStructure* fStructure;
    bool fNew = false, fEdit = false, fDuplicate = false, fDelete = false, fImport = false, fExport = false,
         fPrint = false, fSort = false;
    std::vector<int16_t> fPrintFields;
    CPDialogListItem* fPrintList = nullptr;
    int16_t fPrintRow = -1;
    bool fTooTallShown = false;
};
