// The downloaded statement list file: its lines read into memory with their
// markers, rewritten with the flags set since, and the rules that keep card
// lines unique.
#include "documents/QLMCompteModesSet.h"
#include "net/script/CPAccountAccess.h"
#include "storage/CPHandleStream.h"
#include "tests/statements/QLMStatementImportFixture.h"

namespace file_qlm_compte_tel_list_test {

namespace {

// The stream is cut to zero length before the write, so a shorter text filled in after a longer
// one leaves no old tail behind. The stream itself is returned, which lets a Fill call stand as
// the argument of ReadList.
CPHandleStream& Fill(CPHandleStream& stream, const std::string& text)
{
    stream.SetLength(0);
    stream.WriteBytes(text.data(), uint32_t(text.size()));
    return stream;
}

std::string DateText(CPDate date)
{
    Str255 text;
    return std::string(CPPStringView(CPDateToPString(date, text)));
}

class QLMCompteTelListTest : public QLMStatementImportTest {};

TEST_F(QLMCompteTelListTest, MarkersAreReadAndWrittenBack)
{
    // CPDate counts seconds, so 61 * 86400 goes back 61 days. Both dates are taken from the clock
    // to stay a day on either side of 60 days whenever the test runs: of the two archived lines,
    // only the older must be done and left out of the rewrite.
    const CPDate now = CPGetCurrentDate();
    const std::string old61 = DateText(now - 61 * 86400), old59 = DateText(now - 59 * 86400);
    // Nine records, each ended by a carriage return with tabs between fields, give seven lines:
    // SOLD only sets the balance and NOTE is only carried over to the rewrite. Parentheses mark a
    // line without match, braces one marked as added, square brackets round the number an archived
    // one.
    const std::string file = "SOLD\t01/02/24\t150,00\r"
                             "OPER\t02/02/24\t(FRAIS)\t-1,00\t\t\r"
                             "OPER\t03/02/24\t()\t-2,00\t\t\r"
                             "OPER\t04/02/24\tX\t-3,00\t\t\r"
                             "ECCB\t05/02/24\t{CARTE}\t-4,00\t4970 1234 XXXX 5678\t\r"
                             "BCCE\t" + old61 + "\tOLD\t-5,00\t[4970123412345678]\t\r"
                             "ECCB\t" + old59 + "\tRECENT\t-6,00\t[4970123412345678]\t\r"
                             "NOTE\tkept\tas is\r"
                             "REPO\t07/02/24\tCHEQUE 1234567 BOULANGER\t-7,00\t\tCOMPLEMENT\r";
    CPHandleStream stream;
    fTel->ReadList(Fill(stream, file));
    const auto& lines = fTel->GetLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), 150.0);
    struct Expect {
        const char* label;
        uint8_t noMatch, markedAdded, archived, done;
        const char* reference;
    };
    std::map<std::string, Expect> expected = {
        {"FRAIS", {"FRAIS", 1, 0, 0, 0, ""}},         {"", {"", 1, 0, 0, 0, ""}},
        {"X", {"X", 0, 0, 0, 0, ""}},                 {"CARTE", {"CARTE", 0, 1, 0, 0, "4970 1234 XXXX 5678"}},
        {"OLD", {"OLD", 0, 0, 1, 1, "4970123412345678"}}, {"RECENT", {"RECENT", 0, 0, 1, 0, "4970123412345678"}},
        {"CHEQUE 1234567 BOULANGER", {"", 0, 0, 0, 0, "1234567"}},
    };
    for (const QLMInternetDataItem& item : lines) {
        const std::string label(CPPStringView(item.label));
        // This check has to come before operator[], which would insert an entry with null pointers
        // for an unexpected label, and the reference comparison would then read a null string.
        ASSERT_TRUE(expected.count(label)) << label;
        const Expect& e = expected[label];
        EXPECT_EQ(item.noMatch, e.noMatch) << label;
        EXPECT_EQ(item.markedAdded, e.markedAdded) << label;
        EXPECT_EQ(item.archived, e.archived) << label;
        EXPECT_EQ(item.done, e.done) << label;
        EXPECT_EQ(std::string(CPPStringView(item.reference)), e.reference) << label;
    }
    // The ECCB line with both flags: braces inside parentheses; read back
    // with the no-match flag only.
    for (const QLMInternetDataItem& item : lines)
        if (std::string(CPPStringView(item.label)) == "CARTE")
            fTel->SetNoMatchById(item, true);
    std::string rewritten;
    ASSERT_TRUE(fTel->RewriteList(stream, rewritten));
    // Two records are gone, SOLD and the archived line past its age. CARTE has gained parentheses
    // round its braces, REPO comes back as OPER, and the number 1234567 that was read out of the
    // cheque's label is not put in the empty reference field.
    EXPECT_EQ(rewritten, "OPER\t02/02/24\t(FRAIS)\t-1,00\t\t\r"
                         "OPER\t03/02/24\t()\t-2,00\t\t\r"
                         "OPER\t04/02/24\tX\t-3,00\t\t\r"
                         "ECCB\t05/02/24\t({CARTE})\t-4,00\t4970 1234 XXXX 5678\t\r"
                         "ECCB\t" + old59 + "\tRECENT\t-6,00\t[4970123412345678]\t\r"
                         "NOTE\tkept\tas is\r"
                         "OPER\t07/02/24\tCHEQUE 1234567 BOULANGER\t-7,00\t\tCOMPLEMENT\r");
    fTel->ReadList(Fill(stream, rewritten));
    for (const QLMInternetDataItem& item : fTel->GetLines()) {
        if (std::string(CPPStringView(item.label)) == "{CARTE}") {
            EXPECT_TRUE(item.noMatch && !item.markedAdded);
        }
    }
}

TEST_F(QLMCompteTelListTest, BrokenLinesEndTheReadingAndCancelTheRewrite)
{
    CPHandleStream stream;
    // The second record stops after its label. A is read, B ends the reading and C behind it is
    // not reached, hence one line.
    const std::string file = "OPER\t02/02/24\tA\t-1,00\t\t\rOPER\t03/02/24\tB\r" "OPER\t04/02/24\tC\t-1,00\t\t\r";
    fTel->ReadList(Fill(stream, file));
    EXPECT_EQ(fTel->GetLines().size(), 1u);
    std::string out = "unchanged";
    EXPECT_FALSE(fTel->RewriteList(stream, out));
    EXPECT_EQ(out, "unchanged");
    // Swapped amounts are written by the rewrite.
    fTel->ReadList(Fill(stream, "OPER\t02/02/24\tA\t-1,00\t\t\r"));
    // The shown lines are built before the swap, which is given an empty list here and still turns
    // -1,00 into 1,00: naming no index does not mean that there is nothing to do.
    fTel->BuildShownLines();
    fTel->SwapDebitsAndCredits({});
    ASSERT_TRUE(fTel->RewriteList(stream, out));
    EXPECT_EQ(out, "OPER\t02/02/24\tA\t1,00\t\t\r");
}

TEST(QLMEqualCardNumbers, MaskedComparison)
{
    // Spaces don't count, X and * stand for any digit at their place, and what is left must have
    // the same length: 16 digits against 15 are different, and so are two numbers that end in 8
    // and 9 outside the mask.
    const struct {
        const char *a, *b;
        bool equal;
    } cases[] = {
        {"4970 1234 XXXX 5678", "4970123412345678", true},
        {"4970 1234 5678 9012", "4970123456789012", true},
        {"4970 1234 XXXX 5678", "4970123412345679", false},
        {"4970123412345678", "497012341234567", false},
        {"****1234", "99991234", true},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLMEqualCardNumbers(CPPString(c.a), CPPString(c.b)), c.equal) << c.a << " / " << c.b;
}

TEST_F(QLMCompteTelListTest, CardLinesAreKeptUnique)
{
    AddCard("Visa", "4970123412345678");
    CPHandleStream stream;
    fTel->ReadList(Fill(stream, "ECCB\t05/02/24\tRESTAURANT\t-4,00\t4970123412345678\t\r"
                                "ECCB\t06/02/24\tGARAGE\t-9,00\t4970123412345678\t\r"));
    QLMInternetDataItem item;
    item.kind = kQLMCardLine;
    CPPStringToDate(CPPString("05/02/24"), item.date, false);
    item.label.Assign("RESTAURANT");
    CPSetPString(item.reference, "4970 1234 XXXX 5678");
    // The comma expression sets the amount before the item is passed. Against the stored -4,00 the
    // sign makes no difference, so 4.0 is a known line, while one cent more makes a new one. The
    // masked number still matches the full one.
    for (const auto& [amount, isNew] : {std::pair{-4.0, false}, std::pair{4.0, false}, std::pair{-4.01, true}})
        EXPECT_EQ(fTel->IsNewCardLine((item.amount = amount, item)), isNew) << amount;
    item.label.Assign("RESTAURANT ");
    item.amount = -4.0;
    EXPECT_TRUE(fTel->IsNewCardLine(item));
    // The outstanding card's lines wait to be marked done at the next reading.
    fTel->DiscardCardLines(nullptr);
    EXPECT_EQ(fTel->GetPendingIds().size(), 2u);
    Str255 number;
    ASSERT_TRUE(fTel->GetOutstandingCardNumber(number));
    EXPECT_EQ(std::string(CPPStringView(number)), "4970123412345678");
}

TEST_F(QLMCompteTelListTest, ShownLinesFollowTheMode)
{
    AddCard("Visa", "4970123412345678");
    AddCard("Amex", "3700000000000000");
    CPHandleStream stream;
    // Out of the outstanding mode only the OPER line is shown. Consulting replaces it by the line
    // of the Visa, the first card added, and by D, which names no card; C belongs to the other
    // card and stays out.
    fTel->ReadList(Fill(stream, "OPER\t02/02/24\tA\t-1,00\t\t\r"
                                "ECCB\t03/02/24\tB\t-2,00\t4970123412345678\t\r"
                                "ECCB\t04/02/24\tC\t-3,00\t3700000000000000\t\r"
                                "ECCB\t05/02/24\tD\t-4,00\t\t\r"));
    fTel->BuildShownLines();
    ASSERT_EQ(fTel->CountShownLines(), 1);
    fTel->SetOutstanding(QLMCompteTelBase::Outstanding::kConsulting);
    fTel->BuildShownLines();
    std::vector<std::string> shown;
    for (const auto& item : fTel->GetShownLines())
        shown.emplace_back(CPPStringView(item.label));
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "D"}));
}

} // namespace

namespace {

class QLMCompteTelScriptTest : public QLMStatementImportTest {};

TEST_F(QLMCompteTelScriptTest, ScriptItemsBecomeLines)
{
    AddCard("Visa", "4970123412345678");
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(1, 2, 2024)); });
    std::ofstream(ListPath(), std::ios::binary) << "OPER\t02/01/24\tANCIENNE\t-1,00\t\t\r";
    auto item = [](uint8_t kind, int day, const char* label, double amount, const char* piece = "") {
        CPComptaReleveItem i;
        i.kind = kind;
        i.date = CPMakeDate(int16_t(day), 2, 2024);
        CPSetPString(i.label, label);
        i.amount = amount;
        CPSetPString(i.pieceNumber, piece);
        return i;
    };
    // DEJA VU falls on the import date itself, 1 February, and is left out. The piece number
    // 12345678 is cut to its first seven characters, and the second RESTAURANT is dropped because
    // it differs from the first in sign alone.
    fTel->ImportScriptLines(fList, {item(1, 3, "", 512.5), item(2, 1, "DEJA VU", -2), item(2, 4, "CHQ", -30, "12345678"),
                                    item(3, 5, "RESTAURANT", -20), item(3, 5, "RESTAURANT", 20)});
    EXPECT_EQ(ListBytes(), "OPER\t02/01/24\tANCIENNE\t-1,00\t\t\r"
                           "SOLD\t03/02/24\t512,50\r"
                           "OPER\t04/02/24\tCHQ\t-30,00\t1234567\t\r"
                           "ECCB\t05/02/24\tRESTAURANT\t-20,00\t4970123412345678\t\r");
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), 512.5);
    // The import date moves to 4 February, the day of the last account line; the card line of the
    // 5th doesn't push it further.
    EXPECT_EQ(CPCompareDates(Prefs().Get(QLMCompteInternetPrefs::importDate), CPMakeDate(4, 2, 2024), false), 0);
    EXPECT_EQ(fTel->CountShownLines(), 2);
}

} // namespace

}  // namespace file_qlm_compte_tel_list_test
