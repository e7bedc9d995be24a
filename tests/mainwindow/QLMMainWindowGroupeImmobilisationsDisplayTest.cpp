// The fixed assets (3138, 3139) in the main window: one display for both
// ids under the further extras' bar, its menus and strip, and the strip's
// edit and delete following the table view's selection of an asset row.
#include "mainwindow/group/QLMMainWindowGroupeImmobilisationsDisplay.h"

#include "app/QLMMainWindowSegmentTopView.h"
#include "core/CPDate.h"
#include "records/Immobilisation.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"

#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace file_qlm_main_window_groupe_immobilisations_display_test {

// The group double that keeps fixed assets as a company file does.
class ImmosTestGroup : public QLMTestUserFile {
public:
    using QLMTestUserFile::QLMTestUserFile;
    // Answers for the asset type itself and leaves other types to the base. The set is made at the
    // first request and handed out again afterwards, so an asset the test adds is in the set the
    // display reads.
    CPResourceSet* FindGroupSet(ResType type) const override
    {
        if (type != CPFourCC("IMMO"))
            return QLMTestUserFile::FindGroupSet(type);
        // Made on demand inside a const method, hence the mutable member and the cast needed to
        // call NewGroupSet.
        if (!fAssets)
            fAssets = const_cast<ImmosTestGroup*>(this)->NewGroupSet(type, GetStorage());
        return fAssets.get();
    }

private:
    // Owns the set; the pointers FindGroupSet gives out hold as long as the group does.
    mutable std::unique_ptr<CPResourceSet> fAssets;
};

class GroupeImmosDisplay : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, ImmosTestGroup> {
protected:
    GroupeImmosDisplay() { QLMMainWindowGroupeImmobilisationsDisplay::Register(application.GetDisplayMakers()); }
    // The enabled state of the strip's image buttons, by command.
    static std::map<CPCommandID, bool> Buttons(CPViewToolbarView& strip)
    {
        std::map<CPCommandID, bool> out;
        // Pane indices run from 1 to the count. What is not a button is left out, so the map
        // compared in the test holds buttons only.
        for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
            CPPane* pane = nullptr;
            if (strip.GetPaneAt(i, pane))
                if (auto* button = dynamic_cast<CPButton*>(pane))
                    out[button->GetCommand()] = button->IsEnabled();
        }
        return out;
    }
    static bool Enabled(QLMMainWindowGroupeImmobilisationsDisplay& display, CPCommandID command)
    {
        // False beforehand, so a command without an answer counts as disabled.
        bool enabled = false, marked = false;
        display.GetCommandStatus(command, enabled, marked);
        return enabled;
    }
};

TEST_F(GroupeImmosDisplay, BothIdsShowTheAssetsWhoseEditAndDeleteFollowTheSelectedAssetRow)
{
    // The second id leaves its display in the window, and the rest of the test works on that one.
    // Both ids select segment 3139.
    for (int16_t id : {3139, 3138}) {
        auto* display = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(Show(id));
        ASSERT_NE(display, nullptr) << id;
        ASSERT_NE(window->GetSegmentBar(), nullptr);
        EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3139) << id;
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 6400, 3})) << id;
        EXPECT_EQ(display->GetTableViewOfDisplay()->GetValueLineCount(), 3);
    }
    auto* display = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetCurrencyPopUpButton(), nullptr);
    const std::map<CPCommandID, bool> none = Buttons(*display->GetToolbar());
    // With nothing selected, 8000 and 909 are already enabled, while 8002 and 8004 wait for an
    // asset row.
    EXPECT_EQ(none, (std::map<CPCommandID, bool>{{8000, true}, {8002, false}, {8004, false}, {909, true}}));

    CPResourceSet* assets = display->GetAssets();
    Immobilisation asset;
    InitImmobilisation(asset);
    asset.Set(Immobilisation::dateAchat, CPMakeDate(15, 3, 2020));
    asset.Set(Immobilisation::montantAchat, 10000.0);
    asset.Set(Immobilisation::type, uint8_t(kImmoLineaire));
    Str255 name;
    // Added while the display is already shown, so the table has to take up the new row by itself.
    // The record is passed as raw bytes with its full size.
    assets->AddResource(assets->NewUniqueId(), CPUTF8StringToPString("Machine", name), asset.Bytes(),
                        int32_t(sizeof asset));
    CPTableSelection& selection = *display->GetTableViewOfDisplay()->GetSelection();
    // The Total row alone is no asset.
    selection.SelectLine(2, 0);
    EXPECT_FALSE(Enabled(*display, 8002));
    EXPECT_EQ(Buttons(*display->GetToolbar())[8004], false);
    // With one asset the table has the asset in row 1 and the Total in row 2, which is why the
    // same call gave no edit or delete a moment ago.
    selection.SelectLine(1, 0);
    EXPECT_TRUE(Enabled(*display, 8002));
    EXPECT_TRUE(Enabled(*display, 8004));
    const std::map<CPCommandID, bool> row = Buttons(*display->GetToolbar());
    // Read with at, so that a button missing from the strip raises an error instead of passing for
    // a disabled one.
    EXPECT_TRUE(row.at(8002) && row.at(8004));
    // A cell is no row.
    selection.SelectCell(1, 1);
    // Choosing a cell replaces the row chosen before, so delete goes off again although the cell
    // lies in the asset's row.
    EXPECT_FALSE(Enabled(*display, 8004));
}

} // namespace file_qlm_main_window_groupe_immobilisations_display_test
