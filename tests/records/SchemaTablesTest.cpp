// Every record schema against the field tables of the design (codes, types,
// offsets, sizes and display names, in tests/records/SchemaFields.tsv), and
// every field of a filled record read as text and written back.
#include "SchemaFixture.h"

#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Checks the schemas that SchemaFactories builds in two ways. The first test compares what each
// schema reports about its fields with rows read from a tab-separated table, and neither side may
// have a schema or a field that the other lacks. The second fills a record with sample texts,
// reads its fields as text, writes those texts back and expects the same stored bytes. Both make a
// new SchemaFixture per schema, so one schema's writes cannot reach the next.
struct Row {
    int field;
    std::string code, type;
    int offset, size;
    std::string name;
};

// A missing file gives an empty map, not an error; the size check in the first test then fails.
std::map<std::string, std::vector<Row>> LoadTables()
{
    std::ifstream in(std::string(QLM_TEST_SOURCE_DIR) + "/SchemaFields.tsv");
    std::map<std::string, std::vector<Row>> tables;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> c;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, '\t');)
            c.push_back(cell);
        // getline yields no cell after a trailing tab, so a row with an empty last column arrives
        // with 6 cells; resizing restores it as an empty string.
        c.resize(7);
        tables[c[0]].push_back({std::stoi(c[1]), c[2], c[3], std::stoi(c[4]), std::stoi(c[5]), c[6]});
    }
    return tables;
}

// Takes the high byte first: 0x54564120 gives "TVA ", with its trailing space.
std::string Code(OSType c)
{
    return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
}

TEST(SchemaTables, EverySchemaMatchesItsFieldTable)
{
    auto tables = LoadTables();
    auto factories = SchemaFactories();
    // Names are unique keys, so equal counts together with finding each table's name below prove
    // that both maps hold the same names.
    ASSERT_EQ(tables.size(), factories.size());
    for (auto& [name, rows] : tables) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(factories.count(name));
        SchemaFixture f;
        NamedSchema s = factories[name](f);
        ASSERT_EQ(s.schema->GetFieldCount(), int(rows.size()));
        for (const Row& r : rows) {
            SCOPED_TRACE(r.field);
            OSType code = 0, type = 0;
            // Starting at 77 instead of 0 makes a call that leaves these unset show up against a
            // table value of 0.
            int32_t offset = 77, size = 77;
            s.schema->GetFieldInfo(int16_t(r.field), code, type, offset, size);
            EXPECT_EQ(Code(code), r.code);
            EXPECT_EQ(Code(type), r.type);
            EXPECT_EQ(offset, r.offset);
            EXPECT_EQ(size, r.size);
            Str255 display;
            s.schema->GetFieldName(int16_t(r.field), display);
            EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(display)), r.name);
            if (r.code != "????") {
                int16_t found = 0;
                EXPECT_TRUE(s.schema->FindFieldByCode(code, found));
            }
        }
    }
}

// A value of each type that every field takes back as it gives it.
std::string SampleText(OSType type)
{
    switch (type) {
    case kCPFieldBool: return "Oui";
    case kCPFieldChar: return "x";
    case kCPFieldDate: return "15/03/24";
    case kCPFieldEnum: return "3";
    case kCPFieldLong: return "1234";
    case kCPFieldNum: return "12,5";
    case kCPFieldShrt: case kCPFieldRsid: case kCPFieldLink: return "7";
    case kCPFieldPStr: return "Alpha";
    default: return "";
    }
}

// Everything the schema may have written: the record and the id lists.
std::string Snapshot(SchemaFixture& f, NamedSchema& s, ResID id, const std::vector<unsigned char>& bytes)
{
    std::string out;
    if (s.set) {
        Str255 name;
        s.set->GetResourceName(id, name);
        out = Text(name) + "|" + f.storage.Bytes(s.set->GetType(), id);
    } else {
        out.assign(bytes.begin(), bytes.end());
    }
    for (int16_t i = 1; i <= f.idLists.CountResources(); ++i)
        out += "|" + f.storage.Bytes(f.idLists.GetType(), f.idLists.GetIdAtIndex(i, true));
    return out;
}

TEST(SchemaTables, EveryFieldReadAsTextWritesBackTheSameRecord)
{
    auto factories = SchemaFactories();
    for (auto& [name, make] : factories) {
        SCOPED_TRACE(name);
        SchemaFixture f;
        NamedSchema s = make(f);
        std::vector<unsigned char> bytes(s.recordSize);
        ResID id = 0;
        // These two sets need the flat form with its list counts; Add would take the length from
        // the set's record size, which is not fixed here.
        if (s.set == &f.selections || s.set == &f.filters)
            id = static_cast<MaskSet*>(s.set)->AddMask("Beta");
        else if (s.set)
            id = SchemaFixture::Add(*s.set, "Beta");
        void* record = s.set ? static_cast<void*>(&id) : bytes.data();
        int16_t n = s.schema->GetFieldCount();
        // Fill every field but a resource's name with a sample of its type.
        for (int16_t i = s.set ? 2 : 1; i <= n; ++i) {
            OSType code = 0, type = 0;
            int32_t offset = 0, size = 0;
            s.schema->GetFieldInfo(i, code, type, offset, size);
            Str255 text;
            CPSetPString(text, SampleText(type));
            // A refused sample is reported with its field number and the loop goes on, so one run
            // can name several such fields.
            try {
                s.schema->SetFieldFromText(record, i, text);
            } catch (CPErrorCode code) {
                ADD_FAILURE() << "field " << i << " raised " << code;
            }
        }
        std::string filled = Snapshot(f, s, id, bytes);
        std::vector<std::string> texts;
        // The texts are read before the first is written back, so a write that changes another
        // field cannot alter the text expected of it.
        for (int16_t i = 1; i <= n; ++i) {
            Str255 text;
            texts.push_back(Text(s.schema->GetFieldText(record, i, text, false)));
        }
        for (int16_t i = 1; i <= n; ++i) {
            Str255 text;
            CPSetPString(text, texts[size_t(i - 1)]);
            s.schema->SetFieldFromText(record, i, text);
        }
        EXPECT_EQ(Snapshot(f, s, id, bytes), filled);
        // If filling had changed nothing, the comparison above would pass on a record that is
        // still zero.
        if (!s.set) {
            EXPECT_NE(filled, std::string(s.recordSize, '\0'));
        }
    }
}

} // namespace
