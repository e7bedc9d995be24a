// The two source lists of a main window: the documents list "Groupes &
// Rudavar" (the recent groups, or the group with its accounts and the other
// open accounts) and the displays list "Affichages" (the displays of the
// current document item). A click on an entry asks the window to show it;
// selections made by the window itself ask nothing.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPHierarchicView.h"

#include <vector>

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

// One item of an entry's context menu: its text (item of string list 271) and command.
struct QLMDocumentsMenuItem {
    int16_t text;
    CPCommandID command;
    bool enabled;
};
// The context menu of a documents-list entry.
std::vector<QLMDocumentsMenuItem> QLMDocumentsMenuItems(int16_t itemId);

class QLMMainWindowDocumentsView : public QLMMainWindowSourceList {
public:
    QLMMainWindowDocumentsView(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void ItemClicked(int64_t ref, bool doubleClick, uint16_t modifiers) override;
    bool GetToolTip(int64_t ref, StringPtr text) override;
    using CPHierarchicView::GetToolTip;
    // The entry's menu; the item chosen goes to the window.
    void ContextClick(int64_t ref, Point where, uint16_t modifiers) override;
};

class QLMMainWindowDisplayView : public QLMMainWindowSourceList {
public:
    QLMMainWindowDisplayView(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void ItemClicked(int64_t ref, bool doubleClick, uint16_t modifiers) override;
};
