// A display: what the main window shows on its right, built by the window's
// display factory from a display id for one document. A display owns the
// panes it creates in the container pane it is given; the window deletes the
// container after the display. A display may give a state when it is
// replaced and gets it back when the same display of the same document returns.
//
// A display may carry a lower pane under its content, below the divider of
// its split view, where a sub-display lives in a container of its own; the
// sub-display is offered every command but those that belong to the display
// itself (page setup, printing, saving, import, export, print preview); the
// edit commands of a selection go to it when the keyboard focus is in the lower
// pane, or, with the focus out of the display, when it has something to act on.
#pragma once

#include "app/QLMDisplayState.h"
#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <functional>
#include <memory>
#include <utility>

class CPContainerView;
class CPPane;
class CPViewToolbarView;
class QLMMainWindow;
class QLMMainWindowSplitView;

// Commands a sub-display never receives.
bool QLMIsDisplayOwnCommand(CPCommandID command);
// Takes every menu the displays put in the bar (id 128 or more, or none) out of it.
void QLMRemoveDisplayMenus();

class QLMMainWindowDisplay : public CPCommandHandler {
public:
    // The kind of the first sub-display derived displays open.
    static constexpr int16_t kFirstSubDisplay = 1001;

    QLMMainWindowDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                         void* document);
    // Tells the window when this is its current display, then deletes the
    // sub-display and the lower panes.
    ~QLMMainWindowDisplay() override;
    QLMMainWindowDisplay(const QLMMainWindowDisplay&) = delete;
    QLMMainWindowDisplay& operator=(const QLMMainWindowDisplay&) = delete;

    QLMMainWindow& GetMainWindow() const { return fWindow; }
    CPPane& GetContainer() const { return fContainer; }
    uint8_t GetFlag() const { return fFlag; }
    bool IsShown() const { return fFlag != 0; }

    // Marks the display as shown.
    virtual void SetFlag() { fFlag = 1; }
    // Empty: the window's title alone.
    virtual void GetTitle(StringPtr out) const { out[0] = 0; }
    virtual int16_t GetItemId() const { return fItemId; }
    virtual int16_t GetItemValue() const { return fDisplayId; }
    // The displays list's entry selected once the display shows.
    virtual int16_t GetOutlineEntry() const { return fDisplayId; }
    // Command 970 while the welcome entry shows its first display.
    virtual bool GetHomeCommandStatus(CPCommandID, bool& enabled)
    {
        enabled = false;
        return false;
    }
    virtual bool DoHomeCommand(CPCommandID) { return false; }
    // Menus 1 and 2 of the bar from definitions 129 and 130.
    virtual void InstallMenus();
    virtual void RemoveMenus() {}
    virtual void BuildToolbar(CPViewToolbarView&) {}
    virtual void* GetDocument() const { return fDocument; }
    virtual void Refresh() {}
    virtual void ApplyDisplayState(const QLMDisplayState&) {}
    virtual std::unique_ptr<QLMDisplayState> NewDisplayState() { return nullptr; }
    virtual bool HasSubDisplay() const { return fSubDisplay != nullptr; }
    // Animated; nothing without a split view.
    virtual void SetLowerPaneVisible(bool show);
    virtual bool IsLowerPaneVisible() const;
    virtual void WillCollapseLowerPane() {}
    virtual void DidCollapseLowerPane() {}
    virtual void WillExpandLowerPane() {}
    virtual void DidExpandLowerPane() {}
    // Replaces the sub-display by a new one of that kind in a new container.
    virtual void OpenSubDisplay(int16_t kind, bool show);
    // The new sub-display, or null; a display may instead give it to SetPendingSubDisplay.
    virtual std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container);
    // A sub-display made by the caller in the container it is given: inside
    // OpenSubDisplay (a CreateSubDisplay that asks its table for it) it
    // becomes the pending one; otherwise it replaces the sub-display as
    // OpenSubDisplay does. Returns what make made.
    using SubDisplayMaker = std::function<std::unique_ptr<QLMMainWindowDisplay>(CPContainerView&)>;
    QLMMainWindowDisplay* PlaceSubDisplay(int16_t kind, bool show, const SubDisplayMaker& make);
    // Hooks of derived displays for their own top strips; the window never calls them.
    virtual void CreateTopView(CPPane&) {}
    virtual void DeleteTopView() {}
    virtual void UpdateTopView() {}
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    // A control's command (a strip's button) runs as its menu item does.
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    virtual bool ExecuteCommand(CPCommandID command);
    // The display acts when it answers the command; else the window's chain does (its own
    // commands, the group's and the application's), as for the menu item of the command.
    bool RunAsMenuItem(CPCommandID command);
    bool HandleKey(const CPKeyEvent&) override { return false; }
    // The page setup and the print of the container's content.
    virtual void RunPageLayout();
    virtual void Print();

    // ---- The lower pane, for the split view and derived displays.
    QLMMainWindowSplitView* GetSplitView() const { return fSplit.get(); }
    CPPane* GetLowerPane() const;
    CPContainerView* GetLowerContainer() const { return fLowerContainer.get(); }
    QLMMainWindowDisplay* GetSubDisplay() const { return fSubDisplay.get(); }
    int16_t GetSubDisplayKind() const { return fSubDisplayKind; }
    // A menu the display put in the bar for its sub-display (a menu-bar ref); OpenSubDisplay removes it.
    void SetSubDisplayMenu(int32_t ref) { fSubDisplayMenu = ref; }
    int32_t GetSubDisplayMenu() const { return fSubDisplayMenu; }

protected:
    // Tells the window, which runs RemoveMenus, when this is its current display.
    // A display whose RemoveMenus does something calls it first in its own
    // destructor: the base's destructor can only reach the base's RemoveMenus.
    void LeaveMainWindow();
    // The display keeps them; the lower pane is the split view's pane 2.
    void SetSplitView(std::unique_ptr<QLMMainWindowSplitView> split);
    void SetLowerPane(std::unique_ptr<CPContainerView> pane);
    // While OpenSubDisplay runs: the container the new sub-display lives in.
    CPContainerView* GetPendingContainer() const { return fPendingContainer.get(); }
    void SetPendingSubDisplay(std::unique_ptr<QLMMainWindowDisplay> display) { fPendingSubDisplay = std::move(display); }

private:
    void DeleteLowerPanes();
    // Whether the sub-display answers the command rather than the display's content.
    bool SubDisplayTakes(CPCommandID command);
    void ReplaceSubDisplay(int16_t kind, bool show, const SubDisplayMaker* make);

    QLMMainWindow& fWindow;
    CPPane& fContainer;
    uint8_t fFlag = 0;
    std::unique_ptr<QLMMainWindowSplitView> fSplit;
    std::unique_ptr<CPContainerView> fLowerPane;
    int16_t fSubDisplayKind = 0;
    std::unique_ptr<CPContainerView> fLowerContainer;
    std::unique_ptr<QLMMainWindowDisplay> fSubDisplay;
    int32_t fSubDisplayMenu = 0;
    std::unique_ptr<CPContainerView> fPendingContainer;
    std::unique_ptr<QLMMainWindowDisplay> fPendingSubDisplay;
    int16_t fItemId;
    int16_t fDisplayId;
    void* fDocument;
};

// A display over a content of its own (a list module, a table, a chart...):
// the display object is often the content itself, its first base. Commands
// the display's base leaves go to the content's own handler. Base is the
// display base it stands on, given the remaining constructor arguments.
template <class Content, class Base = QLMMainWindowDisplay>
class QLMMainWindowDisplay_T : public Base {
public:
    template <class... BaseArgs>
    explicit QLMMainWindowDisplay_T(Content* content, BaseArgs&&... args)
        : Base(std::forward<BaseArgs>(args)...), fContent(content)
    {
    }

    Content* GetContent() const { return fContent; }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        if (Base::GetCommandStatus(command, enabled, marked))
            return true;
        if (!fContent)
            return false;
        return IsOwnContent() ? fContent->Content::GetCommandStatus(command, enabled, marked)
                              : fContent->GetCommandStatus(command, enabled, marked);
    }
    bool ExecuteCommand(CPCommandID command) override
    {
        if (Base::ExecuteCommand(command))
            return true;
        if (!fContent)
            return false;
        return IsOwnContent() ? fContent->Content::DoCommand(command) : fContent->DoCommand(command);
    }

protected:
    void SetContent(Content* content) { fContent = content; }

private:
    // The display seen as its content: the content's own answers, not the display's overrides.
    bool IsOwnContent() const { return dynamic_cast<const QLMMainWindowDisplay*>(fContent) == this; }

    Content* fContent;
};
