// The minimal script runner of the tests. A script is lines of a command word
// followed by NAME=VALUE parameters; a value may be quoted ("two words"), and
// %NAME% in a value names a variable. SET NAME=VALUE sets variables.
#include "ui/CPSimpleScriptRunner.h"

#include "core/CPPString.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {
// Each byte goes through unsigned char because std::toupper is undefined for negative values,
// which bytes above 127 may be as plain char.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Reads one line from left to right, with fPos as the only state that moves. Word comes first,
// then NextParameter until it reports no more.
class LineReader : public CPSimpleScriptReader {
public:
    LineReader(CPSimpleScriptRunner& runner, std::string line, bool last)
        : fRunner(runner), fLine(std::move(line)), fLast(last)
    {
    }
    // Looks ahead without moving fPos, so it can be asked at any time; trailing blanks do not
    // count as a parameter.
    bool HasParameters() const { return fLine.find_first_not_of(" \t", fPos) != std::string::npos; }
    std::string Word()
    {
        Skip();
        const size_t start = fPos;
        while (fPos < fLine.size() && fLine[fPos] != ' ' && fLine[fPos] != '\t')
            ++fPos;
        return fLine.substr(start, fPos - start);
    }
    // For A="x y" B=2 the first call gives name A, raw "x y" with its quotes and expanded x y,
    // with more set to true. The result is true only for the last parameter of the last line.
    bool NextParameter(StringPtr name, StringPtr raw, StringPtr expanded, bool& more) override
    {
        Skip();
        const size_t equals = fLine.find('=', fPos);
        CPSetPString(name, equals == std::string::npos ? "" : fLine.substr(fPos, equals - fPos));
        // Without an equals sign the rest of the line is used up, so more becomes false and the
        // caller's loop ends.
        fPos = equals == std::string::npos ? fLine.size() : equals + 1;
        const size_t start = fPos;
        if (fPos < fLine.size() && fLine[fPos] == '"') {
            // The search starts after the opening quote; with no closing quote the value runs to
            // the end of the line.
            const size_t close = fLine.find('"', fPos + 1);
            fPos = close == std::string::npos ? fLine.size() : close + 1;
        } else
            while (fPos < fLine.size() && fLine[fPos] != ' ' && fLine[fPos] != '\t')
                ++fPos;
        CPSetPString(raw, fLine.substr(start, fPos - start));
        fRunner.ExpandText(raw, expanded);
        more = HasParameters();
        return !more && fLast;
    }

private:
    void Skip()
    {
        while (fPos < fLine.size() && (fLine[fPos] == ' ' || fLine[fPos] == '\t'))
            ++fPos;
    }

    CPSimpleScriptRunner& fRunner;
    std::string fLine;
    bool fLast;
    size_t fPos = 0;
};
} // namespace

CPSimpleScriptRunner::CPSimpleScriptRunner(void* context, const CPFileSpec& baseFolder)
    : fContext(context), fBaseFolder(baseFolder)
{
}

CPSimpleScriptRunner::~CPSimpleScriptRunner() = default;

// Each run started here takes a new level number, since fLevel is only ever raised.
void CPSimpleScriptRunner::RunScript(const CPScriptSource& source) { Run(source, ++fLevel); }

void CPSimpleScriptRunner::Run(const CPScriptSource& script, int64_t level)
{
    std::istringstream lines(script.text);
    std::string line;
    std::vector<std::string> all;
    // Lines of blanks alone are dropped and a closing CR is cut, so LF and CR LF texts read alike.
    // All lines are gathered before any runs, because the reader must know which one is last.
    while (std::getline(lines, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            all.push_back(line.substr(0, line.find_last_not_of("\r") + 1));
    for (size_t i = 0; i < all.size(); ++i) {
        LineReader reader(*this, all[i], i + 1 == all.size());
        const std::string word = reader.Word();
        Str255 command;
        CPSetPString(command, word);
        bool end = false;
        // The virtual hook comes before the built-in SET, so a derived runner can take over any
        // command, SET included.
        if (ExecuteCommand(level, reader, command, reader.HasParameters(), end)) {
            if (end)
                return;
            continue;
        }
        if (word == "SET") {
            Str255 name, raw, expanded;
            bool more = true;
            while (more) {
                // Each variable is stored before the next parameter is expanded: SET A=1 B=%A%
                // gives B the value 1.
                reader.NextParameter(name, raw, expanded, more);
                SetVariable(level, name, expanded);
            }
        }
    }
}

bool CPSimpleScriptRunner::ExecuteCommand(int64_t, CPSimpleScriptReader&, ConstStringPtr, bool, bool&)
{
    return false;
}

void CPSimpleScriptRunner::SetVariable(int64_t, ConstStringPtr name, ConstStringPtr value, int16_t)
{
    // Names are folded to upper case here and in GetVariable; both must fold alike or a stored
    // name would not be found.
    fVariables[Upper(CPPStringView(name))] = std::string(CPPStringView(value));
}

bool CPSimpleScriptRunner::GetVariable(ConstStringPtr name, StringPtr value, int16_t)
{
    auto found = fVariables.find(Upper(CPPStringView(name)));
    if (found == fVariables.end())
        return false;
    // The caller's buffer is written only when the name is known.
    CPSetPString(value, found->second);
    return true;
}

// Makes a single pass: text put in for a reference is not expanded again. The input is copied
// first, so text and out may be the same buffer.
void CPSimpleScriptRunner::ExpandText(ConstStringPtr text, StringPtr out)
{
    std::string in(CPPStringView(text));
    if (in.size() >= 2 && in.front() == '"' && in.back() == '"')
        in = in.substr(1, in.size() - 2);
    std::string result;
    for (size_t i = 0; i < in.size(); ++i) {
        // A percent sign with no partner is an ordinary character, so 50% stays 50%.
        const size_t close = in[i] == '%' ? in.find('%', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            result += in[i];
            continue;
        }
        Str255 name, value;
        CPSetPString(name, in.substr(i + 1, close - i - 1));
        if (GetVariable(name, value))
            result += CPPStringView(value);
        // Continues after the closing percent sign; an unknown name leaves nothing in its place.
        i = close;
    }
    CPSetPString(out, result);
}

// Whole words are tried on the text as given, then the first character after expansion decides. A
// quoted "yes" matches no word, expands to yes and is accepted for its y; an empty text is a no.
bool CPSimpleScriptRunner::IsYes(ConstStringPtr text)
{
    const std::string word = Upper(CPPStringView(text));
    if (word == "NO" || word == "NON")
        return false;
    if (word == "YES" || word == "OUI")
        return true;
    Str255 expanded;
    ExpandText(text, expanded);
    return expanded[0] > 0 && std::string_view("OTYoty1").find(char(expanded[1])) != std::string_view::npos;
}
