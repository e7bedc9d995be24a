// A stored sales document in the object model: its index in store order,
// its columns as properties that change the stored document, its lines
// counted, and the codes it does not know left to the base.
#include "business/invoicing/QLMFactureModelObject.h"

#include "core/CPPString.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

namespace {

class QLMFactureModelObjectTest : public QLM3UserTest {
protected:
    QLMFactureModelObjectTest() : group(Open(true))
    {
        for (const char* numero : {"FA-1", "FA-2", "FA-3"}) {
            QLMUserFacture f = MakeFacture(numero, "Martin", {1.0, 2.0, 3.0});
            f.header.SetText(FactureHeader::libelle, std::string("Travaux ") + numero);
            uint32_t position = 0;
            group->AddFacture(f, position, false);
            positions.push_back(position);
        }
    }
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<uint32_t> positions;
};

TEST_F(QLMFactureModelObjectTest, AnElementAnswersFromTheStoredDocument)
{
    QLMFactureModelObject third(nullptr, group.get(), positions[2]);
    int32_t index = 0, id = 0, lines = 0;
    ASSERT_TRUE(third.GetIndex(index));
    EXPECT_EQ(index, 3);
    ASSERT_TRUE(third.GetUniqueID(id));
    EXPECT_EQ(uint32_t(id), positions[2]);
    Str255 name;
    EXPECT_EQ(CPPStringView(third.GetName(name)), "Travaux FA-3");
    ASSERT_TRUE(third.CountElements(CPFourCC("LFac"), lines));
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(third.CountElements(CPFourCC("Fact"), lines));
    std::unique_ptr<CPModelObject> line;
    EXPECT_FALSE(third.GetElementByIndex(CPFourCC("LFac"), 1, line));

    CPModelValue value;
    ASSERT_TRUE(third.GetPropertyValue(CPFourCC("no  "), value));
    EXPECT_EQ(std::get<std::string>(value), "FA-3");
    // A column changed is stored; an unknown code changes nothing.
    ASSERT_TRUE(third.SetPropertyValue(CPFourCC("libl"), std::string("Révision")));
    QLMUserFacture stored;
    ASSERT_TRUE(group->ReadFacture(positions[2], stored));
    EXPECT_EQ(stored.header.TextView(FactureHeader::libelle), "Révision");
    EXPECT_FALSE(third.SetPropertyValue(CPFourCC("zzzz"), std::string("x")));
    QLMUserFacture again;
    ASSERT_TRUE(group->ReadFacture(positions[2], again));
    EXPECT_EQ(std::string(again.header.TextView(FactureHeader::libelle)) +
                  std::string(again.header.TextView(FactureHeader::numero)),
              "RévisionFA-3");

    // Deleted, the others move up one place.
    QLMFactureModelObject first(nullptr, group.get(), positions[0]);
    EXPECT_TRUE(first.Delete());
    EXPECT_EQ(group->CountFactures(), 2u);
    EXPECT_FALSE(first.GetIndex(index));
    ASSERT_TRUE(third.GetIndex(index));
    EXPECT_EQ(index, 2);
}

} // namespace
