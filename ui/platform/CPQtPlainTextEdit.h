// The program's plain text editor: it pastes only the text it can read, by
// key, menu, middle button or drop; offered nothing it can read, it changes
// nothing. Qt's own key and middle-button paths hand the X clipboard's data
// on unchecked, and with nothing copied that data is null.
#pragma once

#include <QClipboard>
#include <QPlainTextEdit>

class QMimeData;

class CPQtPlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // The plain text the data offers; empty for none (also for no data).
    static QString ReadableText(const QMimeData* data);
    // The clipboard's (or the X selection's) text inserted at the cursor;
    // false, nothing changed, when it offers none or the text is read-only.
    bool PasteFrom(QClipboard::Mode mode);

protected:
    // Before a paste changes the text.
    virtual void WillPaste() {}

    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void InsertReadable(const QString& text);
};
