// The display factory of the main window: a display id becomes a display.
#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "app/QLMMainWindowMessageView.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMSegmentBarsTable.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPDrawnControls.h"
#include "ui/CPSplitView.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace {
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr int32_t kDisplayPaneId = 5;

// Clears the flag when the switch ends, also by an exception.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : fFlag(flag) { fFlag = true; }
    ~BusyScope() { fFlag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& fFlag;
};

// The group's openings tried once while the switch lasts, also when it ends by an exception: the
// accounts the display's use opens before it is built and those it opens itself are one showing.
// A group the window no longer shows at the end is gone with its tries.
class OpeningTriesScope {
public:
    explicit OpeningTriesScope(QLMMainWindowGroup* const& windowGroup) : fWindowGroup(windowGroup), fHeld(windowGroup)
    {
        if (fHeld)
            fHeld->HoldOpeningTries();
    }
    ~OpeningTriesScope()
    {
        if (fHeld && fHeld == fWindowGroup)
            fHeld->ReleaseOpeningTries();
    }
    OpeningTriesScope(const OpeningTriesScope&) = delete;
    OpeningTriesScope& operator=(const OpeningTriesScope&) = delete;

private:
    QLMMainWindowGroup* const& fWindowGroup;
    QLMMainWindowGroup* fHeld;
};

// A documentation file that is missing gives no display.
bool DocumentationFileExists(const QLMMainWindowApplication& application, std::string_view name)
{
    CPFileSpec folder;
    if (!application.GetDocumentationFolder(folder))
        return false;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(CPFileSpecToUTF8Path(folder)) / std::string(name);
    return std::filesystem::is_regular_file(path, error);
}

// The display classes the program builds itself, behind those the application registers.
const QLMDisplayMaker* FindBuiltInDisplay(std::string_view className)
{
    static const QLMDisplayMakers makers = [] {
        QLMDisplayMakers all;
        QLMRegisterWebDisplays(all);
        return all;
    }();
    return makers.Find(className);
}
} // namespace

void QLMMainWindow::ShowDisplay(int16_t displayId, bool force)
{
    if (fBusy)
        return;
    if (displayId == fDisplayId && !force)
        return;
    fAsks.clear();
    {
        BusyScope busy(fBusy);
        OpeningTriesScope tries(fGroup);
        SwitchDisplay(displayId);
    }
    // The new display's strips may need more room than the side lists leave it.
    if (fMainSplit)
        fMainSplit->RepositionSubViews();
    fHeldAsks.clear();
    // Readers name the display after its segment or its entry; the keys go where a user starts in it, unless
    // they walk the side lists or the segments.
    if (fDisplayArea) {
        std::string title;
        for (const QLMSegmentBarRow& row : fBar ? QLMSegmentBar(fBar->GetClassName()) : std::span<const QLMSegmentBarRow>())
            if (row.display == fBar->GetSelectedDisplay())
                title = row.title;
        int64_t ref = 0;
        CPHierarchicViewItem entry;
        if (title.empty() && fDisplays->GetSelectedRef(ref, nullptr) && fDisplays->GetItem(ref, entry))
            title = CPPStringToUTF8String(entry.name);
        fDisplayArea->SetReaderTitle(title);
        fRightPane->TabInDrawnOrder();
        if (!SidesHoldFocus() && !fKeysPutBack)
            fDisplayArea->FocusFirstControl();
    }
    // Taken first: an answer may show another display.
    auto asks = std::move(fAsks);
    fAsks.clear();
    if (fHoldsAsks) {
        fHeldAsks = std::move(asks);
        return;
    }
    for (auto& [display, ask] : asks)
        if (display == fDisplay.get())
            ask();
}

void QLMMainWindow::ShowDisplayMovedTo(int16_t displayId)
{
    fHoldsAsks = true;
    try {
        ShowDisplay(displayId, false);
    } catch (...) {
        fHoldsAsks = false;
        throw;
    }
    fHoldsAsks = false;
}

void QLMMainWindow::AskHeld()
{
    auto asks = std::move(fHeldAsks);
    fHeldAsks.clear();
    for (auto& [display, ask] : asks)
        if (display == fDisplay.get())
            ask();
}

bool QLMMainWindow::SidesHoldFocus() const
{
    return fDocuments->HoldsFocus() || fDisplays->HoldsFocus() || (fBar && fBar->GetSegments().HoldsFocus());
}

void QLMMainWindow::AskOnceShown(QLMMainWindowDisplay& display, std::function<void()> ask)
{
    if (fBusy)
        fAsks.emplace_back(&display, std::move(ask));
    else
        ask();
}

void QLMMainWindow::SwitchDisplay(int16_t displayId)
{

    const QLMDisplayRow* row = QLMFindDisplayRow(displayId);
    // Step 2: the new content.
    if (row && row->node)
        ExpandDisplayNode(row->node);
    if (row && row->selectsGroup)
        fDocuments->SelectQuietly(kQLMGroupItem);
    void* document = nullptr;
    bool buildable = row != nullptr;
    if (row) {
        switch (row->document) {
        case QLMDisplayDocument::application:
            document = &fApplication;
            break;
        case QLMDisplayDocument::group:
            document = fGroup;
            buildable = fGroup != nullptr;
            // What the display sums is in its accounts: those of its use are opened before it is built.
            if (fGroup && row->accountsUse)
                fGroup->OpenAllRudavarFor(row->accountsUse);
            break;
        case QLMDisplayDocument::account:
            document = fCompte;
            buildable = fCompte != nullptr;
            break;
        }
        const std::string_view source = row->source;
        // The getting-started guide is optional; the other documents are announced missing, and their
        // display says so.
        if (source.starts_with("doc:") && displayId != 102 && !DocumentationFileExists(fApplication, source.substr(4)))
            CPBeep();
    }

    std::unique_ptr<QLMMainWindowSegmentTopView> newBar;
    QLMMainWindowSegmentTopView* bar = nullptr;
    if (row && row->barFamily && buildable) {
        if (fBar && fBar->GetFamilyId() == row->barFamily) {
            bar = fBar.get();
        } else {
            newBar = std::make_unique<QLMMainWindowSegmentTopView>(*this, row->barClass, row->barFamily, displayId,
                                                                   fWindow, fRightPane.get(), kDisplayPaneId, 0, 0,
                                                                   -1, -1, kFollowsBoth);
            bar = newBar.get();
        }
    }
    CPPaneContainer* parent = bar ? static_cast<CPPaneContainer*>(&bar->GetContentPane()) : fRightPane.get();
    auto container = std::make_unique<CPContainerView>(fWindow, parent, kDisplayPaneId, 0, 0, -1, -1, kFollowsBoth);
    std::unique_ptr<QLMMainWindowDisplay> display;
    try {
        if (buildable)
            if (const QLMDisplayMaker* maker = fApplication.GetDisplayMakers().Find(row->className);
                maker || (maker = FindBuiltInDisplay(row->className)))
                display = (*maker)(*this, fItemId, displayId, *container, document);
    } catch (...) {
        display.reset();
        QLMDeletePane(container);
        QLMDeletePane(newBar);
        throw;
    }

    // Step 3: the replaced display gives its state, and its message bar goes with it (the display asks again
    // when it comes back and its question still stands).
    // A display left before it asked what it held back keeps no state: shown again, it asks.
    if (fDisplay) {
        fDisplay->RemoveMenus();
        if (fHeldAsks.empty())
            SaveState(*fDisplay);
    }
    if (fMessage && fMessage->GetHandler() != static_cast<CPCommandHandler*>(display.get()))
        HideMessage();
    // Step 4: the new display gets its saved state back.
    if (display) {
        display->SetFlag();
        if (QLMDisplayState* state =
                FindDisplayState(display->GetItemId(), display->GetItemValue(), display->GetDocument(), nullptr))
            display->ApplyDisplayState(*state);
        else
            display->Refresh();
        display->InstallMenus();
    }

    // Step 5: the panes change places.
    const bool keepsBar = bar && bar == fBar.get();
    if (fDisplay) {
        if (keepsBar)
            bar->GetContentPane().CrossFadePanes(fDisplayArea.get(), container.get());
        else if (fBar && newBar)
            fRightPane->CrossFadePanes(fDisplayArea.get(), container.get());
        else if (fBar)
            fRightPane->CrossFadePanes(fBar.get(), container.get());
        else if (newBar)
            fRightPane->CrossFadePanes(fDisplayArea.get(), newBar.get());
        else
            fRightPane->CrossFadePanes(fDisplayArea.get(), container.get());
    }
    // Under a message bar a new top pane starts below it.
    CPPane* newTop = newBar ? static_cast<CPPane*>(newBar.get()) : bar ? nullptr : container.get();
    if (fMessage && newTop) {
        newTop->MoveBy(0, 25, true);
        newTop->SizeBy(0, -25, true);
    }
    {
        // The old display goes before its container.
        auto old = std::move(fDisplay);
        old.reset();
    }
    QLMDeletePane(fDisplayArea);
    if (!keepsBar)
        QLMDeletePane(fBar);
    fDisplayArea = std::move(container);
    if (newBar)
        fBar = std::move(newBar);
    else if (!keepsBar)
        fBar.reset();
    fDisplay = std::move(display);

    // Step 6: the title.
    if (fDisplay) {
        Str255 title;
        fDisplay->GetTitle(title);
        UpdateTitle(title);
    }
    fDisplayId = displayId;

    // Step 8: the displays list and the bar's segment.
    const int16_t entry = fDisplay ? fDisplay->GetOutlineEntry() : displayId;
    if (fBar) {
        if (!fDisplays->SelectQuietly(fBar->GetFamilyId()))
            SelectInDisplays(entry);
        fBar->SelectSegmentOf(displayId);
    } else {
        SelectInDisplays(entry);
    }
    UpdateToolbarState();
    if (!fNavigating)
        AddToHistory();
}

void QLMMainWindow::SelectInDisplays(int16_t displayId)
{
    if (!fDisplays->SelectQuietly(displayId))
        fDisplays->ClearSelectionQuietly();
}

void QLMMainWindow::UpdateToolbarState()
{
    CPWindow& w = *fWindow;
    w.EnableSegmentedControl(kQLMLeftViewItem, true);
    w.SelectSegmentedControlSegment(kQLMLeftViewItem, IsLeftViewVisible() ? 1 : 2);
    w.EnableSegmentedControlSegment(kQLMLeftViewItem, 1, true);
    w.EnableSegmentedControlSegment(kQLMLeftViewItem, 2, true);
    const bool sub = fDisplay && fDisplay->HasSubDisplay();
    w.EnableSegmentedControl(kQLMLowerPaneItem, sub);
    w.SelectSegmentedControlSegment(kQLMLowerPaneItem, sub && fDisplay->IsLowerPaneVisible() ? 2 : 1);
    w.EnableSegmentedControlSegment(kQLMLowerPaneItem, 1, sub);
    w.EnableSegmentedControlSegment(kQLMLowerPaneItem, 2, sub);
}

void QLMMainWindow::ExpandDisplayNode(int16_t id)
{
    int64_t ref = 0;
    if (fDisplays->FindRefOfId(id, ref, nullptr))
        fDisplays->SetExpanded(ref, true);
}

void QLMMainWindow::DetachDisplay()
{
    if (!fDisplay)
        return;
    fDisplay->RemoveMenus();
    if (fMessage && fMessage->GetHandler() == static_cast<CPCommandHandler*>(fDisplay.get()))
        HideMessage();
    // The display is being deleted by its owner: only forget it.
    static_cast<void>(fDisplay.release());
}

namespace {
// The ids from the pane down to the one inside that has the focus; false when none has it.
bool FocusPath(const CPPane& pane, std::vector<int32_t>& path)
{
    CPPane* child = nullptr;
    int32_t id = 0;
    for (uint32_t i = 1; pane.GetPaneAt(i, child); ++i) {
        if (!child || !pane.GetIdAt(i, id))
            continue;
        path.push_back(id);
        if (child->HasFocus() || FocusPath(*child, path))
            return true;
        path.pop_back();
    }
    return false;
}

CPPane* PaneOfPath(CPPane& from, const std::vector<int32_t>& path)
{
    CPPane* pane = &from;
    for (const int32_t id : path)
        if (!pane->FindPaneById(id, pane))
            return nullptr;
    return pane;
}
} // namespace

bool QLMMainWindow::RefreshDisplay()
{
    if (!fItem)
        return false;
    // Built again under the keys (a press of them changed the fiscal year), the display has them where they were.
    std::vector<int32_t> path;
    int16_t control = 0;
    if (fDisplayArea && FocusPath(*fDisplayArea, path))
        if (const auto* controls = dynamic_cast<const CPDrawnControls*>(PaneOfPath(*fDisplayArea, path)))
            control = controls->GetKeysControl();
    {
        std::optional<BusyScope> putsBack;
        if (!path.empty())
            putsBack.emplace(fKeysPutBack);
        ShowDocumentItem(fItemId, true, false);
        ShowDisplay(fDisplayId, true);
    }
    CPPane* again = fDisplayArea && !path.empty() ? PaneOfPath(*fDisplayArea, path) : nullptr;
    if (again && again->AcceptsFirstResponder()) {
        if (auto* controls = dynamic_cast<CPDrawnControls*>(again); controls && control > 0)
            controls->PutKeys(control);
        again->TakeFocus();
    } else if (fDisplayArea && !path.empty() && !SidesHoldFocus()) {
        fDisplayArea->FocusFirstControl();
    }
    return true;
}
