// The item objects of buttons, check boxes, radio buttons, tab views, static
// texts and colour wells, and the self-drawn items the list, line and frame
// items build on. Check box and radio values follow the platform control only
// through HandleMouseDown, which the dialog calls when the owner passes the
// hit to DoItemHit; until then the clicked value holds the new state.
#pragma once

#include "ui/CPDialogItem.h"

#include <array>

class CPDialogControlItem : public CPDialogItem {
public:
    CPDialogControlItem(CPDialog& dialog, int16_t index) : CPDialogItem(dialog, index) {}

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void SetTitle(ConstStringPtr title);
    void GetTitle(StringPtr out) const;
};

class CPDialogButton : public CPDialogControlItem {
public:
    CPDialogButton(CPDialog& dialog, int16_t index) : CPDialogControlItem(dialog, index) {}
    void SetButtonTitle(ConstStringPtr title) { SetTitle(title); }
    void GetButtonTitle(StringPtr out) const { GetTitle(out); }
};

class CPDialogCheckBox : public CPDialogControlItem {
public:
    CPDialogCheckBox(CPDialog& dialog, int16_t index);
    CPDialogCheckBox(CPDialog& dialog, int16_t index, bool value);

    bool HandleMouseDown() override;

    void SetValue(bool value);
    // As SetValue, marking the item dirty, when the value changes.
    void ChangeValue(bool value);
    bool GetValue() const { return fValue; }
    void SetClickedValue(bool value);
    bool GetClickedValue() const { return fClickedValue; }

private:
    bool fValue = false;
    bool fClickedValue = false;
    bool fClicked = false;
};

// One button of the group first..last (bounds included); turning it on turns
// the others off through temporary items on their indexes.
class CPDialogRadioButton : public CPDialogControlItem {
public:
    CPDialogRadioButton(CPDialog& dialog, int16_t index, int16_t first, int16_t last, bool selected);
    CPDialogRadioButton(CPDialog& dialog, int16_t index, bool selected);

    bool HandleMouseDown() override;

    void SetValue(bool value);
    void ChangeValue(bool value);
    bool GetValue() const { return fValue; }
    void SetClickedValue(bool value);

private:
    void TurnOthersOff();

    int16_t fFirst;
    int16_t fLast;
    bool fValue = false;
    bool fClickedValue = false;
    bool fClicked = false;
};

// Tabs count from 1.
class CPDialogTabItem : public CPDialogControlItem {
public:
    CPDialogTabItem(CPDialog& dialog, int16_t index) : CPDialogControlItem(dialog, index) {}

    bool HandleMouseDown() override;
    virtual void TabChanged(int16_t tab) { fCurrentTab = tab; }

    void SetValue(int16_t tab);
    // 0 when none is selected.
    int16_t GetValue() const;
    // Tabs 1 to 29 are recorded; nothing in the engine reads the record.
    void SetTabRange(int16_t tab, int16_t first, int16_t last);
    int16_t CountTabs() const;
    void RemoveTab(int16_t tab);
    void SetTabLabel(int16_t tab, ConstStringPtr text);
    void GetTabLabel(int16_t tab, StringPtr out) const;
    void Update() {}
    int16_t GetCurrentTab() const { return fCurrentTab; }

private:
    struct TabRange {
        bool used = false;
        int16_t first = -1;
        int16_t last = -1;
    };
    std::array<TabRange, 30> fTabs{};
    int16_t fCurrentTab = 0;
};

class CPDialogStaticTextItem : public CPDialogControlItem {
public:
    // The definition's text is replaced by an empty one.
    CPDialogStaticTextItem(CPDialog& dialog, int16_t index, bool activeLook);
    CPDialogStaticTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool activeLook);

    void SetText(ConstStringPtr text);
    // What the platform shows, not the copy.
    void GetText(StringPtr out) const;
    // Black when true, gray when false; only a change acts.
    void SetActiveLook(bool active);
    void SetFont(int16_t font, int16_t size, uint8_t style);
    void SetFontSize(int16_t size);
    void SetColor(const RGBColor& color);
    void SetJustification(uint8_t justification);

private:
    Str255 fText = {0};
    int16_t fFont = 0;
    int16_t fSize = 12;
    uint8_t fStyle = 0;
    RGBColor fColor;
    uint8_t fJustification = 0;
    bool fActiveLook = false;
};

class CPDialogNumStaticItem : public CPDialogStaticTextItem {
public:
    CPDialogNumStaticItem(CPDialog& dialog, int16_t index);
    CPDialogNumStaticItem(CPDialog& dialog, int16_t index, int16_t decimals, bool grouping, double value);

    void SetValue(int16_t decimals, bool grouping, double value);
    double GetValue() const { return fValue; }

private:
    double fValue = 0;
    int16_t fDecimals = 0;
    bool fGrouping = false;
};

// Items that draw themselves in a user item: Draw gets (0, 0, height, width).
class CPDialogCustomItem : public CPDialogItem {
public:
    CPDialogCustomItem(CPDialog& dialog, int16_t index) : CPDialogItem(dialog, index) {}
    void Activate(bool) override {}
    void GetLocalRect(Rect& out) const;
};

// Makes hits on its index do nothing.
class CPDialogInvisibleItem : public CPDialogCustomItem {
public:
    using CPDialogCustomItem::CPDialogCustomItem;
};

class CPDialogImageItem : public CPDialogCustomItem {
public:
    CPDialogImageItem(CPDialog& dialog, int16_t index);

    void SetRect(const Rect& rect) override;
    void MoveBy(int16_t dh, int16_t dv) override;
    void Draw(CPGraphicEnv&, const Rect&) override {}

    const void* GetImage() const { return nullptr; }
    void GetImageRect(Rect& out) const { out = fImageRect; }
    void SetImageRect(const Rect& rect);

private:
    Rect fImageRect;
};

// A gray frame inset by one pixel.
class CPDialogRectItem : public CPDialogCustomItem {
public:
    CPDialogRectItem(CPDialog& dialog, int16_t index, bool light) : CPDialogCustomItem(dialog, index), fLight(light) {}

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // Takes the rectangle of the item at index.
    void FitToItem(int16_t index);

private:
    bool fLight;
};

// A light frame that takes the place of an edit field that cannot be edited.
class CPDialogDisabledTextItem : public CPDialogRectItem {
public:
    CPDialogDisabledTextItem(CPDialog& dialog, int16_t index, int16_t partner);
    ~CPDialogDisabledTextItem() override;

    void SetEditable(bool editable);

private:
    int16_t fPartner;
};

class CPDialogColorSelectorItem : public CPDialogItem {
public:
    CPDialogColorSelectorItem(CPDialog& dialog, int16_t index, const RGBColor& color);

    void SetColor(const RGBColor& color);
    void GetColor(RGBColor& out) const;
};
