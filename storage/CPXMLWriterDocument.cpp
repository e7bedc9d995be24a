/*
 * Builds an XML document from writer objects and sends it to a stream as indented UTF-8. Begin
 * makes a libxml2 node and hangs it on the parent's node, children then do the same under it, and
 * the document's End dumps the finished tree, so the stream gets nothing before End. Content can
 * be attached to its parent beforehand and written by one Write, or written piece by piece between
 * Begin and End by short-lived objects that are not attached. In both cases a parent must have
 * begun before its children are written. Parents delete the children and attributes marked as
 * owned and just let go of the others.
 */
#include "storage/CPXMLWriterDocument.h"

#include "core/CPCharset.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStream.h"
#include "core/CPUnicode.h"
#include "storage/CPRecordSchema.h"
#include "storage/CPResourceSet.h"

#include <libxml/tree.h>

#include <span>
#include <string_view>

namespace {

// The pointer lives as long as the string. Passing a temporary is fine within one call, since the
// libxml2 calls here copy what they get, but the result must not be kept.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A value as the document holds it: libxml2 writes what it is given, and a
// control character would make the document one no reader takes.
std::string XMLText(std::string_view macRoman) { return CPXMLCharsOnly(CPMacRomanBytesToUTF8(macRoman)); }

bool InRange(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

// The start characters of an XML 1.0 name, without ":" (a prefix would
// need a namespace).
bool IsNameStart(char32_t c)
{
    // The gaps between the ranges matter: 0xD7 and 0xF7, the multiplication and division signs,
    // are not letters, so a division sign in a name becomes "_".
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || InRange(c, 0xC0, 0xD6) ||
           InRange(c, 0xD8, 0xF6) || InRange(c, 0xF8, 0x2FF) || InRange(c, 0x370, 0x37D) ||
           InRange(c, 0x37F, 0x1FFF) || InRange(c, 0x200C, 0x200D) || InRange(c, 0x2070, 0x218F) ||
           InRange(c, 0x2C00, 0x2FEF) || InRange(c, 0x3001, 0xD7FF) || InRange(c, 0xF900, 0xFDCF) ||
           InRange(c, 0xFDF0, 0xFFFD);
}

bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           InRange(c, 0x300, 0x36F) || InRange(c, 0x203F, 0x2040);
}

} // namespace

// Turns any Mac Roman text into a valid element name in UTF-8. "1st Name " loses its trailing
// space and becomes "_1st_Name"; a null or empty name becomes "_". Different names can end up the
// same: "a b" and "a#b" both give "a_b".
std::string CPMakeXMLName(ConstStringPtr name)
{
    std::string_view text = name ? CPPStringView(name) : std::string_view();
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = CPMacRomanToUnicode(uint8_t(text[i]));
        // A character that is valid, but not in first place, is kept behind an added "_". One that
        // is not valid at all is replaced below, so "#a" gives "_a" and not "__a".
        if (i == 0 && !IsNameStart(c) && IsNameChar(c))
            out += '_';
        if (IsNameChar(c))
            CPAppendUTF8(out, c);
        else
            out += '_';
    }
    return out.empty() ? std::string("_") : out;
}

// ---- Elements and tags

void CPXMLWriterElement::DeleteIfOwned()
{
    // The object may be gone after this call, so callers must not touch it again.
    if (fOwned)
        delete this;
}

CPXMLWriterTag::CPXMLWriterTag(CPXMLWriterNode* parent, bool owned)
    : CPXMLWriterElement(parent, owned), fParentNode(parent)
{
}

CPXMLWriterTag::~CPXMLWriterTag()
{
    // This runs for children that were never attached as well, so RemoveChild can be handed an
    // object that is not in the list. The parent must still exist here unless it has detached this
    // child.
    if (fParentNode)
        fParentNode->RemoveChild(this);
    // Each attribute leaves the list before it is deleted, so the loop shortens the list by one
    // each turn and no deleted object stays in it.
    while (fAttributes.GetCount() > 0) {
        CPXMLWriterAttribute* attribute = fAttributes.GetObject(1);
        fAttributes.RemoveObjectAt(1);
        attribute->Detach();
        attribute->DeleteIfOwned();
    }
}

void CPXMLWriterTag::AddAttribute(CPXMLWriterAttribute* attribute) { fAttributes.AddObjectUnique(attribute); }

void CPXMLWriterTag::RemoveAttribute(CPXMLWriterAttribute* attribute) { fAttributes.RemoveObject(attribute); }

// Indexes are 1-based. The test for values below 1 comes first because a negative index would
// become a huge number in the unsigned cast. The attribute stays in the tag's list.
bool CPXMLWriterTag::GetAttributeAt(int32_t index, CPXMLWriterAttribute*& out)
{
    if (index < 1 || uint32_t(index) > fAttributes.GetCount())
        return false;
    out = fAttributes.GetObject(uint32_t(index));
    return true;
}

// Needs the tag's platform node: an attribute whose tag has none writes nothing.
void CPXMLWriterTag::WriteAttributes()
{
    for (uint32_t i = 1; i <= fAttributes.GetCount(); ++i)
        fAttributes.GetObject(i)->Write();
}

// ---- Nodes

CPXMLWriterNode::CPXMLWriterNode(CPXMLWriterNode* parent, ConstStringPtr name, bool addToParent, bool owned)
    : CPXMLWriterTag(parent, owned), fName(name)
{
    if (parent && addToParent)
        parent->AddChild(this);
}

CPXMLWriterNode::CPXMLWriterNode(CPXMLWriterNode* parent, const char* name, bool addToParent, bool owned)
    : CPXMLWriterNode(parent, CPPString(name).GetPtr(), addToParent, owned)
{
}

CPXMLWriterNode::~CPXMLWriterNode()
{
    // Done here and not in the base destructor, because fChildren no longer exists when that one
    // runs. Children that are not owned, such as objects on the stack, live on without a parent.
    while (fChildren.GetCount() > 0) {
        CPXMLWriterElement* child = fChildren.GetObject(1);
        fChildren.RemoveObjectAt(1);
        child->Detach();
        child->DeleteIfOwned();
    }
}

void CPXMLWriterNode::AddChild(CPXMLWriterElement* child) { fChildren.AddObjectUnique(child); }

void CPXMLWriterNode::RemoveChild(CPXMLWriterElement* child) { fChildren.RemoveObject(child); }

bool CPXMLWriterNode::GetChildAt(int32_t index, CPXMLWriterElement*& out)
{
    if (index < 1 || uint32_t(index) > fChildren.GetCount())
        return false;
    out = fChildren.GetObject(uint32_t(index));
    return true;
}

void CPXMLWriterNode::Write()
{
    Begin();
    WriteChildren();
    End();
}

// Makes a new platform node each time. It joins the parent's tree before any child is written, and
// from then on belongs to that tree, which frees it.
void CPXMLWriterNode::Begin()
{
    fPlatformNode = xmlNewNode(nullptr, X(CPMakeXMLName(fName)));
    if (fParentNode)
        fParentNode->AddChildNode(fPlatformNode);
    WriteAttributes();
}

void CPXMLWriterNode::WriteChildren()
{
    for (uint32_t i = 1; i <= fChildren.GetCount(); ++i)
        fChildren.GetObject(i)->Write();
}

void CPXMLWriterNode::AddChildNode(_xmlNode* node)
{
    if (fPlatformNode)
        xmlAddChild(fPlatformNode, node);
}

// ---- Document

CPXMLWriterDocument::CPXMLWriterDocument(CPStream& stream, ConstStringPtr rootName)
    : CPXMLWriterNode(nullptr, rootName, false, false), fStream(stream)
{
}

CPXMLWriterDocument::CPXMLWriterDocument(CPStream& stream, const char* rootName)
    : CPXMLWriterDocument(stream, CPPString(rootName).GetPtr())
{
}

// Covers a document begun but never ended; after End the pointer is already null.
CPXMLWriterDocument::~CPXMLWriterDocument()
{
    if (fDocument)
        xmlFreeDoc(fDocument);
}

void CPXMLWriterDocument::Begin()
{
    // A second Begin without End throws away what was built so far.
    if (fDocument)
        xmlFreeDoc(fDocument);
    fDocument = xmlNewDoc(X("1.0"));
    fPlatformNode = nullptr;
    // Tested on the raw name because CPMakeXMLName would turn an empty one into "_". Without a
    // root name there is no root node, and the document's own attributes are not written.
    if (fName.GetLength() > 0) {
        fPlatformNode = xmlNewDocNode(fDocument, nullptr, X(CPMakeXMLName(fName)), nullptr);
        xmlDocSetRootElement(fDocument, fPlatformNode);
        WriteAttributes();
    }
}

// With no root, the node goes directly under the document, so the first element written becomes
// the root.
void CPXMLWriterDocument::AddChildNode(_xmlNode* node)
{
    if (fPlatformNode)
        xmlAddChild(fPlatformNode, node);
    else if (fDocument)
        xmlAddChild(reinterpret_cast<xmlNodePtr>(fDocument), node);
}

// Does nothing without a Begin, so a second End writes nothing more. Freeing the tree also frees
// the platform nodes of all children, so those need their own Begin again before anything is
// written under them.
void CPXMLWriterDocument::End()
{
    if (!fDocument)
        return;
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(fDocument, &bytes, &size, "UTF-8", 1);
    // The dump leaves bytes null on failure; text is then empty and no bytes go to the stream.
    std::string text(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size_t(size) : 0);
    xmlFree(bytes);
    xmlFreeDoc(fDocument);
    fDocument = nullptr;
    fPlatformNode = nullptr;
    fStream.WriteBytes(text.data(), uint32_t(text.size()));
}

// ---- Values

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, ConstStringPtr text,
                                   bool addToParent, bool owned)
    : CPXMLWriterTag(parent, owned), fName(name), fText(text)
{
    Attach(addToParent);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, const char* name, ConstStringPtr text, bool addToParent,
                                   bool owned)
    : CPXMLWriterValue(parent, CPPString(name).GetPtr(), text, addToParent, owned)
{
}

// The handle is duplicated, so the caller keeps its own and may change or dispose of it before
// Write.
CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, Handle data, bool base64,
                                   bool addToParent, bool owned)
    : CPXMLWriterTag(parent, owned), fName(name), fData(CPDuplicateHandle(data)), fBase64(base64)
{
    Attach(addToParent);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, int32_t value, bool addToParent,
                                   bool owned)
    : CPXMLWriterTag(parent, owned), fName(name)
{
    CPNumToPString(value, fText.GetPtr());
    Attach(addToParent);
}

// The third argument is the number of decimals; the number itself comes last. It is turned into
// text here, once, and not at Write.
CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, int16_t decimals, bool addToParent,
                                   bool owned, double value)
    : CPXMLWriterTag(parent, owned), fName(name)
{
    CPNumberToPString(fText.GetPtr(), decimals, false, value);
    Attach(addToParent);
}

CPXMLWriterValue::~CPXMLWriterValue() { CPDisposeHandle(fData); }

// Without addToParent the value still knows its parent and can write itself into it, but the
// parent will neither write nor delete it.
void CPXMLWriterValue::Attach(bool addToParent)
{
    if (fParentNode && addToParent)
        fParentNode->AddChild(this);
}

// fData wins over fText when it is there. Plain data goes through the same cleaning as text, while
// base64 is the way to carry bytes that XML text cannot hold.
void CPXMLWriterValue::Write()
{
    std::string text;
    if (fData) {
        CPHandleLock lock(fData);
        std::string_view bytes(lock.GetPtr(), CPGetHandleSize(fData));
        if (fBase64) {
            auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            // The encoder's line ends are dropped to give one unbroken run; libxml2 would write
            // each CR out as a character reference.
            for (char c : CPEncodeBase64(span, true))
                if (c != '\r')
                    text += c;
        } else {
            text = XMLText(bytes);
        }
    } else {
        text = XMLText(fText.View());
    }
    fPlatformNode = xmlNewNode(nullptr, X(CPMakeXMLName(fName)));
    // Takes raw text: a value such as "A & B" is passed as it is and escaped by the dump. Escaping
    // it here would escape it twice.
    xmlNodeAddContent(fPlatformNode, X(text));
    if (fParentNode)
        fParentNode->AddChildNode(fPlatformNode);
    WriteAttributes();
}

// ---- Attributes

CPXMLWriterAttribute::CPXMLWriterAttribute(CPXMLWriterTag* tag, ConstStringPtr name, ConstStringPtr value,
                                           bool addToTag, bool owned)
    : CPXMLWriterElement(tag, owned), fName(name), fValue(value)
{
    if (tag && addToTag)
        tag->AddAttribute(this);
}

// An attribute destroyed before its tag takes itself off the list, so the tag never meets a dead
// pointer.
CPXMLWriterAttribute::~CPXMLWriterAttribute()
{
    if (fParent)
        fParent->RemoveAttribute(this);
}

namespace {

// An attribute name may carry one namespace prefix (xmlns:xsi,
// xsi:schemaLocation) when both of its parts are names as they stand.
std::string AttributeName(ConstStringPtr name)
{
    const std::string_view text = CPPStringView(name);
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos && colon > 0 && colon + 1 < text.size() &&
        text.find(':', colon + 1) == std::string_view::npos) {
        CPPString prefix, local;
        prefix.Append(text.substr(0, colon));
        local.Append(text.substr(colon + 1));
        const std::string a = CPMakeXMLName(prefix), b = CPMakeXMLName(local);
        // The parts must come through unchanged: "xsi:schemaLocation" is kept, while "a b:c" falls
        // through and becomes "a_b_c". Since the result is UTF-8 and the part Mac Roman, an
        // accented letter also counts as a change.
        if (a == prefix.View() && b == local.View())
            return a + ":" + b;
    }
    return CPMakeXMLName(name);
}

} // namespace

void CPXMLWriterAttribute::Write()
{
    // xmlNewProp adds without looking for an attribute of the same name, so the names within one
    // tag must differ.
    if (fParent && fParent->GetPlatformElement())
        xmlNewProp(fParent->GetPlatformElement(), X(AttributeName(fName)), X(XMLText(fValue.View())));
}

// ---- Records and resource sets

void CPWriteXMLRecordData(CPXMLWriterNode& parent, const void* record, CPRecordSchema& schema, bool fieldCodes)
{
    // Written while still empty, to have a node the values below can join. It is not attached to
    // parent, so it can live on the stack.
    CPXMLWriterNode data(&parent, "data", false, false);
    data.Write();
    int16_t count = schema.GetFieldCount();
    for (int16_t field = 1; field <= count; ++field) {
        Str255 name, text;
        if (fieldCodes) {
            OSType code = 0, type = 0;
            int32_t offset = 0, size = 0;
            schema.GetFieldInfo(field, code, type, offset, size);
            // Used as an element name, the code loses trailing spaces: "ID  " is written as "ID".
            CPCopyPString(CPPString::FromOSType(code), name);
        } else {
            schema.GetFieldName(field, name);
        }
        schema.GetFieldText(record, field, text, false);
        // Declared after data and so destroyed before it, as its destructor still calls the
        // parent.
        CPXMLWriterValue value(&data, name, text, false, false);
        value.Write();
    }
}

void CPWriteXMLResourceSet(CPXMLWriterNode& parent, ResType type, CPRecordSchema& schema)
{
    CPXMLWriterNode block(&parent, CPPString::FromOSType(type).GetPtr(), false, false);
    block.Write();
    CPResourceSet* set = schema.GetResourceSet();
    // A schema with no set, or an empty set, still gives the block element, with nothing in it.
    int16_t count = set ? set->CountResources() : 0;
    for (int16_t i = 1; i <= count; ++i) {
        ResID id = set->GetIdAtIndex(i);
        CPXMLWriterNode resource(&block, "resource", false, false);
        resource.Write();
        CPXMLWriterValue idValue(&resource, CPPString("id").GetPtr(), int32_t(id), false, false);
        idValue.Write();
        Str255 name;
        set->GetResourceName(id, name);
        CPXMLWriterValue nameValue(&resource, "name", name, false, false);
        nameValue.Write();
        // For a schema bound to a resource set, the record handed over is the address of the
        // resource ID. Fields are named by their codes here and not by their names.
        CPWriteXMLRecordData(resource, &id, schema, true);
    }
}
