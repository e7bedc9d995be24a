#include "mainwindow/compte/QLMCompteToolbars.h"

#include "core/CPUnicode.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>

namespace {
// A row's text as the controls take it; null stays null.
ConstStringPtr ToolbarPString(const char* text, Str255& out)
{
    return text ? CPUTF8StringToPString(text, out) : nullptr;
}
} // namespace

std::span<const QLMCompteToolbarItem> QLMCompteToolbar(std::string_view toolbar)
{
    const std::span<const QLMCompteToolbarItem> rows = QLMCompteToolbarRows();
    auto first = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.toolbar == toolbar; });
    auto last = std::find_if(first, rows.end(), [&](const auto& row) { return row.toolbar != toolbar; });
    return {first, last};
}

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

std::unique_ptr<CPImagePullDownButton> QLMCompteToolbarMaker::PullDown(const QLMCompteToolbarItem& item) const
{
    Str255 picture, toolTip;
    return std::make_unique<CPImagePullDownButton>(ToolbarPString(item.picture, picture),
                                                   ToolbarPString(item.toolTip, toolTip), Handler(item),
                                                   Broadcaster(item), item.command, fWindow, &fStrip, item.pane,
                                                   item.left, item.top, item.width, item.height, item.autoresize,
                                                   item.menu);
}

std::unique_ptr<CPImageButton> QLMCompteToolbarMaker::Button(const QLMCompteToolbarItem& item) const
{
    Str255 picture, toolTip, title;
    ConstStringPtr titled = ToolbarPString(item.title, title);
    if (item.kind == QLMCompteToolbarKind::onOff)
        return std::make_unique<CPPushOnPushOffImageButton>(
            ToolbarPString(item.picture, picture), ToolbarPString(item.toolTip, toolTip), Handler(item),
            Broadcaster(item), item.command, fWindow, &fStrip, item.pane, item.left, item.top, item.width,
            item.height, item.autoresize, true, titled);
    return std::make_unique<CPImageButton>(ToolbarPString(item.picture, picture),
                                           ToolbarPString(item.toolTip, toolTip), Handler(item), Broadcaster(item),
                                           item.command, fWindow, &fStrip, item.pane, item.left, item.top,
                                           item.width, item.height, item.autoresize, false, titled);
}

std::unique_ptr<CPPopUpButton> QLMCompteToolbarMaker::PopUp(const QLMCompteToolbarItem& item) const
{
    return std::make_unique<CPPopUpButton>(Handler(item), Broadcaster(item), item.command, fWindow, &fStrip,
                                           item.pane, item.left, item.top, item.width, item.height,
                                           item.autoresize);
}

std::unique_ptr<QLMDevisesPopUpButton> QLMCompteToolbarMaker::Currency(const QLMCompteToolbarItem& item) const
{
    return std::make_unique<QLMDevisesPopUpButton>(fPeers.currencies, Handler(item), Broadcaster(item),
                                                   item.command, fWindow, &fStrip, item.pane, item.left, item.top,
                                                   item.width, item.height, item.autoresize);
}
