// The invoice selection record: its defaults, its copies and the form the
// group file holds it in.
#include "core/CPDataFormat.h"
#include "group/QLMFacturesSelMask.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace QLMFacturesSelMaskTest {

namespace {

struct Holder {
    Holder() { QLMFacturesSelMask::Init(mask); }
    ~Holder() { QLMFacturesSelMask::Dispose(mask); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    QLMFacturesSelMask mask;
};

} // namespace

TEST(QLMFacturesSelMask, ARecordComesBackFromTheFilesFormWithoutItsPointers)
{
    Holder h;
    QLMFacturesSelMask& m = h.mask;
    EXPECT_EQ(m.Get(QLMFacturesSelMask::version), 1);
    EXPECT_EQ(m.Get(QLMFacturesSelMask::ttcMode), 1);
    EXPECT_EQ(m.Get(QLMFacturesSelMask::mois[11]), 1);
    m.SetText(QLMFacturesSelMask::noFactureMin, std::string_view("FA-0042"));
    m.SetText(QLMFacturesSelMask::reference, std::string_view("R\216f"));
    m.Set(QLMFacturesSelMask::soldeMin, -12.25);
    m.Set(QLMFacturesSelMask::relancesMin, int64_t(-3));
    m.Set(QLMFacturesSelMask::relancesMax, int64_t(40000));
    const int16_t ids[] = {2, 5};
    m.Set(QLMFacturesSelMask::affaires, CPNewHandleWithData(ids, sizeof ids));

    for (const CPDataFormat& format : {CPMacResourceDataFormat(), CPNativeDataFormat()}) {
        QLMFacturesSelMask stored;
        std::memcpy(stored.Bytes(), m.Bytes(), sizeof stored);
        QLMFacturesSelMask::FlipToFile(stored, format);
        for (size_t at = 840; at < 872; ++at)
            EXPECT_EQ(stored.Bytes()[at], 0) << at;
        // The reminder counts are big-endian 32-bit values whatever the format.
        EXPECT_EQ(stored.Bytes()[808], 0xFF);
        EXPECT_EQ(stored.Bytes()[811], 0xFD);
        // Garbage where the lists were is never taken for a list.
        std::memset(stored.Bytes() + 848, 0xAB, 8);
        QLMFacturesSelMask::FlipFromFile(stored, format);
        EXPECT_EQ(stored.TextView(QLMFacturesSelMask::noFactureMin), "FA-0042");
        EXPECT_EQ(stored.TextView(QLMFacturesSelMask::reference), "R\216f");
        EXPECT_EQ(stored.Get(QLMFacturesSelMask::soldeMin), -12.25);
        EXPECT_EQ(stored.Get(QLMFacturesSelMask::relancesMin), -3);
        EXPECT_EQ(stored.Get(QLMFacturesSelMask::relancesMax), 40000);
        EXPECT_EQ(stored.Get(QLMFacturesSelMask::version), 1);
        for (CPField<Handle> list : QLMFacturesSelMask::kLists)
            EXPECT_EQ(stored.Get(list), nullptr);
        QLMFacturesSelMask::Dispose(stored); // nothing to free
    }
}

TEST(QLMFacturesSelMask, ACopyOwnsItsListsAndDisposingItLeavesTheOriginal)
{
    Holder original, copy;
    const int16_t ids[] = {7, 8, 9};
    original.mask.Set(QLMFacturesSelMask::tiers, CPNewHandleWithData(ids, sizeof ids));
    original.mask.Set(QLMFacturesSelMask::htMin, 10.0);
    QLMFacturesSelMask::CopyFrom(copy.mask, original.mask);
    EXPECT_EQ(copy.mask.Get(QLMFacturesSelMask::htMin), 10.0);
    Handle mine = copy.mask.Get(QLMFacturesSelMask::tiers);
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, original.mask.Get(QLMFacturesSelMask::tiers));
    QLMFacturesSelMask::Dispose(copy.mask);
    Handle theirs = original.mask.Get(QLMFacturesSelMask::tiers);
    ASSERT_EQ(CPGetHandleSize(theirs), sizeof ids);
    EXPECT_EQ(std::memcmp(*theirs, ids, sizeof ids), 0);
}

TEST(QLMFacturesSelMask, ASelectionWrittenAsCriteriaReadsBackTheSame)
{
    QLMTestUserFile group{QLMUserServices{}};
    UserTiers client;
    InitUserTiers(client);
    const ResID dupont = AddGroupRecord(*group.GetTiersSet(), "Dupont", client);
    AddGroupRecord(*group.GetTiersSet(), "Martin", client);

    Holder h;
    QLMFacturesSelMask& m = h.mask;
    m.Set(QLMFacturesSelMask::dateMode, int16_t(4));
    m.SetText(QLMFacturesSelMask::dateMin, std::string_view("01/01/25"));
    m.SetText(QLMFacturesSelMask::dateMax, std::string_view("31/03/25"));
    m.Set(QLMFacturesSelMask::noFactureMode, int16_t(2));
    m.SetText(QLMFacturesSelMask::noFactureMin, std::string_view("FA-2025-0042"));
    m.SetText(QLMFacturesSelMask::libelle, std::string_view("entretien"));
    m.Set(QLMFacturesSelMask::etats[0], uint8_t(0));
    m.Set(QLMFacturesSelMask::ttcMode, int16_t(4));
    m.Set(QLMFacturesSelMask::ttcMin, 100.0);
    m.Set(QLMFacturesSelMask::ttcMax, 2500.5);
    m.Set(QLMFacturesSelMask::nonSoldee, uint8_t(0));
    m.Set(QLMFacturesSelMask::relancesMode, int16_t(4));
    m.Set(QLMFacturesSelMask::relancesMin, int64_t(1));
    m.Set(QLMFacturesSelMask::relancesMax, int64_t(3));
    m.Set(QLMFacturesSelMask::mois[6], uint8_t(0));
    const int16_t ids[] = {int16_t(dupont)};
    m.Set(QLMFacturesSelMask::tiers, CPNewHandleWithData(ids, sizeof ids));

    for (const CPDataFormat& format : {CPMacResourceDataFormat(), CPNativeDataFormat()}) {
        Handle stream = nullptr;
        ASSERT_TRUE(QLMFacturesSelMask::WriteCriteria(m, stream, format, group));
        Holder back;
        ASSERT_TRUE(QLMFacturesSelMask::ReadCriteria(back.mask, stream, format, group));
        CPDisposeHandle(stream);
        const QLMFacturesSelMask& r = back.mask;
        EXPECT_EQ(r.Get(QLMFacturesSelMask::dateMode), 4);
        EXPECT_EQ(r.TextView(QLMFacturesSelMask::dateMin), "01/01/25");
        EXPECT_EQ(r.TextView(QLMFacturesSelMask::dateMax), "31/03/25");
        EXPECT_EQ(r.Get(QLMFacturesSelMask::noFactureMode), 2);
        EXPECT_EQ(r.TextView(QLMFacturesSelMask::noFactureMin), "FA-2025-0042");
        EXPECT_EQ(r.TextView(QLMFacturesSelMask::libelle), "entretien");
        EXPECT_EQ(r.Get(QLMFacturesSelMask::etats[0]), 0);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::etats[1]), 1);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::etats[2]), 1);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::ttcMode), 4);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::ttcMin), 100.0);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::ttcMax), 2500.5);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::soldee), 1);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::nonSoldee), 0);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::relancesMin), 1);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::relancesMax), 3);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::mois[6]), 0);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::mois[7]), 1);
        Handle list = r.Get(QLMFacturesSelMask::tiers);
        ASSERT_EQ(CPGetHandleSize(list), sizeof ids);
        EXPECT_EQ(std::memcmp(*list, ids, sizeof ids), 0);
        EXPECT_EQ(r.Get(QLMFacturesSelMask::affaires), nullptr);
    }
    // Bytes that are no stream leave the record as it was.
    Handle junk = CPNewHandleWithData("\xFF\xFF\xFF", 3);
    EXPECT_FALSE(QLMFacturesSelMask::ReadCriteria(m, junk, CPNativeDataFormat(), group));
    CPDisposeHandle(junk);
    EXPECT_EQ(m.Get(QLMFacturesSelMask::ttcMode), 4);
}

} // namespace QLMFacturesSelMaskTest
