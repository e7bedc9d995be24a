// The group's accounts list ("Liste des comptes") over 1,000 account records
// of a company file, 100 of them open, in two currencies, sorted by bank
// (twelve banks): the list rebuilt with its sections and every line's
// converted, rounded amounts prepared (aim: under 30 ms), then a screenful of
// the list drawn offscreen through its list view and the Qt table (aim: under
// 16 ms). Prints best and median of each, and the peak memory.
//
// Usage: bench_rudavar [folder]
#include "account/QLMCompte.h"
#include "bench/BenchAccount.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "group/QLMUserRudavar.h"
#include "group/QLMUserRudavarViews.h"
#include "group/QLMUserSets.h"
#include "storage/CPResourceSet.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CocoaListViewController.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 1000;
constexpr int kOpenEvery = 10; // 100 open accounts
constexpr int kBanks = 12;
constexpr uint8_t kSortByBank = 4;
constexpr int kRebuildRuns = 50;
constexpr int kScreenRuns = 200;
// Sets the height of both the window and the list, so the drawn screenful grows with it, and so
// does the drawing time held to the target.
constexpr int kRows = 40;

// The open accounts as the group's container lists them.
class BenchContainer : public QLMUserContainer {
public:
    // Built from the vector below alone, so the group sees as open exactly the accounts the bench
    // put there.
    int32_t CountOpenRudavar() const override { return int32_t(open.size()); }
    QLMCompte* GetOpenCompteAt(int32_t index) const override
    {
        // Indexes are 1-based: 1 gives open[0], while 0, a negative index or one past the count
        // gives null instead of reading outside the vector.
        return index >= 1 && index <= int32_t(open.size()) ? open[size_t(index - 1)].get() : nullptr;
    }
    // The remaining overrides refuse or do nothing, so no account is opened through the container
    // while the list is being timed.
    QLMCompte* OpenCompte(const CPFileSpec&, bool, bool) override { return nullptr; }
    bool GetApplicationFolder(int16_t, CPFileSpec&) override { return false; }
    bool OpenDocument(const CPFileSpec&, bool) override { return false; }
    void CloseDocumentNotes(QLMUserPreferences&) override {}
    void CloseSmallNote(QLMUserPreferences&, OSType, int32_t, int16_t) override {}

    // Owns the open accounts. Each was built with a pointer to the group, and the container
    // outlives the group, so the vector has to be emptied before the group goes.
    std::vector<std::unique_ptr<QLM3Compte>> open;
};

CPFileSpec SpecOf(const std::filesystem::path& folder, const std::string& name)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / name).string(), spec);
    return spec;
}

// Puts a currency under a fixed id, because the account records refer to currencies by id. A
// record of the same name under another id is deleted first: if "EUR" sat under id 7, it would go
// and "EUR" would be written under id 1. One already under the wanted id is kept and overwritten.
void AddDevise(QLMUserPreferences& group, ResID id, const char* code, double taux)
{
    Devise devise;
    InitDevise(devise);
    devise.Set(Devise::taux, taux);
    devise.Set(Devise::base, 1.0);
    Str255 name;
    CPResourceSet& set = *group.GetDevisesSet();
    CPUTF8StringToPString(code, name);
    // The new company file may hold its reference currency already.
    if (const ResID named = set.HasNamedResource(name) ? set.GetIdOfName(name) : 0; named != 0 && named != id)
        set.DeleteResource(named);
    // An id already present is rewritten in place and then renamed, since the write itself takes
    // no name; only an absent id is added.
    if (set.HasResource(id)) {
        set.WriteResource(id, &devise, int32_t(sizeof devise));
        set.SetResourceName(id, name);
    } else {
        set.AddResource(id, name, &devise, int32_t(sizeof devise));
    }
}

// The records: a type of four, a holder of five, a bank of twelve, one in four in dollars, balances.
void FillRecords(QLMUserPreferences& group, const std::filesystem::path& folder)
{
    // Indexed by k % 4, so record 1 takes the second entry, 2, and record 4 the first, 1. The
    // dollar records below use the same remainder, so they all have type 1.
    const uint8_t types[] = {1, 2, 5, 9};
    // The third entry is empty, which leaves one record in five (k = 2, 7, 12...) without an owner
    // name.
    const char* holders[] = {"Martin", "Durand", "", "Lefèvre", "Moreau"};
    for (int k = 1; k <= kRecords; ++k) {
        // The id returned is stable but records are read and written by position, hence the lookup
        // below. The record is read before it is changed, so fields not set here keep what
        // AddCompte gave them.
        const ResID id = group.AddCompte(SpecOf(folder, "Compte " + std::to_string(k) + ".cpt"), 0);
        int16_t position = 0;
        UserCompte record;
        if (!group.GetCompteIndexById(id, position) || !group.ReadCompteRecord(position, record))
            continue;
        Str255 text;
        record.Set(UserCompte::type, types[k % 4]);
        record.SetText(UserCompte::ownerName, CPPStringView(CPUTF8StringToPString(holders[k % 5], text)));
        // Record 11 gets "Banque 12" and record 12 gets "Banque 1". As 1,000 is not a multiple of
        // 12, banks 2 to 5 hold 84 records and the others 83.
        const std::string bank = "Banque " + std::to_string(k % kBanks + 1);
        record.SetText(UserCompte::bankName, CPPStringView(CPUTF8StringToPString(bank.c_str(), text)));
        // The ids 1 and 2 are those main gives to EUR and USD, so the currencies must be stored
        // under these ids for the amounts to be converted.
        record.Set(UserCompte::devise, ResID(k % 4 == 0 ? 2 : 1));
        MontantSet sums;
        // The amounts run from 113.37 for record 1 to 13,470.00 for record 1,000, so they differ
        // in length and most have cents to round.
        sums.Set(0, 0, 100.0 + k * 13.37);
        record.Set(UserCompte::sums, sums);
        group.WriteCompteRecord(position, record);
        const std::string name = "Compte " + std::to_string(k);
        group.GetRudavarSet()->SetResourceName(id, CPUTF8StringToPString(name.c_str(), text));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path folder = BenchFolder(argc, argv, 1, "rudavar");
    CPQtPeerFactory factory;
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    {
        // Lives in a block of its own so that the group is destroyed before its folder is removed
        // at the end.
        QLM3UserPreferences group(services, SpecOf(folder, "Livres.soc"));
        group.Open(true, false, true, false, true);
        AddDevise(group, 1, "EUR", 1.0);
        AddDevise(group, 2, "USD", 1.0825);
        // Every tenth account file made and left open, before the group lists them all.
        for (int k = kOpenEvery; k <= kRecords; k += kOpenEvery) {
            // The file name must match the one FillRecords builds for the same k; that is how the
            // group can recognise this open account as one of its records.
            auto compte = std::make_unique<QLM3Compte>(nullptr, &group, BenchNoTotaux(),
                                                       SpecOf(folder, "Compte " + std::to_string(k) + ".cpt"));
            compte->OpenFile(true, true);
            container.open.push_back(std::move(compte));
        }
        FillRecords(group, folder);
        // The group's first look at each file brings its alias up to date on the disk (a sync each): done
        // here, as opening the accounts would, not in the list's figures.
        const auto resolving = std::chrono::steady_clock::now();
        // Positions start at 1 and are 16-bit, so kRecords has to stay below 32,767.
        for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
            CPFileSpec spec;
            group.GetCompteFileSpec(position, spec, false);
        }
        std::printf("the group's first look at its %d files: %.2f ms\n", kRecords,
                    BenchMs(std::chrono::steady_clock::now() - resolving));
        CPWindowOwner owner;
        Rect frame = CPMakeRect(0, 0, 1100, kRows * QLMUserRudavarListView::kLineHeight + 120);
        CPWindow window(&owner, 1, nullptr, 0, &frame);
        owner.SetWindow(&window);
        {
            // The module is declared before its list view and so outlives it; both are gone before
            // the window is unlinked from its owner.
            QLMUserRudavar module(group);
            // Timed apart from the runs below, which would otherwise have their figures mixed with
            // the one-time search for the open accounts.
            const auto start = std::chrono::steady_clock::now();
            module.OpenRudavarWindow(&window);
            module.PrepareLines();
            std::printf("first rebuild, the open accounts found among the files: %.2f ms\n",
                        BenchMs(std::chrono::steady_clock::now() - start));
            QLMUserRudavarListView list(module, &window, nullptr, 1, 0, 0, 1080,
                                        kRows * QLMUserRudavarListView::kLineHeight + 40, 0);
            const std::vector<double> rebuilds = BenchTimes(kRebuildRuns, [&] {
                module.SetSortMode(kSortByBank);
                module.PrepareLines();
            });
            // Lines with a compteId of 0 belong to no account and are not counted. The printed
            // figure can be set against the 100 accounts opened above.
            int shownOpen = 0;
            for (uint32_t line = 1; line <= module.GetLines().GetCount(); ++line)
                shownOpen += module.Line(line).compteId != 0 && module.GetLineValues(line).open ? 1 : 0;
            // Taking the middle element as the median, and front() as the best, relies on the
            // times coming back in ascending order. Of 50 runs this is the 26th.
            const double rebuild = rebuilds[rebuilds.size() / 2];
            std::printf("accounts list of %d records (%d open) by bank, %u lines: rebuild and prepare every line: "
                        "best %.2f ms, median %.2f ms (%s)\n",
                        kRecords, shownOpen, module.GetLines().GetCount(), rebuilds.front(), rebuild,
                        BenchTarget("accounts list rebuilt with every line, median", rebuild, 30).c_str());
            // With any other kind of peer this is null: the drawing measure is then skipped, and
            // the rebuild figures still stand.
            auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
            if (peer)
                peer->ResetAllColumns();
            // Events are processed after showing and again after scrolling, so that pending layout
            // and scroll work is done before the timing and not during its first run.
            window.Show();
            QCoreApplication::processEvents();
            list.ScrollTo(int32_t(module.GetLines().GetCount() / 2));
            QCoreApplication::processEvents();
            if (peer) {
                QWidget* viewport = peer->tableView()->viewport();
                // Made once, at the viewport's size, so that its allocation stays out of the timed
                // runs.
                QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
                const std::vector<double> screens = BenchTimes(kScreenRuns, [&] {
                    QPainter painter(&image);
                    // Only the viewport is rendered: the rows are in the figure, the table's
                    // headers are not.
                    viewport->render(&painter);
                });
                const double screen = screens[screens.size() / 2];
                std::printf("accounts list screenful (%d rows x %d columns, viewport %dx%d): best %.2f ms, "
                            "median %.2f ms (%s)\n",
                            peer->LastVisibleLine() - peer->FirstVisibleLine(), peer->ColumnCount(),
                            viewport->width(), viewport->height(), screens.front(), screen,
                            BenchTarget("accounts list screenful, median", screen, 16).c_str());
            }
            std::printf("peak memory: %ld MiB\n", PeakResidentKiB() / 1024);
            // Flushed before the teardown, so the figures are already out when the module, window
            // and accounts are destroyed.
            std::fflush(stdout);
        }
        // Both links are cut while the two objects still exist, since the window is destroyed
        // before the owner declared ahead of it.
        window.SetOwner(nullptr);
        owner.SetWindow(nullptr);
        // The accounts go while the group they point to is still alive.
        container.open.clear();
    }
    // A folder named on the command line is left with its files; only the bench's own is deleted.
    if (!BenchFolderGiven(argc, argv, 1))
        std::filesystem::remove_all(folder);
    return 0;
}
