/*
 * Checks the group's saved invoice selections and its column presentations: how a selection's list
 * of third parties survives storage, and how records of both sets are named and ordered. A
 * selection is held in memory as a record owning a handle of ids, but is stored as a stream of
 * another size that finds its third parties again by name. The tests therefore write a selection,
 * change the third parties or reopen the group, and read it back. Each record read owns its list
 * and is disposed of before the next read into it.
 */
#include "group/QLMUserFacturesSelSet.h"

#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <vector>

namespace {

class FacturesSelSetTest : public QLM3UserTest {
protected:
    FacturesSelSetTest() : group(Open(true)) {}
    // The set is fetched from the current group on each call, so the tests can go on using it
    // after a reopening. The cast is unchecked: it relies on the group answering this class for
    // that code.
    QLMUserFacturesSelSet& Masks() { return static_cast<QLMUserFacturesSelSet&>(*group->GetSet(CPFourCC("FSEL"))); }
    ResID AddClient(const char* name)
    {
        UserTiers t;
        InitUserTiers(t);
        return AddGroupRecord(*group->GetTiersSet(), name, t);
    }
    // Copies the ids out, so the result outlives the record's handle. The count comes from the
    // handle's size: 6 bytes are three ids of 2 bytes. A null handle reads as an empty list.
    static std::vector<int16_t> Ids(Handle list)
    {
        std::vector<int16_t> ids;
        if (!list)
            return ids;
        // Locked during the copy, so that the block can't move under the pointer.
        CPHandleLock lock(list);
        const auto* p = reinterpret_cast<const int16_t*>(lock.GetPtr());
        ids.assign(p, p + CPGetHandleSize(list) / sizeof(int16_t));
        return ids;
    }

    std::unique_ptr<QLM3UserPreferences> group;
};

TEST_F(FacturesSelSetTest, ASavedSelectionKeepsItsThirdPartiesByName)
{
    const ResID dupont = AddClient("Dupont"), martin = AddClient("Martin"), durand = AddClient("Durand");
    QLMFacturesSelMask mask;
    QLMFacturesSelMask::Init(mask);
    mask.SetText(QLMFacturesSelMask::libelle, std::string_view("R\x8Eparation"));
    const int16_t tiers[] = {dupont, martin, durand};
    // The mask takes over the handle, and Dispose frees it below. The saved selection doesn't
    // depend on it, since the list is still read back after that.
    mask.Set(QLMFacturesSelMask::tiers, CPNewHandleWithData(tiers, sizeof tiers));
    Str255 name;
    Masks().AddRecord(500, CPSetPString(name, "Trois clients"), mask);
    QLMFacturesSelMask::Dispose(mask);
    // The stored stream is no whole record, and the set still answers one.
    CPDataFormat format;
    EXPECT_NE(Masks().ReadStoredResource(500, format).size(), sizeof mask);
    // The size answered is that of the record in memory. It stays 872 at the end of the test too,
    // when the list holds two ids instead of three.
    EXPECT_EQ(Masks().GetResourceSize(500), 872u);

    QLMFacturesSelMask read;
    Masks().ReadRecord(500, read);
    EXPECT_EQ(Ids(read.Get(QLMFacturesSelMask::tiers)), (std::vector<int16_t>{dupont, martin, durand}));
    EXPECT_EQ(read.TextView(QLMFacturesSelMask::libelle), "R\x8Eparation");
    QLMFacturesSelMask::Dispose(read);

    // Martin keeps his id, but the selection looks for the name "Martin", which nobody bears any
    // more. He drops out of the list and the other two keep their order.
    group->GetTiersSet()->SetResourceName(martin, CPSetPString(name, "Martin SARL"));
    Masks().ReadRecord(500, read);
    EXPECT_EQ(Ids(read.Get(QLMFacturesSelMask::tiers)), (std::vector<int16_t>{dupont, durand}));
    // Written back, it holds the two alone, and reads so after a reopening.
    Masks().WriteRecord(500, read);
    QLMFacturesSelMask::Dispose(read);
    // The old group is destroyed first. A plain assignment would run Open while it was still
    // alive, and only then destroy it.
    group.reset();
    group = Open(false);
    Masks().ReadRecord(500, read);
    EXPECT_EQ(Ids(read.Get(QLMFacturesSelMask::tiers)), (std::vector<int16_t>{dupont, durand}));
    QLMFacturesSelMask::Dispose(read);
    EXPECT_EQ(Masks().GetResourceSize(500), 872u);
}

TEST_F(FacturesSelSetTest, TitlesAndTheSortByName)
{
    Str255 text;
    EXPECT_EQ(CPPStringToUTF8String(Masks().GetItemsLabel(text)), "S\xC3\xA9lection");
    EXPECT_EQ(CPPStringToUTF8String(Masks().GetDefaultName(text)), "Nouvelle s\xC3\xA9lection");
    QLMFacturesSelMask mask;
    QLMFacturesSelMask::Init(mask);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" of "es" would be read as part of the \xA9 escape.
    for (const char* n : {"Impay\xC3\xA9" "es", "Devis", "Avoirs"})
        Masks().AddRecord(Masks().NewUniqueId(), CPUTF8StringToPString(n, text), mask);
    // The names were added in reverse order, so the list expected below can't come from the order
    // of adding.
    Masks().SortIndex();
    std::vector<std::string> order;
    for (int16_t i = 1; i <= Masks().CountResources(); ++i)
        order.push_back(NameOf(Masks(), Masks().GetIdAtIndex(i, true)));
    EXPECT_EQ(order, (std::vector<std::string>{"Avoirs", "Devis", "Impay\xC3\xA9" "es"}));
}

TEST_F(FacturesSelSetTest, PresentationsStayInNameOrderWithUniqueNames)
{
    CPResourceSet& presentations = *group->GetSet(CPFourCC("FCOL"));
    Str255 text;
    EXPECT_EQ(CPPStringToUTF8String(presentations.GetItemsLabel(text)), "Pr\xC3\xA9sentations");
    const unsigned char layout[48] = {1, 2, 3};
    // No SortIndex follows, unlike for the selections: this set keeps itself in name order. The
    // second "Large" is not refused but gets a number, "Large 1".
    for (const char* n : {"Large", "Compacte", "Large"})
        presentations.AddResource(presentations.NewUniqueId(), CPSetPString(text, n), layout, int32_t(sizeof layout));
    std::vector<std::string> order;
    for (int16_t i = 1; i <= presentations.CountResources(); ++i)
        order.push_back(NameOf(presentations, presentations.GetIdAtIndex(i, true)));
    EXPECT_EQ(order, (std::vector<std::string>{"Compacte", "Large", "Large 1"}));
}

} // namespace
