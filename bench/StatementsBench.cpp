// Bank statements of many lines imported into an account's empty downloaded
// list: OFX (a tag a line, and its tags on one line), QIF, CFONB 120 and the
// Debit-credit EUR CSV layout, each in a child process of its own so that
// its peak memory is its own, three rounds of each: the least processor time
// of a format's rounds is held to the target, a round slowed by the
// machine's other work telling nothing of the import.
// Usage: bench_statements [lines] [folder] [file name: that format alone, e.g. releve-ligne.ofx]
#include "bench/BenchAccount.h"
#include "bench/BenchDownloadedList.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "statements/import/QLMCompteTelBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;

// What a round's child tells its parent.
struct RoundFigures {
    double ms = 0;
    double cpuMs = 0;
};

// Lines a day: forty, or more when the statement would run past 2029 (ten
// years of 336 days), so that every size keeps its dates in order and in the
// decade the readers are checked against.
int gLinesADay = 40;
void SetLinesADay(int lines) { gLinesADay = std::max(40, (lines + 3359) / 3360); }

// Day i of a run of dates from 2020 on, as day, month and year.
void DayOf(int i, int& d, int& m, int& y)
{
    const int day = i / gLinesADay;
    y = 2020 + day / 336;
    m = 1 + (day / 28) % 12;
    d = 1 + day % 28;
}

// Whether a date read is the day line i was written with.
bool DatedAsWritten(CPDate date, int i)
{
    int d, m, y;
    DayOf(i, d, m, y);
    return CPGetDay(date) == d && CPGetMonth(date) == m && CPGetYear(date) == y;
}

// The last number of a line's label ("PAIEMENT 17 ": 17); -1 when none.
int LineNumber(const QLMLineText& label)
{
    const ConstStringPtr text = label;
    int n = -1;
    bool inNumber = false;
    for (int k = 1; k <= text[0]; ++k) {
        const bool digit = text[k] >= '0' && text[k] <= '9';
        if (digit)
            n = (inNumber ? n * 10 : 0) + (text[k] - '0');
        inNumber = digit;
    }
    return n;
}

// Removes the account file beside the statement and its resources, which an
// earlier run may have left.
void RemoveAccountFiles(const fs::path& account)
{
    std::error_code ec;
    const std::string name = account.filename().string();
    for (const auto& entry : fs::directory_iterator(account.parent_path(), ec))
        if (entry.path().filename().string().compare(0, name.size(), name) == 0)
            fs::remove(entry.path(), ec);
}

// Taken in 64 bits: i * 7919 passes the int range above 271,183 lines.
int Cents(int i) { return int(int64_t(i) * 7919 % 200000) - 100000; }
int CFONBCents(int i) { return int(int64_t(i) * 7919 % 100000); }

std::string Amount(int i, char point)
{
    const int cents = Cents(i);
    char text[32];
    std::snprintf(text, sizeof text, "%s%d%c%02d", cents < 0 ? "-" : "", std::abs(cents) / 100, point, std::abs(cents) % 100);
    return text;
}

std::string OFX(int lines)
{
    std::string s = "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n</SONRS>\r\n"
                    "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<BANKACCTFROM>\r\n<ACCTID>123\r\n"
                    "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    for (int i = 0; i < lines; ++i) {
        int d, m, y;
        DayOf(i, d, m, y);
        char date[48];
        std::snprintf(date, sizeof date, "%04d%02d%02d", y, m, d);
        s += "<STMTTRN>\r\n<TRNTYPE>OTHER\r\n<DTPOSTED>" + std::string(date) + "\r\n<TRNAMT>" + Amount(i, '.') +
             "\r\n<FITID>" + std::to_string(i) + "\r\n<NAME>PAIEMENT " + std::to_string(i) + "\r\n</STMTTRN>\r\n";
    }
    return s + "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>100.00\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n"
               "</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// The same statement with its header, "<OFX>" and then every tag on one
// line: each tag is split off that line as it is read.
std::string OFXOneLine(int lines)
{
    std::string s = OFX(lines);
    const size_t body = s.find("<OFX>\r\n") + 7;
    std::string joined = s.substr(0, body);
    for (size_t i = body; i < s.size(); ++i)
        if (s[i] != '\r' && s[i] != '\n')
            joined += s[i];
    return joined + "\r\n";
}

std::string QIF(int lines)
{
    std::string s = "!Type:Bank\r\n";
    for (int i = 0; i < lines; ++i) {
        int d, m, y;
        DayOf(i, d, m, y);
        char date[48];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", d, m, y);
        s += std::string("D") + date + "\r\nT" + Amount(i, ',') + "\r\nPPAIEMENT " + std::to_string(i) + "\r\n^\r\n";
    }
    return s;
}

std::string CFONB(int lines)
{
    std::string s;
    auto record = [&](const char* code, int i, const std::string& label, const std::string& amount) {
        std::string r(120, ' ');
        auto put = [&](int from, const std::string& text) { r.replace(size_t(from - 1), text.size(), text); };
        int d, m, y;
        DayOf(i, d, m, y);
        char date[48];
        std::snprintf(date, sizeof date, "%02d%02d%02d", d, m, y % 100);
        put(1, code);
        put(17, "EUR");
        put(20, "2");
        put(22, "12345678901");
        put(35, date);
        put(49, label);
        put(91, amount);
        s += r + "\r\n";
    };
    record("01", 0, "", "0000000000000{");
    for (int i = 0; i < lines; ++i) {
        const int cents = CFONBCents(i);
        char amount[16];
        std::snprintf(amount, sizeof amount, "%013d%c", cents / 10, "{ABCDEFGHI"[cents % 10]);
        record("04", i, "PAIEMENT " + std::to_string(i), amount);
    }
    record("07", lines, "", "0000000000000{");
    return s;
}

std::string DebitCredit(int lines)
{
    std::string s = "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9" "dit (EUR)\r\n";
    for (int i = 0; i < lines; ++i) {
        int d, m, y;
        DayOf(i, d, m, y);
        char date[48];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", d, m, y);
        std::string amount = Amount(i, ',');
        const bool debit = amount[0] == '-';
        if (debit)
            amount.erase(0, 1);
        s += std::string(date) + ";PAIEMENT " + std::to_string(i) + ";" + date + ";" + (debit ? amount : "") + ";" +
             (debit ? "" : amount) + ";\r\n";
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const fs::path folder = BenchFolder(argc, argv, 2, "statements");
    const struct {
        const char* name;
        const char* file;
        std::function<std::string(int)> make;
        int (*cents)(int); // of line i, as written
    } formats[] = {
        {"OFX", "releve.ofx", OFX, Cents},
        {"OFX on one line", "releve-ligne.ofx", OFXOneLine, Cents},
        {"QIF", "releve.qif", QIF, Cents},
        {"CFONB 120", "releve.txt", CFONB, CFONBCents},
        {"Debit-credit EUR CSV", "releve.csv", DebitCredit, Cents},
    };
    SetLinesADay(lines);
    std::printf("%d statement lines into an empty downloaded list (target 500 ms each, the least processor time of "
                "%d rounds)\n",
                lines, kRounds);
    const std::string only = argc > 3 ? argv[3] : "";
    int failures = 0;
    for (const auto& format : formats) {
        if (!only.empty() && only != format.file)
            continue;
        const fs::path file = folder / format.file;
        {
            std::ofstream(file, std::ios::binary) << format.make(lines);
        }
        const fs::path account = folder / (std::string("Compte-") + format.file + ".cpt");
        std::vector<RoundFigures> rounds;
        for (int round = 0; round < kRounds; ++round) {
            RemoveAccountFiles(account);
            std::fflush(stdout);
            int channel[2] = {-1, -1};
            if (::pipe(channel) != 0) {
                std::printf("%s: no pipe to a child\n", format.name);
                return 1;
            }
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(channel[0]);
                CPFileSpec statement;
                CPUTF8PathToFileSpec(file.string(), statement);
                // Every run imports into an empty list.
                BenchDownloadedList downloaded(account);
                QLMCompteTelBase& tel = downloaded.tel;
                const CPFileSpec& list = downloaded.list;
                // The detectors alone, on the bytes in memory: the layouts before
                // the file's own each refuse it first.
                std::ifstream in(file, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), {});
                const auto detecting = Clock::now();
                const int16_t layout = QLMCompteTelBase::RecognisedLayout(bytes, statement, false);
                const double detectMs = BenchMs(Clock::now() - detecting);
                const long before = PeakResidentKiB();
                const long faultsBefore = MinorFaults();
                const double cpuStart = BenchCpuMs();
                const auto start = Clock::now();
                const bool read = tel.ImportFile(list, statement, false, false);
                const RoundFigures figures{BenchMs(Clock::now() - start), BenchCpuMs() - cpuStart};
                const double ms = figures.ms;
                const long faults = MinorFaults() - faultsBefore;
                std::printf("%-22s %7.1f ms (processor %.1f ms)  %6zu lines  peak %ld MiB (+%ld MiB)  %ld page faults  "
                            "file %.1f MiB%s\n",
                            format.name, ms, figures.cpuMs, tel.GetLines().size(), PeakResidentKiB() / 1024,
                            (PeakResidentKiB() - before) / 1024, faults, double(fs::file_size(file)) / (1 << 20),
                            read ? "" : "  NOT RECOGNISED");
                std::printf("%-22s %7.1f ms  detection alone (layout %d)\n", "", detectMs, layout);
                // The lines read are the lines written, each once: the line its
                // label numbers, with its amount and its date.
                std::vector<bool> seen(size_t(lines), false);
                int differ = 0;
                for (const QLMInternetDataItem& item : tel.GetLines()) {
                    const int i = LineNumber(item.label);
                    const bool same = i >= 0 && i < lines && !seen[size_t(i)] &&
                                      std::llround(std::fabs(item.amount) * 100.0) == std::abs(format.cents(i)) &&
                                      DatedAsWritten(item.date, i);
                    if (i >= 0 && i < lines)
                        seen[size_t(i)] = true;
                    if (!same && differ++ == 0)
                        std::printf("%-22s line %d read as %04d-%02d-%02d %.2f\n", "", i, CPGetYear(item.date),
                                    CPGetMonth(item.date), CPGetDay(item.date), item.amount);
                }
                const bool same = differ == 0;
                if (!same)
                    std::printf("%-22s %d lines read differ from the lines written\n", "", differ);
                std::fflush(stdout);
                downloaded.RemoveList();
                const bool told = ::write(channel[1], &figures, sizeof figures) == ssize_t(sizeof figures);
                ::_exit(told && read && same && tel.GetLines().size() == size_t(lines) ? 0 : 1);
            }
            ::close(channel[1]);
            RoundFigures figures;
            const bool told = child > 0 && ::read(channel[0], &figures, sizeof figures) == ssize_t(sizeof figures);
            ::close(channel[0]);
            int status = 0;
            if (child > 0)
                ::waitpid(child, &status, 0);
            if (child < 0 || !told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::printf("%s: the import did not give every line as written\n", format.name);
                failures = 1;
            } else {
                rounds.push_back(figures);
            }
        }
        if (!rounds.empty()) {
            const auto least = std::min_element(rounds.begin(), rounds.end(), [](const auto& a, const auto& b) {
                return a.cpuMs < b.cpuMs;
            });
            std::printf("%-22s %7.1f ms, processor %.1f ms: the least of %zu rounds (%s)\n", "", least->ms,
                        least->cpuMs, rounds.size(),
                        BenchTarget(std::string(format.name) + " statement into an empty downloaded list, least "
                                                               "processor time of the rounds",
                                    least->cpuMs, 500)
                            .c_str());
        }
        std::error_code ec;
        fs::remove(file, ec);
        RemoveAccountFiles(account);
    }
    if (!BenchFolderGiven(argc, argv, 2))
        fs::remove_all(folder);
    return failures;
}
