/*
 * Collects a burst of drawing in an image: the constructor starts from the peer's earlier image if
 * its size still matches the widget, and the destructor hands the result back.
 */
#include "ui/platform/CPQtGraphicContext.h"

#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CocoaViewController.h"

CPQtGraphicContext::CPQtGraphicContext(CocoaViewController* peer, const Rect& bounds)
    : fPeer(peer), fWidget(peer ? peer->view() : nullptr)
{
    fLocked = fWidget && fWidget->isVisible() && fWidget->width() > 0 && fWidget->height() > 0;
    if (fLocked) {
        // Earlier bursts stay under this one.
        fImage = peer->DrawnImage();
        if (fImage.size() != fWidget->size()) {
            fImage = QImage(fWidget->size(), QImage::Format_ARGB32_Premultiplied);
            fImage.fill(Qt::transparent);
        }
    } else {
        fImage = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        fImage.fill(Qt::transparent);
    }
    fPainter.begin(&fImage);
    if (peer) {
        const Point origin = peer->GetBoundsOrigin();
        // With an origin of v = 40, what is drawn at v = 50 lands on row 10 of the image.
        fPainter.translate(-origin.h, -origin.v);
    }
    fEnv = std::make_unique<CPQuartzGraphicEnv>(fPainter, bounds, true);
}

CPQtGraphicContext::~CPQtGraphicContext()
{
    // The environment draws through the painter and the painter into the image, so they finish in
    // that order before the image is handed over.
    fEnv.reset();
    fPainter.end();
    // The peer may have gone with its pane during the burst.
    if (fLocked && fWidget && CocoaViewController::Of(fWidget) == fPeer)
        fPeer->SetDrawnImage(fImage);
}

CPGraphicEnv& CPQtGraphicContext::GetEnv() { return *fEnv; }
