// Code-built forms. A derived form creates its items in its constructor,
// each placed by the arranger; Open loads the values, marks the form clean,
// focuses the first field and replays every item to HandleItemChanged with
// flag 1. Every item change reaches HandleItemChanged and is broadcast as
// 'CMDN' 1, on which the form's controls ask the form again for the status
// of their commands:
//   800 OK and 802 save: enabled when dirty and valid; 803 revert: when
//   dirty; 801 cancel, 804 defaults, 807, 808: always; 805 and 806: next and
//   previous page; 891 and 892: zoom in and out; 8 and 9: page setup, print.
// A form with an owner form (a sub-form) leaves every command to its owner
// and passes every item change on to it.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "ui/CPFormViewItemsArranger.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include <vector>

class CPFormViewItem;
class CPFormViewSubForm;
class CPTextControl;

// Flags of HandleItemChanged.
enum : int16_t {
    kFormChangeReplay = 1,
    kFormChangeClicked = 2,
    kFormChangeValue = 3,
    kFormChangeSelection = 4,
    kFormChangeFocus = 5,
    kFormChangeBeginEditing = 6,
    kFormChangeText = 7,
    kFormChangeEndEditing = 8,
};

// The form commands.
enum : int32_t {
    kFormCommandPageSetup = 8,
    kFormCommandPrint = 9,
    kFormCommandOK = 800,
    kFormCommandCancel = 801,
    kFormCommandApply = 802,
    kFormCommandRevert = 803,
    kFormCommandDefaults = 804,
    kFormCommand805 = 805,
    kFormCommand806 = 806,
    kFormCommand807 = 807,
    kFormCommand808 = 808,
    kFormCommandZoomIn = 891,
    kFormCommandZoomOut = 892,
};

class CPFormView : public CPScrollingView,
                   public CPFormViewItemsArranger,
                   public CPCommandHandler,
                   public CPBroadcaster {
public:
    CPFormView(CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
               int16_t height, uint64_t autoresize, CPFormView* ownerForm = nullptr);
    // Deletes every item after taking its pane out.
    ~CPFormView() override;

    CPPane* GetContainerPane() override { return this; }
    void SizeWidthToItems(bool withMargin) override;
    void SizeHeightToItems(bool withMargin) override;
    void SizeToItems(bool withMargin) override;
    int16_t GetZoom() override { return fZoom; }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    virtual CPPane* GetZoomPane() { return this; }
    virtual void Open();
    virtual bool IsOpen() const { return fOpened; }
    virtual void FocusFirstField();
    virtual void SetFirstFocusField(CPTextControl* field) { fFirstFocus = field; }
    virtual CPTextControl* GetFirstFocusField() const { return fFirstFocus; }
    // The bases serve the sub-forms: loading and defaults for each, saving for the dirty ones.
    virtual void LoadValues();
    virtual void SaveValues();
    virtual void ReloadValues() { LoadValues(); }
    virtual void ResetDefaults();
    // Every item remembers its value; the form is clean.
    virtual void ClearDirty();
    virtual void SetDirty();
    virtual bool IsDirty();
    virtual bool AreItemsDirty();
    // Silent: no message reaches the user.
    virtual bool IsValid();
    // False at the first item that refuses, which wrote its message.
    virtual bool ValidateItems(StringPtr message);
    virtual void NotifyAllItemsChanged();
    virtual void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag);
    virtual void OnOK() { SaveValues(); }
    virtual void OnCancel() {}
    virtual void OnApply();
    virtual void OnRevert();
    virtual void OnDefaults();
    virtual void OnCommand805() {}
    virtual void OnCommand806() {}
    virtual void OnCommand807() {}
    virtual void OnCommand808() {}
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void AddSubForm(CPFormViewSubForm* subForm);
    virtual void RemoveSubForm(CPFormViewSubForm* subForm);
    virtual void SelectInGroup(int16_t group, CPFormViewItem* item);
    // Bounded to 10..1000.
    virtual void SetZoom(int16_t percent);
    virtual int16_t GetHorizontalDistance(CPFormViewItem* a, CPFormViewItem* b);
    virtual int16_t GetVerticalDistance(CPFormViewItem* a, CPFormViewItem* b);
    virtual int16_t GetPageCount() { return 1; }
    virtual int16_t GetPageIndex() { return 1; }

    CPWindow* GetWindow() const { return fWindow; }
    CPFormView* GetOwnerForm() const { return fOwnerForm; }
    float GetScale() const { return fScale; }
    uint32_t CountSubForms() const { return fSubForms.GetCount(); }
    CPFormViewSubForm* GetSubForm(uint32_t index) const { return fSubForms.GetObject(index); }

    // Changes made at once or, where the platform animates views, animated.
    static void ShowItemAnimated(CPFormViewItem* item, bool show, bool animate);
    static void MoveItemAnimated(CPFormViewItem* item, int16_t dx, int16_t dy, bool animate);
    static void ResizeItemAnimated(CPFormViewItem* item, int16_t dw, int16_t dh, bool animate);
    static void ResizeAndMoveItemsAnimated(const std::vector<CPFormViewItem*>& resized, int16_t dw, int16_t dh,
                                           const std::vector<CPFormViewItem*>& moved, int16_t dx, int16_t dy,
                                           bool animate);
    static void MoveItemsAnimated(int16_t dx, int16_t dy, bool animate, const std::vector<CPFormViewItem*>& items);
    static void ResizeItemsAnimated(int16_t dw, int16_t dh, bool animate, const std::vector<CPFormViewItem*>& items);
    static void ResizeFirstMoveOthersAnimated(int16_t d1, int16_t d2, bool animate, CPFormViewItem* first,
                                              const std::vector<CPFormViewItem*>& others);
    static void SwapItemsAnimated(const std::vector<CPFormViewItem*>& hidden,
                                  const std::vector<CPFormViewItem*>& shown, bool animate);
    static void SwapItemAnimated(CPFormViewItem* hidden, CPFormViewItem* shown, bool animate);

protected:
    // The content rectangle follows the form's frame at the zoom.
    void UpdateContentRect();

private:
    // Each item's frame at the present zoom, from its frame at 100 %.
    void ApplyZoomToItems();
    void BroadcastCommandsChanged();

    CPWindow* fWindow;
    CPFormView* fOwnerForm;
    CPObjectArray_T<CPFormViewSubForm> fSubForms;
    bool fDirty = false;
    CPTextControl* fFirstFocus = nullptr;
    bool fOpened = false;
    int16_t fZoom = 100;
    float fScale = 1.0f;
    struct UnzoomedFrame {
        CPPane* pane;
        Rect frame;
    };
    std::vector<UnzoomedFrame> fUnzoomed;
};

// A window of its own for one form: window kind 3, attributes 1. The derived
// dialog builds the form in the window and hands it over with SetForm.
class CPFormViewDialog : public CPWindowOwner {
public:
    CPFormViewDialog(void* context, ConstStringPtr title, const Rect* frame);
    // Takes the form out of the window and deletes it, then the window goes.
    ~CPFormViewDialog() override;

    void SetForm(CPFormView* form) { fForm = form; }
    CPFormView* GetForm() const { return fForm; }

private:
    CPFormView* fForm = nullptr;
};
