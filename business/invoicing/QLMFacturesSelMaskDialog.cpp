/*
 * Shows a sales-document selection as a list of criteria and turns it back into a mask. The
 * constructor makes one item per table row and files it by role; LoadMask and StoreMask then reach
 * the items by role and walk the same lists of mask fields, one writing to the controls and the
 * other reading them. Saved selections go through the same two methods, with a temporary mask
 * between the dialog and the group's set. The item types created in the constructor must agree
 * with those named in the load and store code, since the casts are unchecked.
 */
#include "business/invoicing/QLMFacturesSelMaskDialog.h"

#include "analyses/selection/QLMSelectionMaskItem.h"
#include "analyses/selection/QLMSelectionTexts.h"
#include "core/CPAlerts.h"
#include "group/QLMUserFacturesSelSet.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"

namespace {
using C = QLMFacturesCriterion;
using M = QLMFacturesSelMask;
// Entries of the kQLMSelTexts list: the question asking for a selection's name, and the
// confirmation asked before a saved one is overwritten.
constexpr int16_t kNamePrompt = 15;
constexpr int16_t kReplacePrompt = 16;

// Null when the group has no such set or it is of another class; MemorizeSelection and
// LoadSavedSelection then return false without doing anything.
QLMUserFacturesSelSet* SetOf(QLMUserPreferences& group)
{
    return dynamic_cast<QLMUserFacturesSelSet*>(group.FindGroupSet(CPFourCC("FSEL")));
}


// The criteria of one shape, each with the parts of the mask it edits.
template <class F>
void ForEachTextCriterion(F&& f)
{
    // LoadMask and StoreMask both go through this list, so a criterion added here is loaded and
    // stored together. The fields go in the order mode, lower limit, upper limit; swapping the
    // last two would exchange the bounds in both directions.
    f(C::kDate, M::dateMode, M::dateMin, M::dateMax);
    f(C::kNumero, M::numeroMode, M::numeroMin, M::numeroMax);
    f(C::kDateDevis, M::dateDevisMode, M::dateDevisMin, M::dateDevisMax);
    f(C::kNoDevis, M::noDevisMode, M::noDevisMin, M::noDevisMax);
    f(C::kDateBL, M::dateBLMode, M::dateBLMin, M::dateBLMax);
    f(C::kNoBL, M::noBLMode, M::noBLMin, M::noBLMax);
    f(C::kDateFacture, M::dateFactureMode, M::dateFactureMin, M::dateFactureMax);
    f(C::kNoFacture, M::noFactureMode, M::noFactureMin, M::noFactureMax);
    f(C::kEcheance, M::echeanceMode, M::echeanceMin, M::echeanceMax);
}

// Kept apart from the text criteria because these limits are doubles, passed to the items as
// numbers rather than as Pascal strings.
template <class F>
void ForEachAmountCriterion(F&& f)
{
    f(C::kHt, M::htMode, M::htMin, M::htMax);
    f(C::kTtc, M::ttcMode, M::ttcMin, M::ttcMax);
    f(C::kSolde, M::soldeMode, M::soldeMin, M::soldeMax);
}

// These have no mode or limits: one handle per criterion holds the chosen records.
template <class F>
void ForEachListCriterion(F&& f)
{
    f(C::kTiers, M::tiers);
    f(C::kModes, M::modes);
    f(C::kAffectations, M::affectations);
    f(C::kAffaires, M::affaires);
}
} // namespace

// The set is looked up twice because the base class is built before fSet exists; both calls ask
// the group for the same set. The list is held in update mode while the items are added.
QLMFacturesSelMaskDialog::QLMFacturesSelMaskDialog(QLMUserPreferences& group, bool renameMode, int32_t* savedPosition)
    : QLMSelectionMaskDialog_T<QLMFacturesSelMask>(SetOf(group), renameMode, savedPosition), fGroup(group),
      fSet(SetOf(group))
{
    GetList().BeginUpdate();
    for (const QLMFacturesCriterionRow& row : kQLMFacturesCriteria) {
        // A reference to the slot of this role, so each case below fills fItems directly. The slot
        // depends on the role and not on the row's place in the table, which may be reordered
        // freely.
        QLMSelectionMaskItem*& item = fItems[size_t(row.role)];
        // The class chosen here must be, or derive from, the one LoadMask and StoreMask pass to
        // Item, which uses static_cast. Dates and piece numbers are two classes here but are both
        // handled there as QLMSelMaskTextLimitItem.
        switch (row.role) {
        case C::kDate:
        case C::kDateDevis:
        case C::kDateBL:
        case C::kDateFacture:
        case C::kEcheance: item = AddCriterion<QLMSelMaskDateItem>(row.list, row.index, row.menu); break;
        case C::kNumero:
        case C::kNoDevis:
        case C::kNoBL:
        case C::kNoFacture: item = AddCriterion<QLMSelMaskNoPieceItem>(row.list, row.index, row.menu); break;
        case C::kLibelle: item = AddCriterion<QLMSelMaskLibelleItem>(row.list, row.index); break;
        case C::kReference: item = AddCriterion<QLMSelMaskReferenceItem>(row.list, row.index); break;
        case C::kEtat: item = AddCriterion<QLMSelMaskEtatFactureItem>(row.list, row.index); break;
        case C::kHt:
        case C::kTtc:
        case C::kSolde: item = AddCriterion<QLMSelMaskMontantItem>(row.list, row.index, row.menu); break;
        case C::kSoldee: item = AddCriterion<QLMSelMaskBoolItem>(row.list, row.index); break;
        case C::kRelances: item = AddCriterion<QLMSelMaskLongItem>(row.list, row.index, row.menu); break;
        case C::kMois: item = AddCriterion<QLMSelMaskMonthItem>(row.list, row.index); break;
        case C::kTiers: item = AddCriterion<QLMSelMaskResItem>(row.list, row.index, group.GetTiersSet()); break;
        case C::kModes: item = AddCriterion<QLMSelMaskResItem>(row.list, row.index, group.GetModesSet()); break;
        case C::kAffectations:
            item = AddCriterion<QLMSelMaskResItem>(row.list, row.index, group.GetAffectationsSet());
            break;
        case C::kAffaires:
            item = AddCriterion<QLMSelMaskResItem>(row.list, row.index, group.GetAffairesSet());
            break;
        }
    }
    GetList().EndUpdate();
}

QLMFacturesSelMaskDialog::~QLMFacturesSelMaskDialog() = default;

CPVariablesProvider* QLMFacturesSelMaskDialog::GetVariables() { return fGroup.GetVariablesProvider(); }

CPResourceSet* QLMFacturesSelMaskDialog::GetDicoSet() { return fGroup.GetDicoSet(); }

int16_t QLMFacturesSelMaskDialog::GetDecimals() { return fGroup.GetDecimals(); }

// Fills the controls from the mask, which stays unchanged; the second argument has no effect in
// this dialog.
void QLMFacturesSelMaskDialog::LoadMask(const QLMFacturesSelMask& mask, bool)
{
    Str255 first;
    Str255 second;
    // first and second are shared by the calls, each text overwriting the one before, so the
    // values must be handed to the item before the next criterion is read.
    auto texts = [&](C role, CPField<int16_t> mode, auto min, auto max) {
        QLMSelToPString(mask.TextView(min), first);
        QLMSelToPString(mask.TextView(max), second);
        Item<QLMSelMaskTextLimitItem>(role)->SetValues(mask.Get(mode), first, second);
    };
    ForEachTextCriterion(texts);
    QLMSelToPString(mask.TextView(M::libelle), first);
    Item<QLMSelMaskLibelleItem>(C::kLibelle)->SetValues(mask.Get(M::libelleFlag), first);
    QLMSelToPString(mask.TextView(M::reference), first);
    Item<QLMSelMaskReferenceItem>(C::kReference)->SetValues(first);
    Item<QLMSelMaskEtatFactureItem>(C::kEtat)->SetValues(mask.Get(M::etats[0]), mask.Get(M::etats[1]),
                                                          mask.Get(M::etats[2]));
    auto amounts = [&](C role, CPField<int16_t> mode, CPField<double> min, CPField<double> max) {
        Item<QLMSelMaskMontantItem>(role)->SetValues(mask.Get(mode), mask.Get(min), mask.Get(max));
    };
    ForEachAmountCriterion(amounts);
    Item<QLMSelMaskBoolItem>(C::kSoldee)->SetValues(mask.Get(M::soldee), mask.Get(M::nonSoldee), 1);
    Item<QLMSelMaskLongItem>(C::kRelances)
        ->SetValues(mask.Get(M::relancesMode), mask.Get(M::relancesMin), mask.Get(M::relancesMax));
    // The mask keeps the months as twelve separate fields while the item takes one array, so they
    // are gathered first; StoreMask spreads them out again.
    uint8_t months[12];
    for (size_t m = 0; m < 12; ++m)
        months[m] = mask.Get(M::mois[m]);
    Item<QLMSelMaskMonthItem>(C::kMois)->SetValues(months);
    ForEachListCriterion(
        [&](C role, CPField<Handle> field) { Item<QLMSelMaskResItem>(role)->SetValues(mask.Get(field)); });
    // Done once, after the last item has its values.
    RedrawList();
}

// The reverse of LoadMask: a field added to one must be added to the other, or the criterion would
// be shown but not kept, or kept but not shown.
void QLMFacturesSelMaskDialog::StoreMask(QLMFacturesSelMask& mask)
{
    Str255 first;
    Str255 second;
    auto texts = [&](C role, CPField<int16_t> modeField, auto min, auto max) {
        // Given a value so that the mask receives something defined even if the item were to leave
        // it alone; the same goes for the other starting values below.
        int16_t mode = 1;
        Item<QLMSelMaskTextLimitItem>(role)->GetValues(mode, first, second);
        mask.Set(modeField, mode);
        mask.SetText(min, first);
        mask.SetText(max, second);
    };
    ForEachTextCriterion(texts);
    uint8_t flag = 0;
    // Unlike loading, reading the label back needs the group's variables provider.
    Item<QLMSelMaskLibelleItem>(C::kLibelle)->GetValues(flag, first, GetVariables());
    mask.Set(M::libelleFlag, flag);
    mask.SetText(M::libelle, first);
    Item<QLMSelMaskReferenceItem>(C::kReference)->GetValues(first);
    mask.SetText(M::reference, first);
    uint8_t states[3] = {1, 1, 1};
    Item<QLMSelMaskEtatFactureItem>(C::kEtat)->GetValues(&states[0], &states[1], &states[2]);
    for (size_t i = 0; i < 3; ++i)
        mask.Set(M::etats[i], states[i]);
    auto amounts = [&](C role, CPField<int16_t> modeField, CPField<double> minField, CPField<double> maxField) {
        int16_t mode = 1;
        double min = 0;
        double max = 0;
        Item<QLMSelMaskMontantItem>(role)->GetValues(mode, min, max);
        mask.Set(modeField, mode);
        mask.Set(minField, min);
        mask.Set(maxField, max);
    };
    ForEachAmountCriterion(amounts);
    uint8_t soldee = 1;
    uint8_t nonSoldee = 1;
    Item<QLMSelMaskBoolItem>(C::kSoldee)->GetValues(&soldee, &nonSoldee, nullptr);
    mask.Set(M::soldee, soldee);
    mask.Set(M::nonSoldee, nonSoldee);
    int16_t mode = 1;
    int64_t min = 0;
    int64_t max = 0;
    Item<QLMSelMaskLongItem>(C::kRelances)->GetValues(mode, min, max);
    mask.Set(M::relancesMode, mode);
    mask.Set(M::relancesMin, min);
    mask.Set(M::relancesMax, max);
    uint8_t months[12];
    Item<QLMSelMaskMonthItem>(C::kMois)->GetValues(months);
    for (size_t m = 0; m < 12; ++m)
        mask.Set(M::mois[m], months[m]);
    auto ids = [&](C role, CPField<Handle> field) {
        // The item starts from the handle the mask already holds, and whatever h is afterwards
        // goes back into the mask, so a handle replaced on the way is not lost.
        Handle h = mask.Get(field);
        Item<QLMSelMaskResItem>(role)->GetValues(h);
        mask.Set(field, h);
    };
    ForEachListCriterion(ids);
}

// Saves the criteria now shown under a name the user gives. False when there is no set, the
// question is cancelled or the name is empty; name and the title then stay as they were.
bool QLMFacturesSelMaskDialog::MemorizeSelection(StringPtr name)
{
    if (!fSet)
        return false;
    Str255 answer = {0};
    // Put in before the question, so the prompt starts from the set's label instead of an empty
    // text.
    fSet->GetItemsLabel(answer);
    if (!CPAskTextFromList(kQLMSelTexts, kNamePrompt, answer) || answer[0] == 0)
        return false;
    // A temporary mask, so saving doesn't alter the one the dialog was opened on; its lists are
    // freed on leaving the method.
    QLMFacturesSelMaskCopy fresh;
    StoreMask(fresh.mask);
    ResID id = FindSavedSelection(answer);
    // A confirmed replacement writes into the existing record and keeps its id, so whatever refers
    // to that id now finds the new criteria. A name not yet saved gives id 0 here and takes the
    // other branch.
    if (id != 0 && fSet->HasResource(id) && CPAskOkCancelFromList(kQLMSelTexts, kReplacePrompt)) {
        fSet->WriteRecord(id, fresh.mask);
    } else {
        id = fSet->NewUniqueId();
        fSet->AddRecord(id, answer, fresh.mask);
    }
    // Comes after the record is written, since a new id has to be in the set before the pop-up can
    // select it.
    GetPopUp().SelectId(id);
    CPCopyPString(answer, name);
    SetTitle(answer);
    return true;
}

bool QLMFacturesSelMaskDialog::LoadSavedSelection(ResID id)
{
    // Id 0 stands for no saved selection. The HasResource test covers an id whose record has been
    // deleted since.
    if (id == 0 || !fSet || !fSet->HasResource(id))
        return false;
    QLMFacturesSelMaskCopy read;
    fSet->ReadRecord(id, read.mask);
    LoadMask(read.mask);
    return true;
}

// Lets the user pick one saved selection. ids is emptied and filled only after a choice, so
// cancelling returns false with the caller's array unchanged.
bool QLMFacturesSelMaskDialog::ChooseSelectionsToDelete(CPArray_T<int16_t>& ids)
{
    if (!fSelections)
        return false;
    CPMenuResourceSetOf face(*fSelections);
    Str255 title;
    int16_t id = 0;
    if (!CPChooseResourceSetDialog::ChooseResource(fSelections->GetItemsLabel(title), face, id, false,
                                                   GetSavedPosition()))
        return false;
    ids.RemoveAllItems();
    ids.AddItem(id);
    return true;
}

// Hands RunCriteria the load and store steps as callbacks on the caller's mask; the three flags
// are ignored.
int16_t QLMFacturesSelMaskDialog::Run(StringPtr name, QLMFacturesSelMask& mask, bool, bool, bool)
{
    return RunCriteria(name, [&] { LoadMask(mask); }, [&] { StoreMask(mask); });
}

bool QLMRunFacturesSelMaskDialog(QLMUserPreferences& group, StringPtr title, QLMFacturesSelMask& mask,
                                 bool renameMode)
{
    QLMFacturesSelMaskDialog dialog(group, renameMode, group.GetFactureDialogPos());
    // 1 is the result taken as confirmed; another result gives false.
    return dialog.Run(title, mask) == 1;
}
