// A form of a display whose item events of kinds 8 (end of editing) and 1
// (replay) are offered to the application first: an accepted end of editing
// in a text field selects the field's whole text, an accepted replay goes to
// the form's arranger hook. The form's own handling follows in every case.
#pragma once

#include "ui/CPFormView.h"

// What the application decides for an item event of a display's form.
class QLMMainWindowFormEvents {
public:
    virtual ~QLMMainWindowFormEvents() = default;
    virtual bool AcceptFormItemEvent(CPFormView& form, CPFormViewItem& item, int16_t kind) = 0;
};

class QLMMainWindowFormView : public CPFormView {
public:
    // application: not owned; null accepts nothing.
    QLMMainWindowFormView(QLMMainWindowFormEvents* application, CPWindow* window, CPPaneContainer* container,
                          int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

protected:
    // An accepted replay of the item; nothing here.
    virtual void ItemEventAccepted(CPFormViewItem&) {}

private:
    QLMMainWindowFormEvents* fApplication;
};
