// The Qt widgets of a dialog the engine built: its panel and the control of
// an index, for the offscreen tests of the dialog table.
#pragma once

#include "ui/CPDialog.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaDialogItem.h"

#include <QRect>
#include <QWidget>

inline QWidget* Panel(CPDialog& dialog)
{
    return static_cast<CocoaDialogController*>(dialog.GetController())->panel();
}

// Null for an index without a control, or a control without a view.
inline QWidget* WidgetAt(CPDialog& dialog, int16_t index)
{
    auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
    return item ? item->view() : nullptr;
}

// In the coordinates of the control's container.
inline QRect GeometryAt(CPDialog& dialog, int16_t index)
{
    QWidget* widget = WidgetAt(dialog, index);
    return widget ? widget->geometry() : QRect();
}
