// The entries reader: files the writers made read back, and damaged files
// read or refused without a fault.
#include "account/CPComptaEcriture.h"
#include "business/accounting/CPComptaEcrituresReader.h"
#include "business/accounting/CPComptaEcrituresWriter.h"
#include "core/CPDate.h"
#include "records/QLMExportComptableInfos.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks the reader by a round trip through the writer. Entries builds one small movement, Written
// turns it into text in an export layout, and ReadAll collects what the reader gets from that
// text. Import and export layouts have separate codes, so each test pairs them, for example import
// 3 with export 9. The second test damages the same texts before reading and checks only the
// limits that must still hold.
std::vector<CPComptaEcriture> Entries()
{
    std::vector<CPComptaEcriture> lines(2);
    lines[0].mouvement = 4;
    lines[0].date = CPMakeDate(5, 3, 2025);
    lines[0].journal.Append(std::string_view("AC"));
    CPComptaCompteSet(lines[0].compte, "401DUP", "Dupont");
    lines[0].libelle.Append(std::string_view("Fournitures"));
    lines[0].noPiece.Append(std::string_view("F12"));
    lines[0].credit = 120;
    // The copy shares movement, date, journal, label and piece. Only the account and the side
    // change, so 120 of credit meets 120 of debit.
    lines[1] = lines[0];
    CPComptaCompteSet(lines[1].compte, "606", "Achats");
    lines[1].credit = 0;
    lines[1].debit = 120;
    return lines;
}

std::string Written(uint8_t code)
{
    QLMExportComptableInfos s;
    InitQLMExportComptableInfos(s, false);
    s.Set(QLMExportComptableInfos::formatEcritures, code);
    return CPComptaEcrituresWriter(s, ',').WriteEcritures(Entries());
}

// Keeps the reader's order of calls: CanRead, ReadEcriture until it fails, then ReadEnd. A refused
// file gives an empty vector, just like a file without entries.
std::vector<CPComptaEcriture> ReadAll(uint8_t code, std::string_view data)
{
    CPComptaEcrituresReader reader(code, data);
    std::vector<CPComptaEcriture> out;
    if (!reader.CanRead())
        return out;
    CPComptaEcriture line;
    // The limit of 1000 ends the loop even if a damaged text made the reader succeed for ever.
    while (out.size() < 1000 && reader.ReadEcriture(line))
        out.push_back(line);
    reader.ReadEnd();
    return out;
}

TEST(ComptaReader, TheLayoutsReadBackWhatTheWritersWrote)
{
    struct Case {
        uint8_t importCode, exportCode;
        const char* firstAccount;
        bool piece, label;
    };
    // Import 4 reads account numbers filled up to eight characters: "401DUP" comes back as
    // "401DUP00" and "606" as "60600000".
    const Case cases[] = {{3, 9, "401DUP", true, true}, {2, 2, "401DUP", true, true}, {4, 11, "401DUP00", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.importCode));
        const std::vector<CPComptaEcriture> read = ReadAll(c.importCode, Written(c.exportCode));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].compte.TextView(CPComptaCompte::numero), c.firstAccount);
        EXPECT_EQ(read[1].compte.TextView(CPComptaCompte::numero), c.importCode == 4 ? "60600000" : "606");
        EXPECT_EQ(read[0].date, CPMakeDate(5, 3, 2025));
        EXPECT_EQ(read[0].journal.View(), "AC");
        EXPECT_EQ(read[0].noPiece.View(), "F12");
        EXPECT_EQ(read[0].libelle.View(), "Fournitures");
        EXPECT_DOUBLE_EQ(read[0].credit, 120.0);
        EXPECT_DOUBLE_EQ(read[1].debit, 120.0);
    }
    // CEGI's account numbers lose their leading zeros.
    std::string cegi = Written(11);
    // The account takes bytes 12 to 19 of the first line. The new text is also eight bytes long,
    // so the fields after it keep their places.
    cegi.replace(12, 8, "00411000");
    EXPECT_EQ(ReadAll(4, cegi).at(0).compte.TextView(CPComptaCompte::numero), "411000");
    // TAB lines of 14 fields; a file whose first line has 13 (as "Ciel Mac" writes) is not recognised.
    const std::vector<CPComptaEcriture> tab =
        ReadAll(1, "05/03/25\t411\tClients\t0,00\t12,50\tAcompte\tVE\t\t\tP1\t\t\tAB\t\r");
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_EQ(tab[0].compte.TextView(CPComptaCompte::nom), "Clients");
    EXPECT_DOUBLE_EQ(tab[0].credit, 12.5);
    EXPECT_EQ(tab[0].lettrage.View(), "AB");
    EXPECT_TRUE(ReadAll(1, Written(1)).empty());
    CPComptaEcrituresReader thirteen(1, "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\r");
    EXPECT_FALSE(thirteen.CanRead());
    // Layout 5 is not readable, and ReadEcriture must say so even when CanRead was not asked
    // first.
    EXPECT_FALSE(CPComptaEcrituresReader(5, "x").ReadEcriture(*std::make_unique<CPComptaEcriture>()));
}

TEST(ComptaReader, DamagedFilesAreReadOrRefusedNeverOverrun)
{
    // A fixed seed repeats the same damage on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(107);
    for (const auto& [importCode, exportCode] : {std::pair<uint8_t, uint8_t>{1, 1}, {2, 2}, {3, 9}, {4, 11}}) {
        const std::string good = Written(exportCode);
        for (int i = 0; i < 300; ++i) {
            std::string data = good;
            // Both bounds are included, hence size() - 1 as the last valid index.
            std::uniform_int_distribution<size_t> at(0, data.size() - 1);
            // Each kind of damage gets 100 of the 300 rounds: the text cut short, one byte
            // replaced, or zero to four TABs inserted.
            switch (i % 3) {
            case 0: data.resize(at(random)); break;
            case 1: data[at(random)] = char(random() & 0xFF); break;
            default: data.insert(at(random), std::string(size_t(random() % 5), '\t')); break;
            }
            const std::vector<CPComptaEcriture> read = ReadAll(importCode, data);
            // Two entries were written; the bound leaves room for one more, as a changed byte can
            // split a line.
            EXPECT_LE(read.size(), 3u);
            for (const CPComptaEcriture& line : read) {
                EXPECT_LE(line.journal.GetLength(), 4);
                EXPECT_LE(line.noPiece.GetLength(), 14);
            }
        }
    }
}

} // namespace
