// The change of the group's reference currency: the currencies offered, the
// copy written beside the group file (opened only when asked) and the
// assistant that can only be quit when the group has one currency.
#include "group/QLMUserConvertDeviseAssistant.h"

#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPFormViewItem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Pop-ups that keep their entries.
class PopUpFactory : public CPRecordingFactory {
public:
    // Offered reads the pop-up's entries back through the control, so the peer behind it has to
    // remember what was added.
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        return std::make_unique<CPRecordingPopUp>(f, pullsDown);
    }
};

class QLMUserConvertDeviseAssistantTest : public ::testing::Test {
protected:
    // The services hold a bare pointer to the fixture's container. The group is a local of each
    // test, so it is gone before the container is. EUR is added first and stays the reference
    // currency, which the conversion test checks at its end.
    std::unique_ptr<QLMUserPreferences> MakeGroup(const std::string& name)
    {
        QLMUserServices services;
        services.container = &container;
        auto group = MakeTestGroup(QLMTestGroupKind::kOnDisk, services, temp.Path(), false, nullptr, name);
        AddDevise(*group, "EUR", 1.0, 1.0, 1);
        return group;
    }
    // Pop-up items are numbered from 1, hence the inclusive upper bound. A pop-up without items
    // gives an empty list.
    static std::vector<std::string> Offered(CPAssistantFormPopUp& popUp)
    {
        std::vector<std::string> names;
        for (int16_t i = 1; i <= popUp.CountItems(); ++i) {
            Str255 text;
            popUp.GetItemText(i, text);
            names.push_back(CPPStringToUTF8String(text));
        }
        return names;
    }
    // Call it after Open, once there is a current page. The cast is to a reference, so a page of
    // another type throws std::bad_cast instead of handing back null.
    static QLMUserConvertDeviseAssistantWelcomePanel& Page(QLMUserConvertDeviseAssistantForm& assistant)
    {
        return dynamic_cast<QLMUserConvertDeviseAssistantWelcomePanel&>(*assistant.GetCurrentPage());
    }

    PopUpFactory peers;
    CPTemporaryFolder temp;
    QLMTestUserContainer container;
};

TEST_F(QLMUserConvertDeviseAssistantTest, TheCopyInTheChosenCurrencyIsWrittenBesideAndOpenedOnlyWhenAsked)
{
    struct Case {
        const char* file;
        bool use;
        const char* copy;
    };
    const Case cases[] = {
        {"Pelvarion.soc", false, "Pelvarion.soc [USD]"},
        // A copy of a copy carries only the new currency.
        {"Pelvarion.soc [GBP]", true, "Pelvarion.soc [USD]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The container belongs to the fixture and serves both cases, so openings of one case must
        // not count in the next.
        container.openedGroups.clear();
        // Both rows expect the same copy name. Without the removal, the second row's existence
        // check would pass on the file left by the first. Removing a file that is not there is no
        // error.
        std::filesystem::remove(temp.Path() / c.copy);
        auto group = MakeGroup(c.file);
        AddDevise(*group, "GBP", 0.85, 1.0);
        AddDevise(*group, "USD", 1.1, 1.0);
        auto* assistant = new QLMUserConvertDeviseAssistantForm(*group, group.get());
        assistant->Open(false);
        QLMUserConvertDeviseAssistantWelcomePanel& page = Page(*assistant);
        // The present reference currency is never offered; the first is chosen.
        EXPECT_EQ(Offered(*page.GetPopUp()), (std::vector<std::string>{"GBP", "USD"}));
        EXPECT_EQ(page.GetPopUp()->GetValue(), 1);
        EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
        Str255 title;
        EXPECT_EQ(CPPStringToUTF8String(assistant->GetNextButton()->GetTitle(title)), "Fin");
        // The box starts checked, so the case that does not open the copy has to uncheck it first.
        EXPECT_EQ(page.GetUseBox()->GetIntValue(), 1);
        // Entry 2 is USD, the currency named in the expected copy. Setting the value is followed
        // by the command, as a choice made by the user would be; the box below gets the same two
        // steps.
        page.GetPopUp()->SetValue(2);
        page.GetPopUp()->SendCommand();
        page.GetUseBox()->SetIntValue(c.use ? 1 : 0);
        page.GetUseBox()->ActionFromPeer();
        assistant->GetNextButton()->ActionFromPeer();
        EXPECT_TRUE(std::filesystem::exists(temp.Path() / c.copy));
        const std::vector<std::string> opened =
            c.use ? std::vector<std::string>{(temp.Path() / c.copy).string()} : std::vector<std::string>{};
        EXPECT_EQ(container.openedGroups, opened);
        // The group itself keeps its currency.
        EXPECT_EQ(group->GetMainDeviseCode(), DeviseCode::FromText("EUR "));
    }
}

TEST_F(QLMUserConvertDeviseAssistantTest, AGroupOfOneCurrencyCanOnlyBeQuit)
{
    // MakeGroup adds EUR alone. As the reference currency it is not offered, so the pop-up has 0
    // entries.
    auto group = MakeGroup("Pelvarion.soc");
    auto* assistant = new QLMUserConvertDeviseAssistantForm(*group, group.get());
    assistant->Open(false);
    QLMUserConvertDeviseAssistantWelcomePanel& page = Page(*assistant);
    EXPECT_EQ(page.GetPopUp()->CountItems(), 0);
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    // "Fin" reached anyway does nothing: the assistant stays.
    page.HandleItemChanged(&page, assistant->GetNextButton(), 0);
    EXPECT_EQ(assistant->GetCurrentPage(), &page);
    assistant->GetQuitButton()->ActionFromPeer();
    // Copies carry their currency in brackets, as in "Pelvarion.soc [USD]", so a folder without
    // "[" in its names holds no copy.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_EQ(entry.path().filename().string().find('['), std::string::npos) << entry.path();
    EXPECT_TRUE(container.openedGroups.empty());
}

} // namespace
