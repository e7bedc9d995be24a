/*
 * Shows a provider's items in a list view through fLines, an array that holds the provider's item
 * index for each line in display order. Loading fills it with the indexes 1 to n, a search narrows
 * it, and sorting reorders it by the cell texts. Commands go to the provider, whose messages come
 * back through ListenToMessage and renumber or reload the lines. Items and lines count from 1, but
 * the list view's selection counts lines from 0. The provider is attached before Open if the first
 * load is to find items, and GetPageCount runs before DrawPage, which uses the page ranges it
 * stores.
 */
#include "ui/dataviewer/CPDataViewer.h"

#include "core/CPAlerts.h"
#include "core/CPCommandHandler.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPDataStructure.h"
#include "ui/CPControl.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The first four characters as a code, the first one highest; spaces pad a shorter text.
uint32_t CodeValue(ConstStringPtr text)
{
    uint32_t code = 0;
    // text[0] is the length, so the characters start at 1: "AB" becomes 0x41422020.
    for (int i = 1; i <= 4; ++i)
        code = (code << 8) | (i <= text[0] ? text[i] : ' ');
    return code;
}

// Looks at the first character alone, capitals only: "Yes" and "1" are true, while "yes", "No" and
// an empty text are false.
bool BoolValue(ConstStringPtr text)
{
    return text[0] > 0 && (text[1] == 'O' || text[1] == 'Y' || text[1] == '1');
}

// For a pass that reads many items' cells: each record is read once.
class HeldItems {
public:
    // The provider mustn't be null. The destructor lets the items go again even when the pass ends
    // by an exception.
    explicit HeldItems(CPDataViewerDataProvider* provider) : fProvider(provider) { fProvider->HoldItems(true); }
    ~HeldItems() { fProvider->HoldItems(false); }
    HeldItems(const HeldItems&) = delete;
    HeldItems& operator=(const HeldItems&) = delete;

private:
    CPDataViewerDataProvider* fProvider;
};

} // namespace

// Starts with header and footer bands of no height and the body over the whole page; LayoutPage
// then fits the titles and lines in. A page 720 high gets 40 lines of 18.
CPDataViewerPageLayout::CPDataViewerPageLayout(const Rect& page)
    : headerBand{page.top, page.left, page.top, page.right}, titleTop(page.top), titleBottom(page.top),
      bodyTop(page.top), bodyBottom(page.bottom), lineHeight(18), linesPerPage(int16_t((page.bottom - page.top) / 18)),
      footerBand{page.bottom, page.left, page.bottom, page.right}
{
}

CPDataViewer::CPDataViewer() : fPageInfos(5), fHeader(std::make_unique<CPDataViewerHeader>(*this)) {}

CPDataViewer::~CPDataViewer()
{
    // The window goes first, while the provider, the structure and the lines its views read from
    // still exist.
    if (fOwnsWindow && GetWindow())
        GetWindow()->Kill();
    if (fOwnsProvider)
        delete fProvider;
    fProvider = nullptr;
    if (fOwnsStructure)
        delete fStructure;
    fStructure = nullptr;
    // The header goes before the lines, which its views may still show.
    fHeader.reset();
}

// ---- Set-up

void CPDataViewer::Open(CPWindow* window)
{
    // Opened without a window, the viewer counts its own window as owned: it is shown here, after
    // the lines are loaded, and killed in the destructor.
    fOwnsWindow = window == nullptr;
    LoadSettings();
    LoadLines();
    if (!window && GetWindow()) {
        GetWindow()->RestorePosition();
        GetWindow()->Show();
    }
}

void CPDataViewer::AttachProvider(CPDataViewerDataProvider* provider, bool owns)
{
    if (fProvider && fOwnsProvider) {
        fProvider->RemoveListener(this);
        delete fProvider;
    }
    fProvider = provider;
    fOwnsProvider = owns;
    if (fProvider) {
        Str255 name = {0};
        fProvider->GetName(name);
        if (name[0] && GetWindow())
            GetWindow()->SetTitle(name);
    }
    // The list gets its row count here, but fLines stays as it was until Open or a
    // kCPDataItemsReplaced message loads it; IndexAtShownLine covers the time between.
    fHeader->Refresh();
    if (fListView && fProvider)
        fListView->SetLineCount(fProvider->CountItems());
    if (fProvider)
        fProvider->AddListener(this, true);
}

void CPDataViewer::SetDataStructure(CPDataStructure* structure, bool owns)
{
    // Setting the same structure again changes just who owns it; deleting it here would leave
    // fStructure dangling.
    if (fStructure && fOwnsStructure && fStructure != structure)
        delete fStructure;
    fStructure = structure;
    fOwnsStructure = owns;
}

bool CPDataViewer::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    return fProvider && fProvider->GetColumnInfo(id, info);
}

// ---- Lines

void CPDataViewer::LoadLines()
{
    {
        // Takes in all the provider's items, so a search made before is undone. The inner block
        // closes the batch before the message goes out, so that listeners find the lines complete.
        // Without a provider the lines end up empty and the message is still sent.
        CPStackArrayLoad batch(fLines);
        fLines.RemoveAllItems();
        if (fProvider) {
            const int32_t n = fProvider->CountItems();
            for (int32_t i = 1; i <= n; ++i)
                fLines.AddItem(uint32_t(i));
            SortLines();
        }
    }
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerLinesLoaded, nullptr);
}

void CPDataViewer::SortLines()
{
    // A comparison would read two texts of each key: they are read once an item.
    const bool byText = fSortColumn != 0 && !(fSortColumn == kCPDataSortColumn && fProvider && fProvider->HasSortColumn());
    if (fProvider && byText && fLines.GetCount() > 1) {
        // One slot more than there are items, so that an index from 1 to n addresses its text
        // directly; slot 0 stays empty.
        const auto n = size_t(std::max<int32_t>(fProvider->CountItems(), 0)) + 1;
        fPrimaryTexts.assign(n, std::string());
        fSecondaryTexts.assign(fSortColumn2 != 0 ? n : 0, std::string());
        HeldItems held(fProvider);
        for (uint32_t i = 1; i <= fLines.GetCount(); ++i) {
            const uint32_t index = GetIndexAtLine(i);
            // An index beyond the provider's count has no slot; CompareTexts reads its text from
            // the provider instead.
            if (index >= n)
                continue;
            Str255 text = {0};
            fProvider->PrepareItem(int32_t(index));
            fPrimaryTexts[index] = CPPStringView(fProvider->GetCellText(int32_t(index), fSortColumn, text));
            if (fSortColumn2 != 0) {
                // Emptied so that a provider that writes nothing for the second column doesn't
                // leave the first column's text there.
                text[0] = 0;
                fSecondaryTexts[index] = CPPStringView(fProvider->GetCellText(int32_t(index), fSortColumn2, text));
            }
        }
    }
    // The texts are good for this one sort. CompareTexts prefers them whenever they cover an
    // index, so if they outlived the sort, a later InsertSorted in ItemAdded would compare old
    // texts under shifted indexes. That is why they are cleared on an exception too.
    try {
        fLines.Sort(this, &CompareThunk);
    } catch (...) {
        fPrimaryTexts.clear();
        fSecondaryTexts.clear();
        throw;
    }
    fPrimaryTexts.clear();
    fSecondaryTexts.clear();
}

// Reduced to its sign before the cast: a difference of 3,000,000,000 between two codes would turn
// negative in an int32_t.
int32_t CPDataViewer::CompareThunk(const uint32_t& a, const uint32_t& b, uint32_t, void* context)
{
    return int32_t(Sign(static_cast<CPDataViewer*>(context)->CompareIndexes(a, b)));
}

void CPDataViewer::CopyLines(CPDataItemArray& out) const
{
    out.RemoveAllItems();
    const uint32_t n = fLines.GetCount();
    for (uint32_t i = 1; i <= n; ++i)
        out.AddItem(GetIndexAtLine(i));
}

// The given order isn't kept, as the lines are sorted by the current sort order; which items are
// shown is all that the caller decides.
void CPDataViewer::SetLines(const CPDataItemArray& indexes)
{
    {
        CPStackArrayLoad batch(fLines);
        fLines.RemoveAllItems();
        const uint32_t n = indexes.GetCount();
        for (uint32_t i = 1; i <= n; ++i) {
            uint32_t index = 0;
            indexes.GetItem(i, index);
            fLines.AddItem(index);
        }
        SortLines();
    }
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerLinesLoaded, nullptr);
}

uint32_t CPDataViewer::GetIndexAtLine(uint32_t line) const
{
    uint32_t index = 0;
    fLines.GetItem(line, index);
    return index;
}

// A search from the first line on, since the lines are in sort order and not in index order. If
// the item isn't shown, line is left untouched.
bool CPDataViewer::GetLineOfIndex(uint32_t index, uint32_t& line) const
{
    const uint32_t n = fLines.GetCount();
    for (uint32_t i = 1; i <= n; ++i)
        if (GetIndexAtLine(i) == index) {
            line = i;
            return true;
        }
    return false;
}

unsigned long long CPDataViewer::GetIdAtIndex(uint32_t index) const
{
    return fProvider ? fProvider->GetIdAt(int32_t(index)) : 0;
}

uint32_t CPDataViewer::GetIndexOfId(unsigned long long id) const
{
    return fProvider ? uint32_t(fProvider->GetIndexOfId(uint32_t(id))) : 0;
}

// Ids outlast a change that shifts the indexes, so commands on several items turn the selection
// into ids first. Entry i of the result belongs to entry i of the input.
void CPDataViewer::IdsOfIndexes(const CPDataItemArray& indexes, CPDataIdArray& ids) const
{
    ids.RemoveAllItems();
    const uint32_t n = indexes.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t index = 0;
        indexes.GetItem(i, index);
        ids.AddItem(GetIdAtIndex(index));
    }
}

void CPDataViewer::IndexesOfIds(const CPDataIdArray& ids, CPDataItemArray& indexes) const
{
    indexes.RemoveAllItems();
    const uint32_t n = ids.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        indexes.AddItem(GetIndexOfId(id));
    }
}

// ---- Font

void CPDataViewer::SetFontId(uint16_t font)
{
    fFontId = font;
    Str255 name = {0};
    CPGetFontName(font, name);
    fHeader->SetFont(name, fHeader->GetFontSize(11));
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerFontChanged, nullptr);
}

void CPDataViewer::SetFontName(ConstStringPtr name)
{
    fFontId = CPGetFontIdByName(name);
    fHeader->SetFont(name, fHeader->GetFontSize(11));
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerFontChanged, nullptr);
}

void CPDataViewer::SetFontSize(uint16_t size)
{
    fFontSize = size;
    Str255 name = {0};
    CPGetFontName(uint16_t(fHeader->GetFontId(int16_t(CPGetFontIdByName(CPPString("Lucida Grande"))))), name);
    fHeader->SetFont(name, size);
    // The rows follow the text: size 11 gives rows 16 high.
    if (fListView)
        fListView->SetLineHeight(int16_t(size + 5));
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerFontChanged, nullptr);
}

// ---- Search and sort

void CPDataViewer::FindText(ConstStringPtr pattern)
{
    if (!fProvider)
        return;
    // Keeps the items with a cell that begins with the pattern, in whichever column: "Car" finds
    // "Car loan" but not "My Car". It goes through the provider's items and not the lines shown,
    // so a second search doesn't narrow the first. An empty pattern matches the first cell it
    // meets and so keeps the items.
    HeldItems held(fProvider);
    CPDataItemArray kept;
    const int32_t n = fProvider->CountItems();
    const int16_t columns = fProvider->CountColumns();
    const uint8_t length = pattern[0];
    for (int32_t index = 1; index <= n; ++index) {
        fProvider->PrepareItem(index);
        for (int16_t id = 1; id <= columns; ++id) {
            Str255 text = {0};
            fProvider->GetCellText(index, id, text);
            if (text[0] < length)
                continue;
            // The beginning of the text, as long as the pattern.
            text[0] = length;
            if (CPEqualPStrings(text, pattern, false)) {
                kept.AddItem(uint32_t(index));
                // One matching cell is enough; going on would add the item again for another.
                break;
            }
        }
    }
    SetLines(kept);
}

void CPDataViewer::SetSortOrder(CPListHeaderColumnID column, bool ascending, CPListHeaderColumnID column2,
                                bool ascending2)
{
    // The selection is held as item indexes across the sort, because the same line may show
    // another item afterwards.
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    fSortColumn = column;
    fAscending = ascending;
    fSortColumn2 = column2;
    fAscending2 = ascending2;
    SortLines();
    SelectIndexes(selected);
    uint16_t primary = uint16_t(column);
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerSortChanged, &primary);
}

void CPDataViewer::GetSortOrder(CPListHeaderColumnID& column, bool& ascending, CPListHeaderColumnID& column2,
                                bool& ascending2) const
{
    column = fSortColumn;
    ascending = fAscending;
    column2 = fSortColumn2;
    ascending2 = fAscending2;
}

// Negative, zero or positive as a sorts before, with or after b. The first sort column comes with
// typed set and is compared by its field type, the second without and is compared as text; typed
// also tells the two sets of held texts apart when both columns are the same. Where no texts are
// held, the provider is read, so it mustn't be null.
int64_t CPDataViewer::CompareTexts(uint32_t a, uint32_t b, CPListHeaderColumnID column, bool typed)
{
    Str255 textA = {0}, textB = {0};
    const std::vector<std::string>& cached = column == fSortColumn && typed ? fPrimaryTexts : fSecondaryTexts;
    if (a < cached.size() && b < cached.size()) {
        CPSetPString(textA, cached[a]);
        CPSetPString(textB, cached[b]);
    } else {
        fProvider->PrepareItem(int32_t(a));
        fProvider->GetCellText(int32_t(a), column, textA);
        fProvider->PrepareItem(int32_t(b));
        fProvider->GetCellText(int32_t(b), column, textB);
    }
    int64_t d = 0;
    if (typed && fStructure) {
        OSType code = 0, type = 0;
        int32_t offset = 0, size = 0;
        fStructure->GetFieldInfo(column, code, type, offset, size);
        switch (type) {
        case kCPFieldBool:
            d = int64_t(BoolValue(textA)) - int64_t(BoolValue(textB));
            break;
        case kCPFieldChar:
        case kCPFieldCode:
            // Unsigned 32-bit codes: their difference needs the full width.
            d = int64_t(CodeValue(textA)) - int64_t(CodeValue(textB));
            break;
        case kCPFieldDate: {
            CPDate dateA{}, dateB{};
            // If one of the two can't be read as a date, d stays 0 and the texts decide.
            if (CPPStringToDate(textA, dateA, false) && CPPStringToDate(textB, dateB, false))
                d = CPCompareDays(dateA, dateB);
            break;
        }
        case kCPFieldLink:
        case kCPFieldLong:
        case kCPFieldRsid:
        case kCPFieldShrt:
            d = int64_t(CPPStringToInt(textA)) - int64_t(CPPStringToInt(textB));
            break;
        case kCPFieldNum: {
            double numberA = 0, numberB = 0;
            if (CPPStringToNumber(textA, numberA) && CPPStringToNumber(textB, numberB))
                d = numberA < numberB ? -1 : numberA > numberB ? 1 : 0;
            break;
        }
        default:
            break;
        }
    }
    // Equal values may still differ as texts: 7 and 007 in a number field are put in order here.
    // The second sort column therefore counts only where the texts of the first are equal too.
    if (d == 0)
        d = CPComparePStrings(textA, textB);
    return d;
}

int64_t CPDataViewer::CompareIndexes(uint32_t a, uint32_t b)
{
    // The item indexes settle what the columns leave equal, so with a provider two different items
    // don't compare as equal and the order is the same after each sort. For a = 3 and b = 7 it is
    // -4, which puts item 3 first, or last when descending.
    const int64_t order = int64_t(a) - int64_t(b);
    // The provider's own order, by no column or by its hand-kept one: the
    // "Tri" texts would put 1000 before 999.
    if (fSortColumn == 0 || (fSortColumn == kCPDataSortColumn && fProvider && fProvider->HasSortColumn()))
        return fAscending ? order : -order;
    if (fProvider) {
        const int64_t d = CompareTexts(a, b, fSortColumn, true);
        if (d != 0)
            return fAscending ? d : -d;
    }
    if (fSortColumn2 == 0)
        return fAscending2 ? order : -order;
    if (!fProvider)
        return 0;
    const int64_t d = CompareTexts(a, b, fSortColumn2, false);
    if (d != 0)
        return fAscending2 ? d : -d;
    // Reached when both columns are equal; the direction of neither applies here.
    return order;
}

// ---- Selection

void CPDataViewer::GetSelectedIndexes(CPDataItemArray& out) const
{
    out.RemoveAllItems();
    if (!fListView)
        return;
    // The list's lines count from 0 and fLines from 1, hence the line + 1. ++line resumes the
    // search after the line just found. The bounds are checked because the list can have more rows
    // than lines are loaded.
    int32_t line = 0;
    for (bool more = fListView->FirstSelectedLine(line); more; more = fListView->NextSelectedLine(++line))
        if (line >= 0 && uint32_t(line) < fLines.GetCount())
            out.AddItem(GetIndexAtLine(uint32_t(line + 1)));
}

void CPDataViewer::SelectIndexes(const CPDataItemArray& indexes)
{
    if (!fListView)
        return;
    // Replaces the selection. Indexes without a line, such as items a search has left out, are
    // passed over.
    fListView->SelectAllLines(false);
    const uint32_t n = indexes.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t index = 0, line = 0;
        indexes.GetItem(i, index);
        if (GetLineOfIndex(index, line))
            fListView->SelectLine(int32_t(line - 1), true);
    }
}

bool CPDataViewer::HasSelectedLine() const
{
    int32_t line = 0;
    return fListView && fListView->FirstSelectedLine(line);
}

void CPDataViewer::Refresh()
{
    if (fBottomView)
        fBottomView->Invalidate();
    BroadcastMessage(kCPCommandsChanged, 1, nullptr);
}

// Opens a load on fLines that stays open over the messages that follow, until EndChanges closes
// it; the two have to come in pairs.
void CPDataViewer::BeginChanges() { fLines.BeginLoad(); }

void CPDataViewer::EndChanges()
{
    // Reloaded while the load from BeginChanges is still open, so the batch in LoadLines lies
    // within it. The reload also brings back items a search had left out.
    LoadLines();
    fLines.EndLoad();
}

// ---- Items

int32_t CPDataViewer::NewItem() { return fProvider ? fProvider->AddItem() : 0; }

// Runs op on the ids in order and answers what the first one gave, not whether all succeeded: if
// the second of three fails, stopOnFalse skips the third and the result is still true. An empty
// list gives false. With batch, each op has its own load on fLines, closed before the next starts.
template <class Op> bool CPDataViewer::ForEachId(const CPDataIdArray& ids, bool batch, bool stopOnFalse, Op op)
{
    const uint32_t n = ids.GetCount();
    if (n == 0)
        return false;
    bool first = true;
    for (uint32_t i = 1; i <= n; ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        bool done;
        if (batch) {
            CPStackArrayLoad load(fLines);
            done = op(id);
        } else {
            done = op(id);
        }
        if (i == 1)
            first = done;
        if (!done && stopOnFalse)
            break;
    }
    return first;
}

bool CPDataViewer::EditSelectedItems()
{
    CPDataItemArray indexes;
    GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    IdsOfIndexes(indexes, ids);
    return EditItemsWithIds(ids);
}

bool CPDataViewer::EditItemsWithIds(const CPDataIdArray& ids)
{
    return ForEachId(ids, false, true, [this](unsigned long long id) { return EditItemWithId(id); });
}

bool CPDataViewer::EditItemWithId(unsigned long long id)
{
    // The index is looked up at the moment of use, since an item added or deleted before may have
    // moved this one.
    return fProvider && fProvider->EditItem(int32_t(GetIndexOfId(id)));
}

bool CPDataViewer::DuplicateSelectedItems()
{
    CPDataItemArray indexes;
    GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    IdsOfIndexes(indexes, ids);
    return DuplicateItemsWithIds(ids);
}

bool CPDataViewer::DuplicateItemsWithIds(const CPDataIdArray& ids)
{
    return ForEachId(ids, true, true, [this](unsigned long long id) { return DuplicateItemWithId(id); });
}

bool CPDataViewer::DuplicateItemWithId(unsigned long long id)
{
    return fProvider && fProvider->DuplicateItem(int32_t(GetIndexOfId(id)));
}

bool CPDataViewer::RenameSelectedItems()
{
    CPDataItemArray indexes;
    GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    IdsOfIndexes(indexes, ids);
    return RenameItemsWithIds(ids);
}

bool CPDataViewer::RenameItemsWithIds(const CPDataIdArray& ids)
{
    return ForEachId(ids, true, true, [this](unsigned long long id) { return RenameItemWithId(id); });
}

bool CPDataViewer::RenameItemWithId(unsigned long long id)
{
    return fProvider && fProvider->RenameItem(int32_t(GetIndexOfId(id)), nullptr);
}

bool CPDataViewer::DeleteSelectedItems()
{
    CPDataItemArray indexes;
    GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    IdsOfIndexes(indexes, ids);
    return DeleteItemsWithIds(ids);
}

bool CPDataViewer::DeleteItemsWithIds(const CPDataIdArray& ids)
{
    if (ids.GetCount() == 0)
        return false;
    // One failure doesn't stop the rest, and the answer is true for a non-empty list. Going by ids
    // matters here: once item 2 is deleted, the former item 5 is item 4.
    ForEachId(ids, true, false, [this](unsigned long long id) {
        DeleteItemWithId(id);
        return true;
    });
    return true;
}

void CPDataViewer::DeleteItemWithId(unsigned long long id)
{
    if (fProvider)
        fProvider->DeleteItem(int32_t(GetIndexOfId(id)));
}

namespace {

// Travels through ForEach as its context: the item index that came or went, and which of the two
// it was.
struct Shift {
    uint32_t index;
    bool added;
};

// In place and without a message: the lines show the same items.
void ShiftLines(void* item, uint32_t, void* context, bool&)
{
    const Shift& s = *static_cast<Shift*>(context);
    uint32_t value;
    // The array hands out untyped storage, so the value is copied out and back rather than read
    // through a cast pointer.
    std::memcpy(&value, item, sizeof value);
    // Adding item 3 turns 1, 2, 3, 4 into 1, 2, 4, 5 and leaves 3 free for the new one. Deleting
    // item 3 turns 1, 2, 4 into 1, 2, 3; a value equal to the deleted index stays, so the caller
    // takes it out itself.
    if (s.added ? value >= s.index : value > s.index)
        value = s.added ? value + 1 : value - 1;
    std::memcpy(item, &value, sizeof value);
}

} // namespace

void CPDataViewer::Renumber(CPArray& values, uint32_t index, bool added)
{
    Shift shift{index, added};
    values.ForEach(&shift, &ShiftLines);
}

void CPDataViewer::ItemAdded(int32_t index)
{
    // The selection is read before the lines change, and the lines are renumbered before the
    // insertion: CompareThunk asks the provider by index, and the provider already counts the new
    // item.
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    Renumber(fLines, uint32_t(index), true);
    const uint32_t line = fLines.InsertSorted(uint32_t(index), this, &CompareThunk);
    // Set by DoCommand for as long as a command runs. An item the user has just made becomes the
    // selection; one that comes by another way leaves the selection on the items it was on.
    if (fCurrentCommand == kCPDataNew) {
        if (fListView)
            fListView->SelectOneLine(int32_t(line - 1));
        return;
    }
    Renumber(selected, uint32_t(index), true);
    SelectIndexes(selected);
}

void CPDataViewer::ItemDeleted(int32_t index)
{
    // The selection is read while lines and indexes still match; then the item's own line goes,
    // and after that the higher indexes move down.
    CPStackArrayLoad batch(fLines);
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    uint32_t line = 0;
    if (GetLineOfIndex(uint32_t(index), line))
        fLines.RemoveItemAt(line);
    // A deleted item not shown still renumbers the lines above it, so that
    // each line names an existing item.
    Renumber(fLines, uint32_t(index), false);
    if (fCurrentCommand == kCPDataDelete) {
        if (fListView)
            fListView->SelectAllLines(false);
        return;
    }
    CPDataItemArray kept;
    const uint32_t n = selected.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t v = 0;
        selected.GetItem(i, v);
        // With items 2, 3 and 5 selected, deleting item 3 leaves 2 and 4, the latter being the
        // former 5.
        if (v != uint32_t(index))
            kept.AddItem(v > uint32_t(index) ? v - 1 : v);
    }
    SelectIndexes(kept);
}

void CPDataViewer::ItemChanged(int32_t index)
{
    // The list is redrawn but not sorted, so an item whose sort text changed keeps its line until
    // the next sort.
    uint32_t line = 0;
    if (fListView && GetLineOfIndex(uint32_t(index), line))
        fListView->Refresh();
}

void CPDataViewer::RedrawList()
{
    if (fListView)
        fListView->Invalidate();
}

// ---- Lines seen by the list view

bool CPDataViewer::IndexAtShownLine(int32_t line, int32_t& index) const
{
    // The list may ask for its rows before the lines are loaded (its count
    // is the provider's from AttachProvider on): those rows show nothing.
    if (!fProvider || line < 1 || uint32_t(line) > fLines.GetCount())
        return false;
    // Here line counts from 1. A true answer also means that there is a provider, which the
    // methods below rely on; on false they leave their arguments as they were.
    index = int32_t(GetIndexAtLine(uint32_t(line)));
    return true;
}

void CPDataViewer::PrepareLine(int32_t line)
{
    int32_t index = 0;
    if (IndexAtShownLine(line, index))
        fProvider->PrepareItem(index);
}

void CPDataViewer::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    int32_t index = 0;
    if (IndexAtShownLine(line, index))
        fProvider->GetCellText(index, column, text);
}

void CPDataViewer::PrepareLineDrawing(CPGraphicEnv& env, int32_t line)
{
    int32_t index = 0;
    if (IndexAtShownLine(line, index))
        fProvider->PrepareItemDrawing(env, index);
}

bool CPDataViewer::ClickLine(int32_t line, Point where, bool doubleClick, uint16_t modifiers)
{
    int32_t index = 0;
    return IndexAtShownLine(line, index) && fProvider->ClickItem(index, where, doubleClick, modifiers);
}

bool CPDataViewer::ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                             uint16_t modifiers)
{
    int32_t index = 0;
    return IndexAtShownLine(line, index) && fProvider->ClickCell(index, column, where, doubleClick, modifiers);
}

bool CPDataViewer::ContextClickLine(int32_t line, Point where)
{
    int32_t index = 0;
    return IndexAtShownLine(line, index) && fProvider->ContextClickItem(index, where);
}

bool CPDataViewer::ContextClickCell(int32_t line, CPListHeaderColumnID column, Point where)
{
    int32_t index = 0;
    return IndexAtShownLine(line, index) && fProvider->ContextClickCell(index, column, where);
}

bool CPDataViewer::HandleKey(int16_t key)
{
    switch (key) {
    case 3:
    case 13:
        // Sent as commands rather than done directly, because the question before a deletion is
        // asked in DoCommand and not in DeleteSelectedItems.
        ProcessCommand(kCPDataEdit);
        return true;
    case 8:
        ProcessCommand(kCPDataDelete);
        return true;
    default:
        return false;
    }
}

// ---- Commands

bool CPDataViewer::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Without a provider the base class answers for these commands too. Otherwise most of them
    // need the provider's consent, and those that work on chosen items need a selected line as
    // well.
    if (!fProvider)
        return CPPrintableWindowOwner::GetCommandStatus(command, enabled, marked);
    switch (command) {
    case kCPDataCopy: enabled = HasSelectedLine() && fProvider->CanCopy(); return true;
    // With nothing copied, pasting would show nothing.
    case kCPDataPaste: enabled = fProvider->CanPaste() && CPHasClipboardData(kCPTextDataType); return true;
    case kCPDataClear: enabled = false; return true;
    case kCPDataImport: enabled = fProvider->CanImport(); return true;
    case kCPDataExport: enabled = HasSelectedLine() && fProvider->CanExport(); return true;
    case kCPDataSelectAll: enabled = true; return true;
    case kCPDataDeselectAll: enabled = HasSelectedLine(); return true;
    case kCPDataNew: enabled = fProvider->CanAddItem(); return true;
    case kCPDataEdit: enabled = HasSelectedLine() && fProvider->CanEditItems(); return true;
    case kCPDataDelete: enabled = HasSelectedLine() && fProvider->CanDeleteItems(); return true;
    case kCPDataDuplicate: enabled = HasSelectedLine() && fProvider->CanDuplicateItems(); return true;
    case kCPDataRename: enabled = HasSelectedLine() && fProvider->CanRenameItems(); return true;
    case kCPDataSortAlphabetically: enabled = fProvider->CanSortItems(); return true;
    // Enabled while a search hides items; compared in 64 bits because one count is unsigned and
    // the other signed.
    case kCPDataShowAll: enabled = int64_t(fLines.GetCount()) < int64_t(fProvider->CountItems()); return true;
    default: return CPPrintableWindowOwner::GetCommandStatus(command, enabled, marked);
    }
}

bool CPDataViewer::DoCommand(CPCommandID command)
{
    if (!fProvider)
        return CPPrintableWindowOwner::DoCommand(command);
    // Keeps the command in fCurrentCommand while it runs. The provider's messages may arrive
    // during that time, and ItemAdded and ItemDeleted choose the selection by it.
    CPStackCurrentCommand current(fCurrentCommand, command);
    CPDataItemArray selected;
    switch (command) {
    case kCPDataCopy:
        GetSelectedIndexes(selected);
        fProvider->Copy(selected);
        return true;
    case kCPDataPaste:
        fProvider->Paste();
        return true;
    case kCPDataClear:
        return true;
    case kCPDataImport:
        fProvider->Import();
        return true;
    case kCPDataExport:
        GetSelectedIndexes(selected);
        fProvider->Export(selected);
        return true;
    case kCPDataSelectAll:
        if (fListView)
            fListView->SelectAllLines(true);
        return true;
    case kCPDataDeselectAll:
        if (fListView)
            fListView->SelectAllLines(false);
        return true;
    case kCPDataNew:
        NewItem();
        return true;
    case kCPDataEdit:
        EditSelectedItems();
        return true;
    case kCPDataDelete:
        if (HasSelectedLine() && CPAskOkCancelFromList(270, 7))
            DeleteSelectedItems();
        return true;
    case kCPDataDuplicate:
        DuplicateSelectedItems();
        return true;
    case kCPDataRename:
        RenameSelectedItems();
        return true;
    case kCPDataSortAlphabetically:
        if (CPAskOkCancelFromList(273, 6)) {
            // The viewer changes to the provider's own order first, so that the message about the
            // sorted items finds fSortColumn set and redraws the list.
            SetSortOrder(kCPDataSortColumn, true, 0, true);
            fProvider->SortItems();
        }
        return true;
    case kCPDataShowAll:
        LoadLines();
        return true;
    default:
        return CPPrintableWindowOwner::DoCommand(command);
    }
}

// ---- Messages

void CPDataViewer::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // A message from a provider other than the attached one is ignored, as its indexes would mean
    // other items here.
    if (!fProvider || code != kCPDataProviderMessage || broadcaster != static_cast<CPBroadcaster*>(fProvider))
        return;
    switch (subCode) {
    case kCPDataItemsReplaced:
        // Reloaded at once: emptied alone, the lines would show nothing
        // while the provider holds items.
        LoadLines();
        break;
    case kCPDataBeginChanges:
        BeginChanges();
        break;
    case kCPDataEndChanges:
        EndChanges();
        break;
    case kCPDataItemAdded:
        // For the three messages about a single item, data points to its index as an int32_t.
        ItemAdded(*static_cast<int32_t*>(data));
        break;
    case kCPDataItemChanged:
        ItemChanged(*static_cast<int32_t*>(data));
        break;
    case kCPDataItemDeleted:
        ItemDeleted(*static_cast<int32_t*>(data));
        break;
    case kCPDataOrderChanged:
    case kCPDataItemMoved:
    case kCPDataItemsSorted:
        // In the provider's own order the lines hold the same indexes as before and the items
        // behind them have changed places, so a redraw is enough.
        if (fSortColumn == 0 || fSortColumn == kCPDataSortColumn)
            RedrawList();
        break;
    default:
        break;
    }
}

// ---- Printing

void CPDataViewer::LayoutPage(const Rect&, CPDataViewerPageLayout& layout)
{
    const int16_t titles = fListView ? fListView->GetHeaderHeight() : 0;
    layout.titleTop = int16_t(layout.headerBand.bottom + 5);
    layout.titleBottom = int16_t(layout.titleTop + titles);
    // Printed lines are a tenth higher than on screen, rounded down: 16 becomes 17. The least
    // height of 5 also keeps the division below from dividing by zero when there is no list.
    int16_t h = fListView ? int16_t(fListView->GetLineHeight() * 110 / 100) : 0;
    if (h <= 4)
        h = 5;
    layout.lineHeight = h;
    layout.bodyTop = int16_t(layout.titleBottom - 1);
    layout.bodyBottom = int16_t(layout.footerBand.top + 1);
    layout.linesPerPage = int16_t((layout.bodyBottom - layout.bodyTop - titles) / h);
}

void CPDataViewer::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& flag)
{
    const int32_t n = fListView ? fListView->CountLines() : 0;
    CPDataViewerPageLayout layout(pageRect);
    LayoutPage(pageRect, layout);
    // A page too small for one line still holds one.
    const int32_t perPage = std::max<int32_t>(layout.linesPerPage, 1);
    // Cuts the lines into pages and keeps each page's first and last line for DrawPage: 100 lines
    // at 40 a page give 1 to 40, 41 to 80 and 81 to 100. With no lines there are no pages.
    fPageInfos.RemoveAllItems();
    for (int32_t first = 1; first <= n; first += perPage) {
        const int32_t last = std::min(first + perPage - 1, n);
        fPageInfos.AddItem(CPDataViewerPageInfos{uint16_t(first), uint16_t(last), layout.lineHeight});
    }
    across = 1;
    down = int16_t(fPageInfos.GetCount());
    flag = false;
}

void CPDataViewer::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    // Without a page record the first page is drawn. A number GetPageCount has stored no range for
    // draws nothing.
    const int16_t p = page ? page->number : 1;
    if (!env || p < 1 || uint32_t(p) > fPageInfos.GetCount())
        return;
    CPDataViewerPageInfos infos;
    fPageInfos.GetItem(uint32_t(p), infos);
    if (fListView)
        fListView->SetPrintPage(infos);
    // Worked out again from pageRect, which has to be the rectangle GetPageCount was given, or the
    // stored line ranges won't fit the page.
    CPDataViewerPageLayout layout(pageRect);
    LayoutPage(pageRect, layout);
    DrawPageHeader(doc, page, *env, layout.headerBand);
    DrawPageFooter(doc, page, *env, layout.footerBand);
    PrintPageBody(doc, page, *env, pageRect, p, layout);
}

void CPDataViewer::PrintPageBody(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv& env, const Rect& pageRect,
                                 int16_t pageNumber, const CPDataViewerPageLayout& layout)
{
    if (pageNumber < 1 || uint32_t(pageNumber) > fPageInfos.GetCount() || !fListView)
        return;
    CPDataViewerPageInfos infos;
    fPageInfos.GetItem(uint32_t(pageNumber), infos);
    fListView->SetPrintPage(infos);
    // Without a header view the lines move up into the space kept for the titles.
    int16_t start = layout.titleTop;
    if (fHeaderView) {
        fHeaderView->Print(doc, page, &env, Rect{layout.titleTop, pageRect.left, layout.titleBottom, pageRect.right});
        start = layout.bodyTop;
    }
    // Set once more after the header view has printed, so that the list prints this page's lines
    // whatever happened in between.
    fListView->SetPrintPage(infos);
    fListView->Print(doc, page, &env, Rect{start, pageRect.left, layout.bodyBottom, pageRect.right});
}
