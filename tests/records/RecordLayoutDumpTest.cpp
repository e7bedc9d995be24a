// The record-layout dump: its lines, its file, and its agreement with the
// layouts of the records themselves.
#include "core/CPFilePanels.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "records/CPRecordLayout.h"
#include "records/tools/QLMRecordLayoutDump.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/records/QLMTestFilePanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace RecordLayoutDumpTest {

namespace {

// Splits on carriage returns, then on tabs, because the dump ends its lines with '\r'. The last
// '\r' opens no extra empty line, as getline stops at the end of the text: "A\t68\r" gives one
// line of two cells.
std::vector<std::vector<std::string>> Lines(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, '\r')) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, '\t'))
            cells.push_back(cell);
        lines.push_back(cells);
    }
    return lines;
}

// Gives the dump as a string without touching the disk, so that the tests can compare it with the
// expected text and with the written file.
std::string Dump()
{
    CPHandleStream memory(true, true);
    {
        // The inner block destroys the text stream before the handle is read, so whatever it still
        // has to write on closing comes before GetLength.
        CPTabCrStream text(memory, true);
        WriteRecordLayouts(text);
    }
    CPHandleLock lock(memory.GetHandle());
    return std::string(lock.GetPtr(), memory.GetLength());
}

TEST(RecordLayoutDump, LinesOfRecordsAndFields)
{
    const std::string text = Dump();
    // The two lines are 18 and 25 characters with their tabs and returns, hence 43. They fix the
    // order of the cells: a record has name and size, a field has record, name, size and then
    // offset.
    EXPECT_EQ(text.substr(0, 43), "VariablesInfos\t68\rVariablesInfos\tname\t33\t0\r");
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(text.find('\n'), std::string::npos);
    std::vector<std::string> records;
    for (const auto& cells : Lines(text)) {
        // This has to be an ASSERT, since cells[1] is read below whatever the line is.
        // records.back() likewise relies on a record line coming before the first field line.
        ASSERT_TRUE(cells.size() == 2 || cells.size() == 4);
        if (cells.size() == 2)
            records.push_back(cells[0]);
        else
            EXPECT_EQ(cells[0], records.back()) << "a field line names its record";
        if (cells[1] == "contacts[3]") {
            EXPECT_EQ(cells, (std::vector<std::string>{"QLMCompteBanqueInfos", "contacts[3]", "96", "336"}));
        }
    }
    EXPECT_EQ(records.size(), 131u);
    // A record name is no unique key in the dump: positions 7 and 9, counted from 0, carry the
    // same one, as do 80 and 82.
    EXPECT_EQ(records[7], "CPFilesPackItem");
    EXPECT_EQ(records[9], "CPFilesPackItem");
    EXPECT_EQ(records[80], "QLMCompteListGroupPref");
    EXPECT_EQ(records[82], "QLMCompteListGroupPref");
    EXPECT_EQ(std::count(records.begin(), records.end(), "QLMCompteListGroupPref"), 2);
}

// Each size and offset written for a record that the records keep a layout
// of is the layout's: the record size, and each field named as in the layout
// (an array by its first element).
TEST(RecordLayoutDump, AgreesWithTheRecordsOwnLayouts)
{
    int compared = 0;
    for (const QLMRecordLayoutEntry& entry : QLMRecordLayoutTable()) {
        if (!entry.layout)
            continue;
        EXPECT_EQ(entry.size, entry.layout->size) << entry.name;
        for (const QLMRecordLayoutField& field : entry.fields) {
            std::string name = field.name;
            // Only a closing bracket at the very end makes an array: "contacts[3]" is looked up as
            // "contacts". A name such as "a[1].b" keeps its bracket and dot and is skipped below.
            const bool array = name.find('[') != std::string::npos && name.back() == ']';
            if (array)
                name = name.substr(0, name.find('['));
            if (name.find('.') != std::string::npos || name.find('[') != std::string::npos)
                continue; // members of nested records and unions
            const auto found = std::find_if(entry.layout->fields.begin(), entry.layout->fields.end(),
                                            [&](const CPFieldDesc& f) { return name == f.name; });
            // A dumped field that the layout doesn't name is passed over in silence. The count
            // checked at the end keeps the test from succeeding merely by skipping.
            if (found == entry.layout->fields.end())
                continue;
            ++compared;
            EXPECT_EQ(field.offset, found->offset) << entry.name << "." << field.name;
            // An array's dumped size is that of one element, any other field's is its whole width.
            // A layout field of 5 elements of 2 bytes is expected as 2 when dumped as an array, as
            // 10 otherwise.
            EXPECT_EQ(field.size, array ? found->size : found->size * found->count) << entry.name << "." << field.name;
        }
    }
    EXPECT_GT(compared, 850);
}


TEST(RecordLayoutDump, TheFileReplacesAnOldOneAndACancelLeavesNone)
{
    CPTemporaryFolder folder;
    QLMTestFilePanels panel({folder.Spec("QLM Struct Def.txt")});
    // WriteRecordLayoutDump takes no argument and gets its destination from the panel, so a
    // cancelled panel must leave the folder without the file. The prompt is in Mac Roman, where
    // \216 is an e with an acute accent.
    panel.cancelAll = true;
    WriteRecordLayoutDump();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "QLM Struct Def.txt"));
    EXPECT_EQ(panel.asked.back(), "Description des donn\216es :|QLM Struct Def.txt");

    panel.cancelAll = false;
    // The old file is long and of one letter, so that bytes left behind by a write that didn't cut
    // the file short would show up in the comparison.
    CPWriteTextFile(folder.Path() / "QLM Struct Def.txt", std::string(200000, 'x'));
    WriteRecordLayoutDump();
    const std::string text = CPReadTextFile(folder.Path() / "QLM Struct Def.txt");
    EXPECT_EQ(text, Dump());
}

} // namespace

} // namespace RecordLayoutDumpTest
