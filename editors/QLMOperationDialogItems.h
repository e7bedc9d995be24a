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

// The month combos of the templates: "Mois précédent", "Mois courant",
// "Mois suivant" above January..December (positions 1 to 15); each kind
// maps its stored month to a position its own way.
class QLMMonthRuleComboItem : public CPDialogComboItem {
public:
    QLMMonthRuleComboItem(CPDialog& dialog, int16_t index, int16_t button, int32_t* position);
    ~QLMMonthRuleComboItem() override;

    void SetValue(int32_t stored) override;
    int32_t GetValue() const override;

protected:
    // Set the stored value in a constructor of a kind (the mapping is virtual).
    void Start(int32_t stored);
    virtual int32_t PositionOf(int32_t stored) const = 0;
    virtual int32_t StoredOf(int32_t position) const = 0;
};

// -3 previous, -2 current, -1 next month, 1 to 12 a fixed month; anything else the current month.
class QLMOpAutoMonthComboItem : public QLMMonthRuleComboItem {
public:
    QLMOpAutoMonthComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t rule, int32_t* position);

protected:
    int32_t PositionOf(int32_t stored) const override;
    int32_t StoredOf(int32_t position) const override;
};

// The predefined operations' months: as above, except that 0 reads as the next month.
class QLMOpPredMonthComboItem : public QLMOpAutoMonthComboItem {
public:
    QLMOpPredMonthComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t month, int32_t* position);

protected:
    int32_t PositionOf(int32_t stored) const override;
};
using QLMSsOpPredMonthComboItem = QLMOpPredMonthComboItem;

// The bank label rules' months: -2 previous, -1 current, 0 next, 1 to 12.
class QLMCompteTelLibMonthItem : public QLMMonthRuleComboItem {
public:
    QLMCompteTelLibMonthItem(CPDialog& dialog, int16_t index, int16_t button, int16_t month, int32_t* position);

protected:
    int32_t PositionOf(int32_t stored) const override;
    int32_t StoredOf(int32_t position) const override;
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
