/*
 * Runs a page script in one of two ways: MakePDF sends it to a new PDF output, DrawPage to an
 * environment handed in by printing. Both go through RunInto, which keeps the environment in fEnv
 * for the length of the run, and commands come back through DoOtherCommand. There PICT, DOC, TEXT
 * and TABLE each build an item, feed it its parameters and then execute it. STYLE and COLUMN
 * instead fill lists that are searched by name later, so a definition has to come before its use.
 * Variables are answered by the provider first and by the script's own scopes second.
 */
#include "ui/CPDocMaker.h"

#include "ui/CPDocMakerTable.h"
#include "ui/CPPDFOutput.h"
#include "ui/CPPlatformValues.h"

#include "core/CPAlerts.h"
#include "core/CPDocVariablesProvider.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "storage/CPHandleStream.h"
#include "ui/CPSimpleScriptReader.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {
// The file error shown when the output cannot be made.
constexpr int16_t kCreateError = -36;

bool Is(ConstStringPtr name, const char* word) { return CPDocMakerIs(name, word); }
bool IsExactly(ConstStringPtr name, const char* word) { return CPDocMakerIsExactly(name, word); }

// Copies a Pascal string into a field with room for max characters plus the length byte. Longer
// text is cut: a 40-character name copied with max 32 gets length 32, which exactly fills a
// 33-byte field.
void Copy(ConstStringPtr source, unsigned char* out, size_t max)
{
    const size_t n = std::min<size_t>(source[0], max);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, source + 1, n);
}

struct NamedColour {
    const char* name;
    RGBColor colour;
};
constexpr NamedColour kColours[] = {
    {"BLACK", {0, 0, 0}},           {"GRAY", {34952, 34952, 34952}},   {"LIGHTGRAY", {52428, 52428, 52428}},
    {"DARKGRAY", {17476, 17476, 17476}}, {"WHITE", {65535, 65535, 65535}}, {"YELLOW", {64512, 62333, 1327}},
    {"MAGENTA", {62167, 2134, 34028}}, {"RED", {56683, 2242, 1698}},     {"CYAN", {577, 43860, 60159}},
    {"GREEN", {0, 32768, 4528}},     {"BLUE", {0, 0, 54272}},
};

// Brings one decimal number to a 16-bit colour component by multiplying by 255: "128" gives 32640
// and "255" gives 65025, a little under the 65535 that the named WHITE has.
uint16_t Component(std::string_view text)
{
    return uint16_t(CPPStringToInt(CPPString(std::string(text).c_str())) * 255);
}

// One step of a walk under the base folder: a plain name of the folder.
bool IsPlainName(std::string_view name)
{
    // Empty, "." and ".." would make a step stay in place or go up, "/" would make one name
    // several steps, and NUL would end the name early in C-string calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

uint16_t FontNumber(ConstStringPtr name)
{
    return CPFontIDWithName(CPPStringToUTF8String(name));
}
} // namespace

bool CPDocMakerParseColor(ConstStringPtr text, RGBColor& colour)
{
    // Names are tried first, so the comma form is parsed just for text that matches none of them.
    for (const NamedColour& named : kColours)
        if (Is(text, named.name)) {
            colour = named.colour;
            return true;
        }
    const std::string_view value = CPPStringView(text);
    const size_t first = value.find(',');
    if (first == std::string_view::npos)
        return false;
    // Red is stored before the second comma is looked for. "10,20" therefore returns false with
    // red already 2550 and the other two components unchanged; a caller that needs a whole colour
    // must reset it after a false result.
    colour.red = Component(value.substr(0, first));
    const size_t second = value.find(',', first + 1);
    if (second == std::string_view::npos)
        return false;
    colour.green = Component(value.substr(first + 1, second - first - 1));
    colour.blue = Component(value.substr(second + 1));
    return true;
}

bool CPDocMakerIs(ConstStringPtr name, const char* word) { return CPEqualPStrings(name, CPPString(word), false); }

bool CPDocMakerIsExactly(ConstStringPtr name, const char* word) { return CPPStringView(name) == word; }

bool CPDocMakerEdgeParameter(ConstStringPtr name, int64_t n, const Rect& page, int64_t& left, int64_t& right,
                             int64_t& top, int64_t* bottom)
{
    // The n of an _R or _B form is a distance inwards from the far edge: with page.right 612,
    // LEFT_R of 72 sets left to 540. A null bottom makes BOTTOM and BOTTOM_B unknown names, so the
    // caller gets false and can treat them itself.
    if (Is(name, "LEFT"))
        left = n;
    else if (Is(name, "LEFT_R"))
        left = page.right - n;
    else if (Is(name, "RIGHT"))
        right = n;
    else if (Is(name, "RIGHT_R"))
        right = page.right - n;
    else if (Is(name, "TOP"))
        top = n;
    else if (Is(name, "TOP_B"))
        top = page.bottom - n;
    else if (bottom && Is(name, "BOTTOM"))
        *bottom = n;
    else if (bottom && Is(name, "BOTTOM_B"))
        *bottom = page.bottom - n;
    else
        return false;
    return true;
}

int64_t CPDocMakerNumber(ConstStringPtr expanded) { return CPPStringToInt(expanded); }

// The codes are 1 for the start, 2 for the end, 3 for the centre and 4 for full, the same in both
// directions. Callers test for 0 to keep their current setting when the word is unknown.
uint8_t CPDocMakerJustification(ConstStringPtr expanded, bool vertical)
{
    if (Is(expanded, vertical ? "TOP" : "LEFT"))
        return 1;
    if (Is(expanded, vertical ? "BOTTOM" : "RIGHT"))
        return 2;
    if (Is(expanded, "CENTER"))
        return 3;
    if (Is(expanded, "FULL"))
        return 4;
    return 0;
}

int16_t CPDocMakerFace(ConstStringPtr letters)
{
    // Letters are searched for anywhere and in capitals: "BI" gives 1 | 2 = 3, "bi" gives 0, and
    // order or repetition makes no difference.
    const std::string_view value = CPPStringView(letters);
    int16_t face = 0;
    if (value.find('B') != std::string_view::npos)
        face |= 1;
    if (value.find('I') != std::string_view::npos)
        face |= 2;
    if (value.find('U') != std::string_view::npos)
        face |= 4;
    return face;
}

// The script and the provider are kept as plain pointers and must outlive the maker; the format is
// copied. The bases are initialised before the members, so the print handler receives the address
// of fFormatCopy at a time when that member is not yet constructed.
CPDocMaker::CPDocMaker(void* context, const CPFileSpec& baseFolder, const CPDocMakerScript* script,
                       const CPPrintFormat& format, CPDocVariablesProvider* provider)
    : CPSimpleScriptRunner(context, CPFileLocation(baseFolder)), CPPrintHandler(this, &fFormatCopy),
      fBaseFolder(baseFolder), fScript(script),
      fStyles(5), fColumns(5), fFormatCopy(format), fProvider(provider)
{
}

CPDocMaker::~CPDocMaker() = default;

// Prepares the page size and file name, creates the output, runs the script between the first
// BeginPage and the last EndPage, and finishes the file just when nothing failed. A null script
// still gives a document of one empty page.
bool CPDocMaker::MakePDF(CPFileSpec& file)
{
    fPageRect = fFormatCopy.GetPageRect();
    // The media box starts at 0, 0 and takes just the size of the page rectangle, whatever the
    // rectangle's own origin is.
    const CPContextRect mediaBox{0, 0, double(fPageRect.right - fPageRect.left),
                                 double(fPageRect.bottom - fPageRect.top)};
    if (!CPFileSpecAppendToName(file, CPPString(".pdf")))
        return false;
    Str255 name = {0};
    // Taken after ".pdf" has been appended, so that an alert shows the name of the file that was
    // to be written.
    CPGetFileName(file, name, true);
    CPPDFService* service = CPGetPDFService();
    std::unique_ptr<CPPDFOutput> output = service ? service->CreateFile(file, mediaBox, fPageRect) : nullptr;
    if (!output) {
        CPShowErrorAlert(kCreateError, name);
        return false;
    }
    int16_t failure = 0;
    // From here until it is cleared again, NewPage can end and begin pages in this output.
    fOutput = output.get();
    fPageNumber = 1;
    fNextRow = 1;
    try {
        output->BeginPage();
        if (fScript)
            RunInto(output->GetEnv(), fPageRect);
        output->EndPage();
    } catch (const CPException& e) {
        // 0 stands for success in failure, so an exception that carries code 0 is turned into -1
        // and still counts as a failure.
        failure = e.GetCode() ? e.GetCode() : int16_t(-1);
    } catch (CPErrorCode code) {
        failure = code ? code : int16_t(-1);
    } catch (const std::exception&) {
        failure = -1;
    }
    // The output is about to be destroyed, and a later DrawPage run must not break pages in it.
    // fEnv is cleared here as well because an exception skips the clearing at the end of RunInto.
    fOutput = nullptr;
    fEnv = nullptr;
    // An output dropped unfinished leaves no file behind.
    if (failure == 0 && !output->Finish())
        failure = kCreateError;
    // The output is dropped before the alert, so an unfinished file is already gone when the user
    // reads the message.
    output.reset();
    if (failure != 0) {
        CPShowErrorAlert(failure, name);
        return false;
    }
    return true;
}

// Makes env and pageRect current and feeds the script to the runner from its file or from its text
// in memory. Callers check fScript first, since it is used here without a test. Outside a run fEnv
// is null, which DoOtherCommand takes as a sign to read parameters without drawing.
void CPDocMaker::RunInto(CPGraphicEnv& env, const Rect& pageRect)
{
    fEnv = &env;
    fPageRect = pageRect;
    if (fScript->fromFile) {
        RunFile(fScript->file);
    } else {
        CPHandleStream stream(CPNewHandleWithData(fScript->text.data(), uint32_t(fScript->text.size())), true);
        RunStream(stream);
    }
    fEnv = nullptr;
}

// Defines NOPAGE in the scope of the run before the first command is read, so text ahead of any
// NEWPAGE can already show the page number.
void CPDocMaker::Run(CPStream& stream, uint64_t scope)
{
    Str255 number;
    CPNumToPString(int32_t(fPageNumber), number);
    SetVariable(scope, CPPString("NOPAGE"), number, 0);
    CPSimpleScriptRunner::Run(stream, scope);
}

bool CPDocMaker::GetVariable(ConstStringPtr name, uint64_t& scope, StringPtr value, int64_t index)
{
    // The provider comes first, so its value hides a script variable of the same name. When it
    // answers, scope is left as it was and index plays no part, as the provider is asked with a
    // fixed 1.
    if (fProvider) {
        CPPString asked(name);
        // Inside a table row the provider is asked for the numbered name alone: AMOUNT in row 3
        // becomes AMOUNT3. If it has no such value, the fallback below searches the script's
        // variables for the name without the number.
        if (fRowIndex > 0) {
            Str255 row;
            CPNumToPString(int32_t(fRowIndex), row);
            asked.Append(row);
        }
        if (fProvider->GetDocVariableValue(asked, value, 1))
            return true;
    }
    return CPSimpleScriptRunner::GetVariable(name, scope, value, index);
}

// Clears the row index so that ordinary text asks the provider for names without a row number.
void CPDocMaker::ExpandText(ConstStringPtr text, StringPtr out)
{
    fRowIndex = 0;
    CPSimpleScriptRunner::ExpandText(text, out);
    fRowIndex = 0;
}

// Calls the base expansion directly, because this class's ExpandText would set the row index back
// to 0 before any variable was looked up.
void CPDocMaker::ExpandRowText(ConstStringPtr text, int64_t row, StringPtr out)
{
    fRowIndex = row;
    try {
        CPSimpleScriptRunner::ExpandText(text, out);
    } catch (...) {
        // Without this, an expansion that throws would leave the row number attached to later
        // variable lookups.
        fRowIndex = 0;
        throw;
    }
    fRowIndex = 0;
}

// Counts the page and renews NOPAGE in the given scope. While printing there is no fOutput, so
// just the number moves on. fNextRow is left alone, which lets a continued table pick up on the
// new page at the row it had reached.
void CPDocMaker::NewPage(uint64_t scope)
{
    if (fOutput) {
        fOutput->EndPage();
        fOutput->BeginPage();
    }
    ++fPageNumber;
    Str255 number;
    CPNumToPString(int32_t(fPageNumber), number);
    SetVariable(scope, CPPString("NOPAGE"), number, 0);
}

// Returns false for a word it does not know. Each known command consumes its parameters through
// the reader, and that call's result goes to endReached. Command words are compared exactly, so
// "text" is not TEXT.
bool CPDocMaker::DoOtherCommand(uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr command,
                                bool hasParameters, bool& endReached)
{
    const std::string_view word = CPPStringView(command);
    // The scope number doubles as the level stored with styles and columns, so equal names defined
    // in different scopes remain separate entries.
    const int64_t level = int64_t(scope);
    if (word == "NEWPAGE") {
        NewPage(scope);
        endReached = reader.SkipParameters(hasParameters);
        return true;
    }
    auto readAll = [&](auto&& take) { return reader.ReadAll(hasParameters, take); };
    std::unique_ptr<CPDocMakerItem> item;
    if (word == "PICT")
        item = std::make_unique<CPDocMakerPictureItem>(*this, level);
    else if (word == "DOC")
        item = std::make_unique<CPDocMakerDocItem>(*this, level);
    else if (word == "TEXT")
        item = std::make_unique<CPDocMakerTextItem>(*this, level);
    else if (word == "TABLE")
        item = std::make_unique<CPDocMakerTableItem>(*this, level);
    if (item) {
        // The parameters are read even when there is no environment to draw into, because the
        // reader has to get past them to reach the next command.
        endReached = readAll([&](ConstStringPtr n, ConstStringPtr r, ConstStringPtr e) { item->SetParameter(n, r, e); });
        if (fEnv)
            item->Execute(*fEnv, fPageRect);
        return true;
    }
    // Collects every parameter except NAME and VAR into one definition string: SIZE=10 and FACE=B
    // become "SIZE=10", tab, "FACE=B", tab. The raw values are stored, so variables in them are
    // expanded when the style is applied and not when it is defined.
    if (word == "STYLE") {
        CPPString name, variable;
        bool named = false, withVariable = false;
        CPPString definition;
        endReached = readAll([&](ConstStringPtr n, ConstStringPtr r, ConstStringPtr e) {
            if (IsExactly(n, "NAME")) {
                name = e;
                named = true;
            } else if (IsExactly(n, "VAR")) {
                variable = e;
                withVariable = true;
            } else if (n[0] > 0) {
                definition.Append(n);
                definition.Append("=");
                definition.Append(r);
                definition.Append("\t");
            }
        });
        // Done after all parameters are read, so that VAR may stand before NAME. The variable
        // receives the style's name, and a later command can refer to the style through it.
        if (withVariable)
            SetVariable(scope, variable, name, 0);
        if (named)
            AddStyle(level, name, definition);
        return true;
    }
    // Works like STYLE, but the parameters are read into a column record at once. Level and name
    // are filled in by AddColumn.
    if (word == "COLUMN") {
        CPDocMakerColumn column;
        CPPString name, variable;
        bool named = false, withVariable = false;
        endReached = readAll([&](ConstStringPtr n, ConstStringPtr r, ConstStringPtr e) {
            if (IsExactly(n, "VAR")) {
                variable = e;
                withVariable = true;
            } else if (IsExactly(n, "NAME")) {
                name = e;
                named = true;
            } else
                CPDocMakerSetColumnParameter(column, n, r, e);
        });
        if (withVariable)
            SetVariable(scope, variable, name, 0);
        if (named)
            AddColumn(level, name, column);
        return true;
    }
    return false;
}

// Printing is told of a single page, however many NEWPAGE commands the script holds.
void CPDocMaker::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool&)
{
    fPageRect = pageRect;
    across = 1;
    down = 1;
}

// Runs the whole script into the environment of the printed page. The table row starts again at 1,
// so drawing the page a second time begins its tables from the top.
void CPDocMaker::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    fDoc = doc;
    fPage = page;
    fNextRow = 1;
    if (env && fScript)
        RunInto(*env, pageRect);
}

// Replaces the definition when the same level already has that name, ignoring case, and otherwise
// adds an entry at the end. A replaced style keeps its place in the list and the spelling of its
// name. The list counts from 1, so the unsigned index stops safely before it would wrap.
void CPDocMaker::AddStyle(int64_t level, ConstStringPtr name, ConstStringPtr definition)
{
    CPDocMakerStyle style;
    for (uint32_t i = fStyles.GetCount(); i >= 1; --i) {
        fStyles.GetItem(i, style);
        if (style.level == level && CPEqualPStrings(style.name, name, false)) {
            Copy(definition, style.definition, 255);
            fStyles.SetItem(i, style);
            return;
        }
    }
    // The search has left the last entry it read in style, so it is emptied before being filled as
    // a new one.
    style = CPDocMakerStyle{};
    style.level = level;
    Copy(name, style.name, 32);
    Copy(definition, style.definition, 255);
    fStyles.AddItem(style);
}

// Searches from the end without regard to level, so of several styles with one name the last added
// wins. definition is not written when none is found.
bool CPDocMaker::FindStyle(ConstStringPtr name, StringPtr definition) const
{
    CPDocMakerStyle style;
    for (uint32_t i = fStyles.GetCount(); i >= 1; --i) {
        fStyles.GetItem(i, style);
        if (CPEqualPStrings(style.name, name, false)) {
            CPCopyPString(style.definition, definition);
            return true;
        }
    }
    return false;
}

// Sets all four results to defaults first, so nothing the caller had in them survives; a style
// without FONT gives font 3 and one without SIZE gives 12. Entries are then applied in order: a
// later FONT or SIZE replaces an earlier one, while FACE entries add up.
void CPDocMaker::ApplyStyle(ConstStringPtr definition, uint16_t& fontNumber, int16_t& size, int16_t& face,
                            RGBColor& colour)
{
    fontNumber = 3;
    size = 12;
    face = 0;
    colour = RGBColor{0, 0, 0};
    std::string_view rest = CPPStringView(definition);
    while (!rest.empty()) {
        const size_t tab = rest.find('\t');
        const std::string_view entry = rest.substr(0, tab);
        // For "SIZE=10", tab, "FACE=B", tab, the first pass leaves "FACE=B" and its tab, and the
        // second leaves nothing, which ends the loop. A last entry without a tab is also taken
        // whole.
        rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
        const size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            continue;
        Str255 key, raw, value;
        // Split at the first "=", so the value itself may contain further ones.
        CPSetPString(key, entry.substr(0, equals));
        CPSetPString(raw, entry.substr(equals + 1));
        ExpandText(raw, value);
        if (Is(key, "FONT"))
            fontNumber = FontNumber(value);
        else if (Is(key, "SIZE"))
            size = int16_t(CPPStringToInt(value));
        else if (IsExactly(key, "FACE"))
            face = int16_t(face | CPDocMakerFace(value));
        else if (IsExactly(key, "COLOR"))
            CPDocMakerParseColor(value, colour);
    }
}

void CPDocMaker::AddColumn(int64_t level, ConstStringPtr name, const CPDocMakerColumn& column)
{
    CPDocMakerColumn stored;
    for (uint32_t i = fColumns.GetCount(); i >= 1; --i) {
        fColumns.GetItem(i, stored);
        if (stored.level == level && CPEqualPStrings(stored.name, name, false)) {
            // The column passed in holds just what the parameters set, so level and name are taken
            // from the stored entry before it is overwritten. All other fields are replaced,
            // including those the new command left at their defaults.
            CPDocMakerColumn changed = column;
            changed.level = stored.level;
            std::memcpy(changed.name, stored.name, sizeof changed.name);
            fColumns.SetItem(i, changed);
            return;
        }
    }
    stored = column;
    stored.level = level;
    Copy(name, stored.name, 39);
    fColumns.AddItem(stored);
}

// As with FindStyle, the last added column of that name wins at whatever level, and column is
// untouched on false.
bool CPDocMaker::FindColumn(ConstStringPtr name, CPDocMakerColumn& column) const
{
    CPDocMakerColumn stored;
    for (uint32_t i = fColumns.GetCount(); i >= 1; --i) {
        fColumns.GetItem(i, stored);
        if (CPEqualPStrings(stored.name, name, false)) {
            column = stored;
            return true;
        }
    }
    return false;
}

// Takes a copy of the page rectangle when the command starts, against which the parameters that
// count from an edge are measured.
CPDocMakerItem::CPDocMakerItem(CPDocMaker& maker, int64_t level)
    : fMaker(maker), fLevel(level), fPageRect(maker.GetPageRect())
{
}

void CPDocMakerItem::SetParameter(ConstStringPtr, ConstStringPtr, ConstStringPtr) {}

void CPDocMakerDocItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded)
{
    // Two words become special values that Place recognises: INF is stored as 65535, a count
    // without a limit, and DEFAULT as -1, the document's natural size.
    auto count = [&](int64_t& field) { field = Is(expanded, "INF") ? 65535 : CPDocMakerNumber(expanded); };
    auto size = [&](int64_t& field) { field = Is(expanded, "DEFAULT") ? -1 : CPDocMakerNumber(expanded); };
    if (Is(name, "HREF"))
        fHRef = CPDocMakerNumber(expanded);
    else if (Is(name, "HPOS"))
        fHOffset = CPDocMakerNumber(expanded);
    else if (Is(name, "VREF"))
        fVRef = CPDocMakerNumber(expanded);
    else if (Is(name, "VPOS"))
        fVOffset = CPDocMakerNumber(expanded);
    else if (Is(name, "HALIGN")) {
        // FULL (4) and unknown words (0) have no meaning for a tile and leave the alignment as it
        // is.
        if (const uint8_t a = CPDocMakerJustification(expanded, false); a >= 1 && a <= 3)
            fHAlign = a;
    } else if (Is(name, "VALIGN")) {
        if (const uint8_t a = CPDocMakerJustification(expanded, true); a >= 1 && a <= 3)
            fVAlign = a;
    } else if (Is(name, "WIDTH"))
        size(fWidth);
    else if (Is(name, "HEIGHT"))
        size(fHeight);
    else if (Is(name, "HNBR"))
        count(fHCount);
    else if (Is(name, "VNBR"))
        count(fVCount);
    else if (Is(name, "FOLDER")) {
        // Repeated FOLDER parameters go one level deeper each time: "a" and then "b" give "a:b".
        // Folder and file are stored raw and expanded in ExpandLocation.
        CPPString path(fFolderPath);
        if (path.GetLength() > 0)
            path.Append(":");
        path.Append(raw);
        CPCopyPString(path, fFolderPath);
    } else if (Is(name, "FILE"))
        CPCopyPString(raw, fFileName);
}

// Expands first and splits and checks afterwards, so a variable holding "a:b" counts as two
// folders and what a variable brings in is checked too. A leading, trailing or doubled colon
// yields an empty component and is refused. On false, folders may already hold the components
// before the bad one.
bool CPDocMakerDocItem::ExpandLocation(std::vector<std::string>& folders, std::string& name)
{
    if (fFileName[0] == 0)
        return false;
    Str255 path, expanded;
    if (fFolderPath[0] > 0) {
        fMaker.ExpandText(fFolderPath, path);
        std::string_view rest = CPPStringView(path);
        while (true) {
            const size_t colon = rest.find(':');
            const std::string_view component = rest.substr(0, colon);
            if (!IsPlainName(component))
                return false;
            folders.push_back(CPMacRomanBytesToUTF8(component));
            if (colon == std::string_view::npos)
                break;
            rest = rest.substr(colon + 1);
        }
    }
    fMaker.ExpandText(fFileName, expanded);
    if (!IsPlainName(CPPStringView(expanded)))
        return false;
    name = CPMacRomanBytesToUTF8(CPPStringView(expanded));
    return true;
}

// Walks from the base folder one existing subfolder at a time, then builds the file's spec and
// compares real paths. file may already be filled in when the result is false, so callers must go
// by the result.
bool CPDocMakerDocItem::LocateFile(CPFileSpec& file)
{
    std::vector<std::string> folders;
    std::string name;
    if (!ExpandLocation(folders, name))
        return false;
    CPFileSpec folder = fMaker.GetBaseFolder();
    for (const std::string& component : folders) {
        CPFileSpec child;
        if (!CPFindSubfolderUTF8(folder, component, child))
            return false;
        folder = child;
    }
    Str255 macName;
    CPSetPString(macName, CPUTF8ToMacRomanBytes(name));
    if (!CPMakeFileSpecInFolder(folder, macName, file))
        return false;
    // Links may not lead outside the base folder.
    std::error_code error;
    // canonical resolves links and fails for a path that does not exist, so a missing file is
    // refused here too.
    const auto base = std::filesystem::canonical(CPFileSpecToUTF8Path(fMaker.GetBaseFolder()), error);
    if (error)
        return false;
    const auto target = std::filesystem::canonical(CPFileSpecToUTF8Path(file), error);
    if (error)
        return false;
    // With base /a/b, a target /a/b/c/d.pdf gives "c/d.pdf" and is accepted, while a link that
    // ends at /a/x.pdf gives "../x.pdf" and is refused. An empty result means that no relative
    // path exists.
    const auto relative = target.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

bool CPDocMakerDocItem::Place(const Rect& r, int64_t naturalWidth, int64_t naturalHeight, int64_t& left,
                              int64_t& top, int64_t& w, int64_t& h, uint16_t& across, uint16_t& down)
{
    w = fWidth == -1 ? naturalWidth : fWidth;
    h = fHeight == -1 ? naturalHeight : fHeight;
    // A tile without width or height would make the counts undefined: nothing is placed.
    if (w <= 0 || h <= 0)
        return false;
    // Reference and offset push inwards from the aligned edge. With r from 0 to 612, w 100, HREF
    // 10 and HPOS 5, left alignment gives 15, right gives 612 - 100 - 10 - 5 = 497 and centre
    // gives 256 - 5 - 10 = 241.
    if (fHAlign == 2)
        left = r.right - w - fHRef - fHOffset;
    else if (fHAlign == 3)
        left = (r.right - w) / 2 - fHOffset - fHRef;
    else
        left = fHRef + r.left + fHOffset;
    if (fVAlign == 3)
        top = (r.bottom - h) / 2 - fVOffset - fVRef;
    else if (fVAlign == 2)
        top = r.bottom - h - fVRef - fVOffset;
    else
        top = fVRef + r.top + fVOffset;
    // The + 1 covers the remainder: from left 0 to right 612 with w 200 gives 3 + 1 = 4 tiles, the
    // last starting at 600. A count other than INF lowers this, so HNBR 2 gives 2, and HNBR 0
    // gives no tiles.
    across = uint16_t(uint64_t(r.right - left) / uint64_t(w) + 1);
    if ((fHCount & 0xFFFF) != 65535)
        across = std::min<uint16_t>(across, uint16_t(fHCount));
    down = uint16_t(uint64_t(r.bottom - top) / uint64_t(h) + 1);
    if ((fVCount & 0xFFFF) != 65535)
        down = std::min<uint16_t>(down, uint16_t(fVCount));
    // Spans the whole grid and not one tile: two tiles of width 200 from left 0 give a right edge
    // of 400.
    fBounds = Rect{int16_t(top), int16_t(left), int16_t(top + h * down), int16_t(left + w * across)};
    return true;
}

// Opens the document just to learn the size of page 1, which Place needs for default sizes; the
// drawing itself goes by file spec. If the file is refused, cannot be opened or has no usable
// first page, nothing is drawn and the script goes on.
void CPDocMakerDocItem::Execute(CPGraphicEnv& env, const Rect& r)
{
    CPFileSpec file;
    if (!LocateFile(file))
        return;
    CPPDFService* service = CPGetPDFService();
    const std::unique_ptr<CPPDFDocument> document = service ? service->OpenFile(file) : nullptr;
    CPContextRect box;
    if (!document || document->GetPageCount() < 1 || !document->GetMediaBox(1, box))
        return;
    int64_t left, top, w, h;
    uint16_t across, down;
    if (!Place(r, int64_t(box.width), int64_t(box.height), left, top, w, h, across, down))
        return;
    // Edges count as touching, so a tile that starts exactly on the page's right edge is still
    // drawn.
    auto touches = [&](int64_t t, int64_t l, int64_t b, int64_t ri) {
        return ri >= r.left && b >= r.top && r.right >= l && r.bottom >= t;
    };
    if (!touches(top, left, top + h * down, left + w * across))
        return;
    for (int i = 1; i <= across; ++i)
        for (int j = 1; j <= down; ++j) {
            const int64_t tt = top + (j - 1) * h, tl = left + (i - 1) * w;
            if (touches(tt, tl, tt + h, tl + w))
                env.DrawPDFFile(file, Rect{int16_t(tt), int16_t(tl), int16_t(tt + h), int16_t(tl + w)});
        }
}

void CPDocMakerPictureItem::Execute(CPGraphicEnv&, const Rect& r)
{
    // Pictures in a plain folder are located and not read.
    CPDocMakerPack* pack = fMaker.GetPack();
    if (!pack) {
        CPFileSpec file;
        LocateFile(file);
        return;
    }
    std::vector<std::string> folders;
    std::string name, data;
    // The last word read below takes bytes 8 and 9, so ten bytes are the least that will do.
    if (!ExpandLocation(folders, name) || !pack->ReadEntry(folders, name, data) || data.size() < 10)
        return;
    auto word = [&](size_t at) {
        // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended into the high
        // half. Bytes 0x01 0x2C give 300, and 0xFF 0xFE give -2.
        return int16_t(uint16_t(uint8_t(data[at]) << 8 | uint8_t(data[at + 1])));
    };
    const Rect frame{word(2), word(4), word(6), word(8)};
    int64_t left, top, w, h;
    uint16_t across, down;
    // Called for its effect on fBounds, which GetBounds hands out. An empty frame with default
    // sizes leaves the bounds unchanged.
    Place(r, frame.right - frame.left, frame.bottom - frame.top, left, top, w, h, across, down);
}

void CPDocMakerTextItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded)
{
    const int64_t n = CPDocMakerNumber(expanded);
    // HPOS and VPOS set both edges to one point. Parameters apply in script order, so a LEFT or
    // RIGHT after HPOS moves just its own edge, while an HPOS after them overrides both.
    if (Is(name, "HPOS"))
        fLeft = fRight = n;
    else if (Is(name, "VPOS"))
        fTop = fBottom = n;
    else if (CPDocMakerEdgeParameter(name, n, fPageRect, fLeft, fRight, fTop, &fBottom))
        return;
    else if (Is(name, "TEXT"))
        CPCopyPString(expanded, fText);
    else if (Is(name, "FONT"))
        CPCopyPString(expanded, fFont);
    else if (Is(name, "SIZE"))
        CPCopyPString(expanded, fSize);
    else if (Is(name, "FACE"))
        CPCopyPString(expanded, fFace);
    else if (Is(name, "STYLE"))
        CPCopyPString(expanded, fStyle);
    else if (Is(name, "HJUSTIF")) {
        if (const uint8_t j = CPDocMakerJustification(expanded, false))
            fHJustif = j;
    } else if (Is(name, "VJUSTIF")) {
        if (const uint8_t j = CPDocMakerJustification(expanded, true))
            fVJustif = j;
    } else if (Is(name, "COLOR"))
        CPCopyPString(raw, fColour);
}

// Builds the text's look in layers: built-in defaults, then the named style, then the command's
// own parameters. The page rectangle is not needed here, as the edges were already worked out in
// SetParameter. An unknown style name is passed over and leaves font 0 and size 12.
void CPDocMakerTextItem::Execute(CPGraphicEnv& env, const Rect&)
{
    uint16_t font = 0;
    int16_t size = 12, face = 0;
    RGBColor colour{0, 0, 0};
    Str255 definition;
    if (fStyle[0] > 0 && fMaker.FindStyle(fStyle, definition))
        fMaker.ApplyStyle(definition, font, size, face, colour);
    Str255 value;
    if (fFont[0] > 0) {
        fMaker.ExpandText(fFont, value);
        font = FontNumber(value);
    }
    if (fSize[0] > 0) {
        fMaker.ExpandText(fSize, value);
        size = int16_t(CPPStringToInt(value));
    }
    if (fColour[0] > 0) {
        fMaker.ExpandText(fColour, value);
        // The style's colour is dropped as soon as COLOR is given, and the second reset removes a
        // red that a half-parsed value may have left, so an unreadable colour gives black.
        colour = RGBColor{0, 0, 0};
        if (!CPDocMakerParseColor(value, colour))
            colour = RGBColor{0, 0, 0};
    }
    // FACE adds to the style's face and cannot take from it: a bold style (1) with FACE "I" (2)
    // gives 3.
    face = int16_t(face | CPDocMakerFace(fFace));
    env.SetFont(int16_t(font), size, face, 1);
    env.SetForeColor(colour);
    // FULL is drawn like the start horizontally and like the bottom vertically.
    const uint8_t h = fHJustif == 4 ? 1 : fHJustif;
    const uint8_t v = fVJustif == 4 ? 2 : fVJustif;
    env.DrawStringInRect(h, int16_t(fLeft), int16_t(fRight), v, int16_t(fTop), int16_t(fBottom), fText);
}
