/*
 * Turns the bytes of a page into a flat list of items and answers questions about that list. Parse
 * runs a fresh Tokenizer over the content; each known tag becomes an item with its nesting level,
 * the offset just past the tag and up to four attribute texts. Searching, testing and dumping then
 * work on the list, and go back to the bytes through CPHtmlWebData when they need a cell's text.
 * The page owns its content handle. New content from a session leaves the old items in place, so
 * Parse has to follow before they are used.
 */
#include "net/http/CPHtmlWebPage.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "net/http/CPHtmlAttributes.h"
#include "net/http/CPHtmlWebData.h"
#include "net/http/CPHtmlWebSession.h"
#include "storage/CPFileStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

namespace {

// A short text filled one byte at a time; bytes past 255 are dropped.
struct ShortText {
    // The first byte is the count and the text starts at index 1.
    Str255 text = {0};
    void Add(unsigned char c)
    {
        if (text[0] < 255)
            text[++text[0]] = c;
    }
    void Clear() { text[0] = 0; }
    std::string_view View() const { return CPPStringView(text); }
};

// The word must be in lower case and at least as many bytes as it has letters must be readable;
// each caller checks that before the call.
bool SameLoose(const unsigned char* bytes, const char* word)
{
    for (size_t i = 0; word[i] != 0; ++i)
        if (std::tolower(bytes[i]) != word[i])
            return false;
    return true;
}

bool NameIs(const ShortText& name, const char* word) { return CPEqualPStrings(name.text, CPPString(word), false); }

// The tokenizer's state over one pass of the bytes.
class Tokenizer {
public:
    // Items are appended to the caller's array, which Parse empties first. The flags start clear,
    // so a Tokenizer serves a single pass.
    explicit Tokenizer(CPArray_T<CPHtmlParserItem>& items) : fItems(items) {}

    // Each byte is handled by what the pass is inside of: a comment, a script, a tag, the text of
    // an option, or none of these. The name and the attributes of a tag are gathered separately,
    // and nothing is decided before the closing '>', when both are complete.
    void Run(const unsigned char* p, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) {
            const unsigned char c = p[i];
            // The first blank in a tag ends its name and is dropped; later ones are kept, as they
            // separate attributes. Line ends count as blanks, so a tag may run over several lines.
            if (c == 13 || c == 10 || c == ' ') {
                if (fComment || fScript)
                    continue;
                if (fInTag) {
                    if (fInName)
                        fInName = false;
                    else
                        fAttributes.Add(c);
                } else if (fCollecting) {
                    fOption.Add(c);
                }
            } else if (c == '<') {
                if (fComment)
                    continue;
                // The comment test also applies inside a script. A comment there hides each '>' up
                // to its own end, after which the script goes on.
                if (i + 3 < n && p[i + 1] == '!' && p[i + 2] == '-' && p[i + 3] == '-') {
                    fComment = true;
                } else if (i + 6 < n && SameLoose(p + i + 1, "script")) {
                    fScript = true;
                } else {
                    fName.Clear();
                    fAttributes.Clear();
                    fInTag = fInName = true;
                }
            } else if (c == '>') {
                if (fComment) {
                    // Looking back for the two dashes means that a comment of just its opening
                    // marks and a '>' is closed at once.
                    if (i >= 2 && p[i - 2] == '-' && p[i - 1] == '-')
                        fComment = false;
                } else if (fScript) {
                    // Nothing but the closing tag ends a script. At its '>' the '/' lies seven
                    // bytes back and the name fills the six bytes between, so i must be at least
                    // 7.
                    if (i >= 7 && p[i - 7] == '/' && SameLoose(p + i - 6, "script")) {
                        fScript = false;
                        // a tag begun inside the section is never processed
                        fInTag = false;
                    }
                } else if (fInTag) {
                    // i + 1 is the first byte after the tag. It becomes the item's position, from
                    // which CPHtmlWebData starts reading a cell.
                    Process(i + 1);
                    fInTag = false;
                }
            } else {
                if (fComment || fScript)
                    continue;
                if (fInTag)
                    (fInName ? fName : fAttributes).Add(c);
                else if (fCollecting)
                    fOption.Add(c);
            }
        }
    }

private:
    void Add(CPHtmlParserItem& item)
    {
        // Past the limit items are dropped while the pass goes on, so counts and indexes still fit
        // int16_t.
        if (fItems.GetCount() < uint32_t(kCPHtmlMaxItems))
            fItems.AddItem(item);
    }
    void Value(const char* name, StringPtr out) const { CPHtmlAttributeValue(fAttributes.View(), name, true, out); }
    // A flag attribute is noted by its presence, whatever its value: the text becomes "1" or is
    // left alone. CPHtmlWebSession reads these texts to choose which fields of a form are sent.
    void Flag(const char* name, StringPtr out) const
    {
        if (CPHtmlHasAttribute(fAttributes.View(), name))
            CPSetPString(out, "1");
    }

    // One tag the tokenizer knows: the item it makes (kind 0 for none), the
    // attributes of its texts and how it moves the level.
    struct TagRule {
        // The place of a name in texts decides which item text receives the attribute; a null one
        // leaves that text alone. Other code reads the texts by number, so their order must stay
        // as it is.
        const char* name;
        uint8_t kind;
        int8_t levelChange;
        const char* texts[4];
    };

    // Looks up the finished tag, makes its item and moves the level. An item carries the level
    // before its own step: table, tr and td nested in each other get 0, 1 and 2 and leave fLevel
    // at 3. A closing tag makes no item and lowers the level, and an unknown tag changes nothing.
    void Process(uint32_t offset)
    {
        static const TagRule rules[] = {
            {"html", kCPHtmlTag, 1, {}},
            {"/html", 0, -1, {}},
            {"frameset", kCPHtmlFrameset, 1, {}},
            {"/frameset", 0, -1, {}},
            {"frame", kCPHtmlFrame, 0, {"name", "src"}},
            {"form", kCPHtmlForm, 1, {"name", "action", "method", "target"}},
            {"/form", 0, -1, {}},
            {"table", kCPHtmlTable, 1, {}},
            {"/table", 0, -1, {}},
            {"th", kCPHtmlTableHeader, 1, {}},
            {"/th", 0, -1, {}},
            {"tr", kCPHtmlTableRow, 1, {}},
            {"/tr", 0, -1, {}},
            {"td", kCPHtmlTableCell, 1, {}},
            {"/td", 0, -1, {}},
            {"a", kCPHtmlLink, 1, {"href", "target", "onclick"}},
            {"/a", 0, -1, {}},
            {"img", kCPHtmlImage, 0, {"src", "alt"}},
            {"input", kCPHtmlInput, 0, {"name", "type", "value"}},
            {"select", kCPHtmlSelect, 1, {"name"}},
            {"/select", 0, -1, {}},
            {"/option", 0, -1, {}},
        };
        static const TagRule option = {"option", kCPHtmlOption, 1, {nullptr, "value"}};
        const TagRule* rule = nullptr;
        // An option is known by the first six letters of its name, so this rule is tried before
        // the exact names. The length test keeps SameLoose within the bytes that were gathered.
        if (fName.text[0] >= 6 && SameLoose(fName.text + 1, "option"))
            rule = &option;
        for (size_t i = 0; rule == nullptr && i < std::size(rules); ++i)
            if (NameIs(fName, rules[i].name))
                rule = &rules[i];
        if (rule == nullptr)
            return;
        CPHtmlParserItem item(fLevel, int32_t(offset));
        item.type = rule->kind;
        StringPtr texts[] = {item.text1, item.text2, item.text3, item.text4};
        for (size_t t = 0; t < 4; ++t)
            if (rule->texts[t] != nullptr)
                Value(rule->texts[t], texts[t]);
        if (rule->kind == kCPHtmlInput)
            Flag("checked", item.text4);
        // The label of an option is the text after its tag, not an attribute. Collecting starts
        // here, and EndOption puts the text into text1.
        if (rule->kind == kCPHtmlOption) {
            Flag("selected", item.text3);
            fOption.Clear();
            fCollecting = true;
        }
        // An anchor without an address still counts for the level.
        if (rule->kind != 0 && (rule->kind != kCPHtmlLink || HasHref()))
            Add(item);
        fLevel = int16_t(fLevel + rule->levelChange);
        if (rule->levelChange < 0 && NameIs(fName, "/option"))
            EndOption();
    }

    // The label goes into the last item of the list, and only if that is still an option; an item
    // made in between means the text is not stored. Collecting stops in either case.
    void EndOption()
    {
        const uint32_t count = fItems.GetCount();
        if (count > 0) {
            CPHtmlParserItem last;
            fItems.GetItem(count, last);
            if (last.type == kCPHtmlOption) {
                CPCopyPString(fOption.text, last.text1);
                fItems.SetItem(count, last);
            }
        }
        fCollecting = false;
    }

    // Finds "href=" in either case at any place in the attributes. Only the first 255 bytes of
    // them were gathered, so an address further on is not seen.
    bool HasHref() const
    {
        const std::string_view a = fAttributes.View();
        for (size_t i = 0; i + 5 <= a.size(); ++i)
            if (SameLoose(reinterpret_cast<const unsigned char*>(a.data() + i), "href="))
                return true;
        return false;
    }

    CPArray_T<CPHtmlParserItem>& fItems;
    int16_t fLevel = 0;
    bool fInTag = false;
    bool fInName = false;
    bool fComment = false;
    bool fScript = false;
    bool fCollecting = false;
    ShortText fName;
    ShortText fAttributes;
    ShortText fOption;
};

const char* DumpWord(uint8_t kind)
{
    switch (kind) {
    case kCPHtmlTag: return "Page";
    case kCPHtmlFrameset: return "FrameSet";
    case kCPHtmlFrame: return "Frame";
    case kCPHtmlForm: return "Form";
    case kCPHtmlTable: return "Table";
    case kCPHtmlTableHeader: return "Header";
    case kCPHtmlTableRow: return "Row";
    case kCPHtmlTableCell: return "Data";
    case kCPHtmlLink: return "Link";
    case kCPHtmlImage: return "Image";
    case kCPHtmlInput: return "Input";
    case kCPHtmlSelect: return "Select";
    case kCPHtmlOption: return "Option";
    default: return "Undefined";
    }
}

} // namespace

// The stream is passed to write already open, and it is closed when write returns; write itself
// only has to produce the bytes.
void CPHtmlWriteTextFile(const CPFileSpec& file, const std::function<void(CPStream&)>& write)
{
    CPFileStream stream(file);
    stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    stream.Open(kCPWritePermission);
    write(stream);
    stream.Close();
}

CPHtmlWebPage::CPHtmlWebPage() = default;

CPHtmlWebPage::CPHtmlWebPage(CPHtmlWebSession& session, ConstStringPtr url, Handle content)
{
    SetContent(session, url, content);
}

// Within a constructor the call reaches this class's own LoadFile, not an override. A file that
// cannot be opened leaves a page without content.
CPHtmlWebPage::CPHtmlWebPage(const CPFileSpec& file) { LoadFile(file); }

CPHtmlWebPage::CPHtmlWebPage(Handle content) : fContent(content) {}

CPHtmlWebPage::~CPHtmlWebPage() { ReleaseContent(); }

// fContent still holds the old handle afterwards, so a caller other than the destructor has to
// give it a new value.
void CPHtmlWebPage::ReleaseContent()
{
    if (fContent != nullptr)
        CPDisposeHandle(fContent);
}

StringPtr CPHtmlWebPage::GetURL(StringPtr out) const { return CPCopyPString(fURL, out); }

// A page at /docs/a.html gives a base ending in /docs/, which a session puts before relative
// links.
StringPtr CPHtmlWebPage::GetBaseURL(StringPtr out) const
{
    const std::string_view url = CPPStringView(fURL);
    const size_t slash = url.rfind('/');
    return CPSetPString(out, slash == std::string_view::npos ? std::string_view() : url.substr(0, slash + 1));
}

void CPHtmlWebPage::GetProperties(CPArray_T<CPHtmlPageProp>& out) const
{
    out.RemoveAllItems();
    for (uint32_t i = 1; i <= fProperties.GetCount(); ++i) {
        CPHtmlPageProp prop;
        fProperties.GetItem(i, prop);
        out.AddItem(prop);
    }
}

void CPHtmlWebPage::SetContent(CPHtmlWebSession& session, ConstStringPtr url, Handle content)
{
    // Setting the handle the page already holds must not dispose of it, as it remains the content.
    if (content != fContent)
        ReleaseContent();
    CPCopyPString(url, fURL);
    fContent = content;
    session.CopyProperties(fProperties);
}

// The new bytes are read completely before the page is changed. A failed open returns quietly and
// a failed read is thrown on; in both cases the old content, URL and items remain. On success the
// items are cleared too, unlike in SetContent.
void CPHtmlWebPage::LoadFile(const CPFileSpec& file)
{
    CPFileStream stream(file);
    try {
        stream.Open(kCPReadPermission);
    } catch (const CPException&) {
        return;
    }
    const uint32_t size = stream.GetLength();
    Handle bytes = CPNewHandle(size);
    try {
        // The lock ends with the try block, so on an error the handle is already unlocked when the
        // catch disposes of it.
        CPHandleLock lock(bytes);
        uint32_t count = size;
        stream.Read(lock.GetPtr(), count);
    } catch (...) {
        CPDisposeHandle(bytes);
        throw;
    }
    ReleaseContent();
    fProperties.RemoveAllItems();
    fItems.RemoveAllItems();
    CPSetPString(fURL, CPFileSpecToUTF8Path(file));
    fContent = bytes;
}

StringPtr CPHtmlWebPage::GetContentStart(StringPtr out) const
{
    if (fContent == nullptr)
        return CPSetPString(out, {});
    return CPSetPString(out, std::string_view(*fContent, std::min<uint32_t>(255, CPGetHandleSize(fContent))));
}

// Answers false only without content; bytes holding no known tag give true and an empty list. The
// marker is left where it was, so a search from the top needs ResetMarker.
bool CPHtmlWebPage::Parse()
{
    if (fContent == nullptr)
        return false;
    fItems.RemoveAllItems();
    // The tokenizer works on a bare pointer into the block, which must not move during the pass.
    CPHandleLock lock(fContent);
    Tokenizer(fItems).Run(reinterpret_cast<const unsigned char*>(lock.GetPtr()), CPGetHandleSize(fContent));
    return true;
}

int16_t CPHtmlWebPage::CountItems() const { return int16_t(fItems.GetCount()); }

void CPHtmlWebPage::GetItem(int16_t index, CPHtmlParserItem& item) const
{
    fItems.GetItem(uint32_t(uint16_t(index)), item);
}

// index and item must belong together: the type comes from item, but the text of a cell is read
// from the page by index.
bool CPHtmlWebPage::TestItem(int16_t index, const CPHtmlParserItem& item, int16_t test, ConstStringPtr text,
                             bool byName) const
{
    Str255 compared;
    if (byName) {
        item.GetName(compared);
    } else if (item.type == kCPHtmlTableCell || item.type == kCPHtmlTableHeader) {
        // A cell has no text of its own in the list. Its range is taken up to the next item, and
        // Parse cuts it back to the cell's end before the text is read.
        CPHtmlWebData data(*this, index, 0);
        data.Parse();
        data.GetText(compared, false);
    } else {
        item.GetValue(compared, false);
    }
    if (compared[0] == 0)
        return false;
    switch (test) {
    case 1: return CPEqualPStrings(compared, text, false);
    case 2: return !CPEqualPStrings(compared, text, false);
    case 3: return CPPStringBeginsWith(compared, text, false);
    case 4: return CPFindInPString(compared, text, false) > 0;
    default: return false;
    }
}

bool CPHtmlWebPage::FindItem(uint8_t kind, int16_t n, int16_t scope)
{
    return CPHtmlFindItem(fItems, fMarker, kind, n, scope);
}

// The search asks TestItem about its candidates. The call is virtual, so an override of TestItem
// also changes what is found here.
bool CPHtmlWebPage::FindMatchingItem(uint8_t kind, int16_t test, ConstStringPtr text, bool byName, int16_t scope)
{
    return CPHtmlFindItem<CPHtmlParserItem>(
        fItems, fMarker, kind, 1, scope,
        [&](int16_t index, const CPHtmlParserItem& item) { return TestItem(index, item, test, text, byName); });
}

void CPHtmlWebPage::SaveContent(const CPFileSpec& file) const
{
    CPHtmlWriteTextFile(file, [this](CPStream& stream) { WriteContent(stream); });
}

// The size goes first and the bytes after it; an empty content is written as the size alone.
void CPHtmlWebPage::WriteContent(CPStream& stream) const
{
    const uint32_t size = CPGetHandleSize(fContent);
    stream.WriteLong(size);
    if (size > 0) {
        CPHandleLock lock(fContent);
        stream.WriteBytes(lock.GetPtr(), size);
    }
}

void CPHtmlWebPage::WriteProperties(CPStream& stream) const
{
    CPTabCrStream out(stream);
    for (uint32_t i = 1; i <= fProperties.GetCount(); ++i) {
        CPHtmlPageProp prop;
        fProperties.GetItem(i, prop);
        CPPString name;
        name.Append(std::string_view("\xA5", 1));
        name.Append(prop.name);
        out.WriteField(name, false);
        out.WriteField(prop.value, true);
    }
}

void CPHtmlWebPage::SaveProperties(const CPFileSpec& file) const
{
    CPHtmlWriteTextFile(file, [this](CPStream& stream) { WriteProperties(stream); });
}

// Writes one line for each item: its number, its level, its word and the texts that belong to its
// kind. The word is indented by one tab for each level, so the dump shows the nesting; a level of
// zero or below gives no indent.
void CPHtmlWebPage::WriteItems(CPStream& stream) const
{
    CPTabCrStream out(stream);
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPHtmlParserItem item;
        fItems.GetItem(i, item);
        Str255 number;
        out.WriteField(CPNumToPString(int32_t(i), number), false);
        out.WriteField(CPNumToPString(item.level, number), false);
        CPPString word;
        for (int16_t t = 0; t < item.level; ++t)
            word.Append(std::string_view("\t", 1));
        word.Append(std::string_view(DumpWord(item.type)));
        std::vector<ConstStringPtr> fields;
        // fields holds only pointers, so the cell's text has to live outside the switch, beyond
        // the CPHtmlWebData that filled it.
        Str255 cell;
        static const Str255 checked = {7, 'C', 'h', 'e', 'c', 'k', 'e', 'd'};
        static const Str255 selected = {8, 'S', 'e', 'l', 'e', 'c', 't', 'e', 'd'};
        static const Str255 empty = {0};
        switch (item.type) {
        case kCPHtmlFrame: fields = {item.text1, item.text2}; break;
        case kCPHtmlForm: fields = {item.text2, item.text3, item.text4, item.text1}; break;
        case kCPHtmlTableHeader:
        case kCPHtmlTableCell: {
            CPHtmlWebData data(*this, int16_t(i), 0);
            data.Parse();
            fields = {data.GetText(cell, false)};
            break;
        }
        case kCPHtmlLink: fields = {item.text2, item.text1, item.text3}; break;
        case kCPHtmlImage: fields = {item.text1, item.text2}; break;
        // A field that is not checked is still written, as an empty text, so input lines have the
        // same number of columns.
        case kCPHtmlInput: fields = {item.text1, item.text2, item.text3, item.text4[0] ? checked : empty}; break;
        case kCPHtmlSelect: fields = {item.text1}; break;
        case kCPHtmlOption: fields = {item.text1, item.text2, item.text3[0] ? selected : empty}; break;
        default: break;
        }
        // The flag marks the last field of a line. The word takes it when no further fields
        // follow.
        out.WriteField(word, fields.empty());
        for (size_t f = 0; f < fields.size(); ++f)
            out.WriteField(fields[f], f + 1 == fields.size());
    }
}

void CPHtmlWebPage::SaveItems(const CPFileSpec& file) const
{
    CPHtmlWriteTextFile(file, [this](CPStream& stream) { WriteItems(stream); });
}

// Two pages without content do not count as the same.
bool CPHtmlWebPage::HasSameContent(const CPHtmlWebPage& other) const
{
    return fContent != nullptr && fContent == other.fContent;
}
