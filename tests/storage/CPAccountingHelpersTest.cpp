/*
 * Checks the accounting helpers against small tables, hand-worked sums and, for the IBAN and Luhn
 * tests, the answers of python3-stdnum run through a shell. Two local functions serve the tests:
 * one turns a std::string into a Pascal string held by the caller's buffer, the other returns the
 * lines a Python program prints. The loan tests also feed one helper's result into its inverse.
 * The tests share no data, but the last one changes the process's PATH and has to put it back.
 */
#include "core/CPArray_T.h"
#include "core/CPPString.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPLoan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

ConstStringPtr P(Str255& buffer, const std::string& text) { return CPSetPString(buffer, text); }

// Runs a python3-stdnum one-liner over the arguments; its output lines.
std::vector<std::string> Stdnum(const std::string& program, const std::vector<std::string>& args)
{
    // The program sits between single quotes in the shell command, so it must contain none; a
    // newline passes through unchanged, which the Luhn loop relies on.
    std::string command = "/usr/bin/python3 -c '" + program + "'";
    for (const auto& a : args)
        command += " " + a; // digits and letters only
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed start gives an empty list, which the callers see as a mismatch with the lines they
    // expect.
    if (pipe == nullptr)
        return lines;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        lines.emplace_back(std::string(line).substr(0, std::string(line).find('\n')));
    pclose(pipe);
    return lines;
}

TEST(AccountingHelpers, AccountClassesFollowTheChartOfAccounts)
{
    // Class 0 means none applies. Some numbers need one more digit to get a class: 411 gives 0 but
    // 4111 gives 5, and 445 gives 0 but 4456 gives 4.
    const struct {
        const char* number;
        int16_t expected;
    } cases[] = {{"6", 0}, {"60", 1}, {"706", 2}, {"21", 3}, {"411", 0}, {"4111", 5},
                 {"4456", 4}, {"445", 0}, {"4011", 6}, {"512", 0}, {"", 0}};
    Str255 b;
    for (const auto& c : cases)
        EXPECT_EQ(CPGetAccountClass(P(b, c.number)), c.expected) << c.number;
}

TEST(AccountingHelpers, AccountNumbersCompareWithoutBlanksAndLeadingZeros)
{
    // Both texts are alive in the same call, so each needs its own buffer.
    Str255 a, b;
    EXPECT_TRUE(CPSameAccountNumber(P(a, " 00123 "), P(b, "123")));
    EXPECT_TRUE(CPSameAccountNumber(P(a, "000"), P(b, "")));
    // Letter case is ignored as well as the leading zero.
    EXPECT_TRUE(CPSameAccountNumber(P(a, "0512a"), P(b, "512A")));
    // Zeros at the end do count: 1230 is not 123.
    EXPECT_FALSE(CPSameAccountNumber(P(a, "1230"), P(b, "123")));
}

TEST(AccountingHelpers, RIBChecks)
{
    // The IBAN of the first RIB confirms the fixture is a real one.
    EXPECT_EQ(Stdnum("import sys; from stdnum import iban; print(iban.is_valid(sys.argv[1]))",
                     {"FR7630006000011234567890189"}),
              std::vector<std::string>{"True"});
    // The message is compared for refused rows only. Without blanks a RIB has 23 characters: 5 for
    // the bank, 5 for the branch, 11 for the account and 2 for the key.
    const struct {
        const char* rib;
        bool valid;
        int16_t message;
    } cases[] = {
        {"30006 00001 12345678901 89", true, 0},
        {"30006000011234567890189", true, 0},
        {"20041 01005 0500013M026 06", true, 0},  // letters count as digits
        {"20041 01005 0500013m026 06", true, 0},
        {"30006 00001 12345678901 88", false, 7},
        {"3000600001123456789018", false, 5},     // 22 characters
        {"30006 00001 1234567890! 89", false, 4},
        {"30006 00001 12345678901 8A", false, 4}, // the key is digits
    };
    Str255 b;
    for (const auto& c : cases) {
        // Reset for each case, so that a message left by the previous one cannot satisfy the
        // checks.
        int16_t list = 0, index = 0;
        EXPECT_EQ(CPCheckRIB(P(b, c.rib), list, index), c.valid) << c.rib;
        if (!c.valid) {
            EXPECT_EQ(list, 275) << c.rib;
            EXPECT_EQ(index, c.message) << c.rib;
        }
    }
    // Parts are left-padded with zeros; a key of three characters is refused.
    Str255 bank, branch, account, key;
    int16_t list = 0, index = 0;
    // Branch "1" becomes "00001", which gives the first RIB of the table again.
    EXPECT_TRUE(CPCheckRIBParts(P(bank, "30006"), P(branch, "1"), P(account, "12345678901"), P(key, "89"), list, index));
    EXPECT_FALSE(CPCheckRIBParts(P(bank, "30006"), P(branch, "1"), P(account, "12345678901"), P(key, "089"), list, index));
    EXPECT_EQ(index, 6);
}

TEST(AccountingHelpers, CardNumbersAgreeWithLuhn)
{
    // Plain digits only, as they go unquoted on the command line. Many come in pairs differing in
    // the last digit: 378282246310005 has a Luhn sum of 60 and passes, while the same number
    // ending in 6 gives 61 and fails.
    const std::vector<std::string> numbers = {
        "526018159083010",  "526018159083013",  "661318609139098",  "661318609139091",  "960308246281948",
        "821993518190932",  "821993518190935",  "7865797543231948", "7865797543231941", "8757491186252762",
        "8757491186252765", "0189555979711476", "1049746507529179", "1049746507529172", "4970101234567899",
        "4970101234567890", "0000000000000000", "378282246310005",  "378282246310006",  "4111111111111111",
    };
    const std::vector<std::string> expected =
        Stdnum("import sys; from stdnum import luhn\nfor n in sys.argv[1:]: print(luhn.is_valid(n))", numbers);
    // Fatal, because the loop indexes both lists together and a short answer from Python would be
    // read past its end.
    ASSERT_EQ(expected.size(), numbers.size());
    Str255 b;
    for (size_t i = 0; i < numbers.size(); ++i) {
        int16_t list = 0, index = 0;
        const bool valid = CPCheckCardNumber(P(b, numbers[i]), list, index);
        EXPECT_EQ(valid ? "True" : "False", expected[i]) << numbers[i];
        if (!valid) {
            EXPECT_EQ(index, 3) << numbers[i];
        }
    }
    int16_t list = 0, index = 0;
    EXPECT_TRUE(CPCheckCardNumber(P(b, "4111 1111 1111 1111"), list, index));
    EXPECT_FALSE(CPCheckCardNumber(P(b, "4111-1111-1111-1111"), list, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(CPCheckCardNumber(P(b, ""), list, index));
    EXPECT_EQ(index, 2);
}

TEST(AccountingHelpers, EuroFixedRates)
{
    const struct {
        const char code[5];
        double rate;
    } cases[] = {{"ATS ", 13.7603}, {"BEF ", 40.3399}, {"LUF ", 40.3399}, {"DEM ", 1.95583},
                 {"ESP ", 166.386}, {"FIM ", 5.94573}, {"FRF ", 6.55957}, {"GRD ", 340.75},
                 {"IEP ", 0.787564}, {"ITL ", 1936.27}, {"NLG ", 2.20371}, {"PTE ", 200.482}};
    for (const auto& c : cases) {
        double rate = 0;
        EXPECT_TRUE(CPGetEuroFixedRate(CPFourCC(c.code), rate)) << c.code;
        // Exact equality holds because the rate is a fixed constant, not a computed value.
        EXPECT_EQ(rate, c.rate) << c.code;
    }
    // The -1 shows that a code without a fixed rate leaves the caller's value untouched.
    double rate = -1;
    EXPECT_FALSE(CPGetEuroFixedRate(CPFourCC("EUR "), rate));
    EXPECT_EQ(rate, -1);
}

TEST(AccountingHelpers, LoanTotals)
{
    // Mode 2 pays interest only and the capital at the end: 1000 at 0.12 a year costs 10 a month,
    // so 12 payments and the capital make 1120. Insurance of kind 3 is an amount per payment (100
    // + 5 = 105), while kind 1 is a yearly rate on the capital (1000 * 0.012 / 12 = 1).
    const struct {
        int32_t mode, n, kind;
        double capital, rate, insurance;
        double payment, total, interest, insuranceTotal;
    } cases[] = {
        {1, 12, 0, 1200, 0, 0, 100, 1200, 0, 0},
        {2, 12, 0, 1000, 0.12, 0, 10, 1120, 120, 0},
        {1, 12, 3, 1200, 0, 5, 105, 1260, 0, 60},
        {1, 12, 2, 1200, 0, 0, 100, 1200, 0, 0}, // no insurance share: no 0 / 0
        {2, 12, 1, 1000, 0.12, 0.012, 11, 1132, 120, 12},
        {1, 0, 0, 500, 0.05, 0, 500, 500, 0, 0},
        {1, 12, 0, 0, 0.05, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 exposes an output that was never written, even where 0 is expected.
        double P = -1, T = -1, I = -1, Q = -1;
        ASSERT_TRUE(CPLoanTotals(c.mode, c.n, c.kind, P, T, I, c.capital, c.rate, c.insurance, Q));
        EXPECT_NEAR(P, c.payment, 1e-9);
        EXPECT_NEAR(T, c.total, 1e-9);
        EXPECT_NEAR(I, c.interest, 1e-9);
        EXPECT_NEAR(Q, c.insuranceTotal, 1e-9);
    }
    double P = 0, T = 0, I = 0, Q = 0;
    EXPECT_FALSE(CPLoanTotals(3, 12, 0, P, T, I, 1000, 0.05, 0, Q));
    // A rate of 0 is accepted in the table above, but one this small is refused.
    EXPECT_FALSE(CPLoanTotals(1, 12, 0, P, T, I, 1000, 0.0001, 0, Q));
}

TEST(AccountingHelpers, LoanInversesFindTheirInputsBack)
{
    double P = 0, T = 0, I = 0, Q = 0;
    ASSERT_TRUE(CPLoanTotals(1, 120, 1, P, T, I, 100000, 0.04, 0.003, Q));
    double capital = 0, T2 = 0, I2 = 0, Q2 = 0;
    // Takes the payment P just computed, with the same term and rates, and must return to the
    // capital of 100000.
    ASSERT_TRUE(CPLoanCapitalFromPayment(1, 120, 1, capital, T2, I2, P, 0.04, 0.003, Q2));
    EXPECT_NEAR(capital, 100000, 1e-6);
    EXPECT_NEAR(T2, T, 1e-6);
    EXPECT_NEAR(Q2, Q, 1e-6);

    double rate = 0;
    ASSERT_TRUE(CPLoanTotals(1, 120, 0, P, T, I, 100000, 0.04, 0, Q));
    // The search starts from the total repaid, not the payment. Insurance is 0 here, so T holds
    // only capital and interest.
    ASSERT_TRUE(CPLoanFindRate(1, 120, rate, 100000, T));
    EXPECT_NEAR(rate, 0.04, 0.0001);

    int32_t n = 0;
    ASSERT_TRUE(CPLoanFindDuration(1, 0, n, P, T, I, 1200, 0, 100, 0, Q));
    EXPECT_EQ(n, 12);
    // One month's interest is 100000 * 0.05 / 12, about 417, against a payment of 10.
    EXPECT_FALSE(CPLoanFindDuration(2, 0, n, P, T, I, 100000, 0.05, 10, 0, Q)); // interest alone exceeds it
}

TEST(AccountingHelpers, LoanSchedule)
{
    CPArray_T<CPLoanScheduleRow> rows;
    // This leftover row proves that the schedule empties the array first: a term of 0 succeeds
    // with no rows.
    rows.AddItem(CPLoanScheduleRow());
    ASSERT_TRUE(CPLoanSchedule(11, 2024, 0, rows, 1000, 0.05));
    EXPECT_EQ(rows.GetCount(), 0u);

    // Three months from November 2024 cross the year's end and finish in January 2025. The first
    // interest is 1200 * 0.12 / 12 = 12.
    ASSERT_TRUE(CPLoanSchedule(11, 2024, 3, rows, 1200, 0.12));
    ASSERT_EQ(rows.GetCount(), 3u);
    CPLoanScheduleRow first, last;
    // Items are numbered from 1, so the last of three is 3.
    rows.GetItem(1, first);
    rows.GetItem(3, last);
    EXPECT_EQ(first.month, 11);
    EXPECT_EQ(last.month, 1);
    EXPECT_EQ(last.year, 2025);
    EXPECT_NEAR(first.interest, 12, 1e-9);
    EXPECT_NEAR(last.remaining, 0, 1e-6);
    EXPECT_NEAR(last.repaidSoFar, 1200, 1e-6);
}

TEST(AccountingHelpers, PurchaseCosts)
{
    double total = -1, percentage = -1;
    // With a price of 0 the percentage must come out as 0 rather than a division by zero, and the
    // outputs not wanted may be null.
    CPPropertyPurchaseCosts(1, 0, false, &total, &percentage, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(total, 1150 + 15);
    EXPECT_EQ(percentage, 0);

    double taxes = 0, security = 0, emoluments = 0, fixed = 0, agency = 0;
    CPPropertyPurchaseCosts(1, 4, true, &total, &percentage, &taxes, 100000, &security, &emoluments, &fixed, &agency);
    // The widths of the four bands, 6500, 10500, 13000 and 70000, add up to the price of 100000.
    const double scale = 0.04784 * 6500 + 0.019734 * 10500 + 0.013156 * 13000 + 0.013156 * 70000;
    EXPECT_NEAR(emoluments, scale * 1.25, 1e-9);
    EXPECT_NEAR(taxes, 5090, 1e-9);
    EXPECT_NEAR(security, 100, 1e-9);
    EXPECT_EQ(fixed, 1201.75);
    EXPECT_NEAR(agency, 2000, 1e-9);
    // As a percentage of the price: total / 100000 * 100.
    EXPECT_NEAR(percentage, total / 1000, 1e-9);
}

TEST(AccountingHelpers, CalculatorIsFoundOnThePath)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qlm-calc-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const char* saved = std::getenv("PATH");
    // Copied before PATH changes, since setenv may invalidate the pointer getenv returned.
    const std::string previous = saved ? saved : "";
    // PATH now names only this empty folder, so a calculator installed on the machine cannot be
    // found.
    setenv("PATH", folder.c_str(), 1);
    EXPECT_FALSE(CPLaunchCalculator());

    const auto marker = folder / "started";
    {
        // The inner block closes the script before it is launched; Linux refuses to execute a file
        // still open for writing.
        std::ofstream script(folder / "xcalc");
        // Uses nothing but shell built-ins, because PATH leads to no other command.
        script << "#!/bin/sh\n: > '" << marker.string() << "'\n";
    }
    std::filesystem::permissions(folder / "xcalc", std::filesystem::perms::owner_all);
    EXPECT_TRUE(CPLaunchCalculator());
    // The script runs in its own process, so its marker may appear after the call returns; wait up
    // to 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    setenv("PATH", previous.c_str(), 1);
    std::filesystem::remove_all(folder);
}

}
