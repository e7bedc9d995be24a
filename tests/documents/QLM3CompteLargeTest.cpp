// A large account file: 30,000 operations, one in ten split in two, created,
// closed and reopened intact, and read again by the independent reader of
// tools/ written from the record tables alone.
#include "tests/core/CPRunCommand.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <cstdio>
#include <set>

namespace {

// The reader's JSON value of one key (numbers and lists as text).
std::string JsonValue(const std::string& json, const std::string& key)
{
    // The search takes in both quotes, the colon and one space, so a key matches whole: asking for
    // "Ids" finds nothing in "distinctIds". A missing key gives an empty string, which then fails
    // the comparison with the expected number.
    const std::string tag = "\"" + key + "\": ";
    const size_t at = json.find(tag);
    if (at == std::string::npos)
        return {};
    const size_t start = at + tag.size();
    // A list keeps its commas by running through the closing bracket, as in "[1, 2, 3]"; a plain
    // number stops before the comma or brace that follows it.
    const size_t end = json[start] == '[' ? json.find(']', start) + 1 : json.find_first_of(",}", start);
    return json.substr(start, end - start);
}

std::string RunReader(const std::filesystem::path& file)
{
    const std::string command = "python3 \"" QLM_TEST_SOURCE_DIR "/../../tools/read-account-file.py\" \"" +
                                file.string() + "\"";
    return CPRunCommand(command);
}

TEST_F(QLM3CompteTest, ThirtyThousandOperationsComeBackIntactAndTheReaderAgrees)
{
    // Every tenth operation is split, so 3,000 splits add 6,000 sub-operations, and the file holds
    // 36,000 slots in all.
    constexpr int kCount = 30000;
    MontantSet expected;
    int splits = 0;
    {
        auto compte = Open(true);
        for (int i = 0; i < kCount; ++i) {
            // Amounts run from -50.25 to 48.75 in whole steps. Quarters and their halves are exact
            // in binary, so two parts of -25.125 give back -50.25 without rounding.
            const double amount = double(i % 100) - 50.25;
            // The status cycles through 0, 1 and 2, and the same value picks which of the three
            // expected sums takes the amount.
            const uint8_t status = uint8_t(i % 3);
            const std::string label = "Op " + std::to_string(i);
            Operation op = MakeOp(label.c_str(), amount, status, Day(1, 1, 2020) + CPDate(i) * 3600);
            uint32_t position = 0;
            compte->AddOperation(op, position, false);
            (status == 0 ? expected.prevu : status == 1 ? expected.engage : expected.pointe) += amount;
            if (i % 10 == 0) {
                for (int part = 0; part < 2; ++part) {
                    SousOperation s = MakeSousOp(op, amount / 2);
                    uint32_t sp = 0;
                    compte->AddSousOperation(position, s, sp);
                }
                ++splits;
            }
        }
    }
    // The reader runs between the closing and the reopening: it sees the bytes as the first
    // closing left them, before a second opening could touch them.
    const std::string json = RunReader(Path());
    ASSERT_FALSE(json.empty()) << "the reader gave nothing";

    auto compte = Open(false);
    EXPECT_EQ(Totaux(*compte).reads, 1);
    ASSERT_EQ(compte->GetOperationCount(), kCount);
    MontantSet total;
    compte->GetSoldes(total);
    EXPECT_NEAR(total.prevu, expected.prevu, 1e-6);
    EXPECT_NEAR(total.engage, expected.engage, 1e-6);
    EXPECT_NEAR(total.pointe, expected.pointe, 1e-6);
    // An insertion that fails means an id was given twice; the reader's own count of distinct ids
    // is checked against the same total below.
    std::set<int32_t> ids;
    int index = 0;
    int subs = 0;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte->GetFirstOperation(op, position); more; more = compte->GetNextOperation(op, position)) {
        // The label carries the creation index, so this also proves that the walk follows creation
        // order. It stops the test at the first mismatch, since one shift would make every later
        // label fail.
        ASSERT_EQ(std::string(op.TextView(Operation::libelle)), "Op " + std::to_string(index));
        EXPECT_TRUE(ids.insert(IdOf(op)).second);
        if (index % 10 == 0) {
            EXPECT_EQ(op.Get(Operation::sousOpsNbr), 2);
            EXPECT_DOUBLE_EQ(op.Get(Operation::montantSousOp), op.Get(Operation::montant));
            subs += 2;
        }
        ++index;
    }
    // Without this count, a walk that ended early would pass, as the loop only checks what it
    // visits.
    EXPECT_EQ(index, kCount);

    // The reader, from the tables alone, sees the same account.
    EXPECT_EQ(JsonValue(json, "operations"), std::to_string(kCount));
    EXPECT_EQ(JsonValue(json, "nbOfOperations"), std::to_string(kCount));
    EXPECT_EQ(JsonValue(json, "distinctIds"), std::to_string(kCount));
    EXPECT_EQ(JsonValue(json, "distinctLowIds"), std::to_string(kCount));
    EXPECT_EQ(JsonValue(json, "sousOperationCount"), std::to_string(subs));
    EXPECT_EQ(JsonValue(json, "slots"), std::to_string(kCount + 2 * splits));
    EXPECT_EQ(JsonValue(json, "autoIncrement"), std::to_string(compte->GetInfos().Get(CompteInfos::autoIncrement)));
    // The type-4 header and the totals' stream, nothing after.
    EXPECT_EQ(JsonValue(json, "trailer"), std::to_string(18 + QLMEmptyTotalsStream().size()));
    double sums[3] = {};
    // The three sums come in the order prevu, engage, pointe. Fewer than three numbers parsed ends
    // the test here and shows the start of the reader's output.
    ASSERT_EQ(std::sscanf(JsonValue(json, "sums").c_str(), "[%lf, %lf, %lf]", &sums[0], &sums[1], &sums[2]), 3) << json.substr(0, 400);
    EXPECT_NEAR(sums[0], expected.prevu, 1e-6);
    EXPECT_NEAR(sums[1], expected.engage, 1e-6);
    EXPECT_NEAR(sums[2], expected.pointe, 1e-6);
}

} // namespace
