// The generic presenter of a data provider's items: the lines it shows (each
// the 1-based index of an item), their sort by one or two columns, a text
// search, the provider's 'DATP' messages, the list commands of its window,
// and the pagination and printing of the lines. The views register
// themselves with the viewer; the viewer owns its column header only.
//
// Invariant: every line holds an item index between 1 and the provider's
// CountItems, and no index occurs twice; after LoadLines every one occurs.
#pragma once

#include "core/CPBroadcastArray.h"
#include "core/CPBroadcaster.h"
#include "ui/CPPrintableWindowOwner.h"
#include "ui/dataviewer/CPDataViewerDataProvider.h"

#include <memory>
#include <string>
#include <vector>

class CPDataStructure;
class CPDataViewerBottomView;
class CPDataViewerDisplayView;
class CPDataViewerHeader;
class CPDataViewerHeaderView;
class CPDataViewerListView;
class CPDataViewerTopView;

constexpr OSType kCPDataViewerMessage = CPFourCC("DATV");
enum : int32_t {
    kCPDataViewerLinesLoaded = 1,
    kCPDataViewerFontChanged = 2,
    kCPDataViewerSortChanged = 3, // data: the new primary column, unsigned 16-bit
};

// The commands a viewer answers.
enum : CPCommandID {
    kCPDataCopy = 13,
    kCPDataPaste = 14,
    kCPDataClear = 15,
    kCPDataImport = 500,
    kCPDataExport = 501,
    kCPDataSelectAll = 601,
    kCPDataDeselectAll = 602,
    kCPDataNew = 950,
    kCPDataEdit = 951,
    kCPDataDelete = 952,
    kCPDataDuplicate = 953,
    kCPDataRename = 954,
    kCPDataSortAlphabetically = 955,
    kCPDataShowAll = 958,
};

// One printed page.
struct CPDataViewerPageInfos {
    uint16_t firstLine = 0; // 1-based
    uint16_t lastLine = 0;  // inclusive
    int16_t lineHeight = 0;
};

// The geometry of one page, in page coordinates.
struct CPDataViewerPageLayout {
    explicit CPDataViewerPageLayout(const Rect& page);

    Rect headerBand;
    int16_t titleTop;
    int16_t titleBottom;
    int16_t bodyTop;
    int16_t bodyBottom;
    int16_t lineHeight;
    int16_t linesPerPage;
    Rect footerBand;
};

class CPDataViewer : public CPPrintableWindowOwner, public CPBroadcaster, public CPListener {
public:
    CPDataViewer();
    ~CPDataViewer() override;

    // ---- Printing and commands.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& flag) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override { return HandleKey(event.charCode); }

    // window: the window the viewer is embedded in, null for its own.
    virtual void Open(CPWindow* window);
    virtual void AttachProvider(CPDataViewerDataProvider* provider, bool owns);
    virtual void SetDataStructure(CPDataStructure* structure, bool owns);
    virtual void LoadSettings() {}
    virtual void SaveSettings() {}
    virtual bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info);
    virtual void CopyLines(CPDataItemArray& out) const;
    virtual void SetLines(const CPDataItemArray& indexes);
    virtual void FindText(ConstStringPtr pattern);
    virtual void SetSortOrder(CPListHeaderColumnID column, bool ascending, CPListHeaderColumnID column2,
                              bool ascending2);
    virtual void GetSortOrder(CPListHeaderColumnID& column, bool& ascending, CPListHeaderColumnID& column2,
                              bool& ascending2) const;
    virtual void GetSelectedIndexes(CPDataItemArray& out) const;
    virtual void SelectIndexes(const CPDataItemArray& indexes);
    // The selection changed: the bottom view and the command owners follow.
    virtual void Refresh();
    virtual void BeginChanges();
    virtual void EndChanges();
    virtual int32_t NewItem();
    virtual bool EditSelectedItems();
    virtual bool EditItemsWithIds(const CPDataIdArray& ids);
    virtual bool EditItemWithId(unsigned long long id);
    virtual bool DuplicateSelectedItems();
    virtual bool DuplicateItemsWithIds(const CPDataIdArray& ids);
    virtual bool DuplicateItemWithId(unsigned long long id);
    virtual bool RenameSelectedItems();
    virtual bool RenameItemsWithIds(const CPDataIdArray& ids);
    virtual bool RenameItemWithId(unsigned long long id);
    virtual bool DeleteSelectedItems();
    virtual bool DeleteItemsWithIds(const CPDataIdArray& ids);
    virtual void DeleteItemWithId(unsigned long long id);
    virtual void ItemAdded(int32_t index);
    virtual void ItemDeleted(int32_t index);
    virtual void ItemChanged(int32_t index);
    virtual void RedrawList();
    virtual void PrepareLine(int32_t line);
    virtual void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text);
    virtual void PrepareLineDrawing(CPGraphicEnv& env, int32_t line);
    virtual bool ClickLine(int32_t line, Point where, bool doubleClick, uint16_t modifiers);
    virtual bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                           uint16_t modifiers);
    virtual bool ContextClickLine(int32_t line, Point where);
    virtual bool ContextClickCell(int32_t line, CPListHeaderColumnID column, Point where);
    // Enter and Return edit, Backspace deletes.
    virtual bool HandleKey(int16_t key);
    // Only the sign counts: negative puts a first.
    virtual int64_t CompareIndexes(uint32_t a, uint32_t b);
    virtual void LayoutPage(const Rect& pageRect, CPDataViewerPageLayout& layout);
    virtual void DrawPageHeader(CPPrintDoc*, CPPrintPage*, CPGraphicEnv&, const Rect& /*band*/) {}
    virtual void DrawPageFooter(CPPrintDoc*, CPPrintPage*, CPGraphicEnv&, const Rect& /*band*/) {}
    virtual void PrintPageBody(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv& env, const Rect& pageRect,
                               int16_t pageNumber, const CPDataViewerPageLayout& layout);
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    CPDataViewerDataProvider* GetDataProvider() const { return fProvider; }
    CPDataStructure* GetDataStructure() const { return fStructure; }
    CPDataViewerHeader& GetHeader() const { return *fHeader; }
    void LoadLines();
    uint32_t CountLinesLoaded() const { return fLines.GetCount(); }
    // Raises the array's range error outside the lines.
    uint32_t GetIndexAtLine(uint32_t line) const;
    bool GetLineOfIndex(uint32_t index, uint32_t& line) const;
    unsigned long long GetIdAtIndex(uint32_t index) const;
    uint32_t GetIndexOfId(unsigned long long id) const;
    void IdsOfIndexes(const CPDataItemArray& indexes, CPDataIdArray& ids) const;
    void IndexesOfIds(const CPDataIdArray& ids, CPDataItemArray& indexes) const;
    uint16_t GetFontId() const { return fFontId; }
    uint16_t GetFontSize() const { return fFontSize; }
    void SetFontId(uint16_t font);
    void SetFontName(ConstStringPtr name);
    void SetFontSize(uint16_t size);
    CPBroadcastArray_T<uint32_t>& GetLines() { return fLines; }
    const CPArray_T<CPDataViewerPageInfos>& GetPageInfos() const { return fPageInfos; }
    CPCommandID GetCurrentCommand() const { return fCurrentCommand; }

    // ---- The views' registrations.
    CPDataViewerListView* GetListView() const { return fListView; }
    void SetListView(CPDataViewerListView* view) { fListView = view; }
    CPDataViewerBottomView* GetBottomView() const { return fBottomView; }
    void SetBottomView(CPDataViewerBottomView* view) { fBottomView = view; }
    CPDataViewerDisplayView* GetDisplayView() const { return fDisplayView; }
    void SetDisplayView(CPDataViewerDisplayView* view) { fDisplayView = view; }
    CPDataViewerTopView* GetTopView() const { return fTopView; }
    void SetTopView(CPDataViewerTopView* view) { fTopView = view; }
    CPDataViewerHeaderView* GetHeaderView() const { return fHeaderView; }
    void SetHeaderView(CPDataViewerHeaderView* view) { fHeaderView = view; }

private:
    // The item index of a line the lines hold; false for any other line.
    bool IndexAtShownLine(int32_t line, int32_t& index) const;
    static int32_t CompareThunk(const uint32_t& a, const uint32_t& b, uint32_t, void* context);
    int64_t CompareTexts(uint32_t a, uint32_t b, CPListHeaderColumnID column, bool typed);
    void SortLines();
    bool HasSelectedLine() const;
    // Adds delta to every line value above (or at, for an addition) index.
    static void Renumber(CPArray& values, uint32_t index, bool added);
    // Runs one-id operations in order; stopping at the first false when asked.
    template <class Op> bool ForEachId(const CPDataIdArray& ids, bool batch, bool stopOnFalse, Op op);

    CPArray_T<CPDataViewerPageInfos> fPageInfos;
    bool fOwnsWindow = true;
    std::unique_ptr<CPDataViewerHeader> fHeader;
    CPDataViewerTopView* fTopView = nullptr;
    CPDataViewerHeaderView* fHeaderView = nullptr;
    CPDataViewerDisplayView* fDisplayView = nullptr;
    CPDataViewerListView* fListView = nullptr;
    CPDataViewerBottomView* fBottomView = nullptr;
    CPDataViewerDataProvider* fProvider = nullptr;
    bool fOwnsProvider = false;
    CPDataStructure* fStructure = nullptr;
    bool fOwnsStructure = false;
    uint16_t fFontId = 0;
    uint16_t fFontSize = 12;
    CPBroadcastArray_T<uint32_t> fLines;
    CPCommandID fCurrentCommand = 0;
    CPListHeaderColumnID fSortColumn = 0;
    bool fAscending = true;
    CPListHeaderColumnID fSortColumn2 = 0;
    bool fAscending2 = true;
    // During a whole sort, each item's texts of the two sort columns, read
    // once (by item index; empty outside a sort).
    std::vector<std::string> fPrimaryTexts;
    std::vector<std::string> fSecondaryTexts;
};
