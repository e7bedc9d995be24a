// Another program's text export of N seeded operation lines over five bank
// accounts, read and built into a new company file and its account files.
// Usage: bench_abc_export [lines] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/accounting/QLMABCExportBuilder.h"
#include "storage/CPFileStream.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Creates the account files the import asks for, as the application does.
class Files : public BenchContainer {
public:
    // Ownership passes to the caller. group is read at each call, so it must be set before the
    // builder asks for its first account.
    std::unique_ptr<QLMCompte> NewCompteFile(const CPFileSpec& spec) override
    {
        auto compte = std::make_unique<QLM3Compte>(this, group, BenchNoTotaux(), spec);
        compte->OpenFile(true, true);
        return compte;
    }
    // Set after construction, because the company file is itself constructed from services that
    // already point to this container.
    QLMCompteGroup* group = nullptr;
};

// Fields are parted by tabs and lines ended by a carriage return alone. The account lines come
// first, and the operations refer to them by name, so a name changed in one place must change in
// the other.
std::string Export(int lines)
{
    // With a fixed seed and plain remainders instead of library distributions, the same line count
    // gives the same text with every standard library.
    std::mt19937 random(118);
    std::string text = "#Nom\tBanc d'essai\r";
    const char* comptes[] = {"Banque", "Caisse", "Livret", "Carte", "Pro"};
    for (const char* c : comptes)
        text += std::string("C\t\tFinanciers\t") + c + "\t\t512\t100\r";
    text += "C\t\tT.V.A.\tTVA 20 %\t\t445660\t\t\t\t20\r";
    text += "C\t\tCharges\tAchats\t\t606000\r";
    text += "C\t\tVentes\tVentes\t\t706000\r";
    text += "C\t\tFournisseurs\tDupont\t\t401000\r";
    for (int i = 0; i < lines; ++i) {
        // The 5 is the length of comptes: a larger number would read past the array, a smaller one
        // would leave its last names undrawn.
        const char* compte = comptes[random() % 5];
        // Stopping at day 28 keeps the date valid in every month, February included.
        const int day = 1 + int(random() % 28), month = 1 + int(random() % 12);
        const std::string date = std::to_string(day) + "/" + std::to_string(month) + "/2025";
        // From 100 to 100099 cents, so no amount is zero.
        const int cents = 100 + int(random() % 100000);
        const std::string amount = std::to_string(cents / 100) + "." + std::to_string(cents % 100);
        switch (random() % 4) {
        case 0: text += "R\t" + date + "\t\tVente\t" + compte + "\t" + amount + "\tVentes\t" + amount + "\r"; break;
        case 1: text += "D\t" + date + "\t\tAchat\t" + compte + "\t" + amount + "\tAchats\t" + amount + "\t\t\t\t\t\t\t1\r"; break;
        case 2: text += "D\t" + date + "\t\tFacture\t" + compte + "\t" + amount + "\tDupont\t" + amount + "\r"; break;
        default: text += "T\t" + date + "\t\tVirement\t" + compte + "\t" + amount + "\tLivret\t" + amount + "\r"; break;
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0: the export then holds its account lines and no operation.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const fs::path folder = BenchFolder(argc, argv, 2, "abc");
    {
        // The block closes the stream, so the whole text is written out before it is opened for
        // reading.
        std::ofstream out(folder / "Reprise.txt", std::ios::binary);
        out << Export(lines);
    }
    Files files;
    QLMUserServices services;
    services.container = &files;
    QLM3UserPreferences group(services, SpecOf(folder, "Reprise.soc"));
    files.group = &group;
    group.Open(true, false, false, false, false);

    // Started only now, so that making the text and opening the company file stay out of the
    // times.
    const auto start = std::chrono::steady_clock::now();
    ABCExport data;
    {
        CPFileStream file(SpecOf(folder, "Reprise.txt"));
        file.Open(kCPReadPermission);
        QLMReadABCExport(file, data);
    }
    const auto read = std::chrono::steady_clock::now();
    QLMABCExportBuilder builder(group, data, false);
    builder.Build();
    const auto built = std::chrono::steady_clock::now();
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    const double total = ms(start, built);
    const long peak = PeakResidentKiB();
    std::printf("%d export lines into %zu accounts: read %.0f ms, built %.0f ms, total %.0f ms (%s); "
                "peak resident %ld MiB (%s)\n",
                lines, builder.GetMadeComptes().size(), ms(start, read), ms(read, built), total,
                BenchTarget("another program's export read and built into new accounts", total, 5000).c_str(),
                peak / 1024, BenchTarget("that export's peak memory", double(peak) / 1024.0, 300, "MiB").c_str());
    // A folder named by the user is kept with its files. The index must match the one given to
    // BenchFolder above.
    if (!BenchFolderGiven(argc, argv, 2))
        fs::remove_all(folder);
    return 0;
}
