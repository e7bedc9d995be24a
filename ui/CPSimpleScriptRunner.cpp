#include "ui/CPSimpleScriptRunner.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPFileStream.h"
#include "storage/CPFilesPack.h"
#include "storage/CPHandleStream.h"
#include "ui/CPSimpleScriptReader.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The file layer's error texts (list 258, "Une erreur de fichier est intervenue
// !").
constexpr int16_t kFileErrorList = 258, kFileErrorIndex = 3;

bool Is(ConstStringPtr name, std::string_view word) { return CPPStringView(name) == word; }

bool IsLoose(ConstStringPtr name, const char* word) { return CPEqualPStrings(name, CPPString(word), false); }

void Copy(StringPtr to, ConstStringPtr from) { CPCopyPString(from, to); }

void SetText(StringPtr to, std::string_view bytes) { CPSetPString(to, bytes); }

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Non-empty and only digits, "-" and blanks.
bool IsNumeric(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789- ") == std::string_view::npos;
}

int32_t IntOf(std::string_view text)
{
    Str255 p;
    CPSetPString(p, text);
    return CPPStringToInt(p);
}

class FileScript : public CPOpenedScript {
public:
    FileScript(const CPFileSpec& folder, ConstStringPtr name) : fStream(folder, name)
    {
        fStream.Open(kCPReadPermission);
    }
    CPStream* GetStream() override { return &fStream; }

private:
    CPFileStream fStream;
};

class MemoryScript : public CPOpenedScript {
public:
    explicit MemoryScript(Handle data) : fStream(data, true) { }
    CPStream* GetStream() override { return &fStream; }

private:
    CPHandleStream fStream;
};

// Counts one nesting level for its life; a runner destroyed meanwhile is
// not touched again.
class DepthLevel {
public:
    DepthLevel(std::shared_ptr<bool> alive, int& depth) : fAlive(std::move(alive)), fDepth(depth) { ++fDepth; }
    ~DepthLevel()
    {
        if (*fAlive)
            --fDepth;
    }
    DepthLevel(const DepthLevel&) = delete;
    DepthLevel& operator=(const DepthLevel&) = delete;

private:
    std::shared_ptr<bool> fAlive;
    int& fDepth;
};

int32_t CompareVars(const CPSimpleScriptVar& a, const CPSimpleScriptVar& b, uint32_t, void*)
{
    if (a.index != b.index)
        return a.index < b.index ? -1 : 1;
    return CPComparePStrings(a.name, b.name);
}

} // namespace

bool CPScriptNameIsSecret(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("pass") != std::string::npos || lower.find("pwd") != std::string::npos ||
           lower.find("mdp") != std::string::npos;
}

void CPThrowScriptNotFound() { throw CPException(kCPErrNotFound, kFileErrorList, kFileErrorIndex); }

void CPCheckScriptPlace(ConstStringPtr name)
{
    const std::string_view text = CPPStringView(name);
    if (text.find("..") != std::string_view::npos || text.find('/') != std::string_view::npos ||
        text.find('\\') != std::string_view::npos)
        CPThrowScriptNotFound();
    for (const unsigned char c : text)
        if (c < 32 || c == 127)
            CPThrowScriptNotFound();
}

CPSimpleScriptRunner::CPSimpleScriptRunner(void* owner, const CPFileLocation& location)
    : fOwner(owner), fLocation(location), fLabels(5), fVariables(5)
{
}

CPSimpleScriptRunner::~CPSimpleScriptRunner() { *fAlive = false; }

void CPSimpleScriptRunner::CheckAlive(const std::shared_ptr<bool>& alive)
{
    if (!*alive)
        throw CPScriptRunAbandoned{};
}

// ---- Variables ----

bool CPSimpleScriptRunner::FindPlain(int64_t index, ConstStringPtr name, uint32_t& position) const
{
    CPSimpleScriptVar key;
    key.index = index;
    Copy(key.name, name);
    bool found = false;
    fVariables.SearchSorted(key, nullptr, CompareVars, &position, &found);
    return found;
}

bool CPSimpleScriptRunner::SetPlain(uint64_t scope, ConstStringPtr name, ConstStringPtr value, int64_t index)
{
    if (fTrace) {
        Trace("\rVAR: Name=");
        Trace(CPPStringView(name));
        Trace(", Value=");
        Trace(CPScriptNameIsSecret(CPPStringView(name)) ? std::string_view("***") : CPPStringView(value));
    }
    uint32_t position = 0;
    CPSimpleScriptVar var;
    if (FindPlain(index, name, position)) {
        fVariables.GetItem(position, var);
        Copy(var.value, value);
        fVariables.SetItem(position, var);
        return true;
    }
    var.scope = scope;
    var.index = index;
    Copy(var.name, name);
    Copy(var.value, value);
    fVariables.InsertSorted(var, nullptr, CompareVars);
    return false;
}

bool CPSimpleScriptRunner::GetPlain(ConstStringPtr name, uint64_t& scope, StringPtr value, int64_t index) const
{
    uint32_t position = 0;
    CPSimpleScriptVar var;
    if (FindPlain(index, name, position)) {
        fVariables.GetItem(position, var);
        scope = var.scope;
        Copy(value, var.value);
        return true;
    }
    for (uint32_t i = 1; i <= fVariables.GetCount(); ++i) {
        fVariables.GetItem(i, var);
        if (Is(var.name, CPPStringView(name))) {
            value[0] = 0;
            scope = var.scope;
            return true;
        }
    }
    return false;
}

namespace {

// NAME;I or NAME;I;J: base, I and J (I and J empty when absent).
bool SplitIndexed(ConstStringPtr name, std::string& base, std::string& first, std::string& second)
{
    const std::string_view text = CPPStringView(name);
    const size_t semi = text.find(';');
    if (semi == std::string_view::npos)
        return false;
    base = text.substr(0, semi);
    const std::string_view rest = text.substr(semi + 1);
    const size_t next = rest.find(';');
    first = rest.substr(0, next);
    second = next == std::string_view::npos ? std::string() : std::string(rest.substr(next + 1));
    return true;
}

} // namespace

bool CPSimpleScriptRunner::SetVariable(uint64_t scope, ConstStringPtr name, ConstStringPtr value, int64_t index)
{
    std::string base, first, second;
    if (index == 0 && SplitIndexed(name, base, first, second)) {
        Str255 found;
        uint64_t ignored = 0;
        if (!first.empty() && GetVariable(CPPString(first.c_str()), ignored, found, 0))
            first = Text(found);
        if (!second.empty() && GetVariable(CPPString(second.c_str()), ignored, found, 0))
            second = Text(found);
        if (IsNumeric(first)) {
            const int64_t element = int64_t(IntOf(first)) + (IsNumeric(second) ? int64_t(IntOf(second)) - 1 : 0);
            if (element >= 1)
                return SetPlain(scope, CPPString(base.c_str()), value, element);
        }
    }
    return SetPlain(scope, name, value, index);
}

bool CPSimpleScriptRunner::GetVariable(ConstStringPtr name, uint64_t& scope, StringPtr value, int64_t index)
{
    std::string base, first, second;
    if (index == 0 && SplitIndexed(name, base, first, second)) {
        Str255 found, baseName;
        SetText(baseName, base);
        uint64_t ignored = 0;
        if (!first.empty() && GetVariable(CPPString(first.c_str()), ignored, found, 0))
            first = Text(found);
        if (!second.empty() && GetVariable(CPPString(second.c_str()), ignored, found, 0))
            second = Text(found);
        if (CPEqualPStrings(CPPString(first.c_str()), CPPString("LAST"), false)) {
            int64_t highest = 0;
            GetMaxIndex(baseName, highest);
            first = std::to_string(highest);
        } else if (CPEqualPStrings(CPPString(first.c_str()), CPPString("END"), false))
            return GetEnd(baseName, scope, value);
        if (IsNumeric(first)) {
            const int64_t element = int64_t(IntOf(first)) + (IsNumeric(second) ? int64_t(IntOf(second)) - 1 : 0);
            if (element >= 1)
                return GetPlain(baseName, scope, value, element);
        }
    }
    return GetPlain(name, scope, value, index);
}

bool CPSimpleScriptRunner::GetEnd(ConstStringPtr base, uint64_t& scope, StringPtr value)
{
    int64_t highest = 0;
    GetMaxIndex(base, highest);
    uint32_t position = 0;
    if (!FindPlain(highest, base, position))
        return false;
    CPSimpleScriptVar last, before;
    fVariables.GetItem(position, last);
    scope = last.scope;
    std::string text;
    if (highest >= 2 && FindPlain(highest - 1, base, position)) {
        fVariables.GetItem(position, before);
        const std::string_view earlier = CPPStringView(before.value);
        const size_t room = 255 - last.value[0];
        text = earlier.substr(earlier.size() > room ? earlier.size() - room : 0);
    }
    text += CPPStringView(last.value);
    SetText(value, text);
    return true;
}

bool CPSimpleScriptRunner::SetVariableFromHandle(uint64_t scope, ConstStringPtr name, Handle data, int32_t pieceSize)
{
    if (!data)
        return false;
    const uint32_t piece = pieceSize < 1 || pieceSize > 255 ? 255u : uint32_t(pieceSize);
    const uint32_t size = CPGetHandleSize(data);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*data);
    Str255 text;
    int64_t index = 1;
    for (uint32_t at = 0; at < size || index == 1; at += piece, ++index) {
        const uint32_t count = std::min(piece, size - at);
        SetText(text, std::string_view(reinterpret_cast<const char*>(bytes) + at, count));
        SetVariable(scope, name, text, index);
        if (at + piece >= size)
            break;
    }
    return true;
}

bool CPSimpleScriptRunner::GetMaxIndex(ConstStringPtr name, int64_t& highest)
{
    highest = 0;
    CPSimpleScriptVar var;
    for (uint32_t i = 1; i <= fVariables.GetCount(); ++i) {
        fVariables.GetItem(i, var);
        if (Is(var.name, CPPStringView(name)))
            highest = std::max(highest, var.index);
    }
    return true;
}

bool CPSimpleScriptRunner::GetIndices(ConstStringPtr name, CPArray_T<int64_t>& indices)
{
    indices.RemoveAllItems();
    CPSimpleScriptVar var;
    for (uint32_t i = 1; i <= fVariables.GetCount(); ++i) {
        fVariables.GetItem(i, var);
        if (Is(var.name, CPPStringView(name)))
            indices.AddItem(var.index);
    }
    return indices.GetCount() > 0;
}

bool CPSimpleScriptRunner::HasVariable(ConstStringPtr name)
{
    Str255 value;
    uint64_t scope = 0;
    return GetVariable(name, scope, value, 0);
}

void CPSimpleScriptRunner::ExpandText(ConstStringPtr text, StringPtr out)
{
    const std::string_view in = CPPStringView(text);
    std::string result;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '"') {
            const size_t close = in.find('"', i + 1);
            result += in.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (in[i] == '<') {
            const size_t close = in.find('>', i + 1);
            if (close == std::string_view::npos) {
                result += in.substr(i);
                break;
            }
            Str255 name, value;
            SetText(name, in.substr(i + 1, close - i - 1));
            uint64_t scope = 0;
            if (GetVariable(name, scope, value, 0))
                result += CPPStringView(value);
            else
                result += in.substr(i, close - i + 1);
            i = close;
        } else
            result += in[i];
    }
    SetText(out, result);
}

bool CPSimpleScriptRunner::IsYes(ConstStringPtr text)
{
    if (IsLoose(text, "NO") || IsLoose(text, "NON"))
        return false;
    if (IsLoose(text, "YES") || IsLoose(text, "OUI"))
        return true;
    Str255 expanded;
    ExpandText(text, expanded);
    return expanded[0] > 0 && std::string_view("OoTtYy1").find(char(expanded[1])) != std::string_view::npos;
}

// ---- Labels and scopes ----

void CPSimpleScriptRunner::AddLabel(uint64_t scope, ConstStringPtr name, int64_t position)
{
    CPSimpleScriptLabel label;
    for (uint32_t i = fLabels.GetCount(); i >= 1; --i) {
        fLabels.GetItem(i, label);
        if (label.scope == scope && CPEqualPStrings(label.name, name, false)) {
            label.position = position;
            fLabels.SetItem(i, label);
            return;
        }
    }
    label = CPSimpleScriptLabel{};
    label.scope = scope;
    Copy(label.name, name);
    label.position = position;
    fLabels.AddItem(label);
}

bool CPSimpleScriptRunner::FindLabel(ConstStringPtr name, uint64_t scope, int64_t& position) const
{
    CPSimpleScriptLabel label;
    for (uint32_t i = fLabels.GetCount(); i >= 1; --i) {
        fLabels.GetItem(i, label);
        if (label.scope == scope && CPEqualPStrings(label.name, name, false)) {
            position = label.position;
            return true;
        }
    }
    return false;
}

bool CPSimpleScriptRunner::ClearScope(uint64_t scope)
{
    for (uint32_t i = fLabels.GetCount(); i >= 1; --i) {
        CPSimpleScriptLabel label;
        fLabels.GetItem(i, label);
        if (label.scope == scope)
            fLabels.RemoveItemAt(i);
    }
    for (uint32_t i = fVariables.GetCount(); i >= 1; --i) {
        CPSimpleScriptVar var;
        fVariables.GetItem(i, var);
        if (var.scope == scope)
            fVariables.RemoveItemAt(i);
    }
    return true;
}

bool CPSimpleScriptRunner::ClearAll()
{
    fLabels.RemoveAllItems();
    fVariables.RemoveAllItems();
    return true;
}

bool CPSimpleScriptRunner::GetSpecialFolder(ConstStringPtr word, CPFileSpec& folder)
{
    if (Is(word, "APPFOLDER"))
        return CPGetApplicationFolder(folder);
    if (Is(word, "CACHE"))
        return CPGetCachesFolder(folder);
    if (Is(word, "DESKTOP"))
        return CPGetDesktopFolder(folder);
    if (Is(word, "USER"))
        return CPGetHomeFolder(folder);
    if (Is(word, "DOCUMENT") || Is(word, "DOCUMENTS"))
        return CPGetDocumentsFolder(folder);
    return false;
}

void CPSimpleScriptRunner::Trace(std::string_view text)
{
    if (fTrace && !text.empty())
        fTrace->WriteBytes(text.data(), uint32_t(text.size()));
}

// ---- Running ----

std::unique_ptr<CPOpenedScript> CPSimpleScriptRunner::OpenScript(const CPFileLocation& location, ConstStringPtr name)
{
    CPCheckScriptPlace(name);
    if (name[0] == 0)
        CPThrowScriptNotFound();
    if (location.GetKind() == kCPLocationFolder)
        return std::make_unique<FileScript>(location.GetFolder(), name);
    if (location.GetKind() == kCPLocationPack && location.GetPack()) {
        CPFilesPack& pack = *location.GetPack();
        int16_t found = 0;
        Handle data = pack.FindAndLoadItem(location.GetItem(), name, found);
        if (!data || found == 0)
            CPThrowScriptNotFound();
        // The script keeps a copy, so the pack's data is released at once.
        Handle copy = CPNewHandleWithData(*data, CPGetHandleSize(data));
        pack.ReleaseItemData(found, data);
        return std::make_unique<MemoryScript>(copy);
    }
    CPThrowScriptNotFound();
}

void CPSimpleScriptRunner::RunNamed(const CPFileLocation& location, ConstStringPtr name, uint64_t scope)
{
    if (fDepth >= kCPScriptMaxDepth)
        CPThrowScriptNotFound();
    std::unique_ptr<CPOpenedScript> script = OpenScript(location, name);
    CPStream* stream = script ? script->GetStream() : nullptr;
    if (!stream)
        CPThrowScriptNotFound();
    Run(*stream, scope);
}

void CPSimpleScriptRunner::RunStream(CPStream& stream)
{
    try {
        Run(stream, NextScope());
    } catch (const CPScriptRunAbandoned&) {
    }
}

void CPSimpleScriptRunner::RunScriptNamed(ConstStringPtr name)
{
    try {
        RunNamed(fLocation, name, NextScope());
    } catch (const CPScriptRunAbandoned&) {
    }
}

void CPSimpleScriptRunner::RunFile(const CPFileSpec& file)
{
    CPFileStream stream(file);
    stream.Open(kCPReadPermission);
    RunStream(stream);
}

void CPSimpleScriptRunner::Run(CPStream& stream, uint64_t scope)
{
    DepthLevel level(fAlive, fDepth);
    CPSimpleScriptReader reader(*this, stream);
    Str255 word;
    bool hasParameters = false;
    stream.SetMarker(0, kCPFromStart);
    for (bool end = false; !end;) {
        end = reader.ReadCommand(word, hasParameters);
        if (Is(word, "LABEL"))
            end = DoLabel(scope, reader, hasParameters) || reader.AtEnd();
        else if (hasParameters)
            end = reader.SkipParameters(true);
    }
    reader.SetPosition(0);
    if (fTrace)
        reader.SetTraceStream(fTrace);
    for (;;) {
        const bool end = reader.ReadCommand(word, hasParameters);
        if (word[0] == 0 && !hasParameters) {
            if (end)
                return;
            continue;
        }
        bool over = false;
        if (DoOtherCommand(scope, reader, word, hasParameters, over)) {
            if (over)
                return;
            continue;
        }
        using Handler = bool (CPSimpleScriptRunner::*)(uint64_t, CPSimpleScriptReader&, bool);
        static const std::pair<std::string_view, Handler> kHandlers[] = {
            {"SCRIPT", &CPSimpleScriptRunner::DoScript},
            {"INCLUDE", &CPSimpleScriptRunner::DoInclude},
            {"DO", &CPSimpleScriptRunner::DoDo},
            {"SET", &CPSimpleScriptRunner::DoSet},
            {"WAIT", &CPSimpleScriptRunner::DoWait},
            {"ALERT", &CPSimpleScriptRunner::DoAlert},
            {"CONFIRM", &CPSimpleScriptRunner::DoConfirm},
            {"YESORNOT", &CPSimpleScriptRunner::DoYesOrNot},
            {"ASK", &CPSimpleScriptRunner::DoAsk},
            {"GOTO", &CPSimpleScriptRunner::DoGoto},
            {"CALLBACK", &CPSimpleScriptRunner::DoCallback},
        };
        const auto handler = std::find_if(
            std::begin(kHandlers), std::end(kHandlers), [&](const auto& entry) { return Is(word, entry.first); });
        if (handler != std::end(kHandlers))
            over = (this->*handler->second)(scope, reader, hasParameters);
        else if (Is(word, "BEEP")) {
            CPBeep();
            over = end;
        } else if (Is(word, "BREAK"))
            over = end; // a developer's break point: nothing without a debugger
        else            // REM and unknown words
            over = reader.SkipParameters(hasParameters);
        if (over)
            return;
    }
}

bool CPSimpleScriptRunner::DoOtherCommand(uint64_t, CPSimpleScriptReader&, ConstStringPtr, bool, bool&)
{
    return false;
}

bool CPSimpleScriptRunner::JumpTo(uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr label)
{
    int64_t position = 0;
    if (label[0] > 0 && FindLabel(label, scope, position)) {
        reader.SetPosition(uint32_t(position));
        return false;
    }
    return reader.AtEnd();
}

// ---- Built-in commands ----

bool CPSimpleScriptRunner::DoScript(uint64_t, CPSimpleScriptReader& reader, bool hasParameters)
{
    bool given = false;
    CPPString version;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr name, ConstStringPtr, ConstStringPtr value) {
        if (Is(name, "VERS")) {
            given = true;
            version = value;
        }
    });
    return (given && version.View() != "1.0") || end;
}

bool CPSimpleScriptRunner::DoInclude(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    return RunOther(scope, reader, hasParameters, false);
}

bool CPSimpleScriptRunner::DoDo(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    return RunOther(scope, reader, hasParameters, true);
}

bool CPSimpleScriptRunner::RunOther(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters, bool newRun)
{
    CPFileLocation location = fLocation;
    CPPString script;
    bool refused = false;
    const char* nameWord = newRun ? "SCRIPT" : "FILE";
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr name, ConstStringPtr raw, ConstStringPtr value) {
        if (Is(name, "FOLDER")) {
            CPFileSpec folder;
            if (GetSpecialFolder(raw, folder)) {
                // Of the folder words, scripts reach their caches and the program's
                // folder only.
                if (Is(raw, "CACHE") || Is(raw, "APPFOLDER"))
                    location = CPFileLocation(folder);
                else
                    refused = true;
                return;
            }
            try {
                CPCheckScriptPlace(value);
                location = CPFileLocation(location, value);
            } catch (const CPException&) {
                refused = true;
            }
        } else if (Is(name, nameWord))
            script = value;
    });
    if (script.GetLength() == 0)
        return end;
    if (refused)
        CPThrowScriptNotFound();
    RunNamed(location, script, newRun ? NextScope() : scope);
    return end;
}

bool CPSimpleScriptRunner::DoSet(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString name, value, index, from, to, offsetL, offsetR, shorten, length, as, increment, decrement;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "NAME"))
            name = v;
        else if (IsLoose(n, "VALUE"))
            value = v;
        else if (IsLoose(n, "INDEX"))
            index = v;
        else if (IsLoose(n, "FROM"))
            from = v;
        else if (IsLoose(n, "TO"))
            to = v;
        else if (IsLoose(n, "OFFSET") || IsLoose(n, "OFFSETL"))
            offsetL = v;
        else if (IsLoose(n, "OFFSETR"))
            offsetR = v;
        else if (IsLoose(n, "SHORTEN"))
            shorten = v;
        else if (IsLoose(n, "LENGTH"))
            length = v;
        else if (IsLoose(n, "AS"))
            as = v;
        else if (IsLoose(n, "INCREMENT"))
            increment = v;
        else if (IsLoose(n, "DECREMENT"))
            decrement = v;
    });
    std::string v(value.View());
    if (from.GetLength() > 0)
        if (const size_t at = v.find(from.View()); at != std::string::npos)
            v = v.substr(at);
    if (to.GetLength() > 0)
        if (const size_t at = v.find(to.View()); at != std::string::npos)
            v = v.substr(0, at + to.GetLength());
    const int32_t left = CPPStringToInt(offsetL), right = CPPStringToInt(offsetR);
    if ((offsetL.GetLength() > 0 || offsetR.GetLength() > 0) && (left > 0 || right > 0)) {
        const int64_t first = std::max<int64_t>(left, 1), last = int64_t(v.size()) - std::max<int64_t>(right, 1) + 1;
        v = last >= first ? v.substr(size_t(first - 1), size_t(last - first + 1)) : std::string();
    }
    if (length.GetLength() > 0) {
        const int32_t keep = CPPStringToInt(length);
        v = keep >= 1 ? v.substr(0, size_t(keep)) : std::string();
    }
    if (shorten.GetLength() > 0) {
        const int32_t drop = CPPStringToInt(shorten);
        if (drop >= int64_t(v.size()))
            v.clear();
        else if (drop > 0)
            v.erase(v.size() - size_t(drop));
    }
    if (as.GetLength() > 0) {
        const char* kept = IsLoose(as, "NUMBER") ? "0123456789,-." : IsLoose(as, "DATE") ? "0123456789/" : nullptr;
        if (kept)
            std::erase_if(v, [kept](char c) { return std::string_view(kept).find(c) == std::string_view::npos; });
    }
    if (increment.GetLength() > 0 || decrement.GetLength() > 0) {
        const uint32_t base = uint32_t(IntOf(v));
        const uint32_t change = increment.GetLength() > 0 ? uint32_t(CPPStringToInt(increment))
                                                          : uint32_t(0) - uint32_t(CPPStringToInt(decrement));
        v = std::to_string(int32_t(base + change));
    }
    if (name.GetLength() > 0) {
        Str255 text;
        SetText(text, v);
        SetVariable(scope, name, text, CPPStringToLong(index));
    }
    return end;
}

bool CPSimpleScriptRunner::DoWait(uint64_t, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString time;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "TIME"))
            time = v;
    });
    const std::shared_ptr<bool> alive = fAlive;
    CPGetPlatformServices().RunEventLoop(CPPStringToInt(time));
    CheckAlive(alive);
    return end;
}

bool CPSimpleScriptRunner::DoAlert(uint64_t, CPSimpleScriptReader& reader, bool hasParameters)
{
    bool given = false;
    CPPString message;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "MESSAGE")) {
            given = true;
            message = v;
        }
    });
    if (given) {
        const std::shared_ptr<bool> alive = fAlive;
        CPShowAlert(message);
        CheckAlive(alive);
    }
    return end;
}

bool CPSimpleScriptRunner::DoConfirm(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    return Ask(scope, reader, hasParameters, false);
}

bool CPSimpleScriptRunner::DoYesOrNot(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    return Ask(scope, reader, hasParameters, true);
}

bool CPSimpleScriptRunner::Ask(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters, bool yesNo)
{
    CPPString message, ok, cancel;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "MESSAGE"))
            message = v;
        else if (Is(n, "OK"))
            ok = v;
        else if (Is(n, "CANCEL"))
            cancel = v;
    });
    if (message.GetLength() == 0)
        return end;
    const std::shared_ptr<bool> alive = fAlive;
    const bool first = yesNo ? CPAskYesNo(message) : CPAskOkCancel(message);
    CheckAlive(alive);
    return JumpTo(scope, reader, first ? ok : cancel);
}

bool CPSimpleScriptRunner::DoAsk(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString message, variable, answer, ok, cancel;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "MESSAGE"))
            message = v;
        else if (Is(n, "VAR"))
            variable = v;
        else if (Is(n, "DEFAULT"))
            answer = v;
        else if (Is(n, "OK"))
            ok = v;
        else if (Is(n, "CANCEL"))
            cancel = v;
    });
    if (message.GetLength() == 0)
        return end;
    Str255 text;
    Copy(text, answer);
    const std::shared_ptr<bool> alive = fAlive;
    const bool accepted = CPAskText(message, text);
    CheckAlive(alive);
    if (accepted && variable.GetLength() > 0)
        SetVariable(scope, variable, text, 0);
    return JumpTo(scope, reader, accepted ? ok : cancel);
}

bool CPSimpleScriptRunner::DoLabel(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString name;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "NAME"))
            name = v;
    });
    if (name.GetLength() > 0)
        AddLabel(scope, name, reader.GetCommandPosition());
    return end;
}

namespace {

bool TestHolds(ConstStringPtr test, ConstStringPtr a, ConstStringPtr b)
{
    const auto begins = [&] { return b[0] == 0 || CPPStringBeginsWith(a, b, false); };
    const auto ends = [&] { return b[0] == 0 || CPPStringEndsWith(a, b, false); };
    const auto contains = [&] { return b[0] > 0 && CPFindInPString(a, b, false) > 0; };
    const std::string_view word = CPPStringView(test);
    if (word == "NOTEQUAL")
        return !CPEqualPStrings(a, b, false);
    if (word == "BEGINSWITH")
        return begins();
    if (word == "DOESNTBEGINWITH")
        return !begins();
    if (word == "ENDSWITH")
        return ends();
    if (word == "DOESNTENDWITH")
        return !ends();
    if (word == "CONTAINS")
        return contains();
    if (word == "DOESNTCONTAIN")
        return !contains();
    if (word == "INF")
        return CPPStringToInt(a) < CPPStringToInt(b);
    if (word == "INFEQUAL")
        return CPPStringToInt(a) <= CPPStringToInt(b);
    if (word == "SUP")
        return CPPStringToInt(a) > CPPStringToInt(b);
    if (word == "SUPEQUAL")
        return CPPStringToInt(a) >= CPPStringToInt(b);
    return CPEqualPStrings(a, b, false);
}

} // namespace

bool CPSimpleScriptRunner::DoGoto(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString target, otherwise, first, second, test;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "LABEL") || Is(n, "TRUE"))
            target = v;
        else if (Is(n, "FALSE"))
            otherwise = v;
        else if (Is(n, "VALUE1"))
            first = v;
        else if (Is(n, "VALUE2"))
            second = v;
        else if (Is(n, "TEST"))
            test = v;
    });
    if (test.GetLength() == 0 || TestHolds(test, first, second))
        return JumpTo(scope, reader, target);
    if (otherwise.GetLength() > 0)
        return JumpTo(scope, reader, otherwise);
    return end;
}

bool CPSimpleScriptRunner::DoCallback(uint64_t, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPSimpleScriptCallBackParams params(5);
    reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (n[0] == 0)
            return;
        CPSimpleScriptCallBackParam param;
        Copy(param.name, n);
        Copy(param.value, v);
        params.AddItem(param);
    });
    return OnCallback(params);
}

bool CPSimpleScriptRunner::OnCallback(const CPSimpleScriptCallBackParams&) { return true; }
