// The views of a detail list's window: the list of its rows under the
// shared column header (each line drawn from a prepared detail line), and
// the status line that counts the rows and sums the selected ones.
#pragma once

#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailLine.h"
#include "ui/CPMenu.h"
#include "ui/CPView.h"
#include "ui/appviews/QLMSlidingPanels.h"
#include "ui/lists/CPListWithHeaderView.h"

class QLMDetailBottomView;

class QLMDetailListView : public CPListWithHeaderView, public QLMDetailSelection {
public:
    QLMDetailListView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                      int16_t top, int16_t width, int16_t height);
    ~QLMDetailListView() override;

    CPListHeader& GetHeader() const override { return fDetail.GetListHeader(); }
    // The list's font and size; outside dark mode the group's colour of the
    // row: by state in totals mode 0 (3 planned, 4 committed, 5 cleared),
    // else by sign (2 a credit, 1 a debit).
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    // Printed lines sit 2 points lower than on screen.
    void DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited) override;
    // The lines a printed list band holds under its titles.
    int32_t CountPrintLines(const Rect& band) const;
    // The lines of the first page and of each one after it, so that any
    // page starts at its own line.
    void SetPrintCapacity(int32_t first, int32_t others)
    {
        fFirstPageLines = first;
        fOtherPageLines = others;
    }
    int32_t FirstLineOfPage(int16_t page) override;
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
    int32_t fFirstPageLines = 0;
    int32_t fOtherPageLines = 0;
};

// The list's corner: the columns shown, the font and size, and the stored
// layouts of the group's 'LCOL' set.
class QLMDetailDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMDetailDisplayView(QLMDetail& detail, QLMDetailListView& list, int32_t id);
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    // A choice of the set-up menu; subItem is the item inside "Police" or "Taille".
    void ChooseSetUpItem(const std::vector<uint32_t>& columns, int16_t fontsItem, int16_t sizesItem, int16_t choice,
                         int16_t subItem);

protected:
    virtual int16_t TrackMenu(CPMenu& menu, int16_t& subItem);

private:
    QLMDetail& fDetail;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
    int32_t fLayoutsDialogPosition = -1;
};

// The totals on three sliding pages, one a totals mode: by state, by sign,
// without VAT and VAT; turning the page sets the mode. A double-click on a
// total opens the list of its rows.
class QLMDetailTotauxView : public QLMSlidingPanels, public CPListener {
public:
    QLMDetailTotauxView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height);
    ~QLMDetailTotauxView() override;
    // Total 1 to 4 of a page (1 by state, 2 by sign, 3 by VAT part): its
    // amount, label and group colour; false past the page's last.
    bool GetPanelValue(int16_t page, int16_t total, double& amount, StringPtr label, int16_t& colour) const;
    // A total's label and amount texts: with a display currency other than
    // the reference one, the amount carries its currency's symbol and, in
    // brackets, its value in the display currency, which converted also holds.
    bool GetPanelTexts(int16_t page, int16_t total, StringPtr label, StringPtr amount, StringPtr converted,
                       int16_t& colour) const;
    // The totals of a page.
    int16_t CountTotals(int16_t page) const { return page == 1 ? 4 : 3; }

    int16_t CountPanels() const override { return 3; }
    int16_t GetCurrentPanel() const override;
    void SetCurrentPanel(int16_t page) override;
    void DrawPanelContents(CPGraphicEnv& env, int16_t page, const Rect& rect) override;
    void AdjustPanelCursor(int16_t page, const Rect& inner, Point where) override;
    void ClickInPanel(Point where, int16_t page, const Rect& inner, Point inPanel, int16_t button,
                      int16_t clickCount, uint16_t modifiers) override;
    bool GetPanelToolTip(Point where, int16_t page, const Rect& inner, Point inPanel, StringPtr text,
                         Rect& area) override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    // The keys: a total's label and amount, Return or Space as a double-click, the menu key as a right click.
    int16_t CountPanelBoxes(int16_t page) const override { return CountTotals(page); }
    std::string GetPanelBoxName(int16_t page, int16_t total) const override;
    void PressPanelBox(int16_t, int16_t total) override;
    bool OpenPanelMenu(int16_t page) override;
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override;
    // An item of menu 47: the page by state (1), by sign (2), or the panel hidden (4).
    void ChooseMenuItem(int16_t item);
    // The current page's totals in a printed band.
    void PrintPanels(CPPrintPage* page, CPGraphicEnv& env, const Rect& band);
    // The total under a point of the page's inner rectangle, 0 for none.
    int16_t TotalAt(int16_t page, const Rect& inner, Point inPanel) const;

protected:
    // The item chosen in menu 47, its current page checked; 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    QLMDetail& fDetail;
};

class QLMDetailBottomView : public CPView {
public:
    QLMDetailBottomView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // The count of lines and their total, a text: no stop of Tab.
    bool AcceptsFirstResponder() const override { return false; }

private:
    QLMDetail& fDetail;
};
