// What a user sees of an open list: whether it draws a row's text whole.
#pragma once

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

// The row drawn in the width the list shows it in is, pixel for pixel, the start of the row drawn with room to
// spare: its text is neither cut nor shortened.
inline bool CPQtListDrawsRowWhole(QAbstractItemView& view, int row)
{
    const QModelIndex index = view.model()->index(row, 0, view.rootIndex());
    const QRect shown = view.visualRect(index) & view.viewport()->rect();
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.decorationSize = QSize(16, 16);
    option.showDecorationSelected = true;
    option.state &= ~QStyle::State_HasFocus;
    auto drawn = [&](int width) {
        QImage image(width, shown.height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        option.rect = QRect(0, 0, width, shown.height());
        view.itemDelegate()->paint(&painter, option, index);
        return image;
    };
    return !shown.isEmpty() &&
           drawn(shown.width()) == drawn(shown.width() + 400).copy(0, 0, shown.width(), shown.height());
}
