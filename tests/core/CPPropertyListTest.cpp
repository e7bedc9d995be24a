#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPropertyList.h"

#include "CPDateTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace CPPropertyListTest {

namespace {

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
ConstStringPtr P(Str255& b, const std::string& s) { return CPSetPString(b, s); }

struct Record {
    uint8_t flag;
    char letter;
    uint8_t kind;
    uint8_t spare;
    OSType code;
    CPDate date;
    int16_t count;
    int16_t spare2;
    int32_t total;
    double amount;
    Str31 name;
};

// The field texts as a record schema gives them: flags as "Oui"/"Non".
class RecordSchema : public CPPropertyListResourceSchema {
public:
    struct Field {
        const char code[5];
        const char type[5];
        int16_t offset, size;
    };
    static constexpr Field kFields[] = {
        {"FLAG", "bool", offsetof(Record, flag), 1},  {"LETR", "char", offsetof(Record, letter), 1},
        {"KIND", "enum", offsetof(Record, kind), 1},  {"CODE", "code", offsetof(Record, code), 4},
        {"DATE", "date", offsetof(Record, date), 4},  {"CNT ", "shrt", offsetof(Record, count), 2},
        {"TOT ", "long", offsetof(Record, total), 4}, {"AMNT", "num ", offsetof(Record, amount), 8},
        {"NAME", "pstr", offsetof(Record, name), 32},
    };

    int16_t GetFieldCount() override { return int16_t(std::size(kFields)); }
    void GetFieldInfo(int16_t field, OSType& code, OSType& type, int16_t& offset, int16_t& size) override
    {
        const Field& f = kFields[field - 1];
        code = CPFourCC(f.code);
        type = CPFourCC(f.type);
        offset = f.offset;
        size = f.size;
    }
    void GetFieldText(const void* record, int16_t field, StringPtr text, bool) override
    {
        const Record& r = *static_cast<const Record*>(record);
        switch (field) {
        case 1: CPSetPString(text, r.flag ? "Oui" : "Non"); break;
        case 2: CPSetPString(text, std::string(1, r.letter)); break;
        case 3: CPNumToPString(r.kind, text); break;
        case 4: CPCopyPString(CPPString::FromOSType(r.code), text); break;
        case 5: CPDateToPString(r.date, text); break;
        case 6: CPNumToPString(r.count, text); break;
        case 7: CPNumToPString(r.total, text); break;
        case 8: CPNumberToPString(text, 2, false, r.amount); break;
        default: CPCopyPString(r.name, text); break;
        }
    }
    void SetFieldFromText(void* record, int16_t field, ConstStringPtr text) override
    {
        Record& r = *static_cast<Record*>(record);
        const std::string t = Text(text);
        switch (field) {
        case 1: r.flag = t == "Y" || t == "Oui"; break;
        case 2: r.letter = t.empty() ? 0 : t[0]; break;
        case 3: r.kind = uint8_t(CPPStringToInt(text)); break;
        case 4: r.code = t.size() == 4 ? CPFourCC({t[0], t[1], t[2], t[3], 0}) : 0; break;
        case 5: CPPStringToDate(text, r.date, false); break;
        case 6: r.count = int16_t(CPPStringToInt(text)); break;
        case 7: r.total = CPPStringToInt(text); break;
        case 8: CPPStringToNumber(text, r.amount); break;
        default: CPSetPString(r.name, t.substr(0, 31)); break;
        }
    }

    // Two resources, 7 and 9.
    int32_t CountResources() override { return 2; }
    ResID GetIdAtIndex(int32_t index) override { return index == 1 ? 7 : 9; }
    StringPtr GetLabel(StringPtr out) override { return CPSetPString(out, "Lignes"); }
    void GetResourceFieldText(ResID id, int16_t field, StringPtr text) override
    {
        Record r = Sample(id == 9);
        GetFieldText(&r, field, text, false);
    }

    static Record Sample(bool flag)
    {
        Record r;
        std::memset(&r, 0, sizeof r);
        r.flag = flag ? 1 : 0;
        r.letter = 'B';
        r.kind = 3;
        r.code = CPFourCC("VIR ");
        r.date = CPMakeDate(14, 12, 2026);
        r.count = -12;
        r.total = 70000;
        r.amount = 1234.5;
        CPSetPString(r.name, "Caf\x8E Dupont");
        return r;
    }
};

class PropertyList : public ::testing::Test {
protected:
    void SetUp() override { fList.NewRoot(); }
    CPScopedTimeZone fZone{"Europe/Paris"};
    CPPropertyList fList;
};

TEST_F(PropertyList, RecordsComeBackByteForByte)
{
    RecordSchema schema;
    for (bool flag : {true, false}) {
        const Record original = RecordSchema::Sample(flag);
        CPPropertyList::Dict dict = fList.AddDictionaryForKey(fList.GetRoot(), CPPString("rec"), 10);
        fList.StoreRecord(dict, &original, schema);
        Record back;
        std::memset(&back, 0, sizeof back);
        back.flag = flag ? 0 : 1; // the stored flag must win either way
        fList.LoadRecord(dict, &back, schema);
        EXPECT_EQ(std::memcmp(&back, &original, sizeof back), 0) << flag;
    }
}

TEST_F(PropertyList, FlagsReadFromTextsAndNumbers)
{
    CPPropertyList::Dict root = fList.GetRoot();
    const OSType code = CPFourCC("FLAG"), type = CPFourCC("bool");
    const struct {
        const char* text;
        bool stored;
    } cases[] = {{"Oui", true}, {"oui", true}, {"Yes", true}, {"1", true}, {"Non", false}, {"", false}, {"N", false}};
    Str255 b;
    for (const auto& c : cases) {
        fList.StoreFieldText(root, code, type, P(b, c.text));
        bool flag = !c.stored;
        EXPECT_TRUE(fList.GetBool(root, CPPString("FLAG"), flag)) << c.text;
        EXPECT_EQ(flag, c.stored) << c.text;
        EXPECT_TRUE(fList.LoadFieldText(root, code, type, b));
        EXPECT_EQ(Text(b), c.stored ? "Y" : "N") << c.text;
    }

    // A byte of 5 is stored as "Y" and loads back as 1; "N" loads as 0.
    uint8_t byte = 5;
    fList.StoreFieldBytes(root, code, type, &byte, 0);
    EXPECT_TRUE(fList.GetString(root, CPPString("FLAG"), b));
    EXPECT_EQ(Text(b), "Y");
    byte = 0;
    EXPECT_TRUE(fList.LoadFieldBytes(root, code, type, &byte, 0));
    EXPECT_EQ(byte, 1);
    fList.SetString(root, CPPString("FLAG"), CPPString("N"));
    byte = 7;
    EXPECT_TRUE(fList.LoadFieldBytes(root, code, type, &byte, 0));
    EXPECT_EQ(byte, 0);
}

TEST_F(PropertyList, GettersAnswerOnlyWhatIsThere)
{
    CPPropertyList::Dict root = fList.GetRoot();
    CPPropertyList::Array array = fList.AddArrayForKey(root, CPPString("a"), 4);
    fList.AddDouble(array, 2.5);
    fList.AddString(array, CPPString("y"));
    fList.AddDate(array, CPMakeDateTime(2026, 12, 14, 23, 30, 0));
    double d = 0;
    int32_t l = 0;
    EXPECT_TRUE(fList.GetDoubleAt(array, 1, d));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(fList.GetLongAt(array, 1, l));
    EXPECT_EQ(l, 2);
    bool flag = false;
    EXPECT_TRUE(fList.GetBoolAt(array, 2, flag));
    EXPECT_TRUE(flag);
    CPDate date = 0;
    EXPECT_TRUE(fList.GetDateAt(array, 3, date));
    EXPECT_EQ(date, CPMakeDate(14, 12, 2026)); // the day, at noon
    EXPECT_EQ(fList.CountEntries(array), 3);
    EXPECT_EQ(fList.CountEntries(nullptr), 0);

    Str255 text;
    CPSetPString(text, "unchanged");
    EXPECT_FALSE(fList.GetString(root, CPPString("absent"), text));
    EXPECT_FALSE(fList.GetStringAt(array, 1, text)); // a number is no string
    EXPECT_FALSE(fList.GetDoubleAt(array, 4, d));
    EXPECT_FALSE(fList.GetDoubleAt(array, 0, d));
    EXPECT_EQ(Text(text), "unchanged");
    EXPECT_EQ(d, 2.5);

    CPArray_T<CPPropertyListKey> keys;
    fList.SetShort(root, CPPString("\x8E" "t\x8E"), 3);
    fList.GetKeys(root, keys);
    ASSERT_EQ(keys.GetCount(), 2u);
    CPPropertyListKey key;
    keys.GetItem(2, key);
    EXPECT_EQ(Text(key.text), "\x8E" "t\x8E");
}

TEST_F(PropertyList, LongTextsAreCutToTheirField)
{
    CPPropertyList::Dict root = fList.GetRoot();
    fList.SetString(root, CPPString("NAME"), CPPString(std::string(40, 'x').c_str()));
    unsigned char field[8 + 1];
    std::memset(field, 0xEE, sizeof field);
    EXPECT_TRUE(fList.LoadFieldBytes(root, CPFourCC("NAME"), CPFourCC("pstr"), field, 0, 8));
    EXPECT_EQ(field[0], 7);
    EXPECT_EQ(field[8], 0xEE);
}

TEST_F(PropertyList, ResourceSetsBecomeArraysOfDictionaries)
{
    RecordSchema schema;
    fList.StoreResourceSetForKey(fList.GetRoot(), schema, nullptr);
    CPPropertyList::Array lines = fList.GetArrayForKey(fList.GetRoot(), CPPString("Lignes"));
    ASSERT_EQ(fList.CountEntries(lines), 2);
    int16_t id = 0;
    EXPECT_TRUE(fList.GetShort(fList.GetDictionaryAt(lines, 2), CPPString("id"), id));
    EXPECT_EQ(id, 9);
    bool flag = false;
    EXPECT_TRUE(fList.GetBool(fList.GetDictionaryAt(lines, 2), CPPString("FLAG"), flag));
    EXPECT_TRUE(flag);

    // Only the fields whose texts differ are stored.
    Record before = RecordSchema::Sample(false), after = before;
    after.total = 5;
    after.name[1] = 'c'; // differs in case only
    CPPropertyList::Dict changes = fList.AddDictionaryForKey(fList.GetRoot(), CPPString("delta"), 4);
    fList.StoreChangedFields(changes, &before, &after, schema);
    EXPECT_EQ(fList.CountEntries(changes), 1);
    int32_t total = 0;
    EXPECT_TRUE(fList.GetLong(changes, CPPString("TOT "), total));
    EXPECT_EQ(total, 5);
}

}

} // namespace CPPropertyListTest
