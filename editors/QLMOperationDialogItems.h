// The dialog items that the entry dialogs of operations, sub-operations,
// automatic and predefined operations share: the expense/income combo, the
// state combo, the VAT-rate combo with its multiple-VAT entry, the
// month-rule combo, and the button that inserts a formula variable into a
// text field through a chooser that also edits the account's dictionary.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"

class CPResourceSet;
class CPVariablesProvider;

// Menu 17: value 1 the expense side (negative amounts), 2 the income side.
class QLMDepRecComboItem : public CPDialogComboItem {
public:
    QLMDepRecComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t menuId, int32_t value,
                       int32_t* position)
        : CPDialogComboItem(dialog, index, button, menuId, value, position)
    {
    }
    bool ChooseByKey(int32_t& value, uint16_t& modifiers, unsigned char& key) override;
    // 0 expense, 1 income; other indexes are ignored.
    void SetDepRec(int16_t index);
    int16_t GetDepRec() const { return int16_t(GetValue() - 1); }
};

// Menu 18 (planned, committed, cleared) or 21 (planned, committed); value = status + 1.
class QLMOpStatusComboItem : public CPDialogComboItem {
public:
    QLMOpStatusComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t menuId, int32_t value,
                         int32_t* position)
        : CPDialogComboItem(dialog, index, button, menuId, value, position)
    {
    }
    // A key for an entry the menu lacks changes nothing.
    bool ChooseByKey(int32_t& value, uint16_t& modifiers, unsigned char& key) override;
};

// The account's VAT rates after "Non définie", then an empty entry and "TVA multiples…".
class QLMOpTVASetComboItem : public CPResourceSetComboItem {
public:
    QLMOpTVASetComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t menuId, CPMenuResourceSet& set,
                         int16_t initialId, int32_t* position);
    ~QLMOpTVASetComboItem() override;

    void Rebuild() override;
    int16_t GetLastEntry() const override { return CountItems(); }
    // 0 when "TVA multiples…" is chosen.
    int32_t GetValue() const override;
    bool IsMultiple() const { return fCurrent == CountItems(); }
    void SetMultiple() { CPDialogComboItem::SetValue(CountItems()); }
};

// Month rules: -3 previous month, -2 current month, -1 next month, 1 to 12 a fixed month.
class QLMOpAutoMonthComboItem : public CPDialogComboItem {
public:
    QLMOpAutoMonthComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t rule, int32_t* position);
    ~QLMOpAutoMonthComboItem() override;

    void SetValue(int32_t rule) override;
    int32_t GetValue() const override;
};

// The chooser of variables: the dictionary's entries first, then the other
// providers' variables; its editing buttons act on the dictionary set.
class QLMChooseVariableDialog : public CPChooseVariableDlg, public CPListener {
public:
    QLMChooseVariableDialog(ConstStringPtr title, CPVariablesProvider& provider, CPResourceSet& dico,
                            ConstStringPtr proposedName);
    ~QLMChooseVariableDialog() override;

    bool CanAdd() override;
    void DoAdd() override;
    bool CanModify(int16_t row) override;
    void DoModify(int16_t row) override;
    bool CanDuplicate(int16_t row) override;
    void DoDuplicate(int16_t row) override;
    bool CanDelete(int16_t row) override;
    void DoDelete(int16_t row) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The text to insert for the variable of a 1-based index.
    static StringPtr InsertedText(CPVariablesProvider& provider, int16_t dicoCount, int16_t index, StringPtr out);

private:
    bool IsDicoRow(int16_t row) const;
    void FollowChange(int32_t subCode, void* data);

    CPVariablesProvider& fProvider;
    CPResourceSet& fDico;
    Str255 fProposedName;
};

// Opens the chooser of variables and puts the chosen one at the target's selection.
class QLMVariablesButtonItem : public CPVariablesButtonItem {
public:
    QLMVariablesButtonItem(CPDialog& dialog, int16_t index, int16_t target, CPVariablesProvider& provider,
                           CPResourceSet* dico, StringPtr proposedName, int32_t* position);
    bool HandleMouseDown() override;

private:
    int16_t fTarget;
    CPVariablesProvider& fProvider;
    CPResourceSet* fDico;
    StringPtr fProposedName;
    int32_t* fPosition;
};

// "TVA multiples…" (Mac Roman).
extern const unsigned char kQLMTvaMultiplesText[];
