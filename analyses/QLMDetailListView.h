// The views of a detail list's window: the list of its rows under the
// shared column header (each line drawn from a prepared detail line), and
// the status line that counts the rows and sums the selected ones.
#pragma once

#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailLine.h"
#include "ui/CPMenu.h"
#include "ui/CPView.h"
#include "ui/lists/CPListWithHeaderView.h"

class QLMDetailBottomView;

class QLMDetailListView : public CPListWithHeaderView, public QLMDetailSelection {
public:
    QLMDetailListView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                      int16_t top, int16_t width, int16_t height);
    ~QLMDetailListView() override;

    CPListHeader& GetHeader() const override { return fDetail.GetListHeader(); }
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void BroadcastCommandsChanged() override;
    // The selected lines, as tab/CR text.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override;

    // Edit, copy, export, delete and show in the list, as the list's states say.
    void ContextClickCell(int32_t line, CPListHeaderColumnID column, Point where) override;
    std::vector<uint32_t> GetSelectedLines() const override;
    void SelectOnly(uint32_t line) override;
    void SetBottomView(QLMDetailBottomView* view) { fBottom = view; }

private:
    QLMDetail& fDetail;
    QLMDetailLine fLine;
    int32_t fPrepared = -1;
    QLMDetailBottomView* fBottom = nullptr;
};

// The totals of the list's totals mode, side by side; a double-click on a
// total opens the list of its rows.
class QLMDetailTotauxView : public CPView, public CPListener {
public:
    QLMDetailTotauxView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height);
    // Panel 1 to 4 of the current mode: false past the last one.
    bool GetPanelValue(int16_t panel, double& amount, StringPtr label) const;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t, void*) override;
    // An item of menu 47: the page by state (1), by sign (2), or the panel hidden (4).
    void ChooseMenuItem(int16_t item);

protected:
    // The item chosen in menu 47, its current page checked; 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    int16_t CountPanels() const;
    Rect PanelRect(int16_t panel) const;

    QLMDetail& fDetail;
};

class QLMDetailBottomView : public CPView {
public:
    QLMDetailBottomView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height);
    void Draw(CPGraphicEnv& env, const Rect& area) override;

private:
    QLMDetail& fDetail;
};
