// A window's toolbar. The portable object keeps the items in the order of the
// calls, the default set (items added visible) and the set the user may add
// (every item), the segments' states and the text of the last search; the
// peer only shows them and forwards activations. Item identifiers are the
// decimal item numbers; segments are numbered from 1.
#pragma once

#include "core/CPCommandHandler.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPWindow;
class CPToolbar;

// The command every search sends, whatever its item carries.
constexpr CPCommandID kCPSearchCommand = 9201;
// Tags of the search menu: "Tout montrer", the recent-searches title, the recent searches, clearing them.
enum : int32_t {
    kCPSearchAllTag = 1,
    kCPSearchRecentsTitleTag = 1000,
    kCPSearchRecentsTag = 1001,
    kCPSearchClearRecentsTag = 1002,
};

struct CPToolbarSegment {
    std::string image;
    std::string label;
    CPCommandID command = 0;
    bool enabled = true;
    // What a reader hears for a picture segment; empty: the item's name and the segment's number.
    std::string name = {};
};

struct CPToolbarItem {
    enum Kind : uint8_t { button, search, popUp, segmented, space };
    Kind kind = button;
    // 0 for a space.
    int32_t number = 0;
    std::string label;
    std::string toolTip;
    std::string icon;
    CPCommandID command = 0;
    // Segmented controls: 0 momentary, 1 select one, 2 select any.
    uint8_t selectionMode = 0;
    int16_t width = 0;
    bool enabled = true;
    std::vector<CPToolbarSegment> segments;
    // 1-based, 0 for none.
    int selected = 0;
    std::vector<std::string> popUpEntries;

    // The decimal number, or "space".
    std::string Identifier() const;
};

struct CPSearchMenuEntry {
    std::string title;
    int32_t tag = 0;
    bool separator = false;
};

class CPToolbarPeer {
public:
    virtual ~CPToolbarPeer() = default;
    // Shows the toolbar's current items (the saved customisation may replace the default set).
    virtual void Install() = 0;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsShown() const = 0;
    virtual void Customize() = 0;
    // The item's state changed: enabled, segments, selection, pop-up entries.
    virtual void ItemChanged(const CPToolbarItem& item) = 0;
    virtual void SetSearchText(std::string_view utf8) = 0;
};

class CPToolbar {
public:
    // Texts are UTF-8; the identifier names the saved customisation.
    CPToolbar(CPWindow& window, std::string identifier);
    ~CPToolbar();

    const std::string& GetIdentifier() const { return fIdentifier; }
    const std::vector<CPToolbarItem>& GetItems() const { return fItems; }
    // Identifiers in order; spaces appear as "space".
    const std::vector<std::string>& GetDefaultItems() const { return fDefault; }
    const std::vector<std::string>& GetAllowedItems() const { return fAllowed; }
    const CPToolbarItem* FindItem(int32_t number) const;
    const CPToolbarItem* FindItem(std::string_view identifier) const;
    const std::vector<CPSearchMenuEntry>& GetSearchMenu() const { return fSearchMenu; }
    const std::vector<std::string>& GetRecentSearches() const { return fRecentSearches; }
    const std::string& GetSearchString() const { return fSearchString; }
    CPToolbarPeer* GetPeer() const { return fPeer.get(); }

    void Install();
    void Show(bool shown);
    bool IsShown() const;
    void Customize();
    void AddButton(int32_t number, std::string_view name, std::string_view toolTip, std::string_view icon,
                   CPCommandID command, bool visible);
    void AddPopUp(int32_t number, std::string_view name, CPCommandID command, bool visible);
    void ClearPopUpItems(int32_t number);
    void AddPopUpItem(int32_t number, std::string_view entry);
    void AddSegmentedControl(int32_t number, std::string_view name, uint8_t selectionMode, int16_t width,
                             bool visible);
    void AddSegmentLabel(int32_t number, std::string_view label, CPCommandID command);
    // name: what the picture does, the segment's name for readers.
    void AddSegmentImage(int32_t number, std::string_view image, CPCommandID command, std::string_view name = {});
    void EnableSegmentedControl(int32_t number, bool enabled);
    void EnableSegment(int32_t number, int segment, bool enabled);
    void SelectSegment(int32_t number, int segment);
    void AddSearch(int32_t number, std::string_view name, CPCommandID command, bool visible);
    void EnableSearchMenu();
    void SetSearchString(std::string_view utf8);
    void ClearSearchString();
    void AddSpace(bool visible);

    // ---- Entry points of the peer; nothing happens for an unknown item.
    // Answers whether the owner handles the item's command and enables it.
    bool ValidateItem(int32_t number) const;
    void ItemActivated(int32_t number);
    // segment is 1-based.
    void SegmentActivated(int32_t number, int segment);
    // The text becomes the search string, joins the recent searches and 9201 runs.
    void SearchEntered(std::string_view utf8);
    // "Tout montrer": an empty search string, then 9201.
    void SearchAll();
    void ClearRecentSearches();

private:
    CPToolbarItem* Find(int32_t number);
    void Add(CPToolbarItem item, bool visible);
    void Changed(const CPToolbarItem& item);

    CPWindow& fWindow;
    std::string fIdentifier;
    std::vector<CPToolbarItem> fItems;
    std::vector<std::string> fDefault;
    std::vector<std::string> fAllowed;
    std::vector<CPSearchMenuEntry> fSearchMenu;
    std::vector<std::string> fRecentSearches;
    std::string fSearchString;
    std::unique_ptr<CPToolbarPeer> fPeer;
    bool fInstalled = false;
};
