/*
 * The corner's menu is rebuilt at each opening, tracked, and the chosen item number turned back
 * into an action on the header or the module. OpenMenu runs BuildMenu, TrackMenu and Choose in
 * that order. Choose knows the items by position alone: columns, a separator, fonts, sizes, then
 * the presentations, so a change in BuildMenu's order needs the same change there.
 */
#include "business/invoicing/QLMUserFacturesDisplayView.h"

#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesHeader.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/lists/CPListLayouts.h"

namespace {
constexpr int16_t kCornerFontTexts = 276;
constexpr int16_t kCornerFontTitle = 4;
constexpr int16_t kCornerSizeTitle = 5;
constexpr int16_t kCornerLayoutTexts = 363;
constexpr int16_t kCornerOriginalLayout = 1;
} // namespace

QLMUserFacturesDisplayView::QLMUserFacturesDisplayView(QLMUserPreferences& group, QLMUserFactures& module,
                                                       CPListWithHeaderView& list, int32_t id)
    : CPListWithHeaderDisplayView(list, id), fGroup(group), fModule(module)
{
}

std::vector<uint32_t> QLMUserFacturesDisplayView::BuildMenu(CPMenu& menu, int16_t& fontsItem, int16_t& sizesItem)
{
    QLMUserFacturesHeader& header = fModule.GetHeader();
    std::vector<uint32_t> columns;
    // Skipped columns leave gaps between item numbers and header positions, which the vector
    // bridges: if position 2 is left out, item 2 stands for position 3 and columns[1] holds 3.
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        if (header.GetColumnName(p, id, visible, name) && id > 0 && id != QLMUserFacturesHeader::kCurrencyColumn &&
            name[0]) {
            menu.AppendItem(name, true, visible, false);
            columns.push_back(p);
        }
    }
    menu.AppendSeparator(false);
    // The current font and size are checked before their sub-menus are attached.
    fFonts.CheckFont(fModule.GetFont());
    fSizes.CheckSize(fModule.GetFontSize());
    Str255 title;
    fontsItem = menu.AppendSubMenu(CPGetIndString(kCornerFontTexts, kCornerFontTitle, title), true, &fFonts);
    sizesItem = menu.AppendSubMenu(CPGetIndString(kCornerFontTexts, kCornerSizeTitle, title), true, &fSizes);
    CPAppendResourceSetsToMenu(menu, fGroup.FindGroupSet(CPFourCC("FCOL")), nullptr);
    return columns;
}

int16_t QLMUserFacturesDisplayView::TrackMenu(CPMenu& menu, int16_t& subItem)
{
    return menu.TrackPopUp(this, nullptr, &subItem);
}

void QLMUserFacturesDisplayView::OpenMenu()
{
    CPMenu menu(0);
    int16_t fontsItem = 0, sizesItem = 0, subItem = 0;
    const std::vector<uint32_t> columns = BuildMenu(menu, fontsItem, sizesItem);
    const int16_t choice = TrackMenu(menu, subItem);
    Choose(columns, fontsItem, sizesItem, choice, subItem);
}

void QLMUserFacturesDisplayView::Choose(const std::vector<uint32_t>& columns, int16_t fontsItem, int16_t sizesItem,
                                        int16_t choice, int16_t subItem)
{
    // Zero or less means no item was chosen, and nothing changes.
    if (choice <= 0)
        return;
    QLMUserFacturesHeader& header = fModule.GetHeader();
    const int16_t count = int16_t(columns.size());
    if (choice <= count) {
        const uint32_t position = columns[size_t(choice - 1)];
        header.SetColumnVisible(position, !header.IsColumnVisible(position));
        return;
    }
    if (choice == fontsItem) {
        Str255 name;
        if (subItem > 0 && fFonts.GetItemFontName(subItem, name)[0])
            fModule.SetFontByName(name);
        return;
    }
    if (choice == sizesItem) {
        if (subItem > 0)
            fModule.SetFontSize(fSizes.GetItemSize(subItem));
        return;
    }
    // The separator and the two sub-menus stand between the columns and the presentations.
    Str255 name;
    CPGetIndString(kCornerLayoutTexts, kCornerOriginalLayout, name);
    bool reset = false;
    // With 10 columns the separator is item 11, the fonts 12 and the sizes 13, so item 14 becomes
    // presentation choice 1.
    if (CPHandleListMenuChoice(header, fGroup.FindGroupSet(CPFourCC("FCOL")), nullptr, int16_t(choice - count - 3),
                               name, reset, nullptr)) {
        // Original layout resets the header; another handled choice only refreshes it. When the
        // choice is not handled, the header is left alone.
        if (reset)
            header.Reset();
        else
            header.Refresh();
    }
}
