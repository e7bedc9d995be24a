/*
 * Passes item changes through the application object by flag before the base class sees them; a
 * null item or null application goes straight to the base class.
 */
#include "mainwindow/framework/QLMMainWindowFormView.h"

#include "ui/CPFormViewItem.h"
#include "ui/CPTextField.h"

QLMMainWindowFormView::QLMMainWindowFormView(QLMMainWindowFormEvents* application, CPWindow* window,
                                             CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                             int16_t width, int16_t height, uint64_t autoresize)
    : CPFormView(window, container, id, left, top, width, height, autoresize), fApplication(application)
{
}

void QLMMainWindowFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    const bool offered = item && (flag == kFormChangeEndEditing || flag == kFormChangeReplay);
    // The tests run left to right, so the application is asked only about a real item with one of
    // the two flags. The callback takes references, so a null form is replaced by this view.
    if (offered && fApplication && fApplication->AcceptFormItemEvent(form ? *form : *this, *item, flag)) {
        if (flag == kFormChangeReplay)
            ItemEventAccepted(*item);
        else if (auto* field = dynamic_cast<CPTextControl*>(item->GetControl()))
            field->SelectAll();
    }
    CPFormView::HandleItemChanged(form, item, flag);
}
