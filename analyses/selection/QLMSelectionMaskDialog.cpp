/*
 * Runs the selection-mask dialog: a list of criteria, one editor at a time in a shared band, and a
 * pop-up of saved selections. RunCriteria loads the mask into the criteria, then loops, opening
 * the editor of the selected row and acting on the item hit that ends it, and stores the mask when
 * the user accepts. The general dialog knows criteria, list and pop-up; the one over operations
 * creates the actual criteria and moves their values to and from the mask. Criteria set aside by a
 * pop-up choice are kept in a second mask so that the custom entry can bring them back.
 */
#include "analyses/selection/QLMSelectionMaskDialog.h"

#include "analyses/selection/QLMSelectionCriteriaTable.h"
#include "analyses/selection/QLMSelectionMaskItem.h"
#include "analyses/selection/QLMSelectionTexts.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPKeyEvent.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPStackDialog.h"
#include "ui/lists/CPListLayouts.h"

#include <algorithm>

namespace {
// Numbers of the dialog template, its items, and the texts and menu it uses. They must agree with
// the resources.
constexpr int32_t kSelDialogId = 1001;
constexpr int16_t kSelListItem = 5;
constexpr int16_t kSelPopUpItem = 6;
constexpr int16_t kSelBoxItem = 7;
constexpr int16_t kSelMemorizeItem = 3;
constexpr int16_t kSelRenameItem = 4;
constexpr int16_t kSelResetItem = 40;
constexpr int16_t kSelSavedSelectionsMenu = 42;
constexpr int16_t kSelNamePrompt = 15;
constexpr int16_t kSelReplacePrompt = 16;
// Left of the summary in a row, and the room the name keeps.
constexpr int16_t kSelSummaryLeft = 100;
constexpr int16_t kSelSummaryMargin = 116;

} // namespace

// ---------------------------------------------------------------------------
// The criteria list

QLMSelectionListItem::QLMSelectionListItem(QLMSelectionMaskDialog& dialog, int16_t index)
    : CPDialogListItem(dialog, index), fMaskDialog(dialog)
{
    SetSingleSelection(true);
}

// Delete is not handled on the spot: the flag is raised, then the list's own item is posted as a
// hit. The flag comes first, so that it is set by the time the hit is taken.
void QLMSelectionListItem::HandleKeyDown(unsigned char key, uint16_t modifiers)
{
    if (key == kCPKeyDelete) {
        fDeleteKey = true;
        fMaskDialog.PostItemHit(GetIndex());
        return;
    }
    CPDialogListItem::HandleKeyDown(key, modifiers);
}

// Leaves a request that TakeFocusRequest picks up, because the editor of the row belongs to the
// dialog's loop and not to the list.
bool QLMSelectionListItem::DoubleClickRow(int16_t)
{
    fMaskDialog.RequestFocus();
    return false;
}

// A row whose criterion has gone gives an empty text.
std::string QLMSelectionListItem::GetRowText(int16_t row) const
{
    QLMSelectionMaskItem* criterion = fMaskDialog.GetCriterion(row);
    return criterion ? criterion->GetName() : std::string();
}

// A criterion with an empty summary restricts nothing and is drawn in grey, so the active ones
// stand out.
void QLMSelectionListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    env.SetForeColor(0xFFFF, 0xFFFF, 0xFFFF);
    env.PaintRect(rect);
    env.SetForeColor(0, 0, 0);
    QLMSelectionMaskItem* criterion = fMaskDialog.GetCriterion(row);
    if (criterion) {
        // The width left for the summary: a row whose right edge is at 416 leaves 300.
        const std::string summary = criterion->GetSummary(int16_t(rect.right - kSelSummaryMargin));
        if (summary.empty())
            env.SetForeColor(0xAE87, 0xAE87, 0xAE87);
        Str255 text;
        // The name takes the criterion's style; the font goes back to plain for the summary.
        env.SetFont(0, 12, criterion->GetStyle(), 0);
        env.DrawStringAt(int16_t(rect.left + 3), int16_t(rect.top + 14), QLMSelToPString(GetRowText(row), text));
        env.SetFont(0, 12, 0, 0);
        env.DrawStringAt(int16_t(rect.left + kSelSummaryLeft), int16_t(rect.top + 14), QLMSelToPString(summary, text));
    }
    // Black again before the base class draws, which would otherwise inherit the grey.
    env.SetForeColor(0, 0, 0);
    CPDialogListItem::DrawRow(env, row, rect, selected);
}

// ---------------------------------------------------------------------------
// The saved selections

QLMSelectionsPopUpItem::QLMSelectionsPopUpItem(CPDialog& dialog, int16_t index, CPResourceSet* selections)
    : CPDialogPopUpItem(dialog, index, kSelSavedSelectionsMenu, kAll), fSet(selections)
{
    // Filled before listening starts. The set must outlive the pop-up, whose destructor takes its
    // listener off.
    Rebuild();
    if (fSet)
        fSet->AddListener(this);
}

QLMSelectionsPopUpItem::~QLMSelectionsPopUpItem()
{
    if (fSet)
        fSet->RemoveListener(this);
    RemoveAddedItems();
}

// Replaces the saved entries by the names now in the set and tries to keep the choice: by id for a
// saved selection, since its position may have moved, and by entry number for the fixed ones.
void QLMSelectionsPopUpItem::Rebuild()
{
    // Both are read before the saved entries are taken out of the menu.
    const int32_t shown = fCurrent;
    const ResID id = GetChosenId();
    RemoveAddedItems();
    const int16_t count = fSet ? fSet->CountResources() : int16_t(0);
    for (int16_t i = 1; i <= count; ++i) {
        Str255 name;
        AppendItem(fSet->GetResourceName(fSet->GetIdAtIndex(i, true), name));
    }
    if (id != 0)
        SelectId(id);
    else
        SetValue(shown >= kAll && shown < kFirstSaved - 1 ? shown : kCustom);
}

// Turns the current entry into a record: the entry kFirstSaved + 2 is index 3 of the set. This
// holds as long as the order asked of GetIdAtIndex is the one Rebuild filled the menu with. 0
// means that no saved selection is chosen.
ResID QLMSelectionsPopUpItem::GetChosenId() const
{
    if (!fSet || fCurrent < kFirstSaved || fCurrent - kFirstSaved + 1 > fSet->CountResources())
        return 0;
    return fSet->GetIdAtIndex(int16_t(fCurrent - kFirstSaved + 1), true);
}

void QLMSelectionsPopUpItem::SelectId(ResID id)
{
    const int16_t count = fSet ? fSet->CountResources() : int16_t(0);
    for (int16_t i = 1; i <= count; ++i)
        if (fSet->GetIdAtIndex(i, true) == id) {
            // The inverse of GetChosenId: index 3 gives the entry kFirstSaved + 2.
            SetValue(kFirstSaved + i - 1);
            return;
        }
    SetValue(kCustom);
}

void QLMSelectionsPopUpItem::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    // The start of a batch, an announced deletion and a written record don't rebuild the menu;
    // other resource messages do. An announced deletion still has its record in the set, so
    // rebuilding then would bring the name back.
    if (code == kCPResourceMessage && subCode != kRsrcMsgBeginChanges && subCode != kRsrcMsgWillDelete &&
        subCode != kRsrcMsgWritten)
        Rebuild();
}

// ---------------------------------------------------------------------------
// The dialog

QLMSelectionMaskDialog::QLMSelectionMaskDialog(CPResourceSet* selections, bool renameMode, int32_t* savedPosition)
    : CPDialog(kSelDialogId, 0, nullptr, 1, 2), fSelections(selections), fRenameMode(renameMode),
      fSavedPosition(savedPosition)
{
    // The pop-up and the list exist before any criterion, since RegisterCriterion adds its row to
    // the list.
    fPopUp = std::make_unique<QLMSelectionsPopUpItem>(*this, kSelPopUpItem, selections);
    fList = std::make_unique<QLMSelectionListItem>(*this, kSelListItem);
    fBox = std::make_unique<CPDialogGroupBoxItem>(*this, kSelBoxItem, 8, 39);
    fPopUp->SetValue(QLMSelectionsPopUpItem::kAll);
    // Memorize and rename exclude each other: one of the two buttons is shown for the dialog's
    // whole life.
    ShowItem(kSelMemorizeItem, !renameMode);
    ShowItem(kSelRenameItem, renameMode);
    // Every editor takes the band of the label editor.
    Rect rect;
    GetItemRect(8, rect);
    const int16_t top = rect.top;
    // Moves a group of items vertically so that its reference item reaches the top of item 8. If
    // item 8 is at 200 and item 13 at 260, items 13 to 20 all move by -60 and keep their places
    // relative to one another.
    auto stack = [&](int16_t first, int16_t last, int16_t reference) {
        Rect other;
        GetItemRect(reference, other);
        MoveItems(first, last, 0, int16_t(top - other.top));
    };
    stack(13, 20, 13);
    stack(21, 23, 21);
    // This group is aligned on item 30 and not on its first item.
    stack(24, 32, 30);
    stack(33, 36, 33);
    stack(37, 39, 37);
    // All editors start hidden; opening one shows its own items.
    ShowItems(8, 39, false);
}

QLMSelectionMaskDialog::~QLMSelectionMaskDialog()
{
    // The criteria first: they clear their rows as they go.
    while (!fOwned.empty())
        fOwned.pop_back();
}

// The criterion's position in fCriteria is its row in the list, counted from 0, so both grow
// together here. A criterion beyond kMaxCriteria throws before anything has been added.
int16_t QLMSelectionMaskDialog::RegisterCriterion(QLMSelectionMaskItem* item)
{
    if (fCriteria.size() >= size_t(kMaxCriteria))
        CPThrowCode(7);
    fCriteria.push_back(item);
    fList->AddEmptyRows(1);
    return int16_t(fCriteria.size() - 1);
}

void QLMSelectionMaskDialog::UnregisterCriterion(int16_t row)
{
    if (row >= 0 && size_t(row) < fCriteria.size())
        fCriteria[size_t(row)] = nullptr;
}

// Gives null for a row out of range, -1 included, and for a criterion already gone.
QLMSelectionMaskItem* QLMSelectionMaskDialog::GetCriterion(int16_t row) const
{
    return row >= 0 && size_t(row) < fCriteria.size() ? fCriteria[size_t(row)] : nullptr;
}

void QLMSelectionMaskDialog::SetPopUpEntry(int32_t entry) { fPopUp->SetValue(entry); }

// Reading the request clears it, so one double click acts once.
bool QLMSelectionMaskDialog::TakeFocusRequest()
{
    const bool requested = fFocusRequest;
    fFocusRequest = false;
    return requested;
}

void QLMSelectionMaskDialog::ResetCriteria()
{
    for (QLMSelectionMaskItem* criterion : fCriteria)
        if (criterion)
            criterion->Reset();
}

// Summaries are asked for again when the rows are drawn, so changed values need nothing more than
// this.
void QLMSelectionMaskDialog::RedrawList() { fList->ReloadRows(); }

void QLMSelectionMaskDialog::EraseEditorBox(CPGraphicEnv& env)
{
    Rect rect;
    GetItemRect(kSelBoxItem, rect);
    env.EraseRect(rect);
}

// The ids go in as the current choice and come back as the new one. fSavedPosition is dereferenced
// here and in ChooseMonths, so a dialog that offers lists must be built with a position.
bool QLMSelectionMaskDialog::ChooseResources(ConstStringPtr title, CPResourceSet& set, CPArray_T<int16_t>& ids,
                                             unsigned char typed, uint16_t modifiers)
{
    CPMenuResourceSetOf face(set);
    CPChooseResourceSetDialog chooser(title, nullptr, face, true, nullptr, false);
    return chooser.ChooseManyIntoArray(ids, false, true, typed, modifiers, *fSavedPosition);
}

bool QLMSelectionMaskDialog::ChooseMonths(ConstStringPtr title, bool months[12], unsigned char typed,
                                          uint16_t modifiers)
{
    CPChooseMonthDialog chooser(title, nullptr);
    return chooser.ChooseMonths(months, false, true, typed, modifiers, *fSavedPosition);
}

// Walks the set in the same order as the pop-up and stops at the first equal name. 0 means not
// found, and also that there is no set.
ResID QLMSelectionMaskDialog::FindSavedSelection(ConstStringPtr name) const
{
    if (!fSelections)
        return 0;
    for (int16_t i = 1; i <= fSelections->CountResources(); ++i) {
        const ResID id = fSelections->GetIdAtIndex(i, true);
        Str255 other;
        if (CPEqualPStrings(fSelections->GetResourceName(id, other), name, true))
            return id;
    }
    return 0;
}

bool QLMSelectionMaskDialog::ChooseSelectionsToDelete(CPArray_T<int16_t>& ids)
{
    if (!fSelections)
        return false;
    CPMenuResourceSetOf face(*fSelections);
    Str255 title;
    return CPChooseResourceSetDialog::ChooseResources(fSelections->GetItemsLabel(title), face, ids, false,
                                                      fSavedPosition);
}

// ---------------------------------------------------------------------------
// Over the operations' masks

QLMOpSelectionMaskDialog::QLMOpSelectionMaskDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler,
                                                   bool renameMode, int32_t* savedPosition)
    : QLMSelectionMaskDialog_T<QLMSelectionMask>(handler.GetSelectionsSet(), renameMode, savedPosition),
      fHandler(handler)
{
    Str255 label = {0};
    if (fSelections)
        fSelections->GetItemsLabel(label);
    // Until a selection is loaded or memorized, the name proposed for a new one is the set's own
    // label for its items.
    fSelectionName = QLMSelText(label);
}

QLMOpSelectionMaskDialog::~QLMOpSelectionMaskDialog() = default;

// Creates the criteria in the order of the document's rows and keeps a typed pointer to each for
// LoadMask and StoreMask. Called once, from the constructor of the derived dialog.
void QLMOpSelectionMaskDialog::MakeCriteria(bool groupOrder)
{
    std::array<const QLMSelectionCriterionRow*, kQLMSelectionCriteria.size()> order{};
    // Rows count from 1, so row 5 goes to slot 4. Each of the two columns must hold the rows 1 to
    // 17 once: a gap would leave a null pointer for the loop below.
    for (const QLMSelectionCriterionRow& row : kQLMSelectionCriteria)
        order[size_t((groupOrder ? row.groupRow : row.accountRow) - 1)] = &row;
    // Groups the row additions into one update of the list.
    GetList().BeginUpdate();
    for (const QLMSelectionCriterionRow* row : order) {
        const int16_t list = row->list;
        const int16_t index = row->index;
        const int16_t menu = row->menu;
        switch (row->role) {
        case QLMSelectionRole::kLabel:
            fLibelle = AddCriterion<QLMSelMaskLibelleItem>(list, index);
            break;
        case QLMSelectionRole::kPiece:
            fPiece = AddCriterion<QLMSelMaskNoPieceItem>(list, index, menu);
            break;
        case QLMSelectionRole::kAmount:
            fMontant = AddCriterion<QLMSelMaskDepRecItem>(list, index, menu);
            break;
        case QLMSelectionRole::kDate:
            fDate = AddCriterion<QLMSelMaskDateItem>(list, index, menu);
            break;
        case QLMSelectionRole::kModes:
            fModes = AddCriterion<QLMSelMaskResItem>(list, index, fHandler.GetModesSet());
            break;
        case QLMSelectionRole::kCheque:
            fCheque = AddCriterion<QLMSelMaskNoChequeItem>(list, index, menu);
            break;
        case QLMSelectionRole::kCategories:
            fCategories = AddCriterion<QLMSelMaskResItem>(list, index, fHandler.GetCategoriesSet());
            break;
        case QLMSelectionRole::kAllocations:
            fAffectations = AddCriterion<QLMSelMaskResItem>(list, index, fHandler.GetAffectationsSet());
            break;
        case QLMSelectionRole::kTiers:
            fTiers = AddCriterion<QLMSelMaskResItem>(list, index, fHandler.GetTiersSet());
            break;
        case QLMSelectionRole::kDeals:
            fAffaires = AddCriterion<QLMSelMaskResItem>(list, index, fHandler.GetAffairesSet());
            break;
        case QLMSelectionRole::kMonths:
            fMonths = AddCriterion<QLMSelMaskMonthItem>(list, index);
            break;
        case QLMSelectionRole::kStates:
            fStates = AddCriterion<QLMSelMaskStatusOpItem>(list, index);
            break;
        case QLMSelectionRole::kReconciliation:
            fDatePointage = AddCriterion<QLMSelMaskDateItem>(list, index, menu);
            break;
        case QLMSelectionRole::kStatement:
            fReleve = AddCriterion<QLMSelMaskReleveItem>(list, index, menu);
            break;
        case QLMSelectionRole::kRates:
            fTauxTVA = AddCriterion<QLMSelMaskResItem>(list, index, fHandler.GetTauxTVASet());
            break;
        case QLMSelectionRole::kVat:
            fTva = AddCriterion<QLMSelMaskDepRecTvaItem>(list, index, menu);
            break;
        case QLMSelectionRole::kSearch:
            fSearch = AddCriterion<QLMSelMaskSearchItem>(list, index);
            break;
        }
    }
    GetList().EndUpdate();
}

void QLMOpSelectionMaskDialog::RestoreCustomMask()
{
    if (fCustom)
        LoadMask(fCustom->Get(), false);
}

// Overwrites the mask kept before, so the custom entry brings back the criteria as they were at
// the latest choice that set them aside.
void QLMOpSelectionMaskDialog::SaveCustomMask()
{
    if (!fCustom)
        fCustom = std::make_unique<QLMSelectionMaskHolder>();
    StoreMask(fCustom->Get());
}

// Copies the mask into the criteria. Each pointer is tested, so a dialog with fewer criteria
// leaves the matching fields unused.
void QLMOpSelectionMaskDialog::LoadMask(const QLMSelectionMask& mask, bool forceSousOps)
{
    // These two buffers serve for all the texts in turn, so a criterion must take its own copy
    // before the next one is loaded.
    Str255 first;
    Str255 second;
    if (fLibelle) {
        QLMSelToPString(mask.TextView(QLMSelectionMask::libelle), first);
        fLibelle->SetValues(mask.Get(QLMSelectionMask::libelleOperator), first);
    }
    if (fMontant)
        fMontant->SetValues(mask.Get(QLMSelectionMask::montantType), mask.Get(QLMSelectionMask::montantMode),
                            mask.Get(QLMSelectionMask::montantMin), mask.Get(QLMSelectionMask::montantMax));
    // The date, cheque, statement and document-number criteria have the same shape, a mode and two
    // texts, and go through this one function.
    auto texts = [&](QLMSelMaskTextLimitItem* item, CPField<int16_t> mode, auto min, auto max) {
        if (!item)
            return;
        QLMSelToPString(mask.TextView(min), first);
        QLMSelToPString(mask.TextView(max), second);
        item->SetValues(mask.Get(mode), first, second);
    };
    texts(fDate, QLMSelectionMask::dateMode, QLMSelectionMask::dateMin, QLMSelectionMask::dateMax);
    texts(fCheque, QLMSelectionMask::chequeMode, QLMSelectionMask::chequeMin, QLMSelectionMask::chequeMax);
    if (fStates)
        fStates->SetValues(mask.Get(QLMSelectionMask::prevu), mask.Get(QLMSelectionMask::engage),
                           mask.Get(QLMSelectionMask::pointe));
    if (fMonths) {
        uint8_t months[12];
        for (size_t m = 0; m < 12; ++m)
            months[m] = mask.Get(QLMSelectionMask::mois[m]);
        fMonths->SetValues(months);
    }
    if (fModes)
        fModes->SetValues(mask.Get(QLMSelectionMask::modes));
    if (fCategories)
        fCategories->SetValues(mask.Get(QLMSelectionMask::categories));
    if (fAffectations)
        fAffectations->SetValues(mask.Get(QLMSelectionMask::affectations));
    texts(fDatePointage, QLMSelectionMask::datePointeMode, QLMSelectionMask::datePointeMin,
          QLMSelectionMask::datePointeMax);
    texts(fReleve, QLMSelectionMask::releveMode, QLMSelectionMask::releveMin, QLMSelectionMask::releveMax);
    if (fSearch)
        fSearch->SetValues(mask.Get(QLMSelectionMask::selectionMode),
                           uint8_t(mask.Get(QLMSelectionMask::sousOps) || forceSousOps));
    texts(fPiece, QLMSelectionMask::pieceMode, QLMSelectionMask::pieceMin, QLMSelectionMask::pieceMax);
    if (fTiers)
        fTiers->SetValues(mask.Get(QLMSelectionMask::tiers));
    if (fAffaires)
        fAffaires->SetValues(mask.Get(QLMSelectionMask::affaires));
    if (fTauxTVA)
        fTauxTVA->SetValues(mask.Get(QLMSelectionMask::tauxTVA));
    if (fTva)
        fTva->SetValues(mask.Get(QLMSelectionMask::tvaType), mask.Get(QLMSelectionMask::tvaMode),
                        mask.Get(QLMSelectionMask::tvaMin), mask.Get(QLMSelectionMask::tvaMax));
    RedrawList();
}

// The reverse of LoadMask. Fields without a criterion keep what the mask already held.
void QLMOpSelectionMaskDialog::StoreMask(QLMSelectionMask& mask)
{
    Str255 first;
    Str255 second;
    if (fLibelle) {
        uint8_t op = 0;
        fLibelle->GetValues(op, first, GetVariables());
        mask.Set(QLMSelectionMask::libelleOperator, op);
        mask.SetText(QLMSelectionMask::libelle, first);
    }
    auto amounts = [&](QLMSelMaskDepRecItem* item, CPField<int16_t> kindField, CPField<int16_t> modeField,
                       CPField<double> minField, CPField<double> maxField) {
        if (!item)
            return;
        int16_t kind = 0;
        int16_t mode = 0;
        // The present bounds are handed in, so a bound that GetValues does not write keeps its
        // value in the mask.
        double min = mask.Get(minField);
        double max = mask.Get(maxField);
        item->GetValues(kind, mode, min, max);
        mask.Set(kindField, kind);
        mask.Set(modeField, mode);
        mask.Set(minField, min);
        mask.Set(maxField, max);
    };
    amounts(fMontant, QLMSelectionMask::montantType, QLMSelectionMask::montantMode, QLMSelectionMask::montantMin,
            QLMSelectionMask::montantMax);
    auto texts = [&](QLMSelMaskTextLimitItem* item, CPField<int16_t> modeField, auto min, auto max) {
        if (!item)
            return;
        int16_t mode = 1;
        item->GetValues(mode, first, second);
        mask.Set(modeField, mode);
        mask.SetText(min, first);
        mask.SetText(max, second);
    };
    texts(fDate, QLMSelectionMask::dateMode, QLMSelectionMask::dateMin, QLMSelectionMask::dateMax);
    texts(fCheque, QLMSelectionMask::chequeMode, QLMSelectionMask::chequeMin, QLMSelectionMask::chequeMax);
    if (fStates) {
        // Included by default, as for states the criterion does not offer.
        uint8_t prevu = 1;
        uint8_t engage = 1;
        uint8_t pointe = 1;
        fStates->GetValues(&prevu, &engage, &pointe);
        mask.Set(QLMSelectionMask::prevu, prevu);
        mask.Set(QLMSelectionMask::engage, engage);
        mask.Set(QLMSelectionMask::pointe, pointe);
    }
    if (fMonths) {
        uint8_t months[12];
        fMonths->GetValues(months);
        for (size_t m = 0; m < 12; ++m)
            mask.Set(QLMSelectionMask::mois[m], months[m]);
    }
    auto ids = [&](QLMSelMaskResItem* item, CPField<Handle> field) {
        if (!item)
            return;
        // The mask's own handle is passed so that it is reused. It is set again afterwards because
        // GetValues may have created it, or got another one when resizing.
        Handle h = mask.Get(field);
        item->GetValues(h);
        mask.Set(field, h);
    };
    ids(fModes, QLMSelectionMask::modes);
    ids(fCategories, QLMSelectionMask::categories);
    ids(fAffectations, QLMSelectionMask::affectations);
    texts(fDatePointage, QLMSelectionMask::datePointeMode, QLMSelectionMask::datePointeMin,
          QLMSelectionMask::datePointeMax);
    texts(fReleve, QLMSelectionMask::releveMode, QLMSelectionMask::releveMin, QLMSelectionMask::releveMax);
    if (fSearch) {
        int16_t scope = 1;
        uint8_t sousOps = 1;
        fSearch->GetValues(scope, sousOps);
        mask.Set(QLMSelectionMask::selectionMode, scope);
        mask.Set(QLMSelectionMask::sousOps, sousOps);
    }
    texts(fPiece, QLMSelectionMask::pieceMode, QLMSelectionMask::pieceMin, QLMSelectionMask::pieceMax);
    ids(fTiers, QLMSelectionMask::tiers);
    ids(fAffaires, QLMSelectionMask::affaires);
    ids(fTauxTVA, QLMSelectionMask::tauxTVA);
    amounts(fTva, QLMSelectionMask::tvaType, QLMSelectionMask::tvaMode, QLMSelectionMask::tvaMin,
            QLMSelectionMask::tvaMax);
}

// Saves the criteria as a named selection, under the name the user gives. No set, a cancelled
// question or an empty name gives false and saves nothing.
bool QLMOpSelectionMaskDialog::MemorizeSelection(StringPtr name)
{
    if (!fSelections)
        return false;
    // A new mask, so the record holds the criteria of this dialog and nothing from the caller's
    // mask.
    QLMSelectionMaskHolder fresh;
    if (fSelectionName.empty()) {
        Str255 label = {0};
        fSelectionName = QLMSelText(fSelections->GetItemsLabel(label));
    }
    Str255 answer;
    QLMSelToPString(fSelectionName, answer);
    if (!CPAskTextFromList(kQLMSelTexts, kSelNamePrompt, answer) || answer[0] == 0)
        return false;
    StoreMask(fresh.Get());
    // A name already in use leads to the question whether to replace that record; agreeing keeps
    // its id.
    ResID id = FindSavedSelection(answer);
    if (id != 0 && fSelections->HasResource(id) && CPAskOkCancelFromList(kQLMSelTexts, kSelReplacePrompt)) {
        fSelections->WriteResource(id, &fresh.Get(), int32_t(sizeof(QLMSelectionMask)));
    } else {
        id = fSelections->NewUniqueId();
        fSelections->AddResource(id, answer, &fresh.Get(), int32_t(sizeof(QLMSelectionMask)));
    }
    // Comes after the set has changed, because the entry is found by the record's position in the
    // set.
    GetPopUp().SelectId(id);
    fSelectionName = QLMSelText(answer);
    // The caller's name and the title follow the saved name, and fSelectionName proposes it again
    // next time.
    CPCopyPString(answer, name);
    SetTitle(answer);
    return true;
}

// False means that the criteria are unchanged: no id, no set, or a record that has gone. The
// window title stays as it is; just the name proposed for memorizing follows.
bool QLMOpSelectionMaskDialog::LoadSavedSelection(ResID id)
{
    if (id == 0 || !fSelections || !fSelections->HasResource(id))
        return false;
    QLMSelectionMaskHolder record;
    fSelections->ReadResource(id, &record.Get(), int32_t(sizeof(QLMSelectionMask)));
    Str255 name;
    fSelectionName = QLMSelText(fSelections->GetResourceName(id, name));
    LoadMask(record.Get(), false);
    return true;
}

// The kept mask serves once. Without one the criteria stay as they are, so choosing the custom
// entry twice changes nothing the second time.
void QLMOpSelectionMaskDialog::TakeBackCustomMask()
{
    if (!fCustom)
        return;
    RestoreCustomMask();
    fCustom.reset();
    RedrawList();
}

// The question works on a copy, so a cancelled or empty answer leaves the caller's name alone.
void QLMSelectionMaskDialog::AskNewName(StringPtr name)
{
    Str255 answer;
    CPCopyPString(name, answer);
    if (!CPAskTextFromList(kQLMSelTexts, kSelNamePrompt, answer) || answer[0] == 0)
        return;
    CPCopyPString(answer, name);
    SetTitle(answer);
}

// Applies the entry the user has just picked. Choosing all, or a saved selection, first sets the
// present criteria aside; choosing the custom entry brings them back.
void QLMSelectionMaskDialog::ActOnPopUp()
{
    QLMSelectionsPopUpItem& popUp = GetPopUp();
    // The qualified call asks the base class for the entry and passes over any override in the
    // pop-up's own class.
    const int32_t entry = popUp.CPDialogPopUpItem::GetValue();
    if (entry == QLMSelectionsPopUpItem::kDelete) {
        CPArray_T<int16_t> chosen(8);
        // The ids are collected before anything is deleted, since each deletion may rebuild the
        // pop-up through its listener.
        if (fSelections && ChooseSelectionsToDelete(chosen))
            for (uint32_t i = 1; i <= chosen.GetCount(); ++i) {
                int16_t id = 0;
                chosen.GetItem(i, id);
                if (id != 0 && fSelections->HasResource(id))
                    fSelections->DeleteResource(id);
            }
        // The delete entry is a command and not a choice, so it must not stay displayed.
        SetPopUpEntry(QLMSelectionsPopUpItem::kCustom);
    } else if (entry == QLMSelectionsPopUpItem::kCustom) {
        TakeBackCustomMask();
    } else if (entry == QLMSelectionsPopUpItem::kAll) {
        SaveCustomMask();
        // The criteria are reset after they have been saved; the other way round, the custom entry
        // would bring back empty ones.
        ResetCriteria();
        RedrawList();
        SetPopUpEntry(QLMSelectionsPopUpItem::kAll);
    } else if (const ResID id = popUp.GetChosenId(); id != 0) {
        SaveCustomMask();
        if (LoadSavedSelection(id))
            RedrawList();
    }
}

// Returns 1 after storing, or 0 without calling store. The two functions carry the mask's type, so
// this loop needs to know nothing about it.
int16_t QLMSelectionMaskDialog::RunCriteria(StringPtr name, const std::function<void()>& load,
                                            const std::function<void()>& store)
{
    CPStackDialogPos position(*this, GetSavedPosition());
    SetTitle(name);
    // If the given name is that of a saved selection, the pop-up shows it; the values still come
    // from the caller's mask through load, not from that record.
    const ResID named = name[0] ? FindSavedSelection(name) : ResID(0);
    if (named != 0 && fSelections->HasResource(named))
        GetPopUp().SelectId(named);
    else
        SetPopUpEntry(QLMSelectionsPopUpItem::kCustom);
    load();
    if (CountCriteria() > 0)
        GetList().SelectOnlyRow(0);
    Show();
    for (;;) {
        int16_t hit = -1;
        int16_t row = -1;
        // Looked up again at each turn, since the hit just handled may come from a click on
        // another row.
        QLMSelectionMaskItem* open = GetList().GetFirstSelectedRow(row) ? GetCriterion(row) : nullptr;
        if (open) {
            // The editor runs until something is hit that the loop must handle, and returns that
            // item.
            hit = open->Edit();
            // Cleans the shared band before another editor takes it.
            RefreshItem(kSelBoxItem);
        } else {
            hit = WaitForAction();
            // Without an editor the pop-up's pick is taken here.
            if (hit == kSelPopUpItem)
                DoItemHit(kSelPopUpItem);
        }
        switch (hit) {
        // A refusal by one of the controls leaves the dialog open, and the loop goes on.
        case 1:
            if (Validate()) {
                store();
                return 1;
            }
            break;
        case 2:
            return 0;
        case kSelMemorizeItem:
            MemorizeSelection(name);
            break;
        case kSelRenameItem:
            AskNewName(name);
            break;
        case kSelListItem:
        // A change of row needs no action here: the next turn opens the editor of the new row.
        case -1:
            break;
        case kSelPopUpItem:
            ActOnPopUp();
            break;
        // The same steps as the pop-up's entry for all, so the custom entry can undo a reset.
        case kSelResetItem:
            SaveCustomMask();
            ResetCriteria();
            RedrawList();
            SetPopUpEntry(QLMSelectionsPopUpItem::kAll);
            break;
        default:
            // Items without a case of their own go to the dialog, and a true result ends the run
            // as a cancellation.
            if (DoItemHit(hit))
                return 0;
            break;
        }
    }
}

// Binds the loop to one mask. The mask is read when the run starts and written on acceptance;
// cancelling doesn't touch it.
int16_t QLMOpSelectionMaskDialog::Run(StringPtr name, QLMSelectionMask& mask, bool listScopes, bool sousOps,
                                      bool forceSousOps)
{
    return RunCriteria(
        name,
        [&] {
            // The permissions come before the values: loaded first, a list scope of 3 would be
            // limited by the earlier permission, and could fall to 1 although lists are allowed.
            if (fSearch)
                fSearch->SetPermissions(listScopes, sousOps);
            LoadMask(mask, forceSousOps);
        },
        [&] { StoreMask(mask); });
}
