/*
 * Keeps a toolbar as a plain model (items, identifier lists, recent searches) and mirrors it to an
 * optional platform peer. The window's methods at the end forward to the CPToolbar made by
 * PrepareToolbar, which adds items by number and reports later edits through Changed, once
 * installed. In the other direction the peer reports clicks and searches here, and they go to the
 * window as commands for its owner. Such a command can close the window and destroy this toolbar
 * with it, so state is stored first and the command is sent last.
 */
#include "ui/CPWindowToolbar.h"

#include "ui/CPWindow.h"

#include <algorithm>

namespace {
constexpr const char* kSpaceIdentifier = "space";
// Kept short: the field's menu lists them all.
constexpr size_t kMaxRecentSearches = 10;
} // namespace

// A factory that does not override this gives no peer; the toolbar then still records its items
// and accepts every call.
std::unique_ptr<CPToolbarPeer> CPPeerFactory::MakeToolbar(CPWindow&, CPToolbar&) { return nullptr; }

// Item 12 becomes "12", while spaces all share one identifier. That is why both FindItem methods
// skip spaces.
std::string CPToolbarItem::Identifier() const
{
    return kind == space ? std::string(kSpaceIdentifier) : std::to_string(number);
}

CPToolbar::CPToolbar(CPWindow& window, std::string identifier) : fWindow(window), fIdentifier(std::move(identifier))
{
    // Made in the body, when the toolbar's own members are already built, because the peer
    // receives a reference to it.
    if (CPPeerFactory* factory = CPFindPeerFactory())
        fPeer = factory->MakeToolbar(window, *this);
}

CPToolbar::~CPToolbar() = default;

// The result points into fItems, so it must not be kept across a later Add, which may move the
// items.
const CPToolbarItem* CPToolbar::FindItem(int32_t number) const
{
    for (const CPToolbarItem& item : fItems)
        if (item.kind != CPToolbarItem::space && item.number == number)
            return &item;
    return nullptr;
}

const CPToolbarItem* CPToolbar::FindItem(std::string_view identifier) const
{
    // Compares the exact decimal text: "7" finds item 7, "07" finds nothing.
    for (const CPToolbarItem& item : fItems)
        if (item.kind != CPToolbarItem::space && item.Identifier() == identifier)
            return &item;
    return nullptr;
}

// The cast is sound because this method is not const, so the items it reaches are not const
// either.
CPToolbarItem* CPToolbar::Find(int32_t number) { return const_cast<CPToolbarItem*>(FindItem(number)); }

void CPToolbar::Add(CPToolbarItem item, bool visible)
{
    // A number given twice keeps the first item.
    if (item.kind != CPToolbarItem::space && FindItem(item.number))
        return;
    // Every accepted item is allowed, but only visible ones join the default set. Both lists keep
    // the order of the Add calls, and spaces may appear in them repeatedly.
    fAllowed.push_back(item.Identifier());
    if (visible)
        fDefault.push_back(item.Identifier());
    fItems.push_back(std::move(item));
}

void CPToolbar::Changed(const CPToolbarItem& item)
{
    // Edits made before Install stay in the model without a notice to the peer, so a toolbar can
    // be filled step by step.
    if (fPeer && fInstalled)
        fPeer->ItemChanged(item);
}

void CPToolbar::Install()
{
    fInstalled = true;
    if (fPeer)
        fPeer->Install();
}

void CPToolbar::Show(bool shown)
{
    if (fPeer)
        fPeer->SetShown(shown);
}

// Without a peer, Show has no effect and an installed toolbar counts as shown.
bool CPToolbar::IsShown() const { return fPeer ? fPeer->IsShown() : fInstalled; }

void CPToolbar::Customize()
{
    if (fPeer)
        fPeer->Customize();
}

void CPToolbar::AddButton(int32_t number, std::string_view name, std::string_view toolTip, std::string_view icon,
                          CPCommandID command, bool visible)
{
    CPToolbarItem item;
    item.kind = CPToolbarItem::button;
    item.number = number;
    item.label = name;
    item.toolTip = toolTip;
    item.icon = icon;
    item.command = command;
    Add(std::move(item), visible);
}

void CPToolbar::AddPopUp(int32_t number, std::string_view name, CPCommandID command, bool visible)
{
    CPToolbarItem item;
    item.kind = CPToolbarItem::popUp;
    item.number = number;
    item.label = name;
    item.toolTip = name;
    item.command = command;
    Add(std::move(item), visible);
}

void CPToolbar::ClearPopUpItems(int32_t number)
{
    // The kind is checked as well as the number, so a number that belongs to a button or segmented
    // control is left alone.
    if (CPToolbarItem* item = Find(number); item && item->kind == CPToolbarItem::popUp) {
        item->popUpEntries.clear();
        Changed(*item);
    }
}

void CPToolbar::AddPopUpItem(int32_t number, std::string_view entry)
{
    if (CPToolbarItem* item = Find(number); item && item->kind == CPToolbarItem::popUp) {
        item->popUpEntries.emplace_back(entry);
        Changed(*item);
    }
}

void CPToolbar::AddSegmentedControl(int32_t number, std::string_view name, uint8_t selectionMode, int16_t width,
                                    bool visible)
{
    CPToolbarItem item;
    item.kind = CPToolbarItem::segmented;
    item.number = number;
    item.label = name;
    // The platform shows the label as the control's tip.
    item.toolTip = name;
    item.selectionMode = selectionMode;
    item.width = width;
    Add(std::move(item), visible);
}

void CPToolbar::AddSegmentLabel(int32_t number, std::string_view label, CPCommandID command)
{
    if (CPToolbarItem* item = Find(number); item && item->kind == CPToolbarItem::segmented) {
        // The first field is the image and the second the label; this form fills only the label.
        // Segments start enabled and are numbered by the order in which they are added, so the
        // first call makes segment 1.
        item->segments.push_back(CPToolbarSegment{"", std::string(label), command, true});
        Changed(*item);
    }
}

void CPToolbar::AddSegmentImage(int32_t number, std::string_view image, CPCommandID command, std::string_view name)
{
    if (CPToolbarItem* item = Find(number); item && item->kind == CPToolbarItem::segmented) {
        // The image form leaves the label empty and passes the name in the last field instead.
        item->segments.push_back(CPToolbarSegment{std::string(image), "", command, true, std::string(name)});
        Changed(*item);
    }
}

void CPToolbar::EnableSegmentedControl(int32_t number, bool enabled)
{
    // The peer hears only of real changes; setting the same state again costs no update.
    if (CPToolbarItem* item = Find(number); item && item->enabled != enabled) {
        item->enabled = enabled;
        Changed(*item);
    }
}

void CPToolbar::EnableSegment(int32_t number, int segment, bool enabled)
{
    CPToolbarItem* item = Find(number);
    // Segments count from 1 and the vector from 0: with three segments, 3 reaches index 2, while 0
    // and 4 are refused. An item of another kind has no segments, so every number is refused.
    if (!item || segment < 1 || segment > int(item->segments.size()))
        return;
    if (item->segments[size_t(segment - 1)].enabled != enabled) {
        item->segments[size_t(segment - 1)].enabled = enabled;
        Changed(*item);
    }
}

void CPToolbar::SelectSegment(int32_t number, int segment)
{
    CPToolbarItem* item = Find(number);
    if (!item || segment < 1 || segment > int(item->segments.size()))
        return;
    // The selection is stored counted from 1, as given. Since 0 is refused above, this call cannot
    // clear a selection.
    if (item->selected != segment) {
        item->selected = segment;
        Changed(*item);
    }
}

void CPToolbar::AddSearch(int32_t number, std::string_view name, CPCommandID command, bool visible)
{
    CPToolbarItem item;
    item.kind = CPToolbarItem::search;
    item.number = number;
    item.label = name;
    item.toolTip = name;
    item.command = command;
    Add(std::move(item), visible);
}

void CPToolbar::EnableSearchMenu()
{
    // Assigns the whole list, so a second call does not double the entries. The second and fifth
    // entries carry the same tag as the "Recherches récentes" heading, so a peer that goes by tag
    // treats these three alike.
    fSearchMenu = {
        {"Tout montrer", kCPSearchAllTag, false},
        {"", kCPSearchRecentsTitleTag, true},
        {"Recherches récentes", kCPSearchRecentsTitleTag, false},
        {"", kCPSearchRecentsTag, false},
        {"", kCPSearchRecentsTitleTag, true},
        {"Effacer les recherches récentes", kCPSearchClearRecentsTag, false},
    };
}

void CPToolbar::SetSearchString(std::string_view utf8)
{
    // Writes only the peer's field. The stored fSearchString is left as it is, and no search
    // command is sent.
    if (fPeer)
        fPeer->SetSearchText(utf8);
}

void CPToolbar::ClearSearchString() { SetSearchString(""); }

void CPToolbar::AddSpace(bool visible)
{
    CPToolbarItem item;
    item.kind = CPToolbarItem::space;
    Add(std::move(item), visible);
}

bool CPToolbar::ValidateItem(int32_t number) const
{
    const CPToolbarItem* item = FindItem(number);
    if (!item)
        return false;
    bool enabled = false;
    bool marked = false;
    // Asks the window afresh each time, so the answer follows the owner's current command status.
    // An unknown number counts as disabled.
    return fWindow.ValidateCommand(item->command, enabled, marked) && enabled;
}

void CPToolbar::ItemActivated(int32_t number)
{
    if (const CPToolbarItem* item = FindItem(number))
        fWindow.HandleMenuCommand(item->command);
}

void CPToolbar::SegmentActivated(int32_t number, int segment)
{
    CPToolbarItem* item = Find(number);
    if (!item || segment < 1 || segment > int(item->segments.size()))
        return;
    // Mode 1 records the clicked segment; other modes leave the selection unchanged. It is
    // recorded before the command runs, since the command may destroy this toolbar.
    if (item->selectionMode == 1)
        item->selected = segment;
    fWindow.HandleMenuCommand(item->segments[size_t(segment - 1)].command);
}

void CPToolbar::SearchEntered(std::string_view utf8)
{
    // Copied before the list is edited, so the text survives even if the caller's view points into
    // a recent entry.
    fSearchString = utf8;
    if (!fSearchString.empty()) {
        // A repeated search moves to the front: from a, b, c, entering b gives b, a, c. An
        // eleventh distinct text pushes out the oldest.
        std::erase(fRecentSearches, fSearchString);
        fRecentSearches.insert(fRecentSearches.begin(), fSearchString);
        if (fRecentSearches.size() > kMaxRecentSearches)
            fRecentSearches.resize(kMaxRecentSearches);
    }
    // Sent for an empty text too, which clears the stored search but leaves the recent list alone.
    // The search item's own command is not used here.
    fWindow.HandleMenuCommand(kCPSearchCommand);
}

void CPToolbar::SearchAll()
{
    // Cleared by hand, because ClearSearchString touches only the peer's field; the command below
    // must find the stored text empty.
    fSearchString.clear();
    ClearSearchString();
    fWindow.HandleMenuCommand(kCPSearchCommand);
}

void CPToolbar::ClearRecentSearches() { fRecentSearches.clear(); }

// ---- The window's toolbar operations

void CPWindow::PrepareToolbar(std::string_view identifier)
{
    // An identifier left empty with no peer to supply a title stays empty.
    std::string name(identifier);
    if (name.empty() && fController)
        name = fController->GetTitle();
    // Calling this again replaces the toolbar, and the items and recent searches of the old one go
    // with it.
    fToolbar = std::make_unique<CPToolbar>(*this, std::move(name));
}

void CPWindow::InstallToolbar()
{
    if (fToolbar)
        fToolbar->Install();
}

void CPWindow::ShowToolbar(bool shown)
{
    if (fToolbar)
        fToolbar->Show(shown);
}

void CPWindow::CustomizeToolbar()
{
    if (fToolbar)
        fToolbar->Customize();
}

void CPWindow::AddToolbarButton(int32_t number, std::string_view name, std::string_view toolTip,
                                std::string_view icon, CPCommandID command, bool visible)
{
    if (fToolbar)
        fToolbar->AddButton(number, name, toolTip, icon, command, visible);
}

void CPWindow::AddToolbarPopUp(int32_t number, std::string_view name, CPCommandID command, bool visible)
{
    if (fToolbar)
        fToolbar->AddPopUp(number, name, command, visible);
}

void CPWindow::ClearToolbarPopUpItems(int32_t number)
{
    if (fToolbar)
        fToolbar->ClearPopUpItems(number);
}

// The pop-up itself must have been added first; entries for a number not yet known are dropped,
// not kept for later.
void CPWindow::AddToolbarPopUpItem(int32_t number, std::string_view entry)
{
    if (fToolbar)
        fToolbar->AddPopUpItem(number, entry);
}

void CPWindow::AddToolbarSegmentedControl(int32_t number, std::string_view name, uint8_t selectionMode,
                                          int16_t width, bool visible)
{
    if (fToolbar)
        fToolbar->AddSegmentedControl(number, name, selectionMode, width, visible);
}

void CPWindow::AddSegmentedControlLabel(int32_t number, std::string_view label, CPCommandID command)
{
    if (fToolbar)
        fToolbar->AddSegmentLabel(number, label, command);
}

void CPWindow::AddSegmentedControlImage(int32_t number, std::string_view image, CPCommandID command,
                                        std::string_view name)
{
    if (fToolbar)
        fToolbar->AddSegmentImage(number, image, command, name);
}

void CPWindow::EnableSegmentedControl(int32_t number, bool enabled)
{
    if (fToolbar)
        fToolbar->EnableSegmentedControl(number, enabled);
}

void CPWindow::EnableSegmentedControlSegment(int32_t number, int segment, bool enabled)
{
    if (fToolbar)
        fToolbar->EnableSegment(number, segment, enabled);
}

// Changes the shown selection without running the segment's command; only a click reported by the
// peer does that.
void CPWindow::SelectSegmentedControlSegment(int32_t number, int segment)
{
    if (fToolbar)
        fToolbar->SelectSegment(number, segment);
}

void CPWindow::AddToolbarSearch(int32_t number, std::string_view name, CPCommandID command, bool visible)
{
    if (fToolbar)
        fToolbar->AddSearch(number, name, command, visible);
}

void CPWindow::EnableSearchMenu()
{
    if (fToolbar)
        fToolbar->EnableSearchMenu();
}

// An empty answer can also mean that there is no toolbar.
std::string CPWindow::GetSearchString() const { return fToolbar ? fToolbar->GetSearchString() : std::string(); }

void CPWindow::SetSearchString(std::string_view utf8)
{
    if (fToolbar)
        fToolbar->SetSearchString(utf8);
}

void CPWindow::ClearSearchString()
{
    if (fToolbar)
        fToolbar->ClearSearchString();
}

void CPWindow::AddToolbarSpace(bool visible)
{
    if (fToolbar)
        fToolbar->AddSpace(visible);
}
