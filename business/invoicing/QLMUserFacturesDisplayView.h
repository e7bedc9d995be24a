// The corner beside the sales-document list's header: its menu shows or hides
// the columns (never column 26), sets the list's font and size, and applies
// or stores the group's column presentations.
#pragma once

#include "ui/CPMenu.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <vector>

class QLMUserFactures;
class QLMUserPreferences;

class QLMUserFacturesDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMUserFacturesDisplayView(QLMUserPreferences& group, QLMUserFactures& module, CPListWithHeaderView& list,
                               int32_t id);

    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    // The menu; the header positions of its column items in order.
    std::vector<uint32_t> BuildMenu(CPMenu& menu, int16_t& fontsItem, int16_t& sizesItem);
    void Choose(const std::vector<uint32_t>& columns, int16_t fontsItem, int16_t sizesItem, int16_t choice,
                int16_t subItem);
    // The item chosen and the sub-menu's item; tests answer them.
    virtual int16_t TrackMenu(CPMenu& menu, int16_t& subItem);

private:
    QLMUserPreferences& fGroup;
    QLMUserFactures& fModule;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
};
