// VAT of an amount and of an operation's lines; cheque book numbers.
#include "tests/account/QLMTwoAccountsFixture.h"

namespace {

class ChequesTest : public QLMTwoAccountsInOneGroup {};

TEST_F(ChequesTest, VatOfAnAmount)
{
    const ResID twenty = AddTauxTVA(courant, "20 %", 20.0);
    // With true the amount is taken before tax, so 100.00 at 20 % gives 20.00. With false the tax
    // is already inside it: 120.00 × 20 / 120 gives 20.00, and 100.00 × 20 / 120 = 16.666… comes
    // back rounded to the cent, 16.67.
    EXPECT_DOUBLE_EQ(courant.ComputeTva(twenty, true, 100.00), 20.00);
    EXPECT_DOUBLE_EQ(courant.ComputeTva(twenty, false, 120.00), 20.00);
    EXPECT_DOUBLE_EQ(courant.ComputeTva(twenty, false, 100.00), 16.67);
    // No rate (0) and an id that the account does not hold (999) both count as no VAT rather than
    // as an error.
    EXPECT_EQ(courant.ComputeTva(0, true, 100.0), 0.0);
    EXPECT_EQ(courant.ComputeTva(999, true, 100.0), 0.0);
    TauxTVA unrated;
    InitTauxTVA(unrated);
    unrated.Set(TauxTVA::taux, 20.0);
    // The rate stays at 20.0, so the zero expected below can come only from this affectation
    // value, which takes precedence over the percentage.
    unrated.Set(TauxTVA::affectation, 2);
    EXPECT_EQ(courant.ComputeTva(AddRecord(courant.TauxTVASet(), "Exonéré", unrated), true, 100.0), 0.0);
}

TEST_F(ChequesTest, VatLinesFollowTheSubOperationsRates)
{
    const ResID a = AddTauxTVA(courant, "20 %", 20.0);
    const ResID b = AddTauxTVA(courant, "5,5 %", 5.5);
    // The totals match the two lines added later: -120 - 105.5 = -225.5 for the amount and -20 -
    // 5.5 = -25.5 for the VAT.
    Operation op = MakeOp("Fournitures", -225.5, kOpEngage, Day(1, 4, 2025));
    op.Set(Operation::montantTva, -25.5);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    QLMTVALines lines;
    EXPECT_FALSE(courant.GetTVALines(position, lines)); // no sub-operation
    SousOperation s1 = MakeSousOp(op, -120, -20, a);
    SousOperation s2 = MakeSousOp(op, -105.5, -5.5, b);
    uint32_t p = 0;
    courant.AddSousOperation(position, s1, p);
    courant.AddSousOperation(position, s2, p);
    ASSERT_TRUE(courant.GetTVALines(position, lines));
    ASSERT_EQ(lines.GetCount(), 2u);
    QLMTVAMultipleItem line;
    // Items count from 1, so this is the line of s2. Its signs are turned round: an expense of
    // -105.5 with -5.5 of VAT is listed as 105.5 - 5.5 = 100.0 before tax and 5.5 of VAT.
    lines.GetItem(2, line);
    EXPECT_EQ(line.tva, b);
    EXPECT_DOUBLE_EQ(line.montantHT, 100.0);
    EXPECT_DOUBLE_EQ(line.montantTva, 5.5);
}

TEST_F(ChequesTest, NextNumberOfABook)
{
    // The number offered is first + next - 1, padded with zeros to seven characters, prefix
    // included: 1234 + 12 - 1 = 1245 gives "0001245", and "AB" leaves five digits, "01234". A next
    // of 26 in a book of 25 is past the end, so question marks stand in for the digits. 9999990 +
    // 12 - 1 = 10000001 needs eight digits and gets the same marks.
    struct Case {
        const char* prefix;
        int32_t first;
        int16_t number, next;
        const char* expected;
    } cases[] = {
        {"", 1000000, 25, 13, "1000012"},
        {"", 1234, 25, 12, "0001245"},
        {"AB", 1234, 25, 1, "AB01234"},
        {"", 1234, 25, 26, "???????"},
        {"AB", 1234, 25, 26, "AB?????"},
        // Digits that would not all fit beside the prefix are never cut.
        {"", 9999990, 25, 12, "???????"},
        {"AB", 123456, 25, 1, "AB?????"},
    };
    for (const Case& c : cases) {
        const ResID book = AddChequier(courant, c.prefix, c.first, c.number, c.next);
        Str255 text;
        // A used-up book still returns true with its question marks; false is kept for a book that
        // does not exist, as with id 0 below.
        ASSERT_TRUE(courant.GetNextChequeNumber(book, text));
        EXPECT_EQ(Text(text), c.expected) << c.prefix << c.first << "/" << c.next;
    }
    Str255 text;
    EXPECT_FALSE(courant.GetNextChequeNumber(0, text));
}

TEST_F(ChequesTest, NumbersThatBelongToABook)
{
    const ResID book = AddChequier(courant, "AB", 1234, 25, 1);
    // The index is number - first + 1, so 1240 - 1234 + 1 = 7. The 25 cheques run from 1234 to
    // 1258, which puts 1259 and 1233 outside. The prefix letters are not compared, hence "ZZ01240"
    // belongs, but the digits must be there and be digits to the end.
    struct Case {
        const char* text;
        bool belongs;
        int32_t index;
    } cases[] = {
        {"AB01240", true, 7}, {"ZZ01240", true, 7}, {"AB0123X", false, 0},
        {"AB01259", false, 0}, {"AB01233", false, 0}, {"AB", false, 0},
    };
    for (const Case& c : cases) {
        int32_t index = 0;
        EXPECT_EQ(courant.GetChequeIndex(book, PStr(c.text), &index), c.belongs) << c.text;
        if (c.belongs) {
            EXPECT_EQ(index, c.index) << c.text;
        }
    }
}

TEST_F(ChequesTest, UsingTheLastNumberOffersANewBook)
{
    // Three cheques from 100: the book ends at 102, and 101 must pass without a question.
    const ResID book = AddChequier(courant, "", 100, 3, 1);
    presenter.answer = false;
    EXPECT_TRUE(courant.UseChequeNumber(book, PStr("0000101"), false));
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_TRUE(courant.UseChequeNumber(book, PStr("0000102"), false));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(presenter.asked[0],
              "Le ch\216quier Ch\216quier est termin\216, souhaitez-vous saisir un nouveau ch\216quier ?");
    Chequier stored;
    courant.Chequiers().ReadRecord(book, stored);
    EXPECT_EQ(stored.Get(Chequier::next), 4); // refused, still past the end
    EXPECT_EQ(courant.Chequiers().edits, 0);

    presenter.answer = true;
    courant.Chequiers().confirm = true;
    courant.Chequiers().newName = "Nouveau";
    // The same last number is used again to bring the question back, this time with a yes and a
    // confirmed edit.
    EXPECT_TRUE(courant.UseChequeNumber(book, PStr("0000102"), false));
    EXPECT_EQ(courant.Chequiers().edits, 1);
    Str255 name;
    // The new name is found under the old id, so the edit changes the existing record and modes or
    // operations that hold the id still reach a book.
    courant.Chequiers().GetResourceName(book, name);
    EXPECT_EQ(Text(name), "Nouveau");
    // 200 lies outside 100 to 102, so the number is refused.
    EXPECT_FALSE(courant.UseChequeNumber(book, PStr("0000200"), false));
}

TEST_F(ChequesTest, ModeChequeNumberAndFindingACheque)
{
    const ResID book = AddChequier(courant, "", 500, 10, 3);
    Mode mode;
    InitMode(mode);
    mode.Set(Mode::askForChequier, 1);
    const ResID modeId = AddRecord(courant.Modes(), "Chèque", mode);
    ResID chosen = 0;
    Str255 number;
    EXPECT_FALSE(courant.GetModeChequeNumber(modeId, chosen, number)); // chooser cancelled
    dialogs.chosenChequier = book;
    ASSERT_TRUE(courant.GetModeChequeNumber(modeId, chosen, number));
    EXPECT_EQ(chosen, book);
    // 500 + 3 - 1 = 502, the next number of the chosen book.
    EXPECT_EQ(Text(number), "0000502");
    EXPECT_EQ(dialogs.prompts.back(), "Choisissez un ch\216quier\312:");

    Operation op = MakeOp("Plombier", -90, kOpEngage, Day(1, 4, 2025));
    op.SetText(Operation::noCheque, std::string_view("0000502"));
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    uint32_t found = 0;
    EXPECT_TRUE(courant.FindOperationByCheque(number, &found, 0));
    EXPECT_EQ(found, position);
    // Given the operation's own position as last argument, the search no longer reports it, though
    // it is the one that holds the number.
    EXPECT_FALSE(courant.FindOperationByCheque(number, &found, position));
}

} // namespace
