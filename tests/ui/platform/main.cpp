// The Qt peers need an application object; the tests run offscreen.
#include "ui/platform/CPQtPeerFactory.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    const int result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
