// The special fields of the record schemas: computed, by name, month flags,
// id lists, splits, the filter's sheet; and the SQL scripts of every schema.
#include "SchemaFixture.h"

#include "records/OperationRecords.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTextStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// What record points to depends on the schema: for schemas over a resource set it is the address
// of a resource id, for the operation schemas the bytes of the record itself.
std::string Get(CPDataStructure& s, const void* record, int16_t field)
{
    Str255 out;
    return Text(s.GetFieldText(record, field, out, false));
}
// Writes a field through its text form, as Get reads it. Tests follow it with Read when they need
// the stored value rather than the schema's view of it.
void Put(CPDataStructure& s, void* record, int16_t field, std::string_view text)
{
    Str255 t;
    s.SetFieldFromText(record, field, CPSetPString(t, text));
}
// Copies the resource straight from the set, past the schema, so that a mistake made alike in
// reading and writing a field can't cancel itself out.
template <class T>
T Read(CPResourceSet& set, ResID id)
{
    T r;
    set.ReadResource(id, &r, int32_t(sizeof(T)));
    return r;
}

TEST(ReferenceSchemas, ChequeBookNextNumber)
{
    SchemaFixture f;
    Chequier c;
    InitChequier(c);
    c.Set(Chequier::first, 1001);
    // The record keeps the position of the next cheque, counted from 1, while field 4 shows its
    // number: 1001 + 3 - 1 = 1003. Writing 1010 stores 1010 - 1001 + 1 = 10 and leaves first
    // alone.
    c.Set(Chequier::next, 3);
    ResID id = SchemaFixture::Add(f.chequiers, "Carnet", &c);
    QLMChequierDataStructure s(&f.chequiers);
    EXPECT_EQ(Get(s, &id, 4), "1003");
    Put(s, &id, 4, "1010");
    EXPECT_EQ(Read<Chequier>(f.chequiers, id).Get(Chequier::next), 10);
    EXPECT_EQ(Read<Chequier>(f.chequiers, id).Get(Chequier::first), 1001);
}

TEST(ReferenceSchemas, ModeChequeBookTransferAndParts)
{
    SchemaFixture f;
    Mode m;
    InitMode(m);
    ModeTypeInfo debit;
    InitModeTypeInfo(debit);
    debit.Set(ModeTypeInfo::ModeType, 4); // kind set, part disabled
    m.Set(Mode::debitModeType, debit);
    ResID id = SchemaFixture::Add(f.modes, "Carte", &m);
    ResID book = f.chequiers.GetIdOfName(reinterpret_cast<ConstStringPtr>("\005Alpha"));
    ResID target = f.destinations.GetIdOfName(reinterpret_cast<ConstStringPtr>("\005Alpha"));
    QLMModeDataStructure s(&f.modes, &f.chequiers, &f.destinations);

    // A disabled part reads as 0 whatever its kind, here 4. Writing 3 enables it and stores kind
    // 2, so the text is one above the stored kind.
    EXPECT_EQ(Get(s, &id, 5), "0");
    Put(s, &id, 5, "3");
    ModeTypeInfo d = Read<Mode>(f.modes, id).Get(Mode::debitModeType);
    EXPECT_EQ(d.Get(ModeTypeInfo::Enabled), 1);
    EXPECT_EQ(d.Get(ModeTypeInfo::ModeType), 2);

    // The cases run in order on one record, so each also has to undo the one before: "Alpha" must
    // clear the ask flag that the row above set, and "Inconnu" must drop the link to Alpha.
    struct Case {
        int16_t field;
        const char* text;
        uint8_t ask;
        ResID linked;
    } cases[] = {
        {3, "\x85 la saisie", 0, 0},        // lower case: no cheque book of that name
        {3, "\xcb la saisie", 1, 0},        // "À la saisie", exactly
        {3, "Alpha", 0, book},
        {4, "\xcb la saisie", 1, 0},
        {4, "Alpha", 0, target},
        {4, "Inconnu", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Put(s, &id, c.field, c.text);
        Mode r = Read<Mode>(f.modes, id);
        // A write through the schema must not change the length of the stored record.
        EXPECT_EQ(f.storage.Bytes(f.modes.GetType(), id).size(), 98u);
        EXPECT_EQ(c.field == 3 ? r.Get(Mode::askForChequier) : r.Get(Mode::askForVirement), c.ask);
        EXPECT_EQ(c.field == 3 ? r.Get(Mode::chequierID) : r.Get(Mode::virementID), c.linked);
        if (c.linked) {
            EXPECT_EQ(Get(s, &id, c.field), "Alpha");
        }
    }

    // The user-mode schema gets a record whose ask flag was just set through the other schema. Its
    // own writes must clear that flag and must not link "Alpha"; the OR is 0 only if all four
    // fields are.
    QLMUserModeDataStructure group(&f.modes);
    Put(s, &id, 3, "\xcb la saisie");
    Put(group, &id, 3, "\xcb la saisie");
    Put(group, &id, 4, "Alpha");
    Mode r = Read<Mode>(f.modes, id);
    EXPECT_EQ(r.Get(Mode::askForChequier) | r.Get(Mode::chequierID) | r.Get(Mode::askForVirement) |
                  r.Get(Mode::virementID), 0);
}

TEST(ReferenceSchemas, CategoryHeadingAndFamilyLiveInTheGroup)
{
    SchemaFixture f;
    ResID id = SchemaFixture::Add(f.categories, "Loisirs");
    QLMCategorieDataStructure s(&f.categories, &f.group);
    // A new category has no heading. The heading is read again after the family is written, so
    // neither write may erase the other.
    EXPECT_EQ(Get(s, &id, 3), "");
    Put(s, &id, 3, "Maison");
    Put(s, &id, 8, "Alpha");
    EXPECT_EQ(Get(s, &id, 3), "Maison");
    EXPECT_EQ(Get(s, &id, 8), "Alpha");
    EXPECT_TRUE(f.group.postes.HasNamedResource(reinterpret_cast<ConstStringPtr>("\006Maison")));
}

TEST(ReferenceSchemas, SecuritySplits)
{
    SchemaFixture f;
    ResID id = SchemaFixture::Add(f.titres, "Action");
    QLMTitreDataStructure s(&f.titres);
    // The unreadable second group is dropped and the third moves up, so splits[1] holds 16/04/24
    // with 5 and 6. Text after the last brace is ignored.
    Put(s, &id, 10, "{15/03/24,1,2}{bad,3,4}{16/04/24,5,6}trailing");
    Titre t = Read<Titre>(f.titres, id);
    EXPECT_EQ(t.Get(Titre::nbOfSplits), 2);
    EXPECT_EQ(t.Get(Titre::splits[1]).Get(TitreSplit::to), 6);
    EXPECT_EQ(Get(s, &id, 10), "{15/03/24,1,2}{16/04/24,5,6}");
    std::string ten;
    // The days run from 02 to 09, then 01 and 02, so each of the ten groups has a valid date. Only
    // the record's eight places are filled and the rest is dropped.
    for (int i = 1; i <= 10; ++i)
        ten += "{0" + std::to_string(i % 9 + 1) + "/01/24," + std::to_string(i) + ",1}";
    Put(s, &id, 10, ten);
    EXPECT_EQ(Read<Titre>(f.titres, id).Get(Titre::nbOfSplits), 8);
    // With the second argument true the count is 9, below the number of the splits field, 10.
    EXPECT_EQ(QLMTitreDataStructure(&f.titres, true).GetFieldCount(), 9);
}

TEST(OperationSchemas, MonthStatusLinksAndFreeAmount)
{
    SchemaFixture f;
    QLMOpDataStructure s(&f);
    Operation op;
    InitOperation(op);
    op.Set(Operation::mois, 0);
    EXPECT_EQ(Get(s, op.Bytes(), 9), "");
    struct MonthCase {
        const char* text;
        int16_t month;
    } months[] = {{"decembre", 12}, {"7", 7}, {"13", 7}, {"lundi", 7}, {"JANVIER", 1}};
    // The record is carried from case to case: "13" and "lundi" are no months and leave the 7 set
    // before them. Names match without their accent and in any case.
    for (const MonthCase& c : months) {
        Put(s, op.Bytes(), 9, c.text);
        EXPECT_EQ(op.Get(Operation::mois), c.month) << c.text;
    }
    struct StatusCase {
        const char* text;
        uint8_t status;
    } statuses[] = {{"pointe", 2}, {"PREVU", 0}, {"Engag\x8e", 1}, {"", 1}, {"autre", 1}};
    // Empty and unknown texts are tried after "Engagé", and the status stays at the 1 it left.
    for (const StatusCase& c : statuses) {
        Put(s, op.Bytes(), 12, c.text);
        EXPECT_EQ(op.Get(Operation::status), c.status) << c.text;
    }
    EXPECT_EQ(Get(s, op.Bytes(), 12), "Engag\x8e");

    // Bytes of the text-only fields are their stored values; other sizes are refused.
    unsigned char out[256];
    // Field 9 shows a month name as text, but its bytes are the stored two-byte number. The
    // 11-byte text offered below (\012 is a length of 10) has the wrong size, so the month remains
    // 1 from "JANVIER".
    EXPECT_EQ(s.GetFieldBytes(op.Bytes(), 9, out, false), 2u);
    const unsigned char longText[] = "\012abcdefghij";
    EXPECT_FALSE(s.SetFieldBytes(op.Bytes(), 9, std::span<const unsigned char>(longText, 11)));
    EXPECT_FALSE(s.SetFieldBytes(op.Bytes(), 12, std::span<const unsigned char>(longText, 11)));
    EXPECT_EQ(op.Get(Operation::mois), 1);

    // Naming an unknown category creates it, so a write to an operation can add to another set. An
    // empty name creates nothing and sets the link to 0.
    int16_t before = f.categories.CountResources();
    Put(s, op.Bytes(), 5, "Nouvelle");
    EXPECT_EQ(f.categories.CountResources(), before + 1);
    EXPECT_EQ(Get(s, op.Bytes(), 5), "Nouvelle");
    Put(s, op.Bytes(), 5, "");
    EXPECT_EQ(op.Get(Operation::categorie), 0);

    QLMOpCompDataStructure comp(&f);
    // Field 15 is the part not covered by sub-operations: 100 - 60 = 40. Writing 50 keeps the 60
    // and raises the total to 110.
    op.Set(Operation::montant, 100.0);
    op.Set(Operation::montantSousOp, 60.0);
    EXPECT_EQ(Get(comp, op.Bytes(), 15), "40,00");
    Put(comp, op.Bytes(), 15, "50");
    EXPECT_EQ(op.Get(Operation::montant), 110.0);

    QLMOpData207Structure s207(&f);
    int16_t found = 0;
    // The literal is broken after \x8f because the letters c and e are hexadecimal digits and
    // would be read as part of the escape. The length \010 is 8 in octal.
    EXPECT_TRUE(s207.FindFieldByName(reinterpret_cast<ConstStringPtr>("\010No pi\x8f" "ce"), found));
    EXPECT_EQ(found, 4);
    QLMSousOpDataStructure sous(&f);
    SousOperation so;
    InitSousOperation(so);
    EXPECT_EQ(sous.GetFieldBytes(so.Bytes(), 12, out, false), 0u);
}

TEST(OperationsToComeSchemas, MonthFiltersAndSubOperationLists)
{
    SchemaFixture f;
    OperationAuto a;
    InitOperationAuto(a);
    // Bit 0 is the first letter, so bit 2 gives an O in third place. "OO" sets bits 0 and 1, hence
    // 3, and missing letters count as N; of thirteen ones the last is ignored, which leaves 0xFFF.
    a.Set(OperationAuto::monthFilter, 1 << 2);
    ResID id = SchemaFixture::Add(f.opAutos, "Loyer", &a);
    QLMOpAutoDataStructure s(&f.opAutos, f.opAutoSets);
    EXPECT_EQ(Get(s, &id, 6), "NNONNNNNNNNN");
    Put(s, &id, 6, "OO");
    EXPECT_EQ(Read<OperationAuto>(f.opAutos, id).Get(OperationAuto::monthFilter), 3);
    Put(s, &id, 6, "1111111111111");
    EXPECT_EQ(Read<OperationAuto>(f.opAutos, id).Get(OperationAuto::monthFilter), 0xFFF);

    ResID gamma = SchemaFixture::Add(f.sousOpPreds, "Gamma");
    // Names are kept in the order written and unknown ones are dropped. The last piece, with its
    // leading space, adds no second Alpha.
    Put(s, &id, 26, "Gamma,Inconnue,Alpha, Alpha");
    EXPECT_EQ(Get(s, &id, 26), "Gamma,Alpha");
    // The record holds only the id of a separate list resource, where the names are stored as ids.
    // Items count from 1, so item 1 is Gamma.
    ResID list = Read<OperationAuto>(f.opAutos, id).Get(OperationAuto::sousOpsID);
    EXPECT_NE(list, 0);
    CPArray_T<ResID> ids;
    f.idLists.ReadArrayResource(list, ids);
    ASSERT_EQ(ids.GetCount(), 2u);
    ResID first = 0;
    ids.GetItem(1, first);
    EXPECT_EQ(first, gamma);
    // Field 15 is a name only.
    OSType code = 0, type = 0;
    int32_t offset = 1, size = 1;
    s.GetFieldInfo(15, code, type, offset, size);
    EXPECT_EQ(code, kCPFieldUndefined);
    EXPECT_EQ(Get(s, &id, 15), "");

    Simulation sim;
    InitSimulation(sim);
    // Field 4 covers just the low byte of this number: writing 9 turns 0x0102 into 0x0109 and
    // keeps the high byte.
    sim.Set(Simulation::resID, int16_t(0x0102));
    ResID simId = SchemaFixture::Add(f.simulations, "Sim", &sim);
    QLMSimulationDataStructure ss(&f.simulations);
    Put(ss, &simId, 4, "9");
    EXPECT_EQ(Read<Simulation>(f.simulations, simId).Get(Simulation::resID), int16_t(0x0109));

    ResID rule = SchemaFixture::Add(f.libelles, "Regle");
    QLMLibelleTelDataStructure ls(&f.libelles, f.opAutoSets);
    // Text longer than the field is cut without an error: of 150 characters, 99 come back.
    Put(ls, &rule, 2, std::string(150, 'x'));
    EXPECT_EQ(Get(ls, &rule, 2).size(), 99u);
}

TEST(SelectionSchemas, IdListsMonthsAndSheets)
{
    SchemaFixture f;
    ResID a = SchemaFixture::Add(f.categories, "A");
    ResID gone = SchemaFixture::Add(f.categories, "Gone");
    ResID b = SchemaFixture::Add(f.categories, "B");
    // Deleting the category after taking its id leaves a dead id in both lists. In the middle it
    // vanishes from the text, giving "A,B", but in first place its comma remains, giving ",A".
    f.categories.DeleteResource(gone);
    ResID id = f.selections.AddMask("Sel", {a, gone, b});
    ResID leading = f.selections.AddMask("Sel2", {gone, a});
    QLMSelectionDataStructure s(&f.selections, f.selectionSets);
    EXPECT_EQ(Get(s, &id, 19), "A,B");
    EXPECT_EQ(Get(s, &leading, 19), ",A");
    // A list in which no name is known leaves the old one in place, while a known name replaces
    // the whole list.
    Put(s, &id, 19, "Personne");
    EXPECT_EQ(Get(s, &id, 19), "A,B");
    Put(s, &id, 19, "B");
    EXPECT_EQ(Get(s, &id, 19), "B");

    // The text is read letter by letter, one per month, so "NON" sets the second month alone.
    // Field 21 is read again after field 38 is written, to show that the two don't overlap.
    Put(s, &id, 21, "NON");
    EXPECT_EQ(Get(s, &id, 21), "NONNNNNNNNNN");
    Put(s, &id, 38, "Alpha");
    EXPECT_EQ(Get(s, &id, 38), "Alpha");
    EXPECT_EQ(Get(s, &id, 21), "NONNNNNNNNNN");
    Put(s, &id, 27, "123456789");
    EXPECT_EQ(Get(s, &id, 27), "12345");
    EXPECT_EQ(Get(s, &id, 28), "1"); // the field after keeps its bytes (its default)

    // Filters under sheets: field 40 moves a filter to the head of another sheet.
    ResID other = SchemaFixture::Add(f.sheets, "Autre");
    ResID f1 = f.filters.AddMask("F1");
    ResID f2 = f.filters.AddMask("F2");
    f.sheets.RefreshIndex();
    QLMFilterDataStructure fs(&f.filters, &f.sheets, f.selectionSets);
    // Each move puts the filter first, so after F1 and then F2 the order is F2, F1, with positions
    // counted from 1. An unknown sheet name, tried last, leaves the filter where it was.
    Put(fs, &f1, 40, "Autre");
    Put(fs, &f2, 40, "Autre");
    EXPECT_EQ(Get(fs, &f2, 40), "Autre");
    EXPECT_EQ(f.sheets.GetSubItemAt(other, 1), f2);
    EXPECT_EQ(f.sheets.GetSubItemAt(other, 2), f1);
    Put(fs, &f1, 40, "Alpha");
    EXPECT_EQ(Get(fs, &f1, 40), "Alpha");
    Put(fs, &f1, 40, "Nulle part");
    EXPECT_EQ(Get(fs, &f1, 40), "Alpha");
}

TEST(SchemaSQL, EveryScriptParsesInTheMySQLDialect)
{
    // The shell's status is nonzero when node can't be started, and the test is then skipped
    // rather than failed.
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    std::string dir = std::string(QLM_TEST_SOURCE_DIR) + "/../../tools/sqlcheck";
    std::string files;
    int n = 0;
    for (auto& [name, make] : SchemaFactories()) {
        // Each schema gets a fresh fixture, so that nothing made for one script shows in the next.
        SchemaFixture f;
        NamedSchema s = make(f);
        CPHandleStream bytes;
        CPTextStream text(bytes);
        Str255 table;
        s.schema->WriteSQLTableScript(CPSetPString(table, name), text, true, true, 0);
        std::string path = ::testing::TempDir() + "schema" + std::to_string(n++) + ".sql";
        // The unnamed file stream is destroyed at the end of this statement, which flushes and
        // closes the file before node opens it. Binary mode keeps the line ends as the schema
        // wrote them.
        std::ofstream(path, std::ios::binary).write(*bytes.GetHandle(), bytes.GetLength());
        files += " " + path;
    }
    // All the scripts go to a single node run, so one that is refused makes the whole run fail.
    EXPECT_EQ(std::system(("node " + dir + "/check.js" + files).c_str()), 0);
}

} // namespace
