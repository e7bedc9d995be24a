// The undoable actions of the internet reconciliation: add operations made
// from downloaded lines, remove lines, point (clear) or date operations
// against lines, plainly or with a fees operation, a deposit split or an
// error pair; and the note and enclosure shows, never kept. Each records its
// changes of the module's lines beside the account changes its base records,
// and works on copies of the selections taken when it was built.
#pragma once

#include "account/QLMCompteAction.h"
#include "app/QLMStdList.h"
#include "statements/import/QLMInternetDataItem.h"

#include <vector>

class QLMCompteTel;
struct QLMOperationDialogRun;

// One change of the module's lines: kind 1 removed from the shown lines,
// kind 2 marked as added. The index is the line's 1-based place in all
// lines, or in the shown lines after an Undo of kind 1.
struct QLMCompteTelActionItem {
    int16_t kind = 0;
    int32_t index = 0;
    int32_t lineId = 0;
};

class QLMCompteTelAction : public QLMCompteAction {
public:
    QLMCompteTelAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex, QLMCompteTel& module);

    bool Undo() override;
    bool Redo() override;
    virtual void RemoveLine(const QLMInternetDataItem& line);
    virtual void MarkLineAdded(const QLMInternetDataItem& line);

    const std::vector<QLMInternetDataItem>& GetSelectedLines() const { return fSelectedLines; }
    const std::vector<QLMStdListData>& GetSelectedRows() const { return fSelectedRows; }
    const std::vector<QLMCompteTelActionItem>& GetLineChanges() const { return fLineChanges; }

protected:
    // Runs DoTel; a failure or an exception puts the lines and the pointed sum back first.
    bool DoChanges() final;
    virtual bool DoTel() = 0;
    // The outstanding's pointed sum moved, and given back by Undo.
    void ChangePointedSum(double amount);
    QLMCompteTel& GetModule() const { return fModule; }

private:
    void UndoLineChanges();

    QLMCompteTel& fModule;
    std::vector<QLMCompteTelActionItem> fLineChanges;
    std::vector<QLMInternetDataItem> fSelectedLines;
    std::vector<QLMStdListData> fSelectedRows;
    double fPointedChange = 0;
};

class QLMInternetAddDataAction : public QLMCompteTelAction {
public:
    QLMInternetAddDataAction(QLMCompteTel& module, bool direct);

protected:
    bool DoTel() override;

private:
    // The dialog's sub-operations of the operation added.
    bool EnterSousOperations(QLMOperationDialogRun& run);
    bool fDirect;
};

class QLMInternetDeleteDataAction : public QLMCompteTelAction {
public:
    explicit QLMInternetDeleteDataAction(QLMCompteTel& module);

protected:
    bool DoTel() override;
};

// The shared Do of the pointer family and of the dater.
class QLMInternetValidateAction : public QLMCompteTelAction {
public:
    enum Mode : uint8_t { kDater = 0, kPointer = 1, kFrais = 2, kAcompte = 3, kErreur = 4 };

protected:
    QLMInternetValidateAction(int16_t undoIndex, int16_t redoIndex, QLMCompteTel& module, Mode mode);
    bool DoTel() override;

private:
    // The fees, deposit or error step of one line against one operation; false drops the action.
    bool OneLineOneOperation(const QLMInternetDataItem& line, double lines, double operations, bool& changeAmount,
                             bool& changePiece);
    Mode fMode;
};

class QLMInternetPointerAction : public QLMInternetValidateAction {
public:
    explicit QLMInternetPointerAction(QLMCompteTel& module);
};
class QLMInternetPointerWithFraisAction : public QLMInternetValidateAction {
public:
    explicit QLMInternetPointerWithFraisAction(QLMCompteTel& module);
};
class QLMInternetPointerWithAcompteAction : public QLMInternetValidateAction {
public:
    explicit QLMInternetPointerWithAcompteAction(QLMCompteTel& module);
};
class QLMInternetPointerWithErreurAction : public QLMInternetValidateAction {
public:
    explicit QLMInternetPointerWithErreurAction(QLMCompteTel& module);
};
class QLMInternetDaterAction : public QLMInternetValidateAction {
public:
    explicit QLMInternetDaterAction(QLMCompteTel& module);
};

// The shows of the selected rows' notes and enclosures; never kept.
class QLMInternetShowNoteAction : public QLMCompteTelAction {
public:
    explicit QLMInternetShowNoteAction(QLMCompteTel& module);

protected:
    bool DoTel() override;
};
class QLMInternetShowEnclosureAction : public QLMCompteTelAction {
public:
    explicit QLMInternetShowEnclosureAction(QLMCompteTel& module, bool open = false);

protected:
    bool DoTel() override;

private:
    bool fOpen;
};
class QLMInternetOpenEnclosureAction : public QLMInternetShowEnclosureAction {
public:
    explicit QLMInternetOpenEnclosureAction(QLMCompteTel& module) : QLMInternetShowEnclosureAction(module, true) {}
};
