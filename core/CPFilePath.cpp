#include "core/CPFilePath.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <cstring>
#include <filesystem>

namespace {

// The Mac Roman form of a UTF-8 text; false when a character has none or
// the text is not well-formed.
bool UTF8ToMacRoman(std::string_view utf8, std::string& out)
{
    out.clear();
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        size_t count = 0;
        if (!CPDecodeUTF8(utf8, pos, c, count))
            return false;
        const int b = CPUnicodeToMacRoman(c);
        if (b < 0)
            return false;
        out += char(b);
        pos += count;
    }
    return true;
}

std::string MacRomanToUTF8(std::string_view bytes)
{
    std::string out;
    for (unsigned char c : bytes)
        CPAppendUTF8(out, CPMacRomanToUnicode(c));
    return out;
}

void Clear(CPFileSpec& spec)
{
    spec.reference = 0;
    spec.path[0] = 0;
    spec.utf8Path[0] = 0;
}

// A valid item name: not empty, not "." or "..", no '/' or NUL.
bool IsItemName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The path without trailing slashes (the root stays "/").
std::string TrimmedPath(const CPFileSpec& spec)
{
    std::string path = CPFileSpecToUTF8Path(spec);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string JoinPath(std::string folder, std::string_view name)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += name;
    return folder;
}

bool InFolder(const CPFileSpec& folder, std::string_view name, CPFileSpec& out)
{
    const std::string base = CPFileSpecToUTF8Path(folder);
    if (base.empty() || !IsItemName(name)) {
        Clear(out);
        return false;
    }
    return CPUTF8PathToFileSpec(JoinPath(base, name), out);
}

bool IsFolderPath(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(path), ec);
}

bool IsFilePath(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(std::filesystem::path(path), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

bool CPUTF8PathToFileSpec(std::string_view utf8, CPFileSpec& out)
{
    Clear(out);
    if (utf8.empty() || utf8.size() >= kCPMaxPathBytes || utf8.find('\0') != std::string_view::npos)
        return false;
    std::memcpy(out.utf8Path, utf8.data(), utf8.size());
    out.utf8Path[utf8.size()] = 0;
    std::string mac;
    if (UTF8ToMacRoman(utf8, mac) && mac.size() <= 255)
        CPSetPString(out.path, mac);
    return true;
}

std::string CPFileSpecToUTF8Path(const CPFileSpec& spec)
{
    const size_t length = strnlen(spec.utf8Path, kCPMaxPathBytes);
    if (length > 0 && length < kCPMaxPathBytes)
        return std::string(spec.utf8Path, length);
    if (length == 0 && spec.path[0] > 0)
        return MacRomanToUTF8(CPPStringView(spec.path));
    return {};
}

bool CPFileSpecIsEmpty(const CPFileSpec& spec) { return CPFileSpecToUTF8Path(spec).empty(); }

bool CPFileSpecHasStoredForm(const CPFileSpec& spec)
{
    std::string mac;
    const std::string path = CPFileSpecToUTF8Path(spec);
    return !path.empty() && UTF8ToMacRoman(path, mac) && mac.size() <= 255;
}

bool CPFileSpecToStored(const CPFileSpec& spec, CPStoredFileSpec& out)
{
    out = CPStoredFileSpec{};
    std::string mac;
    const std::string path = CPFileSpecToUTF8Path(spec);
    if (path.empty() || !UTF8ToMacRoman(path, mac) || mac.size() > 255)
        return false;
    out.reference = spec.reference;
    CPSetPString(out.path, mac);
    return true;
}

bool CPFileSpecFromStored(const CPStoredFileSpec& stored, CPFileSpec& out)
{
    if (!CPUTF8PathToFileSpec(MacRomanToUTF8(CPPStringView(stored.path)), out))
        return false;
    out.reference = stored.reference;
    return true;
}

bool CPPathToFileSpec(ConstStringPtr path, CPFileSpec& out)
{
    return CPUTF8PathToFileSpec(MacRomanToUTF8(CPPStringView(path)), out);
}

bool CPFileSpecToPath(const CPFileSpec& spec, bool /*isFolder*/, StringPtr out)
{
    out[0] = 0;
    std::string mac;
    const std::string path = CPFileSpecToUTF8Path(spec);
    if (path.empty() || !UTF8ToMacRoman(path, mac) || mac.size() > 255)
        return false;
    CPSetPString(out, mac);
    return true;
}

bool CPGetFilePath(const CPFileSpec& spec, StringPtr out) { return CPFileSpecToPath(spec, false, out); }

bool CPFileSpecsEqual(const CPFileSpec& a, const CPFileSpec& b)
{
    return a.reference == b.reference && CPFileSpecToUTF8Path(a) == CPFileSpecToUTF8Path(b);
}

std::string CPGetUTF8FileName(const CPFileSpec& spec, bool withExtension)
{
    const std::string path = TrimmedPath(spec);
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!withExtension) {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

bool CPGetFileName(const CPFileSpec& spec, StringPtr out, bool withExtension)
{
    out[0] = 0;
    std::string mac;
    if (!UTF8ToMacRoman(CPGetUTF8FileName(spec, withExtension), mac) || mac.size() > 255)
        return false;
    CPSetPString(out, mac);
    return true;
}

bool CPSetFileSpecUTF8Name(CPFileSpec& spec, std::string_view name)
{
    if (!IsItemName(name))
        return false;
    const std::string path = TrimmedPath(spec);
    if (path.empty())
        return false;
    const size_t slash = path.rfind('/');
    const std::string replaced =
        slash == std::string::npos ? std::string(name) : JoinPath(path.substr(0, slash + 1), name);
    CPFileSpec result;
    if (!CPUTF8PathToFileSpec(replaced, result))
        return false;
    result.reference = spec.reference;
    spec = result;
    return true;
}

bool CPSetFileSpecName(CPFileSpec& spec, ConstStringPtr name)
{
    return CPSetFileSpecUTF8Name(spec, MacRomanToUTF8(CPPStringView(name)));
}

bool CPFileSpecAppendToName(CPFileSpec& spec, ConstStringPtr text)
{
    const std::string path = CPFileSpecToUTF8Path(spec);
    const std::string tail = MacRomanToUTF8(CPPStringView(text));
    if (path.empty() || tail.find('/') != std::string::npos)
        return false;
    CPFileSpec result;
    if (!CPUTF8PathToFileSpec(path + tail, result))
        return false;
    result.reference = spec.reference;
    spec = result;
    return true;
}

bool CPFileNameEndsWith(const CPFileSpec& spec, ConstStringPtr text, bool exact)
{
    const std::u32string path = CPUTF8ToU32(CPFileSpecToUTF8Path(spec));
    const std::u32string suffix = CPPStringToU32String(text);
    if (suffix.size() > path.size())
        return false;
    const std::u32string_view tail = std::u32string_view(path).substr(path.size() - suffix.size());
    if (exact)
        return tail == suffix;
    return CPComparisonKey(tail, false, false) == CPComparisonKey(suffix, false, false);
}

bool CPMakeFileSpecInFolderUTF8(const CPFileSpec& folder, std::string_view name, CPFileSpec& out)
{
    return InFolder(folder, name, out) && IsFilePath(CPFileSpecToUTF8Path(out));
}

bool CPMakeFileSpecInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out)
{
    return CPMakeFileSpecInFolderUTF8(folder, MacRomanToUTF8(CPPStringView(name)), out);
}

bool CPFindSubfolderUTF8(const CPFileSpec& folder, std::string_view name, CPFileSpec& out)
{
    return InFolder(folder, name, out) && IsFolderPath(CPFileSpecToUTF8Path(out));
}

bool CPFindSubfolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out)
{
    return CPFindSubfolderUTF8(folder, MacRomanToUTF8(CPPStringView(name)), out);
}

bool CPGetOrCreateSubfolderUTF8(const CPFileSpec& folder, std::string_view name, CPFileSpec& out)
{
    if (CPFindSubfolderUTF8(folder, name, out))
        return true;
    if (CPFileSpecIsEmpty(out))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(CPFileSpecToUTF8Path(out)), ec);
    return !ec && IsFolderPath(CPFileSpecToUTF8Path(out));
}

bool CPGetOrCreateSubfolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out)
{
    return CPGetOrCreateSubfolderUTF8(folder, MacRomanToUTF8(CPPStringView(name)), out);
}

bool CPGetParentFolder(const CPFileSpec& spec, CPFileSpec& out)
{
    const std::string path = TrimmedPath(spec);
    const size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) {
        Clear(out);
        return false;
    }
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    return CPUTF8PathToFileSpec(parent, out) && IsFolderPath(parent);
}

// The Mac Roman path of the spec; empty when it has none, never a cut path.
CPPString::CPPString(const CPFileSpec& spec) : CPPString()
{
    CPFileSpecToPath(spec, false, GetPtr());
}
