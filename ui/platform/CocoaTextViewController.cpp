/*
 * Wraps a plain text editor as the peer of a portable text view, turning carriage returns into
 * line feeds on the way in and back again on the way out.
 */
#include "ui/platform/CocoaTextViewController.h"

#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQuartzGraphicEnv.h"

#include <QTextCursor>

CocoaTextViewController::CocoaTextViewController(CPTextView&, const CPPeerFrame& frame)
    : CocoaViewControllerT<CPTextViewPeer>(new CPQtPlainTextEdit)
{
    CPQtPlainTextEdit* text = textView();
    text->setGeometry(CPQtRect(frame));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setFont(CPQtFontWithID(0, 14));
}

void CocoaTextViewController::SetBackgroundColor(double red, double green, double blue)
{
    QPalette palette = textView()->palette();
    palette.setColor(QPalette::Base, QColor::fromRgbF(float(red), float(green), float(blue)));
    textView()->setPalette(palette);
}

bool CocoaTextViewController::HasSelectedText() const { return textView()->textCursor().hasSelection(); }

// Replaces the whole text through the selection and not with setPlainText, which would clear the
// undo history.
void CocoaTextViewController::SetText(std::string_view utf8)
{
    QString text = CPQtFromUTF8(utf8);
    // Carriage returns are the portable line ends.
    text.replace(u'\r', u'\n');
    textView()->selectAll();
    textView()->insertPlainText(text);
}

// The reverse of SetText: two lines come back as one string with a carriage return between them.
std::string CocoaTextViewController::GetText() const
{
    QString text = textView()->toPlainText();
    text.replace(u'\n', u'\r');
    return CPQtToUTF8(text);
}

void CocoaTextViewController::InsertText(std::string_view utf8)
{
    QString text = CPQtFromUTF8(utf8);
    text.replace(u'\r', u'\n');
    textView()->insertPlainText(text);
}
