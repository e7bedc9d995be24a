/*
 * Carries a form from loading its values to saving them, answers its commands, zooms its items and
 * groups animated changes. Loading, saving and resetting go down to the sub-forms, while item
 * changes climb through the owner forms by HandleItemChanged, and each form on the way broadcasts
 * that command status may have changed. That status is computed afresh from the dirty and valid
 * state when it is asked for. Dirty means the form's own flag or a dirty item. The open flag is
 * set last in Open and dropped first in the destructor. Items and sub-forms are counted from 1.
 */
#include "ui/CPFormView.h"

#include "core/CPPString.h"
#include "ui/CPFormViewAnimation.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPPrintHandler.h"
#include "ui/CPTextField.h"

#include <algorithm>

namespace {

constexpr int16_t kMinZoom = 10;
constexpr int16_t kMaxZoom = 1000;
// The limits 991 in ZoomIn and 21 in ZoomOut follow from these bounds and this step, so they have
// to change together.
constexpr int16_t kZoomStep = 10;

// The cast cuts toward zero: 33 at factor 1.5 is 49.5 and becomes 49. The product has to fit in 16
// bits.
int16_t Scaled(int16_t value, float factor) { return int16_t(float(value) * factor); }

Rect ScaledRect(const Rect& r, float factor)
{
    return Rect{Scaled(r.top, factor), Scaled(r.left, factor), Scaled(r.bottom, factor), Scaled(r.right, factor)};
}

// A blank item of kind 0 and id 0 for the replay after Open; it joins no arranger.
class CPFormViewBlankItem : public CPFormViewItem {
public:
    explicit CPFormViewBlankItem(CPFormView* form) : CPFormViewItem(form, nullptr, 0, kFormItemNone) {}
};

} // namespace

CPFormView::CPFormView(CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                       int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
    : CPScrollingView(window, container, id, left, top, width, height, autoresize), CPFormViewItemsArranger(nullptr),
      fWindow(window), fOwnerForm(ownerForm), fSubForms(5)
{
}

CPFormView::~CPFormView()
{
    // With the form closed, a tab selected while the items go is not reported. The items are
    // deleted in the body because a sub-form item takes itself out of fSubForms as it is
    // destroyed, and that array must still exist.
    fOpened = false;
    RemoveAllItems(true);
}

// ---------------------------------------------------------------------------
// Fitting

void CPFormView::UpdateContentRect()
{
    Rect frame;
    CPScrollingView::GetBounds(frame);
    // At 150 % a bounds rectangle reaching 400 across and 300 down gives one reaching 600 and 450.
    if (fZoom != 100)
        frame = ScaledRect(frame, float(fZoom) / 100.0f);
    SetContentRect(frame, true);
}

// The arranger fits first and the content rectangle second, since UpdateContentRect reads the
// bounds that the fit leaves behind. The two methods below keep the same order.
void CPFormView::SizeWidthToItems(bool withMargin)
{
    CPFormViewItemsArranger::SizeWidthToItems(withMargin);
    UpdateContentRect();
}

void CPFormView::SizeHeightToItems(bool withMargin)
{
    CPFormViewItemsArranger::SizeHeightToItems(withMargin);
    UpdateContentRect();
}

void CPFormView::SizeToItems(bool withMargin)
{
    CPFormViewItemsArranger::SizeToItems(withMargin);
    UpdateContentRect();
}

// ---------------------------------------------------------------------------
// Life of the values

void CPFormView::Open()
{
    // Loading comes before ClearDirty so that the loaded values are the ones the items remember as
    // clean.
    LoadValues();
    ClearDirty();
    FocusFirstField();
    NotifyAllItemsChanged();
    // Set only after the replay, so IsOpen is still false while values load and handlers run for
    // the first time. CPFormViewTab relies on this to keep early selections quiet.
    fOpened = true;
}

void CPFormView::FocusFirstField()
{
    // Readers hear each field by its label, as a user reads it, and Tab goes as the form is drawn.
    NameFieldsByLabels();
    TabInDrawnOrder();
    if (fFirstFocus) {
        // The keys and the selected text, as a user meets the field.
        fFirstFocus->TakeFocus();
        fFirstFocus->SelectAll();
        return;
    }
    if (fSubForms.GetCount() > 0) {
        // The first sub-form added takes the focus, and the call repeats there, so a form nested
        // deeper can end up with it.
        if (CPFormView* form = fSubForms.GetObject(1)->GetForm())
            form->FocusFirstField();
        return;
    }
    // Without a text field the keys go to the first control a user answers (a choice, a list), else the first.
    FocusFirstAnswerInside();
}

// A sub-form item may hold no form, hence the test. An override that does not call this base
// leaves the sub-forms unloaded; the same holds for SaveValues and ResetDefaults.
void CPFormView::LoadValues()
{
    for (uint32_t i = 1; i <= fSubForms.GetCount(); ++i)
        if (CPFormView* form = fSubForms.GetObject(i)->GetForm())
            form->LoadValues();
}

void CPFormView::SaveValues()
{
    for (uint32_t i = 1; i <= fSubForms.GetCount(); ++i)
        if (CPFormView* form = fSubForms.GetObject(i)->GetForm(); form && form->IsDirty())
            form->SaveValues();
}

void CPFormView::ResetDefaults()
{
    for (uint32_t i = 1; i <= fSubForms.GetCount(); ++i)
        if (CPFormView* form = fSubForms.GetObject(i)->GetForm())
            form->ResetDefaults();
}

void CPFormView::BroadcastCommandsChanged() { BroadcastMessage(kCPCommandsChanged, 1, nullptr); }

void CPFormView::ClearDirty()
{
    // The items are cleared as well as the flag because IsDirty looks at both. The broadcast comes
    // last, so a listener that asks for command status at once sees the new state.
    for (uint32_t i = 1; i <= CountFormItems(); ++i)
        if (CPFormViewItem* item = GetFormItem(i))
            item->ClearDirty();
    fDirty = false;
    BroadcastCommandsChanged();
}

void CPFormView::SetDirty()
{
    fDirty = true;
    BroadcastCommandsChanged();
}

// After SetDirty the form stays dirty until ClearDirty, even if no item differs from its
// remembered value.
bool CPFormView::IsDirty() { return fDirty || AreItemsDirty(); }

bool CPFormView::AreItemsDirty()
{
    for (uint32_t i = 1; i <= CountFormItems(); ++i)
        if (CPFormViewItem* item = GetFormItem(i); item && item->IsDirty())
            return true;
    return false;
}

bool CPFormView::IsValid()
{
    // ValidateItems needs somewhere to write its message; this buffer takes it and is dropped on
    // return.
    Str255 scratch = {0};
    return ValidateItems(scratch);
}

bool CPFormView::ValidateItems(StringPtr message)
{
    // Items after the first refusal are not asked, so the message stays that of the earliest
    // failing item.
    for (uint32_t i = 1; i <= CountFormItems(); ++i)
        if (CPFormViewItem* item = GetFormItem(i); item && !item->Validate(message))
            return false;
    return true;
}

void CPFormView::NotifyAllItemsChanged()
{
    // One blank item stands for the whole form, so a handler should treat the replay flag as a
    // call to refresh everything. The item lives on the stack and its pointer must not be kept
    // after the call.
    CPFormViewBlankItem blank(this);
    HandleItemChanged(this, &blank, kFormChangeReplay);
    // A sub-form that uses the base handler passes the replay up again. With two sub-forms owned
    // by this form, its own HandleItemChanged runs three times in all.
    for (uint32_t i = 1; i <= fSubForms.GetCount(); ++i)
        if (CPFormView* form = fSubForms.GetObject(i)->GetForm())
            form->HandleItemChanged(this, &blank, kFormChangeReplay);
}

void CPFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // The owner hears of the change before this form broadcasts. The form and item arguments go up
    // unchanged, so the outermost owner still knows where the change began.
    if (fOwnerForm)
        fOwnerForm->HandleItemChanged(form, item, flag);
    BroadcastCommandsChanged();
}

void CPFormView::OnApply()
{
    // SaveValues skips sub-forms that are not dirty, so it has to run before the dirty state is
    // cleared.
    SaveValues();
    ClearDirty();
    BroadcastCommandsChanged();
}

void CPFormView::OnRevert()
{
    LoadValues();
    ClearDirty();
    BroadcastCommandsChanged();
}

void CPFormView::OnDefaults()
{
    // Unlike OnRevert, this does not clear the dirty state, so defaults that changed an item can
    // still be saved or reverted.
    ResetDefaults();
    BroadcastCommandsChanged();
}

// CPFormViewSubForm calls this from its constructor, so the order of building is the order in
// which sub-forms load, save and take focus.
void CPFormView::AddSubForm(CPFormViewSubForm* subForm) { fSubForms.AddObject(subForm); }

void CPFormView::RemoveSubForm(CPFormViewSubForm* subForm) { fSubForms.RemoveObject(subForm); }

void CPFormView::SelectInGroup(int16_t group, CPFormViewItem* item) { CPFormViewSelectInGroup(*this, group, item); }

// ---------------------------------------------------------------------------
// Commands

bool CPFormView::GetCommandStatus(CPCommandID command, bool& enabled, bool& /*marked*/)
{
    if (fOwnerForm)
        return false;
    switch (command) {
    case kFormCommandOK:
    case kFormCommandApply:
        // Validation runs only for a dirty form, and it runs at each status request, so an item's
        // Validate should be quick and free of side effects.
        enabled = IsDirty() && IsValid();
        return true;
    case kFormCommandRevert:
        enabled = IsDirty();
        return true;
    case kFormCommand805:
        // On page 1 of 3 this is enabled and 806 is not; on page 3 it is the other way round. The
        // base form has one page, so both are disabled.
        enabled = GetPageIndex() < GetPageCount();
        return true;
    case kFormCommand806:
        enabled = GetPageIndex() > 1;
        return true;
    case kFormCommandPageSetup:
    case kFormCommandPrint:
    case kFormCommandCancel:
    case kFormCommandDefaults:
    case kFormCommand807:
    case kFormCommand808:
    case kFormCommandZoomIn:
    case kFormCommandZoomOut:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool CPFormView::DoCommand(CPCommandID command)
{
    if (fOwnerForm)
        return false;
    switch (command) {
    case kFormCommandPageSetup: {
        CPPrintFormat format;
        format.RunPageLayout(fWindow);
        return true;
    }
    case kFormCommandPrint: {
        CPPrintFormat format;
        CPPrintHandler(this, &format).Print(true);
        return true;
    }
    // True means the command was taken, even where the base handler is empty, as OnCancel is.
    case kFormCommandOK: OnOK(); return true;
    case kFormCommandCancel: OnCancel(); return true;
    case kFormCommandApply: OnApply(); return true;
    case kFormCommandRevert: OnRevert(); return true;
    case kFormCommandDefaults: OnDefaults(); return true;
    case kFormCommand805: OnCommand805(); return true;
    case kFormCommand806: OnCommand806(); return true;
    case kFormCommand807: OnCommand807(); return true;
    case kFormCommand808: OnCommand808(); return true;
    case kFormCommandZoomIn: ZoomIn(); return true;
    case kFormCommandZoomOut: ZoomOut(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Zoom

void CPFormView::SetZoom(int16_t percent)
{
    if (percent == fZoom)
        return;
    // A request out of range is pulled to the nearest bound: 5 becomes 10 and 2000 becomes 1000.
    fZoom = std::clamp(percent, kMinZoom, kMaxZoom);
    // The factor is the step from the old scale to the new one. Going from 150 % to 200 % it is
    // 2.0 / 1.5, about 1.33, and fScale ends at 2.0.
    const float factor = (float(fZoom) / 100.0f) / fScale;
    fScale = fScale * factor;
    // The toolkit cannot scale a view tree: the items are laid out again at the zoom.
    ApplyZoomToItems();
    if (CPPane* pane = GetZoomPane())
        pane->Invalidate();
}

// Frames are always worked out from those at 100 %, so rounding does not build up over several
// zooms: a left edge of 33 is 49 at 150 % and exactly 33 again at 100 %.
void CPFormView::ApplyZoomToItems()
{
    // The frames are recorded only when the list is empty, which is when the form leaves 100 %.
    // Recording them at another zoom would scale them twice.
    if (fUnzoomed.empty()) {
        std::vector<CPFormViewItemsArranger*> pending{this};
        while (!pending.empty()) {
            CPFormViewItemsArranger* arranger = pending.back();
            pending.pop_back();
            for (uint32_t i = 1; i <= arranger->CountFormItems(); ++i)
                if (CPFormViewItem* item = arranger->GetFormItem(i)) {
                    if (CPPane* pane = item->GetPane()) {
                        Rect frame;
                        pane->GetFrame(frame);
                        fUnzoomed.push_back({pane, frame});
                    }
                    // An item is itself an arranger, so queueing it brings its nested items into
                    // the walk.
                    pending.push_back(item);
                }
        }
    }
    const float factor = float(fZoom) / 100.0f;
    for (const UnzoomedFrame& entry : fUnzoomed)
        entry.pane->SetFrame(fZoom == 100 ? entry.frame : ScaledRect(entry.frame, factor), false);
    // Emptying the list lets the next zoom record afresh and pick up items moved or added at 100
    // %.
    if (fZoom == 100)
        fUnzoomed.clear();
}

void CPFormView::ZoomIn()
{
    const int16_t z = GetZoom();
    // From 990 the step gives 1000; from 995 it would pass the bound, so the bound is used.
    // SizeToItems follows because it has to measure the rescaled items.
    SetZoom(z < 991 ? int16_t(z + kZoomStep) : kMaxZoom);
    SizeToItems(true);
}

void CPFormView::ZoomOut()
{
    const int16_t z = GetZoom();
    // From 21 the step gives 11; from 20 or less the result is the lower bound of 10.
    SetZoom(z < 21 ? kMinZoom : int16_t(z - kZoomStep));
    SizeToItems(true);
}

int16_t CPFormView::GetHorizontalDistance(CPFormViewItem* a, CPFormViewItem* b)
{
    // Measured between left edges and signed: a at 50 and b at 120 give 70, and swapping them
    // gives -70.
    return int16_t(b->GetLeft() - a->GetLeft());
}

int16_t CPFormView::GetVerticalDistance(CPFormViewItem* a, CPFormViewItem* b)
{
    return int16_t(b->GetTop() - a->GetTop());
}

// ---------------------------------------------------------------------------
// Animated changes of items

void CPFormView::ShowItemAnimated(CPFormViewItem* item, bool show, bool animate)
{
    CPFormViewAnimation animation(animate);
    animation.Fade(item, show ? kFormFadeIn : kFormFadeOut);
    animation.Run();
}

void CPFormView::MoveItemAnimated(CPFormViewItem* item, int16_t dx, int16_t dy, bool animate)
{
    MoveItemsAnimated(dx, dy, animate, {item});
}

void CPFormView::ResizeItemAnimated(CPFormViewItem* item, int16_t dw, int16_t dh, bool animate)
{
    ResizeItemsAnimated(dw, dh, animate, {item});
}

void CPFormView::ResizeAndMoveItemsAnimated(const std::vector<CPFormViewItem*>& resized, int16_t dw, int16_t dh,
                                            const std::vector<CPFormViewItem*>& moved, int16_t dx, int16_t dy,
                                            bool animate)
{
    // An item should not stand in both lists. With an animator both changes are measured from the
    // frame it has now, since nothing moves before Run. Null entries are skipped.
    CPFormViewAnimation animation(animate);
    for (CPFormViewItem* item : resized)
        if (item)
            animation.SizeBy(item, dw, dh, 0);
    for (CPFormViewItem* item : moved)
        if (item)
            animation.MoveBy(item, dx, dy, 0);
    animation.Run();
}

void CPFormView::MoveItemsAnimated(int16_t dx, int16_t dy, bool animate, const std::vector<CPFormViewItem*>& items)
{
    ResizeAndMoveItemsAnimated({}, 0, 0, items, dx, dy, animate);
}

void CPFormView::ResizeItemsAnimated(int16_t dw, int16_t dh, bool animate, const std::vector<CPFormViewItem*>& items)
{
    ResizeAndMoveItemsAnimated(items, dw, dh, {}, 0, 0, animate);
}

void CPFormView::ResizeFirstMoveOthersAnimated(int16_t d1, int16_t d2, bool animate, CPFormViewItem* first,
                                               const std::vector<CPFormViewItem*>& others)
{
    // The same pair serves as growth and as shift: with 0 and 20 the first item grows 20 taller
    // and the others move down 20, which keeps the gaps below it.
    ResizeAndMoveItemsAnimated({first}, d1, d2, others, d1, d2, animate);
}

void CPFormView::SwapItemsAnimated(const std::vector<CPFormViewItem*>& hidden,
                                   const std::vector<CPFormViewItem*>& shown, bool animate)
{
    // Both lists go into one animation, so the fades out and in play in a single Run.
    CPFormViewAnimation animation(animate);
    for (CPFormViewItem* item : hidden)
        if (item)
            animation.Fade(item, kFormFadeOut);
    for (CPFormViewItem* item : shown)
        if (item)
            animation.Fade(item, kFormFadeIn);
    animation.Run();
}

void CPFormView::SwapItemAnimated(CPFormViewItem* hidden, CPFormViewItem* shown, bool animate)
{
    SwapItemsAnimated({hidden}, {shown}, animate);
}

// ---------------------------------------------------------------------------
// The dialog of one form

CPFormViewDialog::CPFormViewDialog(void* context, ConstStringPtr title, const Rect* frame) : CPWindowOwner(context)
{
    auto* window = new CPWindow(this, kCPModalPanel, title, 1, frame);
    SetWindow(window);
    SetOwnsWindow(true);
}

CPFormViewDialog::~CPFormViewDialog()
{
    // The form goes first, while the window it points to still exists; the base class destructor
    // runs only after this body.
    if (fForm) {
        fForm->RemoveFromContainer();
        delete fForm;
        fForm = nullptr;
    }
}
