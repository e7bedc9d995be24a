// Scripts run from memory for the runner's tests, with services whose event
// loop only records how long it was asked to turn.
#pragma once

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPHandleStream.h"
#include "ui/CPSimpleScriptRunner.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Lets tests run scripts held in strings and read back the variables they set. One runner replaces
// the opening of scripts with a lookup by name in a map, so included scripts come from memory too.
// The scoped loop installs platform services whose event loop returns at once, noting the seconds
// asked for and calling a task if one is set.
inline std::string CPScriptVariable(CPSimpleScriptRunner& runner, const std::string& name, bool* found = nullptr)
{
    Str255 value = {0};
    uint64_t scope = 0;
    const bool there = runner.GetVariable(CPPString(name.c_str()), scope, value, 0);
    if (found)
        *found = there;
    return there ? std::string(CPPStringView(value)) : std::string("<none>");
}

inline void CPRunScriptText(CPSimpleScriptRunner& runner, const std::string& text)
{
    CPHandleStream stream(CPNewHandleWithData(text.data(), uint32_t(text.size())), true);
    runner.RunStream(stream);
}

// Scripts by name from memory; "INCLUDE" and "DO" find them there.
class CPMemoryScriptRunner : public CPSimpleScriptRunner {
public:
    CPMemoryScriptRunner() : CPSimpleScriptRunner(nullptr, CPFileLocation()) { }
    std::unique_ptr<CPOpenedScript> OpenScript(const CPFileLocation& location, ConstStringPtr name) override
    {
        CPCheckScriptPlace(name);
        // The name is noted before the lookup, so a script that is not found still appears in
        // opened.
        opened.emplace_back(CPPStringView(name));
        const auto found = scripts.find(std::string(CPPStringView(name)));
        // Only a request without a location can match: with any other kind, even a known name
        // counts as not found.
        if (found == scripts.end() || location.GetKind() != kCPLocationNone)
            CPThrowScriptNotFound();
        struct Opened : CPOpenedScript {
            explicit Opened(const std::string& text)
                : stream(CPNewHandleWithData(text.data(), uint32_t(text.size())), true)
            {
            }
            CPStream* GetStream() override { return &stream; }
            CPHandleStream stream;
        };
        return std::make_unique<Opened>(found->second);
    }
    std::map<std::string, std::string> scripts;
    std::vector<std::string> opened;
};

// The event loop turns at once; each turn is recorded and may run a task.
class CPFakeLoopServices : public CPPlatformServices {
public:
    explicit CPFakeLoopServices(std::vector<int32_t>& waits, std::function<void()>& during)
        : fWaits(waits), fDuring(during)
    {
    }
    void RunEventLoop(int32_t seconds) override
    {
        fWaits.push_back(seconds);
        // An empty std::function throws when called, hence the test.
        if (fDuring)
            fDuring();
    }

private:
    std::vector<int32_t>& fWaits;
    std::function<void()>& fDuring;
};

// The services hold references to waits and during, so a test may set during after construction.
// The destructor replaces the services before those members go, and copying is barred because a
// copy's destructor would end the fake loop early. Plain services are put back, not those
// installed before.
class CPScopedFakeLoop {
public:
    CPScopedFakeLoop() { CPSetPlatformServices(std::make_unique<CPFakeLoopServices>(waits, during)); }
    ~CPScopedFakeLoop() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    CPScopedFakeLoop(const CPScopedFakeLoop&) = delete;
    CPScopedFakeLoop& operator=(const CPScopedFakeLoop&) = delete;
    std::vector<int32_t> waits;
    std::function<void()> during;
};
