/*
 * Keeps a content widget fitted to the inside of a QGroupBox. A resize, a new title or a new title
 * font can move the group box's contents area, so each ends in LayoutContent, which asks the style
 * for that area and gives it to the content view as its frame. The box view calls back into its
 * controller on a resize, and the destructor cuts that link.
 */
#include "ui/platform/CocoaBoxViewController.h"

#include "ui/platform/CPQtEvents.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

QRect CocoaBoxView::contentArea() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
}

void CocoaBoxView::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Null once the controller has called forget; a later resize then stays within the group box.
    if (fController) {
        fController->SizeChanged(event->size());
        fController->LayoutContent();
    }
}

CocoaBoxViewController::CocoaBoxViewController(CPBoxView&, const CPPeerFrame& frame, int16_t boxType)
    : CocoaViewControllerT(new CocoaBoxView(this))
{
    // The secondary box is the flat one; other types keep the default look.
    if (boxType == kCPSecondaryBox)
        Box()->setFlat(true);
    fContentView = std::make_unique<CocoaCustomViewController>(nullptr, CPPeerFrame{});
    QWidget* content = fContentView->view();
    content->setParent(Box());
    content->show();
    Box()->setGeometry(CPQtRect(frame));
    // Qt holds back the resize event of a widget that is not visible, so the size and the
    // content's frame are set here at once.
    SizeChanged(Box()->size());
    LayoutContent();
}

CocoaBoxViewController::~CocoaBoxViewController()
{
    if (Box())
        Box()->forget();
}

QWidget* CocoaBoxViewController::ContentWidget() const { return fContentView ? fContentView->view() : nullptr; }

void CocoaBoxViewController::LayoutContent()
{
    if (!fContentView || !Box())
        return;
    const QRect area = Box()->contentArea();
    fContentView->SetFrame(CPMakeRect(area.x(), area.y(), area.width(), area.height()));
}

void CocoaBoxViewController::SetTitle(std::string_view utf8)
{
    // An empty title leaves no room for one.
    if (Box()) {
        Box()->setTitle(CPQtFromUTF8(utf8));
        LayoutContent();
    }
}

std::string CocoaBoxViewController::GetTitle() const { return Box() ? CPQtToUTF8(Box()->title()) : std::string(); }

void CocoaBoxViewController::SetTitleFontSize(int size)
{
    // QFont takes only point sizes above zero, so other values leave the font as it is.
    if (!Box() || size <= 0)
        return;
    QFont font = Box()->font();
    font.setPointSize(size);
    Box()->setFont(font);
    LayoutContent();
}

Rect CocoaBoxViewController::GetContentFrame() const { return fContentView ? fContentView->GetFrame() : Rect{}; }
