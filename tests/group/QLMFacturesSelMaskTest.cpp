// The invoice selection record: its defaults, its copies and the form the
// group file holds it in.
#include "core/CPDataFormat.h"
#include "group/QLMFacturesSelMask.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace QLMFacturesSelMaskTest {

namespace {

// Ties a record's Init and Dispose to a scope, so the lists it holds are released however a test
// ends, including the early return of a failed ASSERT.
struct Holder {
    Holder() { QLMFacturesSelMask::Init(mask); }
    ~Holder() { QLMFacturesSelMask::Dispose(mask); }
    // A memberwise copy would hold the same list handles as its source, and both destructors would
    // then dispose them. CopyFrom is the way to duplicate a record.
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
    // The month boxes count from 0, so index 11 is the twelfth month and the last one.
    EXPECT_EQ(m.Get(QLMFacturesSelMask::mois[11]), 1);
    m.SetText(QLMFacturesSelMask::noFactureMin, std::string_view("FA-0042"));
    // The octal escape stops after three digits, so the f stays a letter. A hexadecimal escape
    // would take the f in as another digit.
    m.SetText(QLMFacturesSelMask::reference, std::string_view("R\216f"));
    // -12.25 has an exact binary form, so the comparison after the round trip can ask for equality
    // without a tolerance.
    m.Set(QLMFacturesSelMask::soldeMin, -12.25);
    m.Set(QLMFacturesSelMask::relancesMin, int64_t(-3));
    // 40000 is above 32767, so a count cut to a signed 16-bit value on the way would come back as
    // -25536.
    m.Set(QLMFacturesSelMask::relancesMax, int64_t(40000));
    const int16_t ids[] = {2, 5};
    // The record owns the handle from here on, and the Holder's Dispose releases it.
    m.Set(QLMFacturesSelMask::affaires, CPNewHandleWithData(ids, sizeof ids));

    for (const CPDataFormat& format : {CPMacResourceDataFormat(), CPNativeDataFormat()}) {
        QLMFacturesSelMask stored;
        // The raw copy shares m's list handles until the flip clears them. Disposing it before
        // that would free lists m still owns and needs for the second format.
        std::memcpy(stored.Bytes(), m.Bytes(), sizeof stored);
        QLMFacturesSelMask::FlipToFile(stored, format);
        // These 32 bytes hold the list pointers while the record is in memory. An address means
        // nothing once read back from a file, so the stored form must carry zeros there.
        for (size_t at = 840; at < 872; ++at)
            EXPECT_EQ(stored.Bytes()[at], 0) << at;
        // The reminder counts are big-endian 32-bit values whatever the format.
        EXPECT_EQ(stored.Bytes()[808], 0xFF);
        // -3 in 32 bits is FF FF FF FD. With the high byte first, 808 holds FF and 811 holds FD;
        // the other byte order would swap them.
        EXPECT_EQ(stored.Bytes()[811], 0xFD);
        // Garbage where the lists were is never taken for a list.
        std::memset(stored.Bytes() + 848, 0xAB, 8);
        // The list fields must be reset here and not converted, otherwise the Dispose below would
        // try to free the address made of AB bytes.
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
    // The destination comes first. Both records went through Init, so CopyFrom meets a valid,
    // empty destination.
    QLMFacturesSelMask::CopyFrom(copy.mask, original.mask);
    EXPECT_EQ(copy.mask.Get(QLMFacturesSelMask::htMin), 10.0);
    Handle mine = copy.mask.Get(QLMFacturesSelMask::tiers);
    ASSERT_NE(mine, nullptr);
    // Equal handles would mean that only the pointer was copied, and disposing one record would
    // empty the other.
    EXPECT_NE(mine, original.mask.Get(QLMFacturesSelMask::tiers));
    // The Holder's destructor disposes this record a second time at the end of the test, so
    // Dispose has to leave it in a state that a further call accepts.
    QLMFacturesSelMask::Dispose(copy.mask);
    Handle theirs = original.mask.Get(QLMFacturesSelMask::tiers);
    // The size is asserted before the bytes are compared, because memcmp reads all 6 bytes
    // whatever the handle holds.
    ASSERT_EQ(CPGetHandleSize(theirs), sizeof ids);
    EXPECT_EQ(std::memcmp(*theirs, ids, sizeof ids), 0);
}

TEST(QLMFacturesSelMask, ASelectionWrittenAsCriteriaReadsBackTheSame)
{
    QLMTestUserFile group{QLMUserServices{}};
    UserTiers client;
    InitUserTiers(client);
    // The client is a real record of the group, and the same group is handed to both WriteCriteria
    // and ReadCriteria below.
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
    // Only the first of the three boxes is cleared. The other two keep their default of 1, which
    // shows below that each box travels separately.
    m.Set(QLMFacturesSelMask::etats[0], uint8_t(0));
    m.Set(QLMFacturesSelMask::ttcMode, int16_t(4));
    m.Set(QLMFacturesSelMask::ttcMin, 100.0);
    m.Set(QLMFacturesSelMask::ttcMax, 2500.5);
    m.Set(QLMFacturesSelMask::nonSoldee, uint8_t(0));
    m.Set(QLMFacturesSelMask::relancesMode, int16_t(4));
    m.Set(QLMFacturesSelMask::relancesMin, int64_t(1));
    m.Set(QLMFacturesSelMask::relancesMax, int64_t(3));
    m.Set(QLMFacturesSelMask::mois[6], uint8_t(0));
    // List entries are 16-bit, so the ResID is narrowed before it is stored.
    const int16_t ids[] = {int16_t(dupont)};
    m.Set(QLMFacturesSelMask::tiers, CPNewHandleWithData(ids, sizeof ids));

    for (const CPDataFormat& format : {CPMacResourceDataFormat(), CPNativeDataFormat()}) {
        Handle stream = nullptr;
        // WriteCriteria hands back a new handle through stream, and the caller has to dispose it.
        ASSERT_TRUE(QLMFacturesSelMask::WriteCriteria(m, stream, format, group));
        // A fresh record for each format, starting from the defaults, so a value left over from
        // the first pass can't make the second one succeed.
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
    // The target is the filled record and not a fresh one: its ttcMode of 4 differs from the
    // default of 1, so a reset or a partial read would show.
    EXPECT_FALSE(QLMFacturesSelMask::ReadCriteria(m, junk, CPNativeDataFormat(), group));
    CPDisposeHandle(junk);
    EXPECT_EQ(m.Get(QLMFacturesSelMask::ttcMode), 4);
}

TEST(QLMFacturesSelMask, ADocumentPassesASelectionOnlyWhenItMeetsEveryCriterion)
{
    using M = QLMFacturesSelMask;
    using H = FactureHeader;
    QLMTestUserFile group{QLMUserServices{}};
    UserTiers tiers;
    InitUserTiers(tiers);
    const ResID dupont = AddGroupRecord(*group.GetTiersSet(), "Dupont", tiers);
    const ResID martin = AddGroupRecord(*group.GetTiersSet(), "Martin", tiers);

    FactureHeader invoice;
    InitFactureHeader(invoice);
    // State n answers to box etats[n - 1]. This document has state 3, so clearing etats[2] shuts
    // it out while clearing etats[0] and etats[1] does not.
    invoice.Set(H::etat, uint8_t(3));
    invoice.Set(H::date, CPMakeDate(15, 2, 2025));
    invoice.SetText(H::numero, std::string_view("FA-0042"));
    invoice.SetText(H::libelle, std::string_view("Entretien chaudiere"));
    invoice.Set(H::total_ttc, 1200.0);
    invoice.Set(H::soldee, uint8_t(0));
    invoice.Set(H::relances, int16_t(2));
    // The header counts months from 1 and the selection from 0: month 2 is refused when mois[1] is
    // cleared and unaffected by mois[6].
    invoice.Set(H::mois, int16_t(2));
    invoice.Set(H::client, int16_t(dupont));
    // The same invoice with client 0, which a list holding the id 0 is expected to match.
    FactureHeader anonymous = invoice;
    anonymous.Set(H::client, int16_t(0));

    // Builds a list of one id. The handle passes to the record it is set on, whose Holder frees
    // it.
    const auto list = [](ResID id) {
        const int16_t ids[] = {int16_t(id)};
        return CPNewHandleWithData(ids, sizeof ids);
    };
    // One change to a default record and the expected answer. A null document stands for the
    // invoice above.
    struct Case {
        const char* what;
        std::function<void(M&)> set;
        bool passes;
        const FactureHeader* document = nullptr;
    };
    const Case cases[] = {
        {"the defaults", [](M&) {}, true},
        {"quotes only", [](M& m) { m.Set(M::etats[1], uint8_t(0)); m.Set(M::etats[2], uint8_t(0)); }, false},
        {"invoices only", [](M& m) { m.Set(M::etats[0], uint8_t(0)); m.Set(M::etats[1], uint8_t(0)); }, true},
        {"all but delivery notes", [](M& m) { m.Set(M::etats[1], uint8_t(0)); }, true},
        {"all but invoices", [](M& m) { m.Set(M::etats[2], uint8_t(0)); }, false},
        {"its number",
         [](M& m) {
             // Mode 2 compares with the lower field alone, so the upper one can stay empty.
             m.Set(M::noFactureMode, int16_t(2));
             m.SetText(M::noFactureMin, std::string_view("FA-0042"));
         },
         true},
        {"another number",
         [](M& m) {
             m.Set(M::noFactureMode, int16_t(2));
             m.SetText(M::noFactureMin, std::string_view("FA-0043"));
         },
         false},
        {"the stage's number",
         [](M& m) {
             // A separate criterion from noFactureMode, yet for this document it finds the same
             // numero.
             m.Set(M::numeroMode, int16_t(2));
             m.SetText(M::numeroMin, std::string_view("FA-0042"));
         },
         true},
        {"TTC 1000 to 2000",
         [](M& m) {
             // Mode 4 is a range over both fields: 1200 lies between 1000 and 2000, while the next
             // case stops at 1000 and refuses it.
             m.Set(M::ttcMode, int16_t(4));
             m.Set(M::ttcMin, 1000.0);
             m.Set(M::ttcMax, 2000.0);
         },
         true},
        {"TTC 100 to 1000",
         [](M& m) {
             m.Set(M::ttcMode, int16_t(4));
             m.Set(M::ttcMin, 100.0);
             m.Set(M::ttcMax, 1000.0);
         },
         false},
        {"settled only", [](M& m) { m.Set(M::nonSoldee, uint8_t(0)); }, false},
        {"not settled only", [](M& m) { m.Set(M::soldee, uint8_t(0)); }, true},
        {"1 to 3 reminders",
         [](M& m) {
             m.Set(M::relancesMode, int16_t(4));
             m.Set(M::relancesMin, int64_t(1));
             m.Set(M::relancesMax, int64_t(3));
         },
         true},
        {"3 to 5 reminders",
         [](M& m) {
             // The invoice has 2 reminders, which falls short of the lower bound of 3.
             m.Set(M::relancesMode, int16_t(4));
             m.Set(M::relancesMin, int64_t(3));
             m.Set(M::relancesMax, int64_t(5));
         },
         false},
        {"February left out", [](M& m) { m.Set(M::mois[1], uint8_t(0)); }, false},
        {"July left out", [](M& m) { m.Set(M::mois[6], uint8_t(0)); }, true},
        {"its client", [&](M& m) { m.Set(M::tiers, list(dupont)); }, true},
        {"another client", [&](M& m) { m.Set(M::tiers, list(martin)); }, false},
        {"no client, one without", [&](M& m) { m.Set(M::tiers, list(0)); }, true, &anonymous},
        {"no client, one with", [&](M& m) { m.Set(M::tiers, list(0)); }, false},
        {"a client, one without", [&](M& m) { m.Set(M::tiers, list(dupont)); }, false, &anonymous},
        {"its label", [](M& m) { m.SetText(M::libelle, std::string_view("Entretien chaudiere")); }, true},
        {"another label", [](M& m) { m.SetText(M::libelle, std::string_view("Livraison")); }, false},
    };
    for (const CPDataFormat& format : {CPMacResourceDataFormat(), CPNativeDataFormat()}) {
        for (const Case& c : cases) {
            // Each case starts again from the defaults, so a criterion set by one case can't
            // decide the next.
            Holder h;
            c.set(h.mask);
            Handle stream = nullptr;
            ASSERT_TRUE(QLMFacturesSelMask::WriteCriteria(h.mask, stream, format, group)) << c.what;
            CPStackHandle held(stream);
            EXPECT_EQ(MatchesFacturesSelection(group, c.document ? *c.document : invoice, stream, format), c.passes)
                << c.what;
        }
    }
    // A stream that fails its check lets nothing pass.
    CPStackHandle junk(CPNewHandleWithData("\xFF\xFF\xFF", 3));
    EXPECT_FALSE(MatchesFacturesSelection(group, invoice, junk.GetHandle(), CPNativeDataFormat()));
}

} // namespace QLMFacturesSelMaskTest
