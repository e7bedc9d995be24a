// The common part of the two strips of amounts that frame an account's
// operation list: pages of boxes over the sliding panels, each box a label
// and an amount in a group colour, a pop-up menu on a secondary click and
// an account detail on a double click.
#pragma once

#include "account/QLMCompteServices.h"
#include "core/CPBroadcaster.h"
#include "ui/appviews/QLMSlidingPanels.h"

class CPMenu;
class QLMCompte;
class QLMCompteList;

class QLMCompteListStrip : public QLMSlidingPanels, public CPListener {
public:
    // What a box shows: a label of string list 375, its value, and its group
    // colour (kColorBySign: 2 above zero, else 1).
    struct Box {
        int16_t label = 0;
        double value = 0.0;
        int16_t color = 0;
    };
    static constexpr int16_t kColorBySign = -1;
    static constexpr int16_t kSlideSpeed = 30;

    QLMCompteListStrip(QLMCompte& compte, QLMCompteList& list, CPWindow* window, CPPaneContainer* container,
                       int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteListStrip() override;

    virtual int16_t CountBoxes(int16_t page) const = 0;
    virtual Box GetBox(int16_t page, int16_t box) = 0;
    // A double click on a box.
    virtual void OpenBoxDetail(int16_t page, int16_t box) = 0;
    virtual int16_t GetMenuId() const = 0;
    virtual int16_t GetCheckedMenuItem() const = 0;
    virtual void ChooseMenuItem(int16_t item) = 0;
    // The help text of a page (256 bytes).
    virtual StringPtr GetPageHelp(int16_t page, StringPtr text) const = 0;
    // The box at a point of the current page's inner rectangle, 0 for none.
    int16_t BoxAt(int16_t page, const Rect& inner, Point inPanel) const;
    // The label and the amount texts of a box as drawn (256 bytes each).
    virtual void GetBoxTexts(const Box& box, StringPtr label, StringPtr amount) const;

    void DrawPanelContents(CPGraphicEnv& env, int16_t panel, const Rect& rect) override;
    void AdjustPanelCursor(int16_t, const Rect&, Point) override {}
    void ClickInPanel(Point where, int16_t panel, const Rect& inner, Point inPanel, int16_t button,
                      int16_t clickCount, uint16_t modifiers) override;
    bool GetPanelToolTip(Point where, int16_t panel, const Rect& inner, Point inPanel, StringPtr text,
                         Rect& area) override;
    // The keys: a box's label and amount, Return as a double click, the menu key as a secondary click.
    int16_t CountPanelBoxes(int16_t panel) const override { return CountBoxes(panel); }
    std::string GetPanelBoxName(int16_t panel, int16_t box) const override;
    void PressPanelBox(int16_t panel, int16_t box) override { OpenBoxDetail(panel, box); }
    bool OpenPanelMenu(int16_t panel) override;

    QLMCompte& GetCompte() const { return fCompte; }
    QLMCompteList& GetList() const { return fList; }

protected:
    // The item chosen in the strip's menu, 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);
    // Draws the texts of a box inside its rectangle, in its colour.
    virtual void DrawBox(CPGraphicEnv& env, const Box& box, const Rect& rect) = 0;
    void SetBoxColor(CPGraphicEnv& env, const Box& box) const;
    // The group's amount format.
    StringPtr AmountText(double value, StringPtr text) const;
    // The symbol of a currency of the group (256 bytes), empty when unknown.
    StringPtr DeviseSymbol(DeviseCode code, StringPtr text) const;
    // Whether the list shows its amounts in another currency than the account's.
    bool ConvertsAmounts() const;
    // Appends to a 256-byte text, clipped at 255 bytes.
    static void Append(StringPtr text, ConstStringPtr more);
    static void Append(StringPtr text, const char* more);
    // Opens the detail, or beeps when none opens.
    void OpenDetail(QLMAmountDetailRequest request);

    QLMCompte& fCompte;
    QLMCompteList& fList;
};
