// The fixed-size records the scripted web client keeps what it reads from
// web sites in, and what it sends back: page tags, text-style tags, tag
// attributes, header fields, form inputs, cookies, and the statement line
// of a bank statement reader. Every text is a 256-byte length-prefixed Mac
// Roman text; copying a record copies everything, nothing is allocated.
// Password values and cookie values have no text form for logs: the log
// texts below mask the one and leave out the other.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <string>
#include <type_traits>

// Kinds of page tags.
enum : uint8_t {
    kCPHtmlTag = 1,
    kCPHtmlFrameset = 2,
    kCPHtmlFrame = 3,
    kCPHtmlForm = 4,
    kCPHtmlTable = 5,
    kCPHtmlTableHeader = 6,
    kCPHtmlTableRow = 7,
    kCPHtmlTableCell = 8,
    kCPHtmlUndefined = 9,
    kCPHtmlLink = 10,
    kCPHtmlImage = 11,
    kCPHtmlInput = 12,
    kCPHtmlSelect = 13,
    kCPHtmlOption = 14,
};

// Kinds and input types of form inputs.
enum : uint8_t { kCPInputKindInput = 1, kCPInputKindSelect = 2, kCPInputKindImage = 3 };
enum : uint8_t {
    kCPInputText = 1,
    kCPInputPassword = 2,
    kCPInputRadio = 3,
    kCPInputCheckbox = 4,
    kCPInputImage = 5,
    kCPInputSubmit = 6,
    kCPInputHidden = 7,
};

// The max-age of a cookie the site gave none: a session cookie.
constexpr int64_t kCPCookieSessionMaxAge = 4294967295LL;

struct CPHtmlParserItem {
    uint8_t type = 0;
    int16_t level = 0;
    int32_t position = 0;
    Str255 text1 = {0};
    Str255 text2 = {0};
    Str255 text3 = {0};
    Str255 text4 = {0};

    CPHtmlParserItem() = default;
    CPHtmlParserItem(int16_t itemLevel, int32_t itemPosition) : level(itemLevel), position(itemPosition) {}
    // Type and texts emptied; level and position stay.
    void Clear();
    // The name of frames, forms, inputs, selects and options; an image's alt text.
    StringPtr GetName(StringPtr out) const;
    // A link's href with "#" and its target (or its onclick text), an image's
    // source, an input's value, an option's value or text; out is left as it
    // is for onclick on any other kind.
    StringPtr GetValue(StringPtr out, bool onclick) const;
};

struct CPHtmlDataItem {
    uint8_t type = 0;
    int16_t level = 0;
    int32_t position = 0;
    Str255 text1 = {0};
    Str255 text2 = {0};

    CPHtmlDataItem() = default;
    CPHtmlDataItem(uint8_t itemType, int16_t itemLevel, int32_t itemPosition)
        : type(itemType), level(itemLevel), position(itemPosition)
    {
    }
    void Clear();
};

struct CPHtmlItemOption {
    Str255 name = {0};
    Str255 value = {0};

    CPHtmlItemOption() = default;
    explicit CPHtmlItemOption(ConstStringPtr optionName);
};

struct CPHtmlDataOption {
    Str255 name = {0};
    Str255 value = {0};
    Str255 unused1 = {0};
    Str255 unused2 = {0};
    Str255 unused3 = {0};

    CPHtmlDataOption() = default;
    explicit CPHtmlDataOption(ConstStringPtr optionName);
};

struct CPHtmlPageProp {
    Str255 name = {0};
    Str255 value = {0};

    CPHtmlPageProp() = default;
    explicit CPHtmlPageProp(ConstStringPtr propName);
};

struct CPHtmlInputItem {
    uint8_t kind = 0;
    uint8_t inputType = 0;
    Str255 name = {0};
    Str255 value = {0};

    CPHtmlInputItem() = default;
    explicit CPHtmlInputItem(const CPHtmlParserItem& item) { SetFromParserItem(item); }
    void SetFromParserItem(const CPHtmlParserItem& item);
};

struct CPHtmlCookie {
    uint32_t reserved = 0;
    Str255 name = {0};
    Str255 value = {0};
    Str255 domain = {0};
    Str255 path = {1, '/'};
    int64_t version = 1;
    int64_t maxAge = kCPCookieSessionMaxAge;
    bool secure = false;

    bool IsSession() const { return maxAge == kCPCookieSessionMaxAge; }
};

// One line of a bank statement.
struct CPStatementLine {
    CPDate date = 0;
    Str255 label = {0};
    double amount = 0;
};

// What a log may show (UTF-8): a password's value masked, a cookie without its value.
std::string CPHtmlLogText(const CPHtmlInputItem& item);
std::string CPHtmlLogText(const CPHtmlCookie& cookie);

static_assert(std::is_trivially_copyable_v<CPHtmlParserItem> && std::is_trivially_copyable_v<CPHtmlCookie> &&
              std::is_trivially_copyable_v<CPHtmlInputItem>);
