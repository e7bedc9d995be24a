// The choose-item dialogs: a list at item 3 from which the user picks one
// row or several, OK enabled only with a selection, a double click or Tab
// confirming. Identifiers are what rows stand for (records, months, the
// caller's numbers). A position value owned by the caller puts the chooser
// back where the user left it (-1 centres). A typed character, when given,
// starts the list's type-ahead; leaving with Tab hands back the character 9
// and the Tab's modifiers. Definition 907 has the list alone; 908 adds the
// add, modify, duplicate and delete buttons.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPHandle.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPDialogListItem.h"

#include <memory>

class CPVariablesProvider;
class CPFunctionsProvider;

class CPChooseItemDialog : public CPDialog {
public:
    // A null title keeps the definition's; a cancel caption replaces item 2's.
    CPChooseItemDialog(ConstStringPtr title, ConstStringPtr cancelCaption, bool editing);
    ~CPChooseItemDialog() override;

    // With the editing buttons, their hits act and the wait goes on.
    int16_t WaitForAction() override;
    // Tab confirms; every other key goes to the list.
    bool IsQuitKey(const CPKeyEvent& key, int16_t& code) override;

    virtual CPDialogTextListItem* GetList() const { return fList; }
    virtual int16_t IdToRow(int16_t id) { return id; }
    virtual int16_t RowToId(int16_t row) { return row; }
    // One choice; false leaves id unchanged.
    virtual bool Choose(int16_t& id, unsigned char& typed, uint16_t& modifiers, int32_t& position);
    virtual bool ChooseDefault(int16_t& id, int32_t& position);
    // The handle: a 16-bit count and that many ids; afterwards 2 + 2 × rows bytes.
    virtual bool ChooseManyIntoHandle(Handle& ids, bool single, bool all, unsigned char& typed, uint16_t& modifiers,
                                      int32_t& position);
    virtual bool ChooseManyIntoHandleDefault(Handle& ids, bool single, bool all, int32_t& position);
    virtual bool ChooseManyIntoArray(CPArray_T<int16_t>& ids, bool single, bool all, unsigned char& typed,
                                     uint16_t& modifiers, int32_t& position);
    virtual bool ChooseManyIntoArrayDefault(CPArray_T<int16_t>& ids, bool single, bool all, int32_t& position);
    // On the rows the caller selected; true for OK or a double click.
    virtual bool RunMany(bool single, unsigned char& typed, uint16_t& modifiers, int32_t& position);
    virtual bool RunManyDefault(bool single, int32_t& position);

    virtual bool CanAdd() { return false; }
    virtual void DoAdd() {}
    virtual bool CanModify(int16_t) { return false; }
    virtual void DoModify(int16_t) {}
    virtual bool CanDuplicate(int16_t) { return false; }
    virtual void DoDuplicate(int16_t) {}
    virtual bool CanDelete(int16_t) { return false; }
    virtual void DoDelete(int16_t) {}

    bool IsEditing() const { return fEditing; }
    bool LeftWithTab() const { return fLeftWithTab; }

protected:
    // On another definition that has the list at item 3 and the buttons at 1 and 2.
    CPChooseItemDialog(int16_t definition, ConstStringPtr title, ConstStringPtr cancelCaption, bool editing);
    // The derived class owns its list, which reads as the window's title: nothing else names it.
    void SetList(CPDialogTextListItem* list);

private:
    // The run of Choose and RunMany from their third step; answers the hit.
    int16_t Run(unsigned char& typed, uint16_t& modifiers, int32_t& position);
    void SelectIds(const CPArray_T<int16_t>& ids, bool single, bool all);

    CPDialogTextListItem* fList = nullptr;
    bool fEditing;
    std::unique_ptr<CPDialogLineItem> fSeparator;
    bool fLeftWithTab = false;
    uint16_t fTabModifiers = 0;
};

// Rows added by the caller; row = identifier.
class CPChooseItemListDialog : public CPChooseItemDialog {
public:
    CPChooseItemListDialog(ConstStringPtr title, ConstStringPtr cancelCaption, bool editing);
    ~CPChooseItemListDialog() override;

    CPDialogTextListItem& List() { return *fOwnList; }

protected:
    CPChooseItemListDialog(int16_t definition, ConstStringPtr title, ConstStringPtr cancelCaption, bool editing);

private:
    std::unique_ptr<CPDialogTextListItem> fOwnList;
};

// Rows added by the caller under the question the choice answers (item 4),
// which is also the window's title: a title bar is not always there to read.
class CPChooseItemQuestionDialog : public CPChooseItemListDialog {
public:
    static constexpr int16_t kDefinition = 911;
    explicit CPChooseItemQuestionDialog(ConstStringPtr question);
    ~CPChooseItemQuestionDialog() override;

private:
    std::unique_ptr<CPDialogStaticTextItem> fQuestion;
};

// The twelve months; identifiers are months 1 to 12.
class CPChooseMonthDialog : public CPChooseItemListDialog {
public:
    CPChooseMonthDialog(ConstStringPtr title, ConstStringPtr cancelCaption);

    int16_t IdToRow(int16_t month) override { return int16_t(month - 1); }
    int16_t RowToId(int16_t row) override { return int16_t(row + 1); }
    // All twelve on without keepFull opens with none selected.
    virtual bool ChooseMonths(bool months[12], bool single, bool keepFull, unsigned char& typed, uint16_t& modifiers,
                              int32_t& position);
};

// One row per variable of a provider, on the layout with the editing buttons.
class CPChooseVariableDlg : public CPChooseItemListDialog {
public:
    CPChooseVariableDlg(ConstStringPtr title, CPVariablesProvider& provider);

    // index from 1 and the text to insert.
    static bool ChooseVariable(ConstStringPtr title, CPVariablesProvider& provider, int16_t& index, StringPtr text,
                               int32_t* position, unsigned char typed, uint16_t modifiers);
};

// The function chooser: index from 1 and the text "name(arguments)".
bool CPChooseFunction(ConstStringPtr title, CPFunctionsProvider& provider, int16_t& index, StringPtr text,
                      int32_t* position, unsigned char typed, uint16_t modifiers);

class CPChooseResourceSetDialog : public CPChooseItemDialog {
public:
    CPChooseResourceSetDialog(ConstStringPtr title, ConstStringPtr cancelCaption, CPMenuResourceSet& set,
                              bool withNone, ConstStringPtr noneText, bool editing);
    ~CPChooseResourceSetDialog() override;

    // Row 0 for id 0 or an id the set lacks.
    int16_t IdToRow(int16_t id) override;
    int16_t RowToId(int16_t row) override;
    bool CanAdd() override { return fSet.CanAdd(); }
    void DoAdd() override;
    bool CanModify(int16_t) override { return true; }
    void DoModify(int16_t row) override;
    bool CanDuplicate(int16_t) override { return fSet.CanAdd(); }
    void DoDuplicate(int16_t row) override;
    bool CanDelete(int16_t row) override { return fSet.CanDelete(RowToId(row)); }
    void DoDelete(int16_t row) override;

    // position may be null: centred, not kept.
    static bool ChooseResource(ConstStringPtr title, CPMenuResourceSet& set, int16_t& id, bool withNone,
                               int32_t* position);
    static bool ChooseResourceWithEditing(ConstStringPtr title, CPMenuResourceSet& set, int16_t& id, bool withNone,
                                          int32_t* position);
    static bool ChooseResources(ConstStringPtr title, CPMenuResourceSet& set, CPArray_T<int16_t>& ids,
                                bool withNone, int32_t* position);
    static void ShowResources(ConstStringPtr title, CPMenuResourceSet& set, int32_t* position);

    CPResourceSetListItem& List() { return *fOwnList; }

private:
    CPMenuResourceSet& fSet;
    bool fWithNone;
    std::unique_ptr<CPResourceSetListItem> fOwnList;
};

// A button that opens the variable chooser and puts the choice, selected,
// in the text item at target.
class CPVariablesButtonItem : public CPDialogControlItem {
public:
    CPVariablesButtonItem(CPDialog& dialog, int16_t index, int16_t target, CPVariablesProvider& provider,
                          int32_t* position);
    bool HandleMouseDown() override;

private:
    int16_t fTarget;
    CPVariablesProvider& fProvider;
    int32_t* fPosition;
};

// The same for functions; the arguments between the parentheses are selected.
class CPFunctionButtonItem : public CPDialogControlItem {
public:
    CPFunctionButtonItem(CPDialog& dialog, int16_t index, int16_t target, CPFunctionsProvider& provider,
                         int32_t* position);
    bool HandleMouseDown() override;

private:
    int16_t fTarget;
    CPFunctionsProvider& fProvider;
    int32_t* fPosition;
};
