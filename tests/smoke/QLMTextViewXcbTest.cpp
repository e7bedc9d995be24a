// A text view in a real window on an X display (xvfb-run, xcb): "Coller" with
// the X clipboard empty, then holding text.
#include "ui/CPWindow.h"
#include "ui/platform/CocoaTextViewController.h"

#include <QApplication>
#include <QClipboard>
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
        view.RemoveFromContainer();
    }
    window->SetOwner(nullptr);
    windowOwner.SetWindow(nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
