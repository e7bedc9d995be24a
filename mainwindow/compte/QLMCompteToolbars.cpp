/*
 * Builds the controls of an account display's toolbar strip from table rows. A display takes its
 * strip's rows from QLMCompteToolbar, then passes them one by one to the maker method for the
 * row's kind. The maker resolves the row's target to a command handler and its listens flag to a
 * broadcaster, makes the control and moves it into the strip, which owns it from then on. The
 * reference answered is therefore good only while the strip keeps the control, and the maker,
 * which holds the strip by reference, must not outlive it.
 */
#include "mainwindow/compte/QLMCompteToolbars.h"

#include "core/CPUnicode.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>

namespace {
constexpr int16_t kPeriodTextSize = 12;
constexpr int16_t kPeriodTextTop = 2, kPeriodTextHeight = 30;

// A row's text as the controls take it; null stays null.
ConstStringPtr ToolbarPString(const char* text, Str255& out)
{
    return text ? CPUTF8StringToPString(text, out) : nullptr;
}
} // namespace

// The rows of a strip must stand together in the table: the span runs from the first row with the
// name to the next row with another one, and a later run of the same name would be left out. With
// rows list, list, tresor, "tresor" gives the third row alone. An unknown name leaves both ends at
// the table's end, so the span is empty.
std::span<const QLMCompteToolbarItem> QLMCompteToolbar(std::string_view toolbar)
{
    const std::span<const QLMCompteToolbarItem> rows = QLMCompteToolbarRows();
    auto first = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.toolbar == toolbar; });
    // The search starts at the first match; from the table's start it would stop at once on
    // another strip's row.
    auto last = std::find_if(first, rows.end(), [&](const auto& row) { return row.toolbar != toolbar; });
    return {first, last};
}

// Null for a row without a target, and also for a target whose peer the display left unset: the
// analyses, for example, fill in only the module and the table view.
CPCommandHandler* QLMCompteToolbarMaker::Handler(const QLMCompteToolbarItem& item) const
{
    switch (item.target) {
    case QLMCompteToolbarTarget::display:
        return fPeers.display;
    case QLMCompteToolbarTarget::module:
        return fPeers.module;
    case QLMCompteToolbarTarget::listView:
        return fPeers.listView;
    case QLMCompteToolbarTarget::tableView:
        return fPeers.tableView;
    case QLMCompteToolbarTarget::none:
        break;
    }
    return nullptr;
}

CPImagePullDownButton& QLMCompteToolbarMaker::AddPullDown(const QLMCompteToolbarItem& item) const
{
    // Two buffers, because both converted texts are arguments of the one constructor call and
    // would overwrite each other in a shared one.
    Str255 picture, toolTip;
    auto pullDown = std::make_unique<CPImagePullDownButton>(
        ToolbarPString(item.picture, picture), ToolbarPString(item.toolTip, toolTip), Handler(item),
        Broadcaster(item), item.command, fWindow, &fStrip, item.pane, item.left, item.top, item.width, item.height,
        item.autoresize, item.menu);
    // Taken before the move below, which leaves the local pointer empty.
    CPImagePullDownButton& added = *pullDown;
    fStrip.AddPullDown(std::move(pullDown), item.placement);
    return added;
}

CPImageButton& QLMCompteToolbarMaker::AddButton(const QLMCompteToolbarItem& item) const
{
    Str255 picture, toolTip, title;
    ConstStringPtr pictured = ToolbarPString(item.picture, picture);
    ConstStringPtr tip = ToolbarPString(item.toolTip, toolTip);
    ConstStringPtr titled = ToolbarPString(item.title, title);
    std::unique_ptr<CPImageButton> button;
    // Only an on/off row gets the button that stays pushed; a row of another kind passed here
    // becomes a plain image button.
    if (item.kind == QLMCompteToolbarKind::onOff)
        button = std::make_unique<CPPushOnPushOffImageButton>(pictured, tip, Handler(item), Broadcaster(item),
                                                              item.command, fWindow, &fStrip, item.pane, item.left,
                                                              item.top, item.width, item.height, item.autoresize,
                                                              true, titled);
    else
        button = std::make_unique<CPImageButton>(pictured, tip, Handler(item), Broadcaster(item), item.command,
                                                 fWindow, &fStrip, item.pane, item.left, item.top, item.width,
                                                 item.height, item.autoresize, false, titled);
    CPImageButton& added = *button;
    fStrip.AddButton(std::move(button), item.placement);
    return added;
}

CPButton& QLMCompteToolbarMaker::AddPush(const QLMCompteToolbarItem& item) const
{
    Str255 title;
    // A plain CPButton is what the strip's AddButton answers, so its result serves directly; the
    // image button above needs a reference of its own to keep its type.
    return fStrip.AddButton(std::make_unique<CPButton>(Handler(item), Broadcaster(item), item.command, fWindow,
                                                       &fStrip, item.pane, item.left, item.top, item.width,
                                                       item.height, item.autoresize, false,
                                                       ToolbarPString(item.title, title)),
                            item.placement);
}

CPPopUpButton& QLMCompteToolbarMaker::AddPopUp(const QLMCompteToolbarItem& item) const
{
    return fStrip.AddPopUp(std::make_unique<CPPopUpButton>(Handler(item), Broadcaster(item), item.command, fWindow,
                                                           &fStrip, item.pane, item.left, item.top, item.width,
                                                           item.height, item.autoresize),
                           item.placement);
}

QLMDevisesPopUpButton& QLMCompteToolbarMaker::AddCurrency(const QLMCompteToolbarItem& item) const
{
    // The group whose currencies are listed comes from the peers, not from the row, so a display
    // with a currency row has to set it.
    auto currency = std::make_unique<QLMDevisesPopUpButton>(fPeers.currencies, Handler(item), Broadcaster(item),
                                                            item.command, fWindow, &fStrip, item.pane, item.left,
                                                            item.top, item.width, item.height, item.autoresize);
    QLMDevisesPopUpButton& added = *currency;
    fStrip.AddPopUp(std::move(currency), item.placement);
    return added;
}

QLMPeriodSegmentedControl& QLMCompteToolbarMaker::AddPeriod(const QLMCompteToolbarItem& item, int32_t months,
                                                             bool keepFrame) const
{
    auto period = std::make_unique<QLMPeriodSegmentedControl>(Handler(item), fWindow, &fStrip, item.pane, item.left,
                                                              item.top, item.width, item.height, item.autoresize);
    period->SelectMonths(months);
    QLMPeriodSegmentedControl& added = *period;
    fStrip.AddControl(std::move(period), item.placement);
    // SizeBy takes differences, so the row's size is reached by adding what is missing: a row 150
    // wide on a control the strip made 132 wide adds 18. It has to follow AddControl, since the
    // strip's own sizing happens there.
    if (keepFrame)
        added.SizeBy(int16_t(item.width - added.GetWidth()), int16_t(item.height - added.GetHeight()), false);
    return added;
}

CPSegmentedControl& QLMCompteToolbarMaker::AddSegments(const QLMCompteToolbarItem& item) const
{
    // The control gets no command of its own: each segment carries one, the row's command,
    // command2 and command3 in that order.
    auto control = std::make_unique<CPSegmentedControl>(Handler(item), Broadcaster(item), fWindow, &fStrip, item.pane,
                                                        item.left, item.top, item.width, item.height,
                                                        item.autoresize, 0, 0);
    Str255 picture;
    control->AppendImageSegment(ToolbarPString(item.picture, picture), item.command, false);
    // The second segment is a picture when the row has one, otherwise the row's title. The third
    // is added only for a row with picture3, whose default is null, so a row that names none ends
    // with two segments.
    if (item.picture2)
        control->AppendImageSegment(ToolbarPString(item.picture2, picture), item.command2, false);
    else
        control->AppendSegment(ToolbarPString(item.title, picture), item.command2, false);
    if (item.picture3)
        control->AppendImageSegment(ToolbarPString(item.picture3, picture), item.command3, false);
    // Run once the last segment is in, so that the optional third one is covered too.
    QLMNameSegmentsByTheirItems(*control);
    CPSegmentedControl& added = *control;
    fStrip.AddControl(std::move(control), item.placement);
    // The strip sizes a control to its content; this one keeps its frame.
    added.SizeBy(int16_t(item.width - added.GetWidth()), int16_t(item.height - added.GetHeight()), false);
    return added;
}

CPStaticText& QLMCompteToolbarMaker::AddText(const QLMCompteToolbarItem& item) const
{
    Str255 title;
    auto text = std::make_unique<CPStaticText>(Handler(item), Broadcaster(item), item.command, fWindow, &fStrip,
                                               item.pane, item.left, item.top, item.width, item.height,
                                               item.autoresize, ToolbarPString(item.title, title));
    return fStrip.AddStaticText(std::move(text), item.placement);
}

CPMainWindowPeriodStaticText& QLMCompteToolbarMaker::AddPeriodText(const QLMCompteToolbarItem& item,
                                                                   const CPPeriod& period) const
{
    // A zero length byte makes an empty Pascal string.
    Str255 empty{0};
    // The text takes the room the strip leaves, whatever its row's frame; where that
    // is too little for one line it takes two, a point smaller than the strip's
    // texts so that both fit in the strip.
    auto text = std::make_unique<CPMainWindowPeriodStaticText>(period, Handler(item), nullptr, item.command, fWindow,
                                                               &fStrip, item.pane, item.left, kPeriodTextTop,
                                                               item.width, kPeriodTextHeight, item.autoresize, empty);
    CPMainWindowPeriodStaticText& added = *text;
    // Room for its dates whole, which the strip's right pop-ups give up where they must.
    const int16_t least = added.GetLeastWidth();
    // The row's placement is not used: this item stretches, with the least width measured above as
    // its lower limit. That width is taken before the font size and the wrapping are set below, so
    // it is the width for the text as constructed.
    fStrip.AddStaticText(std::move(text), kCPToolbarItemStretch, least);
    added.SetFontSize(kPeriodTextSize, false);
    added.SetWraps(true);
    return added;
}
