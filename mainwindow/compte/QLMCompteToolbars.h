// The toolbar strips of the account displays, generated from
// mainwindow/compte/tables/QLMCompteToolbars.tsv by tools/gen-compte-toolbars.py:
// one row an item, a strip's rows in the order its display adds them. The
// maker builds and adds the items the strips share from their row; a display
// builds its own kinds (the lines selector, a button of its own) from the
// row's pane and frame.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <memory>
#include <span>
#include <string_view>

class CPBroadcaster;
class CPButton;
class CPMainWindowPeriodStaticText;
class CPPeriod;
class CPImageButton;
class CPImagePullDownButton;
class CPPopUpButton;
class CPSegmentedControl;
class CPStaticText;
class CPViewToolbarView;
class CPWindow;
class QLMDevisesPopUpButton;
class QLMPeriodSegmentedControl;
class QLMUserPreferences;

enum class QLMCompteToolbarKind : uint8_t {
    pullDown, button, onOff, popUp, currency, lines, period, periodText, segments, text, push
};
enum class QLMCompteToolbarTarget : uint8_t { none, display, module, listView, tableView };

struct QLMCompteToolbarItem {
    const char* toolbar;
    int32_t pane;
    QLMCompteToolbarKind kind;
    const char* picture; // UTF-8; null for none, as the two texts
    const char* picture2; // of the second of two segments
    const char* toolTip;
    const char* title;
    int16_t menu;
    CPCommandID command;
    CPCommandID command2; // of the second of two segments
    QLMCompteToolbarTarget target;
    bool listens; // to the module's broadcasts
    uint8_t placement;
    int16_t left, top, width, height;
    uint64_t autoresize;
    // A third segment, after the second (a picture, or the title when picture2 is null).
    const char* picture3 = nullptr;
    CPCommandID command3 = 0;
};

std::span<const QLMCompteToolbarItem> QLMCompteToolbarRows();
// The rows of one strip ("list", "tresor", "analyse", "filtres", "portefeuille", "notes"), in their order.
std::span<const QLMCompteToolbarItem> QLMCompteToolbar(std::string_view toolbar);

// Who the items of one display send to and listen to.
struct QLMCompteToolbarPeers {
    CPCommandHandler* display = nullptr;
    CPCommandHandler* module = nullptr;
    CPCommandHandler* listView = nullptr;
    CPCommandHandler* tableView = nullptr;
    CPBroadcaster* broadcaster = nullptr; // the module's, or the list's whose selection the commands need
    QLMUserPreferences* currencies = nullptr;
};

class QLMCompteToolbarMaker {
public:
    QLMCompteToolbarMaker(const QLMCompteToolbarPeers& peers, CPWindow* window, CPViewToolbarView& strip)
        : fPeers(peers), fWindow(window), fStrip(strip)
    {
    }

    CPCommandHandler* Handler(const QLMCompteToolbarItem& item) const;
    CPBroadcaster* Broadcaster(const QLMCompteToolbarItem& item) const
    {
        return item.listens ? fPeers.broadcaster : nullptr;
    }
    CPWindow* GetWindow() const { return fWindow; }
    CPViewToolbarView& GetStrip() const { return fStrip; }

    // Each makes the row's item and adds it to the strip at its place; answers it.
    CPImagePullDownButton& AddPullDown(const QLMCompteToolbarItem& item) const;
    // An image button, pushed on and off for an "onoff" row.
    CPImageButton& AddButton(const QLMCompteToolbarItem& item) const;
    CPPopUpButton& AddPopUp(const QLMCompteToolbarItem& item) const;
    // A push button with the row's title, its command status from the broadcaster when it listens.
    CPButton& AddPush(const QLMCompteToolbarItem& item) const;
    QLMDevisesPopUpButton& AddCurrency(const QLMCompteToolbarItem& item) const;
    // On the segment of the months given; keepFrame: at the row's size, else sized to fit its segments.
    QLMPeriodSegmentedControl& AddPeriod(const QLMCompteToolbarItem& item, int32_t months, bool keepFrame) const;
    // Two picture segments, or a picture, the title and a picture, at the row's size.
    CPSegmentedControl& AddSegments(const QLMCompteToolbarItem& item) const;
    // A text at the row's frame, the title at first.
    CPStaticText& AddText(const QLMCompteToolbarItem& item) const;
    // Empty until the period first changes.
    CPMainWindowPeriodStaticText& AddPeriodText(const QLMCompteToolbarItem& item, const CPPeriod& period) const;

private:
    QLMCompteToolbarPeers fPeers;
    CPWindow* fWindow;
    CPViewToolbarView& fStrip;
};
