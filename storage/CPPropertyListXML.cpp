/*
 * Converts property trees to XML property lists and back, in memory or through files. Writing
 * recurses over the tree and appends to one string; reading lets libxml2 parse the text, then
 * recurses over its nodes to build new values. Both directions are all or nothing: a single value
 * that cannot be written or understood fails the whole call, and no partial tree or text is
 * returned. WriteValue and ReadValue have to agree on element names and text formats, so a new
 * kind needs a branch in both.
 */
#include "storage/CPPropertyListXML.h"

#include "core/CPAtomicFile.h"
#include "core/CPCharset.h"
#include "core/CPUnicode.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// ---- Writing ----

// Escapes the text for XML; false for a character XML 1.0 cannot hold: a
// stored value is never changed on its way out.
bool AppendEscaped(std::string& out, std::string_view text)
{
    // The text is walked one decoded character at a time, so malformed UTF-8 fails as well. On
    // failure out already holds the part before the bad character, and the callers give up the
    // whole text. As an example, a<b becomes a&lt;b.
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        size_t count = 0;
        if (!CPDecodeUTF8(text, i, code, count) || !CPIsXMLChar(code))
            return false;
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.append(text.substr(i, count)); break;
        }
        i += count;
    }
    return true;
}

std::string FormatDate(int64_t seconds)
{
    // The time is broken down in UTC to match the Z at the end: 0 gives 1970-01-01T00:00:00Z. tm
    // counts years from 1900 and months from 0, hence the two additions.
    const time_t t = time_t(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[80]; // room for any value the fields can hold
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

std::string FormatReal(double value)
{
    // These spellings are ones strtod accepts, so ReadValue gets the same special values back.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[32];
    // to_chars gives the shortest digits that read back as the same double, 0.1 as "0.1", and
    // ignores the locale. It writes no terminating zero, so the string is built from the end
    // pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool WriteValue(std::string& out, const CPPropertyValue& v, int depth)
{
    // The depth is the number of leading tabs; the children of a container are written one level
    // deeper.
    const std::string indent(size_t(depth), '\t');
    out += indent;
    switch (v.GetKind()) {
    case CPPropertyValue::Kind::String:
        out += "<string>";
        if (!AppendEscaped(out, v.GetString()))
            return false;
        out += "</string>\n";
        return true;
    case CPPropertyValue::Kind::Integer: out += "<integer>" + std::to_string(v.GetInteger()) + "</integer>\n"; return true;
    case CPPropertyValue::Kind::Real: out += "<real>" + FormatReal(v.GetReal()) + "</real>\n"; return true;
    case CPPropertyValue::Kind::Boolean: out += v.GetBoolean() ? "<true/>\n" : "<false/>\n"; return true;
    case CPPropertyValue::Kind::Date: out += "<date>" + FormatDate(v.GetDate()) + "</date>\n"; return true;
    case CPPropertyValue::Kind::Data: {
        const std::string& bytes = v.GetString();
        // The bytes are passed with their length, so zero bytes inside the data survive.
        out += "<data>" +
               CPEncodeBase64({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, false) +
               "</data>\n";
        return true;
    }
    case CPPropertyValue::Kind::Array:
        if (v.Count() == 0) {
            out += "<array/>\n";
            return true;
        }
        out += "<array>\n";
        for (const auto& item : v.GetItems())
            if (!WriteValue(out, *item, depth + 1))
                return false;
        out += indent + "</array>\n";
        return true;
    case CPPropertyValue::Kind::Dictionary:
        if (v.Count() == 0) {
            out += "<dict/>\n";
            return true;
        }
        out += "<dict>\n";
        for (const auto& [key, value] : v.GetEntries()) {
            // The key carries its own extra tab, while the value below it gets the same indent
            // from depth + 1.
            out += indent + "\t<key>";
            if (!AppendEscaped(out, key))
                return false;
            out += "</key>\n";
            if (!WriteValue(out, *value, depth + 1))
                return false;
        }
        out += indent + "</dict>\n";
        return true;
    }
    return false;
}

// ---- Reading ----

struct DocFree {
    // Lets unique_ptr release the parsed document on each way out of CPPropertyListFromXML.
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool IsElement(const xmlNode* node, const char* name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Skips the whitespace and comments between elements. A node that is already an element is
// returned itself, so a loop has to pass node->next to move on.
const xmlNode* NextElement(const xmlNode* node)
{
    while (node != nullptr && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// The element's text; false when it holds anything but text (an entity
// reference that would have to be expanded, an element).
bool TextOf(const xmlNode* element, std::string& out)
{
    out.clear();
    // Comments and CDATA sections split a text into several nodes, so the pieces are joined: "ab",
    // a comment and "cd" give "abcd". An element without children gives an empty text and true.
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content != nullptr)
                out += reinterpret_cast<const char*>(child->content);
        } else if (child->type != XML_COMMENT_NODE) {
            return false;
        }
    }
    return true;
}

bool ParseDate(const std::string& text, int64_t& out)
{
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    // Seven conversions are required, so a date without its zone letter is refused, as is one with
    // a letter other than Z.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &zone) != 7 ||
        zone != 'Z')
        return false;
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm takes the fields as UTC, where mktime would apply the local zone and shift each date;
    // this makes it the inverse of FormatDate.
    out = int64_t(timegm(&parts));
    return true;
}

CPPropertyValue::Owned ReadValue(const xmlNode* node, int depth)
{
    // Nesting as deep as this comes from no property list we write.
    if (node == nullptr || depth > 64)
        return nullptr;
    std::string text;
    if (IsElement(node, "dict")) {
        auto dict = CPPropertyValue::NewDictionary();
        // Children are taken in pairs of key and value. A key without a value, or another element
        // in a key's place, fails the whole dictionary.
        for (const xmlNode* key = NextElement(node->children); key != nullptr;) {
            const xmlNode* value = NextElement(key->next);
            if (!IsElement(key, "key") || !TextOf(key, text) || value == nullptr)
                return nullptr;
            // The nested call has its own text variable, so the key read above is still intact
            // when the child is stored.
            auto child = ReadValue(value, depth + 1);
            if (!child)
                return nullptr;
            dict->Set(text, std::move(child));
            key = NextElement(value->next);
        }
        return dict;
    }
    if (IsElement(node, "array")) {
        auto array = CPPropertyValue::NewArray();
        for (const xmlNode* item = NextElement(node->children); item != nullptr; item = NextElement(item->next)) {
            auto child = ReadValue(item, depth + 1);
            if (!child)
                return nullptr;
            array->Append(std::move(child));
        }
        return array;
    }
    if (IsElement(node, "true") || IsElement(node, "false"))
        return CPPropertyValue::NewBoolean(IsElement(node, "true"));
    if (!TextOf(node, text))
        return nullptr;
    if (IsElement(node, "string"))
        return CPPropertyValue::NewString(text);
    if (IsElement(node, "integer")) {
        int64_t value = 0;
        // The number must fill the whole text: "12 " and "+5" are refused, as is a value beyond 64
        // bits.
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        return r.ec == std::errc() && r.ptr == text.data() + text.size() ? CPPropertyValue::NewInteger(value) : nullptr;
    }
    if (IsElement(node, "real")) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The test for an empty text is needed because strtod then stops where it started, which
        // is also the end, and would pass as 0.
        return !text.empty() && end == text.c_str() + text.size() ? CPPropertyValue::NewReal(value) : nullptr;
    }
    if (IsElement(node, "date")) {
        int64_t seconds = 0;
        return ParseDate(text, seconds) ? CPPropertyValue::NewDate(seconds) : nullptr;
    }
    if (IsElement(node, "data")) {
        const auto bytes = CPDecodeBase64(text, true);
        return bytes ? CPPropertyValue::NewData({reinterpret_cast<const char*>(bytes->data()), bytes->size()})
                     : nullptr;
    }
    return nullptr;
}

} // namespace

// The value is written at depth 0, so it stands flush with the plist element around it.
std::optional<std::string> CPPropertyListToXML(const CPPropertyValue& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    if (!WriteValue(out, root, 0))
        return std::nullopt;
    out += "</plist>\n";
    return out;
}

CPPropertyValue::Owned CPPropertyListFromXML(std::string_view xml)
{
    // xmlReadMemory takes the length as an int, so a longer text would be cut or turn negative in
    // the cast.
    if (xml.size() > size_t(INT32_MAX))
        return nullptr;
    // No network, no DTD loading, no entity substitution, no huge documents.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr,
                                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return nullptr;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!IsElement(root, "plist"))
        return nullptr;
    const xmlNode* value = NextElement(root->children);
    // Exactly one value is accepted inside plist; none or a second one makes the text invalid.
    if (value == nullptr || NextElement(value->next) != nullptr)
        return nullptr;
    return ReadValue(value, 0);
}

bool CPWritePropertyListFile(const CPFileSpec& file, const CPPropertyValue& root)
{
    // The XML is complete before the file is opened, so a tree that cannot be written leaves an
    // existing file as it was.
    const std::optional<std::string> xml = CPPropertyListToXML(root);
    return xml && CPWriteFileAtomically(CPFileSpecToUTF8Path(file), *xml);
}

CPPropertyValue::Owned CPReadPropertyListFile(const CPFileSpec& file)
{
    // Null stands both for a file that could not be read and for one whose content was refused.
    const std::optional<std::string> text = CPReadWholeFile(CPFileSpecToUTF8Path(file));
    return text ? CPPropertyListFromXML(*text) : nullptr;
}
