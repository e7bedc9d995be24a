/*
 * Orders the group's categories by kind and name, and keeps two trees that place them, budget
 * items and families, in step. Adding or deleting a category ends in CheckLinkedIndexes, which
 * refreshes both trees at once or, within a run of changes, marks them outdated until the
 * outermost end. The edit dialog is given the category's place in each tree and a changed place is
 * moved afterwards. A second type narrows a set of categories to one kind.
 */
#include "group/QLMUserCategoriesSet.h"

#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"

#include <utility>

namespace {
constexpr int16_t kCategoriesTexts = 354;

// The budget item or family a category is placed under; 0 when none.
ResID LinkedParent(CPResourceSet* tree, ResID id)
{
    // A missing tree, one without a linked set, a category not found and a lookup that throws all
    // give 0, so the edit dialog can still open.
    ResID parent = 0;
    try {
        if (tree && tree->HasLinkedSet() && tree->FindParentOfSubItem(id, parent))
            return parent;
    } catch (...) {
    }
    return 0;
}
void SetLinkedParent(CPResourceSet* tree, ResID id, ResID parent)
{
    if (tree && tree->HasLinkedSet())
        tree->MoveEntryAfter(id, parent);
}
} // namespace

QLMUserCategoriesSet::QLMUserCategoriesSet(QLMUserPreferences* group, CPResourceStorage* storage,
                                           CPResourceSet* indexes)
    : QLMUserSortableSet_T<Categorie>(group, {2, 3}, storage, CPFourCC("CATE"), indexes, kQLMCategoriesOrderId)
{
}

bool QLMUserCategoriesSet::CanDelete(ResID id)
{
    Str255 place;
    return !GetGroup() || !GetGroup()->IsCategorieUsed(id, place);
}

void QLMUserCategoriesSet::DeleteResourceAt(ResID id, int16_t position)
{
    if (GetGroup())
        GetGroup()->DeleteCategorie(id);
    // The trees are checked after the base call because the check reads the categories, and must
    // no longer find the deleted one.
    QLMUserSortableSet_T<Categorie>::DeleteResourceAt(id, position);
    CheckLinkedIndexes();
}

void QLMUserCategoriesSet::AddRecord(ResID id, StringPtr name, const Categorie& record, int16_t* outPosition)
{
    QLMUserSortableSet_T<Categorie>::AddRecord(id, name, record, outPosition);
    CheckLinkedIndexes();
}

void QLMUserCategoriesSet::BroadcastBeginChanges()
{
    // Runs may nest. With begin, begin, add, add, end, end, both adds only set the flag, the inner
    // end lowers the depth to 1, and the outer one reaches 0 and refreshes the trees once.
    ++fRunDepth;
    QLMUserSortableSet_T<Categorie>::BroadcastBeginChanges();
}

// An end without a begin leaves the depth at 0 instead of going negative. The depth is already 0
// when CheckLinkedIndexes is called, otherwise it would only mark the trees again; the flag is
// cleared by then, so a run without additions or deletions refreshes nothing.
void QLMUserCategoriesSet::BroadcastEndChanges()
{
    // The trees are whole again before the listeners read the set.
    if (fRunDepth > 0 && --fRunDepth == 0 && std::exchange(fIndexesOutdated, false))
        CheckLinkedIndexes();
    QLMUserSortableSet_T<Categorie>::BroadcastEndChanges();
}

void QLMUserCategoriesSet::CheckLinkedIndexes()
{
    if (!GetGroup())
        return;
    // Each check reads every category: a run of changes checks once, at its end.
    if (fRunDepth > 0) {
        fIndexesOutdated = true;
        return;
    }
    for (CPResourceSet* tree : {GetGroup()->GetPostesSet(), GetGroup()->GetFamiliesSet()})
        if (tree)
            tree->RefreshIndex();
}

bool QLMUserCategoriesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    Categorie record;
    return TryReadRecord(id, record) && GetColorOfId(record.Get(Categorie::colorID), outColor);
}

bool QLMUserCategoriesSet::RunRecordEditDialog(StringPtr name, Categorie& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    if (!dialogs || !group)
        return false;
    QLMUserCategorieDialogRun run;
    run.name = name;
    run.record = &record;
    ResID id = 0;
    // The category is looked up by name, as no id is passed in. This comes before the dialog,
    // which receives the same name buffer and may change it.
    if (CPResourceSet* categories = group->GetCategoriesSet(); categories && categories->HasNamedResource(name)) {
        id = categories->GetIdOfName(name);
        run.exists = true;
    }
    run.postes = group->GetPostesSet();
    run.families = group->GetFamiliesSet();
    if (run.exists) {
        run.poste = LinkedParent(run.postes, id);
        run.family = LinkedParent(run.families, id);
    }
    // The dialog returns its choice in the same two fields, so the old places are kept for
    // comparison.
    const ResID oldPoste = run.poste, oldFamily = run.family;
    run.decimals = group->GetDecimals();
    run.thousands = group->UsesThousandsSeparator();
    run.position = QLMUserPreferences::GetEnumDialogPos();
    if (!dialogs->RunCategorieDialog(run))
        return false;
    // Only a category already stored has an id to move. Each tree is handled alone: item 12 left
    // at 12 and family changed from 0 to 5 moves the category among the families only.
    if (run.exists) {
        if (run.poste != oldPoste)
            SetLinkedParent(run.postes, id, run.poste);
        if (run.family != oldFamily)
            SetLinkedParent(run.families, id, run.family);
    }
    return true;
}

int16_t QLMUserCategoriesSet::KindRank(uint8_t kind)
{
    // The kinds are listed in the order 2, 1, 3, 0, which is not their numeric order; an unknown
    // kind ranks 0 and comes before them all.
    switch (kind) {
    case 2: return 1;
    case 1: return 2;
    case 3: return 3;
    case 0: return 4;
    default: return 0;
    }
}

int16_t QLMUserCategoriesSet::CompareRecords(ConstStringPtr nameA, const Categorie& a, ConstStringPtr nameB,
                                             const Categorie& b)
{
    // The kind outweighs the name: "Z" of kind 2 (rank 1) precedes "A" of kind 1 (rank 2). Names
    // decide only between equal ranks.
    const int16_t ra = KindRank(a.Get(Categorie::type)), rb = KindRank(b.Get(Categorie::type));
    if (ra != rb)
        return ra < rb ? -1 : 1;
    return int16_t(CPComparePStrings(nameA, nameB));
}

QLMUserCategoriesKindSet::QLMUserCategoriesKindSet(CPResourceSet* categories, uint8_t kind, QLMUserSetLabels labels)
    : CPSubResourceSet_T<Categorie>(categories), fKind(kind), fLabels(labels)
{
}

bool QLMUserCategoriesKindSet::IsMemberRecord(ConstStringPtr, const Categorie& record)
{
    // The name plays no part in membership; the record's stored kind alone decides.
    return record.Get(Categorie::type) == fKind;
}

StringPtr QLMUserCategoriesKindSet::GetItemsLabel(StringPtr outLabel)
{
    // The labels hold positions in the categories' string list, so each kind can have its own
    // title and new name.
    return GetAppListString(kCategoriesTexts, fLabels.title, outLabel);
}

StringPtr QLMUserCategoriesKindSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kCategoriesTexts, fLabels.newName, outName);
}
