/*
 * Shows the register with its header and runs the pop-up menu that controls columns, font, size
 * and saved layouts. OpenMenu builds the menu afresh each time, in a fixed order, then decodes the
 * chosen item number from that order. The view registers itself with the list and withdraws when
 * destroyed.
 */
#include "account/list/QLMCompteListDisplayView.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListHeader.h"
#include "account/list/QLMCompteListView.h"
#include "core/CPStringLists.h"
#include "ui/lists/CPListLayouts.h"

#include <vector>

namespace {

constexpr int16_t kCornerFontTexts = 276, kCornerFontItem = 4, kCornerSizeItem = 5;
constexpr int16_t kCornerHelpList = 403, kCornerHelpItem = 41;
constexpr ResType kCornerLayoutsType = CPFourCC("LCOL");

} // namespace

QLMCompteListDisplayView::QLMCompteListDisplayView(QLMCompte& compte, QLMCompteList& list,
                                                   QLMCompteListView& listView, CPWindow*, CPPaneContainer*,
                                                   int32_t id)
    : CPListWithHeaderDisplayView(listView, id), fCompte(compte), fList(list)
{
    list.SetDisplayView(this);
}

QLMCompteListDisplayView::~QLMCompteListDisplayView()
{
    // Another view may have registered since, so the link is cleared only when it still points
    // here.
    if (fList.GetDisplayView() == this)
        fList.SetDisplayView(nullptr);
}

int16_t QLMCompteListDisplayView::TrackMenu(CPMenu& menu, int16_t& subItem)
{
    return menu.TrackPopUp(this, nullptr, &subItem);
}

void QLMCompteListDisplayView::OpenMenu()
{
    QLMCompteListHeader& header = fList.GetHeader();
    QLMCompteGroup* group = fCompte.GetGroup();
    CPResourceSet* groupLayouts = group ? group->GetListColumnsSet() : nullptr;
    CPResourceSet* compteLayouts = fCompte.GetSetOfType(kCornerLayoutsType);
    CPMenu menu(0);
    std::vector<CPListHeaderColumnID> columns;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        // Columns without a positive ID or a name are left out. The columns vector grows only with
        // the menu, so item n always matches columns[n - 1], whatever the header position.
        if (header.GetColumnName(p, id, visible, name) && id > 0 && name[0]) {
            menu.AppendItem(name, true, visible, false);
            columns.push_back(id);
        }
    }
    const int16_t count = int16_t(columns.size());
    // The sub-menus are members kept between openings, so their marks are brought in line with the
    // list's current font and size first.
    fFonts.CheckFont(fList.GetDisplayFont());
    fSizes.CheckSize(fList.GetDisplaySize());
    menu.AppendSeparator(false);
    Str255 title;
    const int16_t fontsItem =
        menu.AppendSubMenu(CPGetIndString(kCornerFontTexts, kCornerFontItem, title), true, &fFonts);
    const int16_t sizesItem =
        menu.AppendSubMenu(CPGetIndString(kCornerFontTexts, kCornerSizeItem, title), true, &fSizes);
    CPAppendResourceSetsToMenu(menu, groupLayouts, compteLayouts);
    int16_t subItem = 0;
    const int16_t choice = TrackMenu(menu, subItem);
    if (choice <= 0)
        return;
    if (choice <= count) {
        header.ToggleColumn(columns[size_t(choice - 1)]);
        return;
    }
    if (choice == fontsItem) {
        // A choice on the sub-menu's title, without an item in it, changes nothing.
        if (subItem > 0)
            fList.SetDisplayFont(fFonts.GetItemFontNumber(subItem));
        return;
    }
    if (choice == sizesItem) {
        if (subItem > 0)
            fList.SetDisplaySize(fSizes.GetItemSize(subItem));
        return;
    }
    // The separator and the two sub-menus stand between the columns and the layouts.
    bool rebuild = false;
    // With 5 columns, the separator is item 6 and the sub-menus 7 and 8, so item 9 becomes 9 - 5 -
    // 3 = 1, the first entry appended for the layouts. Adding a fixed item above them means
    // changing the 3.
    if (CPHandleListMenuChoice(header, groupLayouts, compteLayouts, int16_t(choice - count - 3), nullptr, rebuild,
                               &fLayoutsDialogPosition)) {
        if (rebuild)
            header.Reset();
        else
            header.Refresh();
    }
}

bool QLMCompteListDisplayView::GetHelpTag(Point, StringPtr text, Rect& area)
{
    GetBounds(area);
    CPGetIndString(kCornerHelpList, kCornerHelpItem, text);
    // An empty string reports that there is no tag to show.
    return text[0] != 0;
}
