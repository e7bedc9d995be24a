// The QIF reader: the detector and its pre-scan (mode, charset, month-first
// dates), the headers and account types, the amount parsers, transactions
// in the three modes, opening balances, splits, addresses and tabs.
#include "account/QLMQIFReader.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace file_qlmqif_reader_test {

namespace {

// Fixes the separators to the French ones, so the amounts parsed don't depend on the machine's
// settings, and counts the beeps that refused amounts cause.
class FrenchPlatform : public CPPlatformServices {
public:
    std::string DecimalSeparator() override { return ","; }
    std::string GroupingSeparator() override { return " "; }
    void Beep() override { ++beeps; }
    int beeps = 0;
};

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Detect puts a text in the streams and reports what the detector found; First goes on to read one
// transaction from the same stream with those findings. The stream then stays where First stopped,
// which lets a test build a second reader on *fText and read what follows.
class QIFReaderTest : public ::testing::Test {
protected:
    QIFReaderTest()
    {
        auto platform = std::make_unique<FrenchPlatform>();
        // The pointer is taken before the platform is moved away, as the tests still need its beep
        // count.
        fPlatform = platform.get();
        CPSetPlatformServices(std::move(platform));
    }
    ~QIFReaderTest() override { CPSetPlatformServices(nullptr); }

    // Replaces both streams, so a reader built on the former *fText must not be used after another
    // call.
    CPTabCrStream& Over(const std::string& bytes)
    {
        fMemory = std::make_unique<CPHandleStream>();
        uint32_t n = uint32_t(bytes.size());
        fMemory->Write(bytes.data(), n);
        // Writing leaves the marker at the end; without going back to 0 the text stream would have
        // nothing to read.
        fMemory->SetMarker(0, kCPFromStart);
        fText = std::make_unique<CPTabCrStream>(*fMemory);
        return *fText;
    }
    struct Detected {
        bool qif = false;
        int16_t type = 0;
        uint8_t mode = 1, charset = 1;
        bool swap = false, investment = false;
    };
    Detected Detect(const std::string& bytes)
    {
        Detected d;
        d.qif = QLMQIFReader::Detect(Over(bytes), &d.type, &d.mode, &d.charset, &d.swap, &d.investment);
        return d;
    }
    // The first transaction after the header line, read with the detected options.
    QLMQIFTransaction First(const std::string& bytes, bool* split = nullptr, bool* opening = nullptr)
    {
        const Detected d = Detect(bytes);
        // No new call to Over is needed: Detect leaves the stream at its start, so ReadHeader
        // meets the header line again.
        QLMQIFReader reader(*fText, d.mode, d.charset, d.swap);
        Str255 rest;
        reader.ReadHeader(rest);
        QLMQIFTransaction t;
        bool s = false, o = false;
        // What ReadHeader left in rest is the account type's name, which decides how the
        // transaction's lines are read, as an investment or not.
        EXPECT_TRUE(reader.ReadTransaction(QLMQIFReader::AccountTypeFromName(rest), t, s, o));
        if (split)
            *split = s;
        if (opening)
            *opening = o;
        return t;
    }

    FrenchPlatform* fPlatform = nullptr;
    std::unique_ptr<CPHandleStream> fMemory;
    std::unique_ptr<CPTabCrStream> fText;
};

TEST_F(QIFReaderTest, TheDetectorWantsABangFirstAndLeavesTheStreamAtItsStart)
{
    EXPECT_TRUE(Detect("!Type:Bank\r^\r").qif);
    // A header further down does not make up for a first line without the bang.
    EXPECT_FALSE(Detect("D01/01/2004\r!Type:Bank\r").qif);
    EXPECT_FALSE(Detect("").qif);
    Detect("!Type:Bank\rD01/02/2004\rT1\r^\r");
    EXPECT_EQ(fText->GetMarker(), 0u);
}

TEST_F(QIFReaderTest, AccountTypesAreReadIgnoringCaseAndAccents)
{
    // French and English names share a type, blanks around a name are ignored, and an unknown name
    // gives 0.
    const struct {
        const char* name;
        int16_t type;
    } cases[] = {{"Bank", 1}, {"bank", 1}, {"Banque", 1}, {" Cash ", 2}, {"CCard", 3}, {"Invst", 4},
                 {"Oth A", 5}, {"Oth L", 6}, {"Cat", 7},   {"Class", 8},  {"Memorized", 9}, {"Security", 10},
                 {"Autre", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QLMQIFReader::AccountTypeFromName(CPPString(c.name)), c.type) << c.name;
    EXPECT_EQ(Detect("!type:bank\rD01/02/2004\rT1\r^\r").type, 1);
}

TEST_F(QIFReaderTest, AmountsTakeTheLastSeparatorWithinFourPlacesAsDecimal)
{
    // The last separator decides, whichever it is: in "-1.234,56" the comma is the decimal one and
    // the point is dropped. "1,234" has a single separator with three digits after it, so it reads
    // as 1.234 and not as a thousand. A separator at the very end, as in "12.", adds nothing.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"1,234.56", 1234.56}, {"-1.234,56", -1234.56}, {"12", 12}, {"1 234,56", 1234.56},
                 {"1,234", 1.234},      {"12.", 12},             {"-12,50", -12.5}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_TRUE(QLMQIFParseAmount(CPPString(c.text), v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // A letter anywhere, or nothing at all, is no number: never 80 read from 8x0.00.
    double v = 0;
    for (const char* refused : {"abc", "-8x0.00", "12,3x", "1x,234.56", "", " "})
        EXPECT_FALSE(QLMQIFParseAmount(CPPString(refused), v)) << refused;
    // One beep for each of the six refused texts; the seven amounts accepted above made none.
    EXPECT_EQ(fPlatform->beeps, 6);
    // A quantity's separator is never its last character.
    EXPECT_TRUE(QLMQIFParseQuantity(CPPString("10"), v));
    EXPECT_DOUBLE_EQ(v, 10);
    EXPECT_TRUE(QLMQIFParseQuantity(CPPString("2,5"), v));
    EXPECT_DOUBLE_EQ(v, 2.5);
}

TEST_F(QIFReaderTest, ThePreScanFindsWherePayeeLabelAndNumberGo)
{
    // No payee, a payment word as memo: the label is in the number line.
    const std::string three = "!Type:Bank\rD01/15/2004\rT-12,50\rMCarte\rNRESTAURANT\r^\r";
    EXPECT_EQ(Detect(three).mode, QLMQIFReader::kModeLabelInNumber);
    // 15 cannot be a month, so 01/15/2004 must be month first.
    EXPECT_TRUE(Detect(three).swap);
    QLMQIFTransaction t = First(three);
    EXPECT_EQ(Text(t.label), "RESTAURANT");
    // The number line's text has moved to the label and is not kept in both places.
    EXPECT_EQ(Text(t.number), "");
    // A payment word as number, an empty memo: the label is the payee.
    const std::string four = "!Type:Bank\rD15/01/2004\rT-1\rNCh\xE8que\rPEDF\rM\r^\r";
    EXPECT_EQ(Detect(four).mode, QLMQIFReader::kModeLabelInPayee);
    t = First(four);
    EXPECT_EQ(Text(t.label), "EDF");
    EXPECT_EQ(Text(t.payee), "");
    // Otherwise the standard places.
    t = First("!Type:Bank\rD15/01/2004\rT-1\rN123\rPEDF\rMFacture\r^\r");
    EXPECT_EQ(Text(t.payee), "EDF");
    EXPECT_EQ(Text(t.label), "Facture");
    EXPECT_EQ(Text(t.number), "123");
}

TEST_F(QIFReaderTest, DatesAreSwappedOnlyWhenAsked)
{
    // Read day first, 12/25'04 has a month 25, and the reader throws instead of returning a wrong
    // date.
    Over("D12/25'04\r^\r");
    QLMQIFReader plain(*fText, 1, 1, false);
    QLMQIFTransaction t;
    bool split = false, opening = false;
    EXPECT_THROW(plain.ReadTransaction(1, t, split, opening), CPException);
    // The failed read has already consumed text, so the same line is set up afresh. The second
    // reader takes 12 as the month and '04 as 2004.
    Over("D12/25'04\r^\r");
    QLMQIFReader swapped(*fText, 1, 1, true);
    ASSERT_TRUE(swapped.ReadTransaction(1, t, split, opening));
    EXPECT_EQ(t.date, CPMakeDate(25, 12, 2004));
}

TEST_F(QIFReaderTest, AnOpeningBalanceIsTheClearedMarkBeforeTheOpeningPayee)
{
    // Order matters as well as content: the first two texts have CX before the payee, in English
    // and then in French, while the third has the same lines with CX after it and counts as an
    // ordinary transaction.
    bool opening = false;
    First("!Type:Bank\rD01/01/2004\rT100\rCX\rPOpening Balance\r^\r", nullptr, &opening);
    EXPECT_TRUE(opening);
    First("!Type:Bank\rD01/01/2004\rT100\rCX\rPSolde initial\r^\r", nullptr, &opening);
    EXPECT_TRUE(opening);
    First("!Type:Bank\rD01/01/2004\rT100\rPOpening Balance\rCX\r^\r", nullptr, &opening);
    EXPECT_FALSE(opening);
}

TEST_F(QIFReaderTest, SplitsEndAtARepeatedTagOrAtTheCaret)
{
    bool split = false;
    First("!Type:Bank\rD01/01/2004\rT-15\rSFood\r$-10,00\rSFuel\r$-5,00\r^\r", &split);
    ASSERT_TRUE(split);
    // This reader goes on from where First stopped on the shared stream, at the first split. The
    // second S line ends that split and sets more; the caret ends the next one and clears it.
    QLMQIFReader reader(*fText, 1, 1, false);
    QLMQIFSplit s;
    bool more = false;
    ASSERT_TRUE(reader.ReadSplit(s, more));
    EXPECT_TRUE(more);
    EXPECT_EQ(Text(s.category), "Food");
    EXPECT_DOUBLE_EQ(s.amount, -10);
    // The split is reset before it is used again, so nothing read for Food can pass for Fuel's.
    InitQIFSplit(s);
    ASSERT_TRUE(reader.ReadSplit(s, more));
    EXPECT_FALSE(more);
    EXPECT_EQ(Text(s.category), "Fuel");
    EXPECT_DOUBLE_EQ(s.amount, -5);
}

TEST_F(QIFReaderTest, InAnInvestmentSectionSplitLinesStartNoSplit)
{
    bool split = false;
    const QLMQIFTransaction t = First("!Type:Invst\rD01/01/2004\rNBuy\rYAcme\rI10\rQ10\rT100\r$5\rEmemo\r^\r", &split);
    EXPECT_FALSE(split);
    EXPECT_TRUE(t.investment);
    EXPECT_EQ(t.action, 1);
    EXPECT_EQ(Text(t.security), "Acme");
    EXPECT_DOUBLE_EQ(t.quantity, 10);
    EXPECT_DOUBLE_EQ(t.price, 10);
}

TEST_F(QIFReaderTest, AddressLinesJoinWithOneSpaceUpTo127AndATabStartsALine)
{
    const std::string longLine(120, 'a');
    const QLMQIFTransaction t =
        First("!Type:Bank\rD01/01/2004\rA1 rue Haute\rA75000 Paris\rA" + longLine + "\rT-1\tPEDF\r^\r");
    // Two lines of 11 characters, each followed by a space, take 24 places, so the third line
    // starts at the 25th. Of its 120 letters 103 fit before the limit of 127.
    EXPECT_EQ(Text(t.address).substr(0, 25), "1 rue Haute 75000 Paris a");
    // The first byte of a Pascal string is its length.
    EXPECT_EQ(t.address[0], 127);
    // The tab after T-1 ends that line as a return would, so PEDF is read as the payee and not as
    // part of the amount.
    EXPECT_DOUBLE_EQ(t.amount, -1);
    EXPECT_EQ(Text(t.payee), "EDF");
}

TEST_F(QIFReaderTest, ThePreScanStopsAtTheFirstDecidingTransaction)
{
    // The month-first date and the UTF-8 text come after the transaction that sets mode 3.
    const Detected d =
        Detect("!Type:Bank\rD01/01/2004\rT-1\rMCarte\rNCAFE\r^\rD12/25/2004\rT-2\rPCaf\xC3\xA9\r^\r");
    EXPECT_EQ(d.mode, QLMQIFReader::kModeLabelInNumber);
    EXPECT_FALSE(d.swap);
    EXPECT_EQ(d.charset, QLMQIFReader::kCharsetWindows);
    // Without a deciding transaction the whole file is scanned.
    const Detected all = Detect("!Type:Bank\rD01/01/2004\rT-1\r^\rD12/25/2004\rT-2\rPCaf\xC3\xA9\r^\r");
    EXPECT_TRUE(all.swap);
    EXPECT_EQ(all.charset, QLMQIFReader::kCharsetUTF8);
}

TEST_F(QIFReaderTest, AnAccountBlockGivesItsNameAndBalance)
{
    // The balance has a blank between its thousands and a decimal comma, and must come out as
    // 1500.25.
    Over("!Account\rNCourant\rTBank\r$1 500,25\r^\r");
    QLMQIFReader reader(*fText, 1, 1, false);
    Str255 rest;
    EXPECT_EQ(reader.ReadHeader(rest), 3);
    QLMQIFAccount a;
    ASSERT_TRUE(reader.ReadAccount(a));
    EXPECT_EQ(Text(a.name), "Courant");
    EXPECT_EQ(Text(a.typeText), "Bank");
    EXPECT_TRUE(a.hasBalance);
    EXPECT_DOUBLE_EQ(a.balance, 1500.25);
}

} // namespace

}  // namespace file_qlmqif_reader_test
