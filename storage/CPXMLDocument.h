// The XML reader: a document parsed from memory, walked by child index,
// child name and node kind, its texts, integers, base64 data and
// attributes read as Mac Roman length-prefixed strings and handles.
// Parsing never fetches anything: no network, no external DTD, no
// external entity is loaded or expanded.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <memory>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;
class CPXMLNode;
class CPXMLDocument;

// Node kinds.
constexpr OSType kCPXMLDocumentKind = CPFourCC("DOCU");
constexpr OSType kCPXMLElementKind = CPFourCC("ELEM");

// Indexes are 1-based; names compare ignoring case and diacritics. Nodes
// handed out are new objects owned by the caller; they keep their document
// alive.
class CPXMLTree {
public:
    virtual ~CPXMLTree();
    CPXMLTree(const CPXMLTree&) = delete;
    CPXMLTree& operator=(const CPXMLTree&) = delete;

    virtual int32_t CountChildren();
    virtual bool GetChildAt(int32_t index, std::unique_ptr<CPXMLNode>& out);
    // name and text hold 256 bytes.
    virtual bool GetChildTextAt(int32_t index, StringPtr name, StringPtr text);
    virtual bool GetChildIntegerAt(int32_t index, StringPtr name, int32_t& value);
    // A new handle owned by the caller, null when there is no such child.
    virtual Handle GetChildDataAt(int32_t index, StringPtr name, bool base64);
    virtual int32_t CountChildrenNamed(ConstStringPtr name);
    virtual bool GetChildNamed(ConstStringPtr name, int32_t n, std::unique_ptr<CPXMLNode>& out);
    virtual bool FindChild(ConstStringPtr name, std::unique_ptr<CPXMLNode>& out);
    virtual bool GetChildKind(ConstStringPtr name, OSType& kind);
    virtual bool GetChildText(ConstStringPtr name, StringPtr text);
    virtual bool GetChildInteger(ConstStringPtr name, int32_t& value);
    virtual Handle GetChildData(ConstStringPtr name, bool base64);
    virtual int32_t CountChildrenOfKind(OSType kind);
    virtual bool GetChildOfKindAt(OSType kind, int32_t n, std::unique_ptr<CPXMLNode>& out);
    virtual int32_t CountChildrenNamedOfKind(OSType kind, ConstStringPtr name);
    virtual bool GetChildNamedOfKind(OSType kind, ConstStringPtr name, int32_t n, std::unique_ptr<CPXMLNode>& out);
    // Only for an element: a copy of it as the root of a new document.
    virtual bool CopyAsDocument(std::unique_ptr<CPXMLDocument>& out);

protected:
    struct Owner;
    CPXMLTree(std::shared_ptr<Owner> owner, _xmlNode* node);
    // The n-th child (1-based) that passes the filter, or null.
    template <class Filter>
    _xmlNode* NthChild(int32_t n, Filter filter) const;
    template <class Filter>
    int32_t CountIf(Filter filter) const;
    std::unique_ptr<CPXMLNode> MakeNode(_xmlNode* node) const;

    std::shared_ptr<Owner> fOwner; // keeps the parsed document alive
    _xmlNode* fNode;                // null without a document
};

class CPXMLDocument : public CPXMLTree {
public:
    // Parses the bytes of the handle (or of the buffer); with tidy, markup
    // that is not well-formed is repaired as far as the parser can.
    explicit CPXMLDocument(Handle xml, bool tidy = false);
    CPXMLDocument(std::string_view xml, bool tidy);
    // A new document whose root is a copy of the element.
    explicit CPXMLDocument(const CPXMLNode& root);
    ~CPXMLDocument() override;

    bool IsValid() const { return fNode != nullptr; }
};

class CPXMLNode : public CPXMLTree {
public:
    ~CPXMLNode() override;

    virtual OSType GetKind();
    // Empty when the node has none (texts, comments).
    virtual StringPtr GetName(StringPtr out);
    // The string value (for an element, the text of all its descendants),
    // cut to 255 Mac Roman bytes.
    virtual bool GetText(StringPtr out);
    virtual bool GetInteger(int32_t& value);
    // The whole string value: decoded from base64, or as Mac Roman bytes. A
    // new handle owned by the caller.
    virtual Handle GetData(bool base64);
    virtual int32_t CountAttributes();
    virtual bool GetAttributeAt(int32_t index, StringPtr name, StringPtr value);
    virtual bool GetAttribute(ConstStringPtr name, StringPtr value);

private:
    friend class CPXMLTree;
    friend class CPXMLDocument;
    CPXMLNode(std::shared_ptr<Owner> owner, _xmlNode* node) : CPXMLTree(std::move(owner), node) {}
};
