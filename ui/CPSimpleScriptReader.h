// The reader of the line-based script language: a line is a command word,
// then, after a TAB, name=value parameters separated by TAB or comma. A value
// may hold quoted texts (separators inside are data, \" stays in them) and
// <NAME> references that the runner resolves. Every text is cut at 255
// bytes; the reader works on a window of 255 bytes per call and raises
// nothing of its own.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPSimpleScriptRunner;
class CPStream;

class CPSimpleScriptReader {
public:
    CPSimpleScriptReader(CPSimpleScriptRunner& runner, CPStream& stream);
    virtual ~CPSimpleScriptReader() = default;
    CPSimpleScriptReader(const CPSimpleScriptReader&) = delete;
    CPSimpleScriptReader& operator=(const CPSimpleScriptReader&) = delete;

    // The word of the next line; hasParameters when a TAB ended it. Answers
    // whether the end of the script was reached.
    virtual bool ReadCommand(StringPtr word, bool& hasParameters);
    // The next parameter of the line: its name, its value as written and
    // expanded; more when another follows on the line. Answers whether the
    // end of the script was reached.
    virtual bool ReadParameter(StringPtr name, StringPtr rawText, StringPtr value, bool& more);
    virtual uint32_t GetCommandPosition() const { return fCommandPosition; }
    virtual bool SetPosition(uint32_t position);
    virtual void Trace(std::string_view text);

    void SetTraceStream(CPStream* trace) { fTrace = trace; }
    CPStream* GetTraceStream() const { return fTrace; }
    bool AtEnd();
    // Hands every parameter of the line, when it has any, to take(name,
    // raw text, value); answers the end report of the last read (the
    // stream's state when nothing was read).
    template <class F> bool ReadAll(bool hasParameters, F&& take)
    {
        if (!hasParameters)
            return AtEnd();
        unsigned char name[256], raw[256], value[256];
        bool more = true, end = false;
        while (more && !end) {
            end = ReadParameter(name, raw, value, more);
            take(static_cast<ConstStringPtr>(name), static_cast<ConstStringPtr>(raw),
                static_cast<ConstStringPtr>(value));
        }
        return end;
    }
    bool SkipParameters(bool hasParameters)
    {
        return ReadAll(hasParameters, [](ConstStringPtr, ConstStringPtr, ConstStringPtr) {});
    }

private:
    void FlushLineTrace();

    CPSimpleScriptRunner& fRunner;
    CPStream& fStream;
    uint32_t fCommandPosition = 0;
    CPStream* fTrace = nullptr;
    // The traced parameters of the current line, written at its end.
    struct TracedParameter {
        std::string name, raw, value;
    };
    std::vector<TracedParameter> fLineTrace;
    bool fLineSecret = false;
};
