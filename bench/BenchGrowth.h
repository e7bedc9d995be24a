// Benchmarks run at several sizes: the sizes and folder of the command line,
// and the growth exponent between two sizes' figures, so that a cost growing
// faster than the work shows in one run.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The exponent k of t = c n^k through two measures; 1 is linear.
inline double BenchExponent(double n1, double t1, double n2, double t2)
{
    return t1 > 0.0 && t2 > 0.0 && n1 > 0.0 && n2 > n1 ? std::log(t2 / t1) / std::log(n2 / n1) : 0.0;
}

// The numeric arguments from index on as sizes (the defaults when none), the
// first other one as the folder.
inline std::vector<int> BenchSizes(int argc, char** argv, int index, std::vector<int> defaults, std::string& folder)
{
    std::vector<int> sizes;
    folder.clear();
    for (int i = index; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
            sizes.push_back(std::atoi(arg.c_str()));
        else if (folder.empty())
            folder = arg;
    }
    return sizes.empty() ? defaults : sizes;
}

// One figure at each size, then the exponent between consecutive sizes.
inline void BenchPrintGrowth(const char* what, const std::vector<int>& sizes, const std::vector<double>& figures,
                             const char* unit = "ms")
{
    std::printf("%s:", what);
    for (size_t i = 0; i < sizes.size() && i < figures.size(); ++i)
        std::printf(" %.2f %s at %d%s", figures[i], unit, sizes[i], i + 1 < sizes.size() ? "," : "");
    std::printf("; growth exponent");
    for (size_t i = 1; i < sizes.size() && i < figures.size(); ++i)
        std::printf(" %.2f (%d to %d)", BenchExponent(sizes[i - 1], figures[i - 1], sizes[i], figures[i]),
                    sizes[i - 1], sizes[i]);
    std::printf("\n");
}
