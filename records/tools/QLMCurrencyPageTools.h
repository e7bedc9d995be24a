// The small developer tools of the records: two converters that fill in the
// form of a currency web page, submit it and write the rates of the answer
// into a tab/CR currency file, and a check of the date maker. The web
// session and page are the web access layer's, reached through the
// interfaces below.
#pragma once

#include "core/CPTypes.h"

#include <memory>
#include <string>
#include <string_view>

// Item kinds and marker scopes of a parsed page.
enum QLMWebItemKind : int16_t {
    kWebPage = 1, kWebFrameset, kWebFrame, kWebForm, kWebTable, kWebTableHeader, kWebTableRow, kWebTableData,
    kWebLink = 10, kWebImage, kWebInput, kWebSelect, kWebOption,
};
enum QLMWebScope : int16_t { kWebAnywhere = 0, kWebSame = 1, kWebSub = 2, kWebAllSub = 3 };

class QLMWebPage {
public:
    virtual ~QLMWebPage() = default;
    // Builds the item list from the page's HTML; the marker at its start.
    virtual void Parse() = 0;
    // Moves the marker to the rank-th item of the kind within the scope.
    virtual bool FindMarker(int16_t kind, int16_t rank, int16_t scope) = 0;
    virtual int32_t GetMarker() const = 0;
    virtual void SetMarker(int32_t marker) = 0;
    // The text of the item at that position; false when it has none.
    virtual bool GetItemText(int32_t position, std::string& out) = 0;
};

class QLMWebSession {
public:
    virtual ~QLMWebSession() = default;
    // GET, the answer loaded into the page.
    virtual bool LoadPage(const std::string& url, QLMWebPage& page) = 0;
    // A session that submits the form at the marker of the page.
    virtual std::unique_ptr<QLMWebSession> MakeFormSession(QLMWebPage& page, int32_t marker) = 0;
    virtual void SetInput(std::string_view name, std::string_view value) = 0;
    virtual void AddInput(std::string_view name, std::string_view value) = 0;
    // Throws on any failure.
    virtual void Submit(QLMWebPage& page) = 0;
};

class QLMWebAccess {
public:
    virtual ~QLMWebAccess() = default;
    virtual std::unique_ptr<QLMWebSession> NewSession() = 0;
    virtual std::unique_ptr<QLMWebPage> NewPage() = 0;
};

// host: the web service's host (a setting), with its port when not 80.
void WriteCurrencyTableFromConverterPage(QLMWebAccess& web, std::string_view host);
void WriteCurrencyTableFromRatesPage(QLMWebAccess& web, std::string_view host);
// Sounds a beep when two different days make the same date.
void TestMakeDate();
