// The dialog table: the catalogue's ids and what they answer, every answer
// against the data files' rows key by key, and the titles as the engine
// keeps them.
#include "definitions/QLMCocoaDialogs.h"
#include "tests/definitions/QLMDialogTables.h"
#include "ui/CPDialogItem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <set>
#include <vector>

namespace {

// One expected dialog. The items field is the real number of entries, which may differ from the
// "count" the definition states.
struct Catalogued {
    int32_t id;
    const char* title;
    size_t items;
};

// The catalogue of the design, under the titles a user reads where the design
// gives internal names; besides it the project's own instalment dialog, question chooser (911),
// fixed-asset editor (1507) and sales-document page setup (1506).
constexpr Catalogued kCatalogue[] = {
    {900, "Alerte", 3},
    {901, "Demander", 5},
    {902, "Confirmer", 4},
    {903, "Information", 2},
    {904, "Message", 3},
    {905, "Mot de passe", 5},
    {906, "Progression", 2},
    {907, "Enumération", 3},
    {908, "Enumération/Edition", 8},
    {909, "Picture", 2},
    {910, "Picture Yes Or Not", 3},
    {960, "Export", 15},
    {961, "Import", 14},
    {962, "Impression", 14},
    {1000, "Placement et emprunt", 47},
    {1001, "Sélection", 37},
    {1002, "Catégorie", 18},
    {1003, "Affectation", 8},
    {1041, "Format d'impression", 2},
    {1042, "Immobilisation", 27},
    {1100, "Compte du groupe", 12},
    {1101, "Devise", 14},
    {1102, "Poste budgétaire", 6},
    {1103, "Famille de catégories", 8},
    {1104, "Appliquer budget", 7},
    {1105, "Couleur", 6},
    {1200, "Evénements", 6},
    {1201, "Opération", 64},
    {1202, "Sous-opération", 36},
    {1203, "Pointage", 12},
    {1204, "Opération automatique", 78},
    {1205, "Simulation", 32},
    {1206, "Opération prédéfinie", 54},
    {1207, "Sous-opération prédéfinie", 43},
    {1208, "Contact bancaire", 8},
    {1209, "Titre", 69},
    {1210, "Chéquier", 12},
    {1211, "Mode de paiement", 42},
    {1212, "Libellé bancaire", 30},
    {1213, "Virement", 4},
    {1300, "Règlement", 18},
    {1304, "Appliquer à", 40},
    {1305, "Grouper des opérations", 9},
    {1307, "Remise", 17},
    {1500, "Taux de TVA", 12},
    {1501, "Déclaration de TVA", 49},
    {1502, "Tiers", 108},
    {1503, "Affaire", 8},
    {1504, "Facture", 87},
    {1505, "Article", 24},
    {1508, "Répertoire", 14},
    {1509, "Choix du contact", 7},
    {1510, "TVA multiples", 53},
};

// Dereferences the found value unchecked, so the definition must exist and have an "items" key;
// tests assert the definition first where its absence is to be reported.
const CPPropertyValue& Items(const CPPropertyValue& definition) { return *definition.Find("items"); }

int64_t Integer(const CPPropertyValue& dictionary, const char* key)
{
    const CPPropertyValue* value = dictionary.Find(key);
    // A missing key gives a number that no expectation here uses, so it shows up as a failed
    // comparison and not as a crash.
    return value ? value->GetInteger() : -99999;
}

std::set<std::string> Keys(const CPPropertyValue& dictionary)
{
    // A set drops the order of the keys, so two dictionaries with the same keys in another order
    // compare equal.
    std::set<std::string> keys;
    for (const auto& [key, value] : dictionary.GetEntries())
        keys.insert(key);
    return keys;
}

std::string Describe(const CPPropertyValue& value)
{
    // Strings are quoted so that the text "1" and the number 1 read differently in a message.
    // Reals are printed with six decimals, so two values that differ further on can look alike.
    switch (value.GetKind()) {
    case CPPropertyValue::Kind::String:
        return '"' + value.GetString() + '"';
    case CPPropertyValue::Kind::Boolean:
        return value.GetBoolean() ? "true" : "false";
    case CPPropertyValue::Kind::Real:
        return std::to_string(value.GetReal());
    default:
        return std::to_string(value.GetInteger());
    }
}

// Every key of expected in actual with the same kind and value, and no other but the given ones.
void ExpectSameKeys(const CPPropertyValue& expected, const CPPropertyValue& actual, const std::set<std::string>& more,
                    const std::string& where)
{
    // The key sets are compared first and in both directions, so a key too many in the answer
    // fails as surely as one too few.
    std::set<std::string> wanted = Keys(expected);
    wanted.insert(more.begin(), more.end());
    EXPECT_EQ(Keys(actual), wanted) << where;
    for (const auto& [key, value] : expected.GetEntries()) {
        const CPPropertyValue* found = actual.Find(key);
        // A missing key was already reported by the set comparison; skipping it avoids a null
        // dereference and still lets the remaining keys be checked.
        if (!found)
            continue;
        // Kind and value must both agree, and the kind is tested first, so a boolean can't pass
        // for an integer.
        EXPECT_TRUE(found->GetKind() == value->GetKind() && *found == *value)
            << where << " " << key << ": " << Describe(*found) << " for " << Describe(*value);
    }
}

} // namespace

TEST(QLMCocoaDialogs, EachIdOfTheCatalogueAnswersItsTitleAndItsEntries)
{
    // The definitions can be found only while this object lives, so it comes before the first
    // lookup.
    const QLMCocoaDialogs dialogs;
    size_t total = 0;
    for (const Catalogued& c : kCatalogue) {
        const CPPropertyValue* definition = CPDialogDefinition(c.id);
        // Fatal, because the lines below dereference the definition.
        ASSERT_NE(definition, nullptr) << c.id;
        EXPECT_EQ(definition->Find("title")->GetString(), c.title) << c.id;
        EXPECT_EQ(Items(*definition).Count(), c.items) << c.id;
        // The running sum guards the catalogue as a whole; the same 1211 reappears in the
        // comparison with the data files.
        total += Items(*definition).Count();
        // The single-precision 1.1 and 1.2, widened.
        EXPECT_EQ(definition->Find("hScale")->GetReal(), 1.100000023841858) << c.id;
        EXPECT_EQ(definition->Find("vScale")->GetReal(), 1.2000000476837158) << c.id;
    }
    EXPECT_EQ(total, 1211u);
    // Ids just outside the ranges, in gaps between them, zero and negative ones. The sum 65536 +
    // 1201 has the same low 16 bits as 1201, so a lookup that cut the id to 16 bits would wrongly
    // find a dialog.
    for (int32_t id : {0, -1, -1201, 899, 912, 959, 963, 1004, 1040, 1043, 1106, 1214, 1302, 1308, 1511,
                       65536 + 1201})
        EXPECT_EQ(CPDialogDefinition(id), nullptr) << id;
    // The five rows beyond the catalogue are 911, 1301, 1306, 1506 and 1507; another dialog added
    // to the table must be accounted for here and in the data file test.
    EXPECT_EQ(QLMCocoaDialogRows().size(), std::size(kCatalogue) + 5);
}

// A window shows its definition's title until its opener gives another: none
// reads as an internal name ("Général:Tiers").
TEST(QLMCocoaDialogs, NoWindowIsTitledWithAnInternalName)
{
    const QLMCocoaDialogs dialogs;
    // Walks the table itself rather than the catalogue, so the project's own dialogs are covered
    // too.
    for (const QLMCocoaDialogRow& row : QLMCocoaDialogRows()) {
        const std::string title = CPDialogDefinition(row.id)->Find("title")->GetString();
        EXPECT_EQ(title.find(':'), std::string::npos) << row.id << " " << title;
    }
    for (auto [id, title] : {std::pair{1500, "Taux de TVA"}, std::pair{1502, "Tiers"}, std::pair{1505, "Article"},
                             std::pair{1507, "Immobilisation"}, std::pair{1506, "Format d'impression"}})
        EXPECT_EQ(CPDialogDefinition(id)->Find("title")->GetString(), title) << id;
}

TEST(QLMCocoaDialogs, CountsStayAsGivenWhereTheyDifferFromTheEntries)
{
    const QLMCocoaDialogs dialogs;
    struct Case {
        int32_t id;
        int count;
        size_t entries;
    };
    // The difference goes both ways: 1502 states 103 for 108 entries, 1504 states 88 for 87.
    // Walking a dialog by "count" would therefore miss entries or run past them; the item list's
    // own Count() is the number to use.
    for (const Case& c : {Case{961, 15, 14}, Case{1001, 40, 37}, Case{1041, 1, 2}, Case{1042, 26, 27},
                          Case{1204, 74, 78}, Case{1206, 51, 54}, Case{1207, 41, 43}, Case{1211, 39, 42},
                          Case{1500, 11, 12}, Case{1502, 103, 108}, Case{1504, 88, 87}, Case{1505, 25, 24}}) {
        const CPPropertyValue* definition = CPDialogDefinition(c.id);
        ASSERT_NE(definition, nullptr) << c.id;
        EXPECT_EQ(Integer(*definition, "count"), c.count) << c.id;
        EXPECT_EQ(Items(*definition).Count(), c.entries) << c.id;
    }
}

TEST(QLMCocoaDialogs, TheListsPrintOptionsDialogIsTheProjectsOwn)
{
    const QLMCocoaDialogs dialogs;
    const CPPropertyValue* definition = CPDialogDefinition(1306);
    ASSERT_NE(definition, nullptr);
    // Here the stated count and the number of entries agree.
    EXPECT_EQ(Integer(*definition, "count"), 5);
    EXPECT_EQ(Items(*definition).Count(), 5u);
}

TEST(QLMCocoaDialogs, TheInstalmentDialogIsTheProjectsOwn)
{
    const QLMCocoaDialogs dialogs;
    const CPPropertyValue* definition = CPDialogDefinition(1301);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->Find("title")->GetString(), "Paiement échelonné");
    EXPECT_EQ(Integer(*definition, "width"), 507);
    EXPECT_EQ(Integer(*definition, "height"), 150);
    EXPECT_EQ(Integer(*definition, "count"), 9);
    EXPECT_TRUE(definition->Find("convert")->GetBoolean());
    struct Row {
        int index, type;
        const char* title;
        int left, top, width, height;
    };
    // In the order of Row's fields: index, type, title, then left, top, width and height. The
    // rightmost edge is that of "OK", 367 + 85 = 452, within the width of 507.
    const Row rows[] = {{1, 1, "OK", 367, 75, 85, 20},
                        {2, 3, "Annuler", 270, 75, 85, 20},
                        {3, 6, "À partir du", 10, 10, 120, 16},
                        {4, 7, "", 134, 10, 65, 16},
                        {5, 6, "puis tous les", 212, 10, 86, 16},
                        {6, 7, "", 306, 10, 25, 16},
                        {7, 10, "", 340, 10, 110, 22},
                        {8, 6, "Nbre d'échéances", 10, 40, 120, 16},
                        {9, 7, "", 134, 40, 31, 16}};
    const CPPropertyValue& items = Items(*definition);
    // Fatal, since the loop reads both lists at the same positions.
    ASSERT_EQ(items.Count(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const CPPropertyValue& item = *items.At(i);
        const Row& r = rows[i];
        EXPECT_EQ(Integer(item, "index"), r.index);
        EXPECT_EQ(Integer(item, "type"), r.type) << r.index;
        EXPECT_EQ(item.Find("title")->GetString(), r.title) << r.index;
        EXPECT_EQ(Integer(item, "left"), r.left) << r.index;
        EXPECT_EQ(Integer(item, "top"), r.top) << r.index;
        EXPECT_EQ(Integer(item, "width"), r.width) << r.index;
        EXPECT_EQ(Integer(item, "height"), r.height) << r.index;
        // The seven keys compared above are all there may be; an eighth, such as an offset, would
        // fail here.
        EXPECT_EQ(item.Count(), 7u) << r.index;
    }
}

TEST(QLMCocoaDialogs, InstalledForTheLifeOfTheObjectAndAnsweredConst)
{
    // Also proves that no earlier test left a table installed.
    EXPECT_EQ(CPDialogDefinition(900), nullptr);
    {
        const QLMCocoaDialogs dialogs;
        const CPPropertyValue* first = CPDialogDefinition(900);
        ASSERT_NE(first, nullptr);
        // One record per id for the program's life, the same at every call.
        EXPECT_EQ(CPDialogDefinition(900), first);
        // The object's own Find and the free function give the same record, not equal copies.
        EXPECT_EQ(dialogs.Find(900), first);
        {
            const QLMCocoaDialogs inner;
            // A second table takes over while it lives and answers with records of its own, hence
            // a different address for the same id.
            EXPECT_NE(CPDialogDefinition(900), first);
        }
        // When the inner object goes, the outer one answers again with its earlier record. Tables
        // are installed and removed like a stack, so nested ones have to end in reverse order.
        EXPECT_EQ(CPDialogDefinition(900), first);
    }
    // With the last object gone the lookup is back to null.
    EXPECT_EQ(CPDialogDefinition(900), nullptr);
}

// The answers against the data files, read apart from the generator.
TEST(QLMCocoaDialogs, EachAnswerEqualsItsDataRowsKeyByKey)
{
    const QLMCocoaDialogs dialogs;
    const QLMDialogTables tables;
    ASSERT_EQ(tables.Entries().size(), std::size(kCatalogue) + 5);
    size_t items = 0;
    for (const QLMDialogTableEntry& entry : tables.Entries()) {
        const std::string where = "dialog " + std::to_string(entry.id);
        const CPPropertyValue* definition = CPDialogDefinition(entry.id);
        ASSERT_NE(definition, nullptr) << where;
        // The three extra keys are in the answer but not in the data row's definition. The scales
        // are checked in the catalogue test, and the items are compared one by one below.
        ExpectSameKeys(*entry.definition, *definition, {"hScale", "vScale", "items"}, where);
        const CPPropertyValue& answered = Items(*definition);
        // Must hold before the loop, which pairs entries by position.
        ASSERT_EQ(answered.Count(), entry.items.size()) << where;
        for (size_t i = 0; i < entry.items.size(); ++i)
            ExpectSameKeys(*entry.items[i], *answered.At(i), {}, where + " entry " + std::to_string(i + 1));
        items += entry.items.size();
    }
    // The catalogue's 1211 entries and those of the five further dialogs make 1258, the total on
    // which the count by type also rests.
    EXPECT_EQ(items, 1211u + 9u + 5u + 27u + 2u + 4u);
}

TEST(QLMCocoaDialogs, EntriesCarryExactlyTheKeysOfTheirType)
{
    const QLMCocoaDialogs dialogs;
    using KeySet = std::set<std::string>;
    const KeySet base = {"index", "title", "type", "left", "width", "top", "height"};
    // The frame without a title, shared by types 14 and 17.
    const KeySet framed = {"index", "type", "left", "width", "top", "height"};
    // Types with a shape of their own. A type not listed here is held to the base keys.
    const std::map<int64_t, KeySet> shapes = {{14, framed},
                                              {15, {"type", "tab", "title", "hOffset", "vOffset"}},
                                              {16, {"index", "type", "tab"}},
                                              {17, framed},
                                              {18, {"index", "type", "box"}},
                                              {19, {"index", "box", "type", "left", "width", "top", "height"}}};
    // Dialog 1201 is checked apart, without the allowance for optional keys made below.
    for (const CPPropertyValue::Owned& item : Items(*CPDialogDefinition(1201)).GetItems())
        EXPECT_EQ(Keys(*item), base) << Integer(*item, "index");
    std::map<std::string, std::vector<std::string>> optional;
    std::map<int64_t, int> shaped;
    for (const QLMCocoaDialogRow& row : QLMCocoaDialogRows()) {
        for (const CPPropertyValue::Owned& item : Items(*CPDialogDefinition(row.id)).GetItems()) {
            const std::string at = std::to_string(row.id) + ":" + std::to_string(Integer(*item, "index"));
            const int64_t type = Integer(*item, "type");
            // The expected set is copied, since optional keys may be added to it for this one
            // entry.
            KeySet wanted = shapes.contains(type) ? shapes.at(type) : base;
            // Key 0 gathers every type without a special shape; the others are counted under their
            // own number.
            ++shaped[shapes.contains(type) ? type : 0];
            // An optional key is accepted on any entry at this point but written down with its
            // place and value, so the lists at the end decide where it may stand.
            for (const char* key : {"offset", "marks"})
                if (const CPPropertyValue* value = item->Find(key)) {
                    optional[key].push_back(at + "=" + Describe(*value));
                    wanted.insert(key);
                }
            EXPECT_EQ(Keys(*item), wanted) << at;
        }
    }
    // The special entries add up to 6 + 20 + 20 + 1 + 1 + 1 = 49, leaving 1209 with the base
    // shape. Begins and ends match at 20 each.
    EXPECT_EQ(shaped, (std::map<int64_t, int>{{0, 1258 - 49}, {14, 6}, {15, 20}, {16, 20}, {17, 1}, {18, 1}, {19, 1}}));
    // Listed in the order the table is walked, so reordering its rows would change these lists
    // too.
    EXPECT_EQ(optional["offset"], (std::vector<std::string>{"1001:6=100", "1211:6=90"}));
    // The key counts as present even when its value is false, as for entry 3 of 1200.
    EXPECT_EQ(optional["marks"], (std::vector<std::string>{"1200:3=false", "1204:72=true", "1206:49=true"}));
}

// The engine turns every title into Mac OS Roman; the generator wrote
// each title's bytes by Python's mac_roman codec beside it.
TEST(QLMCocoaDialogs, EveryTitleEncodesAsTheEngineConvertsIt)
{
    // The converted text is a Pascal string: byte 0 is the length and the characters start at byte
    // 1, with no terminator to rely on. The std::string is therefore built from pointer and length
    // before it is compared.
    const auto same = [](const char* utf8, const char* macRoman) {
        Str255 converted;
        CPDialogTextFromPlatform(utf8, converted);
        return std::string(reinterpret_cast<const char*>(converted + 1), converted[0]) == macRoman;
    };
    for (const QLMCocoaDialogRow& row : QLMCocoaDialogRows())
        EXPECT_TRUE(same(row.title, row.macRoman)) << row.id;
    // Items are checked from their flat list, which has no dialog id at hand, so the title itself
    // identifies a failure.
    for (const QLMCocoaDialogItemRow& row : QLMCocoaDialogItemRows())
        EXPECT_TRUE(same(row.title, row.macRoman)) << row.title;
    // The rows above can be read without a table installed, but CPDialogDefinition below needs
    // one.
    const QLMCocoaDialogs dialogs;
    Str255 picture;
    CPDialogTextFromPlatform(Items(*CPDialogDefinition(909)).At(1)->Find("title")->GetString(), picture);
    // Two characters in UTF-8 may take more bytes than here: the length counts Mac OS Roman bytes,
    // one for each character.
    EXPECT_EQ(picture[0], 2);
    EXPECT_EQ(picture[1], 0x97);
    EXPECT_EQ(picture[2], 0x05);
    // List 4 of the print dialog: U+00BF U+0003 as written.
    Str255 remove;
    // At counts from zero, so 3 is the fourth entry. U+00BF becomes 0xC0 in Mac OS Roman, while
    // the control character 0x03 keeps its value.
    CPDialogTextFromPlatform(Items(*CPDialogDefinition(962)).At(3)->Find("title")->GetString(), remove);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(remove + 1), remove[0]), "\xC0\x03");
}
