/*
 * Reduces what is pasted or dropped to the plain text that ReadableText finds, and leaves the
 * document alone when there is none. Keys and the middle button go through PasteFrom, and Qt's own
 * MIME insertions through insertFromMimeData. Both end in InsertReadable.
 */
#include "ui/platform/CPQtPlainTextEdit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocumentFragment>

QString CPQtPlainTextEdit::ReadableText(const QMimeData* data)
{
    if (!data)
        return {};
    // Plain text wins when both forms are offered. HTML alone loses its formatting, so a bold Hi
    // comes in as Hi.
    if (data->hasText())
        return data->text();
    if (data->hasHtml())
        return QTextDocumentFragment::fromHtml(data->html()).toPlainText();
    return {};
}

bool CPQtPlainTextEdit::PasteFrom(QClipboard::Mode mode)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a mouse selection refuse that mode here.
    if (isReadOnly() || !clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return false;
    const QString text = ReadableText(clipboard->mimeData(mode));
    if (text.isEmpty())
        return false;
    InsertReadable(text);
    return true;
}

void CPQtPlainTextEdit::InsertReadable(const QString& text)
{
    // Called before the insertion, so an override still sees the old text and selection.
    WillPaste();
    insertPlainText(text);
    ensureCursorVisible();
}

void CPQtPlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Shift+Insert is the paste key of X desktops besides Ctrl+V.
    const bool shiftInsert = event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier;
    if (event->matches(QKeySequence::Paste) || shiftInsert) {
        PasteFrom(QClipboard::Clipboard);
        // Accepted even if nothing was pasted, so the key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CPQtPlainTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && !isReadOnly()) {
        // The X selection goes where the button was released, as Qt's own paste puts it.
        setTextCursor(cursorForPosition(event->position().toPoint()));
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

bool CPQtPlainTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && !ReadableText(source).isEmpty();
}

void CPQtPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = ReadableText(source);
    if (!isReadOnly() && !text.isEmpty())
        InsertReadable(text);
}
