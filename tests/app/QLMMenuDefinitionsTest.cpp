/*
 * Checks the menu records that CPMenuDefinition answers by id while a QLMMenuDefinitions object is
 * alive. Every test builds that object before its first lookup, because the lookup answers null
 * again once the object is gone. The records are read directly or through a helper that takes
 * positions from 1, and their counts, numbering, titles, commands and shortcuts are compared with
 * fixed expectations.
 */
#include "app/QLMMenuDefinitions.h"

#include <gtest/gtest.h>

namespace {
// Throws on a missing menu or position, so a wrong expectation fails its test instead of reading
// outside the items. Position 1 is items[0]; 0 and size + 1 throw.
const CPMenuItemDefinition& Item(int16_t menu, int16_t position)
{
    const CPMenuDefinitionRecord* record = CPMenuDefinition(menu);
    if (!record || position < 1 || position > int16_t(record->items.size()))
        throw std::out_of_range("no such item");
    return record->items[size_t(position - 1)];
}
} // namespace

TEST(MenuDefinitions, EveryDefinitionCountsAndNumbersItsItems)
{
    const QLMMenuDefinitions definitions;
    for (int16_t id : {128, 129, 130, 131, 132, 133, 134, 139, 140, 1100, 1101, 1102}) {
        const CPMenuDefinitionRecord* record = CPMenuDefinition(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_EQ(record->id, id);
        EXPECT_EQ(record->count, int16_t(record->items.size())) << id;
        for (size_t i = 0; i < record->items.size(); ++i) {
            const CPMenuItemDefinition& item = record->items[i];
            EXPECT_EQ(item.index, int16_t(i + 1));
            // Every command item carries a modifier, Command alone where it has no key.
            if (item.type == "line") {
                // An item without a shortcut must have exactly 256; one with a shortcut may have
                // any modifier but 0.
                EXPECT_TRUE(item.modifier == 256 || (!item.shortcut.empty() && item.modifier != 0)) << id;
            }
        }
    }
    // Some of these lie next to defined ids, such as 135 after 134, and must not answer a
    // neighbour's record.
    for (int16_t absent : {0, 24, 135, 144, 250, 1000, 9999})
        EXPECT_EQ(CPMenuDefinition(absent), nullptr) << absent;
}

TEST(MenuDefinitions, FichierAndEditionHoldTheMenuBarsCommands)
{
    const QLMMenuDefinitions definitions;
    std::vector<int32_t> file;
    for (const CPMenuItemDefinition& item : CPMenuDefinition(129)->items)
        if (item.type == "line")
            file.push_back(item.command);
    // Only "line" items were collected: 19 commands in menu order, which leaves 9 of the 28 items
    // for other types, such as the separator at position 3.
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
        // For i = 3 this expects command 912 with shortcut "3".
        EXPECT_EQ(Item(133, i).command, 909 + i);
        EXPECT_EQ(Item(133, i).shortcut, std::string(1, char('0' + i)));
        EXPECT_EQ(Item(133, i).modifier, 256);
    }
    EXPECT_EQ(Item(132, 3).title, "Points liés");
    EXPECT_EQ(Item(132, 4).title, "Points");
    EXPECT_EQ(Item(139, 1).type, "sub");
    EXPECT_EQ(Item(139, 1).menu, 139);
}

TEST(MenuDefinitions, TheSourceIsInstalledForItsLifetime)
{
    {
        const QLMMenuDefinitions definitions;
        EXPECT_NE(CPMenuDefinition(129), nullptr);
    }
    EXPECT_EQ(CPMenuDefinition(129), nullptr);
}
