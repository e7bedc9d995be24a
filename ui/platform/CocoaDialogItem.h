// The Qt peers of dialog items: one widget each (push button, check box,
// radio button, label, line edit, password line edit, combo box, colour
// button, progress bar, tab widget, group box, list, custom view), placed in
// the dialog, a tab page or a box content. They turn the user's actions into
// the controller's stop codes; values set by the program are not reported.
// Over user items and static texts the attached item object draws.
#pragma once

#include "ui/CPDialogPeer.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CocoaDialogController;

class CocoaDialogItem : public CPDialogItemPeer {
public:
    CocoaDialogItem(CocoaDialogController& controller, int16_t index, int16_t type)
        : fController(controller), fIndex(index), fType(type)
    {
    }
    // Takes the view out of the panel.
    ~CocoaDialogItem() override;

    int16_t GetIndex() const override { return fIndex; }
    int16_t GetType() const override { return fType; }
    Rect GetRect() const override;
    void SetRect(const Rect& rect) override;
    void Show() override;
    void Hide() override;
    bool IsShown() const override;
    void Refresh() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

    // The widget for geometry and visibility; none for a tab item.
    QWidget* view() const { return fView; }
    // The item a view shows, asked of the view each time: null once the item is gone, while the
    // view waits for its deletion.
    static CocoaDialogItem* Of(const QWidget& view);
    CocoaDialogController& controller() const { return fController; }

protected:
    void SetView(QWidget* view, QWidget* container, const Rect& frame);

    CocoaDialogController& fController;
    int16_t fIndex;
    int16_t fType;
    QPointer<QWidget> fView;
    // Set while the program sets a value, so that the change is not reported.
    bool fSettingValue = false;
};

// The peer of a load's type, in container; none for a type without one.
std::unique_ptr<CocoaDialogItem> CocoaMakeDialogItem(CocoaDialogController& controller, const CPDialogItemLoad& load,
                                                     QWidget* container);
