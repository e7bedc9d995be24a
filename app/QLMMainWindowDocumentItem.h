// The document items of a main window: the entry of the documents list that
// is current fills the displays list with the entries of its displays. The
// welcome item shows the start page's tree; the group and account items
// have their own files.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPHierarchicView.h"

#include <string_view>
#include <vector>

class QLMMainWindow;
class QLMMainWindowDisplayView;

// An entry of an outline from its UTF-8 name.
CPHierarchicViewItem QLMMakeOutlineEntry(int64_t id, std::string_view utf8, uint32_t icon, bool selectable);

class QLMMainWindowDocumentItem : public CPListener {
public:
    QLMMainWindowDocumentItem(QLMMainWindow& window, QLMMainWindowDisplayView& displays);
    ~QLMMainWindowDocumentItem() override = default;

    // Builds the displays-list entries; with select, shows a display.
    virtual void BuildOutline(bool select, int16_t previousItemId, int16_t displayId) = 0;
    // Called before the item is deleted: removes its entries.
    virtual void RemoveOutline();
    virtual void Notify(int16_t, int16_t) {}
    void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override {}

protected:
    QLMMainWindow& GetMainWindow() const { return fWindow; }
    QLMMainWindowDisplayView& GetDisplays() const { return fDisplays; }
    // The top entries this item added; removing them removes their children.
    std::vector<int64_t>& GetTopRefs() { return fTopRefs; }

private:
    QLMMainWindow& fWindow;
    QLMMainWindowDisplayView& fDisplays;
    std::vector<int64_t> fTopRefs;
};

// The start page: help, the publisher's editions, web sites and banks.
class QLMMainWindowWelcomeItem : public QLMMainWindowDocumentItem {
public:
    using QLMMainWindowDocumentItem::QLMMainWindowDocumentItem;

    void BuildOutline(bool select, int16_t previousItemId, int16_t displayId) override;
};
