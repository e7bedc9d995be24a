// The XML writer: a tree of element objects, usually on the stack and nested
// like the output, written as one indented UTF-8 document to a stream.
// Texts and names are Mac Roman.
//
// Names: a name that is not an XML name loses its trailing blanks, and every
// other character an XML name cannot hold (":" among them) becomes "_"; a name that starts
// with a character a name can hold only further on (a digit, "-", ".") gets
// a leading "_"; an empty name is "_". So 'TVA ' is written TVA, '????' is
// ____, "chq " is chq and "12" is _12. The account and group exports rely
// on this rule (CPMakeXMLName). An attribute's name keeps one ":" between two
// such names as they stand (xmlns:xsi, xsi:schemaLocation).
#pragma once

#include "core/CPArray.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"

#include <string>

struct _xmlDoc;
struct _xmlNode;
class CPStream;
class CPRecordSchema;
class CPXMLWriterTag;
class CPXMLWriterNode;
class CPXMLWriterAttribute;

// The XML name (UTF-8) written for a Mac Roman name.
std::string CPMakeXMLName(ConstStringPtr name);

class CPXMLWriterElement {
public:
    virtual ~CPXMLWriterElement() = default;
    CPXMLWriterElement(const CPXMLWriterElement&) = delete;
    CPXMLWriterElement& operator=(const CPXMLWriterElement&) = delete;

    virtual CPXMLWriterTag* GetParent() { return fParent; }
    // Deletes the element when its parent owns it.
    virtual void DeleteIfOwned();
    virtual void Write() = 0;
    // Forgets the parent, which is going away.
    virtual void Detach() { fParent = nullptr; }

protected:
    CPXMLWriterElement(CPXMLWriterTag* parent, bool owned) : fParent(parent), fOwned(owned) {}

    CPXMLWriterTag* fParent;
    bool fOwned;
    _xmlNode* fPlatformNode = nullptr;
};

class CPXMLWriterTag : public CPXMLWriterElement {
public:
    // Detaches from the parent node, then deletes the owned attributes.
    ~CPXMLWriterTag() override;

    virtual CPXMLWriterNode* GetParentNode() { return fParentNode; }
    virtual void AddAttribute(CPXMLWriterAttribute* attribute);
    virtual void RemoveAttribute(CPXMLWriterAttribute* attribute);
    virtual int32_t CountAttributes() { return int32_t(fAttributes.GetCount()); }
    virtual bool GetAttributeAt(int32_t index, CPXMLWriterAttribute*& out);
    void Detach() override
    {
        fParent = nullptr;
        fParentNode = nullptr;
    }

    // The platform element once written.
    _xmlNode* GetPlatformElement() const { return fPlatformNode; }

protected:
    CPXMLWriterTag(CPXMLWriterNode* parent, bool owned);
    void WriteAttributes();

    CPXMLWriterNode* fParentNode;
    CPObjectArray_T<CPXMLWriterAttribute> fAttributes;
};

class CPXMLWriterNode : public CPXMLWriterTag {
public:
    CPXMLWriterNode(CPXMLWriterNode* parent, ConstStringPtr name, bool addToParent, bool owned);
    CPXMLWriterNode(CPXMLWriterNode* parent, const char* name, bool addToParent, bool owned);
    // Detaches, then deletes the owned children.
    ~CPXMLWriterNode() override;

    virtual void AddChild(CPXMLWriterElement* child);
    virtual void RemoveChild(CPXMLWriterElement* child);
    virtual int32_t CountChildren() { return int32_t(fChildren.GetCount()); }
    virtual bool GetChildAt(int32_t index, CPXMLWriterElement*& out);
    // Write is Begin, WriteChildren, End.
    void Write() override;
    virtual void Begin();
    virtual void WriteChildren();
    virtual void End() {}
    // Adds a written child's platform node to this node's element.
    virtual void AddChildNode(_xmlNode* node);

protected:
    CPPString fName;
    CPObjectArray_T<CPXMLWriterElement> fChildren;
};

class CPXMLWriterDocument : public CPXMLWriterNode {
public:
    // An empty root name writes a document without root element.
    CPXMLWriterDocument(CPStream& stream, ConstStringPtr rootName);
    CPXMLWriterDocument(CPStream& stream, const char* rootName);
    ~CPXMLWriterDocument() override;

    void Begin() override;
    // Serialises with indentation and writes the bytes in one write.
    void End() override;
    void AddChildNode(_xmlNode* node) override;

private:
    CPStream& fStream;
    _xmlDoc* fDocument = nullptr;
};

class CPXMLWriterValue : public CPXMLWriterTag {
public:
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, ConstStringPtr text, bool addToParent, bool owned);
    CPXMLWriterValue(CPXMLWriterNode* parent, const char* name, ConstStringPtr text, bool addToParent, bool owned);
    // The handle is copied; with base64 its bytes are written as base64 text,
    // otherwise read as Mac Roman text.
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, Handle data, bool base64, bool addToParent,
                     bool owned);
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, int32_t value, bool addToParent, bool owned);
    // The locale's decimal separator, no grouping.
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, int16_t decimals, bool addToParent, bool owned,
                     double value);
    ~CPXMLWriterValue() override;

    void Write() override;

private:
    void Attach(bool addToParent);

    CPPString fName;
    CPPString fText;
    Handle fData = nullptr;
    bool fBase64 = false;
};

class CPXMLWriterAttribute : public CPXMLWriterElement {
public:
    CPXMLWriterAttribute(CPXMLWriterTag* tag, ConstStringPtr name, ConstStringPtr value, bool addToTag, bool owned);
    ~CPXMLWriterAttribute() override;

    void Write() override;

private:
    CPPString fName;
    CPPString fValue;
};

// A "data" node under the parent, written at once, holding one value per
// field named by its four-character code (or its display name), holding the
// field's display text. The parent must have begun writing.
void CPWriteXMLRecordData(CPXMLWriterNode& parent, const void* record, CPRecordSchema& schema, bool fieldCodes);
// A node named by the type under the parent; per resource of the schema's
// set, in index order, a "resource" node with "id", "name" and its data.
void CPWriteXMLResourceSet(CPXMLWriterNode& parent, ResType type, CPRecordSchema& schema);
