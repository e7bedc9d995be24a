// The readers and imports on inputs of three sizes, each twice the one before: a QIF
// statement read field by field; an account exchange file of categories and
// third parties, and one of operations, imported into an empty account; a
// tab/CR categories list imported into an account; a group exchange file of
// sales documents imported into an empty company file; one sales document
// of many lines stored. Prints the time of each (elapsed and processor; the
// round of five with the least processor time), the syncs it made, and the
// ratio and growth exponent between the sizes' processor times, each held
// to its target.
//
// The syncs are counted here by standing in for the system's sync calls.
//
// Usage: bench_imports [folder]
//        bench_imports folder WHAT SIZE: one of them alone (qif, xmd, xmd-same,
//        xmd-ops, text, group, document), so that each size is timed in a
//        fresh process
#include "account/QLMCompte.h"
#include "account/QLMCompteTotaux.h"
#include "account/QLMCompteXMDForm.h"
#include "bench/BenchBook.h"
#include "bench/BenchFileRoom.h"
#include "bench/BenchGrowth.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPQIFStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"
#include "storage/CPXMD.h"

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int gSyncs = 0;
bool gRefused = false; // a figure whose work was refused

template <class F>
F Real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Every sync of the program goes through these.
extern "C" int fdatasync(int fd)
{
    static auto real = Real<int (*)(int)>("fdatasync");
    ++gSyncs;
    return real(fd);
}

extern "C" int fsync(int fd)
{
    static auto real = Real<int (*)(int)>("fsync");
    ++gSyncs;
    return real(fd);
}

namespace {

struct Figure {
    double ms = 0;
    double cpuMs = 0;
    int syncs = 0;
    bool ok = true;
    int size = 0; // when not the size asked: what the file holds
};

Figure Measure(const std::function<bool()>& work)
{
    const int syncs = gSyncs;
    const double cpu = BenchCpuMs();
    const auto start = std::chrono::steady_clock::now();
    Figure f;
    f.ok = work();
    gRefused = gRefused || !f.ok;
    f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    f.cpuMs = BenchCpuMs() - cpu;
    f.syncs = gSyncs - syncs;
    return f;
}

CPFileSpec SpecOf(const fs::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

QLMCompteTotauxFactory NoTotals()
{
    return [](QLMCompte&) { return std::unique_ptr<QLMCompteTotauxHooks>(); };
}

// The process's peak resident size so far, in MB.
double PeakMB() { return double(PeakResidentKiB()) / 1024.0; }

// Each size's figure, the least processor time of kRounds, each round in a
// folder of its own, then the ratio and growth exponent of those times
// between consecutive sizes (each size twice the one before). The least,
// because a size's first round also pays for what no measure before it
// needed (memory the process touches for the first time, pages the system
// has not yet given it) rather than for its own work; the sizes take turns
// in each round, so that a spell of the machine's other work weighs on every
// size alike instead of on one size's rounds.
constexpr int kRounds = 5;
constexpr double kTwiceTheSize = 2.2;

void Report(const char* what, const fs::path& folder, const std::vector<int>& sizes,
            const std::function<Figure(const fs::path&, int)>& measure, double target)
{
    std::vector<Figure> figures(sizes.size());
    std::vector<bool> ok(sizes.size(), true);
    for (int round = 1; round <= kRounds; ++round) {
        const fs::path own = folder / ("round" + std::to_string(round));
        fs::create_directories(own);
        for (size_t i = 0; i < sizes.size(); ++i) {
            const Figure f = measure(own, sizes[i]);
            ok[i] = ok[i] && f.ok;
            if (round == 1 || f.cpuMs < figures[i].cpuMs)
                figures[i] = f;
        }
    }
    std::printf("%s (processor time, the least of %d rounds)\n", what, kRounds);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Figure& f = figures[i];
        const std::string size = std::to_string(f.size ? f.size : sizes[i]);
        std::printf("  %7d: %8.1f ms (cpu %8.1f) %5d syncs%s", sizes[i], f.ms, f.cpuMs, f.syncs,
                    ok[i] ? "" : " refused");
        if (i > 0) {
            const double ratio = f.cpuMs / std::max(figures[i - 1].cpuMs, 0.001);
            const std::string from = std::to_string(figures[i - 1].size ? figures[i - 1].size : sizes[i - 1]);
            std::printf(" | x%.2f (%s), exponent %.2f", ratio,
                        BenchTarget(std::string(what) + ", " + from + " to " + size, ratio, kTwiceTheSize, "x")
                            .c_str(),
                        BenchExponent(sizes[i - 1], figures[i - 1].cpuMs, sizes[i], f.cpuMs));
        }
        if (i + 1 == sizes.size())
            std::printf(" (%s)", BenchTarget(std::string(what) + " at " + size, f.cpuMs, target).c_str());
        std::printf("\n");
    }
    std::printf("  peak %.0f MB\n", PeakMB());
}

// ---------------------------------------------------------------- QIF

Figure ReadQIF(const fs::path& folder, int lines)
{
    const fs::path path = folder / ("releve" + std::to_string(lines) + ".qif");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < lines; ++i) {
            switch (i % 5) {
            case 0: out << "D" << (1 + i % 28) << "/03/2025\r\n"; break;
            case 1: out << "T-" << i % 1000 << ",50\r\n"; break;
            case 2: out << "PCourses, \"march\xe9\" " << i << "\r\n"; break;
            case 3: out << "LAlimentation\r\n"; break;
            default: out << "^\r\n"; break;
            }
        }
    }
    return Measure([&] {
        CPFileStream file(SpecOf(path));
        file.Open(kCPReadPermission);
        CPQIFStream qif(file);
        const uint32_t records = qif.CountRecords(true);
        Str255 text;
        uint32_t fields = 0;
        bool endOfRecord = false;
        while (!qif.ReadField(text, endOfRecord))
            ++fields;
        return records > 0 && fields > uint32_t(lines);
    });
}

// ---------------------------------------------------------------- account imports

void AddNamed(CPResourceSet& set, int count, const char* prefix)
{
    set.RunChanges([&] {
        std::vector<unsigned char> record(set.GetRecordSizeOrZero());
        for (int i = 1; i <= count; ++i) {
            CPPString name((std::string(prefix) + " " + std::to_string(i)).c_str());
            set.AddResource(set.NewUniqueId(), name.GetPtr(), record.data(), int32_t(record.size()));
        }
    });
}

// The account's exchange file, as its export writes it.
void WriteAccountXMD(QLMCompte& compte, const fs::path& xmd)
{
    std::ofstream(xmd).close();
    CPFileStream file(SpecOf(xmd));
    file.Open(kCPReadWritePermission);
    CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), 1);
    compte.WriteXMD(file, 1, 1, false);
    CPXMD_ExportFooter(file, 1);
    file.Close();
}

// The group's exchange file, as its export writes it (without the accounts).
void WriteGroupXMD(QLM3UserPreferences& group, const fs::path& xmd)
{
    std::ofstream(xmd).close();
    CPFileStream file(SpecOf(xmd));
    file.Open(kCPReadWritePermission);
    CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("GROUPE"), CPPString("2"), 1);
    int16_t depth = 1;
    group.WriteXMD(file, depth, 1, false, false, false);
    CPXMD_ExportFooter(file, 1);
    file.Close();
}

// An exchange file of an account of count categories and count third
// parties, or of count operations each with a sub-operation; sameName: the
// third parties all bear one name, which the import numbers.
fs::path AccountXMD(const fs::path& folder, int count, bool sameName, bool operations = false)
{
    const std::string size = std::to_string(count) + (sameName ? "-meme-nom" : "") + (operations ? "-ops" : "");
    const fs::path source = folder / ("Source" + size + ".cpt");
    const fs::path xmd = folder / ("Compte" + size + ".xmd");
    QLM3Compte compte(nullptr, nullptr, NoTotals(), SpecOf(source));
    compte.OpenFile(true, true);
    if (operations) {
        BenchWriteBook(
            compte, count,
            [](int i, Operation& op) {
                op.SetText(Operation::libelle, std::string_view("Op\216ration " + std::to_string(i)));
                op.Set(Operation::montant, double(i % 500) - 250.0);
                op.Set(Operation::date, CPMakeDate(int16_t(1 + i % 28), int16_t(1 + i % 12), 2025));
            },
            false,
            [&](int, const Operation& op, uint32_t position) {
                SousOperation s;
                InitSousOperationFromOperation(s, op);
                s.Set(SousOperation::montant, 1.0);
                uint32_t sp = 0;
                compte.AddSousOperation(position, s, sp);
            });
    } else {
        AddNamed(*compte.GetCategoriesSet(), count, "Cat\216gorie");
        AddNamed(*compte.GetTiersSet(), count, "Tiers");
    }
    WriteAccountXMD(compte, xmd);
    if (sameName) {
        std::ifstream in(xmd, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::ofstream(xmd, std::ios::binary | std::ios::trunc)
            << std::regex_replace(text, std::regex("Tiers [0-9]+"), "Tiers");
    }
    return xmd;
}

Figure ImportAccountXMD(const fs::path& folder, int count, bool sameName = false, bool operations = false)
{
    const fs::path xmd = AccountXMD(folder, count, sameName, operations);
    const fs::path target = folder / ("Cible" + std::to_string(count) + (sameName ? "-meme-nom" : "") +
                                      (operations ? "-ops" : "") + ".cpt");
    auto compte = std::make_unique<QLM3Compte>(nullptr, nullptr, NoTotals(), SpecOf(target));
    compte->OpenFile(true, true);
    return Measure([&] {
        const bool ok = compte->ImportXMD(SpecOf(xmd));
        if (operations)
            return ok && compte->GetOperationCount() == count;
        return ok && compte->GetCategoriesSet()->CountResources() >= count &&
               compte->GetTiersSet()->CountResources() >= count;
    });
}

// An exchange file of an account of count securities, each with its codes,
// initial holding and prices, read into an empty account whose totals are
// kept as in the program.
Figure ImportAccountTitres(const fs::path& folder, int count)
{
    const fs::path source = folder / ("SourceTitres" + std::to_string(count) + ".cpt");
    const fs::path xmd = folder / ("Titres" + std::to_string(count) + ".xmd");
    {
        QLM3Compte compte(nullptr, nullptr, NoTotals(), SpecOf(source));
        compte.OpenFile(true, true);
        compte.SetTitres(true, false);
        CPResourceSet& titres = *compte.GetTitresSet();
        titres.RunChanges([&] {
            for (int i = 1; i <= count; ++i) {
                Titre titre;
                InitTitre(titre);
                titre.SetText(Titre::codeISIN, std::string_view("FR" + std::to_string(1000000000 + i)));
                titre.Set(Titre::initialQuantity, double(1 + i % 50));
                titre.Set(Titre::initialPAMP, 10.0 + i % 90);
                titre.Set(Titre::coursAchat, 12.5 + i % 80);
                titre.Set(Titre::coursVente, 12.0 + i % 80);
                CPPString name(("Titre " + std::to_string(i)).c_str());
                titres.AddResource(titres.NewUniqueId(), name.GetPtr(), &titre, int32_t(sizeof titre));
            }
        });
        WriteAccountXMD(compte, xmd);
    }
    const fs::path target = folder / ("CibleTitres" + std::to_string(count) + ".cpt");
    QLM3Compte compte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                      SpecOf(target));
    compte.OpenFile(true, true);
    return Measure([&] {
        auto& totaux = static_cast<QLMCompteTotaux&>(*compte.GetTotaux());
        return compte.ImportXMD(SpecOf(xmd)) && compte.GetTitresSet()->CountResources() == count &&
               totaux.GetTitreItems().GetCount() == uint32_t(count);
    });
}

Figure ImportCategoriesText(const fs::path& folder, int asked)
{
    const fs::path target = folder / ("Texte" + std::to_string(asked) + ".cpt");
    QLM3Compte compte(nullptr, nullptr, NoTotals(), SpecOf(target));
    compte.OpenFile(true, true);
    const int count = BenchSizeToRoom(BenchRoomOf(compte.GetStorage()), asked, "tab/CR categories",
                                      [](int n, uint64_t& records, uint64_t& nameBytes) {
                                          records = uint64_t(n);
                                          for (int i = 1; i <= n; ++i)
                                              nameBytes += 11 + std::to_string(i).size();
                                      });
    const fs::path text = folder / ("categories" + std::to_string(count) + ".txt");
    QLMXMDSection section;
    QLMMakeXMDSection(compte, CPFourCC("CATE"), section);
    {
        std::ofstream out(text, std::ios::binary);
        for (int i = 1; i <= count; ++i)
            out << "Cat\xe9gorie " << i << "\r";
    }
    Figure f = Measure([&] {
        CPFileStream file(SpecOf(text));
        file.Open(kCPReadPermission);
        CPTabCrStream stream(file, true);
        CPImExStructure columns(section.schema.get(), false);
        CPImportSetFromStream(*section.set, stream, *section.schema, columns, true, false);
        return section.set->CountResources() >= count;
    });
    f.size = count;
    return f;
}

// ---------------------------------------------------------------- group imports

QLMUserFacture Facture(int number, int lines)
{
    QLMUserFacture f;
    InitFactureHeader(f.header);
    f.header.SetText(FactureHeader::numero, std::string_view("FA-" + std::to_string(number)));
    f.client.SetText(FactureAddress::societe, std::string_view("Martin"));
    for (int l = 0; l < lines; ++l) {
        LigneFacture ligne;
        InitLigneFacture(ligne);
        ligne.Set(LigneFacture::quantity, 1.0);
        ligne.Set(LigneFacture::pu, 10.0 + l % 7);
        f.lignes.push_back(ligne);
    }
    return f;
}

Figure ImportGroupXMD(const fs::path& folder, int lines)
{
    const fs::path sub = folder / ("groupe" + std::to_string(lines));
    fs::create_directories(sub);
    const fs::path xmd = sub / "Groupe.xmd";
    {
        QLM3UserPreferences source(QLMUserServices{}, SpecOf(sub / "Source.soc"));
        source.Open(true, false, true, false, true);
        for (int d = 0; d < lines / 100; ++d) {
            QLMUserFacture f = Facture(d + 1, 100);
            uint32_t position = 0;
            source.AddFacture(f, position, false);
        }
        WriteGroupXMD(source, xmd);
    }
    QLM3UserPreferences target(QLMUserServices{}, SpecOf(sub / "Cible.soc"));
    target.Open(true, false, true, false, true);
    return Measure([&] { return target.ImportXMD(SpecOf(xmd)) && target.CountFactures() == uint32_t(lines / 100); });
}

// A group exchange file of count categories read into an empty company
// file, whose budget items and families hold the categories in their trees
// (short names: a company file holds 64 KB of them).
Figure ImportGroupCategories(const fs::path& folder, int count)
{
    const fs::path sub = folder / ("categories" + std::to_string(count));
    fs::create_directories(sub);
    const fs::path xmd = sub / "Groupe.xmd";
    {
        QLM3UserPreferences source(QLMUserServices{}, SpecOf(sub / "Source.soc"));
        source.Open(true, false, true, false, true);
        CPResourceSet& categories = *source.GetCategoriesSet();
        categories.RunChanges([&] {
            for (int i = 1; i <= count; ++i) {
                Categorie c;
                InitCategorie(c);
                c.Set(Categorie::type, uint8_t(1 + i % 3));
                c.SetText(Categorie::noCompte, std::string_view(i % 2 ? "606000" : "706000"));
                CPPString name(("Cat " + std::to_string(i)).c_str());
                categories.AddResource(categories.NewUniqueId(), name.GetPtr(), &c, int32_t(sizeof c));
            }
        });
        WriteGroupXMD(source, xmd);
    }
    QLM3UserPreferences target(QLMUserServices{}, SpecOf(sub / "Cible.soc"));
    target.Open(true, false, true, false, true);
    const int16_t before = target.GetCategoriesSet()->CountResources();
    return Measure([&] {
        return target.ImportXMD(SpecOf(xmd)) && target.GetCategoriesSet()->CountResources() >= before + count;
    });
}

Figure StoreSalesDocument(const fs::path& folder, int lines)
{
    const fs::path sub = folder / ("document" + std::to_string(lines));
    fs::create_directories(sub);
    QLM3UserPreferences group(QLMUserServices{}, SpecOf(sub / "Maison.soc"));
    group.Open(true, false, true, false, true);
    QLMUserFacture f = Facture(1, lines);
    return Measure([&] {
        uint32_t position = 0;
        group.AddFacture(f, position, false);
        return group.CountFactures() == 1;
    });
}

// One figure alone, by its name.
int MeasureOne(const fs::path& folder, const std::string& what, int size)
{
    Figure f;
    if (what == "qif")
        f = ReadQIF(folder, size);
    else if (what == "xmd")
        f = ImportAccountXMD(folder, size);
    else if (what == "xmd-same")
        f = ImportAccountXMD(folder, size, true);
    else if (what == "xmd-ops")
        f = ImportAccountXMD(folder, size, false, true);
    else if (what == "xmd-titres")
        f = ImportAccountTitres(folder, size);
    else if (what == "text")
        f = ImportCategoriesText(folder, size);
    else if (what == "group-categories")
        f = ImportGroupCategories(folder, size);
    else if (what == "group")
        f = ImportGroupXMD(folder, size);
    else if (what == "document")
        f = StoreSalesDocument(folder, size);
    else
        return 2;
    std::printf("%s %d: %.1f ms (cpu %.1f) %d syncs%s | peak %.0f MB\n", what.c_str(), f.size ? f.size : size, f.ms,
                f.cpuMs, f.syncs, f.ok ? "" : " refused", PeakMB());
    return f.ok ? 0 : 1;
}

int Run(int argc, char** argv, fs::path& scratch)
{
    if (argc >= 4) {
        scratch = fs::path(argv[1]) / (std::string(argv[2]) + "-" + argv[3]);
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        return MeasureOne(scratch, argv[2], std::atoi(argv[3]));
    }
    const bool temporary = argc < 2;
    const fs::path folder = temporary ? fs::temp_directory_path() / ("qlm-bench-imports-" + std::to_string(::getpid()))
                                      : fs::path(argv[1]);
    if (temporary)
        scratch = folder;
    fs::create_directories(folder);
    // Sizes of tens of milliseconds: a read of a few milliseconds is timed
    // as much by the machine's state as by the reader.
    Report("QIF read field by field (lines)", folder, {100000, 200000, 400000}, ReadQIF, 300);
    // A resource file holds about 5,400 references in all (16-bit offsets
    // in its map): 10,000 categories and 10,000 third parties do not fit in
    // one account file; the sizes timed are ones that fit.
    Report("account XMD categories + third parties (each)", folder, {500, 1000, 2000},
           [](const fs::path& at, int n) { return ImportAccountXMD(at, n); }, 2000);
    Report("account XMD, third parties of one name (each)", folder, {500, 1000, 2000},
           [](const fs::path& at, int n) { return ImportAccountXMD(at, n, true); }, 2000);
    Report("account XMD of operations (each)", folder, {1000, 2000, 4000},
           [](const fs::path& at, int n) { return ImportAccountXMD(at, n, false, true); }, 2000);
    Report("account XMD of securities (each)", folder, {1000, 2000, 4000}, ImportAccountTitres, 2000);
    Report("tab/CR categories import (rows)", folder, {1000, 2000, 4000}, ImportCategoriesText, 1000);
    Report("group XMD of invoice lines (lines)", folder, {10000, 20000, 40000}, ImportGroupXMD, 3000);
    Report("group XMD of categories (each)", folder, {1000, 2000, 4000}, ImportGroupCategories, 2000);
    Report("one sales document stored (lines)", folder, {1000, 2000, 4000}, StoreSalesDocument, 200);
    return gRefused ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The folder made for the run goes, whatever ends it.
    fs::path scratch;
    int code = 1;
    try {
        code = Run(argc, argv, scratch);
    } catch (const CPException& e) {
        std::printf("stopped: %s (code %d)\n", CPPStringToUTF8String(e.GetMessage()).c_str(), int(e.GetCode()));
    } catch (const std::exception& e) {
        std::printf("stopped: %s\n", e.what());
    }
    if (!scratch.empty()) {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    return code;
}
