// Windows and window owners. A window is a pane container whose panes land
// in its main view; its owner decides what closing means, hears main-window
// changes and answers and executes the window's commands.
#pragma once

#include "ui/CPPane.h"

class CPWindowOwner;
class CPToolbar;

// Window kinds of the constructor.
enum : int16_t {
    kCPDocumentWindow = 1,
    kCPPanel = 2,
    kCPModalPanel = 3,
    kCPUtilityPanel = 4,
};
// Attributes that act.
enum : uint32_t {
    kCPWindowResizable = 0x02,
    kCPWindowClosable = 0x04,
    kCPWindowMiniaturizable = 0x10,
};

// The command every owner answers.
constexpr CPCommandID kCPCloseCommand = 4;

class CPWindow : public CPPaneContainer {
public:
    // Title and frame may be null.
    CPWindow(CPWindowOwner* owner, int16_t kind, ConstStringPtr title, uint32_t attributes, const Rect* frame);
    // Without a platform window; this form tells the owner.
    explicit CPWindow(CPWindowOwner* owner);
    CPWindow();
    ~CPWindow() override;

    void GetFrameRect(Rect& out) override;
    CPViewPeer* GetContentNSView(int32_t id) override;
    CPViewPeer* GetNSView() override;

    // Tells the owner, then deletes the window.
    virtual void Kill();
    virtual void Killed();
    virtual void SetOwner(CPWindowOwner* owner) { fOwner = owner; }
    virtual CPWindowOwner* GetOwner() const { return fOwner; }
    virtual void SetTitle(ConstStringPtr title);
    virtual void GetTitle(StringPtr out) const;
    virtual void Show();
    virtual bool IsVisible() const;
    virtual void SetZoomed(bool zoomed);
    virtual void Center();
    virtual void SetFrameRect(const Rect& frame) { SetGlobalFrame(frame); }
    virtual void SetGlobalFrame(const Rect& frame);
    virtual void GetGlobalFrame(Rect& out) const;
    virtual void GetWindowRect(Rect& out) const { GetGlobalFrame(out); }
    virtual void GetScreenRect(Rect& out) const;
    // Keeps the window reachable and no smaller than 100 x 50.
    virtual void ConstrainToScreen(Rect& frame) const;
    virtual void FitToScreen(Rect& frame) const;
    virtual void SetMinSize(int16_t width, int16_t height);
    virtual void SavePosition() {}
    virtual bool RestorePosition() { return false; }
    // Asked when the window is killed.
    virtual bool DeactivatesOwnerOnKill() const { return false; }
    virtual void BecameMain();
    virtual void ResignedMain();
    virtual void FrameChanged(int16_t width, int16_t height) { HookFrameChanged(width, height); }
    virtual void EnableFullScreen(bool flag);
    virtual bool IsFullScreenEnabled() const;
    virtual void BeginModal();
    virtual void EndModal();
    virtual void BeginSheet(CPWindow* parent);
    virtual void EndSheet();
    virtual bool IsModal() const { return fModal; }
    virtual CPWindow* GetWindow() { return this; }
    virtual CPWindowPeer* GetNSWindow() const { return fController.get(); }

    // ---- Toolbar (texts UTF-8; items named by number; segments from 1). Calls
    // naming an item never added, or made before PrepareToolbar, act on nothing.
    // Empty identifier: the window's title.
    virtual void PrepareToolbar(std::string_view identifier);
    virtual void InstallToolbar();
    virtual void ShowToolbar(bool shown);
    virtual void CustomizeToolbar();
    virtual void AddToolbarButton(int32_t number, std::string_view name, std::string_view toolTip,
                                  std::string_view icon, CPCommandID command, bool visible);
    virtual void AddToolbarPopUp(int32_t number, std::string_view name, CPCommandID command, bool visible);
    virtual void ClearToolbarPopUpItems(int32_t number);
    virtual void AddToolbarPopUpItem(int32_t number, std::string_view entry);
    virtual void AddToolbarSegmentedControl(int32_t number, std::string_view name, uint8_t selectionMode,
                                            int16_t width, bool visible);
    virtual void AddSegmentedControlLabel(int32_t number, std::string_view label, CPCommandID command);
    virtual void AddSegmentedControlImage(int32_t number, std::string_view image, CPCommandID command,
                                          std::string_view name = {});
    virtual void EnableSegmentedControl(int32_t number, bool enabled);
    virtual void EnableSegmentedControlSegment(int32_t number, int segment, bool enabled);
    virtual void SelectSegmentedControlSegment(int32_t number, int segment);
    virtual void AddToolbarSearch(int32_t number, std::string_view name, CPCommandID command, bool visible);
    virtual void EnableSearchMenu();
    virtual std::string GetSearchString() const;
    virtual void SetSearchString(std::string_view utf8);
    virtual void ClearSearchString();
    virtual void AddToolbarSpace(bool visible);
    // Null before PrepareToolbar.
    CPToolbar* GetToolbar() const { return fToolbar.get(); }

    // ---- Entry points of the peer.
    // Whether the platform may close the window itself.
    bool ShouldClose();
    void WillClose();
    // A key no view consumed: the owner's HandleKey (delete reaches it as 8).
    bool PerformKeyDown(int16_t code, uint16_t modifiers);
    // A command of the window's menus and toolbar: unhandled answers false (disabled).
    bool ValidateCommand(CPCommandID command, bool& enabled, bool& marked);
    // Exceptions of the command are swallowed.
    void HandleMenuCommand(CPCommandID command);

    // The top of the modal stack, or null.
    static CPWindow* GetModalWindow();

private:
    void LeaveModalStack();

    std::unique_ptr<CPWindowPeer> fController;
    bool fModal = false;
    CPWindow* fPreviousModal = nullptr;
    CPWindowOwner* fOwner = nullptr;
    std::unique_ptr<CPToolbar> fToolbar;
};

class CPWindowOwner : public CPCommandHandler {
public:
    explicit CPWindowOwner(void* context = nullptr) : fContext(context) {}
    CPWindowOwner(const CPWindowOwner&) = delete;
    CPWindowOwner& operator=(const CPWindowOwner&) = delete;
    // Kills an owned window.
    ~CPWindowOwner() override;

    // Close (4) is enabled exactly when there is a window; nothing else is handled here.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    virtual void* GetContext() const { return fContext; }
    virtual void SetWindow(CPWindow* window) { fWindow = window; }
    virtual CPWindow* GetWindow() const { return fWindow; }
    virtual void SetOwnsWindow(bool owns) { fOwnsWindow = owns; }
    // Deletes the owner; true only when it did not own the window, so the
    // platform closes a window nobody killed.
    virtual bool Close();
    virtual void Dispose() { delete this; }
    virtual void WindowKilled(CPWindow* window);
    virtual void WindowBecameMain(CPWindow*) { OnActivate(); }
    virtual void WindowResignedMain(CPWindow*) { OnDeactivate(); }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    bool OwnsWindow() const { return fOwnsWindow; }

private:
    CPWindow* fWindow = nullptr;
    bool fOwnsWindow = false;
    void* fContext;
};
