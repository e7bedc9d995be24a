#include "definitions/menus/QLMMenuDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
const CPMenuItemDefinition& Item(int16_t menu, int16_t position)
{
    const CPMenuDefinitionRecord* record = CPMenuDefinition(menu);
    if (!record || position < 1 || position > int16_t(record->items.size()))
        throw std::out_of_range("no such item");
    return record->items[size_t(position - 1)];
}

// The golden file: every definition as the design tables give it.
struct GoldenItem {
    std::string shape, title, shortcut;
    int32_t command = 0;
    int modifier = 0, menu = 0;
};
struct GoldenMenu {
    int16_t id = 0;
    int count = 0;
    std::string title;
    std::vector<GoldenItem> items;
};

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
            out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    return out;
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream stream(line);
    for (std::string cell; std::getline(stream, cell, '\t');)
        cells.push_back(cell);
    if (!line.empty() && line.back() == '\t')
        cells.emplace_back();
    return cells;
}

std::vector<GoldenMenu> Golden()
{
    std::ifstream file(QLM_TEST_SOURCE_DIR "/QLMMenuDefinitionsGolden.tsv");
    std::vector<GoldenMenu> menus;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells[0] == "menu" && cells.size() == 4) {
            menus.push_back({int16_t(std::stoi(cells[1])), std::stoi(cells[2]), Unescape(cells[3]), {}});
        } else if (cells[0] == "item" && cells.size() == 8 && !menus.empty()) {
            EXPECT_EQ(std::stoul(cells[1]), menus.back().items.size() + 1) << line;
            menus.back().items.push_back({cells[2], Unescape(cells[3]), cells[5], std::stoi(cells[4]),
                                          std::stoi(cells[6]), std::stoi(cells[7])});
        } else {
            ADD_FAILURE() << "golden row " << line;
        }
    }
    return menus;
}

// Menus the tables give that no menu, bar or display shows, and whose commands mean other things here
// (2031 fetches the shop's invoices, 2029 and 2019 are no longer theirs), and the payment terms of the sales
// documents (64), whose pop-up holds the entries of the terms' own table, where each has its code and due date:
// the program keeps none of them.
bool IsKept(int16_t menu) { return menu != 205 && menu != 210 && menu != 64; }

// The commands of the items the program adds after a table's (0 for a separator).
std::vector<int32_t> OwnItemsAfterTheTables(int16_t menu)
{
    if (menu == 2000)
        return {0, 1122}; // the account's repair
    if (menu == 1102)
        return {0, 2170}; // the accountant's year-end file
    return {};
}

} // namespace

TEST(MenuDefinitions, ExactlyTheTablesIdsAnswerADefinitionOfTheirIdAndCount)
{
    const QLMMenuDefinitions definitions;
    std::vector<int16_t> golden;
    for (const GoldenMenu& menu : Golden())
        if (IsKept(menu.id))
            golden.push_back(menu.id);
    ASSERT_EQ(golden.size(), 146u);
    // The bar's help menu is the program's own.
    golden.push_back(134);
    std::sort(golden.begin(), golden.end());
    std::vector<int16_t> answered;
    for (int id = -32768; id <= 32767; ++id)
        if (const CPMenuDefinitionRecord* record = CPMenuDefinition(int16_t(id))) {
            answered.push_back(int16_t(id));
            EXPECT_EQ(record->id, id);
            EXPECT_EQ(record->count, int16_t(record->items.size())) << id;
            for (size_t i = 0; i < record->items.size(); ++i)
                EXPECT_EQ(record->items[i].index, int16_t(i + 1)) << id;
        }
    EXPECT_EQ(answered, golden);
    for (int16_t absent : {0, 24, 64, 144, 205, 210, 250, 9999})
        EXPECT_EQ(CPMenuDefinition(absent), nullptr) << absent;
    for (int16_t empty : {20, 22, 27, 65}) {
        ASSERT_NE(CPMenuDefinition(empty), nullptr) << empty;
        EXPECT_TRUE(CPMenuDefinition(empty)->items.empty()) << empty;
    }
}

TEST(MenuDefinitions, EveryDefinitionHoldsWhatItsTableGives)
{
    const QLMMenuDefinitions definitions;
    size_t items = 0;
    for (const GoldenMenu& menu : Golden()) {
        if (!IsKept(menu.id))
            continue;
        const CPMenuDefinitionRecord* record = CPMenuDefinition(menu.id);
        ASSERT_NE(record, nullptr) << menu.id;
        EXPECT_EQ(record->title, menu.title) << menu.id;
        // The program's own items follow the table's.
        const std::vector<int32_t> own = OwnItemsAfterTheTables(menu.id);
        EXPECT_EQ(record->count, menu.count + int(own.size())) << menu.id;
        ASSERT_EQ(record->items.size(), menu.items.size() + own.size()) << menu.id;
        for (size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ(record->items[menu.items.size() + i].command, own[i]) << menu.id;
        for (size_t i = 0; i < menu.items.size(); ++i, ++items) {
            const GoldenItem& want = menu.items[i];
            const CPMenuItemDefinition& item = record->items[i];
            const std::string where = std::to_string(menu.id) + " #" + std::to_string(i + 1);
            EXPECT_EQ(item.type, want.shape == "entry" ? std::string() : want.shape) << where;
            EXPECT_EQ(item.title, want.title) << where;
            EXPECT_EQ(item.command, want.command) << where;
            EXPECT_EQ(item.shortcut, want.shortcut) << where;
            EXPECT_EQ(item.modifier, want.modifier) << where;
            EXPECT_EQ(item.menu, want.menu) << where;
        }
    }
    // 1,321 tabulated rows and the 63 items of the copies, less the 41 of the menus not kept.
    EXPECT_EQ(items, 1343u);
}

TEST(MenuDefinitions, FichierAndEditionHoldTheMenuBarsCommands)
{
    const QLMMenuDefinitions definitions;
    std::vector<int32_t> file;
    for (const CPMenuItemDefinition& item : CPMenuDefinition(129)->items)
        if (item.type == "line")
            file.push_back(item.command);
    EXPECT_EQ(file, (std::vector<int32_t>{1030, 1036, 1024, 1025, 2, 3, 9391, 4, 1035, 5, 18, 1027, 1034, 1026, 500,
                                          501, 8, 930, 9}));
    EXPECT_EQ(CPMenuDefinition(129)->items.size(), 28u);
    EXPECT_EQ(Item(129, 8).title, "Ouvrir un compte…");
    EXPECT_EQ(Item(129, 8).shortcut, "O");
    EXPECT_EQ(Item(129, 28).shortcut, "P");
    EXPECT_EQ(Item(129, 26).title, "Format d'impression…");
    EXPECT_EQ(Item(129, 26).shortcut, "");
    EXPECT_EQ(Item(129, 3).type, "sep");
    EXPECT_EQ(CPMenuDefinition(130)->title, "Édition");
    EXPECT_EQ(Item(130, 1).command, 11);
    EXPECT_EQ(Item(130, 7).command, 16);
    // The main window without a display: Édition from 1101.
    EXPECT_EQ(Item(1101, 7).title, "Informations…");
    EXPECT_EQ(Item(1101, 7).command, 2001);
    EXPECT_EQ(Item(1101, 7).shortcut, "I");
    EXPECT_EQ(CPMenuDefinition(128)->title, "\x14");
}

TEST(MenuDefinitions, TheChartMenusKeepTheirOrder)
{
    const QLMMenuDefinitions definitions;
    for (int16_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(Item(133, i).command, 909 + i);
        EXPECT_EQ(Item(133, i).shortcut, std::string(1, char('0' + i)));
        EXPECT_EQ(Item(133, i).modifier, 256);
    }
    EXPECT_EQ(Item(132, 3).title, "Points liés");
    EXPECT_EQ(Item(132, 4).title, "Points");
    EXPECT_EQ(Item(139, 1).type, "sub");
    EXPECT_EQ(Item(139, 1).menu, 139);
}

// The items shown with a check mark say so, whether marked now or not: the VAT menu's options, the account's
// displays; its commands that open a window do not.
TEST(MenuDefinitions, TheItemsShownWithACheckMarkSaySo)
{
    const QLMMenuDefinitions definitions;
    const struct {
        int16_t menu, position;
        bool checkable;
    } cases[] = {{5600, 1, true}, {5600, 2, true}, {5600, 3, true}, {5600, 5, false}, {5600, 6, false},
                 {5600, 8, true},  {5600, 9, false}, {2000, 1, true}, {129, 8, false},  {130, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Item(c.menu, c.position).checkable, c.checkable) << c.menu << " #" << c.position << " " << Item(c.menu, c.position).title;
}

TEST(MenuDefinitions, TheSourceIsInstalledForItsLifetime)
{
    {
        const QLMMenuDefinitions definitions;
        EXPECT_NE(CPMenuDefinition(129), nullptr);
    }
    EXPECT_EQ(CPMenuDefinition(129), nullptr);
}
