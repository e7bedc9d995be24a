#include "platform/CPDesktopRecentFiles.h"

#include "core/CPAtomicFile.h"
#include "platform/CPDocumentTypes.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr const char* kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr const char* kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";
constexpr const char* kMetadataOwner = "http://freedesktop.org";

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

std::string Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, X(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

bool Named(const xmlNode* node, const char* name, const char* ns)
{
    if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, X(name)) != 0)
        return false;
    return ns == nullptr ? node->ns == nullptr : node->ns != nullptr && xmlStrcmp(node->ns->href, X(ns)) == 0;
}

// The first child of that name (and attribute value, when given), made when missing.
xmlNode* Child(xmlNode* parent, xmlNs* ns, const char* name, const char* attribute = nullptr,
               const char* value = nullptr)
{
    for (xmlNode* child = parent->children; child; child = child->next)
        if (Named(child, name, ns ? reinterpret_cast<const char*>(ns->href) : nullptr) &&
            (attribute == nullptr || Attribute(child, attribute) == value))
            return child;
    xmlNode* child = xmlNewChild(parent, ns, X(name), nullptr);
    if (attribute)
        xmlSetProp(child, X(attribute), X(value));
    return child;
}

xmlNs* Namespace(xmlDoc* doc, xmlNode* root, const char* href, const char* prefix)
{
    xmlNs* ns = xmlSearchNsByHref(doc, root, X(href));
    return ns ? ns : xmlNewNs(root, X(href), X(prefix));
}

std::string Now()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

Doc NewList()
{
    Doc doc(xmlNewDoc(X("1.0")));
    xmlNode* root = xmlNewNode(nullptr, X("xbel"));
    xmlDocSetRootElement(doc.get(), root);
    xmlSetProp(root, X("version"), X("1.0"));
    xmlNewNs(root, X(kBookmarkNs), X("bookmark"));
    xmlNewNs(root, X(kMimeNs), X("mime"));
    return doc;
}
} // namespace

std::string CPDesktopRecentFilesPath()
{
    fs::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute())
        base = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local/share";
    else
        return {};
    return (base / "recently-used.xbel").string();
}

std::string CPFileURL(std::string_view utf8Path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : utf8Path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                          byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (kept) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return url;
}

bool CPNoteDesktopRecentFile(const std::string& listPath, std::string_view utf8Path, std::string_view mimeType,
                             const CPDesktopApplication& application)
{
    if (listPath.empty() || utf8Path.empty())
        return false;
    std::error_code error;
    const bool exists = fs::exists(listPath, error);
    Doc doc;
    const std::optional<std::string> text = exists ? CPReadWholeFile(listPath) : std::nullopt;
    if (exists && !text)
        return false;
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) {
        doc = NewList();
    } else {
        // Another program's list we cannot read is not ours to replace.
        doc.reset(xmlReadMemory(text->data(), int(text->size()), listPath.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        if (!doc || !xmlDocGetRootElement(doc.get()) || !Named(xmlDocGetRootElement(doc.get()), "xbel", nullptr))
            return false;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNs* bookmarkNs = Namespace(doc.get(), root, kBookmarkNs, "bookmark");
    xmlNs* mimeNs = Namespace(doc.get(), root, kMimeNs, "mime");

    const std::string url = CPFileURL(utf8Path);
    const std::string now = Now();
    xmlNode* bookmark = nullptr;
    for (xmlNode* child = root->children; child && !bookmark; child = child->next)
        if (Named(child, "bookmark", nullptr) && Attribute(child, "href") == url)
            bookmark = child;
    if (!bookmark) {
        bookmark = xmlNewChild(root, nullptr, X("bookmark"), nullptr);
        xmlSetProp(bookmark, X("href"), X(url.c_str()));
        xmlSetProp(bookmark, X("added"), X(now.c_str()));
    }
    xmlSetProp(bookmark, X("modified"), X(now.c_str()));
    xmlSetProp(bookmark, X("visited"), X(now.c_str()));
    xmlNode* metadata = Child(Child(bookmark, nullptr, "info"), nullptr, "metadata", "owner", kMetadataOwner);
    const std::string mime(mimeType);
    xmlSetProp(Child(metadata, mimeNs, "mime-type"), X("type"), X(mime.c_str()));
    xmlNode* app = Child(Child(metadata, bookmarkNs, "applications"), bookmarkNs, "application", "name",
                         application.name.c_str());
    const long count = std::strtol(Attribute(app, "count").c_str(), nullptr, 10);
    xmlSetProp(app, X("exec"), X(application.exec.c_str()));
    xmlSetProp(app, X("modified"), X(now.c_str()));
    xmlSetProp(app, X("count"), X(std::to_string(count > 0 ? count + 1 : 1).c_str()));

    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &bytes, &size, "UTF-8", 1);
    if (!bytes)
        return false;
    const std::string out(reinterpret_cast<const char*>(bytes), size_t(size));
    xmlFree(bytes);
    if (!exists) {
        // The list names the user's documents: a new one is private, as the
        // desktop makes it; the replacing write keeps that mode.
        fs::create_directories(fs::path(listPath).parent_path(), error);
        const int fd = ::open(listPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    return CPWriteFileAtomically(listPath, out);
}

void CPNoteDesktopRecentDocument(const CPFileSpec& file)
{
    const OSType type = CPGetDocumentType(file);
    const char* mime = type == CPFourCC("CPT3") ? "application/x-quillmont-compte"
                       : type == CPFourCC("SOC3") ? "application/x-quillmont-groupe"
                                                   : "application/octet-stream";
    CPNoteDesktopRecentFile(CPDesktopRecentFilesPath(), CPFileSpecToUTF8Path(file), mime,
                            {"org.quillmont.quillmont", "quillmont %u"});
}
