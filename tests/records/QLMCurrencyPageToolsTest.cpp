// The currency-page converters over a parsed page and a form session, and
// the date maker's check.
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "records/tools/QLMCurrencyPageTools.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/records/QLMTestFilePanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace {

// A parsed page as an item list: kind, depth and text of each item.
struct WebItem {
    int16_t kind;
    int level;
    std::optional<std::string> text;
};

class TestPage : public QLMWebPage {
public:
    void Parse() override { fMarker = 1; }
    bool FindMarker(int16_t kind, int16_t rank, int16_t scope) override
    {
        const int level = fItems[size_t(fMarker - 1)].level;
        int found = 0;
        for (size_t i = size_t(fMarker); i < fItems.size(); ++i) {
            const WebItem& item = fItems[i];
            if ((scope == kWebSame && item.level < level) || ((scope == kWebSub || scope == kWebAllSub) && item.level <= level))
                break;
            const bool levelOk = scope == kWebAnywhere || scope == kWebAllSub ||
                                 (scope == kWebSame && item.level == level) ||
                                 (scope == kWebSub && item.level == level + 1);
            if (item.kind == kind && levelOk && ++found == rank) {
                fMarker = int32_t(i + 1);
                return true;
            }
        }
        return false;
    }
    int32_t GetMarker() const override { return fMarker; }
    void SetMarker(int32_t marker) override { fMarker = marker; }
    bool GetItemText(int32_t position, std::string& out) override
    {
        const auto& text = fItems[size_t(position - 1)].text;
        if (!text)
            return false;
        out = *text;
        return true;
    }

    std::vector<WebItem> fItems{{kWebPage, 0, {}}};
    int32_t fMarker = 1;
};

// A table at a depth: rows of cells, a cell without text as nullopt.
// rowsBeside: the rows listed at the table's own depth, as some pages parse.
void AddTable(std::vector<WebItem>& items, int level, const std::vector<std::vector<std::optional<std::string>>>& rows,
              bool rowsBeside = false)
{
    items.push_back({kWebTable, level, {}});
    const int rowLevel = rowsBeside ? level : level + 1;
    for (const auto& row : rows) {
        items.push_back({kWebTableRow, rowLevel, {}});
        for (const auto& cell : row)
            items.push_back({kWebTableData, rowLevel + 1, cell});
    }
}

struct TestWeb : QLMWebAccess {
    class Session : public QLMWebSession {
    public:
        explicit Session(TestWeb& web) : fWeb(web) {}
        bool LoadPage(const std::string& url, QLMWebPage& page) override
        {
            fWeb.urls.push_back(url);
            static_cast<TestPage&>(page).fItems = fWeb.first;
            return true;
        }
        std::unique_ptr<QLMWebSession> MakeFormSession(QLMWebPage& page, int32_t marker) override
        {
            fWeb.formAt = marker;
            (void)page;
            return std::make_unique<Session>(fWeb);
        }
        void SetInput(std::string_view name, std::string_view value) override
        {
            fWeb.inputs.push_back("set " + std::string(name) + "=" + std::string(value));
        }
        void AddInput(std::string_view name, std::string_view value) override
        {
            fWeb.inputs.push_back("add " + std::string(name) + "=" + std::string(value));
        }
        void Submit(QLMWebPage& page) override
        {
            if (fWeb.failSubmit)
                throw std::runtime_error("refused");
            static_cast<TestPage&>(page).fItems = fWeb.answer;
        }

    private:
        TestWeb& fWeb;
    };
    std::unique_ptr<QLMWebSession> NewSession() override { return std::make_unique<Session>(*this); }
    std::unique_ptr<QLMWebPage> NewPage() override { return std::make_unique<TestPage>(); }

    std::vector<WebItem> first{{kWebPage, 0, {}}};
    std::vector<WebItem> answer{{kWebPage, 0, {}}};
    bool failSubmit = false;
    int32_t formAt = 0;
    std::vector<std::string> urls, inputs;
};


std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CurrencyTest : ::testing::Test {
    CPTemporaryFolder folder;
    QLMTestFilePanels panel{{folder.Spec("Devises")}};
    TestWeb web;
    std::filesystem::path File() const { return folder.Path() / "Devises"; }
};

TEST_F(CurrencyTest, ConverterPageRowsBecomeCurrencyLines)
{
    web.first.push_back({kWebForm, 1, {}});
    web.first.push_back({kWebForm, 1, {}});
    AddTable(web.answer, 1, {{"menu"}});
    AddTable(web.answer, 1,
             {{"Code", "Devise", "Taux"},
              {"FRF", "Franc", "6,56"},
              {"DEM", std::nullopt, "1,96"}, // a cell without text: left out
              {"USD", "Dollar", "1,07"}});
    WriteCurrencyTableFromConverterPage(web, "127.0.0.1:8080");
    EXPECT_EQ(web.urls, std::vector<std::string>{"http://127.0.0.1:8080/converter/cc_quotes?lang=fr"});
    EXPECT_EQ(web.formAt, 3) << "the second form";
    EXPECT_EQ(web.inputs.front(), "set \"value\"=1");
    EXPECT_NE(std::find(web.inputs.begin(), web.inputs.end(), "add \"Currency\"=DEM"), web.inputs.end());
    EXPECT_EQ(web.inputs.back(), "set \"dest\"=Obtenir la table\"");
    EXPECT_EQ(panel.proposed, (std::vector<std::string>{"HTML", "Devises"}));
    EXPECT_EQ(ReadFile(File()), "Nom\tTaux\tBase\rFranc\t6,56\t1\rDollar\t1,07\t1\r");
}

TEST_F(CurrencyTest, ConverterStopsWithoutAFileOnAFailedSubmitOrACancel)
{
    web.first.push_back({kWebForm, 1, {}});
    web.first.push_back({kWebForm, 1, {}});
    web.failSubmit = true;
    WriteCurrencyTableFromConverterPage(web, "127.0.0.1");
    EXPECT_FALSE(std::filesystem::exists(File()));
    web.failSubmit = false;
    panel.cancelAt = int(panel.asked.size()) + 1;
    WriteCurrencyTableFromConverterPage(web, "127.0.0.1");
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(web.inputs.size(), 13u) << "a cancel before the form sets nothing";
}

TEST_F(CurrencyTest, RatesPageWritesTheRowsAfterTheThirdWithoutLineEnds)
{
    web.first.push_back({kWebForm, 1, {}});
    AddTable(web.answer, 1, {{"x"}});
    AddTable(web.answer, 1,
             {{"t1"}, {"t2"}, {"t3"},
              {"Dollar\r\n US", "USD", "1,0\n7"},
              {"Yen", "JPY", "130"}},
             true);
    WriteCurrencyTableFromRatesPage(web, "127.0.0.1");
    EXPECT_EQ(web.urls, std::vector<std::string>{"http://127.0.0.1/ict"});
    EXPECT_EQ(web.formAt, 2);
    EXPECT_EQ(web.inputs.front(), "set \"currency\"=EUR+Euro");
    EXPECT_EQ(ReadFile(File()), "Nom\tTaux\tBase\rDollar US\t1,07\t1\rYen\t130\t1\r");
}

struct Beeps : CPPlatformServices {
    explicit Beeps(int& count) : fCount(count) {}
    void Beep() override { ++fCount; }
    int& fCount;
};

TEST(TestMakeDate, ASoundDateMakerGivesNoBeep)
{
    int count = 0;
    CPSetPlatformServices(std::make_unique<Beeps>(count));
    CPBeep();
    TestMakeDate();
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    EXPECT_EQ(count, 1) << "only the beep of the test itself";
}

} // namespace
