/*
 * Builds a dialog from a property dictionary and runs it through a platform controller. The
 * constructor reads the definition into item records, turns them into platform items and sizes the
 * window; these steps depend on each other's order. Afterwards an item is known by its 1-based
 * index in two places: the controller's peer, and optionally an item object registered with
 * SetItem, which takes precedence. A hit travels from PostItemHit through fPendingHit to
 * WaitForAction, and DoItemHit judges whether it is accepted, validating the items where needed.
 */
#include "ui/CPDialog.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogDefinition.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPDialogItem.h"
#include "ui/CPPeerFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Set when a wait ends, cleared when one begins: an outer wait whose run a
// nested wait interrupted reports nothing once.
bool gWaitEnded = false;

// A missing key reads as 0, so a definition may leave out any number whose value is 0.
int64_t IntegerOf(const CPPropertyValue& dictionary, const char* key)
{
    const CPPropertyValue* value = dictionary.Find(key);
    return value ? value->GetInteger() : 0;
}

int16_t ShortOf(const CPPropertyValue& dictionary, const char* key) { return int16_t(IntegerOf(dictionary, key)); }

// A missing key gives an empty string, so out is written in either case.
void TextOf(const CPPropertyValue& dictionary, const char* key, StringPtr out)
{
    const CPPropertyValue* value = dictionary.Find(key);
    CPDialogTextFromPlatform(value ? value->GetString() : std::string(), out);
}

} // namespace

CPDialog::CPDialog(int32_t dialogID, int32_t /*reserved*/, ConstStringPtr title, int16_t defaultItem,
                   int16_t cancelItem)
    : fValid(kCPDialogValid), fDialogID(dialogID)
{
    const CPPropertyValue* definition = CPDialogDefinition(dialogID);
    if (!definition) {
        // Without its definition a dialog would wait, invisible, for ever.
        CPGetPlatformServices().Log("CPDialog: no definition for dialog id " + std::to_string(dialogID));
        throw CPException(kCPErrNotFound, 260, 19);
    }
    // The other methods use fController without testing it, so a factory that returns nothing must
    // end the construction here.
    fController = CPGetPeerFactory().MakeDialog(*this);
    if (!fController)
        throw CPException(kCPErrNotFound, 260, 19);

    Str255 definitionTitle;
    Rect dialogRect;
    bool convert = false;
    std::vector<CDDialogItemInfos> items;
    ReadDefinition(*definition, definitionTitle, dialogRect, convert, items);
    fItemCount = int16_t(IntegerOf(*definition, "count"));
    // The registry gets one slot per item number. A negative count gives no slots, and as
    // fItemCount stays negative, every index is then out of range for SetItem and GetItem.
    fItems.SetCount(uint32_t(std::max<int16_t>(fItemCount, 0)));
    CreateCocoaItems(items, convert);
    AutoResizeDialog();
    // Only a null title falls back to the definition's; an empty one is used as given.
    SetTitle(title ? title : definitionTitle);
    // The definition's frame, unscaled, replaces the fitted size.
    fController->SetWindowSize(dialogRect.right - dialogRect.left, dialogRect.bottom - dialogRect.top);
    // Zero or a negative number means the caller has no wish, and the member keeps its value.
    if (defaultItem > 0)
        fDefaultItem = defaultItem;
    if (cancelItem > 0)
        fCancelItem = cancelItem;
}

CPDialog::~CPDialog()
{
    // The graphic environment came from the controller and goes first. The controller then loses
    // its pointer to the dialog before it closes, so that closing does not find a dialog that is
    // being destroyed.
    fGraphicEnv.reset();
    fController->SetDialog(nullptr);
    fController->Close();
    fController.reset();
    fValid = 0;
}

// ---------------------------------------------------------------------------
// Construction

void CPDialog::ReadDefinition(const CPPropertyValue& definition, StringPtr title, Rect& dialogRect, bool& convert,
                              std::vector<CDDialogItemInfos>& items)
{
    // The scales are single-precision in the definitions: 1.1 reads 1.100000023841858.
    const CPPropertyValue* h = definition.Find("hScale");
    const CPPropertyValue* v = definition.Find("vScale");
    // A missing scale counts as 0, which would collapse all item rectangles to 0 in ScaleH and
    // ScaleV; a definition with items needs both scales.
    fHScale = double(float(h ? h->GetReal() : 0));
    fVScale = double(float(v ? v->GetReal() : 0));
    TextOf(definition, "title", title);
    const int16_t top = ShortOf(definition, "top");
    const int16_t left = ShortOf(definition, "left");
    // The definition stores sizes, the Rect stores edges: top 40 with height 200 gives bottom 240.
    dialogRect = Rect{top, left, int16_t(top + ShortOf(definition, "height")),
                      int16_t(left + ShortOf(definition, "width"))};
    const CPPropertyValue* flag = definition.Find("convert");
    convert = flag && flag->GetBoolean();
    const CPPropertyValue* array = definition.Find("items");
    // A definition without items is accepted and leaves the list empty.
    if (!array)
        return;
    for (const auto& entry : array->GetItems()) {
        CDDialogItemInfos info;
        info.index = ShortOf(*entry, "index");
        info.type = ShortOf(*entry, "type");
        info.top = ShortOf(*entry, "top");
        info.left = ShortOf(*entry, "left");
        info.bottom = int16_t(info.top + ShortOf(*entry, "height"));
        info.right = int16_t(info.left + ShortOf(*entry, "width"));
        TextOf(*entry, "title", info.title);
        info.tab = ShortOf(*entry, "tab");
        info.offset = ShortOf(*entry, "offset");
        info.hOffset = ShortOf(*entry, "hOffset");
        info.vOffset = ShortOf(*entry, "vOffset");
        const CPPropertyValue* marks = entry->Find("marks");
        info.marks = marks && marks->GetBoolean();
        items.push_back(info);
    }
}

// The items form a flat sequence in which begin and end markers enclose the content of a tab page
// or a box. One pass keeps the open page and box in local variables, so the order of the items
// decides where each one is placed. A misplaced marker is logged and the pass goes on.
void CPDialog::CreateCocoaItems(std::vector<CDDialogItemInfos>& items, bool convert)
{
    auto log = [](const char* line) { CPGetPlatformServices().Log(line); };
    CPDialogViewPeer& dialogView = fController->GetDialogView();
    Rect tabRect;
    bool tabSeen = false;
    CPDialogViewPeer* tabPage = nullptr;
    Str255 tabTitle = {0};
    int16_t tabH = 0, tabV = 0;
    bool tabOpen = false;
    CPDialogViewPeer* boxContent = nullptr;
    bool boxOpen = false;

    for (size_t i = 0; i < items.size(); ++i) {
        CDDialogItemInfos& item = items[i];
        // An edit field followed by a user item at its right: one combo box.
        if (convert && i + 1 < items.size() && item.type == kItemTypeEditText &&
            items[i + 1].type == kItemTypeUserItem) {
            CDDialogItemInfos& next = items[i + 1];
            // The two must share a row within 4 units and nearly touch: a field ending at 150 and
            // a user item starting at 158 are 8 apart and merge. The user item is then skipped, so
            // its index gets no platform item of its own.
            if (std::abs(item.top - next.top) <= 4 && std::abs(item.bottom - next.bottom) <= 4 &&
                std::abs(item.right - next.left) <= 9) {
                item.type = kItemTypeComboItem;
                item.right = next.right;
                next.skip = true;
            }
        }
        switch (item.type) {
        case kItemTypeTabView:
            tabRect = Rect{item.top, item.left, item.bottom, item.right};
            tabSeen = true;
            break;
        case kItemTypeTabItemBegin:
            if (!tabSeen)
                log("CocoaDialogItem kItemTypeTabItemBegin error = no tab");
            else if (tabOpen)
                log("CocoaDialogItem kItemTypeTabItemBegin error = already in tab item");
            else {
                tabPage = fController->MakeTabPage(tabRect, CPDialogTextToPlatform(item.title));
                // The title is kept until the end marker, because the page is handed to the
                // controller only there.
                CPCopyPString(item.title, tabTitle);
                tabH = item.hOffset;
                tabV = item.vOffset;
                tabOpen = true;
            }
            break;
        case kItemTypeTabItemEnd:
            // Only the flag is cleared. tabPage must keep its value, as the load further down
            // still needs the page that has just ended.
            tabOpen = false;
            break;
        case kItemTypeBoxItem:
            if (boxContent && !boxOpen)
                log("CocoaDialogItem kItemTypeBoxItem error = box already exists");
            else if (boxOpen) {
                log("CocoaDialogItem kItemTypeBoxItem error = already in box item");
                boxContent = nullptr;
            } else
                boxContent = fController->MakeBoxContent(
                    Rect{0, 0, int16_t(item.bottom - item.top), int16_t(item.right - item.left)});
            break;
        case kItemTypeBoxItemBegin:
            if (!boxContent)
                log("CocoaDialogItem kItemTypeBoxItemBegin error = no box");
            else if (boxOpen)
                log("CocoaDialogItem kItemTypeBoxItem error = already in box item");
            else {
                item.skip = true;
                boxOpen = true;
            }
            break;
        case kItemTypeBoxItemEnd:
            boxContent = nullptr;
            boxOpen = false;
            break;
        default:
            break;
        }
        // This drops the user items merged into a combo box and the begin markers of boxes.
        if (item.skip)
            continue;
        // The content view is passed along only with the box item that owns it; the items inside
        // are loaded into it as their container.
        CPDialogViewPeer* box = item.type == kItemTypeBoxItem ? boxContent : nullptr;
        // The box is tested before the tab, so items of a box within a tab go into the box content
        // and do not get the tab's offsets. The box itself does get them.
        if (boxOpen && boxContent)
            LoadCocoaDialogItem(item, *boxContent, nullptr, nullptr, nullptr);
        else if (item.type == kItemTypeTabItemBegin)
            continue;
        else if (item.type == kItemTypeTabItemEnd) {
            if (tabPage)
                LoadCocoaDialogItem(item, dialogView, nullptr, tabPage, tabTitle);
        } else if (tabOpen) {
            // The begin marker's offsets shift the item into the page: with hOffset -20, a left
            // edge of 30 becomes 10. A copy is moved, and before scaling, as LoadCocoaDialogItem
            // scales the sum.
            CDDialogItemInfos moved = item;
            moved.left = int16_t(moved.left + tabH);
            moved.right = int16_t(moved.right + tabH);
            moved.top = int16_t(moved.top + tabV);
            moved.bottom = int16_t(moved.bottom + tabV);
            LoadCocoaDialogItem(moved, *tabPage, box, nullptr, nullptr);
        } else
            LoadCocoaDialogItem(item, dialogView, box, nullptr, nullptr);
    }
}

// Rounds towards zero. Edges are scaled one by one, so equal widths can differ by a unit: at 1.1 a
// width of 15 becomes 16 from left 0 (0..16) but 17 from left 5 (5..22).
int16_t CPDialog::ScaleH(int value) const { return int16_t(std::trunc(double(value) * fHScale)); }
int16_t CPDialog::ScaleV(int value) const { return int16_t(std::trunc(double(value) * fVScale)); }

CPDialogItemPeer* CPDialog::LoadCocoaDialogItem(const CDDialogItemInfos& item, CPDialogViewPeer& container,
                                                CPDialogViewPeer* boxContent, CPDialogViewPeer* tabPage,
                                                ConstStringPtr tabTitle)
{
    switch (item.type) {
    case kItemTypePicture:
    case kItemTypeIcon:
    case kItemTypeTabItemBegin:
    case kItemTypeBoxItemBegin:
    case kItemTypeBoxItemEnd:
        return nullptr;
    default:
        // The loadable types are taken as one range of numbers; a new type outside it gets no
        // platform item unless this test is extended.
        if (item.type < kItemTypeDefaultButton || item.type > kItemTypeColorSelector)
            return nullptr;
    }
    CPDialogItemLoad load;
    load.index = item.index;
    load.type = item.type;
    load.rect = Rect{ScaleV(item.top), ScaleH(item.left), ScaleV(item.bottom), ScaleH(item.right)};
    // An end marker is loaded under the title its begin marker had.
    load.title = CPDialogTextToPlatform(item.type == kItemTypeTabItemEnd ? tabTitle : item.title);
    load.buttonType = item.type == kItemTypeDefaultButton ? 1 : item.type == kItemTypeCancelButton ? 2 : 0;
    load.marks = item.marks;
    load.tabIndex = item.tab;
    load.tabPage = tabPage;
    load.boxContent = boxContent;
    // A pop-up with both a title and an offset is split into two platform items. With scale 1,
    // left 20 and offset 120, the label covers 20..120 and the pop-up starts at 120.
    if (item.type == kItemTypePopUpItem && item.title[0] > 0 && item.offset > 0) {
        // The label ends where the pop-up begins, at an absolute x of the definition.
        const int16_t split = ScaleH(item.offset);
        CPDialogItemLoad label;
        // The label of pop-up 7 gets index -7, which keeps it apart from the item numbers of the
        // definition.
        label.index = int16_t(-item.index);
        label.type = kItemTypeStaticText;
        label.rect = Rect{load.rect.top, load.rect.left, load.rect.bottom, split};
        label.title = load.title;
        fController->LoadItem(label, container);
        load.rect.left = split;
    }
    return fController->LoadItem(load, container);
}

void CPDialog::AutoResizeDialog()
{
    int width = 0, height = 0;
    fController->GetContentExtent(width, height);
    // An extent below 1 in either direction leaves the window alone. Otherwise a margin is added:
    // 300 by 200 asks for 305 by 230.
    if (width >= 1 && height >= 1)
        fController->SetWindowSize(width + 5, height + 30);
}

// Translates a classic item kind to this program's type. The control kind matters only for kind 7,
// and first only for buttons, where it selects the default one. An unknown combination returns 0
// with known false, so callers must check known and not the result.
int16_t CPClassicItemType(uint8_t kind, int16_t controlKind, bool first, bool& known)
{
    known = true;
    // The top bit is masked off and does not affect the type: 0x88 reads as 8, a static text.
    switch (kind & 0x7F) {
    case 0:
        return kItemTypeUserItem;
    case 4:
        return first ? kItemTypeDefaultButton : kItemTypeButton;
    case 5:
        return kItemTypeCheckBox;
    case 6:
        return kItemTypeRadioButton;
    case 7:
        switch (controlKind) {
        case 0:
            return first ? kItemTypeDefaultButton : kItemTypeButton;
        case 1:
            return kItemTypeCheckBox;
        case 2:
            return kItemTypeRadioButton;
        case 80:
            return kItemTypeProgressBar;
        case 256:
            return kItemTypeList;
        case 1008:
            return kItemTypePopUpItem;
        default:
            known = false;
            return 0;
        }
    case 8:
        return kItemTypeStaticText;
    case 16:
        return kItemTypeEditText;
    case 32:
        return kItemTypeIcon;
    case 64:
        return kItemTypePicture;
    default:
        known = false;
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Registry and running

CPDialogItem* CPDialog::SetItem(CPDialogItem* item, int16_t index)
{
    // Registering outside 1..fItemCount throws, whereas GetItem answers null for the same index.
    // The replaced object is returned, null if the slot was empty.
    if (index < 1 || index > fItemCount)
        throw CPException(kCPErrIndexOutOfRange);
    CPDialogItem* previous = fItems.GetObject(uint32_t(index));
    fItems.SetObject(uint32_t(index), item);
    return previous;
}

CPDialogItem* CPDialog::GetItem(int16_t index) const
{
    // Many methods below rely on null here to fall back to a temporary item or to do nothing.
    if (index < 1 || index > fItemCount)
        return nullptr;
    return fItems.GetObject(uint32_t(index));
}

void CPDialog::Show() { fController->Show(); }

bool CPDialog::IsVisible() const { return fController->IsVisible(); }

int16_t CPDialog::WaitForAction()
{
    // A nested wait sets this flag again when it ends. The outer run can thus tell that it was
    // interrupted.
    gWaitEnded = false;
    int code;
    if (fPendingHit != -1) {
        // Posted while no run went on: the hit is the answer.
        code = fPendingHit;
        fPendingHit = -1;
    } else {
        const int stop = fController->RunModalSession();
        // A hit posted during the run outranks the session's stop code. If it names an edit field,
        // the text is selected for the next run.
        if (fPendingHit != -1) {
            code = fPendingHit;
            if (GetItemType(fPendingHit) == kItemTypeEditText)
                if (CPDialogItemPeer* peer = GetPlatformItem(fPendingHit))
                    peer->SelectText();
            // The hit is consumed, or the next wait would return it again without running.
            fPendingHit = -1;
        } else if (gWaitEnded) {
            // A nested wait ended and nothing was posted here, so the stop code is not taken as an
            // answer to this dialog.
            return -1;
        } else
            code = stop;
    }
    gWaitEnded = true;
    // The controller's own codes become -1, meaning no item, and 0 is reported as item 2. Other
    // values are item numbers: a hit on 5 returns 5.
    switch (code) {
    case kCPModalContinue:
    case kCPModalAbort:
    case kCPModalStop:
        return -1;
    case 0:
        return 2;
    default:
        return int16_t(code);
    }
}

bool CPDialog::DoItemHit(int16_t index)
{
    // An attached object decides first, and the dialog validates only if it accepts the click. The
    // tests by type below serve items that have none.
    if (CPDialogItem* item = GetItem(index))
        return item->HandleMouseDown() ? Validate() : false;
    CPDialogItemPeer* peer = GetPlatformItem(index);
    if (!peer)
        return false;
    switch (peer->GetType()) {
    case kItemTypeDefaultButton:
        return index == fDefaultItem ? Validate() : false;
    case kItemTypeButton:
        // A plain button may also be the default or the cancel item. The default one must pass
        // validation, the cancel one is accepted without it.
        if (index == fDefaultItem)
            return Validate();
        return index == fCancelItem;
    case kItemTypeCancelButton:
        return index == fCancelItem;
    case kItemTypeRadioButton: {
        // The button is switched on through a temporary object, and the hit is not an accepted
        // one.
        CPDialogRadioButton radio(*this, index, index, index, false);
        radio.SetValue(true);
        return false;
    }
    default:
        return false;
    }
}

bool CPDialog::Validate() { return ValidateItems(1, fItemCount); }

bool CPDialog::ValidateItems(int16_t first, int16_t last)
{
    // Both ends are included. Items without an object count as valid, and the first failure ends
    // the loop, so the user sees one message at a time.
    for (int16_t i = first; i <= last; ++i) {
        CPDialogItem* item = GetItem(i);
        if (!item)
            continue;
        Str255 message = {0};
        if (!item->Validate(message)) {
            CPShowAlert(message);
            if (GetItemType(i) == kItemTypeEditText)
                if (CPDialogItemPeer* peer = GetPlatformItem(i))
                    peer->SelectText();
            return false;
        }
    }
    return true;
}

// The base answers true for every key event and leaves the number behind the reference as it was.
bool CPDialog::IsQuitKey(const CPKeyEvent&, int16_t&) { return true; }

bool CPDialog::FindNextFocusItem(int16_t& index, bool backwards) const
{
    // The object's own answer counts; without an object, only edit fields take the focus.
    auto takes = [this](int16_t i) {
        if (CPDialogItem* item = GetItem(i))
            return item->AcceptsFocus();
        return GetItemType(i) == kItemTypeEditText;
    };
    auto found = [&](int16_t i) {
        index = i;
        return true;
    };
    // The search wraps round once and does not try the starting item. With 5 items, forwards from
    // 4 tries 5, 1, 2, 3, and backwards from 2 tries 1, 5, 4, 3. If none fits, index is unchanged.
    if (!backwards) {
        for (int16_t i = int16_t(index + 1); i <= fItemCount; ++i)
            if (takes(i))
                return found(i);
        for (int16_t i = 1; i < index; ++i)
            if (takes(i))
                return found(i);
    } else {
        for (int16_t i = int16_t(index - 1); i >= 1; --i)
            if (takes(i))
                return found(i);
        for (int16_t i = fItemCount; i > index; --i)
            if (takes(i))
                return found(i);
    }
    return false;
}

void CPDialog::PostItemHit(int16_t index)
{
    // The hit is stored before the run is stopped, so WaitForAction finds it on return. A second
    // hit posted before that replaces the first.
    fPendingHit = index;
    fController->StopModal(index);
}

// ---------------------------------------------------------------------------
// Items by index: through the attached object, else a temporary one.

void CPDialog::ShowItem(int16_t index, bool visible)
{
    if (CPDialogItem* item = GetItem(index))
        item->SetVisible(visible);
    else
        CPDialogItem(*this, index).SetVisible(visible);
}

void CPDialog::ShowItem(int16_t index) { ShowItem(index, true); }
void CPDialog::HideItem(int16_t index) { ShowItem(index, false); }

void CPDialog::ShowItems(int16_t first, int16_t last, bool visible)
{
    // Both ends are included; a first beyond last does nothing.
    for (int16_t i = first; i <= last; ++i)
        ShowItem(i, visible);
}

void CPDialog::SetItemEnabled(int16_t index, bool enabled)
{
    // Unlike EnableItem, this ignores an item without an object, and so does EnableItems, which is
    // built on it.
    if (CPDialogItem* item = GetItem(index))
        item->SetEnabled(enabled);
}

void CPDialog::EnableItems(int16_t first, int16_t last, bool enabled)
{
    for (int16_t i = first; i <= last; ++i)
        SetItemEnabled(i, enabled);
}

void CPDialog::EnableItem(int16_t index, bool enabled)
{
    if (CPDialogItem* item = GetItem(index))
        item->SetEnabled(enabled);
    else
        CPDialogControlItem(*this, index).SetEnabled(enabled);
}

bool CPDialog::IsItemEnabled(int16_t index)
{
    // A button has no item object: ask its control, as EnableItem sets it.
    if (CPDialogItem* item = GetItem(index))
        return item->IsEnabled();
    return CPDialogControlItem(*this, index).IsEnabled();
}

bool CPDialog::ItemAcceptsFocus(int16_t index) const
{
    CPDialogItem* item = GetItem(index);
    // A plain edit field without an object gives false here, although FindNextFocusItem would stop
    // at it.
    return item && item->AcceptsFocus();
}

void CPDialog::GetItemRect(int16_t index, Rect& out)
{
    if (CPDialogItem* item = GetItem(index))
        item->GetRect(out);
    else
        CPDialogItem(*this, index).GetRect(out);
}

void CPDialog::SetItemRect(int16_t index, const Rect& rect)
{
    if (CPDialogItem* item = GetItem(index))
        item->SetRect(rect);
    else
        CPDialogItem(*this, index).SetRect(rect);
}

void CPDialog::MoveItem(int16_t index, int16_t dh, int16_t dv)
{
    if (CPDialogItem* item = GetItem(index))
        item->MoveBy(dh, dv);
    else
        CPDialogItem(*this, index).MoveBy(dh, dv);
}

void CPDialog::MoveItems(int16_t first, int16_t last, int16_t dh, int16_t dv)
{
    for (int16_t i = first; i <= last; ++i)
        MoveItem(i, dh, dv);
}

void CPDialog::GrowItem(int16_t index, int16_t dw, int16_t dh)
{
    // The top left corner stays in place; negative amounts shrink the item.
    Rect r;
    GetItemRect(index, r);
    r.right = int16_t(r.right + dw);
    r.bottom = int16_t(r.bottom + dh);
    SetItemRect(index, r);
}

void CPDialog::SetItemSize(int16_t index, int16_t width, int16_t height)
{
    Rect r;
    GetItemRect(index, r);
    r.right = int16_t(r.left + width);
    r.bottom = int16_t(r.top + height);
    SetItemRect(index, r);
}

void CPDialog::SwapItemRects(int16_t a, int16_t b)
{
    // Both rectangles are read before either is written, or the second item would get its own
    // back.
    Rect ra, rb;
    GetItemRect(a, ra);
    GetItemRect(b, rb);
    SetItemRect(a, rb);
    SetItemRect(b, ra);
}

void CPDialog::GetItemOffset(int16_t a, int16_t b, int16_t& dh, int16_t& dv)
{
    Rect ra, rb;
    GetItemRect(a, ra);
    GetItemRect(b, rb);
    // The offset leads from a to b: left edges of 20 and 90 give 70, and swapping the arguments
    // gives -70.
    dh = int16_t(rb.left - ra.left);
    dv = int16_t(rb.top - ra.top);
}

int16_t CPDialog::GetItemHOffset(int16_t a, int16_t b)
{
    int16_t dh, dv;
    GetItemOffset(a, b, dh, dv);
    return dh;
}

int16_t CPDialog::GetItemVOffset(int16_t a, int16_t b)
{
    int16_t dh, dv;
    GetItemOffset(a, b, dh, dv);
    return dv;
}

void CPDialog::SetStaticText(int16_t index, ConstStringPtr text)
{
    // An attached object of another class does not count, and the text then goes through a
    // temporary static text item.
    if (auto* item = dynamic_cast<CPDialogStaticTextItem*>(GetItem(index)))
        item->SetText(text);
    else
        CPDialogStaticTextItem(*this, index, text, false).SetText(text);
}

void CPDialog::ActivateItems()
{
    for (int16_t i = 1; i <= fItemCount; ++i)
        if (CPDialogItem* item = GetItem(i))
            item->Activate(true);
}

void CPDialog::DeactivateItems()
{
    for (int16_t i = 1; i <= fItemCount; ++i)
        if (CPDialogItem* item = GetItem(i))
            item->Activate(false);
}

CPDialogItemPeer* CPDialog::GetPlatformItem(int16_t index) const { return fController->GetItemAtIndex(index); }

int16_t CPDialog::GetItemType(int16_t index) const
{
    CPDialogItemPeer* peer = GetPlatformItem(index);
    return peer ? peer->GetType() : int16_t(0);
}

void CPDialog::RefreshItem(int16_t index)
{
    if (CPDialogItemPeer* peer = GetPlatformItem(index))
        peer->Refresh();
}

// ---------------------------------------------------------------------------
// The window

void CPDialog::SetTitle(ConstStringPtr title) { fController->SetTitle(CPDialogTextToPlatform(title)); }

void CPDialog::GetTitle(StringPtr out) const { CPDialogTextFromPlatform(fController->GetTitle(), out); }

void CPDialog::MoveTo(int32_t position)
{
    // -1 is reserved for centring. Any other value is a packed point with v in the low half and h
    // in the high half, the form GetPosition returns.
    if (position == -1) {
        fController->Center();
        return;
    }
    const auto packed = uint32_t(position);
    fController->MoveTo(Point{int16_t(uint16_t(packed & 0xFFFF)), int16_t(uint16_t(packed >> 16))});
}

int32_t CPDialog::GetPosition() const
{
    const Point origin = fController->GetPosition();
    // For h 100 and v 50 this gives 100 * 65536 + 50 = 6553650. The 16-bit casts stop a negative v
    // from spreading its sign into the half of h.
    return int32_t((uint32_t(uint16_t(origin.h)) << 16) | uint32_t(uint16_t(origin.v)));
}

void CPDialog::GetSize(int16_t& width, int16_t& height) const
{
    int w = 0, h = 0;
    fController->GetWindowSize(w, h);
    width = int16_t(w);
    height = int16_t(h);
}

void CPDialog::SetSize(int16_t width, int16_t height) { fController->SetWindowSize(width, height); }

void CPDialog::GrowBy(int16_t dw, int16_t dh)
{
    int16_t w, h;
    GetSize(w, h);
    SetSize(int16_t(w + dw), int16_t(h + dh));
}

// ---------------------------------------------------------------------------
// Entry points of the controller

void CPDialog::PlatformItemClicked(int16_t index, int32_t value)
{
    // The value is an on or off state for check boxes and radio buttons, and is passed on whole
    // for pop-ups and combo boxes. Without an object, or with one of another class, the click
    // changes nothing here.
    CPDialogItem* item = GetItem(index);
    if (auto* box = dynamic_cast<CPDialogCheckBox*>(item))
        box->SetClickedValue(value != 0);
    else if (auto* radio = dynamic_cast<CPDialogRadioButton*>(item))
        radio->SetClickedValue(value != 0);
    else if (auto* popUp = dynamic_cast<CPDialogPopUpItem*>(item))
        popUp->SetClickedValue(value);
    else if (auto* combo = dynamic_cast<CPDialogComboItem*>(item))
        combo->SetClickedValue(value);
}

CPGraphicEnv* CPDialog::GetGraphicEnv()
{
    // Made on first use and kept, so callers share one environment and its drawing state. The
    // dialog owns it, and the pointer is valid only as long as the dialog lives.
    if (!fGraphicEnv)
        fGraphicEnv = fController->MakeGraphicEnv();
    return fGraphicEnv.get();
}

bool CPDialog::PlatformKey(int16_t index, uint16_t modifiers, unsigned char& key)
{
    CPDialogItem* item = GetItem(index);
    // The key is passed by reference, so the item may replace it. Without an object the answer is
    // true and the key stays as typed.
    return item ? item->HandleKey(modifiers, key) : true;
}

void CPDialog::PlatformKeyDown(int16_t index, unsigned char key, uint16_t modifiers)
{
    if (CPDialogItem* item = GetItem(index))
        item->HandleKeyDown(key, modifiers);
}
