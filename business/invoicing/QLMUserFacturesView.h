// The list of quotes, delivery notes and invoices: one line a row of the
// module, under the module's header. Cells are texts or small pictures, in
// the colour the module's colour mode picks; double clicks, the context menu
// and keys become the module's commands. Lines drawn and read count from 1,
// rows clicked and selected from 0, as the platform list gives them.
#pragma once

#include "core/CPRGBColor.h"
#include "records/FactureHeaderRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <vector>

class CPMenu;
class QLMUserFactures;
class QLMUserPreferences;

class QLMUserFacturesView : public CPListWithHeaderView {
public:
    QLMUserFacturesView(QLMUserPreferences& group, QLMUserFactures& module, CPWindow* window,
                        CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                        int16_t height, uint64_t autoresize);
    ~QLMUserFacturesView() override;

    CPListHeader& GetHeader() const override;
    QLMUserFactures& GetModule() const { return fModule; }

    // The line's row and the header of its document; false outside the rows.
    bool LoadLine(int32_t line, FacturesDataItem& outItem, FactureHeader& outHeader) const;
    bool GetLineTotalTTC(int32_t line, double& outAmount) const;
    // A document line gives its totals, a group row zeros; each output may be null.
    bool GetLineTotals(int32_t line, double* outHT, double* outTVA, double* outTTC) const;
    void GetSelectedItems(CPArray_T<FacturesDataItem>& out) const;
    void SelectItems(const CPArray_T<FacturesDataItem>& items);

    void PrepareLine(int32_t line) override;
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    void ContextClickLine(int32_t row, Point where) override;
    // A dropped file goes to the module's import, which reads only text files.
    bool AcceptsDroppedFile(OSType) const override { return true; }
    bool DropFile(const CPFileSpec& file, OSType type) override;
    // Text dragged from elsewhere goes to the module's import; a drag of files is taken as files.
    bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item) override;
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override;
    // The dragged (selected) documents as tab/CR text under 'TEXT', one
    // record a document with every field, as "Copier" writes them; group rows
    // give none.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override;
    // The list's own lines dropped on it stay where they are.
    void MoveLines(const std::vector<int64_t>&, int32_t) override {}
    // Over the client of a document that has a note: the note's text, over
    // the line; anywhere else an empty tip over the whole list.
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;
    using CPListView::HandleKey;
    bool HandleKey(int16_t key, uint16_t modifiers) override;
    void SelectAllLines(bool state) override;
    void BroadcastCommandsChanged() override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The picture a cell shows (empty: none), by the line loaded last.
    static const char* CellPicture(const FactureHeader& h, CPListHeaderColumnID column);
    // The text colour the colour mode gives the document; black when it has none.
    CPRGBColor CellColour(const FactureHeader& h, uint8_t mode) const;
    // The context menu: its items' commands in order (0 for a separator).
    void BuildContextMenu(CPMenu& menu, std::vector<CPCommandID>& commands);
    // The item chosen (1-based), 0 for none; tests answer it.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    bool Load(int32_t line) const;

    QLMUserPreferences& fGroup;
    QLMUserFactures& fModule;
    // The line loaded last and its document's header.
    mutable int32_t fLoaded = -1;
    mutable FacturesDataItem fItem{};
    mutable FactureHeader fLine{};
    int16_t fDecimals = 2;
    bool fThousands = false;
};
