#include "core/CPDocVariablesProvider.h"

#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPInflate.h"
#include "core/CPPString.h"
#include "core/CPScopedFolder.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "core/CPVariablesProvider.h"
#include "core/CPZip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {
CPDocVariablesProvider* gEditedProvider = nullptr;

// The error texts of a failed filling: "Une erreur est intervenue !".
constexpr int16_t kErrorList = 258;
constexpr int16_t kErrorItem = 1;
// "Le document « ^1 » n'a pas pu être fait à partir du modèle « ^2 »…", "… existe déjà…".
constexpr int16_t kNotMadeItem = 24, kExistsItem = 25;
// "Le modèle « ^1 » ne peut pas être rempli : ^2", then its reasons.
constexpr int16_t kRefusedItem = 26;
enum : int16_t {
    kUnreadablePackage = 27, // damaged, or a link, a device or a pipe in place of a file
    kNotOpenDocument,
    kPassword,
    kVariableCutByMarkup,
    kUnreadableTemplate, // missing, or no file that can be read
    kOtherXML,
    kNotPages,
};
// An expanded package index larger than this is no document of ours.
constexpr size_t kMaxIndexSize = size_t(256) << 20;

bool ProviderCallback(ConstStringPtr name, StringPtr value, void* data, int16_t kind)
{
    return static_cast<CPDocVariablesProvider*>(data)->GetDocVariableValue(name, value, kind);
}

bool EndsWith(const CPFileSpec& spec, const char* suffix)
{
    Str255 s;
    return CPFileNameEndsWith(spec, CPSetPString(s, suffix), false);
}

std::string PathOf(const CPFileSpec& spec) { return CPFileSpecToUTF8Path(spec); }

// A name starting with "¿" asks the rest as a question; empty when cancelled.
std::string AskQuestion(std::string_view name)
{
    Str255 question, answer = {0};
    CPSetPString(question, name.substr(1));
    return CPAskText(question, answer) ? std::string(CPPStringView(answer)) : std::string();
}

// The value of a variable of the XML kinds, as Mac Roman; empty when unknown.
std::string XMLValue(const std::string& utf8Name, CPDocVariableCallback callback, void* data, int16_t kind)
{
    Str255 name, value = {0};
    CPUTF8StringToPString(utf8Name, name);
    if (name[0] > 0 && name[1] == kCPQuestionMark)
        return AskQuestion(CPPStringView(name));
    if (!callback(name, value, data, kind))
        return {};
    return std::string(CPPStringView(value));
}

// How a document writes a tab and a line break among its text; CR LF, CR
// and LF are each one line break.
struct ValueForm {
    std::string_view tab, lineBreak;
    bool inAttribute = false;
    bool references = false; // past ASCII, "&#x" + the UTF-16 unit in four digits + ";"
};

// A Mac Roman value as the XML document holds it: markup escaped, tab and
// line break in the document's form, and what XML cannot hold dropped, as
// every XML writer of the program drops it.
std::string XMLValueText(std::string_view macRoman, const ValueForm& form)
{
    std::string out;
    for (size_t i = 0; i < macRoman.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(macRoman[i]);
        const char32_t c = CPMacRomanToUnicode(byte);
        switch (c) {
        case '\t': out += form.tab; continue;
        case '\r':
            if (i + 1 < macRoman.size() && macRoman[i + 1] == '\n')
                ++i;
            [[fallthrough]];
        case '\n': out += form.lineBreak; continue;
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += form.inAttribute ? "&quot;" : "\""; continue;
        case '\'': out += form.inAttribute ? "&apos;" : "'"; continue;
        default: break;
        }
        if (!CPIsXMLChar(c))
            continue;
        if (form.references && byte >= 0x80) {
            uint8_t low = 0, high = 0;
            CPMacToUTF16Char(byte, low, high);
            Str255 hex;
            out += "&#x";
            out += CPPStringView(CPLongToHex(high, hex, 2));
            out += CPPStringView(CPLongToHex(low, hex, 2));
            out += ';';
        } else {
            CPAppendUTF8(out, c);
        }
    }
    return out;
}

// A variable still open at the end of the data was none: no mark after it
// closes one, so its mark and every byte after it are written back as they are.
std::string KeptFromMark(std::string out, size_t outAtMark, std::string_view in, size_t markAt)
{
    out.resize(outAtMark);
    out += in.substr(markAt);
    return out;
}

// ---- Kind 3: the package index ----

// A mark opened no variable when a second one follows before any close, or
// when the bytes up to its close leave the text or the attribute value it
// stands in: it is written back as it is and the scan goes on just past it.
std::string FillPackageIndex(std::string_view in, CPDocVariableCallback callback, void* data)
{
    static constexpr std::string_view kOpen = "&#xAB;", kClose = "&#xBB;";
    std::string out, name;
    bool inTag = false, inQuotes = false, inVariable = false;
    bool left = false; // the open variable's bytes left the text or the value its mark stands in
    bool tagAtMark = false, quotesAtMark = false;
    size_t markAt = 0, markSize = 0, outAtMark = 0; // where the open variable's mark stands, in and out
    auto openVariable = [&](size_t at, size_t size) {
        markAt = at;
        markSize = size;
        outAtMark = out.size();
        tagAtMark = inTag;
        quotesAtMark = inQuotes;
        inVariable = true;
        left = false;
        name.clear();
    };
    auto keepMark = [&]() {
        out.resize(outAtMark);
        out += in.substr(markAt, markSize);
        inTag = tagAtMark;
        inQuotes = quotesAtMark;
        inVariable = false;
        return markAt + markSize;
    };
    auto closeVariable = [&]() {
        // An attribute's value would have its tabs and line ends made blanks.
        const ValueForm form =
            inQuotes ? ValueForm{"&#x0009;", "&#x000A;", true, true} : ValueForm{"\t", "\n", false, true};
        out += XMLValueText(XMLValue(name, callback, data, kCPTemplatePackage).substr(0, 255), form);
        inVariable = false;
    };
    // A UTF-8 index holds 0xC7 and 0xC8 as the first bytes of characters
    // (U+01C0 to U+023F): one followed by a continuation byte closes nothing,
    // which would leave that byte alone.
    auto leadsCharacter = [&](size_t at) {
        return at + 1 < in.size() && (static_cast<unsigned char>(in[at + 1]) & 0xC0) == 0x80;
    };
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '&' && !inTag && i + 6 < in.size()) {
            const std::string_view entity = in.substr(i, 6);
            if (entity == kOpen && inVariable) {
                i = keepMark();
                continue;
            }
            if (entity == kOpen) {
                openVariable(i, 6);
            } else if (inVariable && entity == kClose) {
                if (left) {
                    i = keepMark();
                    continue;
                }
                closeVariable();
            } else {
                out += entity;
            }
            i += 6;
            continue;
        }
        if (c == 0xC7 && inQuotes && inVariable) {
            i = keepMark();
            continue;
        }
        if (!inVariable && c == 0xC7 && inQuotes) {
            openVariable(i, 1);
        } else if (inVariable && c == 0xC8 && inQuotes && !leadsCharacter(i)) {
            if (left) {
                i = keepMark();
                continue;
            }
            closeVariable();
        } else if (inVariable) {
            if (name.size() < 255)
                name += char(c);
            left = left || c == '<' || c == '>' || (c == '"' && inTag);
        } else {
            out += char(c);
        }
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = inQuotes = false;
        else if (c == '"' && inTag)
            inQuotes = !inQuotes;
        ++i;
    }
    return inVariable ? KeptFromMark(std::move(out), outAtMark, in, markAt) : out;
}

// A gzip file's text: refused (nothing) when it does not end with its members'
// check sums and lengths, or when either does not hold, as a cut or damaged
// index would be.
std::optional<std::string> Gunzip(const std::string& path)
{
    std::ifstream file(fs::path(path), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string out;
    CPInflated inflated;
    const bool ok = CPInflate(
        CPPackedForm::kGzip,
        [&file](uint8_t* buffer, size_t size) -> int64_t {
            file.read(reinterpret_cast<char*>(buffer), std::streamsize(size));
            return file.bad() ? -1 : int64_t(file.gcount());
        },
        [&out](const uint8_t* bytes, size_t n) {
            out.append(reinterpret_cast<const char*>(bytes), n);
            return true;
        },
        kMaxIndexSize, inflated);
    return ok ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

// A text of the error list, its "^1", "^2"... each the value given (out holds
// 256 bytes). The last first: a value holding "^1" (a file's name may) is no
// place of the text.
StringPtr ErrorText(int16_t item, std::initializer_list<ConstStringPtr> values, StringPtr out)
{
    CPGetIndString(kErrorList, item, out);
    char digit = char('0' + values.size());
    for (auto value = std::rbegin(values); value != std::rend(values); ++value, --digit)
        CPReplaceParam(out, digit, *value);
    return out;
}

// The same, shown; false.
bool Say(int16_t item, std::initializer_list<ConstStringPtr> values)
{
    Str255 text;
    CPShowAlert(ErrorText(item, values, text));
    return false;
}

// A file's name with its extension, whatever its characters, as an alert shows it.
struct NameOf {
    explicit NameOf(const CPFileSpec& spec) { CPUTF8StringToPString(CPGetUTF8FileName(spec, true), text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};

// Nothing is written: the user reads why (a text of the error list, its "^1"
// the value given), the template named.
bool RefuseTemplate(const CPFileSpec& templateFile, int16_t why, std::string_view value = {})
{
    Str255 reason, inserted;
    CPGetIndString(kErrorList, why, reason);
    CPReplaceParam(reason, '1', CPUTF8StringToPString(value, inserted));
    return Say(kRefusedItem, {NameOf(templateFile), reason});
}

// Nothing of the document is left; the user reads which one was not made.
bool SayNotMade(const CPFileSpec& templateFile, const CPFileSpec& output)
{
    return Say(kNotMadeItem, {NameOf(output), NameOf(templateFile)});
}

std::string TemporaryName(const std::string& base)
{
    std::random_device random;
    return CPTemporaryName(base, ".", ".tmp-" + std::to_string(random()));
}

bool FillPackage(const CPFileSpec& templateFile, CPFileSpec output, CPDocVariableCallback callback, void* data)
{
    if (!EndsWith(templateFile, ".pages"))
        return RefuseTemplate(templateFile, kNotPages);
    // A link would bring what it points to, anywhere on the disk, into the document.
    if (!CPFolderHoldsOnlyFilesAndFolders(templateFile))
        return RefuseTemplate(templateFile, kUnreadablePackage);
    if (!EndsWith(output, ".pages")) {
        Str255 ext;
        if (!CPFileSpecAppendToName(output, CPSetPString(ext, ".pages")))
            return SayNotMade(templateFile, output);
    }
    CPFileSpec folder;
    if (!CPGetParentFolder(output, folder))
        return SayNotMade(templateFile, output);
    const fs::path target = PathOf(output);
    CPScopedFolder work(target.parent_path() / TemporaryName(target.filename().string()));
    if (!CPCopyFolderAsPackageUTF8(templateFile, folder, work.Path().filename().string()))
        return SayNotMade(templateFile, output);
    bool ok = false;
    std::error_code ec;
    const fs::path gz = work.Path() / "index.xml.gz", index = work.Path() / "index.xml";
    std::optional<std::string> text = fs::exists(gz) ? Gunzip(gz.string()) : CPReadWholeFile(index.string());
    if (!text)
        return RefuseTemplate(templateFile, kUnreadablePackage);
    ok = CPWriteFileAtomically(index.string(), FillPackageIndex(*text, callback, data));
    if (ok && fs::exists(gz))
        ok = fs::remove(gz, ec);
    // The filled copy takes the output's place only now.
    if (ok && fs::exists(target)) {
        const fs::path old = target.parent_path() / TemporaryName(target.filename().string());
        fs::rename(target, old, ec);
        ok = !ec;
        if (ok) {
            fs::rename(work.Path(), target, ec);
            if (ec) {
                fs::rename(old, target, ec);
                ok = false;
            } else {
                fs::remove_all(old, ec);
            }
        }
    } else if (ok) {
        fs::rename(work.Path(), target, ec);
        ok = !ec;
    }
    if (!ok)
        return SayNotMade(templateFile, output);
    work.Keep();
    return true;
}

// ---- Kind 2: Word and Excel XML, flat OpenDocument ----

// The first bytes of the text, when it begins with "<?xml" in any case.
std::string_view XMLHead(std::string_view text, size_t size)
{
    const std::string_view head = text.substr(0, size);
    if (head.size() < 5)
        return {};
    std::string start(head.substr(0, 5));
    std::transform(start.begin(), start.end(), start.begin(), [](char c) { return char(std::tolower(c)); });
    return start == "<?xml" ? head : std::string_view();
}

} // namespace

bool CPIsOfficeXML(std::string_view text)
{
    const std::string_view head = XMLHead(text, 255);
    return head.find("progid=\"Word.Document\"") != std::string_view::npos ||
           head.find("progid=\"Excel.Sheet\"") != std::string_view::npos;
}

bool CPIsFlatOpenDocument(std::string_view text)
{
    // The root's namespace declarations come before its mime type: a longer head than Office XML's.
    const std::string_view head = XMLHead(text, 4096);
    return head.find("<office:document ") != std::string_view::npos &&
           head.find("office:mimetype=\"application/vnd.oasis.opendocument.") != std::string_view::npos;
}

namespace {

// The name of the element a tag opens or closes.
std::string_view TagName(std::string_view tag)
{
    const size_t start = tag.starts_with("</") ? 2 : 1;
    const size_t end = tag.find_first_of(" \t\r\n/>", start);
    return tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The XML kinds' scan: each variable closed by its mark is replaced by what
// value gives for the bytes between its marks (tags included) and the start
// tags of the elements it stands in, outermost first; the rest is copied.
// A mark opened no variable when a second one follows before any close, when
// the bytes up to its close leave the element it stands in (a « in one
// paragraph, a » in a later one), or when value gives nothing: it is written
// back as it is and the scan goes on just past it, every byte after it kept,
// its tags counted as the elements they open.
template <class Value>
std::string ScanOfficeXML(std::string_view in, Value&& value)
{
    std::string out;
    std::vector<std::string_view> open; // the start tags of the elements around
    bool inTag = false, inVariable = false;
    bool leftElement = false; // the open variable's bytes close an element its mark stands in
    int depth = 0;            // the elements they opened and have not closed
    size_t tagStart = 0;
    size_t markAt = 0, outAtMark = 0; // where the open variable's mark stands, in and out
    auto keepMark = [&]() {
        out.resize(outAtMark);
        out += "\xC2\xAB";
        inVariable = inTag = false; // at its mark as here, outside a tag
        return markAt + 2;
    };
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (!inTag && c == 0xC2 && i + 2 < in.size()) {
            const unsigned char next = static_cast<unsigned char>(in[i + 1]);
            if (next == 0xAB && inVariable) {
                i = keepMark();
                continue;
            }
            if (next == 0xAB) {
                inVariable = true;
                leftElement = false;
                depth = 0;
                markAt = i;
                outAtMark = out.size();
            } else if (next == 0xBB && inVariable) {
                const std::optional<std::string> filled =
                    leftElement ? std::nullopt
                                : value(in.substr(markAt + 2, i - markAt - 2), std::span<const std::string_view>(open));
                if (!filled) {
                    i = keepMark();
                    continue;
                }
                out += *filled;
                inVariable = false;
            } else {
                out += in.substr(i, 2);
            }
            i += 2;
            continue;
        }
        if (c == '<') {
            inTag = true;
            tagStart = i;
        } else if (c == '>' && inTag) {
            inTag = false;
            // Declarations, comments and empty elements open nothing.
            const std::string_view tag = in.substr(tagStart, i + 1 - tagStart);
            const bool element = !tag.starts_with("<?") && !tag.starts_with("<!") && !tag.ends_with("/>");
            if (element && inVariable) {
                if (tag.starts_with("</"))
                    leftElement = leftElement || --depth < 0;
                else
                    ++depth;
            } else if (element && tag.starts_with("</")) {
                if (!open.empty() && TagName(open.back()) == TagName(tag))
                    open.pop_back();
            } else if (element) {
                open.push_back(tag);
            }
        }
        if (!inVariable)
            out += char(c);
        ++i;
    }
    return inVariable ? KeptFromMark(std::move(out), outAtMark, in, markAt) : out;
}

// The mime types of OpenDocument sheets and their templates begin so.
constexpr std::string_view kSheetType = "application/vnd.oasis.opendocument.spreadsheet";

// Where the elements stand open from the first of them on: their ends,
// innermost first, then their start tags again.
std::string ReopenedFrom(std::span<const std::string_view> open, size_t first)
{
    std::string out;
    for (size_t k = open.size(); k > first; --k)
        out += "</" + std::string(TagName(open[k - 1])) + ">";
    for (size_t k = first; k < open.size(); ++k)
        out += open[k];
    return out;
}

// A value where the kinds that keep their text in UTF-8 (kind 2) hold it,
// its tab and line breaks as each program writes them: an OpenDocument
// text's own elements in its paragraphs; in a sheet's cell, a paragraph a
// line and the tab as it is (what LibreOffice Calc reads); in Word's text
// run, the run's text stops for Word's elements; elsewhere character
// references (Excel writes a cell's line break so).
std::string FillOfficeXML(std::string_view in, CPDocVariableCallback callback, void* data, bool sheet)
{
    static constexpr std::string_view kOpenDocumentText =
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
    const bool openDocument = in.find(kOpenDocumentText) != std::string_view::npos;
    const bool word = XMLHead(in, 255).find("progid=\"Word.Document\"") != std::string_view::npos;
    return ScanOfficeXML(in, [&](std::string_view name,
                                 std::span<const std::string_view> open) -> std::optional<std::string> {
        // Markup between the marks: a formatting that changes in the name, no variable.
        if (name.find('<') != std::string_view::npos)
            return std::nullopt;
        const std::string value =
            XMLValue(std::string(name.substr(0, 255)), callback, data, kCPTemplateWordXML);
        const std::string_view element = open.empty() ? std::string_view() : TagName(open.back());
        if (openDocument && sheet) {
            size_t paragraph = open.size();
            for (size_t k = 0; k < open.size(); ++k)
                if (TagName(open[k]) == "text:p" || TagName(open[k]) == "text:h")
                    paragraph = k;
            const std::string lineBreak = paragraph < open.size() ? ReopenedFrom(open, paragraph) : "&#10;";
            return XMLValueText(value, {"\t", lineBreak});
        }
        if (openDocument && element.starts_with("text:"))
            return XMLValueText(value, {"<text:tab/>", "<text:line-break/>"});
        if (word && element == "w:t") {
            const std::string tab = "</w:t><w:tab/>" + std::string(open.back());
            const std::string lineBreak = "</w:t><w:br/>" + std::string(open.back());
            return XMLValueText(value, {tab, lineBreak});
        }
        return XMLValueText(value, {"&#9;", "&#10;"});
    });
}

bool FillXMLFile(const CPFileSpec& templateFile, const CPFileSpec& output, CPDocVariableCallback callback, void* data)
{
    const std::optional<std::string> text = CPReadWholeFile(PathOf(templateFile));
    if (!text)
        return RefuseTemplate(templateFile, kUnreadableTemplate);
    // An XML file of another kind is not filled: refused, nothing written. A flat
    // OpenDocument keeps its text in UTF-8 outside tags, as Word XML does.
    if (!CPIsOfficeXML(*text) && !CPIsFlatOpenDocument(*text))
        return RefuseTemplate(templateFile, kOtherXML);
    const bool sheet =
        XMLHead(*text, 4096).find("office:mimetype=\"" + std::string(kSheetType)) != std::string_view::npos;
    return CPWriteFileAtomically(PathOf(output), FillOfficeXML(*text, callback, data, sheet)) ||
           SayNotMade(templateFile, output);
}

// ---- Kind 2 in its archive: OpenDocument packages ----

// What a package may hold in memory at once.
constexpr uint64_t kMaxPackageSize = uint64_t(256) << 20;
// The package's parts that hold the text and its headers and footers.
constexpr const char* kFilledParts[] = {"content.xml", "styles.xml"};

bool NamedAsPackage(const CPFileSpec& spec)
{
    return EndsWith(spec, ".odt") || EndsWith(spec, ".ods") || EndsWith(spec, ".ott") || EndsWith(spec, ".ots");
}

bool IsZipFile(const CPFileSpec& spec)
{
    char head[4] = {};
    std::ifstream file(PathOf(spec), std::ios::binary);
    return file.read(head, sizeof head) && std::string_view(head, sizeof head) == "PK\x03\x04";
}

// The first variable of the text whose name holds markup within the element
// its marks stand in: its letters, the tags left out.
std::optional<std::string> VariableCutByMarkup(std::string_view xml)
{
    std::optional<std::string> cut;
    ScanOfficeXML(xml, [&](std::string_view name, std::span<const std::string_view>) -> std::optional<std::string> {
        if (!cut && name.find('<') != std::string_view::npos) {
            std::string letters;
            bool inTag = false;
            for (char c : name) {
                if (c == '<' || c == '>')
                    inTag = c == '<';
                else if (!inTag)
                    letters += c;
            }
            cut = letters;
        }
        return std::nullopt;
    });
    return cut;
}

// An OpenDocument text or sheet saved by its program is a zip package: its
// text and its headers and footers are filled as the flat kinds are, and the
// package is written anew whole, its "mimetype" entry first and stored. A
// template that cannot be filled whole is refused before anything is written.
bool FillPackageArchive(const CPFileSpec& templateFile, const CPFileSpec& output, CPDocVariableCallback callback,
                        void* data)
{
    std::vector<CPZipEntry> entries;
    if (!CPReadZipEntries(templateFile, kMaxPackageSize, entries))
        return RefuseTemplate(templateFile, kUnreadablePackage);
    auto find = [&entries](std::string_view name) -> CPZipEntry* {
        for (CPZipEntry& entry : entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    };
    auto text = [](const CPZipEntry* entry) {
        return entry ? std::string_view(reinterpret_cast<const char*>(entry->bytes.data()), entry->bytes.size())
                     : std::string_view();
    };
    const CPZipEntry* mimetype = find("mimetype");
    if (!text(mimetype).starts_with("application/vnd.oasis.opendocument.") || !find("content.xml"))
        return RefuseTemplate(templateFile, kNotOpenDocument);
    if (text(find("META-INF/manifest.xml")).find("encryption-data") != std::string_view::npos)
        return RefuseTemplate(templateFile, kPassword);
    for (const char* part : kFilledParts)
        if (const std::optional<std::string> cut = VariableCutByMarkup(text(find(part))))
            return RefuseTemplate(templateFile, kVariableCutByMarkup, *cut);
    for (const char* part : kFilledParts)
        if (CPZipEntry* entry = find(part)) {
            const bool sheet = text(mimetype).starts_with(kSheetType);
            const std::string filled = FillOfficeXML(text(entry), callback, data, sheet);
            entry->bytes.assign(filled.begin(), filled.end());
        }
    // The package's first entry names its kind, stored, as readers look for it.
    std::stable_partition(entries.begin(), entries.end(), [](const CPZipEntry& e) { return e.name == "mimetype"; });
    entries.front().stored = true;
    std::string bytes;
    return (CPMakeZipArchive(entries, bytes) && CPWriteFileAtomically(PathOf(output), bytes)) ||
           SayNotMade(templateFile, output);
}

// ---- Kind 0: in place ----

bool FillInPlaceFile(const CPFileSpec& templateFile, CPFileSpec output, CPDocVariableCallback callback, void* data)
{
    const OSType creator = CPGetFileCreator(templateFile), type = CPGetFileType(templateFile);
    unsigned char open = kCPVariableOpenMark, close = kCPVariableCloseMark;
    bool convert = false;
    const char* extension = nullptr;
    if (EndsWith(templateFile, ".xls") || (creator == CPFourCC("XCEL") && type == CPFourCC("XLS8")))
        extension = ".xls";
    else if (EndsWith(templateFile, ".doc") ||
             (creator == CPFourCC("MSWD") &&
              (type == CPFourCC("W6BN") || type == CPFourCC("W8BN") || type == CPFourCC("WDBN"))))
        extension = ".doc";
    if (extension != nullptr) {
        open = 0xAB;
        close = 0xBB;
        convert = true;
        Str255 ext;
        if (!EndsWith(output, extension) && !CPFileSpecAppendToName(output, CPSetPString(ext, extension)))
            return SayNotMade(templateFile, output);
    }
    std::optional<std::string> text = CPReadWholeFile(PathOf(templateFile));
    if (!text)
        return RefuseTemplate(templateFile, kUnreadableTemplate);
    // Word's and Excel's binaries keep their length; a text grows where a value is longer than its variable.
    if (extension != nullptr)
        CPFillDocTemplateBytes({reinterpret_cast<unsigned char*>(text->data()), text->size()}, convert, callback, data,
                               open, close);
    else
        text = CPFillDocTemplateText(std::move(*text), callback, data, open, close);
    if (!CPWriteFileAtomically(PathOf(output), *text))
        return SayNotMade(templateFile, output);
    if (creator != 0 || type != 0) {
        CPSetFileCreator(output, creator);
        CPSetFileType(output, type);
    }
    return true;
}

bool IsLetterOrDigit(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsNameChar(unsigned char c) { return IsLetterOrDigit(c) || c == '%' || c == '_'; }

// Characters of a question besides letters and digits (Mac Roman).
bool IsQuestionChar(unsigned char c)
{
    static constexpr std::string_view kChars = "&\x8E\"'(\xA4\x8F!\x8D\x88)=/*-+$\xDB\xA3?,;.:<>@# ";
    return IsLetterOrDigit(c) || kChars.find(char(c)) != std::string_view::npos;
}

bool LooksLikeQuestion(const std::string& name)
{
    if (name.size() < 2)
        return false;
    const size_t count = size_t(std::count_if(name.begin() + 1, name.end(),
                                              [](char c) { return IsQuestionChar(static_cast<unsigned char>(c)); }));
    return count * 10 > name.size() * 6;
}

// Overwrites bytes[start..end] with the value, cut or padded to the number
// of characters the variable took.
void WriteInPlace(std::span<unsigned char> bytes, size_t start, size_t end, std::string value, bool right,
                  bool convert)
{
    size_t room = 0;
    for (size_t k = start; k <= end; ++k)
        room += bytes[k] != 0 ? 1 : 0;
    const size_t first = value.find_first_not_of(' ');
    value = first == std::string::npos ? std::string() : value.substr(first, value.find_last_not_of(' ') - first + 1);
    value = value.substr(0, room);
    size_t pos = start;
    auto blank = [&]() {
        if (pos <= end && bytes[pos] == 0)
            ++pos;
        if (pos <= end) {
            bytes[pos++] = ' ';
            if (pos <= end && bytes[pos] == 0)
                ++pos; // a UTF-16 character keeps its zero high byte
        }
    };
    if (right)
        for (size_t k = value.size(); k < room; ++k)
            blank();
    for (char ch : value) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (pos < end && bytes[pos + 1] == 0) {
            uint8_t low = 0, high = 0;
            CPMacToUTF16Char(c, low, high);
            bytes[pos] = low;
            bytes[pos + 1] = high;
            pos += 2;
        } else if (pos <= end) {
            bytes[pos++] = convert ? CPMacToWinChar(c) : c;
        }
    }
    if (!right)
        for (size_t k = value.size(); k < room; ++k)
            blank();
}

// A filling an exception ends: "Une erreur est intervenue !" (with the
// code an exception carries, none for one abandoned), then which document
// was not made from which template.
template <class Body>
bool Guarded(const CPFileSpec& templateFile, const CPFileSpec& output, Body body)
{
    int16_t code = 0;
    try {
        return body();
    } catch (const CPException& e) {
        if (e.GetCode() == 0)
            return false;
        code = e.GetCode();
    } catch (...) {
    }
    Str255 error, notMade;
    CPPString text(CPGetIndString(kErrorList, kErrorItem, error));
    text.Append(std::string_view(" "));
    text.Append(ErrorText(kNotMadeItem, {NameOf(output), NameOf(templateFile)}, notMade));
    if (code != 0)
        CPShowErrorAlert(code, text.GetPtr());
    else
        CPShowAlert(text.GetPtr());
    return false;
}
}

CPDocVariablesProvider::~CPDocVariablesProvider()
{
    if (gEditedProvider == this)
        gEditedProvider = nullptr;
}

CPDocVariablesProvider* CPGetEditedDocProvider() { return gEditedProvider; }

bool CPDocVariablesProvider::MakeDocument(const CPFileSpec& templateFile, const CPFileSpec& output)
{
    CPFileSpec script = templateFile;
    Str255 suffix;
    if (!CPFileSpecAppendToName(script, CPSetPString(suffix, " (Script)")) || !CPFileExists(script))
        return CPFillDocTemplate(templateFile, output, ProviderCallback, this);
    // The script is only ever opened by the desktop, never run from here.
    const bool isFolder = CPFolderExists(templateFile);
    if (isFolder && !CPFolderHoldsOnlyFilesAndFolders(templateFile))
        return RefuseTemplate(templateFile, kUnreadablePackage);
    // The copy never goes over an existing document, nor into it.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(PathOf(output), ec)))
        return Say(kExistsItem, {NameOf(output)});
    CPFileSpec folder;
    const std::string name = CPGetUTF8FileName(output, true);
    const bool copied =
        CPGetParentFolder(output, folder) &&
        (isFolder ? CPCopyFolderUTF8(templateFile, folder, name) : CPCopyFileToFolderUTF8(templateFile, folder, name));
    if (!copied)
        return SayNotMade(templateFile, output);
    gEditedProvider = this;
    CPOpenFileSpec(output);
    CPOpenFileSpec(script);
    return true;
}

bool CPFillDocTemplate(const CPFileSpec& templateFile, const CPFileSpec& output, CPDocVariableCallback callback,
                       void* data)
{
    return Guarded(templateFile, output, [&]() {
        if (CPFolderExists(templateFile) || CPIsPackage(templateFile))
            return FillPackage(templateFile, output, callback, data);
        if (!CPFileExists(templateFile))
            return RefuseTemplate(templateFile, kUnreadableTemplate);
        if (CPGetFileType(templateFile) == CPFourCC("XML ") || EndsWith(templateFile, ".xml") ||
            EndsWith(templateFile, ".fodt") || EndsWith(templateFile, ".fods"))
            return FillXMLFile(templateFile, output, callback, data);
        // A zip's parts are compressed and checked: nothing in it can be filled in place.
        if (NamedAsPackage(templateFile) || IsZipFile(templateFile))
            return FillPackageArchive(templateFile, output, callback, data);
        return FillInPlaceFile(templateFile, output, callback, data);
    });
}

bool CPRefuseDocTemplate(const CPFileSpec& templateFile, ConstStringPtr why)
{
    return Say(kRefusedItem, {NameOf(templateFile), why});
}

void CPFillDocTemplateHandle(Handle text, bool convert, CPDocVariableCallback callback, void* data,
                             unsigned char openMark, unsigned char closeMark)
{
    CPHandleLock lock(text);
    if (lock.GetPtr() == nullptr)
        return;
    CPFillDocTemplateBytes({reinterpret_cast<unsigned char*>(lock.GetPtr()), CPGetHandleSize(text)}, convert, callback,
                           data, openMark, closeMark);
}

namespace {

// The in-place kinds' variables in order: the bytes from the open to the close
// mark, the value found (or asked) and whether it is aligned to the right.
using FoundVariable = std::function<void(size_t start, size_t end, const std::string& value, bool right)>;

void FindVariables(std::span<unsigned char> bytes, CPDocVariableCallback callback, void* data,
                   unsigned char openMark, unsigned char closeMark, const FoundVariable& found)
{
    bool inVariable = false, right = false, looked = false;
    size_t start = 0;
    std::string name, value;
    for (size_t p = 0; p < bytes.size(); ++p) {
        const unsigned char b = bytes[p];
        if (b == openMark) {
            inVariable = true;
            name.clear();
            value.clear();
            right = looked = false;
            start = p;
            continue;
        }
        if (!inVariable)
            continue;
        if (b == closeMark || b == '#') {
            if (!name.empty()) {
                if (static_cast<unsigned char>(name[0]) == kCPQuestionMark) {
                    if (!LooksLikeQuestion(name)) {
                        inVariable = false;
                        continue;
                    }
                    value += AskQuestion(name);
                } else {
                    if (!std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(static_cast<unsigned char>(c)); })) {
                        inVariable = false;
                        continue;
                    }
                    Str255 pname, found = {0};
                    CPSetPString(pname, name);
                    looked = true;
                    if (callback != nullptr && callback(pname, found, data, kCPTemplateInPlace))
                        value += CPPStringView(found);
                }
                value = value.substr(0, 255);
                name.clear();
            } else if (b == closeMark && !looked) {
                inVariable = false; // "«»" is no variable
                continue;
            }
            if (b == closeMark) {
                found(start, p, value, right);
                inVariable = false;
            } else if (p == start + 1 || (p == start + 2 && bytes[start + 1] == 0)) {
                right = true;
            } else if (!value.empty()) {
                if (value.size() >= 255)
                    inVariable = false;
                else
                    value += ' ';
            }
            continue;
        }
        if (b == 0)
            continue; // UTF-16 text: the high bytes of its characters
        if (!name.empty() && static_cast<unsigned char>(name[0]) == kCPQuestionMark) {
            if (name.size() < 255)
                name += char(b);
        } else if (IsNameChar(b) || (b == kCPQuestionMark && name.empty())) {
            if (name.size() == 255)
                inVariable = false;
            else
                name += char(b);
        } else {
            inVariable = false;
        }
    }
}

} // namespace

void CPFillDocTemplateBytes(std::span<unsigned char> bytes, bool convert, CPDocVariableCallback callback, void* data,
                            unsigned char openMark, unsigned char closeMark)
{
    FindVariables(bytes, callback, data, openMark, closeMark,
                  [&](size_t start, size_t end, const std::string& value, bool right) {
                      WriteInPlace(bytes, start, end, value, right, convert);
                  });
}

std::string CPFillDocTemplateText(std::string text, CPDocVariableCallback callback, void* data,
                                  unsigned char openMark, unsigned char closeMark)
{
    std::string out;
    size_t copied = 0;
    FindVariables({reinterpret_cast<unsigned char*>(text.data()), text.size()}, callback, data, openMark, closeMark,
                  [&](size_t start, size_t end, const std::string& value, bool right) {
                      out.append(text, copied, start - copied);
                      copied = end + 1;
                      std::string room = text.substr(start, end - start + 1);
                      const size_t first = value.find_first_not_of(' ');
                      const std::string whole =
                          first == std::string::npos ? std::string()
                                                     : value.substr(first, value.find_last_not_of(' ') - first + 1);
                      if (whole.size() > room.size()) {
                          out += whole;
                          return;
                      }
                      WriteInPlace({reinterpret_cast<unsigned char*>(room.data()), room.size()}, 0, room.size() - 1,
                                   value, right, false);
                      out += room;
                  });
    out.append(text, copied, std::string::npos);
    return out;
}

