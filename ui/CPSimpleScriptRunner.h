// The runner of the line-based script language (the web-access scripts and
// the document maker's page scripts). A run reads its stream twice: labels
// first, then the commands, each offered to DoOtherCommand before the
// built-in ones. Every run has a scope id (the run counter's next value;
// scope 0 holds what the application sets before); labels and variables
// record the scope that made them, so a script run by DO cannot jump to its
// caller's labels while an INCLUDE shares them. Variables are kept sorted by
// (index, name): index 0 is the plain variable, 1 and up the elements of an
// array, read and written as NAME;I, NAME;I;J, NAME;LAST and NAME;END.
// Scripts stay in their place: names with "/", "\", "..", NUL or a control
// byte are refused like missing scripts, INCLUDE and DO nest at most 16
// deep, and no trace shows the value of a secret.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"
#include "storage/CPFileLocation.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CPSimpleScriptReader;
class CPStream;

struct CPSimpleScriptLabel {
    uint64_t scope = 0;
    Str255 name = {0};
    int64_t position = 0;
};

struct CPSimpleScriptVar {
    uint64_t scope = 0;
    Str255 name = {0};
    Str255 value = {0};
    int64_t index = 0;
};

struct CPSimpleScriptCallBackParam {
    Str255 name = {0};
    Str255 value = {0};
};

using CPSimpleScriptCallBackParams = CPArray_T<CPSimpleScriptCallBackParam>;

// An opened script; its stream lives as long as it does.
class CPOpenedScript {
public:
    virtual ~CPOpenedScript() = default;
    virtual CPStream* GetStream() = 0;
};

// Names holding "pass", "pwd" or "mdp" (any case) are secrets: traces show
// "***".
bool CPScriptNameIsSecret(std::string_view name);
// Refuses (the file layer's exception of a missing script) a name with "/",
// "\", "..", NUL or a control byte.
void CPCheckScriptPlace(ConstStringPtr name);
// The error of a script that cannot be opened.
[[noreturn]] void CPThrowScriptNotFound();

// How deep INCLUDE and DO nest.
constexpr int kCPScriptMaxDepth = 16;

class CPSimpleScriptRunner {
public:
    CPSimpleScriptRunner(void* owner, const CPFileLocation& location);
    virtual ~CPSimpleScriptRunner();
    CPSimpleScriptRunner(const CPSimpleScriptRunner&) = delete;
    CPSimpleScriptRunner& operator=(const CPSimpleScriptRunner&) = delete;

    // True when an existing variable changed, false when one was added.
    virtual bool SetVariable(uint64_t scope, ConstStringPtr name, ConstStringPtr value, int64_t index);
    // The bytes as elements 1, 2, ... of pieces of 1 to 255 bytes (another
    // size counts as 255); later elements of a longer earlier text stay.
    virtual bool SetVariableFromHandle(uint64_t scope, ConstStringPtr name, Handle data, int32_t pieceSize);
    virtual bool GetMaxIndex(ConstStringPtr name, int64_t& highest);
    virtual bool GetIndices(ConstStringPtr name, CPArray_T<int64_t>& indices);
    // A name that exists only with other indices is found, empty.
    virtual bool GetVariable(ConstStringPtr name, uint64_t& scope, StringPtr value, int64_t index);
    // Quotes removed; <NAME> replaced when found, kept as written otherwise.
    virtual void ExpandText(ConstStringPtr text, StringPtr out);
    virtual bool IsYes(ConstStringPtr text);
    virtual void Run(CPStream& stream, uint64_t scope);
    // Offered every command first; endsRun set when handled.
    virtual bool DoOtherCommand(
        uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr word, bool hasParameters, bool& endsRun);
    virtual bool DoScript(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoInclude(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoDo(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoSet(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoWait(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoAlert(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoConfirm(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoYesOrNot(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoAsk(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoLabel(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoGoto(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoCallback(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    // True ends the run; a bare runner stops at its first call-back.
    virtual bool OnCallback(const CPSimpleScriptCallBackParams& params);
    virtual bool ClearScope(uint64_t scope);
    virtual bool ClearAll();
    virtual bool GetSpecialFolder(ConstStringPtr word, CPFileSpec& folder);
    virtual void Trace(std::string_view text);
    // The script of that name at the location: folders and files packs here.
    virtual std::unique_ptr<CPOpenedScript> OpenScript(const CPFileLocation& location, ConstStringPtr name);

    void SetTraceStream(CPStream* trace) { fTrace = trace; }
    CPStream* GetTraceStream() const { return fTrace; }
    // Each takes the run counter's next value as scope id.
    void RunStream(CPStream& stream);
    void RunScriptNamed(ConstStringPtr name);
    void RunFile(const CPFileSpec& file);
    void RunStreamInScope(CPStream& stream, uint64_t scope) { Run(stream, scope); }
    void AddLabel(uint64_t scope, ConstStringPtr name, int64_t position);
    bool FindLabel(ConstStringPtr name, uint64_t scope, int64_t& position) const;
    // Whether a name exists as a plain variable (or with other indices).
    bool HasVariable(ConstStringPtr name);

    void* GetOwner() const { return fOwner; }
    const CPFileLocation& GetLocation() const { return fLocation; }
    void SetLocation(const CPFileLocation& location) { fLocation = location; }
    uint64_t NextScope() { return ++fRunCounter; }

protected:
    // Jumps to the label when it is named and found (answer false); else
    // answers the reader's end report.
    bool JumpTo(uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr label);
    // Raises CPScriptRunAbandoned when the runner was destroyed while the
    // event loop turned (WAIT, dialogs); alive is a copy taken before.
    static void CheckAlive(const std::shared_ptr<bool>& alive);
    std::shared_ptr<bool> GetAliveFlag() const { return fAlive; }

private:
    bool FindPlain(int64_t index, ConstStringPtr name, uint32_t& position) const;
    bool SetPlain(uint64_t scope, ConstStringPtr name, ConstStringPtr value, int64_t index);
    bool GetPlain(ConstStringPtr name, uint64_t& scope, StringPtr value, int64_t index) const;
    bool GetEnd(ConstStringPtr base, uint64_t& scope, StringPtr value);
    void RunNamed(const CPFileLocation& location, ConstStringPtr name, uint64_t scope);
    bool RunOther(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters, bool newRun);
    bool Ask(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters, bool yesNo);

    void* fOwner;
    CPFileLocation fLocation;
    uint64_t fRunCounter = 0;
    CPStream* fTrace = nullptr;
    CPArray_T<CPSimpleScriptLabel> fLabels;
    CPArray_T<CPSimpleScriptVar> fVariables;
    int fDepth = 0;
    // Cleared by the destructor, so that a wait or a dialog that outlives
    // the runner ends its run without touching it.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// Raised through the runs of a runner destroyed while the event loop
// turned; the outermost run swallows it.
struct CPScriptRunAbandoned { };
