// The system log's lines kept for a test: installed as the platform's
// services for the holder's life, the plain services again after.
#pragma once

#include "core/CPPlatformUtils.h"

#include <memory>
#include <string>
#include <vector>

class CPTestLog {
public:
    CPTestLog() { CPSetPlatformServices(std::make_unique<Recorder>(lines)); }
    ~CPTestLog() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    CPTestLog(const CPTestLog&) = delete;
    CPTestLog& operator=(const CPTestLog&) = delete;

    std::vector<std::string> lines;

private:
    struct Recorder : CPPlatformServices {
        explicit Recorder(std::vector<std::string>& to) : fTo(to) {}
        void Log(std::string_view line) override { fTo.emplace_back(line); }
        std::vector<std::string>& fTo;
    };
};
