// "de" before a name, elided before a vowel.
#include "core/CPFrenchText.h"

#include <gtest/gtest.h>

TEST(CPFrenchText, DeIsElidedBeforeAVowelOnly)
{
    // Accented capitals and the ligature count as vowels, and an H never elides here, not even the
    // mute one of Hôtel. Y depends on what follows: d'Yves, but de Yokohama. An empty name keeps
    // the blank after "de".
    const struct {
        const char* name;
        const char* joined;
    } cases[] = {
        {"Pelvarion", "de Pelvarion"},
        {"Atelier Brunet.soc", "d'Atelier Brunet.soc"},
        {"atelier", "d'atelier"},
        {"Écurie des Saules", "d'Écurie des Saules"},
        {"Île de Ré", "d'Île de Ré"},
        {"Œuvre", "d'Œuvre"},
        {"Union", "d'Union"},
        {"Yves Martin", "d'Yves Martin"},
        {"Yokohama", "de Yokohama"},
        {"Hôtel du Parc", "de Hôtel du Parc"},
        {"3 Suisses", "de 3 Suisses"},
        {"« Atelier »", "de « Atelier »"},
        {"", "de "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPFrenchOf(c.name), c.joined) << c.name;
}
