/*
 * Shortens titles before they are drawn: a button's by rewriting the style option, a one-line
 * label's by painting the elided text in place of QLabel. The widget's own text is left as it was.
 */
#include "ui/platform/CPQtCutTitle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QString CPQtTitleForRoom(const QString& title, const QFontMetrics& metrics, int room)
{
    QString shown = title;
    // Measured as the style shows it, where "&&" is one mark: "A && B" is judged by the width of
    // "A & B".
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (metrics.horizontalAdvance(shown) <= room)
        return title;
    // Doubled again only after the cut, so that the cut never splits a pair and leaves a lone "&"
    // to be read as a mnemonic.
    return metrics.elidedText(shown, Qt::ElideRight, std::max(room, 0)).replace(u'&', QStringLiteral("&&"));
}

void CPQtFitButtonTitle(const QWidget& button, QStyleOptionButton& option, QStyle::SubElement contents)
{
    int room = button.style()->subElementRect(contents, &option, &button).width();
    // Contents 100 wide with an icon 16 wide leave the title 80.
    if (!option.icon.isNull() && contents == QStyle::SE_PushButtonContents)
        room -= option.iconSize.width() + 4;
    if (option.features & QStyleOptionButton::HasMenu)
        room -= button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    option.text = CPQtTitleForRoom(option.text, button.fontMetrics(), room);
}

void CPQtCutLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = text();
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // A wrapping label takes its lines; a rich or multi-line text, a picture, are the toolkit's.
    if (wordWrap() || !pixmap().isNull() || shown.contains(u'\n') || textFormat() == Qt::RichText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)) ||
        fontMetrics().horizontalAdvance(shown) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), fontMetrics().elidedText(shown, Qt::ElideRight, std::max(room.width(), 0)),
                          foregroundRole());
}
