// One downloaded page: its URL, its bytes as received, the header fields of
// the request that fetched it, and the flat list of the items (frames,
// forms and fields, tables, rows and cells, links, images) that one pass of
// the tokenizer finds. Scripts move through the items with a marker.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "net/CPHtmlRecords.h"

#include <functional>

class CPHtmlWebSession;
class CPStream;

class CPHtmlWebPage {
public:
    CPHtmlWebPage();
    CPHtmlWebPage(CPHtmlWebSession& session, ConstStringPtr url, Handle content);
    explicit CPHtmlWebPage(const CPFileSpec& file);
    // Takes the handle as its content.
    explicit CPHtmlWebPage(Handle content);
    virtual ~CPHtmlWebPage();
    CPHtmlWebPage(const CPHtmlWebPage&) = delete;
    CPHtmlWebPage& operator=(const CPHtmlWebPage&) = delete;

    virtual StringPtr GetURL(StringPtr out) const;
    // The URL up to and including its last '/'; empty without one.
    virtual StringPtr GetBaseURL(StringPtr out) const;
    virtual void GetProperties(CPArray_T<CPHtmlPageProp>& out) const;
    // Takes the URL and the handle (now owned); the session copies its
    // properties in. The items stay until the next Parse.
    virtual void SetContent(CPHtmlWebSession& session, ConstStringPtr url, Handle content);
    virtual void LoadFile(const CPFileSpec& file);
    virtual StringPtr GetContentStart(StringPtr out) const;
    virtual bool Parse();
    virtual int16_t CountItems() const;
    virtual void GetItem(int16_t index, CPHtmlParserItem& item) const;
    // Tests 1 equal, 2 not equal, 3 begins with, 4 contains, ignoring case
    // and diacritics; an empty compared text fails every test.
    virtual bool TestItem(int16_t index, const CPHtmlParserItem& item, int16_t test, ConstStringPtr text,
                          bool byName) const;
    virtual void ResetMarker() { fMarker = 1; }
    virtual void SetMarker(int16_t index) { fMarker = index; }
    virtual bool FindItem(uint8_t kind, int16_t n, int16_t scope);
    virtual bool FindMatchingItem(uint8_t kind, int16_t test, ConstStringPtr text, bool byName, int16_t scope);
    virtual int16_t GetMarker() const { return fMarker; }
    virtual void SaveContent(const CPFileSpec& file) const;
    virtual void WriteContent(CPStream& stream) const;
    virtual void WriteProperties(CPStream& stream) const;
    virtual void SaveProperties(const CPFileSpec& file) const;
    virtual void WriteItems(CPStream& stream) const;
    virtual void SaveItems(const CPFileSpec& file) const;
    // The very same content block, not merely equal bytes.
    virtual bool HasSameContent(const CPHtmlWebPage& other) const;

    Handle GetContent() const { return fContent; }
    // The array the session fills with its properties.
    CPArray_T<CPHtmlPageProp>& Properties() { return fProperties; }

private:
    void ReleaseContent();

    Str255 fURL = {0};
    CPArray_T<CPHtmlPageProp> fProperties;
    CPArray_T<CPHtmlParserItem> fItems;
    int16_t fMarker = 1;
    Handle fContent = nullptr;
};

// The most items a page keeps: the marker cannot reach further.
constexpr int16_t kCPHtmlMaxItems = 32767;

// Makes a new text file for a dump (an existing one is replaced) and
// writes it through write.
void CPHtmlWriteTextFile(const CPFileSpec& file, const std::function<void(CPStream&)>& write);
