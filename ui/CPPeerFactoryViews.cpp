// The factory's defaults for the kinds of peers that not every platform makes.
#include "ui/CPDialogPeer.h"
#include "ui/CPAbstractGraphView.h"
#include "ui/CPHierarchicView.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPeerFactory.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPlatformTableView.h"
#include "ui/CPTextView.h"
#include "ui/CPWebView.h"

// These defaults are defined here and not in the header, which only forward-declares the peer
// classes: code that builds or destroys a unique_ptr needs the complete type for its deleter, and
// this file includes the headers for that.
std::unique_ptr<CPMenuPeer> CPPeerFactory::MakeMenu(CPMenu&) { return nullptr; }

// A plain pointer, unlike its neighbours, since the bar is not handed over; callers test it for
// null.
CPMenuBarPeer* CPPeerFactory::GetMenuBar() { return nullptr; }

std::unique_ptr<CPPopUpPeer> CPPeerFactory::MakePopUpButton(CPControl&, bool, const CPPeerFrame&) { return nullptr; }

std::unique_ptr<CPListPeer> CPPeerFactory::MakeListView(CPListView&, CPListHeader*, const CPPeerFrame&)
{
    return nullptr;
}

std::unique_ptr<CPHierarchicPeer> CPPeerFactory::MakeHierarchicView(CPHierarchicView&, const CPPeerFrame&)
{
    return nullptr;
}

std::unique_ptr<CPTextViewPeer> CPPeerFactory::MakeTextView(CPTextView&, const CPPeerFrame&) { return nullptr; }

std::unique_ptr<CPTablePeer> CPPeerFactory::MakeTableView(CPPlatformTableView&, const CPPeerFrame&) { return nullptr; }

std::unique_ptr<CPDialogPeer> CPPeerFactory::MakeDialog(CPDialog&) { return nullptr; }

std::unique_ptr<CPWebViewPeer> CPPeerFactory::MakeWebView(CPWebView&, const CPPeerFrame&) { return nullptr; }

std::unique_ptr<CPAbstractGraphView> CPPeerFactory::MakeChartView(CPGraph*, CPWindow*, CPPaneContainer*, int32_t,
                                                                  int16_t, int16_t, int16_t, int16_t, uint64_t)
{
    return nullptr;
}

bool CPStillDown()
{
    CPPeerFactory* factory = CPFindPeerFactory();
    // The null test comes first and short-circuits, so a loop that runs while the button is down
    // ends at once without a factory.
    return factory && factory->StillDown();
}

bool CPDragFromView(CPView& view, Point start, uint16_t modifiers)
{
    CPPeerFactory* factory = CPFindPeerFactory();
    // False covers both a missing factory and a drag that never began; the caller cannot tell them
    // apart.
    return factory && factory->DragFromView(view, start, modifiers);
}
