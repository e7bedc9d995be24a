// The toolbar strip above a display's content: buttons, pop-ups, texts and
// fields placed from the left, from the right, or stretched over what the
// others leave free. The strip owns its items; every change of the items
// lays them out again. Its buttons follow their commands' state as the
// menus' items do, asked again at each idle tick.
#pragma once

#include "ui/CPView.h"

#include <memory>
#include <vector>

class CPButton;
class CPControl;
class CPPopUpButton;
class CPPullDownButton;
class CPStaticText;
class CPTextControl;

// Where an item goes.
enum : uint8_t {
    kCPToolbarItemLeft = 0,
    kCPToolbarItemStretch = 1,
    kCPToolbarItemRight = 2,
};

class CPViewToolbarView : public CPView {
public:
    // Displays make it 34 high over their content's width.
    static constexpr int16_t kHeight = 34;

    // Compact: every item is raised by 2 pixels when added.
    CPViewToolbarView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                      int16_t width, int16_t height, uint64_t autoresize, bool compact);
    ~CPViewToolbarView() override;

    // Each takes an item made with the strip as its container.
    CPButton& AddButton(std::unique_ptr<CPButton> button, uint8_t placement);
    // Sized to fit its contents.
    CPControl& AddControl(std::unique_ptr<CPControl> control, uint8_t placement);
    CPPopUpButton& AddPopUp(std::unique_ptr<CPPopUpButton> popUp, uint8_t placement);
    CPPullDownButton& AddPullDown(std::unique_ptr<CPPullDownButton> pullDown, uint8_t placement);
    // A text stretched over the free room keeps at least leastWidth of it, which the right group's pop-ups give up
    // down to their least width. A text of the right group gives up its own width, down to none, rather than lie
    // over the left group.
    CPStaticText& AddStaticText(std::unique_ptr<CPStaticText> text, uint8_t placement, int16_t leastWidth = 0);
    CPTextControl& AddTextField(std::unique_ptr<CPTextControl> field, uint8_t placement);
    // Detaches the item; answers it unless told to delete it (null when it is not the strip's).
    std::unique_ptr<CPPane> RemoveItem(CPPane& pane, bool deleteIt);
    void RemoveAllItems(bool deleteThem);
    uint32_t CountItems() const { return uint32_t(fItems.size()); }
    // The narrowest the strip holds its items in, each row's side by side: a stretched item the room it needs, a
    // text of the right group as made, every other item as wide as it is.
    int16_t GetLeastWidth() const;
    bool IsCompact() const { return fCompact; }

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // Each button of the strip takes its command's state.
    void UpdateButtons();
    void SpendIdleTime() override { UpdateButtons(); }
    // An item that grew or shrank since the strip placed it moves the items
    // after it on its row, the others staying where the display put them.
    void PaneResized(CPPane& pane, int16_t oldWidth, int16_t oldHeight) override;
    // A new width: the right group keeps to the strip's end, its texts narrowing before they reach the left group,
    // and the stretched item takes the room left before it on its row.
    void HookFrameChanged(int16_t width, int16_t height) override;

private:
    struct Item {
        std::unique_ptr<CPPane> pane;
        uint8_t placement = kCPToolbarItemLeft;
        // A pop-up's width as it was made; 0 for an item whose width stays.
        int16_t madeWidth = 0;
        // The room a stretched item needs.
        int16_t leastWidth = 0;
        // The width the strip last placed it with: a change is measured from it, whatever
        // width the platform says the item had before.
        int16_t placedWidth = 0;
        // A text of the right group, made madeWidth wide.
        bool rightText = false;
    };
    void Add(std::unique_ptr<CPPane> pane, uint8_t placement, bool narrows = false, int16_t leastWidth = 0);
    // The right group's pop-ups as wide as they were made, or narrower where the stretched item needs the room.
    void FitRightPopUps();
    // The right group's texts as wide as they were made, or narrower where the right group would reach the left one.
    void FitRightTexts();
    void Layout();

    std::vector<Item> fItems;
    bool fCompact;
};
