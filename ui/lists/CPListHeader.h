// The columns of a list: their order, widths and limits, visibility, title
// and cell styles, the sort order the list reports and the list's font.
//
// Invariants: the items are the columns in display order; the font item
// (id -1, never visible) lives among them. `wantedWidth` is what the list or
// the user asked for and fitting never changes it, so a list that grows back
// gets its columns back. A column that fitting leaves out because the list is
// too narrow is hidden for display only: its stored `visible` stays, and it
// returns at the next fit that has room. Positions are 1-based. Every change
// is announced with 'LSTH'; the platform controller, when set, rebuilds the
// table's columns on `ColumnsChanged` and reloads its rows on `Refresh`.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "core/CPPersistent.h"
#include "core/CPTypes.h"
#include "ui/CPGeometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CPGraphicEnv;
class CPListPeer;
class CPListView;
class CPPane;
class CPResourceSet;
struct CPDataFormat;

using CPListHeaderColumnID = int16_t;
using CPListHeaderStyle = uint16_t;

// A column as the documents store it, byte for byte (48 bytes).
struct CPListHeaderItem {
    CPListHeaderColumnID columnId = 0;
    bool visible = false;
    uint8_t pad1 = 0;
    uint16_t width = 0;
    uint16_t wantedWidth = 0;
    uint16_t min = 0;
    uint16_t max = 0;
    // Length byte and up to 32 characters, Mac Roman.
    unsigned char title[33] = {0};
    uint8_t pad2 = 0;
    CPListHeaderStyle style = 0;
};
static_assert(sizeof(CPListHeaderItem) == 48);
static_assert(offsetof(CPListHeaderItem, width) == 4 && offsetof(CPListHeaderItem, title) == 12 &&
              offsetof(CPListHeaderItem, style) == 46);

// Towards a format the title is converted first, then the numbers swapped;
// from a format the swap comes first.
void CPItemToFormat(CPListHeaderItem& item, const CPDataFormat* format);
void CPItemFromFormat(CPListHeaderItem& item, const CPDataFormat* format);

// Fields of the style.
enum : CPListHeaderStyle {
    kCPListAlignMask = 0x0003, // 0 left, 1 right, 2 centred, 3 no text
    kCPListTruncMask = 0x000C, // 0 end, 1 start, 2 end (second flag), 3 end with an ellipsis
    kCPListNoSortMask = 0x0030,
    kCPListImageMask = 0x00C0,
    kCPListImageTitle = 0x0040,
    kCPListResizeMask = 0x0F00, // 0 proportional, 0x0100 elastic, other fixed
    kCPListElastic = 0x0100,
    kCPListFixedPosMask = 0xF000,
};
inline int CPListAlignment(CPListHeaderStyle style) { return style & kCPListAlignMask; }
inline int CPListTruncation(CPListHeaderStyle style) { return (style & kCPListTruncMask) >> 2; }
class CPGraphicEnv;
// The text cut to the room as the style's truncation says, at its end or at its start; a cut text is marked
// with "…" where it was cut.
void CPTruncateListText(CPGraphicEnv& env, StringPtr text, int16_t room, CPListHeaderStyle style);
inline bool CPListHasImageTitle(CPListHeaderStyle style) { return (style & kCPListImageMask) == kCPListImageTitle; }

constexpr OSType kCPListHeaderMessage = CPFourCC("LSTH");
enum : int32_t {
    kCPListColumnAdded = 1,
    kCPListColumnWidth = 3,
    kCPListColumnMoved = 4,
    kCPListColumnShown = 5,
    kCPListColumnHidden = 6,
    kCPListColumnChanged = 7,
    kCPListColumnsChanged = 8,
    kCPListRefresh = 9,
};
constexpr CPListHeaderColumnID kCPListFontItemId = -1;

class CPListHeader : public CPPersistent, public CPBroadcaster {
public:
    CPListHeader();
    ~CPListHeader() override;

    // Persistent form: version 1, then the items array (count, size 48, items).
    // Version 2 or more raises the bare error 6 and changes nothing.
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;

    virtual CPListView* GetListView() const = 0;
    virtual uint32_t CountColumns() const { return fItems.GetCount(); }
    virtual void SetCompactTitles(bool on);
    virtual bool HasCompactTitles() const { return fCompactTitles; }
    virtual void Refresh();
    virtual void Reset();
    virtual void ColumnsChanged();
    // Sum of the widths of the shown items before the position.
    virtual int16_t GetColumnLeft(uint32_t position) const;
    // The position under x, CountColumns + 1 beyond the last shown column.
    virtual uint32_t ColumnAtX(int16_t x) const;
    virtual uint32_t CountVisibleColumns() const;
    // 1-based rank among the shown columns, 0 when not shown.
    virtual uint32_t GetVisiblePosition(CPListHeaderColumnID id) const;
    virtual void FitColumns(int16_t width);
    virtual void HideColumn(int16_t ignored, uint32_t position);
    virtual uint32_t AddColumn(CPListHeaderColumnID id, bool visible, uint16_t width, uint16_t min, uint16_t max,
                               ConstStringPtr title, CPListHeaderStyle style);
    virtual void InsertColumn(uint32_t position, CPListHeaderColumnID id, bool visible, uint16_t width, uint16_t min,
                              uint16_t max, ConstStringPtr title, CPListHeaderStyle style);
    virtual void MoveColumn(uint32_t from, uint32_t to);
    virtual void SetColumnWidth(uint32_t position, uint16_t width);
    // Keeps the order, visibility and widths of an existing column (clamped).
    virtual void DefineColumn(CPListHeaderColumnID id, bool forceVisible, bool visibleByDefault, uint16_t width,
                              uint16_t min, uint16_t max, ConstStringPtr title, CPListHeaderStyle style,
                              CPListHeaderColumnID beforeId);
    virtual bool GetColumn(uint32_t position, CPListHeaderItem& out) const;
    virtual bool GetColumnInfo(uint32_t position, CPListHeaderColumnID& id, bool& visible, uint16_t& width,
                               uint16_t& min, uint16_t& max, StringPtr title, CPListHeaderStyle& style) const;
    virtual bool GetColumnName(uint32_t position, CPListHeaderColumnID& id, bool& visible, StringPtr name) const;
    // visible here is whether the column is shown now (fitting included).
    virtual bool GetColumnSummary(uint32_t position, CPListHeaderColumnID& id, bool& visible, uint16_t& width,
                                  CPListHeaderStyle& style) const;
    virtual bool GetColumnTitle(uint32_t position, StringPtr title) const;
    virtual bool SetColumnTitle(uint32_t position, ConstStringPtr title);
    virtual bool SetColumnImage(uint32_t position, ConstStringPtr picture);
    virtual bool SetColumnVisible(uint32_t position, bool visible);
    virtual bool IsColumnVisible(uint32_t position) const;
    virtual bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text);
    virtual void SortBy(CPListHeaderColumnID id, bool ascending);
    virtual bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                             bool& secondaryAscending) const;
    virtual bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                              bool secondaryAscending);
    virtual void ClickColumn(CPListHeaderColumnID id);
    virtual int32_t ColumnClicked(CPPane* pane, CPGraphicEnv& env, uint32_t position, Point where);
    virtual bool ColumnContextMenu(CPPane* pane, CPGraphicEnv& env, uint32_t position, Point where);
    virtual void SetFont(ConstStringPtr name, uint16_t size);
    virtual int16_t GetFontId(int16_t defaultFont) const;
    virtual uint16_t GetFontSize(uint16_t defaultSize) const;
    // The font of the column titles when the list draws them in one of its own; false: the platform's.
    virtual bool GetTitleFont(int16_t& /*font*/, uint16_t& /*size*/) const { return false; }
    virtual CPListHeaderColumnID GetColumnId(uint32_t position) const;
    virtual uint32_t FindColumn(CPListHeaderColumnID id) const;
    virtual CPArray_T<CPListHeaderItem>& GetItems() { return fItems; }

    // The width of an average character of the list's font, as the platform measures it.
    void SetCharWidth(int16_t width) { fCharWidth = width > 0 ? width : 7; }
    int16_t GetCharWidth() const { return fCharWidth; }

    void SetPlatformController(CPListPeer* controller) { fController = controller; }
    CPListPeer* GetPlatformController() const { return fController; }
    int16_t GetFittedWidth() const { return fFittedWidth; }
    // The width the last fit was given, so that a fit for paper can be undone; 0 before any.
    int16_t GetFitWidth() const { return fFitWidth; }
    // Shown now: visible and not left out by the last fit.
    bool IsColumnShown(uint32_t position) const;
    const CPArray_T<CPListHeaderItem>& GetItems() const { return fItems; }

protected:
    // The least width a fit gives the column; its stored minimum here.
    virtual uint16_t FitMinimum(const CPListHeaderItem& item) const { return item.min; }
    // When the elastic columns would get less than their minimum, the column
    // a fit leaves out before it narrows the others (0: narrow them).
    virtual CPListHeaderColumnID ColumnToLeaveOut() const { return 0; }

    CPEncodableArray_T<CPListHeaderItem> fItems;

private:
    CPListHeaderItem At(uint32_t position) const;
    bool IsShown(const CPListHeaderItem& item) const;
    // False when it left a column out and must be run again.
    bool FitOnce(int16_t width);
    void Broadcast(int32_t subCode, uint32_t position);

    int16_t fFittedWidth = -1;
    int16_t fFitWidth = 0;
    int16_t fCharWidth = 7;
    bool fCompactTitles = true;
    CPListPeer* fController = nullptr;
    // Ids of the columns the last fit left out for lack of room.
    std::vector<CPListHeaderColumnID> fNarrowHidden;
};

// The compact form of a title when compact is on: the text inside square
// brackets (less its closing bracket), else the text before a parenthesis,
// trimmed; otherwise, or when compact is off, the whole title. Bytes in, bytes out.
std::string CPListColumnName(std::string_view title, bool compact);

// A column layout in a list-column set: a 2-byte count and the items. Reading
// also takes a record written without the count (only items), and leaves the
// items empty when the record does not exist.
bool CPReadListLayout(CPResourceSet& set, ResID id, CPArray& items);
void CPWriteListLayout(CPResourceSet& set, ResID id, ConstStringPtr name, CPArray& items);
