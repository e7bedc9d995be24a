/*
 * Parses XML bytes with libxml2 and answers questions about the tree by child index, name and
 * kind. A document gives its parsed tree to a shared Owner; nodes made from it hold the same Owner
 * plus a raw pointer into the tree, so the tree lives until the last of them is gone. Child
 * lookups run through NthChild or CountIf with a filter, then NameOf, TextOf or DataOf turn the
 * parser's UTF-8 into Mac Roman or decoded bytes. Parsed trees are never changed here: a new
 * document is built from a deep copy.
 */
#include "storage/CPXMLDocument.h"

#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <optional>
#include <string>

// Frees the tree once, when the last document or node sharing it goes. Copying is barred because
// two owners would free the same tree twice.
struct CPXMLTree::Owner {
    explicit Owner(xmlDocPtr d) : doc(d) {}
    ~Owner() { xmlFreeDoc(doc); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    xmlDocPtr doc;
};

namespace {

const char* Chars(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// Kind 0 stands for texts, comments, processing instructions and whatever else is neither document
// nor element, so a search for kind 0 finds all of these together.
OSType KindOf(const xmlNode* node)
{
    switch (node->type) {
    case XML_DOCUMENT_NODE:
        return kCPXMLDocumentKind;
    case XML_ELEMENT_NODE:
        return kCPXMLElementKind;
    default:
        return 0;
    }
}

// Only elements carry a name here: the parser's own names of text and
// comment nodes are not names of the document.
StringPtr NameOf(const xmlNode* node, StringPtr out)
{
    out[0] = 0;
    // libxml2 keeps a resolved namespace prefix apart from the name: an element written as a:item,
    // with the prefix a declared, is named item here.
    if (node && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->name)
        CPUTF8StringToPString(Chars(node->name), out);
    return out;
}

// A name looked for among many children: the common plain-ASCII names are
// compared on the parser's own bytes, without converting each child's name.
class NameMatcher {
public:
    // Keeps the pointer and not a copy, so the name must outlive the matcher.
    explicit NameMatcher(ConstStringPtr name) : fName(name), fAscii(true)
    {
        for (int i = 1; i <= name[0]; ++i)
            fAscii = fAscii && name[i] < 0x80;
    }
    bool operator()(const xmlNode* node) const
    {
        if (node->type != XML_ELEMENT_NODE)
            return false;
        // Compares while the child's bytes are ASCII. Seeking "donnees" against "Données", the
        // loop matches "Donn", stops at the accented letter and falls through to the converting
        // comparison, which ignores diacritics. A mismatch or a longer name ends the search for
        // this child at once.
        if (fAscii && node->name) {
            const xmlChar* own = node->name;
            size_t i = 0;
            for (; own[i] && own[i] < 0x80; ++i)
                if (i >= fName[0] || Fold(own[i]) != Fold(fName[i + 1]))
                    return false;
            // The child's name ended inside the loop, so it matches when its length is that of the
            // sought name: "item" is refused for "items".
            if (!own[i])
                return i == fName[0];
        }
        Str255 own;
        return CPEqualPStrings(NameOf(node, own), fName, false);
    }

private:
    static uint8_t Fold(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }
    ConstStringPtr fName;
    bool fAscii;
};

// No value means a missing node or no content from the parser, which callers can thus tell from an
// empty text. The parser's buffer is copied, then released with xmlFree.
std::optional<std::string> StringValue(const xmlNode* node)
{
    if (!node)
        return std::nullopt;
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return std::nullopt;
    std::string value(Chars(content));
    xmlFree(content);
    return value;
}

// On failure out is left as it was, so a caller must check the result before using the text.
bool TextOf(const xmlNode* node, StringPtr out)
{
    std::optional<std::string> value = StringValue(node);
    if (!value)
        return false;
    CPUTF8StringToPString(*value, out);
    return true;
}

// Works on the whole string value, without the 255-byte limit of a length-prefixed string. Null
// means no value or, with base64, text that does not decode.
Handle DataOf(const xmlNode* node, bool base64)
{
    std::optional<std::string> value = StringValue(node);
    if (!value)
        return nullptr;
    if (base64) {
        std::optional<std::vector<uint8_t>> bytes = CPDecodeBase64(*value, true);
        if (!bytes)
            return nullptr;
        return CPNewHandleWithData(bytes->data(), uint32_t(bytes->size()));
    }
    std::string mac = CPUTF8ToMacRomanBytes(*value);
    return CPNewHandleWithData(mac.data(), uint32_t(mac.size()));
}

// Children as the document shows them: its type declaration is not one.
bool IsChild(const xmlNode* node) { return node->type != XML_DTD_NODE; }

xmlDocPtr Parse(const char* bytes, size_t size, bool tidy)
{
    // libxml2 takes the length as an int; a larger size would turn negative or be cut in the cast
    // below.
    if (size > size_t(INT_MAX))
        return nullptr;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return nullptr;
    // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: entities stay
    // unexpanded and nothing outside the bytes is ever read.
    int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (tidy)
        options |= XML_PARSE_RECOVER;
    // XML_PARSE_NOBLANKS drops the white space the parser takes for mere indentation, so child
    // indexes normally count elements and not the gaps between them.
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes, int(size), nullptr, nullptr, options);
    // Without tidy a damaged document is refused whole. The flag lives in the context, so it is
    // read before the context is freed.
    if (doc && !tidy && !context->wellFormed) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    // Freeing the context leaves the document alone; it now belongs to the caller, which hands it
    // to an Owner.
    xmlFreeParserCtxt(context);
    return doc;
}

} // namespace

CPXMLTree::CPXMLTree(std::shared_ptr<Owner> owner, _xmlNode* node) : fOwner(std::move(owner)), fNode(node) {}

CPXMLTree::~CPXMLTree() = default;

// The count goes up after a child passes the filter, so n counts matches: with the children
// comment, item, item, the second "item" is the third child. Each call starts again at the first
// child, so looping over indexes takes quadratic time on long lists.
template <class Filter>
_xmlNode* CPXMLTree::NthChild(int32_t n, Filter filter) const
{
    if (!fNode || n < 1)
        return nullptr;
    int32_t seen = 0;
    for (xmlNode* child = fNode->children; child; child = child->next)
        if (IsChild(child) && filter(child) && ++seen == n)
            return child;
    return nullptr;
}

template <class Filter>
int32_t CPXMLTree::CountIf(Filter filter) const
{
    int32_t count = 0;
    for (xmlNode* child = fNode ? fNode->children : nullptr; child; child = child->next)
        if (IsChild(child) && filter(child))
            ++count;
    return count;
}

// The node shares fOwner, which is what lets it outlive the tree object it came from. Plain new is
// used because the constructor is private and open to friends, which make_unique is not.
std::unique_ptr<CPXMLNode> CPXMLTree::MakeNode(_xmlNode* node) const
{
    return std::unique_ptr<CPXMLNode>(new CPXMLNode(fOwner, node));
}

namespace {
auto Any() { return [](const xmlNode*) { return true; }; }
NameMatcher Named(ConstStringPtr name) { return NameMatcher(name); }
auto OfKind(OSType kind) { return [kind](const xmlNode* n) { return KindOf(n) == kind; }; }
} // namespace

int32_t CPXMLTree::CountChildren() { return CountIf(Any()); }

bool CPXMLTree::GetChildAt(int32_t index, std::unique_ptr<CPXMLNode>& out)
{
    xmlNode* child = NthChild(index, Any());
    if (!child)
        return false;
    out = MakeNode(child);
    return true;
}

// When the child exists but has no text the result is false, yet name has already been filled in.
bool CPXMLTree::GetChildTextAt(int32_t index, StringPtr name, StringPtr text)
{
    xmlNode* child = NthChild(index, Any());
    if (!child)
        return false;
    NameOf(child, name);
    return TextOf(child, text);
}

bool CPXMLTree::GetChildIntegerAt(int32_t index, StringPtr name, int32_t& value)
{
    Str255 text;
    if (!GetChildTextAt(index, name, text))
        return false;
    value = CPPStringToInt(text);
    return true;
}

// Null has two causes here: no such child, which leaves name untouched, or data that could not be
// read, which leaves name set.
Handle CPXMLTree::GetChildDataAt(int32_t index, StringPtr name, bool base64)
{
    xmlNode* child = NthChild(index, Any());
    if (!child)
        return nullptr;
    NameOf(child, name);
    return DataOf(child, base64);
}

int32_t CPXMLTree::CountChildrenNamed(ConstStringPtr name) { return CountIf(Named(name)); }

bool CPXMLTree::GetChildNamed(ConstStringPtr name, int32_t n, std::unique_ptr<CPXMLNode>& out)
{
    xmlNode* child = NthChild(n, Named(name));
    if (!child)
        return false;
    out = MakeNode(child);
    return true;
}

bool CPXMLTree::FindChild(ConstStringPtr name, std::unique_ptr<CPXMLNode>& out) { return GetChildNamed(name, 1, out); }

bool CPXMLTree::GetChildKind(ConstStringPtr name, OSType& kind)
{
    xmlNode* child = NthChild(1, Named(name));
    if (!child)
        return false;
    kind = KindOf(child);
    return true;
}

bool CPXMLTree::GetChildText(ConstStringPtr name, StringPtr text)
{
    xmlNode* child = NthChild(1, Named(name));
    return child && TextOf(child, text);
}

// Goes through a Str255, so digits past the 255-byte cut are not seen. value is untouched when
// there is no such child.
bool CPXMLTree::GetChildInteger(ConstStringPtr name, int32_t& value)
{
    Str255 text;
    if (!GetChildText(name, text))
        return false;
    value = CPPStringToInt(text);
    return true;
}

Handle CPXMLTree::GetChildData(ConstStringPtr name, bool base64)
{
    xmlNode* child = NthChild(1, Named(name));
    return child ? DataOf(child, base64) : nullptr;
}

int32_t CPXMLTree::CountChildrenOfKind(OSType kind) { return CountIf(OfKind(kind)); }

bool CPXMLTree::GetChildOfKindAt(OSType kind, int32_t n, std::unique_ptr<CPXMLNode>& out)
{
    xmlNode* child = NthChild(n, OfKind(kind));
    if (!child)
        return false;
    out = MakeNode(child);
    return true;
}

// Both tests must hold for the same child, so this is not the smaller of the two separate counts.
int32_t CPXMLTree::CountChildrenNamedOfKind(OSType kind, ConstStringPtr name)
{
    const NameMatcher named(name);
    return CountIf([&](const xmlNode* n) { return KindOf(n) == kind && named(n); });
}

bool CPXMLTree::GetChildNamedOfKind(OSType kind, ConstStringPtr name, int32_t n, std::unique_ptr<CPXMLNode>& out)
{
    const NameMatcher named(name);
    xmlNode* child = NthChild(n, [&](const xmlNode* c) { return KindOf(c) == kind && named(c); });
    if (!child)
        return false;
    out = MakeNode(child);
    return true;
}

bool CPXMLTree::CopyAsDocument(std::unique_ptr<CPXMLDocument>& out)
{
    if (!fNode || fNode->type != XML_ELEMENT_NODE)
        return false;
    // The temporary node gives the document constructor access to the element; the copy made there
    // has its own Owner and does not depend on this tree. out is replaced even when the copy fails
    // and the result is false.
    out = std::make_unique<CPXMLDocument>(CPXMLNode(fOwner, fNode));
    return out->IsValid();
}

// ---- CPXMLDocument

CPXMLDocument::CPXMLDocument(Handle xml, bool tidy) : CPXMLTree(nullptr, nullptr)
{
    CPHandleLock lock(xml);
    xmlDocPtr doc = xml ? Parse(lock.GetPtr(), CPGetHandleSize(xml), tidy) : nullptr;
    if (doc) {
        fOwner = std::make_shared<Owner>(doc);
        // xmlDoc and xmlNode begin with the same fields, type and children among them, so the
        // child walks work on the document itself. Its children are the root element and any
        // comments or instructions beside it.
        fNode = reinterpret_cast<xmlNodePtr>(doc);
    }
}

CPXMLDocument::CPXMLDocument(std::string_view xml, bool tidy) : CPXMLTree(nullptr, nullptr)
{
    if (xmlDocPtr doc = Parse(xml.data(), xml.size(), tidy)) {
        fOwner = std::make_shared<Owner>(doc);
        fNode = reinterpret_cast<xmlNodePtr>(doc);
    }
}

CPXMLDocument::CPXMLDocument(const CPXMLNode& root) : CPXMLTree(nullptr, nullptr)
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!doc)
        return;
    // The Owner takes the document before the copy is tried, so a failed copy still frees it;
    // fNode then stays null and IsValid is false.
    fOwner = std::make_shared<Owner>(doc);
    // The 1 asks for a deep copy, with attributes and all descendants.
    if (xmlNodePtr copy = xmlDocCopyNode(root.fNode, doc, 1)) {
        xmlDocSetRootElement(doc, copy);
        fNode = reinterpret_cast<xmlNodePtr>(doc);
    }
}

CPXMLDocument::~CPXMLDocument() = default;

// ---- CPXMLNode

CPXMLNode::~CPXMLNode() = default;

OSType CPXMLNode::GetKind() { return fNode ? KindOf(fNode) : 0; }

StringPtr CPXMLNode::GetName(StringPtr out) { return NameOf(fNode, out); }

bool CPXMLNode::GetText(StringPtr out) { return TextOf(fNode, out); }

bool CPXMLNode::GetInteger(int32_t& value)
{
    Str255 text;
    if (!GetText(text))
        return false;
    value = CPPStringToInt(text);
    return true;
}

Handle CPXMLNode::GetData(bool base64) { return DataOf(fNode, base64); }

// Namespace declarations such as xmlns:a are kept by libxml2 in a separate list and are not
// counted.
int32_t CPXMLNode::CountAttributes()
{
    int32_t count = 0;
    if (fNode && fNode->type == XML_ELEMENT_NODE)
        for (xmlAttr* a = fNode->properties; a; a = a->next)
            ++count;
    return count;
}

bool CPXMLNode::GetAttributeAt(int32_t index, StringPtr name, StringPtr value)
{
    if (!fNode || fNode->type != XML_ELEMENT_NODE || index < 1)
        return false;
    int32_t seen = 0;
    for (xmlAttr* a = fNode->properties; a; a = a->next) {
        if (++seen != index)
            continue;
        // An attribute shares its leading fields with xmlNode, and xmlNodeGetContent accepts
        // attribute nodes, so the node helpers serve here too.
        auto* node = reinterpret_cast<xmlNode*>(a);
        NameOf(node, name);
        return TextOf(node, value);
    }
    return false;
}

// The first match wins. Local buffers take each candidate, so value is written on a match and
// otherwise left alone.
bool CPXMLNode::GetAttribute(ConstStringPtr name, StringPtr value)
{
    int32_t count = CountAttributes();
    for (int32_t i = 1; i <= count; ++i) {
        Str255 own, text;
        if (GetAttributeAt(i, own, text) && CPEqualPStrings(own, name, false)) {
            CPCopyPString(text, value);
            return true;
        }
    }
    return false;
}
