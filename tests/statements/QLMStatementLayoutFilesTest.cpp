// Statement files of every layout, with their exact bytes, imported through
// the dispatcher: each is recognised by the layout its .expected file names
// and leaves in the list the lines, the bank balance and the last imported
// date written there.
#include "core/CPUnicode.h"
#include "tests/statements/QLMStatementImportFixture.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct Expected {
    std::string file; // the statement's name in the account's folder
    int layout = -1;
    std::vector<std::pair<std::string, std::string>> cards;
    std::vector<std::string> lines;
    std::string balance = "balance none";
    std::string importDate;
};

Expected ReadExpected(const std::string& statement)
{
    Expected e;
    e.file = statement;
    std::ifstream in(QLMLayoutFilesFolder() / fs::path(statement).replace_extension(".expected"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "file") {
            words >> e.file;
        } else if (word == "layout") {
            words >> e.layout;
        } else if (word == "card") {
            std::string card, number;
            words >> card >> number;
            e.cards.emplace_back(card, number);
        } else if (word == "balance") {
            e.balance = line;
        } else if (word == "importdate") {
            e.importDate = line;
        } else if (word == "OPER" || word == "ECCB") {
            e.lines.push_back(line);
        }
    }
    return e;
}

std::string DateText(CPDate date)
{
    Str255 text;
    CPDateToPString(date, text);
    return std::string(CPPStringView(text));
}

class QLMStatementLayoutFilesTest : public QLMStatementImportTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string Balance() const
    {
        const QLMCompteInternetPrefs prefs = Prefs();
        const CPDate date = prefs.Get(QLMCompteInternetPrefs::date);
        if (date == 0)
            return "balance none";
        Str255 amount;
        CPNumberToPString(amount, 2, false, prefs.Get(QLMCompteInternetPrefs::solde));
        const bool today = CPCompareDates(date, CPGetCurrentDate(), false) == 0;
        return "balance " + std::string(CPPStringView(amount)) + " " + (today ? "today" : DateText(date));
    }
};

TEST_P(QLMStatementLayoutFilesTest, IsReadByItsLayout)
{
    const std::string& statement = GetParam();
    const Expected e = ReadExpected(statement);
    ASSERT_GE(e.layout, 0) << "no layout line";
    fs::copy_file(QLMLayoutFilesFolder() / statement, Path(e.file), fs::copy_options::overwrite_existing);
    for (const auto& [card, number] : e.cards)
        AddCard(card.c_str(), number.c_str());

    EXPECT_EQ(QLMCompteTelBase::RecognisedLayout(Spec(e.file)), e.layout);
    EXPECT_EQ(Import(e.file), e.layout != 0);
    EXPECT_TRUE(alerts.shown.empty()) << (alerts.shown.empty() ? "" : alerts.shown[0]);

    std::vector<std::string> lines;
    for (const std::string& line : Lines())
        lines.push_back(CPMacRomanBytesToUTF8(line));
    std::vector<std::string> wanted = e.lines;
    std::sort(lines.begin(), lines.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(lines, wanted);
    EXPECT_EQ(Balance(), e.balance);
    if (!e.importDate.empty()) {
        EXPECT_EQ("importdate " + DateText(Prefs().Get(QLMCompteInternetPrefs::importDate)), e.importDate);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, QLMStatementLayoutFilesTest, ::testing::ValuesIn(QLMLayoutFiles()), QLMTestNameOf);

} // namespace
