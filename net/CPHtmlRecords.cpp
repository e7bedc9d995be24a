#include "net/CPHtmlRecords.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <cstring>

namespace {
void Append(StringPtr out, std::string_view bytes)
{
    const size_t n = std::min<size_t>(255 - out[0], bytes.size());
    if (n == 0)
        return;
    std::memcpy(out + 1 + out[0], bytes.data(), n);
    out[0] = uint8_t(out[0] + n);
}
} // namespace

void CPHtmlParserItem::Clear()
{
    type = 0;
    text1[0] = text2[0] = text3[0] = text4[0] = 0;
}

StringPtr CPHtmlParserItem::GetName(StringPtr out) const
{
    switch (type) {
    case kCPHtmlFrame:
    case kCPHtmlForm:
    case kCPHtmlInput:
    case kCPHtmlSelect:
    case kCPHtmlOption: return CPCopyPString(text1, out);
    case kCPHtmlImage: return CPCopyPString(text2, out);
    default: out[0] = 0; return out;
    }
}

StringPtr CPHtmlParserItem::GetValue(StringPtr out, bool onclick) const
{
    if (onclick) {
        if (type == kCPHtmlLink)
            CPCopyPString(text3, out);
        return out;
    }
    switch (type) {
    case kCPHtmlLink:
        CPCopyPString(text1, out);
        if (text2[0] > 0 && out[0] < 255) {
            Append(out, "#");
            Append(out, CPPStringView(text2));
        }
        return out;
    case kCPHtmlImage: return CPCopyPString(text1, out);
    case kCPHtmlInput: return CPCopyPString(text3, out);
    case kCPHtmlOption: return CPCopyPString(text2[0] > 0 ? text2 : text1, out);
    default: out[0] = 0; return out;
    }
}

CPHtmlItemOption::CPHtmlItemOption(ConstStringPtr optionName) { CPCopyPString(optionName, name); }

CPHtmlDataOption::CPHtmlDataOption(ConstStringPtr optionName) { CPCopyPString(optionName, name); }

CPHtmlPageProp::CPHtmlPageProp(ConstStringPtr propName) { CPCopyPString(propName, name); }

void CPHtmlDataItem::Clear() { text1[0] = text2[0] = 0; }

void CPHtmlInputItem::SetFromParserItem(const CPHtmlParserItem& item)
{
    if (item.type == kCPHtmlInput) {
        struct Word {
            const char* text;
            uint8_t type;
        };
        static const Word words[] = {{"text", kCPInputText},   {"password", kCPInputPassword},
                                     {"radio", kCPInputRadio}, {"checkbox", kCPInputCheckbox},
                                     {"image", kCPInputImage}, {"hidden", kCPInputHidden},
                                     {"submit", kCPInputSubmit}};
        inputType = kCPInputText;
        for (const Word& w : words)
            if (CPEqualPStrings(item.text2, CPPString(w.text), false)) {
                inputType = w.type;
                break;
            }
    }
    switch (item.type) {
    case kCPHtmlImage:
        kind = kCPInputKindImage;
        CPCopyPString(item.text1, name);
        value[0] = 0;
        break;
    case kCPHtmlInput:
        kind = kCPInputKindInput;
        CPCopyPString(item.text1, name);
        CPCopyPString(item.text3, value);
        break;
    case kCPHtmlSelect:
        kind = kCPInputKindSelect;
        CPCopyPString(item.text1, name);
        value[0] = 0;
        break;
    case kCPHtmlOption:
        if (kind == kCPInputKindSelect)
            CPCopyPString(item.text2[0] > 0 ? item.text2 : item.text1, value);
        break;
    default: break;
    }
}

std::string CPHtmlLogText(const CPHtmlInputItem& item)
{
    const bool secret = item.kind == kCPInputKindInput && item.inputType == kCPInputPassword;
    return CPPStringToUTF8String(item.name) + "=" + (secret ? std::string("***") : CPPStringToUTF8String(item.value));
}

std::string CPHtmlLogText(const CPHtmlCookie& cookie)
{
    return CPPStringToUTF8String(cookie.name) + " (" + CPPStringToUTF8String(cookie.domain) +
           CPPStringToUTF8String(cookie.path) + ")";
}
