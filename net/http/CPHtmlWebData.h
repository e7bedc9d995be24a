// The bytes of one table cell of a page, read again from the page's
// content: where the cell ends, the few inline tags it holds (span, font,
// bold, italic, list, frame), and its text with or without markup.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "net/CPHtmlRecords.h"

class CPHtmlWebPage;
class CPStream;

class CPHtmlWebData {
public:
    // The range runs from item's offset to that of endItem (0: the next
    // item); it must not outlive the page.
    CPHtmlWebData(const CPHtmlWebPage& page, int16_t item, int16_t endItem);
    virtual ~CPHtmlWebData();
    CPHtmlWebData(const CPHtmlWebData&) = delete;
    CPHtmlWebData& operator=(const CPHtmlWebData&) = delete;

    // Cuts the range back to the cell's end and lists its inline tags.
    virtual bool Parse();
    virtual int16_t CountItems() const { return int16_t(fItems.GetCount()); }
    virtual void GetItem(int16_t index, CPHtmlDataItem& item) const;
    virtual void ResetMarker() { fMarker = 1; }
    virtual void SetMarker(int16_t index) { fMarker = index; }
    virtual bool FindItem(uint8_t kind, int16_t n, int16_t scope);
    virtual int16_t GetMarker() const { return fMarker; }
    virtual void WriteItems(CPStream& stream) const;
    virtual void SaveItems(const CPFileSpec& file) const;

    // The first 255 bytes of the range, tags hidden unless keepMarkup.
    StringPtr GetText(StringPtr out, bool keepMarkup) const;
    // The whole range: without markup tags and '>' removed, with markup
    // only '<' and '>' removed.
    Handle GetTextHandle(bool keepMarkup) const;
    // A text of any length into name and value pairs, a value past 255
    // bytes going on into the further parts.
    static void SplitAttributes(Handle text, CPArray_T<CPHtmlDataOption>& out);

    uint32_t GetStart() const { return fStart; }
    uint32_t GetLength() const { return fLength; }

private:
    std::string_view Range() const;

    const CPHtmlWebPage& fPage;
    int16_t fItemIndex;
    uint32_t fStart = 0;
    uint32_t fLength = 0;
    CPArray_T<CPHtmlDataItem> fItems;
    int16_t fMarker = 0;
};
