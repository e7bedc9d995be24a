// The mask's number fields hold as many characters as the operation's:
// a cheque number of 7 characters and a piece number of 12 survive the
// stored selection and match only themselves; a new mask has its defaults.
#include "account/selection/QLMSelectionMaskEngine.h"
#include "tests/account/QLMTwoAccountsFixture.h"

namespace file_qlm_selection_mask_fields_test {

namespace {

using M = QLMSelectionMask;

// Matches operations against the stored form of a mask, not against the mask itself, so that a
// number cut short while being stored shows up as a wrong match.
class QLMSelectionMaskFieldsTest : public QLMTwoAccountsInOneGroup {
protected:
    // The mask is built into criteria first, and the operation is then tested against these.
    // EXPECT_TRUE is used since ASSERT_TRUE returns without a value and does not compile in a
    // function returning bool; after a failed build the match is therefore still run.
    bool Matches(const M& mask, const Operation& op)
    {
        Handle h = nullptr;
        EXPECT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(mask, h, CPNativeDataFormat(), courant));
        CPStackHandle holder(h);
        return QLMSelectionMaskEngine::MatchOperation(courant, op, h, CPNativeDataFormat());
    }
};

TEST_F(QLMSelectionMaskFieldsTest, FullLengthChequeAndPieceNumbersAreKeptAndMatchOnlyThemselves)
{
    struct Case {
        CPField<int16_t> mode;
        bool cheque;
        const char* value;
        const char* other;
    };
    // Each other value is the value less its last character. Were the cheque number kept to 6
    // characters, "1234567" would be stored as "123456" and the second operation would match by
    // mistake.
    const Case cases[] = {
        {M::chequeMode, true, "1234567", "123456"},
        {M::pieceMode, false, "FA2024-00123", "FA2024-0012"},
    };
    for (const Case& c : cases) {
        QLMSelectionMaskHolder mask, back;
        // Mode 2 needs just the min field: the operation's number must be equal to it.
        mask.Get().Set(c.mode, int16_t(2));
        if (c.cheque)
            mask.Get().SetText(M::chequeMin, std::string_view(c.value));
        else
            mask.Get().SetText(M::pieceMin, std::string_view(c.value));
        EXPECT_EQ(c.cheque ? mask.Get().TextView(M::chequeMin) : mask.Get().TextView(M::pieceMin), c.value);

        Handle h = nullptr;
        // A failed build or read ends the test here, as the checks below would have nothing to
        // work on. The selection is read into a second mask, so the text found there can only come
        // from the stored bytes.
        ASSERT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(mask.Get(), h, CPNativeDataFormat(), courant));
        CPStackHandle holder(h);
        ASSERT_TRUE(QLMSelectionMaskEngine::ReadRudavaRelection(back.Get(), h, CPNativeDataFormat(), courant));
        EXPECT_EQ(c.cheque ? back.Get().TextView(M::chequeMin) : back.Get().TextView(M::pieceMin), c.value);

        // The first element names std::pair so that the list's type can be deduced; the second is
        // converted to it.
        for (auto [number, expected] : {std::pair{c.value, true}, {c.other, false}}) {
            Operation op = MakeOp("x", -10, 1, Day(10, 3, 24));
            if (c.cheque)
                op.SetText(Operation::noCheque, std::string_view(number));
            else
                op.SetText(Operation::noPiece, std::string_view(number));
            EXPECT_EQ(Matches(mask.Get(), op), expected) << number;
        }
    }
}

TEST_F(QLMSelectionMaskFieldsTest, ANewMaskHasItsDefaultsAndStillSelectsEverything)
{
    QLMSelectionMaskHolder mask;
    const M& m = mask.Get();
    EXPECT_EQ(m.Get(M::libelleMode), 4);
    EXPECT_EQ(m.Get(M::libelleOperator), 1);
    // At 1 these modes and types add no criterion, which the stored size below confirms.
    for (CPField<int16_t> mode : {M::montantMode, M::montantType, M::dateMode, M::chequeMode, M::tvaMode, M::tvaType,
                                  M::datePointeMode, M::releveMode, M::selectionMode, M::pieceMode})
        EXPECT_EQ(m.Get(mode), 1);
    Handle h = nullptr;
    ASSERT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(m, h, CPNativeDataFormat(), courant));
    CPStackHandle holder(h);
    // Four bytes are the criterion count alone, here zero. A selection without criteria matches
    // any operation, so the one below is selected.
    EXPECT_EQ(CPGetHandleSize(h), 4u);
    EXPECT_TRUE(QLMSelectionMaskEngine::MatchOperation(courant, MakeOp("x", -10, 1, Day(10, 3, 24)), h,
                                                       CPNativeDataFormat()));
}

} // namespace

}  // namespace file_qlm_selection_mask_fields_test
