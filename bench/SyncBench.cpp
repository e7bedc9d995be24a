// The workstations' synchronisation over seeded company files: station 3
// journals 1,600 new third parties, 1,200 changed articles and 1,200 new
// sales documents of 5 lines over 1,500 third parties and 1,500 articles
// that both stations hold; then the journal of those 4,000 events is sent
// to three stations, and station 7 applies the file it received. The sizes
// are four tenths of 10,000 events over 5,000 and 5,000 records: a company
// file's resource map (16-bit offsets) holds about 5,400 records and 64 KB
// of names. Other tenths (up to 7) give other sizes, those past what a
// company file holds sized down to it, and said; "-" for a temporary
// folder, else a folder of its own inside the one given. An event count
// after the tenths makes the journal that long with more sales documents
// (they live in the file's data, not in its resource map): 10,000 events
// over the records of four tenths. Both steps make their files durable,
// waiting for the disk's syncs, which on a busy machine take what the other
// work on the disk leaves them: each step's processor time is what its
// target holds.
// Usage: bench_sync [folder|-] [tenths] [events]
#include "bench/BenchFileRoom.h"
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserServices.h"
#include "records/FactureHeader.h"
#include "records/UserTiersRecords.h"
#include "sync/QLMProUserFolderSynchronizer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Tenths of the sizes of 10,000 events over 5,000 and 5,000 records.
int gTenths = 4;
int kTiers = 1500, kArticles = 1500;
int kNewTiers = 1600, kChangedArticles = 1200, kDocuments = 1200;

struct Stations {
    fs::path root;
    BenchContainer container;
    QLMProUserFolderSynchronizerMaker maker;

    fs::path Station(int base) const { return root / ("poste" + std::to_string(base)); }
    fs::path Shared() const { return root / "partage"; }
    QLMUserServices Services(bool synchronised)
    {
        QLMUserServices services;
        services.container = &container;
        if (synchronised)
            services.synchronizers = &maker;
        return services;
    }
    std::unique_ptr<QLM3UserPreferences> Open(int base, bool synchronised)
    {
        fs::create_directories(Station(base));
        auto group = std::make_unique<QLM3UserPreferences>(Services(synchronised), SpecOf(Station(base), "Societe.soc"));
        group->Open(false, false, true, false, true);
        return group;
    }
    // Synchronisation on, with the peers through the shared folder.
    void SetUp(QLM3UserPreferences& group, int base, std::vector<int> peers)
    {
        CPArray_T<QLMProSynchroChannelInfos> channels;
        for (int peer : peers) {
            QLMProSynchroChannelInfos c;
            c.numero = peer;
            CPUTF8StringToPString("Poste " + std::to_string(peer), c.nom);
            c.methode = 1;
            CPUTF8StringToPString(Shared().string(), c.dossier);
            channels.AddItem(c);
        }
        Str255 error = {0};
        group.WriteSynchronisationSettings(true, base, 1, channels, error);
        QLMUserSynchroPrefs prefs;
        group.GetSynchroPrefs(prefs);
        prefs.Set(QLMUserSynchroPrefs::on, 1);
        group.SetSynchroPrefs(prefs);
    }
};

void AddNamed(CPResourceSet& set, const std::string& name, const void* record, int32_t size)
{
    CPPString text(name.c_str());
    set.AddResource(set.NewUniqueId(), text.GetPtr(), record, size);
}

// The records both stations start with, written once without synchronisation.
void WriteBase(Stations& s)
{
    fs::create_directories(s.Station(3));
    QLM3UserPreferences group(s.Services(false), SpecOf(s.Station(3), "Societe.soc"));
    group.Open(true, false, true, false, true);
    UserTiers tiers;
    InitUserTiers(tiers);
    for (int i = 1; i <= kTiers; ++i)
        AddNamed(*group.GetTiersSet(), "Client " + std::to_string(i), &tiers, int32_t(sizeof tiers));
    Article article;
    InitArticle(article);
    for (int i = 1; i <= kArticles; ++i) {
        article.SetText(Article::reference, std::string_view("R-" + std::to_string(i)));
        AddNamed(*group.GetArticlesSet(), "Article " + std::to_string(i), &article, int32_t(sizeof article));
    }
}

// The tenths whose records a company file holds (both stations keep the
// base and the new third parties), at most those asked; said when fewer.
int TenthsThatFit(Stations& s, int asked)
{
    fs::create_directories(s.root);
    BenchRoom room;
    {
        QLM3UserPreferences empty(s.Services(false), SpecOf(s.root, "Vide.soc"));
        empty.Open(true, false, true, false, true);
        room = BenchRoomOf(empty.GetStorage());
    }
    fs::remove(s.root / "Vide.soc");
    return BenchSizeToRoom(room, asked, "bench_sync (tenths)", [](int tenths, uint64_t& records, uint64_t& names) {
        records = 0;
        names = 0;
        for (const auto& [prefix, count] : {std::pair<std::string, int>{"Client ", 375 * tenths},
                                            {"Article ", 375 * tenths}, {"Nouveau ", 400 * tenths}})
            for (int i = 1; i <= count; ++i) {
                ++records;
                names += prefix.size() + std::to_string(i).size() + 1;
            }
    });
}

int Run(int argc, char** argv, Stations& s)
{
    const bool temporary = argc <= 1 || std::string(argv[1]) == "-";
    // Its own folder inside a folder given: what it removes is what it made.
    s.root = !temporary ? fs::path(argv[1]) / "qlm-bench-sync"
                        : fs::temp_directory_path() / ("qlm-bench-sync-" + std::to_string(::getpid()));
    if (argc > 2)
        gTenths = std::clamp(std::atoi(argv[2]), 1, 7);
    fs::remove_all(s.root);
    gTenths = TenthsThatFit(s, gTenths);
    kTiers = kArticles = 375 * gTenths;
    kNewTiers = 400 * gTenths;
    kChangedArticles = kDocuments = 300 * gTenths;
    if (argc > 3)
        kDocuments = std::max(kDocuments, std::atoi(argv[3]) - kNewTiers - kChangedArticles);
    fs::remove_all(s.root);
    fs::create_directories(s.Shared());
    WriteBase(s);
    fs::create_directories(s.Station(7));
    for (const char* name : {"Societe.soc", "Societe.soc.rsrc"})
        if (fs::exists(s.Station(3) / name))
            fs::copy_file(s.Station(3) / name, s.Station(7) / name);
    // Station 7 switched on before station 3 sends: switching on receives at once.
    {
        auto b = s.Open(7, true);
        s.SetUp(*b, 7, {3});
    }

    {
        auto a = s.Open(3, true);
        s.SetUp(*a, 3, {7, 8, 9});
        UserTiers tiers;
        InitUserTiers(tiers);
        for (int i = 1; i <= kNewTiers; ++i)
            AddNamed(*a->GetTiersSet(), "Nouveau " + std::to_string(i), &tiers, int32_t(sizeof tiers));
        CPResourceSet& articles = *a->GetArticlesSet();
        for (int i = 1; i <= kChangedArticles; ++i) {
            const ResID id = articles.GetIdAtIndex(int16_t(i));
            Article article;
            articles.TryReadResource(id, &article, int32_t(sizeof article));
            article.Set(Article::pu, 10.0 + i);
            articles.WriteResource(id, &article, int32_t(sizeof article));
        }
        for (int i = 1; i <= kDocuments; ++i) {
            QLMUserFacture f;
            InitFactureHeader(f.header);
            // Appended: GCC 12 warns of a literal put before a temporary string (-Wrestrict).
            const std::string numero = std::string("F").append(std::to_string(100000 + i));
            f.header.SetText(FactureHeader::numero, std::string_view(numero));
            f.header.Set(FactureHeader::etat, uint8_t(kEtatFacture));
            for (int l = 1; l <= 5; ++l) {
                LigneFacture ligne;
                InitLigneFacture(ligne);
                ligne.Set(LigneFacture::quantity, double(l));
                ligne.Set(LigneFacture::pu, 12.5 * l);
                f.lignes.push_back(ligne);
            }
            uint32_t position = 0;
            a->StoreNewFacture(f, position, false);
        }
        // The journal sent to the three stations.
        const double sendCpu = BenchCpuMs();
        const std::vector<double> send = BenchTimes(1, [&] { a->DoCommand(2400); });
        const double sentCpu = BenchCpuMs() - sendCpu;
        const int events = kNewTiers + kChangedArticles + kDocuments;
        const double sentUs = sentCpu * 1000.0 / events;
        std::printf("a journal of %d events sent to 3 stations: %.1f ms, processor %.1f ms, %.1f us an event (target "
                    "500 ms for 10,000: %s)\n",
                    events, send[0], sentCpu, sentUs,
                    BenchTarget("journal of " + std::to_string(events) + " events sent to 3 stations, processor "
                                "time an event",
                                sentUs, 50, "us")
                        .c_str());
    }

    // Opening station 7 receives the file.
    const int16_t before = int16_t(kTiers);
    std::unique_ptr<QLM3UserPreferences> b;
    const double receiveCpu = BenchCpuMs();
    const std::vector<double> receive = BenchTimes(1, [&] { b = s.Open(7, true); });
    const double receivedCpu = BenchCpuMs() - receiveCpu;
    const int events = kNewTiers + kChangedArticles + kDocuments;
    const double appliedUs = receivedCpu * 1000.0 / events;
    std::printf("the file of %d events applied at station 7 over %d third parties and %d articles: %.1f ms, "
                "processor %.1f ms, %.1f us an event (target 2000 ms for 10,000 over 5,000 and 5,000: %s); %d third "
                "parties added, %u documents; peak resident %.0f MiB\n",
                events, kTiers, kArticles, receive[0], receivedCpu, appliedUs,
                BenchTarget("file of " + std::to_string(events) + " events applied at a station, processor time an "
                            "event",
                            appliedUs, 200, "us")
                    .c_str(),
                b->GetTiersSet()->CountResources() - before, b->CountFactures(), PeakResidentKiB() / 1024.0);
    b.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Stations s;
    int code = 1;
    try {
        code = Run(argc, argv, s);
    } catch (const CPException& e) {
        std::printf("stopped: %s (code %d)\n", CPPStringToUTF8String(e.GetMessage()).c_str(), int(e.GetCode()));
    }
    std::error_code ec;
    fs::remove_all(s.root, ec);
    return code;
}
