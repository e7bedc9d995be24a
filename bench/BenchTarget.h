// Every benchmark's targets, held one way: a figure is held to its target
// here, which answers the text printed beside the figure ("target 10 ms")
// and keeps a missed one. When the process ends, each missed target prints a
// line of its own,
//     missed target: bench_facture: ComputeTotals of 200 lines at 5 rates: 0.236 ms (target 0.2 ms)
// which bench/run.sh gathers from every benchmark's output into the list it
// ends with (and its exit status). A target is a bound the figure must not
// pass. A benchmark's child processes hold their figures to no target: they
// hand them to their parent.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// A figure as the targets print it: "x2.52" for a ratio (unit "x"), else the
// number, with fewer decimals the larger it is, and its unit.
inline std::string BenchFigureText(double value, std::string_view unit)
{
    char number[64];
    if (unit == "x") {
        std::snprintf(number, sizeof number, "x%.2f", value);
        return number;
    }
    const double size = value < 0 ? -value : value;
    const int decimals = size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : 3;
    std::snprintf(number, sizeof number, "%.*f", decimals, value);
    return unit.empty() ? std::string(number) : std::string(number) + " " + std::string(unit);
}

// A target as it prints: "x2.2", "0.7 ms", "150 MB".
inline std::string BenchLimitText(double limit, std::string_view unit)
{
    char number[64];
    std::snprintf(number, sizeof number, unit == "x" ? "x%g" : "%g", limit);
    return unit.empty() || unit == "x" ? std::string(number) : std::string(number) + " " + std::string(unit);
}

namespace bench_targets {

// The targets missed so far, each with the process that missed it (a forked
// child holds a copy of its parent's, not its own), printed when the process
// ends.
class Missed {
public:
    ~Missed() { Print(); }

    void Add(std::string line) { fLines.push_back({::getpid(), std::move(line)}); }

    void Print()
    {
        const pid_t self = ::getpid();
        for (auto& [pid, line] : fLines)
            if (pid == self) {
                std::printf("missed target: %s: %s\n", program_invocation_short_name, line.c_str());
                pid = 0;
            }
        std::fflush(stdout);
    }

private:
    std::vector<std::pair<pid_t, std::string>> fLines;
};

inline Missed& TheMissed()
{
    static Missed missed;
    return missed;
}

} // namespace bench_targets

// Holds figure to at most limit, in unit ("ms", "MB", "x" for a ratio...);
// what names the figure in the line of a miss. Answers "target 10 ms", or
// "target 10 ms, MISSED" when the figure passes it.
inline std::string BenchTarget(std::string_view what, double figure, double limit, std::string_view unit = "ms")
{
    std::string text = "target " + BenchLimitText(limit, unit);
    if (!(figure <= limit)) {
        bench_targets::TheMissed().Add(std::string(what) + ": " + BenchFigureText(figure, unit) + " (" + text + ")");
        text += ", MISSED";
    }
    return text;
}
