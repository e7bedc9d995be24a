/*
 * Exercises the model objects that give access by property to the records of a resource set. The
 * fixture joins a memory storage, a set and a three-field schema, and a CPResourceModelObject then
 * picks its record by position, name or ID, or creates a new one. Property values travel as a
 * variant of text or raw bytes, and the tests follow them into the set and back.
 */
#include "storage/CPModelObject.h"

#include "core/CPPString.h"
#include "storage/CPDataStructure.h"
#include "storage/CPResourceSet.h"

#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CPModelObjectTest {

namespace {

constexpr ResType kType = CPFourCC("TEST");

// A resource schema of 8-byte records: field 2 a 'shrt' at 0, field 3 a 'pstr' of 6 at 2.
constexpr CPSchemaField kFields[] = {
    CPResourceNameField(),
    {CPFourCC("numb"), kCPFieldShrt, 0, 2, 2},
    {CPFourCC("text"), kCPFieldPStr, 2, 6, 6},
};

// The order of the members matters: set points at storage and schema at set, so each is built
// after the one it uses and destroyed before it.
struct ModelFixture : ::testing::Test {
    MemoryResourceStorage storage;
    CPResourceSet set{&storage, kType, 8};
    CPResourceStructure schema{&set, 3, kFields, 274, 8};

    ResID Add(const char* name)
    {
        unsigned char zero[8] = {};
        ResID id = set.NewUniqueId();
        PName n(name);
        set.AddResource(id, n, zero, 8);
        return id;
    }
    // std::get throws if the value holds bytes and not text, which fails the test.
    static std::string TextOf(const CPModelValue& v) { return std::get<std::string>(v); }
};

TEST_F(ModelFixture, NoMemberAtPositionZeroOrPastTheCount)
{
    Add("a");
    Add("b");
    PName missing("zz");
    // Position 0, position 3 of two records and an unknown name give objects without a record,
    // whose index is one past the count: 2 + 1 = 3. CPModelPosition marks a number as a position,
    // since a bare ResID picks by ID.
    for (CPResourceModelObject o : {CPResourceModelObject(nullptr, &set, CPModelPosition{0}, &schema),
                                    CPResourceModelObject(nullptr, &set, CPModelPosition{3}, &schema),
                                    CPResourceModelObject(nullptr, &set, missing, &schema)}) {
        EXPECT_EQ(o.GetId(), 0);
        Str255 name;
        // The literal is split because the f of "fini" would otherwise be read as another hex
        // digit of \x8e.
        EXPECT_EQ(std::string(CPPStringView(o.GetName(name))), "Non d\x8e" "fini");
        int32_t index = 0;
        EXPECT_TRUE(o.GetIndex(index));
        EXPECT_EQ(index, 3);
        EXPECT_FALSE(o.Delete());
    }
    CPResourceModelObject second(nullptr, &set, CPModelPosition{2}, &schema);
    CPModelValue v;
    EXPECT_TRUE(second.GetPropertyValue(kCPPropName, v));
    EXPECT_EQ(TextOf(v), "b");
}

TEST_F(ModelFixture, BaseObjectAnswersOnlyItsName)
{
    CPModelObject base;
    CPModelValue v;
    EXPECT_TRUE(base.GetPropertyValue(kCPPropName, v));
    EXPECT_EQ(TextOf(v), "");
    EXPECT_FALSE(base.GetPropertyValue(kCPPropUniqueID, v));
    EXPECT_FALSE(base.GetPropertyValue(kCPPropIndex, v));
}

TEST_F(ModelFixture, CreatingAndRenamingMakeNamesUnique)
{
    Add("Sans-nom");
    CPResourceModelObject created(nullptr, &set, &schema);
    EXPECT_EQ(NameOf(set, created.GetId()), "Sans-nom 1");
    EXPECT_EQ(set.CountResources(), 2);

    ResID other = Add("autre");
    CPResourceModelObject o(nullptr, &set, other, &schema);
    // Sans-nom and Sans-nom 1 are both taken by now, so the rename ends at number 2.
    EXPECT_TRUE(o.SetPropertyValue(kCPPropName, CPModelValue(std::string("Sans-nom"))));
    EXPECT_EQ(NameOf(set, other), "Sans-nom 2");
    EXPECT_TRUE(o.Delete());
    EXPECT_FALSE(set.HasResource(other));
    EXPECT_FALSE(o.SetPropertyValue(kCPPropName, CPModelValue(std::string("x"))));
}

TEST_F(ModelFixture, FieldsTravelAsTextOrBytes)
{
    ResID id = Add("a");
    CPResourceModelObject o(nullptr, &set, id, &schema);
    int16_t seven = 7;
    std::vector<unsigned char> bytes(2);
    std::memcpy(bytes.data(), &seven, 2);
    EXPECT_TRUE(o.SetPropertyValue(CPFourCC("numb"), bytes));
    // The field has 6 bytes and the length byte takes one, so 5 of the 8 characters are kept.
    EXPECT_TRUE(o.SetPropertyValue(CPFourCC("text"), CPModelValue(std::string("abcdefgh"))));
    // A number given as text is refused: numbers travel as bytes.
    EXPECT_FALSE(o.SetPropertyValue(CPFourCC("numb"), CPModelValue(std::string("9"))));
    CPModelValue v;
    EXPECT_TRUE(o.GetPropertyValue(CPFourCC("numb"), v));
    EXPECT_EQ(std::get<std::vector<unsigned char>>(v), bytes);
    EXPECT_TRUE(o.GetPropertyValue(CPFourCC("text"), v));
    EXPECT_EQ(TextOf(v), "abcde");
    EXPECT_TRUE(o.GetPropertyValue(kCPPropIndex, v));
    EXPECT_FALSE(o.GetPropertyValue(CPFourCC("none"), v));
}

} // namespace

} // namespace CPModelObjectTest
