/*
 * Shows the portable tabs as pages of a QTabWidget, each page being the view of a content
 * controller owned by fTabs. Callers name tabs by id or by an index from 1, with 0 for none, while
 * Qt counts from 0; IndexOfTab and FindAt translate. fTabs is in order of creation, not of
 * display, so a page is matched by its widget. Changes of the current tab reach the portable view
 * through Selected, except while fChanging is set.
 */
#include "ui/platform/CocoaTabViewController.h"

#include "ui/platform/CPQtEvents.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

#include <algorithm>

// Asks the style for the room inside the frame and beside the tabs, in the tab widget's
// coordinates.
QRect CocoaTabView::contentArea() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

void CocoaTabView::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    if (fController)
        fController->SizeChanged(event->size());
}

void CocoaTabView::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    CPQtChildrenRenewed(*tabBar());
}

void CocoaTabView::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    CPQtChildrenRenewed(*tabBar());
}

CocoaTabViewController::CocoaTabViewController(CPTabView& tabs, const CPPeerFrame& frame)
    : CocoaViewControllerT(new CocoaTabView(this)), fTabView(&tabs)
{
    Tabs()->setGeometry(CPQtRect(frame));
    SizeChanged(Tabs()->size());
    QObject::connect(Tabs(), &QTabWidget::currentChanged, Tabs(), [this](int) { Selected(); });
}

CocoaTabViewController::~CocoaTabViewController()
{
    // Left set for good: destroying the pages below can change the current tab, which must not be
    // reported.
    fChanging = true;
    if (Tabs())
        Tabs()->forget();
    fTabs.clear();
}

void CocoaTabViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT::SetPane(pane);
    if (!pane)
        fTabView = nullptr;
}

void CocoaTabViewController::Selected()
{
    if (!fChanging && fTabView)
        CPQtGuard([this] { fTabView->TabSelected(); });
}

CocoaTabViewController::Tab* CocoaTabViewController::Find(int16_t id)
{
    auto found = std::find_if(fTabs.begin(), fTabs.end(), [id](const Tab& tab) { return tab.id == id; });
    return found == fTabs.end() ? nullptr : &*found;
}

// Takes Qt's index from 0. With tabs 10 and 20, inserting 30 before 20 leaves fTabs as 10, 20, 30
// but the display as 10, 30, 20, so index 1 must find 30.
const CocoaTabViewController::Tab* CocoaTabViewController::FindAt(int index) const
{
    if (!Tabs() || index < 0 || index >= Tabs()->count())
        return nullptr;
    const QWidget* page = Tabs()->widget(index);
    for (const Tab& tab : fTabs)
        if (tab.content->view() == page)
            return &tab;
    return nullptr;
}

// Needs a live tab widget. The page starts at the size of the content area, so it has usable
// bounds before Qt lays it out.
std::unique_ptr<CocoaCustomViewController> CocoaTabViewController::MakeContent() const
{
    const QRect area = Tabs()->contentArea();
    auto content = std::make_unique<CocoaCustomViewController>(nullptr, CPPeerFrame{0, 0, double(area.width()),
                                                                                     double(area.height())});
    content->view()->show();
    return content;
}

void CocoaTabViewController::AddTab(int16_t id, std::string_view utf8)
{
    if (!Tabs())
        return;
    // The first page added to an empty tab widget becomes current and signals it; the flag keeps
    // that from passing for a user's choice.
    fChanging = true;
    fTabs.push_back(Tab{id, MakeContent()});
    Tabs()->addTab(fTabs.back().content->view(), CPQtFromUTF8(utf8));
    fChanging = false;
}

// Fails when beforeId is unknown, so it cannot add the first tab. If that tab has index 2, the new
// page goes to Qt's index 1 and the old one moves to index 3.
bool CocoaTabViewController::InsertTab(int16_t id, int16_t beforeId, std::string_view utf8)
{
    const int before = IndexOfTab(beforeId);
    if (!Tabs() || before == 0)
        return false;
    fChanging = true;
    fTabs.push_back(Tab{id, MakeContent()});
    Tabs()->insertTab(before - 1, fTabs.back().content->view(), CPQtFromUTF8(utf8));
    fChanging = false;
    return true;
}

bool CocoaTabViewController::RemoveTab(int16_t id)
{
    const int index = IndexOfTab(id);
    if (index == 0)
        return false;
    fChanging = true;
    // Qt takes the page out without deleting it, so its controller can still be found in fTabs
    // below; erasing the entry is what destroys it.
    Tabs()->removeTab(index - 1);
    // The panes of the tab stay their owners' own: their views leave it first.
    QWidget* page = Find(id)->content->view();
    for (QObject* object : page->children())
        if (auto* child = qobject_cast<QWidget*>(object); child && CocoaViewController::Of(child))
            CocoaViewController::Of(child)->RemoveFromSuperview();
    fTabs.erase(std::find_if(fTabs.begin(), fTabs.end(),
                             [page](const Tab& tab) { return tab.content->view() == page; }));
    fChanging = false;
    return true;
}

void CocoaTabViewController::SetTabTitle(int16_t id, std::string_view utf8)
{
    if (const int index = IndexOfTab(id))
        Tabs()->setTabText(index - 1, CPQtFromUTF8(utf8));
}

int16_t CocoaTabViewController::CountTabs() const { return Tabs() ? int16_t(Tabs()->count()) : 0; }

int16_t CocoaTabViewController::GetTabIdAt(int16_t index) const
{
    const Tab* tab = FindAt(index - 1);
    return tab ? tab->id : 0;
}

// The index from 1 in display order, or 0 for an unknown id or a missing widget; callers use 0 as
// the failure test and subtract 1 for Qt.
int16_t CocoaTabViewController::IndexOfTab(int16_t id) const
{
    for (int i = 0; i < CountTabs(); ++i)
        if (const Tab* tab = FindAt(i); tab && tab->id == id)
            return int16_t(i + 1);
    return 0;
}

// Leaves fChanging alone, so a real change calls TabSelected as a click does; choosing the current
// tab again signals nothing.
void CocoaTabViewController::SelectTab(int16_t id)
{
    if (const int index = IndexOfTab(id))
        Tabs()->setCurrentIndex(index - 1);
}

int16_t CocoaTabViewController::GetSelectedTab() const
{
    const Tab* tab = Tabs() ? FindAt(Tabs()->currentIndex()) : nullptr;
    return tab ? tab->id : 0;
}

void CocoaTabViewController::SelectTabWithIndex(int16_t index)
{
    if (Tabs() && index >= 1 && index <= CountTabs())
        Tabs()->setCurrentIndex(index - 1);
}

// Qt's current index is -1 with no tabs, which becomes 0 here.
int16_t CocoaTabViewController::GetSelectedTabIndex() const
{
    return Tabs() && Tabs()->currentIndex() >= 0 ? int16_t(Tabs()->currentIndex() + 1) : 0;
}

// The controller stays owned by fTabs: the pointer is good until its tab is removed or this
// controller is destroyed.
CPViewPeer* CocoaTabViewController::GetTabContent(int16_t id)
{
    Tab* tab = Find(id);
    return tab ? tab->content.get() : nullptr;
}

// Placed within the tab widget, unlike the frame MakeContent gives a page, which starts at 0, 0.
Rect CocoaTabViewController::GetContentFrame() const
{
    if (!Tabs())
        return Rect{};
    const QRect area = Tabs()->contentArea();
    return CPMakeRect(area.x(), area.y(), area.width(), area.height());
}
