// The item part of every form control or view, and the control items: push,
// default and image buttons, check boxes, radio buttons, pop-up, resource-set
// pop-up and pull-down buttons, and static texts. Each item class has its
// toolkit control first and the item part second; the item part gives the
// form the item's id, kind, dirty state and validity, and, being an
// arranger, holds nested items placed inside the item's pane.
//
// Changes reach the form's HandleItemChanged with a flag: 2 a push button
// without a command was clicked, 3 a value or choice changed by the user.
// Dirty states are relative to the value remembered at the form's last
// ClearDirty; values the program writes do not count.
#pragma once

#include "ui/CPButton.h"
#include "ui/CPFormViewItemsArranger.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPResourceSetPopUpButton.h"
#include "ui/CPTextField.h"

class CPFormView;

class CPFormViewItem : public CPFormViewItemsArranger {
public:
    // Joins the parent when one is given.
    CPFormViewItem(CPFormView* form, CPFormViewItemsArranger* parent, int32_t id, uint8_t kind);
    // Leaves the parent, then deletes the nested items.
    ~CPFormViewItem() override;

    CPPane* GetContainerPane() override { return fPane; }

    virtual uint8_t GetKind() const { return fKind; }
    virtual int32_t GetId() const { return fId; }
    virtual CPControl* GetControl() const { return fControl; }
    virtual int16_t GetLeft() const;
    virtual int16_t GetRight() const;
    virtual int16_t GetTop() const;
    virtual int16_t GetBottom() const;
    virtual int16_t GetGroup() const { return fGroup; }
    virtual void ClearDirty();
    virtual bool IsDirty();
    // False at the first nested item that fails, which wrote its message.
    virtual bool Validate(StringPtr message);
    // Every other member of the group among the nested items takes 0.
    virtual void SelectInGroup(int16_t group, CPFormViewItem* item);

    CPFormView* GetForm() const { return fForm; }
    CPPane* GetPane() const { return fPane; }

protected:
    // Tells the form of a change; nothing without a form.
    void NotifyChanged(int16_t flag);
    // Records pane and control, then becomes the arranger's previous item.
    void Placed(CPPane* pane, CPControl* control);

    int16_t fGroup = 0;

private:
    CPFormView* fForm;
    int32_t fId;
    uint8_t fKind;
    CPPane* fPane = nullptr;
    CPControl* fControl = nullptr;
};

// Over the items of an arranger: what SelectInGroup does in forms and items.
void CPFormViewSelectInGroup(CPFormViewItemsArranger& arranger, int16_t group, CPFormViewItem* item);

class CPFormViewControlItem : public CPFormViewItem {
public:
    using CPFormViewItem::CPFormViewItem;

    void ClearDirty() override;
    bool IsDirty() override;

protected:
    int32_t fRemembered = 0;
};

// The form's command handler and broadcaster, none without a form.
CPCommandHandler* CPFormViewTarget(CPFormView* form);
CPBroadcaster* CPFormViewBroadcaster(CPFormView* form);
CPWindow* CPFormViewWindow(CPFormView* form);

class CPFormViewButton : public CPButton, public CPFormViewControlItem {
public:
    // Without a command: a click tells the form with flag 2.
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, bool toggle, ConstStringPtr title,
                     int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    // With a command (0 for none) sent to its own target.
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPCommandHandler* target,
                     CPCommandID command, bool toggle, ConstStringPtr title, int32_t id, int16_t left, int16_t top,
                     int16_t width, int16_t height, uint64_t autoresize);

    void HandleAction() override;
    void ClearDirty() override { fClicked = false; }
    bool IsDirty() override { return false; }
    virtual void ResetClick() { fClicked = false; }
    virtual bool WasClicked() const { return false; }

private:
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPCommandHandler* target,
                     CPCommandID command, bool toggle, ConstStringPtr title, int32_t id,
                     const CPFormViewPlacement& at, uint64_t autoresize);

    bool fClicked = false;
};

// Return is its key equivalent.
class CPFormViewDefaultButton : public CPFormViewButton {
public:
    CPFormViewDefaultButton(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
};

class CPFormViewImageButton : public CPImageButton, public CPFormViewControlItem {
public:
    CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr imageName,
                          bool bordered, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                          uint64_t autoresize);

    void HandleAction() override;
    void ClearDirty() override { fClicked = false; }
    bool IsDirty() override { return false; }
    virtual void ResetClick() { fClicked = false; }
    virtual bool WasClicked() const { return false; }

private:
    CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr imageName,
                          bool bordered, int32_t id, const CPFormViewPlacement& at, uint64_t autoresize);

    bool fClicked = false;
};

class CPFormViewCheckBox : public CPCheckBox, public CPFormViewControlItem {
public:
    CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, uint8_t value,
                       int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void HandleAction() override;

private:
    CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, uint8_t value,
                       int32_t id, const CPFormViewPlacement& at, uint64_t autoresize);
};

// The group is form-wide: every radio button of the form and of its nested
// items with the same group number other than 0 is a member.
class CPFormViewRadioButton : public CPRadioButton, public CPFormViewControlItem {
public:
    CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t group, ConstStringPtr title,
                          uint8_t value, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                          uint64_t autoresize);

    void HandleAction() override;
    // A value other than 0 first turns the other members off.
    void SetIntValue(int32_t value) override;

private:
    CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t group, ConstStringPtr title,
                          uint8_t value, int32_t id, const CPFormViewPlacement& at, uint64_t autoresize);
};

// The initial value only becomes the remembered value: no entry is chosen.
class CPFormViewPopUpButton : public CPPopUpButton, public CPFormViewControlItem {
public:
    CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId, int32_t value,
                          int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void SendCommand() override;

private:
    CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId, int32_t value,
                          int32_t id, const CPFormViewPlacement& at, uint64_t autoresize);
};

class CPFormViewResSetPopUpButton : public CPResourceSetPopUpButton, public CPFormViewControlItem {
public:
    CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPMenuResourceSet& set,
                                int16_t menuId, int32_t value, uint8_t options, int32_t id, int16_t left,
                                int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void SendCommand() override;

private:
    CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPMenuResourceSet& set,
                                int16_t menuId, int32_t value, uint8_t options, int32_t id,
                                const CPFormViewPlacement& at, uint64_t autoresize);
};

class CPFormViewPullDownButton : public CPPullDownButton, public CPFormViewControlItem {
public:
    CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId, int32_t value,
                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                             uint64_t autoresize);

    void SendCommand() override;

private:
    CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId, int32_t value,
                             int32_t id, const CPFormViewPlacement& at, uint64_t autoresize);
};

class CPFormViewStaticText : public CPStaticText, public CPFormViewControlItem {
public:
    CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                         int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // A label never makes its form dirty.
    void ClearDirty() override {}
    bool IsDirty() override { return false; }

private:
    CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                         const CPFormViewPlacement& at, uint64_t autoresize);
};
