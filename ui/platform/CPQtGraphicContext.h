// Drawing into a widget outside its paint event. Qt paints widgets only from
// their paint events, so a burst draws into a transparent image over the
// widget, which its next paint shows above the view's own drawing until the
// view is invalidated or resized. A widget that is not on screen cannot
// draw: the burst then draws into a scratch image that nobody sees.
#pragma once

#include "ui/CPGraphicContextBuilder.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>

class CocoaViewController;
class CPQuartzGraphicEnv;

class CPQtGraphicContext : public CPGraphicContextPeer {
public:
    // peer may be null (not a widget of the toolkit).
    CPQtGraphicContext(CocoaViewController* peer, const Rect& bounds);
    ~CPQtGraphicContext() override;

    CPGraphicEnv& GetEnv() override;
    bool IsFocusLocked() const override { return fLocked; }

private:
    CocoaViewController* fPeer;
    QPointer<QWidget> fWidget;
    bool fLocked = false;
    QImage fImage;
    QPainter fPainter;
    std::unique_ptr<CPQuartzGraphicEnv> fEnv;
};
