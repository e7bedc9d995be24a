// The interpreter of the line-based script language that the document maker
// derives from: it reads one command word after another with its name=value
// parameters, offers each command to ExecuteCommand first, and keeps the
// variables of the running scripts. The web scripts bring the full runner;
// until then the tests link a minimal one (variables, expansion, parameters).
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <cstdint>
#include <map>
#include <string>

// A script to run: its text (Mac Roman), or the file that holds it.
struct CPScriptSource {
    std::string text;
    CPFileSpec file{};
    bool fromFile = false;
};

class CPSimpleScriptReader {
public:
    virtual ~CPSimpleScriptReader() = default;
    // The next name=value parameter of the current command: the value as
    // written and expanded; more is false after the line's last. Answers
    // whether the end of the script was reached.
    virtual bool NextParameter(StringPtr name, StringPtr rawValue, StringPtr expandedValue, bool& more) = 0;
};

class CPSimpleScriptRunner {
public:
    CPSimpleScriptRunner(void* context, const CPFileSpec& baseFolder);
    virtual ~CPSimpleScriptRunner();

    // Runs the source at the next nesting level.
    virtual void RunScript(const CPScriptSource& source);
    virtual void Run(const CPScriptSource& script, int64_t level);
    // Offered every command before the runner's own; a handled command whose
    // parameters reached the end of the script ends the run.
    virtual bool ExecuteCommand(int64_t level, CPSimpleScriptReader& reader, ConstStringPtr command,
                                bool hasParameters, bool& endReached);
    virtual void SetVariable(int64_t level, ConstStringPtr name, ConstStringPtr value, int16_t flag = 0);
    virtual bool GetVariable(ConstStringPtr name, StringPtr value, int16_t flag = 0);
    // Quotes removed, variables replaced (through GetVariable).
    virtual void ExpandText(ConstStringPtr text, StringPtr out);
    // "NO", "NON" false, "YES", "OUI" true; else the expansion begins with O, T, Y or 1.
    virtual bool IsYes(ConstStringPtr text);

    const CPFileSpec& GetBaseFolder() const { return fBaseFolder; }
    void* GetContext() const { return fContext; }

private:
    void* fContext;
    CPFileSpec fBaseFolder;
    int64_t fLevel = 0;
    std::map<std::string, std::string> fVariables;
};
