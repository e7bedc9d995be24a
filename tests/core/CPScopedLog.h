// The system log's lines, kept while the holder lives; the plain services
// come back at its end.
#pragma once

#include "core/CPPlatformUtils.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPScopedLog {
public:
    CPScopedLog() { CPSetPlatformServices(std::make_unique<Services>(lines)); }
    ~CPScopedLog() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    CPScopedLog(const CPScopedLog&) = delete;
    CPScopedLog& operator=(const CPScopedLog&) = delete;

    // Every line, each ended by a line feed.
    std::string All() const
    {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    class Services : public CPPlatformServices {
    public:
        explicit Services(std::vector<std::string>& lines) : fLines(lines) {}
        void Log(std::string_view line) override { fLines.emplace_back(line); }

    private:
        std::vector<std::string>& fLines;
    };
};
