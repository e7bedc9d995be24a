// The Qt side of a dialog that the engine built, for the offscreen tests: its
// panel and the widget and frame of each index.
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

inline QRect GeometryAt(CPDialog& dialog, int16_t index)
{
    QWidget* view = WidgetAt(dialog, index);
    return view ? view->geometry() : QRect();
}
