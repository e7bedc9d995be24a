// The platform side of a dialog as the portable dialog sees it: one
// controller per dialog that owns the panel and keeps one platform item per
// index, and the platform items, each holding one control. Rectangles are
// dialog rectangles (top, left, bottom, right) in points of the container,
// whose origin is its top left. Texts are UTF-8.
#pragma once

#include "ui/CPGeometry.h"
#include "ui/CPGraphicEnv.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPDialog;
class CPMenuPeer;

// Where the text after a tab stands, in points from the item's left edge: it
// begins there, or, for a right stop, ends there.
struct CPDialogTabStop {
    int16_t position = 0;
    bool right = false;
};

// One row of a dialog list: a text (UTF-8) or a block of bytes.
struct CPDialogListRow {
    bool isText = false;
    std::string content;
};

// Item type codes of the definitions.
enum : int16_t {
    kItemTypeDefaultButton = 1,
    kItemTypeCancelButton = 2,
    kItemTypeButton = 3,
    kItemTypeCheckBox = 4,
    kItemTypeRadioButton = 5,
    kItemTypeStaticText = 6,
    kItemTypeEditText = 7,
    kItemTypePicture = 8,
    kItemTypeIcon = 9,
    kItemTypePopUpItem = 10,
    kItemTypeComboItem = 11,
    kItemTypeProgressBar = 12,
    kItemTypeList = 13,
    kItemTypeTabView = 14,
    kItemTypeTabItemBegin = 15,
    kItemTypeTabItemEnd = 16,
    kItemTypeBoxItem = 17,
    kItemTypeBoxItemBegin = 18,
    kItemTypeBoxItemEnd = 19,
    kItemTypeUserItem = 20,
    kItemTypePasswordText = 21,
    kItemTypeColorSelector = 22,
};

// Stop codes of a modal run besides item indexes.
enum : int {
    kCPModalStop = -1000,
    kCPModalAbort = -1001,
    kCPModalContinue = -1002,
};

// A view that receives items: the dialog view, a tab page, a box content.
class CPDialogViewPeer {
public:
    virtual ~CPDialogViewPeer() = default;
};

// One platform item. Operations that do not apply to its kind do nothing and
// answer zero or empty.
class CPDialogItemPeer {
public:
    virtual ~CPDialogItemPeer() = default;

    virtual int16_t GetIndex() const = 0;
    virtual int16_t GetType() const = 0;
    // An empty rectangle without a view (a tab item).
    virtual Rect GetRect() const = 0;
    virtual void SetRect(const Rect& rect) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    virtual void Refresh() = 0;

    // Controls.
    virtual void SetEnabled(bool) {}
    virtual bool IsEnabled() const { return false; }
    virtual void SetTitle(std::string_view) {}
    virtual std::string GetTitle() const { return {}; }
    // Check box and radio state, pop-up, combo and tab choice from 0, progress value.
    virtual void SetValue(double) {}
    virtual double GetValue() const { return 0; }

    // Static texts and fields.
    virtual void SetText(std::string_view) {}
    virtual std::string GetText() const { return {}; }
    virtual void SelectText() {}
    // Character positions from 0, end excluded.
    virtual void SetSelection(int, int) {}
    virtual void GetSelection(int& start, int& end) const { start = end = 0; }
    virtual void InsertText(std::string_view) {}
    virtual void SetTextColor(const RGBColor&) {}
    // Fields: the most characters typed, pasted or set that the field takes
    // (a text set longer is cut); negative: any.
    virtual void SetMaxLength(int) {}
    virtual void Focus() {}
    // Static texts and text lists: the stops of the tabs in their texts, the same for the rows of a
    // list, so that columns of one item stand under those of another; none: the platform's own.
    virtual void SetTabStops(std::vector<CPDialogTabStop>) {}

    // Colour selector.
    virtual void SetColor(const RGBColor&) {}
    virtual RGBColor GetColor() const { return {}; }

    // Tab view, tabs from 0.
    virtual int CountTabs() const { return 0; }
    virtual void RemoveTab(int) {}
    virtual void SetTabLabel(int, std::string_view) {}
    virtual std::string GetTabLabel(int) const { return {}; }

    // Pop-ups and combo boxes: their entries as a platform menu, positions from 1.
    virtual CPMenuPeer* GetEntries() { return nullptr; }

    // Lists: rows from 0. Changes made here never report a hit.
    virtual int CountRows() const { return 0; }
    virtual void InsertRow(int, CPDialogListRow) {}
    virtual void DeleteRow(int) {}
    virtual void DeleteAllRows() {}
    // Null outside the rows.
    virtual const CPDialogListRow* GetRow(int) const { return nullptr; }
    virtual void SetRow(int, CPDialogListRow) {}
    // Texts in the platform's order, before the blocks.
    virtual void SortRows() {}
    virtual void ReloadRow(int) {}
    virtual void SetMultipleSelection(bool) {}
    virtual bool IsRowSelected(int) const { return false; }
    virtual void SetRowSelected(int, bool) {}
    virtual void SelectAllRows(bool) {}
    virtual void ScrollToRow(int) {}
    // The end of a drag within the list: row from dropped at drop row to
    // (0 before the first row, the count after the last).
    virtual void DropRow(int, int) {}
};

// What a factory message passes: the item's index, type and scaled rectangle,
// and the extras of its kind.
struct CPDialogItemLoad {
    int16_t index = 0;
    int16_t type = 0;
    Rect rect;
    std::string title;
    // Buttons: 1 Return, 2 Escape, 0 neither.
    int16_t buttonType = 0;
    // Progress bars.
    int32_t maximum = 100;
    // Lists.
    bool marks = false;
    // Tab items: the tab view's index, the page view and its title.
    int16_t tabIndex = 0;
    CPDialogViewPeer* tabPage = nullptr;
    // Boxes: the content view that becomes the box's content.
    CPDialogViewPeer* boxContent = nullptr;
};

class CPDialogPeer {
public:
    virtual ~CPDialogPeer() = default;

    // Null: the dialog is going and no action reaches it any more.
    virtual void SetDialog(CPDialog* dialog) = 0;

    // The platform item of an index replaces and frees an earlier one there.
    virtual CPDialogItemPeer* LoadItem(const CPDialogItemLoad& load, CPDialogViewPeer& container) = 0;
    virtual CPDialogItemPeer* GetItemAtIndex(int16_t index) const = 0;
    virtual CPDialogViewPeer& GetDialogView() = 0;
    // Owned by the controller. The frame is unscaled, as the definition gives it.
    virtual CPDialogViewPeer* MakeTabPage(const Rect& frame, std::string_view title) = 0;
    virtual CPDialogViewPeer* MakeBoxContent(const Rect& frame) = 0;

    // The dialog view's frame.
    virtual Rect GetFrame() const = 0;
    // The greatest right and bottom of the direct items of the dialog view.
    virtual void GetContentExtent(int& width, int& height) const = 0;
    virtual void SetWindowSize(int width, int height) = 0;
    virtual void GetWindowSize(int& width, int& height) const = 0;
    virtual void SetTitle(std::string_view utf8) = 0;
    virtual std::string GetTitle() const = 0;
    // Origin of the window frame on the screen.
    virtual Point GetPosition() const = 0;
    virtual void MoveTo(Point origin) = 0;
    virtual void Center() = 0;

    virtual void Show() = 0;
    virtual bool IsVisible() const = 0;
    virtual void Close() = 0;
    // Runs the panel modally until something stops it; answers the stop code.
    virtual int RunModalSession() = 0;
    // Stops the running modal run of the application, when one runs.
    virtual void StopModal(int code) = 0;
    // The last run ended with a double click in a list.
    virtual bool WasDoubleClick() const = 0;
    // Lets the platform show what changed while no modal run is going (progress).
    virtual void ProcessEvents() = 0;
    // An environment over the dialog view, for owners that draw or measure
    // outside an item's redraw; null where the platform has none.
    virtual std::unique_ptr<CPGraphicEnv> MakeGraphicEnv() { return nullptr; }
};
