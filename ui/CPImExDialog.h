// The column dialogs of text exchanges. The import dialog (961) lines the
// fields of a record kind up with the columns of a file and marks the
// columns taken; the export dialog (960) and the print dialog (962) choose
// the fields written and their order. A choice is saved to and loaded from a
// small format file: lines of "Column" TAB name TAB "Y" or "N", after an
// optional "Column names in first line", each line ended by CR (CR LF and LF
// are read too). The dialogs answer the column presenter of the data viewer.
#pragma once

#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CPDialogCheckBox;
class CPStackDialogPos;
class CPDialogPopUpItem;
class CPFormattedStream;

enum : int32_t {
    kCPExportDialogId = 960,
    kCPImportDialogId = 961,
    kCPImExPrintDialogId = 962,
};

class CPImExDialog : public CPDialog {
public:
    // A null title keeps the definition's.
    explicit CPImExDialog(int32_t dialogId, ConstStringPtr title = nullptr);

    virtual void RemoveAllColumns();
    virtual int16_t GetColumnCount() = 0;
    virtual bool SetColumnFromFormat(int16_t n, ConstStringPtr name, bool used) = 0;
    virtual void RemoveColumn(int16_t n) = 0;
    // Columns and rows count from 1 here.
    virtual void GetColumn(int16_t n, StringPtr outName, bool& outUsed) = 0;
    virtual bool FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed) = 0;
    // Asks for a format file and reads it; true on cancel, false when the
    // file names a column the dialog cannot take or cannot be read.
    virtual bool LoadFormat();
    virtual void SaveFormat();
    // ReadFormat over the handle's bytes, the handle locked meanwhile.
    virtual bool ReadFormatFromHandle(Handle handle);
    virtual bool ReadFormat(std::string_view bytes);
    virtual std::string BuildFormat();
    virtual bool HasColumnNamesLine() const { return fColumnNames; }
    void SetColumnNamesLine(bool on) { fColumnNames = on; }
    // The title of the default button.
    virtual void SetMessageText(ConstStringPtr text);

    void GetWindowTitle(StringPtr out) const;
    // Where the dialog reopens while the program runs (-1 centres); null keeps nothing.
    void SetPositionKeeper(int32_t* position) { fPosition = position; }

protected:
    std::unique_ptr<CPStackDialogPos> KeepPosition();
    // Around the reading of a format: selections cleared, lists redrawn.
    virtual void BeginFormatRead() {}
    virtual void EndFormatRead() {}

    Str255 fTitle = {0};
    bool fColumnNames = true;
    int32_t* fPosition = nullptr;
};

// A text list of a column dialog: rows by text, the row search rule.
class CPImExList : public CPDialogTextListItem {
public:
    using CPDialogTextListItem::CPDialogTextListItem;
    using DoubleClick = std::function<void(int16_t row)>;
    using Selected = std::function<void(int16_t row)>;

    bool DoubleClickRow(int16_t row) override;
    bool HandleMouseDown() override;
    void HandleKeyDown(unsigned char key, uint16_t modifiers) override;

    std::string Text(int16_t row) const;
    void SetText(int16_t row, std::string_view text);
    int16_t Append(std::string_view text);
    // The row of that text (whole text, case and accents aside, or a row
    // number of digits); -1 when none.
    int16_t Find(std::string_view text) const;
    // The exact text; -1 when none.
    int16_t FindExact(std::string_view text) const;

    DoubleClick onDoubleClick;
    Selected onSelected;
};

// The link list draws an arrow on the imported rows.
class CPImportLinkList : public CPImExList {
public:
    using CPImExList::CPImExList;
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;
};

class CPImportDialog : public CPImExDialog {
public:
    // Fills the data list with the fields of record n (from 1).
    using SampleFunction = std::function<void(uint32_t n)>;

    explicit CPImportDialog(ConstStringPtr title = nullptr);
    ~CPImportDialog() override;

    void RemoveAllColumns() override;
    int16_t GetColumnCount() override;
    bool SetColumnFromFormat(int16_t n, ConstStringPtr name, bool used) override;
    void RemoveColumn(int16_t n) override;
    void GetColumn(int16_t n, StringPtr outName, bool& outUsed) override;
    bool FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed) override;

    CPImExList& GetDataList() { return *fData; }
    CPImExList& GetFieldList() { return *fFields; }
    CPImExList& GetLinkList() { return *fLinks; }
    void SetColumnCount(int16_t n);
    void AddColumn(ConstStringPtr fieldName, bool matchByTitle);
    void RemoveAllDataRows();
    int16_t CountDataRows() const;
    void AddDataRow(ConstStringPtr text);
    void DeleteDataRow(int16_t n);
    void GetDataRow(int16_t n, StringPtr out) const;
    void TrimColumnLists();
    void FixColumnNamesLine(bool flag);
    bool RunModal(uint32_t recordCount, const SampleFunction& sample);
    bool ShowSampleRecord(uint32_t recordCount, CPFormattedStream& stream);
    void ReadSampleRecord(uint32_t n, CPFormattedStream& stream);

    // A double click on a link row: toggles it, or beeps.
    void ToggleLink(int16_t row);
    // The current record of the modal loop.
    uint32_t GetCurrentRecord() const { return fCurrent; }

protected:
    void BeginFormatRead() override;
    void EndFormatRead() override;

private:
    void SelectRowInAll(int16_t row);

    std::unique_ptr<CPImExList> fData;
    std::unique_ptr<CPImExList> fFields;
    std::unique_ptr<CPImportLinkList> fLinks;
    std::unique_ptr<CPDialogCheckBox> fCheck;
    uint32_t fCurrent = 1;
};

// The export and print dialogs: the fields not chosen and the chosen ones.
class CPImExChoiceDialog : public CPImExDialog {
public:
    int16_t GetColumnCount() override;
    bool SetColumnFromFormat(int16_t n, ConstStringPtr name, bool used) override;
    void RemoveColumn(int16_t n) override;
    void GetColumn(int16_t n, StringPtr outName, bool& outUsed) override;
    bool FindColumn(ConstStringPtr, int16_t&, bool&) override { return false; }

    CPImExList& GetUnusedFieldList() { return *fUnused; }
    CPImExList& GetUsedFieldList() { return *fUsed; }
    void AddColumnFromUnused(int16_t n);
    virtual bool RunModal();

protected:
    // The items of the two lists and of the four buttons remove, remove all, add, add all.
    CPImExChoiceDialog(int32_t dialogId, ConstStringPtr title, int16_t unusedItem, int16_t usedItem,
                       int16_t firstButton, bool emptyRow);
    ~CPImExChoiceDialog() override;
    void BeginFormatRead() override;
    void EndFormatRead() override;
    virtual void PrepareRun() {}
    virtual void UpdateItems() {}
    virtual void AfterEngineHit() {}

    std::unique_ptr<CPImExList> fUnused;
    std::unique_ptr<CPImExList> fUsed;
    int16_t fFirstButton;
    bool fEmptyRow;
};

class CPExportDialog : public CPImExChoiceDialog {
public:
    explicit CPExportDialog(ConstStringPtr title = nullptr);
    ~CPExportDialog() override;

    // 1 tab/CR text, 2 CSV.
    int16_t GetFormatChoice() const;
    void FixColumnNamesLine(bool flag);

protected:
    void PrepareRun() override;
    void UpdateItems() override;
    void AfterEngineHit() override;

private:
    std::unique_ptr<CPDialogPopUpItem> fFormat;
    std::unique_ptr<CPDialogCheckBox> fCheck;
};

class CPImExPrintDialog : public CPImExChoiceDialog {
public:
    explicit CPImExPrintDialog(void* data = nullptr, ConstStringPtr title = nullptr);
    void* GetData() const { return fData; }

private:
    void* fData;
};

// The presenter the program installs: each run is one of the dialogs above.
class CPImExDialogPresenter : public CPImExColumnPresenter {
public:
    bool RunExport(ConstStringPtr title, ConstStringPtr message, const std::vector<std::string>& fields,
                   bool& titleLine, bool titleLineLocked, std::vector<int16_t>& chosen) override;
    bool RunExportWithFormat(ConstStringPtr title, ConstStringPtr message, const std::vector<std::string>& fields,
                             bool& titleLine, std::vector<int16_t>& chosen, int16_t& format) override;
    bool RunImport(CPFormattedStream& reader, uint32_t recordCount, const std::vector<std::string>& fields,
                   std::vector<int16_t>& columns, bool& titleLine) override;
    bool RunImportWithOptions(ConstStringPtr title, ConstStringPtr button, CPFormattedStream& reader,
                              uint32_t recordCount, const std::vector<std::string>& fields,
                              std::vector<int16_t>& columns, bool& titleLine, bool titleLineLocked) override;
    bool RunPrintColumns(const std::vector<std::string>& fields, std::vector<int16_t>& chosen) override;

private:
    bool RunExportDialog(ConstStringPtr title, ConstStringPtr message, const std::vector<std::string>& fields,
                         bool& titleLine, bool titleLineLocked, std::vector<int16_t>& chosen, int16_t* format);

    int32_t fExportPosition = -1;
    int32_t fImportPosition = -1;
    int32_t fPrintPosition = -1;
};
