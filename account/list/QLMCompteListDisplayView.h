// The corner view of an account's operation list: its menu shows and hides
// the columns, sets the list's font and size, and saves or applies the
// column layouts kept in the group and in the account.
#pragma once

#include "ui/CPMenu.h"
#include "ui/lists/CPListWithHeaderView.h"

class QLMCompte;
class QLMCompteList;
class QLMCompteListView;

class QLMCompteListDisplayView : public CPListWithHeaderDisplayView {
public:
    // It sits in the list view's corner, whatever window and container it is given.
    QLMCompteListDisplayView(QLMCompte& compte, QLMCompteList& list, QLMCompteListView& listView, CPWindow* window,
                             CPPaneContainer* container, int32_t id);
    ~QLMCompteListDisplayView() override;

    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;

protected:
    // The item chosen; for a sub-menu's holder, subItem is the item inside it.
    virtual int16_t TrackMenu(CPMenu& menu, int16_t& subItem);

private:
    QLMCompte& fCompte;
    QLMCompteList& fList;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
    int32_t fLayoutsDialogPosition = -1;
};
