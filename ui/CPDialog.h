// The modal dialog of the class library. A dialog is never laid out in code:
// its caller names a dialog id, the constructor reads that definition, scales
// every rectangle and has the platform controller create one platform item
// per item description. The owner then attaches item objects (CPDialogItem)
// to the indexes it cares about, shows the dialog and loops on WaitForAction:
// -1 nothing, 1 confirm (item 1 or Return), 2 cancel (item 2 or Escape), or
// the index of the item hit; DoItemHit says whether the hit ends the dialog.
// On confirmation every attached item validates its value; a refusal is shown
// in a warning alert and the dialog stays open. Waits nest: one program-wide
// flag lets an outer wait report nothing once after a nested wait ran inside it.
// Item objects go in the reverse order of their arrival, then the dialog.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPKeyEvent.h"
#include "core/CPPropertyValue.h"
#include "ui/CPDialogPeer.h"

#include <memory>
#include <vector>

class CPDialogItem;
class CPGraphicEnv;

// One item of a definition, during construction only.
struct CDDialogItemInfos {
    int16_t index = 0;
    int16_t type = 0;
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    Str255 title = {0};
    int16_t tab = 0;
    int16_t offset = 0;
    int16_t hOffset = 0;
    int16_t vOffset = 0;
    bool marks = false;
    // Creates no platform item: an absorbed user item, a box-begin.
    bool skip = false;
};

constexpr int32_t kCPDialogValid = 128;

class CPDialog {
public:
    // A null title takes the definition's; default and cancel items of 0 or
    // less are none. An id without a definition raises a CPException before
    // anything is shown.
    CPDialog(int32_t dialogID, int32_t reserved, ConstStringPtr title, int16_t defaultItem, int16_t cancelItem);
    virtual ~CPDialog();
    CPDialog(const CPDialog&) = delete;
    CPDialog& operator=(const CPDialog&) = delete;

    // ---- Registry: answers the object attached before; outside 1..count a CPException (7).
    virtual CPDialogItem* SetItem(CPDialogItem* item, int16_t index);
    virtual CPDialogItem* GetItem(int16_t index) const;

    // ---- Running.
    void Show();
    virtual int16_t WaitForAction();
    virtual bool DoItemHit(int16_t index);
    virtual bool Validate();
    virtual bool ValidateItems(int16_t first, int16_t last);
    // A key typed in a list other than Return and Escape; true ends the wait with code.
    virtual bool IsQuitKey(const CPKeyEvent& key, int16_t& code);
    bool FindNextFocusItem(int16_t& index, bool backwards) const;
    void PostItemHit(int16_t index);
    int16_t GetPendingHit() const { return fPendingHit; }

    // ---- Construction steps.
    virtual void ReadDefinition(const CPPropertyValue& definition, StringPtr title, Rect& dialogRect, bool& convert,
                                std::vector<CDDialogItemInfos>& items);
    virtual void CreateCocoaItems(std::vector<CDDialogItemInfos>& items, bool convert);
    virtual CPDialogItemPeer* LoadCocoaDialogItem(const CDDialogItemInfos& item, CPDialogViewPeer& container,
                                                  CPDialogViewPeer* boxContent, CPDialogViewPeer* tabPage,
                                                  ConstStringPtr tabTitle);
    virtual void AutoResizeDialog();
    // trunc(value * scale) to 16 bits.
    int16_t ScaleH(int value) const;
    int16_t ScaleV(int value) const;

    // ---- Acting on an item by index, with or without an attached object.
    void ShowItem(int16_t index, bool visible);
    void ShowItem(int16_t index);
    void HideItem(int16_t index);
    void ShowItems(int16_t first, int16_t last, bool visible);
    void SetItemEnabled(int16_t index, bool enabled);
    void EnableItems(int16_t first, int16_t last, bool enabled);
    void EnableItem(int16_t index, bool enabled);
    bool IsItemEnabled(int16_t index);
    bool ItemAcceptsFocus(int16_t index) const;
    void GetItemRect(int16_t index, Rect& out);
    void SetItemRect(int16_t index, const Rect& rect);
    void MoveItem(int16_t index, int16_t dh, int16_t dv);
    void MoveItems(int16_t first, int16_t last, int16_t dh, int16_t dv);
    void GrowItem(int16_t index, int16_t dw, int16_t dh);
    void SetItemSize(int16_t index, int16_t width, int16_t height);
    void SwapItemRects(int16_t a, int16_t b);
    void GetItemOffset(int16_t a, int16_t b, int16_t& dh, int16_t& dv);
    int16_t GetItemHOffset(int16_t a, int16_t b);
    int16_t GetItemVOffset(int16_t a, int16_t b);
    void SetStaticText(int16_t index, ConstStringPtr text);
    void ActivateItems();
    void DeactivateItems();
    int16_t GetItemType(int16_t index) const;
    CPDialogItemPeer* GetPlatformItem(int16_t index) const;
    void RefreshItem(int16_t index);
    CPDialogPeer* GetController() const { return fController.get(); }
    // Made on the first call over the dialog view and kept while the dialog lives.
    CPGraphicEnv* GetGraphicEnv();

    // ---- The window. Positions pack x in the high and y in the low 16 bits; -1 centres.
    void SetTitle(ConstStringPtr title);
    void GetTitle(StringPtr out) const;
    void MoveTo(int32_t position);
    int32_t GetPosition() const;
    void GetSize(int16_t& width, int16_t& height) const;
    void SetSize(int16_t width, int16_t height);
    void GrowBy(int16_t dw, int16_t dh);
    bool IsVisible() const;
    // Nothing to do on this platform.
    void UpdateDialog() {}
    void PrepareDialog() {}
    int16_t SelectItemText(int16_t) { return 0; }
    bool HasFocusItem() const { return false; }
    int16_t GetFocusItem() const { return -1; }
    int16_t GetHitKey() const { return 0; }

    int32_t GetDialogID() const { return fDialogID; }
    int16_t CountItems() const { return fItemCount; }
    int16_t GetDefaultItem() const { return fDefaultItem; }
    int16_t GetCancelItem() const { return fCancelItem; }
    double GetHScale() const { return fHScale; }
    double GetVScale() const { return fVScale; }
    bool IsValid() const { return fValid == kCPDialogValid; }

    // ---- Entry points of the controller.
    // A check box, radio button, pop-up or combo box changed by the user
    // (choices from 1) while a modal run goes on.
    void PlatformItemClicked(int16_t index, int32_t value);
    // The item object's filter of a key typed in a field.
    bool PlatformKey(int16_t index, uint16_t modifiers, unsigned char& key);
    void PlatformKeyDown(int16_t index, unsigned char key, uint16_t modifiers);

private:
    double fHScale = 1.2;
    double fVScale = 1.1;
    int32_t fValid = 0;
    int32_t fDialogID;
    int16_t fItemCount = 0;
    CPObjectArray_T<CPDialogItem> fItems;
    std::unique_ptr<CPDialogPeer> fController;
    std::unique_ptr<CPGraphicEnv> fGraphicEnv;
    int16_t fDefaultItem = -1;
    int16_t fCancelItem = -1;
    int16_t fPendingHit = -1;
};

// The item type of a classic dialog item kind (low 7 bits; the control's
// kind for kind 7); first is the first item of the list. Unknown kinds answer 0,
// with known false.
int16_t CPClassicItemType(uint8_t kind, int16_t controlKind, bool first, bool& known);
