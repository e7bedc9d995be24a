// Writes a few records of the group's sets in the file's byte order for the
// independent decoder (tools/check-group-records.py), which runs this test
// with QLM_GROUP_RECORDS_OUT naming the dump file and checks every field.
#include "group/QLMFacturesSelMask.h"
#include "group/QLMUserExternLinksSet.h"
#include "records/QLMBusinessDataStructures.h"
#include "group/QLMUserSets.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Fills an in-memory storage with records of known values, mostly through the group's sets, and
// writes them out as lines of type, id, name and hexadecimal bytes. The test skips itself unless
// the environment names an output file. Values are set first, then the sets are destroyed so that
// their pending orders reach the storage, and only then are the bytes read. The invoice selection
// takes another path: it is converted directly and appended as the last line.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes must be read as unsigned: a negative char would give a negative index into digits.
    // Byte 0x8E becomes "8e".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Returns the caller's buffer. The test reuses a single one, so each result holds only until the
// next call.
StringPtr P(const char* utf8, Str255 out) { return CPUTF8StringToPString(utf8, out); }

} // namespace

TEST(QLMUserRecordsDump, WritesTheRecordsTheDecoderChecks)
{
    const char* path = std::getenv("QLM_GROUP_RECORDS_OUT");
    if (!path)
        GTEST_SKIP() << "run by tools/check-group-records.py";
    QLMTestUserFile group{QLMUserServices()};
    MemoryResourceStorage disk{CPMacResourceDataFormat()};
    auto sets = group.CreateSets(&disk);
    Str255 name;

    UserCompte compte;
    // Each record is initialised before its fields are set, so that the fields not mentioned also
    // have defined bytes in the dump.
    InitUserCompte(compte);
    compte.Set(UserCompte::devise, 2);
    compte.Set(UserCompte::titres, 1);
    compte.Set(UserCompte::encours, 1234.5);
    compte.SetText(UserCompte::ownerName, std::string_view("Paul"));
    sets->GetRudavarSet()->AddRecord(3, P("Courant", name), compte);

    QLMUserEcheancierHeader header;
    InitQLMUserEcheancierHeader(header);
    std::vector<QLMUserEcheancierItem> items(2);
    const double amounts[2] = {-42.5, 10.25};
    for (size_t i = 0; i < 2; ++i) {
        InitQLMUserEcheancierItem(items[i]);
        items[i].Set(QLMUserEcheancierItem::type, 2);
        items[i].Set(QLMUserEcheancierItem::compteID, 3);
        // The ids 1000 and 1001, like the amounts of opposite sign, let the decoder tell the two
        // items apart and notice a swapped order.
        items[i].Set(QLMUserEcheancierItem::dataID, int32_t(1000 + i));
        items[i].SetText(QLMUserEcheancierItem::libelle, std::string_view("Loyer"));
        items[i].Set(QLMUserEcheancierItem::montant, amounts[i]);
        items[i].Set(QLMUserEcheancierItem::position, 7);
    }
    // Uses the id of the account added above, which the items also carry as compteID.
    sets->GetRudavarEventsSet()->SetRecordWithItems(3, P("Courant", name), header, items);

    Devise devise;
    InitDevise(devise);
    devise.Set(Devise::taux, 0.9);
    devise.Set(Devise::base, 1.0);
    devise.SetText(Devise::monnaie, std::string_view("Dollar US"));
    devise.SetText(Devise::symbol, std::string_view("$"));
    sets->GetDevisesSet()->AddRecord(2, P("USD ", name), devise);

    Poste poste;
    InitPoste(poste);
    poste.Set(Poste::colorID, 3);
    std::vector<BudgetItem> months(2);
    for (int16_t m = 0; m < 2; ++m) {
        InitBudgetItem(months[size_t(m)]);
        months[size_t(m)].Set(BudgetItem::month, int16_t(m + 1));
        months[size_t(m)].Set(BudgetItem::year, 2025);
        // Gives 100 for month 1 and 200 for month 2.
        months[size_t(m)].Set(BudgetItem::montant, 100.0 * (m + 1));
    }
    ResID posteId = 0;
    sets->GetPostesSet()->AddRecordWithItems(4, P("Maison", name), poste, months, posteId);

    PosteExtra extra;
    InitPosteExtra(extra);
    PosteExtraItem extraItem;
    InitPosteExtraItem(extraItem);
    extraItem.Set(PosteExtraItem::month, 1);
    extraItem.Set(PosteExtraItem::year, 2025);
    extraItem.Set(PosteExtraItem::note, 9);
    extraItem.SetText(PosteExtraItem::formula, std::string_view("=A1*2"));
    // Shares id 4 and the name with the record in the other set; the types PBDG and PBDX keep them
    // apart in the storage.
    sets->GetPostesExtraSet()->SetRecordWithItems(4, P("Maison", name), extra, {extraItem});

    // Two columns of a list header as it stores them: big-endian, no count.
    std::string columns;
    // Appends the high byte first whatever the host's byte order: 400 is 0x0190 and gives 01 90.
    auto be16 = [&](int v) {
        columns += char((v >> 8) & 0xFF);
        columns += char(v & 0xFF);
    };
    for (int c = 0; c < 2; ++c) {
        be16(7 + c);
        columns += char(1);
        columns += char(0);
        be16(120);
        be16(100);
        be16(20);
        be16(400);
        // A Pascal string in a fixed field of 34 bytes: the length, four letters, then zeros. Both
        // titles have four letters, so the replacement keeps the size.
        std::string title(34, '\0');
        title[0] = 4;
        title.replace(1, 4, c ? "Note" : "Date");
        columns += title;
        be16(2);
    }
    // Each column takes 12 + 34 + 2 = 48 bytes, so two make 96. With no count stored, the size
    // alone tells how many there are.
    sets->GetListColumnsSet()->AddResource(1, P("Vue", name), columns.data(), int32_t(columns.size()));

    // A directory as a new one starts, then renamed through its schema's name field; no group, no credential store.
    QLMUserExternLinksSet links(nullptr, &disk);
    QLMExternLink link;
    InitQLMExternLink(link);
    link.Set(QLMExternLink::options, 5);
    link.Set(QLMExternLink::linkOptions, 2);
    link.SetText(QLMExternLink::param1, std::string_view("ldap.example.org"));
    link.SetText(QLMExternLink::param5, std::string_view("ou=clients"));
    links.AddResource(7, P("Annuaire", name), &link, int32_t(sizeof link));
    QLMExternLinkDataStructure schema(&links);
    ResID linkId = 7;
    P("Carnet pro", name);
    // The field takes a Pascal string with its length byte, hence the + 1: "Carnet pro" passes 11
    // bytes.
    ASSERT_TRUE(schema.SetFieldBytes(&linkId, 1, std::span<const unsigned char>(name, size_t(name[0]) + 1)));

    // Must come before the reading loop, which asks for two 'HIER' records and would stop at the
    // first one missing.
    sets.reset(); // writes the orders into 'HIER'

    std::ofstream out(path);
    const std::pair<const char*, std::pair<ResType, ResID>> records[] = {
        {"CPTE", {CPFourCC("CPTE"), 3}}, {"CEVT", {CPFourCC("CEVT"), 3}}, {"DEVI", {CPFourCC("DEVI"), 2}},
        {"PBDG", {CPFourCC("PBDG"), 4}}, {"PBDX", {CPFourCC("PBDX"), 4}}, {"LCOL", {CPFourCC("LCOL"), 1}},
        {"HIER", {CPFourCC("HIER"), kQLMRudavarOrderId}}, {"HIER", {CPFourCC("HIER"), kQLMPostesOrderId}},
        {"EXTL", {CPFourCC("EXTL"), 7}},
    };
    for (const auto& [type, key] : records) {
        // A new reader on the storage, so the names come from what was stored and not from the
        // sets that wrote it.
        CPResourceSet reader(&disk, key.first, -1);
        ASSERT_TRUE(reader.HasResource(key.second)) << type;
        out << type << '\t' << key.second << '\t' << NameOf(reader, key.second) << '\t'
            << Hex(disk.Bytes(key.first, key.second)) << '\n';
    }

    // An invoice selection as the group file's format holds it.
    QLMFacturesSelMask selection;
    QLMFacturesSelMask::Init(selection);
    selection.Set(QLMFacturesSelMask::dateMode, int16_t(3));
    selection.SetText(QLMFacturesSelMask::dateMin, std::string_view("01/02/2025"));
    // The octal escape is the single byte 0x8E, which is é in Mac Roman. It ends after three
    // digits, so the following letter is not absorbed.
    selection.SetText(QLMFacturesSelMask::libelle, std::string_view("R\216paration"));
    selection.Set(QLMFacturesSelMask::ttcMode, int16_t(5));
    selection.Set(QLMFacturesSelMask::ttcMin, 120.5);
    selection.Set(QLMFacturesSelMask::ttcMax, 900.0);
    selection.Set(QLMFacturesSelMask::relancesMode, int16_t(2));
    // A negative value and one beyond 16 bits show whether sign and full width survive the
    // conversion.
    selection.Set(QLMFacturesSelMask::relancesMin, int64_t(-2));
    selection.Set(QLMFacturesSelMask::relancesMax, int64_t(70000));
    selection.Set(QLMFacturesSelMask::mois[1], uint8_t(0));
    const int16_t tiers[] = {4, 9};
    selection.Set(QLMFacturesSelMask::tiers, CPNewHandleWithData(tiers, sizeof tiers));
    // The conversion changes its argument in place, so it works on a copy and selection stays in
    // the host's order for Dispose.
    QLMFacturesSelMask stored = selection;
    QLMFacturesSelMask::FlipToFile(stored, CPMacResourceDataFormat());
    out << "FSEL\t1\tSelection\t"
        << Hex(std::string(reinterpret_cast<const char*>(stored.Bytes()), sizeof stored)) << '\n';
    // Called once, on selection and not on the converted copy, after the last use of either.
    QLMFacturesSelMask::Dispose(selection);
}
