// Selection masks: their stored bytes, the round trip through a stored
// selection, and the matching of operations and sub-operations.
#include "account/selection/QLMSelCriteria.h"
#include "account/selection/QLMSelectionMaskEngine.h"
#include "records/Categorie.h"
#include "tests/account/QLMTwoAccountsFixture.h"

#include <cstring>
#include <functional>

namespace file_qlm_selection_mask_test {

namespace {

using M = QLMSelectionMask;
// This format puts the most significant byte first, and the byte lists below are written for it: a
// count of 1 is 0, 0, 0, 1.
const CPDataFormat kDoc = CPMacResourceDataFormat();

// Copies the contents while the handle is locked, as an unlocked block may move and leave *h
// pointing at its old place. The copy stays valid after the handle is gone.
std::vector<unsigned char> BytesOf(Handle h)
{
    CPHandleLock lock(h);
    return std::vector<unsigned char>(reinterpret_cast<unsigned char*>(*h),
                                      reinterpret_cast<unsigned char*>(*h) + CPGetHandleSize(h));
}

// Packs the ids as the mask's resource fields take them: two bytes each in the machine's own
// order, with no count in front, so the number of ids is the handle's size divided by 2.
Handle Ids(std::initializer_list<ResID> ids)
{
    std::vector<ResID> v(ids);
    return CPNewHandleWithData(v.data(), uint32_t(v.size() * 2));
}

// Two accounts hold categories of the same names under ids of their own. Build gives the stored
// bytes of a mask and Matches runs an operation through them, so the tests can check the storage
// and the matching apart.
class QLMSelectionMaskTest : public QLMTwoAccountsInOneGroup {
protected:
    // EDF is added second to courant but first to carte. Where ids follow the order of adding,
    // carte's LOYER has the id of courant's EDF, and a match by id instead of by name would pick
    // the wrong category.
    QLMSelectionMaskTest()
    {
        Categorie cat;
        InitCategorie(cat);
        loyer = AddRecord(courant.Categories(), "Loyer", cat);
        edf = AddRecord(courant.Categories(), "EDF", cat);
        // The other account numbers its categories on its own.
        AddRecord(carte.Categories(), "EDF", cat);
        carteLoyer = AddRecord(carte.Categories(), "LOYER", cat);
    }

    // The account given turns the mask's category ids into names, so it must be the one the ids
    // belong to; null means courant.
    std::vector<unsigned char> Build(const M& mask, const CPDataFormat& format = kDoc, QLMTestCompte* compte = nullptr)
    {
        Handle h = nullptr;
        EXPECT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(mask, h, format, compte ? *compte : courant));
        CPStackHandle holder(h);
        return BytesOf(h);
    }

    // The builtIn account serves for building the criteria alone. The match runs on courant in
    // both cases, which lets a test carry a selection from one account to the other.
    bool Matches(const M& mask, const Operation& op, QLMTestCompte* builtIn = nullptr)
    {
        Handle h = nullptr;
        EXPECT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(mask, h, kDoc, builtIn ? *builtIn : courant));
        CPStackHandle holder(h);
        return QLMSelectionMaskEngine::MatchOperation(courant, op, h, kDoc);
    }

    // The month is a field of its own beside the date, so it is set here to agree with 10 March.
    Operation Op(const char* label, double montant)
    {
        Operation op = MakeOp(label, montant, 1, Day(10, 3, 24));
        op.Set(Operation::mois, int16_t(3));
        return op;
    }

    // The first two ids belong to courant and the last to carte; an id means nothing in the other
    // account.
    ResID loyer = 0, edf = 0, carteLoyer = 0;
};

TEST_F(QLMSelectionMaskTest, StoredBytesOfDefaultAndStatesMasks)
{
    QLMSelectionMaskHolder mask;
    // A default mask searches the sub-operations, but without a criterion it stores none.
    EXPECT_EQ(mask.Get().Get(M::sousOps), 1);
    EXPECT_EQ(Build(mask.Get()), (std::vector<unsigned char>{0, 0, 0, 0}));
    mask.Get().Set(M::sousOps, 0);
    mask.Get().Set(M::pointe, 0);
    EXPECT_EQ(Build(mask.Get()), (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x03, 0xED, 0x01,
                                                             0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x02}));
    // An expense between 50 and 100 is kept negative and written in hundredths.
    QLMSelectionMaskHolder amount;
    // Without this the default search of sub-operations would be stored beside the amount, and the
    // count of 1 expected in head would be wrong.
    amount.Get().Set(M::sousOps, 0);
    amount.Get().Set(M::montantMode, int16_t(4));
    amount.Get().Set(M::montantType, int16_t(2));
    // Expenses are negative, so the larger one is the lower bound: 100 goes into min and 50 into
    // max.
    amount.Get().Set(M::montantMin, -100.0);
    amount.Get().Set(M::montantMax, -50.0);
    const std::vector<unsigned char> bytes = Build(amount.Get());
    const std::vector<unsigned char> head = {0, 0, 0, 1, 0, 0, 0x03, 0xEA, 0, 0, 0, 2, 0, 0, 0, 30, 0, 1};
    // This check must come first and must stop the test, because the comparison and the copies
    // below read the bytes without testing the length.
    ASSERT_EQ(bytes.size(), head.size() + 28);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    double cents[2];
    for (int i = 0; i < 2; ++i) {
        uint64_t bits;
        // The two amounts take 14 bytes each, with the double in the last 8. After the 18 bytes of
        // head they start at 24 and 38, and the second ends at 46, the full size. The copy through
        // memcpy avoids reading a double at an unaligned address.
        std::memcpy(&bits, bytes.data() + head.size() + 6 + 14 * i, 8);
        // The stored double has its most significant byte first and is turned round for a
        // little-endian machine.
        bits = CPSwap64(bits);
        std::memcpy(&cents[i], &bits, 8);
    }
    EXPECT_EQ(cents[0], -10000.0);
    EXPECT_EQ(cents[1], -5000.0);

    // Reading back undoes the hundredths: -10000 becomes -100 again, sign included.
    QLMSelectionMaskHolder back;
    CPStackHandle stored(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(QLMSelectionMaskEngine::ReadRudavaRelection(back.Get(), stored.GetHandle(), kDoc, courant));
    EXPECT_EQ(back.Get().Get(M::montantType), 2);
    EXPECT_EQ(back.Get().Get(M::montantMode), 4);
    EXPECT_EQ(back.Get().Get(M::montantMin), -100.0);
    EXPECT_EQ(back.Get().Get(M::montantMax), -50.0);
}

TEST_F(QLMSelectionMaskTest, BuildReadBuildKeepsTheBytes)
{
    struct Case {
        const char* what;
        std::function<void(M&)> set;
    };
    std::vector<Case> cases;
    // Kind 1 runs through 7 modes with two lower bounds, kinds 2 and 3 through 7 modes with one,
    // which makes 28 amount cases. Kind 1 gets a range across zero, -50 to 100, and one above it,
    // 20 to 100; kind 2 stays negative and kind 3 positive.
    for (int16_t kind = 1; kind <= 3; ++kind)
        for (int16_t mode = 1; mode <= 7; ++mode)
            for (double low : kind == 1 ? std::vector<double>{-50.0, 20.0}
                                        : std::vector<double>{kind == 2 ? -100.0 : 50.0})
                cases.push_back({"amount", [=](M& m) {
                                     // The loop variables are captured by value since the function
                                     // is called after the loops have ended; references to them
                                     // would dangle.
                                     m.Set(M::montantType, kind);
                                     m.Set(M::montantMode, mode);
                                     m.Set(M::montantMin, low);
                                     m.Set(M::montantMax, kind == 2 ? -50.0 : 100.0);
                                     m.Set(M::tvaType, kind);
                                     m.Set(M::tvaMode, mode);
                                     m.Set(M::tvaMin, low);
                                     m.Set(M::tvaMax, kind == 2 ? -50.0 : 100.0);
                                 }});
    cases.push_back({"plain dates", [](M& m) {
                         m.Set(M::dateMode, int16_t(4));
                         m.SetText(M::dateMin, std::string_view("01/03/24"));
                         m.SetText(M::dateMax, std::string_view("31/03/24"));
                     }});
    cases.push_back({"date formula", [](M& m) {
                         m.Set(M::datePointeMode, int16_t(6));
                         m.SetText(M::datePointeMin, std::string_view("=DEBUTMOIS(AUJOURDHUI())"));
                     }});
    cases.push_back({"labels", [](M& m) {
                         // The byte \302 separates the labels. An octal escape ends after three
                         // digits, whereas a hexadecimal one would take the letters "edf" that
                         // follow as further digits. The two separators at the end leave empty
                         // labels, which must survive the round trip too.
                         m.SetText(M::libelle, std::string_view("loyer\302edf\302\302"));
                         m.Set(M::libelleOperator, uint8_t(0));
                         m.Set(M::sousOps, 1);
                     }});
    cases.push_back({"months and states", [](M& m) {
                         // Entries 0 and 2 are on and the other ten off, so a shift by one entry
                         // changes the stored bytes.
                         for (int i = 0; i < 12; ++i)
                             m.Set(M::mois[size_t(i)], i == 0 || i == 2);
                         m.Set(M::prevu, 0);
                     }});
    cases.push_back({"names and numbers", [this](M& m) {
                         // Id 0 is put between two real categories to check that it keeps its
                         // place in the list.
                         m.Set(M::categories, Ids({loyer, 0, edf}));
                         m.Set(M::chequeMode, int16_t(4));
                         m.SetText(M::chequeMin, std::string_view("123456"));
                         m.SetText(M::chequeMax, std::string_view("123499"));
                         m.Set(M::pieceMode, int16_t(7));
                         m.SetText(M::pieceMin, std::string_view("FA2024-0012"));
                         m.Set(M::releveMode, int16_t(3));
                         m.SetText(M::releveMin, std::string_view("R12"));
                     }});
    for (const Case& c : cases) {
        QLMSelectionMaskHolder mask, back;
        c.set(mask.Get());
        // The bytes of two builds are compared rather than the fields of two masks. A field that
        // the build does not store may thus come back with its default, as long as it makes no
        // difference to the stored selection.
        const std::vector<unsigned char> first = Build(mask.Get());
        CPStackHandle stored(first.data(), uint32_t(first.size()));
        ASSERT_TRUE(QLMSelectionMaskEngine::ReadRudavaRelection(back.Get(), stored.GetHandle(), kDoc, courant));
        // The amount cases share one name, so type, mode and lower bound are printed to tell them
        // apart.
        EXPECT_EQ(Build(back.Get()), first) << c.what << " " << mask.Get().Get(M::montantType) << " "
                                            << mask.Get().Get(M::montantMode) << " " << mask.Get().Get(M::montantMin);
    }
}

TEST_F(QLMSelectionMaskTest, LabelsAmountsAndChequesMatch)
{
    QLMSelectionMaskHolder either;
    either.Get().SetText(M::libelle, std::string_view("loyer\302edf"));
    // With operator 1 one of the labels is enough; with 0, set further down, both must be found.
    // Case and order do not count: "edf et Loyer" satisfies "loyer" and "edf".
    either.Get().Set(M::libelleOperator, uint8_t(1));
    EXPECT_TRUE(Matches(either.Get(), Op("Paiement EDF", -40)));
    EXPECT_TRUE(Matches(either.Get(), Op("LOYER mars", -40)));
    EXPECT_FALSE(Matches(either.Get(), Op("Courses", -40)));
    either.Get().Set(M::libelleOperator, uint8_t(0));
    EXPECT_FALSE(Matches(either.Get(), Op("Paiement EDF", -40)));
    EXPECT_TRUE(Matches(either.Get(), Op("edf et Loyer", -40)));
    QLMSelectionMaskHolder spaces;
    // A label of nothing but spaces is still a criterion, and it matches nothing, not even an
    // operation whose label is the same spaces.
    spaces.Get().SetText(M::libelle, std::string_view("   "));
    EXPECT_FALSE(Matches(spaces.Get(), Op("   ", -40)));

    struct AmountCase {
        double min, max, value;
        bool expected;
    };
    // With a negative lower bound the sign counts, so -75 lies outside -50 to 100. With both
    // bounds positive the size alone counts: -75 is taken as 75 and lies within 50 to 100, while
    // -40 gives 40 and does not. The value 100 shows that the upper bound is included.
    const AmountCase amounts[] = {
        {-50, 100, -40, true}, {-50, 100, -75, false}, {-50, 100, 100, true},
        {50, 100, -75, true},  {50, 100, 75, true},    {50, 100, -40, false},
    };
    for (const AmountCase& a : amounts) {
        QLMSelectionMaskHolder mask;
        mask.Get().Set(M::montantMode, int16_t(4));
        mask.Get().Set(M::montantType, int16_t(1));
        mask.Get().Set(M::montantMin, a.min);
        mask.Get().Set(M::montantMax, a.max);
        EXPECT_EQ(Matches(mask.Get(), Op("x", a.value)), a.expected) << a.min << ".." << a.max << " " << a.value;
    }
    QLMSelectionMaskHolder equal;
    // Equality allows for rounding: a difference of 0.00004 still matches, a whole hundredth does
    // not.
    equal.Get().Set(M::montantMode, int16_t(2));
    equal.Get().Set(M::montantMin, 10.0);
    EXPECT_TRUE(Matches(equal.Get(), Op("x", 10.00004)));
    EXPECT_FALSE(Matches(equal.Get(), Op("x", 10.01)));

    QLMSelectionMaskHolder cheques;
    // Cheque numbers are compared as numbers. As text "99" comes after "100", and the range from
    // 99 to 100 would hold nothing.
    cheques.Get().Set(M::chequeMode, int16_t(4));
    cheques.Get().SetText(M::chequeMin, std::string_view("99"));
    cheques.Get().SetText(M::chequeMax, std::string_view("100"));
    for (auto [number, expected] : {std::pair{"99", true}, {"100", true}, {"1000", false}, {"98", false}}) {
        Operation op = Op("chèque", -10);
        op.SetText(Operation::noCheque, std::string_view(number));
        EXPECT_EQ(Matches(cheques.Get(), op), expected) << number;
    }
}

TEST_F(QLMSelectionMaskTest, ResourcesMatchByNameAndGoneOnesMatchNothing)
{
    // Built with the other account's sets, the criterion names "LOYER" and
    // finds this account's "Loyer".
    QLMSelectionMaskHolder mask;
    // The id is carte's, hence the matches below pass carte for the build. The differing case of
    // "LOYER" and "Loyer" does not prevent the match.
    mask.Get().Set(M::categories, Ids({carteLoyer}));
    Operation op = Op("x", -10);
    op.Set(Operation::categorie, loyer);
    EXPECT_TRUE(Matches(mask.Get(), op, &carte));
    op.Set(Operation::categorie, edf);
    EXPECT_FALSE(Matches(mask.Get(), op, &carte));

    // Every listed category gone: the criterion is kept and matches nothing.
    for (auto ids : {std::vector<ResID>{999}, std::vector<ResID>{998, 999}}) {
        QLMSelectionMaskHolder gone;
        gone.Get().Set(M::categories, CPNewHandleWithData(ids.data(), uint32_t(ids.size() * 2)));
        EXPECT_FALSE(Matches(gone.Get(), op)) << ids.size();
        // A vanished category must not be taken for no category either, so an operation without
        // one is tried as well. The operation keeps this 0 for the second round and for the last
        // check of the test.
        op.Set(Operation::categorie, int16_t(0));
        EXPECT_FALSE(Matches(gone.Get(), op)) << ids.size();
    }
    // Id 0 stands for no category.
    QLMSelectionMaskHolder none;
    // The operation has category 0 by now, so it is the 0 in the list that matches, not edf.
    none.Get().Set(M::categories, Ids({0, edf}));
    EXPECT_TRUE(Matches(none.Get(), op));
}

TEST_F(QLMSelectionMaskTest, AMatchingSubOperationSelectsItsOperation)
{
    Operation op = Op("Courses", -100);
    op.Set(Operation::categorie, edf);
    uint32_t position = 0;
    // The operation must be stored before its sub-operation, which is attached by the position
    // returned here.
    courant.AddOperation(op, position, false);
    SousOperation s = MakeSousOp(op, -60);
    s.Set(SousOperation::categorie, loyer);
    uint32_t sPosition = 0;
    courant.AddSousOperation(position, s, sPosition);
    // The local copy dates from before the sub-operation was added, so the stored record is read
    // again for the matching.
    courant.ReadOperation(position, op);

    QLMSelectionMaskHolder mask;
    mask.Get().Set(M::categories, Ids({loyer}));
    // The operation itself is in edf and just its sub-operation in loyer. With the search of
    // sub-operations off the operation fails; with it on, the sub-operation selects it.
    mask.Get().Set(M::sousOps, 0);
    EXPECT_FALSE(Matches(mask.Get(), op));
    mask.Get().Set(M::sousOps, 1);
    EXPECT_TRUE(Matches(mask.Get(), op));

    // Lines shown apart: the criterion is taken out and the sub-operation
    // is matched on its own.
    Handle h = nullptr;
    ASSERT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(mask.Get(), h, kDoc, courant));
    CPStackHandle holder(h);
    // The first call takes the criterion out and returns true; the second finds none left and
    // returns false. The handle is changed in place, so the matches below run without the search
    // of sub-operations: the operation no longer passes, but the sub-operation does by its own
    // category.
    EXPECT_TRUE(QLMSelectionMaskEngine::RemoveSousOpsCriteria(h, kDoc));
    EXPECT_FALSE(QLMSelectionMaskEngine::RemoveSousOpsCriteria(h, kDoc));
    EXPECT_FALSE(QLMSelectionMaskEngine::MatchOperation(courant, op, h, kDoc));
    EXPECT_TRUE(QLMSelectionMaskEngine::MatchSousOperation(courant, op, s, h, kDoc));
}

TEST_F(QLMSelectionMaskTest, DamagedStoredSelectionsAreRefused)
{
    const std::vector<unsigned char> damaged = {0, 0, 0, 1, 0, 0, 0x03, 0xED, 0, 1, 0, 5, 0, 0, 0, 9, 2};
    CPStackHandle h(damaged.data(), uint32_t(damaged.size()));
    QLMSelectionMaskHolder mask;
    // The label is set beforehand to show that a refused read leaves the mask as it was, rather
    // than cleared or half filled.
    mask.Get().SetText(M::libelle, std::string_view("kept"));
    EXPECT_FALSE(QLMSelectionMaskEngine::ReadRudavaRelection(mask.Get(), h.GetHandle(), kDoc, courant));
    EXPECT_EQ(mask.Get().TextView(M::libelle), "kept");
    // A damaged selection matches nothing, unlike an empty one, which matches everything.
    EXPECT_FALSE(QLMSelectionMaskEngine::MatchOperation(courant, Op("x", 1), h.GetHandle(), kDoc));
    EXPECT_FALSE(QLMSelectionMaskEngine::RemoveSousOpsCriteria(h.GetHandle(), kDoc));
}

} // namespace

}  // namespace file_qlm_selection_mask_test
