// The group's filters, filter sheets and saved selections: masks stored as
// their criteria over the group's lists, rebuilt on every read.
#include "core/CPHandle.h"
#include "group/QLMUserFiltersSet.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserSelection.h"
#include "records/QLMSelectionMask.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace QLMUserFiltersTest {

namespace {

// The mask dialog writes the label it is given into the mask.
class MaskDialogs : public QLMUserRecordDialogs {
public:
    bool RunSelectionMaskDialog(QLMUserPreferences&, StringPtr, QLMSelectionMask& mask, int16_t mode) override
    {
        // The mode tells which set opened the dialog: the tests see 0 from the filters and 1 from
        // the saved selections.
        modes.push_back(mode);
        mask.SetText(QLMSelectionMask::libelle, std::string_view(label));
        return true;
    }
    std::string label = "courses";
    std::vector<int16_t> modes;
};

// Walks the positions, which start at 1, so the result shows the order of the set and not the
// order of the ids.
std::vector<std::string> Names(CPResourceSet& set)
{
    std::vector<std::string> names;
    for (int16_t p = 1, n = set.CountResources(); p <= n; ++p)
        names.push_back(NameOf(set, set.GetIdAtIndex(p)));
    return names;
}

class QLMUserFiltersTest : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserFiltersTest() : fGroup(MakeTestGroup(GetParam(), Services(), fTemp.Path())), group(*fGroup) {}
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.dialogs = &dialogs;
        return services;
    }
    ResID AddCategorie(const char* name)
    {
        Categorie c;
        InitCategorie(c);
        return AddGroupRecord(*group.GetCategoriesSet(), name, c);
    }
    // Asks the storage directly, because the set answers the size of the whole mask and not the
    // length really stored.
    uint32_t StoredSize(ResType type, ResID id)
    {
        CPResourceStorage* storage = group.GetStorage();
        return storage->GetResourceSize(storage->OpenTypeKey(type), id);
    }

    // The dialogs and the folder are declared before fGroup because its construction uses them,
    // and they outlive it on destruction.
    MaskDialogs dialogs;
    CPTemporaryFolder fTemp;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
};

} // namespace

TEST_P(QLMUserFiltersTest, AFilterIsStoredAsItsCriteriaAndReadBackWhole)
{
    const ResID alimentation = AddCategorie("Alimentation");
    // Lies between the two chosen categories, so the criteria must keep a selection and not a
    // whole list or a plain range.
    AddCategorie("Loisirs");
    const ResID essence = AddCategorie("Essence");
    CPResourceSet* filters = group.GetFiltersSet();
    ASSERT_NE(dynamic_cast<QLMUserFiltersSet*>(filters), nullptr);

    QLMSelectionMaskHolder mask;
    mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("march\216"));
    mask.Get().Set(QLMSelectionMask::montantMode, int16_t(4)); // between
    mask.Get().Set(QLMSelectionMask::montantType, int16_t(1));
    mask.Get().Set(QLMSelectionMask::montantMin, 12.5);
    mask.Get().Set(QLMSelectionMask::montantMax, 80.0);
    const int16_t ids[] = {int16_t(alimentation), int16_t(essence)};
    mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(ids, sizeof ids));
    // The caller hands over the whole mask with its full size; the set turns it into the shorter
    // stored form.
    filters->AddResource(7, CPPString("Courses").GetPtr(), &mask.Get(), int32_t(sizeof(QLMSelectionMask)));

    // The storage holds the flattened criteria, of their own length, the
    // set answers the whole mask's size.
    Handle expected = nullptr;
    // Builds the same criteria apart from the set, in the storage's own data format, to learn the
    // expected length. The handle belongs to the test, which disposes of it once it has the size.
    ASSERT_TRUE(BuildUserSelection(mask.Get(), expected, group.GetStorage()->GetDataFormat(), group));
    const uint32_t criteria = CPGetHandleSize(expected);
    CPDisposeHandle(expected);
    EXPECT_EQ(StoredSize(CPFourCC("FLTR"), 7), criteria);
    EXPECT_LT(criteria, 564u);
    EXPECT_EQ(filters->GetResourceSize(7), 564u);

    // A fresh mask, so each value checked below must come from the stored criteria.
    QLMSelectionMaskHolder back;
    filters->ReadResource(7, &back.Get(), int32_t(sizeof(QLMSelectionMask)));
    EXPECT_EQ(back.Get().TextView(QLMSelectionMask::libelle), "march\216");
    EXPECT_EQ(back.Get().Get(QLMSelectionMask::montantMode), 4);
    EXPECT_EQ(back.Get().Get(QLMSelectionMask::montantMin), 12.5);
    EXPECT_EQ(back.Get().Get(QLMSelectionMask::montantMax), 80.0);
    Handle list = back.Get().Get(QLMSelectionMask::categories);
    // Fatal, because the copy below reads that many bytes from the handle into a vector of two
    // ids.
    ASSERT_EQ(CPGetHandleSize(list), sizeof ids);
    std::vector<int16_t> read(2);
    std::memcpy(read.data(), *list, sizeof ids);
    // The order of the rebuilt list is not part of the check. Once sorted, it must match ids,
    // which are expected in ascending order of creation.
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<int16_t>{ids[0], ids[1]}));

    // Rewritten shorter, the stored length follows.
    QLMSelectionMaskHolder shorter;
    shorter.Get().SetText(QLMSelectionMask::libelle, std::string_view("x"));
    filters->WriteResource(7, &shorter.Get(), int32_t(sizeof(QLMSelectionMask)));
    EXPECT_LT(StoredSize(CPFourCC("FLTR"), 7), criteria);
    QLMSelectionMaskHolder again;
    filters->ReadResource(7, &again.Get(), int32_t(sizeof(QLMSelectionMask)));
    EXPECT_EQ(again.Get().TextView(QLMSelectionMask::libelle), "x");
    // A mask without a category criterion reads back with no handle at all, not with an empty one.
    EXPECT_EQ(again.Get().Get(QLMSelectionMask::categories), nullptr);
}

TEST_P(QLMUserFiltersTest, StoredBytesThatAreNoCriteriaLeaveTheMaskAsItWas)
{
    CPResourceSet* selections = group.GetOpSelectionsSet();
    ASSERT_NE(dynamic_cast<QLMUserOpSelectionsSet*>(selections), nullptr);
    // Bytes written by something else than the set.
    CPResourceStorage* storage = group.GetStorage();
    const unsigned char junk[] = {0xFF, 0xFF, 0xFF};
    const CPDataFormat format = storage->GetDataFormat();
    // Written straight to the storage so that the set has no chance to flatten or check the bytes.
    storage->AddResource(storage->OpenTypeKey(CPFourCC("SEL ")), 4, &format, CPPString("Vieille").GetPtr(), junk, 3,
                         nullptr);
    QLMSelectionMaskHolder mask;
    // The label is set beforehand because the test takes no result from ReadResource: an unchanged
    // label is the sign that the bad bytes were ignored.
    mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("avant"));
    selections->ReadResource(4, &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
    EXPECT_EQ(mask.Get().TextView(QLMSelectionMask::libelle), "avant");
}

TEST_P(QLMUserFiltersTest, NewFiltersGetUniqueNamesInNameOrderAndSelectionsKeepTheUsersOrder)
{
    CPResourceSet* filters = group.GetFiltersSet();
    Str255 name;
    for (int i = 0; i < 2; ++i) {
        ResID id = 0;
        // Asked anew on each turn: the second time "Nouveau filtre" is in use, so the name gets a
        // 1. The dialog's "courses" goes into the mask and does not rename the filter.
        filters->GetDefaultName(name);
        ASSERT_TRUE(filters->AddResourceWithDialog(id, name));
    }
    Str255 other;
    CPSetPString(other, "Alpha");
    ResID id = 0;
    // Added last but listed first, which shows that filters are sorted by name.
    ASSERT_TRUE(filters->AddResourceWithDialog(id, other));
    EXPECT_EQ(Names(*filters), (std::vector<std::string>{"Alpha", "Nouveau filtre", "Nouveau filtre 1"}));
    EXPECT_EQ(dialogs.modes, (std::vector<int16_t>{0, 0, 0}));

    CPResourceSet* selections = group.GetOpSelectionsSet();
    for (const char* n : {"B", "A", "C"}) {
        CPSetPString(name, n);
        ASSERT_TRUE(selections->AddResourceWithDialog(id, name));
    }
    EXPECT_EQ(dialogs.modes.back(), 1);
    // Moves the third entry to the first place: B, A, C becomes C, B, A.
    selections->MoveResource(3, 1);
    EXPECT_EQ(Names(*selections), (std::vector<std::string>{"C", "B", "A"}));
    // Reopening is possible with the in-memory kind of group; for another kind the cast gives null
    // and this part is skipped. After it, the user's order must come from what was stored,
    // resource 1012 of the indexes set included.
    if (auto* memory = dynamic_cast<QLMTestUserFile*>(&group)) {
        memory->ReopenSets();
        EXPECT_TRUE(group.GetResIndexesSet()->HasResource(1012));
        EXPECT_EQ(Names(*group.GetOpSelectionsSet()), (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_EQ(Names(*group.GetFiltersSet()), (std::vector<std::string>{"Alpha", "Nouveau filtre", "Nouveau filtre 1"}));
    }
}

TEST_P(QLMUserFiltersTest, TheBaseSheetExistsWithoutAResourceAndStays)
{
    CPResourceSet* sheets = group.GetFiltersSetsSet();
    ASSERT_NE(dynamic_cast<QLMUserFiltersSetsSet*>(sheets), nullptr);
    // Sheet 0 has a name but no resource: it is not counted and cannot be deleted, unlike a sheet
    // that was added.
    EXPECT_EQ(NameOf(*sheets, 0), "Feuille de base");
    EXPECT_FALSE(sheets->CanDelete(0));
    EXPECT_EQ(sheets->CountResources(), 0);
    const ResID sheet = AddGroupRecord(*sheets, "Mensuel", CPNullStruct{});
    EXPECT_TRUE(sheets->CanDelete(sheet));
    Str255 label;
    EXPECT_EQ(std::string(CPPStringView(sheets->GetItemsLabel(label))), "Feuilles de filtres");

    // A new sheet asks for its name alone, under the set's title.
    CPRecordingPresenter presenter;
    // The answer typed into the prompt replaces the default name passed in.
    presenter.typed = "Annuel";
    Str255 name;
    sheets->GetDefaultName(name);
    ResID id = 0;
    ASSERT_TRUE(sheets->AddResourceWithDialog(id, name));
    EXPECT_EQ(NameOf(*sheets, id), "Annuel");
    EXPECT_EQ(presenter.asked, std::vector<std::string>{"Feuilles de filtres"});
}

// The instantiation also covers the test below it, since GoogleTest expands the parameters when
// the program starts.
QLM_GROUP_KINDS(QLMUserFiltersTest);

TEST_P(QLMUserFiltersTest, TheObjectModelOffersTheSheetsWithTheBaseOne)
{
    AddGroupRecord(*group.GetFiltersSetsSet(), "Mensuel", CPNullStruct{});
    AddCategorie("Loisirs");
    QLMUserModelObject& model = group.GetModelObject();
    int32_t count = 0;
    ASSERT_TRUE(model.CountElements(CPFourCC("FFil"), count));
    // One sheet was added, and the base sheet, which has no resource, makes the second.
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(model.CountElements(CPFourCC("Cate"), count));
    EXPECT_EQ(count, 2);
    std::unique_ptr<CPModelObject> element;
    ASSERT_TRUE(model.GetElementByName(CPFourCC("FFil"), CPPString("Mensuel").GetPtr(), element));
    Str255 name;
    EXPECT_EQ(CPPStringView(element->GetName(name)), "Mensuel");
    EXPECT_TRUE(model.CreateElement(CPFourCC("FFil"), element));
    // The accounts' references are made by the group's account commands, not here.
    std::unique_ptr<CPModelObject> compte;
    EXPECT_EQ(model.CreateElement(CPFourCC("CptA"), compte),
              model.CPDefinedModelObject::CreateElement(CPFourCC("CptA"), compte));
}

} // namespace QLMUserFiltersTest
