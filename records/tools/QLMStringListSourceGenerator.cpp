/*
 * Turns one source text into three in a single pass: the source with references in place of its
 * literals, a resource listing the literals' constants, and a header defining those constants.
 * QLMConvertStringLiterals works on memory alone; Convert does the file work around it, and
 * WriteStringListsSource feeds Convert until the panel is cancelled. The three texts agree because
 * each literal's number and name are made once and used in all of them.
 */
#include "records/tools/QLMStringListSourceGenerator.h"

#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"

#include <vector>

namespace {

constexpr size_t kMaxLine = 255;
constexpr size_t kMaxLiteral = 255;

// The template with "^1" and "^2" replaced once each, the values cut so
// that the line stays within 255 characters.
std::string Fill(std::string_view pattern, std::string_view v1, std::string_view v2 = {})
{
    std::string line(pattern);
    const size_t at1 = line.find("^1");
    const size_t at2 = line.find("^2");
    // The characters of the pattern that are not placeholders. For "\t\tk^1Str" that is 8 - 2 = 6,
    // which leaves room for a value of 249.
    size_t fixed = line.size() - (at1 != std::string::npos ? 2 : 0) - (at2 != std::string::npos ? 2 : 0);
    size_t room = fixed < kMaxLine ? kMaxLine - fixed : 0;
    if (at1 != std::string::npos) {
        // The first value takes its room before the second, which is cut to whatever is left.
        v1 = v1.substr(0, std::min(v1.size(), room));
        room -= v1.size();
    }
    if (at2 != std::string::npos)
        v2 = v2.substr(0, std::min(v2.size(), room));
    // Replace the later placeholder first so the earlier position holds.
    auto replace = [&](size_t at, std::string_view v) {
        if (at != std::string::npos)
            line.replace(at, 2, v);
    };
    if (at2 != std::string::npos && at1 != std::string::npos && at2 > at1) {
        replace(at2, v2);
        replace(at1, v1);
    } else {
        // Also serves patterns with one placeholder, since replace passes over a position of npos.
        replace(at1, v1);
        replace(at2, v2);
    }
    return line;
}

} // namespace

QLMStringListSources QLMConvertStringLiterals(std::string_view source, std::string_view baseName)
{
    QLMStringListSources out;
    const std::string base(baseName);
    out.header = "#pragma once\r\r\r";
    out.header += Fill("#pragma mark k^1StrList", base) + "\r\r";
    out.header += Fill("#define\tk^1StrList\t\t\tX + 1", base) + "\r";
    out.header += Fill("#define k^1StrListName\t\t\t\"^2\"", base, base) + "\r";
    out.resource = "#include \"Types.r\"\r\r\r\r";
    out.resource += Fill("resource 'STR#' (k^1StrList, k^2StrListName, purgeable)", base, base) + "\r";
    out.resource += "{\r\t{\r";

    // Counts from 1 and goes into both name and value: with base Foo, the third literal gives
    // kFoo3ID defined as 3.
    int number = 1;
    bool inLiteral = false;
    bool takeFirst = true;
    char lineFirst = 0;
    char previous = 0;
    std::string literal;
    for (const char byte : source) {
        // Remembers the first byte after a CR, or after a closed literal, to tell directive lines
        // apart.
        if (takeFirst) {
            lineFirst = byte;
            takeFirst = false;
        }
        if (!inLiteral) {
            // On a line that begins with '#', quotes are copied as they stand, so an include keeps
            // its file name.
            if (byte == '"' && lineFirst != '#') {
                inLiteral = true;
                literal.clear();
            } else {
                out.source += byte;
            }
        } else if (byte == '"' && previous != '\\') {
            // A length-prefixed literal's marker does not belong to the text.
            if (literal.size() >= 2 && literal[0] == '\\' && literal[1] == 'p')
                literal.erase(0, 2);
            // Cut after the marker is gone: 257 collected bytes beginning with the marker still
            // give 255 of text.
            if (literal.size() > kMaxLiteral)
                literal.resize(kMaxLiteral);
            const std::string name = base + std::to_string(number);
            out.source += Fill("k^1StrList, k^2ID)", base, name);
            out.header += Fill("#define\tk^1ID\t\t\t\t\t^2", name, std::to_string(number)) + "\r";
            out.header += Fill("#define\tk^1Str\t\t\t\t\t\"^2\"", name, literal) + "\r";
            // The comma goes before every entry but the first, so none trails the last.
            if (number > 1)
                out.resource += ",\r";
            out.resource += Fill("\t\tk^1Str", name);
            ++number;
            inLiteral = false;
            takeFirst = true;
            previous = 0;
            continue;
        } else if (literal.size() < kMaxLiteral + 2) {
            // Two bytes of slack for the marker taken off at the end.
            literal += byte;
        }
        previous = byte;
        if (byte == '\r')
            takeFirst = true;
    }
    out.resource += "\r\t}\r};\r";
    return out;
}

// Names of up to 25 characters keep the whole six-character suffix; with longer ones the cut takes
// its end first.
std::string QLMOldSourceName(std::string_view name) { return (std::string(name) + " (old)").substr(0, 31); }

namespace {

std::string ReadAll(CPFileStream& file)
{
    std::string bytes(file.GetLength(), '\0');
    uint32_t count = uint32_t(bytes.size());
    file.SetMarker(0, kCPFromStart);
    if (count)
        file.Read(bytes.data(), count);
    bytes.resize(count);
    return bytes;
}

void WriteNew(const CPFileSpec& folder, const std::string& name, const std::string& text)
{
    CPFileSpec spec;
    CPMakeFileSpecInFolderUTF8(folder, name, spec);
    CPFileStream file(spec);
    file.Create(CPFourCC("CWIE"), CPFourCC("TEXT"), true, false);
    file.Open(3);
    file.WriteBytes(text.data(), uint32_t(text.size()));
    file.Close();
}

void Convert(const CPFileSpec& spec)
{
    Str255 fileName;
    CPGetFileName(spec, fileName, true);
    const std::string name(CPPStringView(fileName));
    // A name that is nothing but the extension is refused too, as it would leave an empty base.
    if (name.size() <= kQLMSourceExtension.size() ||
        name.compare(name.size() - kQLMSourceExtension.size(), kQLMSourceExtension.size(), kQLMSourceExtension) != 0)
        return;
    const std::string base = name.substr(0, name.size() - kQLMSourceExtension.size());
    CPFileSpec folder;
    CPGetParentFolder(spec, folder);
    std::string source;
    {
        CPFileStream file(spec);
        file.Open(3);
        source = ReadAll(file);
        Str255 oldName;
        // The old file gives up its name before WriteNew creates the new source under that same
        // name.
        file.Rename(CPSetPString(oldName, QLMOldSourceName(name)));
        file.Close();
    }
    const QLMStringListSources out = QLMConvertStringLiterals(source, base);
    // Foo.cp yields Foo.r, Foo.r.h and a new Foo.cp, beside the renamed Foo.cp (old).
    const std::string resourceName = base + std::string(kQLMResourceExtension);
    WriteNew(folder, resourceName, out.resource);
    WriteNew(folder, resourceName + std::string(kQLMHeaderExtension), out.header);
    WriteNew(folder, name, out.source);
}

} // namespace

void WriteStringListsSource()
{
    const CPPString prompt("Source :");
    const OSType types[] = {CPFourCC("TEXT")};
    for (CPFileSpec spec; CPAskFileToSelect(prompt.GetPtr(), nullptr, types, 1, spec);)
        Convert(spec);
}
