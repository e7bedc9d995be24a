// The layouts block of a list's set-up menu: which layout a position names
// in the group's and the account's sets, and the Option choice that
// overwrites a layout with the current columns after asking.
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "ui/lists/CPListLayouts.h"

#include <gtest/gtest.h>

namespace {

class Header : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
};

struct Keys : CPPlatformServices {
    uint16_t held = 0;
    uint16_t KeyModifiers() override { return held; }
};

struct Layouts : ::testing::Test {
    MemoryResourceStorage groupStorage{CPMacResourceDataFormat()};
    MemoryResourceStorage accountStorage{CPMacResourceDataFormat()};
    CPResourceSet group{&groupStorage, CPFourCC("LCOL"), -1};
    CPResourceSet account{&accountStorage, CPFourCC("LCOL"), -1};
    Keys* keys = nullptr;

    void SetUp() override
    {
        auto services = std::make_unique<Keys>();
        keys = services.get();
        CPSetPlatformServices(std::move(services));
        // Each layout holds one column whose id tells where it comes from.
        Store(group, 1, "G un", 101);
        Store(group, 2, "G deux", 102);
        Store(account, 1, "Un", 201);
        Store(account, 2, "Deux", 202);
        Store(account, 3, "Trois", 203);
    }
    void TearDown() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    static void Store(CPResourceSet& set, ResID id, const char* name, CPListHeaderColumnID column)
    {
        Header header;
        Str255 text;
        header.AddColumn(column, true, 50, 10, 100, CPUTF8StringToPString(name, text), 0);
        CPWriteListLayout(set, id, CPUTF8StringToPString(name, text), header.GetItems());
    }
};

TEST_F(Layouts, BlockPositionsNameTheDefaultTheTitlesAndTheLayouts)
{
    struct Case {
        int16_t position;
        bool handled;
        bool reset;
        CPListHeaderColumnID loaded; // 0: the header kept its column
    } cases[] = {
        {2, true, true, 0},     // "Présentation d'origine"
        {3, false, false, 0},   // a separator
        {5, true, false, 101},  // the group's first layout
        {6, true, false, 102},
        {7, false, false, 0},   // the separator before the account's set
        {9, true, false, 201},  // the account's first layout
        {10, true, false, 202}, // its second, two after the account's title item at 8
        {12, false, false, 0},  // beyond the block
    };
    for (const Case& c : cases) {
        Header header;
        Str255 t;
        header.AddColumn(1, true, 50, 10, 100, CPSetPString(t, "Actuelle"), 0);
        bool reset = !c.reset;
        EXPECT_EQ(CPHandleListMenuChoice(header, &group, &account, c.position, nullptr, reset, nullptr), c.handled)
            << c.position;
        EXPECT_EQ(reset, c.reset) << c.position;
        EXPECT_EQ(header.GetColumnId(1), c.loaded ? c.loaded : 1) << c.position;
    }
    // Without sets only the default layout is handled.
    Header header;
    bool reset = false;
    EXPECT_TRUE(CPHandleListMenuChoice(header, nullptr, nullptr, 2, nullptr, reset, nullptr));
    EXPECT_FALSE(CPHandleListMenuChoice(header, nullptr, nullptr, 5, nullptr, reset, nullptr));
}

TEST_F(Layouts, OptionOverwritesTheLayoutWithTheCurrentColumnsAfterAsking)
{
    keys->held = kCPOptionKey;
    CPRecordingPresenter presenter;
    Header header;
    Str255 t;
    header.AddColumn(7, true, 60, 10, 100, CPSetPString(t, "Actuelle"), 0);
    const std::string before = accountStorage.Bytes(CPFourCC("LCOL"), 2);
    presenter.answer = false;
    bool reset = true;
    EXPECT_TRUE(CPHandleListMenuChoice(header, &group, &account, 10, nullptr, reset, nullptr));
    ASSERT_EQ(presenter.asked.size(), 1u);
    Str255 expected;
    CPUTF8StringToPString("Etes-vous sûr de vouloir modifier “Deux”\u00A0?", expected);
    EXPECT_EQ(presenter.asked[0], CPPStringView(expected));
    EXPECT_EQ(accountStorage.Bytes(CPFourCC("LCOL"), 2), before);
    presenter.answer = true;
    EXPECT_TRUE(CPHandleListMenuChoice(header, &group, &account, 10, nullptr, reset, nullptr));
    Header stored;
    ASSERT_TRUE(CPReadListLayout(account, 2, stored.GetItems()));
    EXPECT_EQ(stored.GetColumnId(1), 7);
    // The list keeps its columns either way.
    EXPECT_EQ(header.GetColumnId(1), 7);
}

TEST_F(Layouts, TheSetsFacePassesItsNamesAndMessagesOn)
{
    CPMenuResourceSetOf face(account);
    EXPECT_EQ(face.CountResources(), 3);
    Str255 name;
    EXPECT_EQ(CPPStringView(face.GetNameAtIndex(2, name)), "Deux");
    EXPECT_EQ(face.GetIdAtIndex(3), 3);
    EXPECT_EQ(face.GetIndexOfId(9), 0);
    struct Heard : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
        {
            if (code == kCPResourceSetMessage)
                codes.push_back(subCode);
        }
        std::vector<int32_t> codes;
    } heard;
    face.AddListener(&heard);
    account.DeleteResource(1);
    EXPECT_FALSE(heard.codes.empty());
    EXPECT_EQ(face.CountResources(), 2);
}

} // namespace
