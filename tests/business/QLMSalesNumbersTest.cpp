// The numbers of quotes, delivery notes and invoices as the list's roads give them through the editor: each road
// walked twice in a row takes the next number of its series, never one given before, and the counter that took it
// is on disk with its document, so that the file as a kill leaves it proposes the number that follows.
#include "business/invoicing/QLMUserFactures.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "group/QLMFactureDataStructure.h"
#include "tests/business/QLMScriptedFactureDialog.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace file_qlm_sales_numbers_test {

using H = FactureHeader;

// The list's editor: the dialog itself, its type set to the entry of the series, "Créer l'opération après
// validation sur le compte" ticked or not, then OK.
class DialogEditor : public QLMFactureEditor {
public:
    bool Run(QLMUserPreferences& group, Facture& document, bool isNew, const void* format,
             QLMFactureEditOptions& options, bool divideMode, double maxAmount) override
    {
        // A new document with a line typed, as a user writes one: its total is due.
        if (isNew && document.lignes.empty()) {
            LigneFacture line;
            InitLigneFacture(line);
            line.Set(LigneFacture::article, ResID(1));
            line.SetText(LigneFacture::reference, std::string_view("CONSEIL"));
            line.SetText(LigneFacture::libelle, std::string_view("Conseil"));
            line.Set(LigneFacture::quantity, 1.0);
            line.Set(LigneFacture::pu, 100.0);
            document.lignes.push_back(line);
            document.header.Set(H::solde, 100.0);
        }
        std::deque<QLMScriptedFactureDialog::Step> script;
        if (typeEntry != 0)
            script.push_back([this](QLMScriptedFactureDialog& d) {
                static_cast<CPDialogPopUpItem*>(d.GetItem(3))->SetValue(typeEntry);
                return int16_t(3);
            });
        if (book)
            script.push_back([this](QLMScriptedFactureDialog& d) {
                // Ticked as a click does, where the box can be.
                auto* box = static_cast<CPDialogCheckBox*>(d.GetItem(70));
                refused = refused || !box->IsEnabled();
                box->SetValue(true);
                return int16_t(70);
            });
        script.push_back([](QLMScriptedFactureDialog&) { return int16_t(1); });
        QLMScriptedFactureDialog dialog(group);
        dialog.steps = std::move(script);
        return dialog.Run(document, isNew, format, options, divideMode, maxAmount);
    }
    int32_t typeEntry = 0;
    bool book = false;
    bool refused = false; // a box ticked that was not enabled
};

// A series: its type, its entry in the editor's type pop-up, its number field and its numbering service.
struct Series {
    const char* name;
    uint8_t etat;
    int32_t entry;
    CPText<13> field;
    StringPtr (QLMUserPreferences::*next)(int64_t&, CPDate, StringPtr, bool);
};
const Series kQuotes{"devis", kEtatDevis, 2, H::no_devis, &QLMUserPreferences::GetNextDevisNumber};
const Series kNotes{"BL", kEtatBonLivraison, 5, H::no_bl, &QLMUserPreferences::GetNextBLNumber};
const Series kInvoices{"facture", kEtatFacture, 7, H::numero, &QLMUserPreferences::GetNextFactureNumber};

class QLMSalesNumbersTest : public QLMTwoAccountsInRealGroup {
protected:
    QLMSalesNumbersTest() : view(nullptr, nullptr, 1, 0, 0, 300, 200, 0), list(group, false)
    {
        group.SetDecimals(2);
        OpenBoth();
        list.Open(nullptr);
        list.SetListView(&view);
        list.SetEditor(&editor);
        // The list's peer kept; the editor's dialog on the platform's peers.
        peer = factory->lastList;
        factory.reset();
        // Delivery notes and accepted quotes may be booked too.
        QLMUserFacturesPrefs prefs;
        group.GetFacturesPrefs(prefs);
        prefs.Set(QLMUserFacturesPrefs::createOpPrevuSiBL, uint8_t(1));
        group.SetFacturesPrefs(prefs);
    }

    // The number the series proposes today, in this group.
    static std::string Proposed(QLMUserPreferences& in, const Series& series)
    {
        int64_t counter = 0;
        Str255 text;
        return std::string(CPPStringView((in.*series.next)(counter, CPGetCurrentDate(), text, false)));
    }
    // The company file as a kill would leave it now, copied and opened; what it proposes.
    std::string ProposedOnDisk(const Series& series)
    {
        const std::filesystem::path copies = fTemp.Path() / "tue";
        std::filesystem::remove_all(copies);
        std::filesystem::create_directories(copies);
        for (const char* name : {"Maison.soc", "Maison.soc.rsrc"})
            std::filesystem::copy_file(fTemp.Path() / name, copies / name);
        CPFileSpec spec;
        CPUTF8PathToFileSpec((copies / "Maison.soc").string(), spec);
        QLM3TestUserFile killed(Services(), spec);
        killed.Open(false, false, true, false, false);
        return Proposed(killed, series);
    }
    // Every stored document by its reference: its type and the number of its type.
    std::map<uint32_t, std::pair<uint8_t, std::string>> Documents()
    {
        std::map<uint32_t, std::pair<uint8_t, std::string>> out;
        FactureHeader h;
        uint32_t reference = 0;
        for (bool more = group.GetFirstFactureHeader(h, reference); more; more = group.GetNextFactureHeader(h, reference)) {
            const uint8_t etat = h.Get(H::etat);
            const auto field = etat == kEtatDevis ? H::no_devis : etat == kEtatBonLivraison ? H::no_bl : H::numero;
            out[reference] = {etat, std::string(h.TextView(field))};
        }
        return out;
    }
    void Select(uint32_t reference)
    {
        peer->lines = int32_t(list.CountRows());
        peer->selected.clear();
        uint32_t row = 0;
        ASSERT_TRUE(list.FindRow(reference, row));
        peer->selected.insert(int32_t(row) - 1);
    }
    // The document a command's editor stored or changed last, of the series: its reference.
    uint32_t Run(CPCommandID command, uint32_t source, int32_t typeEntry, bool book)
    {
        if (source != 0)
            Select(source);
        editor.typeEntry = typeEntry;
        editor.book = book;
        editor.refused = false;
        const auto before = Documents();
        list.DoCommand(command);
        for (const auto& [reference, document] : Documents())
            if (!before.contains(reference) || before.at(reference) != document)
                return reference;
        return 0;
    }

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    std::unique_ptr<CPRecordingListFactory> factory = std::make_unique<CPRecordingListFactory>();
    CPListView view;
    QLMUserFactures list;
    DialogEditor editor;
    CPRecordingListPeer* peer = nullptr;
};

// Each road twice in a row, for each series: a new document booked and not, a duplicate, a divide, a quote or a
// delivery note made an invoice; then the same with the workstations' shared counter file. The number taken is the
// one proposed before, the next proposal follows it, on disk as in memory, and no document of a series holds the
// number of another.
TEST_P(QLMSalesNumbersTest, EveryRoadTakesTheNextNumberOfItsSeriesOnDiskWithItsDocument)
{
    constexpr CPCommandID kAdd = 6100, kEdit = 6101, kDuplicate = 6102, kDivide = 6133;
    struct Road {
        const char* name;
        const Series& series;
        CPCommandID command;
        const Series* from; // the source's series; none for a new document
        bool book;
    };
    const Road roads[] = {
        {"new", kQuotes, kAdd, nullptr, false},        {"new booked", kQuotes, kAdd, nullptr, true},
        {"duplicated", kQuotes, kDuplicate, &kQuotes, true}, {"divided", kQuotes, kDivide, &kQuotes, true},
        {"new", kNotes, kAdd, nullptr, false},         {"new booked", kNotes, kAdd, nullptr, true},
        {"duplicated", kNotes, kDuplicate, &kNotes, true},   {"divided", kNotes, kDivide, &kNotes, true},
        {"new", kInvoices, kAdd, nullptr, false},      {"new booked", kInvoices, kAdd, nullptr, true},
        {"duplicated", kInvoices, kDuplicate, &kInvoices, true}, {"divided", kInvoices, kDivide, &kInvoices, true},
        {"from a quote", kInvoices, kEdit, &kQuotes, true}, {"from a delivery note", kInvoices, kEdit, &kNotes, true},
    };
    std::map<uint8_t, uint32_t> last; // the last document of each type
    const auto walk = [&](const char* counters, bool fromTheGroupsFile) {
        for (const Road& road : roads)
            for (int pass = 1; pass <= 2; ++pass) {
                const std::string what = std::string(road.series.name) + " " + road.name + ", " + counters +
                                         ", pass " + std::to_string(pass);
                // A quote or a delivery note of its own to make an invoice.
                if (road.from && road.from->etat != road.series.etat)
                    last[road.from->etat] = Run(kAdd, 0, road.from->entry, false);
                const std::string proposed = Proposed(group, road.series);
                ASSERT_FALSE(proposed.empty()) << what;
                const uint32_t source = road.from ? last[road.from->etat] : 0;
                ASSERT_TRUE(road.from == nullptr || source != 0) << what;
                const uint32_t made = Run(road.command, source, road.series.entry, road.book);
                ASSERT_NE(made, 0u) << what;
                EXPECT_FALSE(editor.refused) << what << ": the operation could not be asked for";
                last[road.series.etat] = made;
                FactureHeader h;
                ASSERT_TRUE(group.ReadFactureHeader(made, h));
                EXPECT_EQ(h.TextView(road.series.field), proposed) << what;
                const std::string next = Proposed(group, road.series);
                EXPECT_NE(next, proposed) << what;
                if (OnDisk() && fromTheGroupsFile) {
                    EXPECT_EQ(ProposedOnDisk(road.series), next) << what << ": the counter on disk";
                }
                std::map<std::pair<uint8_t, std::string>, int> held;
                for (const auto& [reference, document] : Documents())
                    EXPECT_EQ(++held[document], 1) << what << ": " << document.second << " twice";
            }
    };
    walk("the group's counters", true);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{});

    // The shared counter file, taken under its lock; its numbers run on from the group's.
    const std::filesystem::path shared = fTemp.Path() / "Compteurs.txt";
    std::ofstream(shared) << "Devis\t500\rBL\t600\rFacture\t700\r";
    CPFileSpec spec;
    CPUTF8PathToFileSpec(shared.string(), spec);
    ResID id = 0;
    ASSERT_TRUE(group.SetSharedCounterFile(spec, 0, id));
    QLMUserSynchroPrefs synchro;
    group.GetSynchroPrefs(synchro);
    synchro.Set(QLMUserSynchroPrefs::on, uint8_t(1));
    synchro.Set(QLMUserSynchroPrefs::nextNoPieceMethod, uint8_t(1));
    synchro.Set(QLMUserSynchroPrefs::sharedFileNoPieceAliasID, id);
    group.SetSynchroPrefs(synchro);
    walk("the shared counter file", false);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{});
}

QLM_GROUP_KINDS(QLMSalesNumbersTest);

} // namespace file_qlm_sales_numbers_test
