#include "editors/QLMOperationDialogItems.h"

#include "editors/QLMEntryRules.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPVariablesProvider.h"
#include "storage/CPResourceSet.h"
#include "ui/CPDialogTextItem.h"

#include <string>

const unsigned char kQLMTvaMultiplesText[] = "\x0eTVA multiples\xc9";

// ---- Expense/income and state combos

bool QLMDepRecComboItem::ChooseByKey(int32_t& value, uint16_t&, unsigned char& key)
{
    switch (key) {
    case '-': case 'D': case 'd': case 'V': case 'v':
        value = 1;
        return true;
    case '+': case 'A': case 'a': case 'R': case 'r':
        value = 2;
        return true;
    default:
        return false;
    }
}

void QLMDepRecComboItem::SetDepRec(int16_t index)
{
    if (index == 0 || index == 1)
        SetValue(index + 1);
}

bool QLMOpStatusComboItem::ChooseByKey(int32_t& value, uint16_t&, unsigned char& key)
{
    int32_t wanted = 0;
    switch (key) {
    case 'P': case 'p': wanted = 1; break;
    case 'E': case 'e': wanted = 2; break;
    case 'T': case 't': wanted = 3; break;
    default: return false;
    }
    if (wanted > CountItems())
        return false;
    value = wanted;
    return true;
}

// ---- VAT rates

QLMOpTVASetComboItem::QLMOpTVASetComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t menuId,
                                           CPMenuResourceSet& set, int16_t initialId, int32_t* position)
    : CPResourceSetComboItem(dialog, index, button, menuId, set, initialId, false, false, false, false, position)
{
    // The base built its entries before this class existed.
    QLMOpTVASetComboItem::Rebuild();
    CPResourceSetComboItem::SetValue(initialId);
}

QLMOpTVASetComboItem::~QLMOpTVASetComboItem() = default;

void QLMOpTVASetComboItem::Rebuild()
{
    const bool multiple = CountItems() > 0 && IsMultiple();
    const int32_t id = multiple ? 0 : CPResourceSetComboItem::GetValue();
    CPResourceSetComboItem::Rebuild();
    AppendItem(reinterpret_cast<ConstStringPtr>(""));
    AppendItem(kQLMTvaMultiplesText);
    if (multiple)
        SetMultiple();
    else
        CPResourceSetComboItem::SetValue(id);
}

int32_t QLMOpTVASetComboItem::GetValue() const
{
    if (IsMultiple())
        return 0;
    // The empty entry before the last one chooses no rate either.
    if (fCurrent >= CountItems() - 1)
        return 0;
    return CPResourceSetComboItem::GetValue();
}

// ---- Month rules

QLMMonthRuleComboItem::QLMMonthRuleComboItem(CPDialog& dialog, int16_t index, int16_t button, int32_t* position)
    : CPDialogComboItem(dialog, index, button, 14, 1, position)
{
    for (int16_t item : {int16_t(4), int16_t(2), int16_t(1)}) {
        Str255 text;
        CPDialogComboItem::InsertItem(1, CPGetIndString(kQLMEntryTexts, item, text));
    }
    fFixedCount = int16_t(fFixedCount + 3);
}

QLMMonthRuleComboItem::~QLMMonthRuleComboItem()
{
    for (int i = 0; i < 3 && CountItems() > 0; ++i)
        RemoveItem(1);
    fFixedCount = int16_t(fFixedCount - 3);
}

void QLMMonthRuleComboItem::Start(int32_t stored)
{
    SetValue(stored);
    SetDirty(false);
}

void QLMMonthRuleComboItem::SetValue(int32_t stored)
{
    const int32_t position = PositionOf(stored);
    CPDialogComboItem::SetValue(position >= 1 && position <= 15 ? position : 2);
}

int32_t QLMMonthRuleComboItem::GetValue() const { return StoredOf(CPDialogComboItem::GetValue()); }

QLMOpAutoMonthComboItem::QLMOpAutoMonthComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t rule,
                                                 int32_t* position)
    : QLMMonthRuleComboItem(dialog, index, button, position)
{
    Start(rule);
}

int32_t QLMOpAutoMonthComboItem::PositionOf(int32_t stored) const
{
    if (stored >= 1 && stored <= 12)
        return stored + 3;
    return stored >= -3 && stored <= -1 ? stored + 4 : 2;
}

int32_t QLMOpAutoMonthComboItem::StoredOf(int32_t position) const { return position >= 4 ? position - 3 : position - 4; }

QLMOpPredMonthComboItem::QLMOpPredMonthComboItem(CPDialog& dialog, int16_t index, int16_t button, int16_t month,
                                                 int32_t* position)
    : QLMOpAutoMonthComboItem(dialog, index, button, month, position)
{
    Start(month);
}

int32_t QLMOpPredMonthComboItem::PositionOf(int32_t stored) const { return stored < 0 ? stored + 4 : stored + 3; }

QLMCompteTelLibMonthItem::QLMCompteTelLibMonthItem(CPDialog& dialog, int16_t index, int16_t button, int16_t month,
                                                   int32_t* position)
    : QLMMonthRuleComboItem(dialog, index, button, position)
{
    Start(month);
}

int32_t QLMCompteTelLibMonthItem::PositionOf(int32_t stored) const { return stored + 3; }

int32_t QLMCompteTelLibMonthItem::StoredOf(int32_t position) const { return position - 3; }

// ---- The chooser of variables

QLMChooseVariableDialog::QLMChooseVariableDialog(ConstStringPtr title, CPVariablesProvider& provider,
                                                 CPResourceSet& dico, ConstStringPtr proposedName)
    : CPChooseVariableDlg(title, provider), fProvider(provider), fDico(dico)
{
    CPCopyPString(proposedName ? proposedName : reinterpret_cast<ConstStringPtr>(""), fProposedName);
    fDico.AddListener(this);
}

QLMChooseVariableDialog::~QLMChooseVariableDialog() { fDico.RemoveListener(this); }

bool QLMChooseVariableDialog::CanAdd() { return fDico.CanAdd(); }

void QLMChooseVariableDialog::DoAdd()
{
    ResID id = 0;
    Str255 name;
    CPCopyPString(fProposedName, name);
    fDico.AddResourceWithDialog(id, name);
}

bool QLMChooseVariableDialog::CanModify(int16_t row) { return IsDicoRow(row) && fDico.IsEditable(); }

void QLMChooseVariableDialog::DoModify(int16_t row)
{
    if (!IsDicoRow(row))
        return;
    Str255 name;
    fDico.EditResourceWithDialog(fDico.GetIdAtIndex(int16_t(row + 1)), name);
}

bool QLMChooseVariableDialog::CanDuplicate(int16_t row) { return IsDicoRow(row) && fDico.CanAdd(); }

void QLMChooseVariableDialog::DoDuplicate(int16_t row)
{
    if (!IsDicoRow(row))
        return;
    const ResID id = fDico.GetIdAtIndex(int16_t(row + 1));
    Str255 name;
    fDico.GetResourceName(id, name);
    ResID created = 0;
    fDico.DuplicateResource(id, name, true, created);
}

bool QLMChooseVariableDialog::CanDelete(int16_t row)
{
    return IsDicoRow(row) && fDico.CanDelete(fDico.GetIdAtIndex(int16_t(row + 1)));
}

void QLMChooseVariableDialog::DoDelete(int16_t row)
{
    if (!IsDicoRow(row))
        return;
    const ResID id = fDico.GetIdAtIndex(int16_t(row + 1));
    fDico.DeleteResourceAt(id, int16_t(row + 1));
}

void QLMChooseVariableDialog::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data)
{
    if (code != kCPResourceMessage)
        return;
    try {
        FollowChange(subCode, data);
    } catch (...) {
        // The list stays as it was; the set itself is right.
    }
}

void QLMChooseVariableDialog::FollowChange(int32_t subCode, void* data)
{
    CPDialogTextListItem& list = List();
    Str255 name;
    switch (subCode) {
    case kRsrcMsgAdded: {
        const ResID id = *static_cast<const ResID*>(data);
        const int16_t row = int16_t(fDico.GetIndexOfId(id) - 1);
        list.InsertTextRow(fDico.GetResourceName(id, name), row);
        list.SelectOnlyRow(row);
        list.ScrollToSelection();
        break;
    }
    case kRsrcMsgWritten:
    case kRsrcMsgRenamed: {
        const ResID id = *static_cast<const ResID*>(data);
        list.SetRowText(int16_t(fDico.GetIndexOfId(id) - 1), fDico.GetResourceName(id, name));
        break;
    }
    case kRsrcMsgDeleted:
        list.DeleteRow(int16_t(static_cast<const CPRsrcDeletedInfo*>(data)->position - 1));
        break;
    default:
        return;
    }
    list.ReloadRows();
}

StringPtr QLMChooseVariableDialog::InsertedText(CPVariablesProvider& provider, int16_t dicoCount, int16_t index,
                                                StringPtr out)
{
    CPVariableInfo info;
    provider.GetVariableInfo(index, info);
    std::string text(CPPStringView(info.name));
    // The dictionary's words go in bare; the other variables between « and ».
    if (index > dicoCount) {
        text.insert(text.begin(), char(kQLMOpenMark));
        if (text.size() < 255)
            text.push_back(char(kQLMCloseMark));
    }
    return CPSetPString(out, text.substr(0, 255));
}

// ---- The variables button

QLMVariablesButtonItem::QLMVariablesButtonItem(CPDialog& dialog, int16_t index, int16_t target,
                                               CPVariablesProvider& provider, CPResourceSet* dico,
                                               StringPtr proposedName, int32_t* position)
    : CPVariablesButtonItem(dialog, index, target, provider, position), fTarget(target), fProvider(provider),
      fDico(dico), fProposedName(proposedName), fPosition(position)
{
}

bool QLMVariablesButtonItem::HandleMouseDown()
{
    auto* target = dynamic_cast<CPDialogTextItem*>(fDialog.GetItem(fTarget));
    if (!target)
        return CPVariablesButtonItem::HandleMouseDown();
    Str255 title;
    CPGetIndString(270, 13, title);
    int16_t id = -1;
    int32_t place = -1;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int16_t dicoCount = 0;
    bool chosen = false;
    if (fDico) {
        QLMChooseVariableDialog chooser(title, fProvider, *fDico, fProposedName);
        chosen = chooser.Choose(id, typed, modifiers, fPosition ? *fPosition : place);
        dicoCount = fDico->CountResources();
    } else {
        CPChooseVariableDlg chooser(title, fProvider);
        chosen = chooser.Choose(id, typed, modifiers, fPosition ? *fPosition : place);
    }
    if (!chosen)
        return false;
    Str255 text;
    QLMChooseVariableDialog::InsertedText(fProvider, dicoCount, int16_t(id + 1), text);
    target->InsertText(text);
    return false;
}

bool QLMChooseVariableDialog::IsDicoRow(int16_t row) const { return row >= 0 && row < fDico.CountResources(); }
