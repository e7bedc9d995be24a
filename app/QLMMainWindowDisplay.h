// A display: what the main window shows on its right, built by the window's
// display factory from a display id for one document. A display owns the
// panes it creates in the container pane it is given; the window deletes the
// container after the display. A display may give a state when it is
// replaced and gets it back when the same display of the same document returns.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <memory>

class CPPane;
class QLMMainWindow;

// A change made to an account while its list display was not shown.
struct QLMMainWindowOpChange {
    int32_t operationId = 0;
    int32_t number = 0;
    uint8_t record[252] = {0};
};
using QLMMainWindowOpChanges = CPArray_T<QLMMainWindowOpChange>;

// The saved state of a display; the window fills its keys.
class QLMDisplayState {
public:
    virtual ~QLMDisplayState() = default;

    int16_t itemId = 0;
    int16_t displayId = 0;
    void* document = nullptr;
    // Created on first use by the window; they move to the state that replaces this one.
    std::unique_ptr<QLMMainWindowOpChanges> added;
    std::unique_ptr<QLMMainWindowOpChanges> changed;
    std::unique_ptr<QLMMainWindowOpChanges> deleted;
};

class QLMMainWindowDisplay : public CPCommandHandler {
public:
    QLMMainWindowDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                         void* document);
    // Tells the window when this is its current display.
    ~QLMMainWindowDisplay() override;
    QLMMainWindowDisplay(const QLMMainWindowDisplay&) = delete;
    QLMMainWindowDisplay& operator=(const QLMMainWindowDisplay&) = delete;

    int16_t GetItemId() const { return fItemId; }
    int16_t GetItemValue() const { return fDisplayId; }
    void* GetDocument() const { return fDocument; }
    QLMMainWindow& GetMainWindow() const { return fWindow; }
    CPPane& GetContainer() const { return fContainer; }
    // Marks the display as shown.
    void SetFlag() { fShown = true; }
    bool IsShown() const { return fShown; }

    // Empty: the window's title alone.
    virtual void GetTitle(StringPtr out) const { out[0] = 0; }
    virtual void InstallMenus() {}
    virtual void RemoveMenus() {}
    virtual void Refresh() {}
    virtual std::unique_ptr<QLMDisplayState> NewDisplayState() { return nullptr; }
    virtual void ApplyDisplayState(const QLMDisplayState&) {}
    virtual bool HasSubDisplay() const { return false; }
    virtual bool CanGoHome() const { return false; }
    virtual void GoHome() {}
    virtual void SetLowerPaneVisible(bool) {}
    virtual bool IsLowerPaneVisible() const { return false; }
    // The lower pane of a sub-display, or null; the split view asks for it.
    virtual CPPane* GetLowerPane() const { return nullptr; }
    virtual void WillHideLowerPane() {}
    virtual void DidHideLowerPane() {}
    virtual void WillShowLowerPane() {}
    virtual void DidShowLowerPane() {}
    // A display answers no command unless it says so.
    bool GetCommandStatus(CPCommandID, bool&, bool&) override { return false; }
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
    virtual bool ExecuteCommand(CPCommandID) { return false; }

private:
    QLMMainWindow& fWindow;
    int16_t fItemId;
    int16_t fDisplayId;
    CPPane& fContainer;
    void* fDocument;
    bool fShown = false;
};
