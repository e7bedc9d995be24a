// The views of a data viewer's lines: the list view, whose lines are the
// viewer's line array and whose every question goes to the viewer and its
// provider (it draws the "Tri" column itself), and the bottom view that
// counts the lines and the selected items. Each registers with its viewer.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPView.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/lists/CPListWithHeaderView.h"

class CPDataViewerListView : public CPListWithHeaderView {
public:
    CPDataViewerListView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                         int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPDataViewerListView() override;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Only in the provider's hand-kept order, ascending; elsewhere a beep.
    void MoveLine(int32_t from, int32_t to) override;
    int16_t GetLineHeight() const override;
    void BroadcastCommandsChanged() override;
    void PrepareLine(int32_t line) override;
    void DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited) override;
    // True lets the table select: the provider did not take the click.
    bool ClickLine(int32_t row, Point where, bool doubleClick, uint16_t modifiers) override;
    void ContextClickLine(int32_t row, Point where) override;
    int32_t FirstLineOfPage(int16_t page) override;
    int32_t LastLineOfPage(int16_t page, const Rect& rect, int32_t first) const override;
    // Enter and Return edit and leave the key to others; Backspace deletes.
    bool HandleKey(int16_t key, uint16_t modifiers) override;
    // What the list does not answer goes on to its viewer.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    CPListHeader& GetHeader() const override;
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
    bool ClickCell(int32_t row, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    void ContextClickCell(int32_t row, CPListHeaderColumnID column, Point where) override;
    void WriteLineText(int32_t line, CPTabCrStream& stream) override;

    CPDataViewerHeaderView* GetHeaderView() const { return fViewer.GetHeaderView(); }
    void SetPrintPage(const CPDataViewerPageInfos& infos);
    CPDataViewer& GetViewer() const { return fViewer; }

private:
    CPDataViewer& fViewer;
    uint16_t fLineFontId = 0;
    uint16_t fLineFontSize = 12;
    uint16_t fPrintFirst = 0;
    uint16_t fPrintLast = 0;
    int16_t fPrintLineHeight = 0;
};

class CPDataViewerBottomView : public CPView, public CPListener {
public:
    CPDataViewerBottomView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPDataViewerBottomView() override;

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    bool Click(CPGraphicEnv&, Point, int16_t, int16_t, uint16_t) override { return false; }
    // The count of lines, a text: no stop of Tab.
    bool AcceptsFirstResponder() const override { return false; }
    // The viewer redraws the view itself.
    void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override {}

private:
    CPDataViewer& fViewer;
};
