// The sales-document list: which documents the quick filter, the search and
// the group's changes leave in it, its totals, its order, the commands that
// need a filter, the kept rows between two visits, and the documents' folders.
#include "business/invoicing/QLMUserFactures.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "group/QLMUserTotaux.h"
#include "storage/CPResourceSet.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/records/QLMTestFilePanels.h"

#include <filesystem>
#include <fstream>

namespace file_qlm_user_factures_test {

using H = FactureHeader;

struct Doc {
    const char* numero;
    uint8_t etat;
    CPDate date;
    double ht;
    bool soldee = false;
    const char* noDevis = "";
    const char* libelle = "";
};

class QLMUserFacturesTest : public QLM3UserTest {
protected:
    QLMUserFacturesTest() : group(Open(true)) {}

    uint32_t Add(const Doc& d)
    {
        QLMUserFacture f = MakeFacture(d.numero, "Dupont SA", {d.ht}, d.etat);
        f.header.Set(H::date, d.date);
        f.header.Set(H::date_devis, d.date);
        f.header.Set(H::date_bl, d.date);
        f.header.Set(H::total_ht, d.ht);
        f.header.Set(H::total_tva, d.ht / 5);
        f.header.Set(H::total_ttc, d.ht * 1.2);
        f.header.Set(H::solde, d.soldee ? 0.0 : d.ht * 1.2);
        f.header.Set(H::soldee, uint8_t(d.soldee));
        f.header.SetText(H::no_devis, std::string_view(d.noDevis));
        f.header.SetText(H::libelle, std::string_view(d.libelle));
        uint32_t position = 0;
        group->AddFacture(f, position, false);
        return position;
    }
    // The numbers of the shown documents, in row order.
    static std::string Shown(QLMUserFactures& list)
    {
        std::string out;
        FactureHeader h;
        uint32_t reference = 0, row = 0;
        for (bool more = list.GetFirstDocumentRow(h, reference, row); more;
             more = list.GetNextDocumentRow(h, reference, row))
            out += (out.empty() ? "" : " ") + std::string(h.TextView(H::numero));
        return out;
    }
    static bool Enabled(QLMUserFactures& list, CPCommandID command)
    {
        bool enabled = false, marked = false;
        EXPECT_TRUE(list.GetCommandStatus(command, enabled, marked)) << command;
        return enabled;
    }

    std::unique_ptr<QLM3UserPreferences> group;
};

TEST_F(QLMUserFacturesTest, TheQuickFilterKeepsItsPeriodKindAndUnpaidInvoices)
{
    Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 100, false, "D1"});
    Add({"F2", kEtatFacture, CPMakeDate(15, 3, 2025), 200, true});
    Add({"F3", kEtatFacture, CPMakeDate(10, 3, 2024), 300, false});
    Add({"D4", kEtatDevis, CPMakeDate(20, 3, 2024), 400, false, "D4"});
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    ASSERT_EQ(Shown(list), "F3 D4 F1 F2");

    struct Case {
        const char* what;
        QLMFacturesQuickFilter filter;
        const char* shown;
    };
    const Case cases[] = {
        {"March 2024 to February 2025", {.fromYear = 2024, .fromMonth = 3, .toYear = 2025, .toMonth = 2}, "F3 D4 F1"},
        {"from-fields alone: that month", {.fromYear = 2024, .fromMonth = 3}, "F3 D4"},
        {"quoted documents, the invoice that was a quote too", {.kind = 1}, "D4 F1"},
        {"invoices", {.kind = 3}, "F3 F1 F2"},
        {"invoices that went through a quote", {.kind = 3, .quotedOnly = true}, "F1"},
        {"unpaid", {.unpaid = true}, "F3 F1"},
        {"another client", {.client = 7}, ""},
    };
    for (const Case& c : cases) {
        list.SetQuickFilter(c.filter);
        EXPECT_EQ(Shown(list), c.shown) << c.what;
        // The totals follow the rows shown.
        EXPECT_EQ(list.GetTotals().count, uint32_t(std::count(c.shown, c.shown + std::strlen(c.shown), ' ') +
                                                   (*c.shown ? 1 : 0)))
            << c.what;
    }
}

TEST_F(QLMUserFacturesTest, TheSearchReadsAmountsDatesAndTexts)
{
    Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 1200, false, "", "Travaux"});
    Add({"A2", kEtatFacture, CPMakeDate(16, 1, 2025), -1200, false, "", "Avoir"});
    Add({"F3", kEtatFacture, CPMakeDate(17, 1, 2025), 50, false, "", "Peinture"});
    {
        QLMUserFacture f;
        uint32_t reference = 0;
        FactureHeader h;
        ASSERT_TRUE(group->GetFirstFactureHeader(h, reference));
        ASSERT_TRUE(group->ReadFacture(reference, f));
        // A reminder counts only within the reminder count.
        QLMUserFacture changed = f;
        changed.header.Set(H::relances, int16_t(1));
        changed.header.Set(H::relance1, CPMakeDate(3, 2, 2025));
        changed.header.Set(H::relance2, CPMakeDate(4, 2, 2025));
        group->ChangeFacture(reference, f, changed);
    }
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {Case{"1200", "F1 A2"}, {"-1200", "A2"}, {"16/01/2025", "A2"}, {"03/02/2025", "F1"},
                          {"04/02/2025", ""}, {"peinture", "F3"}, {"a2", "A2"}}) {
        Str255 text;
        CPSetPString(text, c.text);
        list.SetSearchText(text);
        EXPECT_EQ(Shown(list), c.shown) << c.text;
    }
    list.SetSearchText(reinterpret_cast<ConstStringPtr>(""));
    EXPECT_EQ(Shown(list), "F1 A2 F3");
    EXPECT_TRUE(list.IsAllShown());
}

TEST_F(QLMUserFacturesTest, GroupChangesEnterAndLeaveTheListWithTheirAmounts)
{
    Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 100});
    const uint32_t second = Add({"F2", kEtatFacture, CPMakeDate(15, 3, 2025), 200, true});
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    list.SetQuickFilter({.unpaid = true});
    ASSERT_EQ(Shown(list), "F1");
    EXPECT_TRUE(Enabled(list, 6113));

    // The settled invoice left out by the filter comes in when it changes.
    QLMUserFacture stored, changed;
    ASSERT_TRUE(group->ReadFacture(second, stored));
    changed = stored;
    changed.header.Set(H::total_ht, 250.0);
    changed.header.Set(H::total_ttc, 300.0);
    group->ChangeFacture(second, stored, changed);
    EXPECT_EQ(Shown(list), "F1 F2");
    double ht = 0, ttc = 0, due = 0;
    uint32_t unsettled = 0;
    EXPECT_EQ(list.GetDisplayedTotals(&ht, &ttc, &unsettled, &due), 2u);
    EXPECT_DOUBLE_EQ(ht, 350);
    EXPECT_DOUBLE_EQ(ttc, 420);
    EXPECT_EQ(unsettled, 1u);
    EXPECT_DOUBLE_EQ(due, 120);

    // A new document always enters; a deleted one takes its amounts with it.
    const uint32_t third = Add({"F3", kEtatFacture, CPMakeDate(1, 4, 2025), 10});
    EXPECT_EQ(Shown(list), "F1 F2 F3");
    EXPECT_EQ(list.GetDisplayedTotals(&ht, nullptr, &unsettled, &due), 3u);
    EXPECT_DOUBLE_EQ(due, 132);
    group->DeleteFacture(second);
    EXPECT_EQ(Shown(list), "F1 F3");
    EXPECT_EQ(list.GetDisplayedTotals(&ht, nullptr, &unsettled, &due), 2u);
    EXPECT_DOUBLE_EQ(ht, 110);
    EXPECT_EQ(unsettled, 2u);

    // Hidden, the document stays stored; "all" brings it back.
    list.ShowAll();
    EXPECT_FALSE(Enabled(list, 6113));
    list.HideDocument(third);
    EXPECT_EQ(Shown(list), "F1");
    EXPECT_EQ(list.GetTotals().count, 1u);
    EXPECT_EQ(group->CountFactures(), 2u);
    EXPECT_TRUE(Enabled(list, 6113));
    EXPECT_TRUE(list.DoCommand(6113));
    EXPECT_EQ(Shown(list), "F1 F3");
}

// "Dossier des documents" and "Dossier des factures": the folder made beside the group and handed to the desktop;
// said where it is when nothing shows it, and that it cannot be reached when it cannot be made.
TEST_F(QLMUserFacturesTest, TheFoldersAreMadeAndShownOrWhatStopsThemIsSaid)
{
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    CPFileSpec file, beside;
    group->GetFileSpec(file);
    ASSERT_TRUE(CPGetParentFolder(file, beside));
    const std::filesystem::path place = CPFileSpecToUTF8Path(beside);
    QLMTestFilePanels desktop({});
    desktop.opens = true;
    EXPECT_TRUE(list.DoCommand(6119));
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{(place / "Documents" / "Factures").string()}));
    EXPECT_TRUE(presenter.shown.empty());
    desktop.opens = false;
    EXPECT_TRUE(list.DoCommand(6116));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], CPUTF8ToMacRomanBytes("Aucune application n'a montré le dossier « Documents ». Il se trouve "
                                                        "dans le dossier « " + place.string() + " »."));
    // A file where the folder goes.
    std::filesystem::remove_all(place / "Documents");
    std::ofstream(place / "Documents") << "x";
    EXPECT_TRUE(list.DoCommand(6119));
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], CPUTF8ToMacRomanBytes("Impossible d'accéder à Factures !"));
}

TEST_F(QLMUserFacturesTest, TheSortHoldsThroughRebuildsAndNeedsASelectionForItsCommands)
{
    Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 100, false, "", "Beta"});
    Add({"F2", kEtatFacture, CPMakeDate(16, 1, 2025), 200, false, "", "Alpha"});
    Add({"F3", kEtatFacture, CPMakeDate(14, 1, 2025), 300, false, "", "Beta"});
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    list.SetSort(3, false, 16, false);
    // Label descending, then balance descending.
    EXPECT_EQ(Shown(list), "F3 F1 F2");
    list.ShowAll();
    EXPECT_EQ(Shown(list), "F3 F1 F2");
    int16_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    list.GetSort(key1, ascending1, key2, ascending2);
    EXPECT_EQ(key1, 3);
    EXPECT_FALSE(ascending1);
    EXPECT_EQ(key2, 16);
    QLMUserFacturesPrefs stored;
    group->GetFacturesPrefs(stored);
    EXPECT_EQ(stored.Get(QLMUserFacturesPrefs::classement1), 3);

    for (CPCommandID command : {13, 15, 6101, 6102, 6105, 6112, 6115, 6125, 6133, 6135, 6150, 6157, 6104})
        EXPECT_FALSE(Enabled(list, command)) << command;
    for (CPCommandID command : {16, 6100, 6114, 6127, 9200})
        EXPECT_TRUE(Enabled(list, command)) << command;
}

TEST_F(QLMUserFacturesTest, AMaskLimitsTheListUntilAllIsShownAndItsElementsAreTheShownDocuments)
{
    Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 100});
    Add({"F2", kEtatFacture, CPMakeDate(16, 1, 2025), 1000});
    Add({"F3", kEtatFacture, CPMakeDate(17, 1, 2025), 1500, true});
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    QLMFacturesSelMask mask;
    QLMFacturesSelMask::Init(mask);
    mask.Set(QLMFacturesSelMask::ttcMode, int16_t(4));
    mask.Set(QLMFacturesSelMask::ttcMin, 1000.0);
    mask.Set(QLMFacturesSelMask::ttcMax, 2000.0);
    list.ApplySelectionMask(mask);
    EXPECT_EQ(Shown(list), "F2 F3");
    QLMFacturesSelMask current;
    QLMFacturesSelMask::Init(current);
    EXPECT_TRUE(list.GetCurrentMask(current));
    EXPECT_DOUBLE_EQ(current.Get(QLMFacturesSelMask::ttcMin), 1000.0);
    EXPECT_EQ(current.Get(QLMFacturesSelMask::version), 1);
    QLMFacturesSelMask::Dispose(current);
    EXPECT_TRUE(Enabled(list, 6113));
    // A change that the mask would leave out still enters the list.
    Add({"F4", kEtatFacture, CPMakeDate(18, 1, 2025), 5, false, "", "Petit"});
    EXPECT_EQ(Shown(list), "F2 F3 F4");

    int32_t count = 0;
    ASSERT_TRUE(list.CountElements(CPFourCC("Fact"), count));
    EXPECT_EQ(count, 3);
    std::unique_ptr<CPModelObject> element;
    ASSERT_TRUE(list.GetElementByIndex(CPFourCC("Fact"), 3, element));
    Str255 name;
    EXPECT_EQ(CPPStringView(element->GetName(name)), "Petit");
    EXPECT_FALSE(list.GetElementByIndex(CPFourCC("Fact"), 4, element));

    // An id the selection set does not hold changes nothing.
    list.ApplyStoredMask(999);
    EXPECT_EQ(Shown(list), "F2 F3 F4");
    list.ShowAll();
    EXPECT_EQ(Shown(list), "F1 F2 F3 F4");
    EXPECT_FALSE(list.GetCurrentMask(mask));
    QLMFacturesSelMask::Dispose(mask);
}

// A document's row is told by its kind and its reference alone, wherever it
// lies among the rows (they are read eight at a time): past a group row of
// the same document, and whatever its other bytes. Hiding the document takes
// every row of it the list holds, the group row staying.
TEST_F(QLMUserFacturesTest, ADocumentsRowsAreFoundByTheirKindAndReferenceWhereverTheyLie)
{
    for (int i = 1; i <= 19; ++i)
        Add({("F" + std::to_string(100 + i)).c_str(), kEtatFacture, CPMakeDate(int16_t(i), 1, 2025), 10.0 * i});
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    ASSERT_EQ(list.CountRows(), 19u);
    for (uint32_t row = 1; row <= list.CountRows(); ++row) {
        FacturesDataItem item;
        list.GetRows().GetItem(row, item);
        uint32_t found = 0;
        EXPECT_TRUE(list.FindRow(QLMUserFactures::GetRowReference(item), found)) << row;
        EXPECT_EQ(found, row);
    }

    FacturesDataItem last;
    list.GetRows().GetItem(19, last);
    const uint32_t reference = QLMUserFactures::GetRowReference(last);
    FacturesDataItem groupRow = last;
    groupRow.Set(FacturesDataItem::type, uint8_t(kFacturesGroupRow));
    list.GetRows().InsertItemAt(1, groupRow);
    // Listed again, with its expanded flag and the bytes no field names set.
    FacturesDataItem again = last;
    again.Set(FacturesDataItem::expanded, uint8_t(1));
    again.Bytes()[1] = 0xA5;
    again.Bytes()[7] = 0x5A;
    list.GetRows().AddItem(again);
    uint32_t found = 0;
    EXPECT_TRUE(list.FindRow(reference, found));
    EXPECT_EQ(found, 20u) << "past the group row";

    list.HideDocument(reference);
    EXPECT_FALSE(list.FindRow(reference, found));
    ASSERT_EQ(list.CountRows(), 19u);
    FacturesDataItem first;
    list.GetRows().GetItem(1, first);
    EXPECT_EQ(first.Get(FacturesDataItem::type), kFacturesGroupRow);
    EXPECT_EQ(QLMUserFactures::GetRowReference(first), reference);
}

TEST_F(QLMUserFacturesTest, KeptRowsReplaceAnEarlierVisitsAndComeBackOnce)
{
    const uint32_t first = Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 100});
    Add({"F2", kEtatFacture, CPMakeDate(16, 1, 2025), 200});
    Add({"F3", kEtatFacture, CPMakeDate(17, 2, 2025), 300});
    {
        QLMUserFactures list(*group, true);
        list.Open(nullptr);
        list.HideDocument(first);
        list.StoreRows();
    }
    {
        // This visit starts from the filter and leaves the kept rows untaken.
        QLMUserFactures list(*group, true);
        list.Open(nullptr);
        list.SetQuickFilter({.fromYear = 2025, .fromMonth = 1, .toYear = 2025, .toMonth = 1});
        list.StoreRows();
    }
    group->DeleteFacture(first);
    QLMUserFactures list(*group, true);
    list.Open(nullptr);
    ASSERT_TRUE(list.RestoreRows());
    // The second visit's rows alone, the deleted document's row dropped.
    EXPECT_EQ(Shown(list), "F2");
    EXPECT_EQ(list.CountRows(), 1u);
    EXPECT_EQ(list.GetTotals().count, 1u);
    EXPECT_FALSE(list.IsAllShown());
    EXPECT_FALSE(list.RestoreRows());

    // A damaged record is ignored: nothing comes back.
    const unsigned char junk[] = {1, 2, 3};
    group->GetPreferencesSet()->WriteResourceRaw(kQLMFacturesListStateId, CPNativeDataFormat(), junk, 3);
    list.LoadListState();
    EXPECT_FALSE(list.RestoreRows());
}

// Each run of the program, its company opened from the file: the list starts as its display starts it (the kept rows,
// else every document), a document may be added, hidden or all shown again, then the program quits, or is killed
// (the files copied as they are then). The list shows what the company holds unless the user hid it.
TEST_F(QLMUserFacturesTest, AfterAReopeningTheListShowsEveryDocumentTheUserDidNotHide)
{
    Add({"F1", kEtatFacture, CPMakeDate(15, 1, 2025), 100});
    Add({"F2", kEtatFacture, CPMakeDate(16, 1, 2025), 200});
    struct Run {
        const char* what;
        const char* shown; // at the start
        const char* add;
        const char* hide;
        bool showAll;
        bool killed;
    };
    const Run runs[] = {
        {"the first run", "F1 F2", "F3", nullptr, false, false},
        {"after Ctrl+Q", "F1 F2 F3", nullptr, nullptr, false, false},
        {"after Ctrl+Q again", "F1 F2 F3", "F4", nullptr, false, true},
        {"after a kill", "F1 F2 F3 F4", nullptr, "F1", false, false},
        {"F1 hidden", "F2 F3 F4", nullptr, nullptr, true, false},
        {"all shown again", "F1 F2 F3 F4", "F5", nullptr, false, true},
        {"after a kill again", "F1 F2 F3 F4 F5", nullptr, nullptr, false, false},
    };
    for (const Run& run : runs) {
        {
            QLMUserFactures list(*group, true);
            list.Open(nullptr);
            if (!list.RestoreRows())
                list.ShowAll();
            EXPECT_EQ(Shown(list), run.shown) << run.what;
            if (run.add)
                Add({run.add, kEtatFacture, CPMakeDate(17, 1, 2025), 300});
            if (run.hide) {
                FactureHeader h;
                uint32_t reference = 0, row = 0;
                for (bool more = list.GetFirstDocumentRow(h, reference, row); more;
                     more = list.GetNextDocumentRow(h, reference, row))
                    if (h.TextView(H::numero) == run.hide)
                        break;
                list.HideDocument(reference);
            }
            if (run.showAll)
                list.ShowAll();
            if (run.killed) {
                // Killed: the files as they are now, the list never ending.
                std::filesystem::create_directories(fDir / "tue");
                for (const char* side : {"", ".rsrc"})
                    std::filesystem::copy_file(Path().string() + side, (fDir / "tue" / "Maison.soc").string() + side,
                                               std::filesystem::copy_options::overwrite_existing);
            }
        }
        group.reset();
        if (run.killed)
            for (const char* side : {"", ".rsrc"})
                std::filesystem::copy_file((fDir / "tue" / "Maison.soc").string() + side, Path().string() + side,
                                           std::filesystem::copy_options::overwrite_existing);
        group = Open(false);
    }
}

} // namespace file_qlm_user_factures_test
