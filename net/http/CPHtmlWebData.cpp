/*
 * Picks one item's stretch of bytes out of a page's content and reads it again, since the page's
 * item list holds the offset of a cell but not its text. The constructor sets a rough range from
 * the page's item positions; Parse then walks it, shortens it to the cell's real end and lists the
 * inline tags it met. The text getters follow the shortened length, so Parse has to run before
 * them when only the cell's own text is wanted. The bytes stay with the page and are looked up
 * through it on each use.
 */
#include "net/http/CPHtmlWebData.h"

#include "core/CPPString.h"
#include "net/http/CPHtmlAttributes.h"
#include "net/http/CPHtmlWebPage.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Only bytes is folded, so word must be given in lower case. The length of bytes is not checked
// here; callers first test that enough of them remain.
bool SameLoose(const char* bytes, const char* word)
{
    for (size_t i = 0; word[i] != 0; ++i)
        if (std::tolower(static_cast<unsigned char>(bytes[i])) != word[i])
            return false;
    return true;
}

void AddByte(StringPtr text, char c)
{
    if (text[0] < 255)
        text[++text[0]] = static_cast<unsigned char>(c);
}

} // namespace

CPHtmlWebData::CPHtmlWebData(const CPHtmlWebPage& page, int16_t item, int16_t endItem)
    : fPage(page), fItemIndex(item)
{
    const Handle content = page.GetContent();
    const int16_t count = page.CountItems();
    if (content == nullptr || item < 1 || item > count)
        return;
    const uint32_t size = CPGetHandleSize(content);
    CPHtmlParserItem first;
    page.GetItem(item, first);
    // A page keeps its items when new content is set, until its next Parse, so an offset may lie
    // past the bytes now held. Both ends of the range are therefore cut to the size.
    fStart = std::min<uint32_t>(uint32_t(first.position), size);
    uint32_t end = size;
    CPHtmlParserItem last;
    // A negative endItem, one past the last item, or 0 on the last item leaves end at the size:
    // the range then runs to the end of the content.
    if (endItem != 0 && endItem > 0 && count >= endItem) {
        page.GetItem(endItem, last);
        end = uint32_t(last.position);
    } else if (endItem == 0 && item < count) {
        page.GetItem(int16_t(item + 1), last);
        end = uint32_t(last.position);
    }
    end = std::min(end, size);
    fLength = end > fStart ? end - fStart : 0;
}

CPHtmlWebData::~CPHtmlWebData() = default;

// The view borrows the page's bytes, so it is good only while that content is neither replaced nor
// resized.
std::string_view CPHtmlWebData::Range() const
{
    const Handle content = fPage.GetContent();
    if (content == nullptr || fLength == 0)
        return {};
    return {*content + fStart, fLength};
}

// The level counts the tags opened inside the cell and not yet closed. A closing tag met at level
// 0 was opened outside, so it ends the range. With one letter between B and /B and then /TD, B
// raises the level to 1, /B brings it back to 0, and the '<' of /TD at offset 8 makes fLength 8.
bool CPHtmlWebData::Parse()
{
    if (fPage.GetContent() == nullptr)
        return false;
    fItems.RemoveAllItems();
    const std::string_view r = Range();
    const size_t n = r.size();
    int16_t level = 0;
    bool inTag = false, inName = false, comment = false, script = false;
    Str255 name = {0};
    Str255 attributes = {0};
    for (size_t i = 0; i < n; ++i) {
        const char c = r[i];
        if (c == ' ') {
            if (inTag && !comment && !script) {
                if (inName)
                    inName = false;
                else
                    AddByte(attributes, c);
            }
        } else if (c == '<') {
            // Within a comment or a script a '<' opens nothing; counting it would upset the level
            // and could end the cell too early.
            if (comment || script)
                continue;
            if (i + 3 < n && r.substr(i + 1, 3) == "!--") {
                comment = true;
            } else if (i + 6 < n && SameLoose(r.data() + i + 1, "script")) {
                script = true;
            } else if (level == 0 && i + 1 < n && r[i + 1] == '/') {
                fLength = uint32_t(i);
                break;
            } else {
                name[0] = attributes[0] = 0;
                inTag = inName = true;
            }
        } else if (c == '>') {
            if (comment) {
                if (i >= 2 && r[i - 2] == '-' && r[i - 1] == '-')
                    comment = false;
            } else if (script) {
                // In the closing tag the '/' stands seven bytes before the '>', with the six
                // letters of the name between them.
                if (i >= 7 && r[i - 7] == '/' && SameLoose(r.data() + i - 6, "script")) {
                    script = false;
                    inTag = false;
                }
            } else if (inTag) {
                inTag = false;
                // The position counts from the start of the page's content, not of the range, and
                // the level is the one before this tag's own step.
                CPHtmlDataItem item(0, level, int32_t(fStart + i + 1));
                const std::string_view attrs = CPPStringView(attributes);
                struct Tag {
                    const char* open;
                    const char* close;
                    uint8_t kind;
                };
                // Kinds 1 to 5 are also the indexes into the words of WriteItems. FRAME has no
                // closing name, so opening one leaves the level alone.
                static const Tag tags[] = {{"B", "/B", 3},       {"I", "/I", 4},   {"FONT", "/FONT", 2},
                                           {"SPAN", "/SPAN", 1}, {"LI", "/LI", 5}, {"FRAME", nullptr, 6}};
                bool known = false;
                for (const Tag& t : tags) {
                    if (CPEqualPStrings(name, CPPString(t.open), false)) {
                        item.type = t.kind;
                        if (t.kind == 2) {
                            CPHtmlAttributeValue(attrs, "face", false, item.text1);
                            CPHtmlAttributeValue(attrs, "color", false, item.text2);
                        } else if (t.kind == 6) {
                            CPHtmlAttributeValue(attrs, "name", false, item.text1);
                            CPHtmlAttributeValue(attrs, "src", false, item.text2);
                        }
                        fItems.AddItem(item);
                        if (t.close != nullptr)
                            ++level;
                        known = true;
                        break;
                    }
                    if (t.close != nullptr && CPEqualPStrings(name, CPPString(t.close), false)) {
                        --level;
                        known = true;
                        break;
                    }
                }
                if (!known) {
                    // Tags outside the table make no item but still count. Otherwise their closing
                    // tags would arrive at level 0 and be taken for the cell's end.
                    if (name[0] > 0 && name[1] == '/')
                        --level;
                    else
                        ++level;
                }
            }
        } else if (inTag && !comment && !script) {
            AddByte(inName ? name : attributes, c);
        }
    }
    return true;
}

void CPHtmlWebData::GetItem(int16_t index, CPHtmlDataItem& item) const
{
    fItems.GetItem(uint32_t(uint16_t(index)), item);
}

bool CPHtmlWebData::FindItem(uint8_t kind, int16_t n, int16_t scope)
{
    return CPHtmlFindItem(fItems, fMarker, kind, n, scope);
}

void CPHtmlWebData::WriteItems(CPStream& stream) const
{
    CPTabCrStream out(stream);
    static const char* const words[] = {"Undefined", "Span", "Font", "Bold", "Italic", "List"};
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPHtmlDataItem item;
        fItems.GetItem(i, item);
        Str255 number;
        out.WriteField(CPNumToPString(item.level, number), false);
        out.WriteField(CPNumToPString(item.position, number), false);
        const bool font = item.type == 2;
        // A kind past 5, such as the frame's 6, has no word and is written as the first one. Only
        // a font has further fields, so other kinds end their line here.
        out.WriteField(CPPString(words[item.type <= 5 ? item.type : 0]), !font);
        if (font) {
            out.WriteField(item.text1, false);
            out.WriteField(item.text2, true);
        }
    }
}

void CPHtmlWebData::SaveItems(const CPFileSpec& file) const
{
    CPHtmlWriteTextFile(file, [this](CPStream& stream) { WriteItems(stream); });
}

StringPtr CPHtmlWebData::GetText(StringPtr out, bool keepMarkup) const
{
    out[0] = 0;
    bool hiding = false;
    for (const char c : Range()) {
        if (out[0] == 255)
            break;
        if (keepMarkup) {
            AddByte(out, c);
        } else if (c == '<') {
            hiding = true;
        } else if (c == '>') {
            // A '>' without a '<' before it is ordinary text here, whereas GetTextHandle drops it.
            if (hiding)
                hiding = false;
            else
                AddByte(out, c);
        } else if (!hiding) {
            AddByte(out, c);
        }
    }
    return out;
}

Handle CPHtmlWebData::GetTextHandle(bool keepMarkup) const
{
    std::string text;
    bool hiding = false;
    for (const char c : Range()) {
        if (c == '<') {
            // With keepMarkup the tag's letters stay and only its brackets go: x, a B tag and y
            // give "xBy", and "xy" without it.
            hiding = !keepMarkup;
        } else if (c == '>') {
            hiding = false;
        } else if (!hiding) {
            text += c;
        }
    }
    return CPNewHandleWithData(text.data(), uint32_t(text.size()));
}

void CPHtmlWebData::SplitAttributes(Handle text, CPArray_T<CPHtmlDataOption>& out)
{
    out.RemoveAllItems();
    if (text == nullptr || *text == nullptr)
        return;
    const std::string bytes(*text, CPGetHandleSize(text));
    CPHtmlSplitAttributes(bytes, [&](std::string_view name, std::string_view value) {
        CPHtmlDataOption option;
        CPSetPString(option.name, name);
        StringPtr parts[] = {option.value, option.unused1, option.unused2, option.unused3};
        // The view is shortened by what each part took: a value of 600 bytes fills them with 255,
        // 255, 90 and 0 bytes. What lies past 1020 bytes is not kept.
        for (StringPtr part : parts) {
            CPSetPString(part, value.substr(0, std::min<size_t>(255, value.size())));
            value.remove_prefix(std::min<size_t>(255, value.size()));
        }
        out.AddItem(option);
    });
}
