// The two source lists of a main window: the documents list "Groupes &
// Rudavar" (the recent groups, or the group with its accounts and the other
// open accounts) and the displays list "Affichages" (the displays of the
// current document item). A click on an entry asks the window to show it;
// selections made by the window itself ask nothing.
#pragma once

#include "ui/CPHierarchicView.h"

class QLMMainWindow;

class QLMMainWindowSourceList : public CPHierarchicView {
public:
    QLMMainWindowSourceList(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                            int16_t fontSize);

    // Selects the entry of that id without telling the window; false when there is none.
    bool SelectQuietly(int64_t id);
    void ClearSelectionQuietly();
    bool IsSelectingQuietly() const { return fQuiet; }

protected:
    QLMMainWindow& GetMainWindow() const { return fMainWindow; }
    // The id of the entry, or 0.
    int64_t IdOfRef(int64_t ref) const;

private:
    QLMMainWindow& fMainWindow;
    bool fQuiet = false;
};

class QLMMainWindowDocumentsView : public QLMMainWindowSourceList {
public:
    QLMMainWindowDocumentsView(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void ItemClicked(int64_t ref, bool doubleClick, uint16_t modifiers) override;
    bool GetToolTip(int64_t ref, StringPtr text) override;
    using CPHierarchicView::GetToolTip;
};

class QLMMainWindowDisplayView : public QLMMainWindowSourceList {
public:
    QLMMainWindowDisplayView(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void ItemClicked(int64_t ref, bool doubleClick, uint16_t modifiers) override;
};
