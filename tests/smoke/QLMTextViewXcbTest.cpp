// A text view in a real window on an X display (xvfb-run, xcb): "Coller", the
// paste key, the middle button and a drop with the X clipboard empty, then
// holding text.
#include "ui/CPWindow.h"
#include "ui/platform/CocoaTextViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Nothing copied (the clipboard has no owner): the text stays as it is; text copied is inserted.
TEST(TextViewOnX, PastingWithNothingCopiedChangesNothing)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CPWindowOwner windowOwner;
    Rect frame = CPMakeRect(40, 60, 300, 200);
    auto window = std::make_unique<CPWindow>(&windowOwner, kCPDocumentWindow, nullptr, 14, &frame);
    windowOwner.SetWindow(window.get());
    {
        CPTextView view(nullptr, window.get(), nullptr, 3, 0, 0, 200, 100, 0);
        window->Show();
        auto* peer = dynamic_cast<CocoaTextViewController*>(view.GetController());
        ASSERT_NE(peer, nullptr);
        view.SetTextBytes("Note", 4);
        QApplication::clipboard()->clear();
        QTest::qWait(100);
        view.Paste();
        EXPECT_EQ(peer->textView()->toPlainText(), QStringLiteral("Note"));
        QApplication::clipboard()->setText(QStringLiteral(" copi\u00E9e"));
        QTest::qWait(100);
        peer->textView()->moveCursor(QTextCursor::End);
        view.Paste();
        EXPECT_EQ(peer->textView()->toPlainText(), QStringLiteral("Note copi\u00E9e"));
        // The view's own key, the middle button (the X selection) and a drop offering no text.
        QApplication::clipboard()->clear(QClipboard::Clipboard);
        QApplication::clipboard()->clear(QClipboard::Selection);
        QTest::qWait(100);
        peer->textView()->setFocus();
        QTest::keyClick(peer->textView(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(peer->textView(), Qt::Key_Insert, Qt::ShiftModifier);
        QTest::mouseClick(peer->textView()->viewport(), Qt::MiddleButton, {}, QPoint(10, 10));
        QMimeData image;
        image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &image, Qt::LeftButton, {});
        QApplication::sendEvent(peer->textView()->viewport(), &drop);
        EXPECT_EQ(peer->textView()->toPlainText(), QStringLiteral("Note copi\u00E9e"));
        // Text in the X selection comes in by the middle button, as plain text.
        QApplication::clipboard()->setText(QStringLiteral("!"), QClipboard::Selection);
        QTest::qWait(100);
        peer->textView()->moveCursor(QTextCursor::End);
        QTest::mouseClick(peer->textView()->viewport(), Qt::MiddleButton, {}, peer->textView()->cursorRect().center());
        EXPECT_TRUE(peer->textView()->toPlainText().endsWith(u'!')) << peer->textView()->toPlainText().toStdString();
        view.RemoveFromContainer();
    }
    window->SetOwner(nullptr);
    windowOwner.SetWindow(nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
