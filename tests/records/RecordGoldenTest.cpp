// Big-endian bytes written by hand from the stored layouts decode field by
// field, and records written in the resource-file format give those bytes.
#include "records/Categorie.h"
#include "records/FactureHeader.h"
#include "records/Operation.h"
#include "records/OperationOrdering.h"
#include "records/QLMUserFacturesPrefs.h"
#include "records/UserTiers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Converts records in place between host values and a stored format, and compares the outcome with
// literal bytes or values. Decoding tests place stored bytes with Put and PutText, call the kind's
// FromFormat function and read through Get and TextView. Writing tests start from an Init
// function, set a few fields, call ToFormat and compare BytesAt with B. The file-level format is
// const, so no test depends on another having run. Fields kept in host order are expected low byte
// first, which holds on a little-endian machine.
const CPDataFormat kResource = CPMacResourceDataFormat();

// Writes raw bytes at an absolute offset in the record, bypassing the field handles, so the
// expected layout is stated independently of them. The caller must keep offset plus list length
// inside the record.
template <class R>
void Put(R& r, size_t offset, std::initializer_list<int> bytes)
{
    size_t i = offset;
    for (int b : bytes)
        r.Bytes()[i++] = static_cast<unsigned char>(b);
}

// Lays a text out as one length byte followed by its characters, without a terminator: "Loyer" at
// 22 puts 5 at 22 and the letters at 23 to 27. The length has to fit in that one byte, so 255
// characters at most.
template <class R>
void PutText(R& r, size_t offset, const char* text)
{
    const size_t n = std::strlen(text);
    r.Bytes()[offset] = static_cast<unsigned char>(n);
    std::memcpy(r.Bytes() + offset + 1, text, n);
}

// The explicit length keeps zero bytes in the result, where a C string would stop at the first
// one.
template <class R>
std::string BytesAt(const R& r, size_t offset, size_t n)
{
    return std::string(reinterpret_cast<const char*>(r.Bytes() + offset), n);
}

// Builds the same type as BytesAt returns, so the two compare byte for byte, embedded zeros
// included.
std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

TEST(RecordGolden, OperationDecodesFieldByField)
{
    Operation op;
    op.Clear();
    // The 18-byte header in order: marker at 0, type at 4, deleted flag at 5, creation at 6,
    // modification at 10 and dataID at 14. The last four bytes, 00 00 00 2A, must decode to 42.
    Put(op, 0, {0xA5, 0xB1, 0xC9, 0x1D, 0x02, 0x00, 0xE0, 0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x2A});
    Put(op, 18, {0xE1, 0x23, 0x45, 0x67});
    PutText(op, 22, "Loyer");
    // A big-endian double: 0xC02 is the sign bit plus exponent 1026 - 1023 = 3, and the next digit
    // 9 gives the fraction 9/16, so the value is -(1.5625 * 8) = -12.5.
    Put(op, 124, {0xC0, 0x29, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    Put(op, 132, {0x00, 0x03});
    Put(op, 142, {0x00, 0x02});
    PutText(op, 154, "98");
    Put(op, 164, {0x00, 0x0C});
    Put(op, 166, {0x03});
    Put(op, 182, {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    Put(op, 192, {0x12, 0x34, 0x56, 0x78});
    // Three-letter codes fill four bytes with a trailing space, and must decode to the same value
    // as DeviseCode::FromText("EUR").
    Put(op, 216, {'E', 'U', 'R', ' '});
    Put(op, 232, {0x00, 0x05});
    PutText(op, 236, "P12");
    Put(op, 250, {0x00, 0x64});
    OperationFromFormat(op, &kResource);

    const CompteDataHeader h = op.Get(Operation::header);
    EXPECT_EQ(h.Get(CompteDataHeader::marker), kDataMarker);
    EXPECT_EQ(h.Get(CompteDataHeader::type), 2);
    EXPECT_EQ(h.Get(CompteDataHeader::creation), 0xE0000001u);
    EXPECT_EQ(h.Get(CompteDataHeader::modification), 0xE0000002u);
    EXPECT_EQ(h.Get(CompteDataHeader::dataID), 42);
    EXPECT_EQ(op.Get(Operation::date), 0xE1234567u);
    EXPECT_EQ(op.TextView(Operation::libelle), "Loyer");
    EXPECT_EQ(op.Get(Operation::montant), -12.5);
    EXPECT_EQ(op.Get(Operation::tva), 3);
    EXPECT_EQ(op.Get(Operation::sousOpsNbr), 2);
    EXPECT_EQ(op.TextView(Operation::noCheque), "98");
    EXPECT_EQ(op.Get(Operation::mois), 12);
    EXPECT_EQ(op.Get(Operation::status), 3);
    EXPECT_EQ(op.Get(Operation::quantity), 2.0);
    EXPECT_EQ(op.Get(Operation::virementKey), 0x12345678);
    EXPECT_EQ(op.Get(Operation::deviseOrigine), DeviseCode::FromText("EUR"));
    EXPECT_EQ(op.Get(Operation::affectation), 5);
    EXPECT_EQ(op.TextView(Operation::noPiece), "P12");
    EXPECT_EQ(op.Get(Operation::pourcentagePerso), 100);
}

TEST(RecordGolden, OperationIsWrittenBigEndian)
{
    Operation op;
    // The marker, type 2, month 1 and quantity 1.0 checked below come from InitOperation, since
    // this test does not set them. Changing those defaults changes the expected bytes.
    InitOperation(op);
    op.Set(Operation::montant, 1.0);
    op.Set(Operation::affectation, 5);
    op.Set(Operation::deviseOrigine, DeviseCode::FromText("EUR"));
    OperationToFormat(op, &kResource);
    EXPECT_EQ(BytesAt(op, 0, 5), B({0xA5, 0xB1, 0xC9, 0x1D, 0x02}));
    EXPECT_EQ(BytesAt(op, 124, 8), B({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BytesAt(op, 232, 2), B({0x00, 0x05}));
    EXPECT_EQ(BytesAt(op, 164, 2), B({0x00, 0x01}));
    EXPECT_EQ(BytesAt(op, 182, 8), B({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})) << "quantity starts at 1";
    EXPECT_EQ(BytesAt(op, 216, 4), "EUR ");
}

TEST(RecordGolden, SousOperationDecodesFieldByField)
{
    SousOperation s;
    s.Clear();
    // Type 3 and the deleted flag are adjacent single bytes, so they read the same before and
    // after the conversion; the multi-byte fields are the ones that show a missing swap.
    Put(s, 0, {0xA5, 0xB1, 0xC9, 0x1D, 0x03, 0x01});
    Put(s, 14, {0x00, 0x00, 0x00, 0x04});
    Put(s, 18, {0x12, 0x34});
    PutText(s, 20, "Part");
    Put(s, 120, {0x40, 0x59, 0, 0, 0, 0, 0, 0});
    Put(s, 138, {0x01, 0x02});
    Put(s, 140, {0x00, 0x07});
    Put(s, 142, {0x01});
    Put(s, 166, {0x00, 0x32});
    SousOperationFromFormat(s, &kResource);
    EXPECT_EQ(s.Get(SousOperation::header).Get(CompteDataHeader::type), 3);
    EXPECT_EQ(s.Get(SousOperation::header).Get(CompteDataHeader::deleted), 1);
    EXPECT_EQ(s.Get(SousOperation::header).Get(CompteDataHeader::dataID), 4);
    EXPECT_EQ(s.Get(SousOperation::operation), 0x1234);
    EXPECT_EQ(s.TextView(SousOperation::libelle), "Part");
    EXPECT_EQ(s.Get(SousOperation::montant), 100.0);
    EXPECT_EQ(s.Get(SousOperation::categorie), 0x0102);
    EXPECT_EQ(s.Get(SousOperation::mois), 7);
    EXPECT_EQ(s.Get(SousOperation::pieceJointe), 1);
    EXPECT_EQ(s.Get(SousOperation::pourcentagePerso), 50);
}

TEST(RecordGolden, CompteInfosDecodesFieldByField)
{
    CompteInfos c;
    c.Clear();
    Put(c, 0, {0xA5, 0xB1, 0xC9, 0x1D, 0x01});
    Put(c, 19, {9, 9, 1});
    PutText(c, 22, "xyz");
    // Three consecutive doubles, 1.0, 2.0 and -3.0, that must be swapped one by one. Reversing the
    // 24 bytes as a single block would bring -3.0 to the front and exchange prevu with pointe.
    Put(c, 278, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x08, 0, 0, 0, 0, 0, 0});
    // 01 00 tells the byte orders apart: it is 256 when swapped, but 1 if read as it stands on a
    // little-endian host.
    Put(c, 342, {0x01, 0x00});
    Put(c, 348, {0x00, 0x11});
    Put(c, 352, {0xDF, 0x00, 0x00, 0x10});
    Put(c, 356, {0x00, 0x01, 0x00, 0x00});
    Put(c, 360, {'U', 'S', 'D', ' '});
    Put(c, 376, {0xDF, 0x00, 0x00, 0x20});
    Put(c, 380, {1});
    CompteInfosFromFormat(c, &kResource);
    const MontantSet report = c.Get(CompteInfos::report);
    EXPECT_EQ(report.prevu, 1.0);
    EXPECT_EQ(report.engage, 2.0);
    EXPECT_EQ(report.pointe, -3.0);
    EXPECT_EQ(c.Get(CompteInfos::creatorAppVersion), 9);
    EXPECT_EQ(c.Get(CompteInfos::crypt), 1);
    EXPECT_EQ(c.TextView(CompteInfos::passWord), "xyz");
    EXPECT_EQ(c.Get(CompteInfos::autoIncrement), 256);
    EXPECT_EQ(c.Get(CompteInfos::linkID), 0x11);
    EXPECT_EQ(c.Get(CompteInfos::historiqueDate), 0xDF000010u);
    EXPECT_EQ(c.Get(CompteInfos::historiqueOffset), 0x10000);
    EXPECT_EQ(c.Get(CompteInfos::devise), DeviseCode::FromText("USD"));
    EXPECT_EQ(c.Get(CompteInfos::lockDate), 0xDF000020u);
    EXPECT_EQ(c.Get(CompteInfos::compteNoPiece), 1);
}

TEST(RecordGolden, ModeSwapsEachSideByItsKind)
{
    Mode m;
    m.Clear();
    Put(m, 2, {0x00, 0x07});
    // The two six-byte sides, at 10 and 16, differ in their second byte, and that selects how the
    // last four are read. With 1 there is one word, DeltaDay, and the other two bytes are not
    // swapped; with 2 there are two words, 0x000A = 10 and 0x0019 = 25.
    Put(m, 10, {1, 1, 0x00, 0x03, 0xAB, 0xCD});
    Put(m, 16, {1, 2, 0x00, 0x0A, 0x00, 0x19});
    PutText(m, 24, "4970");
    Put(m, 46, {0xE0, 0x00, 0x00, 0x00});
    ModeFromFormat(m, &kResource);
    EXPECT_EQ(m.Get(Mode::chequierID), 7);
    const ModeTypeInfo debit = m.Get(Mode::debitModeType);
    EXPECT_EQ(debit.Get(ModeTypeInfo::DeltaDay), 3);
    EXPECT_EQ(BytesAt(m, 14, 2), B({0xAB, 0xCD})) << "the unused half of an offset side is left alone";
    const ModeTypeInfo credit = m.Get(Mode::creditModeType);
    EXPECT_EQ(credit.Get(ModeTypeInfo::MonthDay), 10);
    EXPECT_EQ(credit.Get(ModeTypeInfo::StopDay), 25);
    EXPECT_EQ(m.TextView(Mode::noCarte), "4970");
    EXPECT_EQ(m.Get(Mode::expirationCarte), 0xE0000000u);

    // Converting back must make the same choice for each side, otherwise AB CD would come out
    // exchanged although decoding had left it alone.
    ModeToFormat(m, &kResource);
    EXPECT_EQ(BytesAt(m, 10, 6), B({1, 1, 0x00, 0x03, 0xAB, 0xCD}));
}

TEST(RecordGolden, UserTiersDecodesAndKeepsTheMandateDateInHostOrder)
{
    UserTiers t;
    t.Clear();
    Put(t, 0, {2});
    Put(t, 18, {0x40, 0x24, 0, 0, 0, 0, 0, 0});
    Put(t, 28, {0x00, 0x0F});
    PutText(t, 62, "ACME");
    // The billing address starts at 62 and its ville lies 250 bytes further in, so the nested
    // record's own offsets are added to the field's.
    PutText(t, 62 + 250, "Lyon");
    PutText(t, 1428, "FR76");
    Put(t, 1462, {0x01, 0x02});
    const CPDate mandat = 0xE1020304u;
    // Copied from a host variable instead of written with Put, because this date is not swapped. A
    // swap would turn 0xE1020304 into 0x040302E1.
    std::memcpy(t.Bytes() + 1592, &mandat, 4);
    UserTiersFromFormat(t, &kResource);
    EXPECT_EQ(t.Get(UserTiers::type), 2);
    EXPECT_EQ(t.Get(UserTiers::objectif), 10.0);
    EXPECT_EQ(t.Get(UserTiers::remise), 15);
    const FactureAddress billing = t.Get(UserTiers::facturation);
    EXPECT_EQ(billing.TextView(FactureAddress::societe), "ACME");
    EXPECT_EQ(billing.TextView(FactureAddress::ville), "Lyon");
    EXPECT_EQ(t.TextView(UserTiers::banquePrefixIBAN), "FR76");
    EXPECT_EQ(t.Get(UserTiers::directoryID), 0x0102);
    EXPECT_EQ(t.Get(UserTiers::dateMandat), mandat);
}

TEST(RecordGolden, FactureHeaderDecodesFieldByField)
{
    FactureHeader f;
    f.Clear();
    Put(f, 0, {0xA5, 0xB1, 0xC9, 0x1D, 0x02});
    Put(f, 18, {0xE0, 0, 0, 0x01});
    PutText(f, 22, "F2401");
    Put(f, 150, {0x00, 0x09});
    Put(f, 153, {3});
    Put(f, 190, {'E', 'U', 'R', ' '});
    // 0x405 is exponent 1029 - 1023 = 6 and the digit E gives 14/16, so this is 1.875 * 64 = 120.
    Put(f, 210, {0x40, 0x5E, 0, 0, 0, 0, 0, 0});
    Put(f, 234, {0x00, 0x02});
    Put(f, 250, {0x00, 0x00, 0x01, 0x00});
    Put(f, 270, {0x00, 0x01});
    FactureHeaderFromFormat(f, &kResource);
    EXPECT_EQ(f.Get(FactureHeader::header).Get(UserDataHeader::type), 2);
    EXPECT_EQ(f.Get(FactureHeader::date), 0xE0000001u);
    EXPECT_EQ(f.TextView(FactureHeader::numero), "F2401");
    EXPECT_EQ(f.Get(FactureHeader::client), 9);
    EXPECT_EQ(f.Get(FactureHeader::etat), 3);
    EXPECT_EQ(f.Get(FactureHeader::total_ttc), 120.0);
    EXPECT_EQ(f.Get(FactureHeader::relances), 2);
    EXPECT_EQ(f.Get(FactureHeader::operation), 256);
    EXPECT_EQ(f.Get(FactureHeader::regimeTva), 1);
}

TEST(RecordGolden, FacturesPrefsKeepTheirSortKeysInHostOrder)
{
    QLMUserFacturesPrefs p;
    p.Clear();
    // The two sort keys are written low byte first, unlike the big-endian 00 0C of printSize
    // below. Swapping 03 00 would yield 768 instead of 3.
    Put(p, 4, {0x03, 0x00});
    Put(p, 6, {0x1B, 0x00});
    Put(p, 14, {0x00, 0x0C});
    Put(p, 90, {0x00, 0x00, 0x00, 0x07});
    PutText(p, 94, "F-NNNN");
    Put(p, 261, {1, 0});
    QLMUserFacturesPrefsFromFormat(p, &kResource);
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::classement1), 3);
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::classement2), 27);
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::printSize), 12);
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::nextNoFacture), 7);
    EXPECT_EQ(p.TextView(QLMUserFacturesPrefs::formatNoFacture), "F-NNNN");
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::ascendant1), 1);
}

TEST(RecordGolden, UnionsAndOddWordsOfPreferences)
{
    // A month group: key, extended, month and year swapped, the rest untouched.
    QLMCompteListGroupPref g;
    InitQLMCompteListGroupPref(g);
    // The key has to be set before converting, because it decides how the bytes from offset 2 are
    // treated. Here they are two words: 12 becomes 00 0C and 2023, or 0x07E7, becomes 07 E7.
    g.Set(QLMCompteListGroupPref::classement, 6);
    const int16_t month = 12, year = 2023;
    std::memcpy(g.Bytes() + 2, &month, 2);
    std::memcpy(g.Bytes() + 4, &year, 2);
    Put(g, 6, {0x11, 0x22, 0x33, 0x44});
    QLMCompteListGroupPrefToFormat(g, &kResource);
    EXPECT_EQ(BytesAt(g, 0, 10), B({0x06, 0x01, 0x00, 0x0C, 0x07, 0xE7, 0x11, 0x22, 0x33, 0x44}));

    // The phone index: a 16-bit swap sign-extended over four bytes.
    for (auto [index, stored] : {std::pair{1, B({0x00, 0x01, 0x00, 0x00})}, std::pair{128, B({0x00, 0x80, 0xFF, 0xFF})}}) {
        QLMUserSynchroMobilePrefs m;
        InitQLMUserSynchroMobilePrefs(m);
        m.Set(QLMUserSynchroMobilePrefs::pdaIndex, index);
        QLMUserSynchroMobilePrefsToFormat(m, &kResource);
        // For 128 the low word 0x0080 swaps to 0x8000, which is negative as a 16-bit value and
        // widens to 0xFFFF8000, stored low byte first as 00 80 FF FF. For 1 it swaps to 0x0100 and
        // the upper bytes stay zero. A plain 32-bit swap would give other bytes and break the
        // match.
        EXPECT_EQ(BytesAt(m, 0, 4), stored);
        QLMUserSynchroMobilePrefsFromFormat(m, &kResource);
        EXPECT_EQ(m.Get(QLMUserSynchroMobilePrefs::pdaIndex), index);
    }

    // The converter's codes are numbers in host order, never converted.
    QLMEuroConverterPrefs e;
    InitQLMEuroConverterPrefs(e);
    QLMEuroConverterPrefsToFormat(e, &kResource);
    // Both codes come from the Init function. Their 0x20 byte comes first here, whereas the
    // converted currency field of an Operation ends with its space.
    EXPECT_EQ(BytesAt(e, 0, 4), B({0x20, 0x46, 0x52, 0x46}));
    EXPECT_EQ(BytesAt(e, 12, 4), B({0x20, 0x52, 0x55, 0x45}));
}

TEST(RecordGolden, WebAccessConvertsOnlyTheParametersInUse)
{
    // With the Windows format only texts change; é (Mac Roman 0x8E) becomes 0xE9.
    const CPDataFormat windows = CPWindowsDataFormat();
    QLMComptePointagePrefs p;
    InitQLMComptePointagePrefs(p);
    // The count limits the conversion to indexes 0 and 1. The loop fills all five entries alike,
    // so an entry past the count that still holds 0x8E was skipped.
    p.Set(QLMComptePointagePrefs::paramsNbr, 2);
    for (int i = 0; i < 5; ++i)
        p.SetText(QLMComptePointagePrefs::params[i], std::string_view("\x8E", 1));
    QLMComptePointagePrefsToFormat(p, &windows);
    EXPECT_EQ(p.TextView(QLMComptePointagePrefs::params[0]), "\xE9");
    EXPECT_EQ(p.TextView(QLMComptePointagePrefs::params[1]), "\xE9");
    EXPECT_EQ(p.TextView(QLMComptePointagePrefs::params[2]), "\x8E");
    EXPECT_EQ(p.TextView(QLMComptePointagePrefs::params[4]), "\x8E");
}

TEST(RecordGolden, DatesFollowTheDateBaseAndZeroStaysZero)
{
    const CPDataFormat windows = CPWindowsDataFormat();
    QLMCompteInternetPrefs p;
    InitQLMCompteInternetPrefs(p);
    // The Windows format counts seconds from 1970 and the host value from 1904, so writing
    // subtracts the constant and leaves 100, and reading adds it back.
    p.Set(QLMCompteInternetPrefs::importDate, kCPSeconds1904To1970 + 100);
    p.Set(QLMCompteInternetPrefs::encoursMode, 0x0102);
    QLMCompteInternetPrefsToFormat(p, &windows);
    EXPECT_EQ(p.Get(QLMCompteInternetPrefs::importDate), 100u);
    // Zero is exempt from the shift. Subtracting the base from an unsigned 0 would wrap round to a
    // large, plausible-looking date.
    EXPECT_EQ(p.Get(QLMCompteInternetPrefs::date), 0u);
    EXPECT_EQ(p.Get(QLMCompteInternetPrefs::encoursMode), 0x0102);
    QLMCompteInternetPrefsFromFormat(p, &windows);
    EXPECT_EQ(p.Get(QLMCompteInternetPrefs::importDate), kCPSeconds1904To1970 + 100);
}

TEST(RecordGolden, PreferenceSetsDispatchOnTheirIds)
{
    std::vector<unsigned char> bytes(64, 0x5A);
    const std::vector<unsigned char> original = bytes;
    EXPECT_EQ(ConvertUserPreferenceToFormat(1099, bytes.data(), bytes.size(), &kResource), QLMPrefConversion::kRefused);
    EXPECT_EQ(ConvertUserPreferenceToFormat(10020, bytes.data(), bytes.size(), &kResource),
              QLMPrefConversion::kUnconverted);
    EXPECT_EQ(ConvertComptePreferenceToFormat(1083, bytes.data(), bytes.size(), &kResource),
              QLMPrefConversion::kUnconverted);
    EXPECT_EQ(ConvertComptePreferenceToFormat(999, bytes.data(), bytes.size(), &kResource),
              QLMPrefConversion::kRefused);
    EXPECT_EQ(bytes, original);
    // Runs after the comparison with the original, since a converted record is written back into
    // the same buffer. The size passed is the record's length, not the buffer's: 2 is enough for
    // this id, while 4 is too short for 1031 below.
    EXPECT_EQ(ConvertComptePreferenceToFormat(1002, bytes.data(), 2, &kResource), QLMPrefConversion::kConverted);
    EXPECT_EQ(ConvertUserPreferenceToFormat(1031, bytes.data(), 4, &kResource), QLMPrefConversion::kRefused)
        << "a record shorter than its kind is not converted";
    bool unconverted = false;
    EXPECT_EQ(UserPreferenceLayout(1050, &unconverted), &kQLMDataViewerPrefsLayout);
    EXPECT_EQ(ComptePreferenceLayout(1078, &unconverted), &kQLMRudavaRynchroMobilePrefsLayout);
}

} // namespace

namespace {

TEST(RecordGolden, GrownTextsStayInsideTheirField)
{
    // Seven é in a cheque number field (7 characters at most): in UTF-8 each
    // takes two bytes, and the cut never splits one.
    const CPDataFormat utf8{1, kCPCharsetUTF8, 1};
    Operation op;
    InitOperation(op);
    // Seven characters would need 14 bytes in UTF-8. Three take 6 of the 7 available and a fourth
    // would need 8, so the text stops at three and one byte stays unused.
    op.SetText(Operation::noCheque, std::string_view("\x8E\x8E\x8E\x8E\x8E\x8E\x8E"));
    // Plain ASCII keeps its length in UTF-8, so the length byte of this text stays 2 unless the
    // text before it overruns.
    op.SetText(Operation::releve, std::string_view("AB"));
    OperationToFormat(op, &utf8);
    EXPECT_EQ(op.TextView(Operation::noCheque), "\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(op.Bytes()[Operation::releve.offset], 2) << "the next field is untouched";
}

} // namespace

namespace {

TEST(RecordGolden, FieldsKeptInHostOrderAreNotSwapped)
{
    const CPDataFormat resource = CPMacResourceDataFormat();
    Categorie c;
    InitCategorie(c);
    c.Set(Categorie::icon, 0x0102);
    c.Set(Categorie::colorID, 0x0304);
    CategorieToFormat(c, &resource);
    EXPECT_EQ(c.Get(Categorie::icon), 0x0102);
    // colorID does get swapped: 0x0304 is stored as 03 04, where host order would have put 04 at
    // byte 18. The icon above keeps its value in the same call.
    EXPECT_EQ(c.Bytes()[18], 0x03);

    Article a;
    InitArticle(a);
    ArticleToFormat(a, &resource);
    EXPECT_EQ(a.Get(Article::decimalesQte), -1);

    TauxTVA t;
    InitTauxTVA(t);
    t.Set(TauxTVA::oldCategorie, 7);
    TauxTVAToFormat(t, &resource);
    EXPECT_EQ(t.Get(TauxTVA::oldCategorie), 7);
    EXPECT_EQ(t.Bytes()[0], 0x40) << "the rate itself is big-endian";
}

} // namespace

namespace {

TEST(RecordGolden, ListItemsSwapByTheirType)
{
    const CPDataFormat resource = CPMacResourceDataFormat();
    struct Case { uint8_t type; std::string stored; };
    // The type byte tells how many of the two 32-bit values, at 2 and 6, are swapped: the first
    // for type 1, both for type 3 and neither for type 9. An unswapped 7 stays 7, 0, 0, 0, while a
    // swapped one becomes 0, 0, 0, 7.
    for (const Case& c : {Case{1, B({1, 0, 0, 0, 0, 7, 0x33, 0, 0, 0})}, Case{3, B({3, 0, 0, 0, 0, 7, 0, 0, 0, 0x33})},
                          Case{9, B({9, 0, 7, 0, 0, 0, 0x33, 0, 0, 0})}}) {
        ListDataItem item;
        item.Clear();
        item.Bytes()[0] = c.type;
        const int32_t first = 7, second = 0x33;
        std::memcpy(item.Bytes() + 2, &first, 4);
        std::memcpy(item.Bytes() + 6, &second, 4);
        ListDataItemToFormat(item, &resource);
        EXPECT_EQ(BytesAt(item, 0, 10), c.stored) << int(c.type);
    }

    // A document group by month swaps the words at 4 and 6; its key stays in host order.
    QLMFacturesGroupPref g;
    g.Clear();
    Put(g, 0, {22, 0, 1, 0, 0x03, 0x00, 0x09, 0x00});
    QLMFacturesGroupPrefToFormat(g, &resource);
    EXPECT_EQ(BytesAt(g, 0, 8), B({22, 0, 1, 0, 0x00, 0x03, 0x00, 0x09}));
    // Overwrites all eight bytes, so nothing of the previous conversion remains. Key 17 is not a
    // month group, and the words at 4 and 6 must keep their bytes.
    Put(g, 0, {17, 0, 1, 0, 0x01, 0x02, 0x03, 0x04});
    QLMFacturesGroupPrefToFormat(g, &resource);
    EXPECT_EQ(BytesAt(g, 4, 4), B({0x01, 0x02, 0x03, 0x04}));

    ListDataItem a, b;
    a.Clear();
    b.Clear();
    a.Bytes()[0] = b.Bytes()[0] = 3;
    b.Bytes()[2] = 5; // sub-operations differ, their operation is the same
    EXPECT_TRUE(ListDataItemsEqual(a, b));
    // Type 1 does compare the value at offset 2, so the same difference that type 3 ignores now
    // makes the items unequal.
    a.Bytes()[0] = b.Bytes()[0] = 1;
    EXPECT_FALSE(ListDataItemsEqual(a, b));
    a.Bytes()[0] = b.Bytes()[0] = 5;
    // A type 5 item is not even equal to itself, so callers cannot rely on this comparison to find
    // an item they already hold.
    EXPECT_FALSE(ListDataItemsEqual(a, a));
}

} // namespace
