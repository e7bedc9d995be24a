// Every record kind: its size, every field's offset and width, and the
// byte-exact round trip through the resource-file format.
#include "AllRecords.h"
#include "records/CPRecordHeader.h"
#include "records/Categorie.h"
#include "records/FactureHeader.h"
#include "records/Immobilisation.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/OperationOrdering.h"
#include "records/QLMUserFacturesPrefs.h"
#include "records/UserCompte.h"
#include "records/UserTiers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One row of the expected list. A null field marks a row for the record itself, with its full size
// in bytes; otherwise constantOffset is what the record's C++ constant says, and offset and bytes
// are what the list demands.
struct Expected {
    const CPRecordLayout* layout;
    size_t typeSize;
    const char* field;
    size_t constantOffset;
    size_t offset;
    size_t bytes;
};

const std::vector<Expected>& AllExpected()
{
    // Built once, on the first call, and shared by the tests through the returned reference.
    static const std::vector<Expected> kAll = [] {
        std::vector<Expected> v;
// The included list is a series of RECORD and FIELD lines, which these macros turn into rows.
// RECORD(Mode, n) takes &kModeLayout and sizeof(Mode), so a kind in the list needs a layout
// constant named after it.
#define RECORD(kind, size) v.push_back({&k##kind##Layout, sizeof(kind), nullptr, 0, 0, size});
#define FIELD(kind, name, off, bytes) v.push_back({&k##kind##Layout, sizeof(kind), #name, kind::name.offset, off, bytes});
#include "RecordLayouts.inc"
#undef RECORD
#undef FIELD
        return v;
    }();
    return kAll;
}

// Takes the layouts from the record rows alone, since the field rows repeat the same pointers.
std::vector<const CPRecordLayout*> AllLayouts()
{
    std::vector<const CPRecordLayout*> v;
    for (const Expected& e : AllExpected())
        if (!e.field)
            v.push_back(e.layout);
    return v;
}

// Compares whole names, case included, and returns null when none matches. The pointer refers into
// the layout's own field list and isn't the caller's to free.
const CPFieldDesc* FindField(const CPRecordLayout& layout, const char* name)
{
    for (const CPFieldDesc& f : layout.fields)
        if (std::strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

// Every field a distinct, non-trivial value; unions and host-order words stay 0.
void Fill(const CPRecordLayout& layout, unsigned char* r, unsigned& seed)
{
    // The offset is that of the first element and f.size the width of one, so element i lies at
    // offset + i * size. The seed is passed by reference and runs on through nested records, which
    // keeps neighbouring values different.
    for (const CPFieldDesc& f : layout.fields) {
        for (size_t i = 0; i < f.count; ++i) {
            unsigned char* p = r + f.offset + i * f.size;
            ++seed;
            switch (f.type) {
            // The product is cut to 8 bits and can come out as 0: seed 73 gives 512, hence 0.
            // Setting the lowest bit makes it 1.
            case CPFieldType::kByte: *p = uint8_t(seed * 7 + 1) | 1; break;
            // The two bytes differ so that a swap can be seen: seed 1 gives 0x0105, which becomes
            // 0x0501. The value is copied with memcpy because the packed offset may not suit the
            // alignment of its type.
            case CPFieldType::kShort: { const int16_t v = int16_t(0x0102 + seed * 3); std::memcpy(p, &v, 2); break; }
            case CPFieldType::kLong: { const int32_t v = int32_t(0x01020304 + seed * 11); std::memcpy(p, &v, 4); break; }
            case CPFieldType::kDate: { const CPDate v = 3900000000u + seed * 86400u; std::memcpy(p, &v, 4); break; }
            case CPFieldType::kDouble: { const double v = 1234.5 + seed * 0.25; std::memcpy(p, &v, 8); break; }
            case CPFieldType::kDevise: std::memcpy(p, "EUR ", 4); break;
            case CPFieldType::kText: {
                // The first byte holds the length, so at most size - 1 characters fit. With seed 8
                // the wish is 3 + 8 = 11 characters: a field of 33 bytes gets 11, one of 8 bytes
                // gets 7.
                const size_t n = std::min<size_t>(f.size - 1, 3 + seed % 9);
                p[0] = uint8_t(n);
                for (size_t k = 0; k < n; ++k)
                    p[1 + k] = uint8_t('A' + (seed + k) % 26);
                break;
            }
            // The element's address becomes the base of the nested record, whose own offsets count
            // from there.
            case CPFieldType::kRecord: Fill(*f.nested, p, seed); break;
            case CPFieldType::kRaw: break;
            }
        }
    }
}

// Tells whether a conversion is bound to change a filled record: it needs a converted number or
// date, directly or in a converted nested record. Bytes, texts and currency codes don't count.
bool HasSwappedField(const CPRecordLayout& layout)
{
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted)
            continue;
        if (f.type == CPFieldType::kShort || f.type == CPFieldType::kLong || f.type == CPFieldType::kDate ||
            f.type == CPFieldType::kDouble || (f.type == CPFieldType::kRecord && HasSwappedField(*f.nested)))
            return true;
    }
    return false;
}

TEST(RecordLayout, SizesAndOffsetsAreThoseOfTheStoredRecords)
{
    for (const Expected& e : AllExpected()) {
        // The described size and the C++ size are checked apart, as either could drift from the
        // stored size on its own.
        if (!e.field) {
            EXPECT_EQ(e.layout->size, e.bytes) << e.layout->name;
            EXPECT_EQ(e.typeSize, e.bytes) << e.layout->name;
            continue;
        }
        SCOPED_TRACE(std::string(e.layout->name) + "." + e.field);
        EXPECT_EQ(e.constantOffset, e.offset);
        const CPFieldDesc* f = FindField(*e.layout, e.field);
        // The lines below dereference the descriptor, so a missing field must end the test here.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->offset, e.offset);
        // The list gives the width of the whole field, all its elements together.
        EXPECT_EQ(size_t(f->size) * f->count, e.bytes);
    }
}

TEST(RecordLayout, EveryKindSurvivesTheResourceFormatByteForByte)
{
    const CPDataFormat format = CPMacResourceDataFormat();
    for (const CPRecordLayout* layout : AllLayouts()) {
        SCOPED_TRACE(layout->name);
        std::vector<unsigned char> r(layout->size, 0);
        // The seed starts again for each kind, so a kind's bytes don't depend on which others come
        // before it.
        unsigned seed = 0;
        Fill(*layout, r.data(), seed);
        // Zero reads the same in either byte order and would hide a missing swap, so the leading
        // four bytes are given 1234 (0x000004D2) by hand.
        if (layout == &kQLMUserSynchroMobilePrefsLayout) {
            const int32_t index = 1234;
            std::memcpy(r.data(), &index, 4);
        }
        const std::vector<unsigned char> original = r;
        CPRecordToFormat(*layout, r.data(), &format);
        // Without this check the round trip would also succeed if both conversions did nothing.
        // Kinds with no swapped field are left out because their bytes may rightly stay the same.
        if (HasSwappedField(*layout)) {
            EXPECT_NE(r, original) << "nothing was swapped";
        }
        CPRecordFromFormat(*layout, r.data(), &format);
        EXPECT_EQ(r, original);
    }
}

// The conversion from the bytes where they lie gives the bytes of a copy converted in place, for
// every kind and any bytes (the swapped and the Windows formats), and leaves its source alone.
TEST(RecordLayout, ConvertingFromTheSourceIsConvertingACopy)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(139);
    for (const CPDataFormat format : {CPMacResourceDataFormat(), CPWindowsDataFormat()})
        for (const CPRecordLayout* layout : AllLayouts()) {
            SCOPED_TRACE(std::string(layout->name) + (format.charset == 1 ? " swapped" : " windows"));
            for (int round = 0; round < 3; ++round) {
                std::vector<unsigned char> source(layout->size);
                for (unsigned char& b : source)
                    b = uint8_t(random());
                // Round 0 converts a well-formed record, the other two arbitrary bytes, among them
                // text lengths that may exceed their field. Fill writes over random bytes here, so
                // the places it doesn't set, such as raw fields and the ends of texts, stay
                // random.
                if (round == 0) {
                    unsigned seed = 0;
                    Fill(*layout, source.data(), seed);
                    CPRecordToFormat(*layout, source.data(), &format);
                }
                const std::vector<unsigned char> kept = source;
                std::vector<unsigned char> copy = source;
                CPRecordFromFormat(*layout, copy.data(), &format);
                // The target starts as 0xEE so that a byte the conversion fails to write shows up
                // as a difference from the copy, instead of passing for a zero.
                std::vector<unsigned char> converted(layout->size, 0xEE);
                CPRecordFromFormatOf(*layout, converted.data(), source.data(), &format);
                EXPECT_EQ(converted, copy) << "round " << round;
                EXPECT_EQ(source, kept);
            }
        }
}

// Only the way out is checked: in the native format the stored bytes must be those in memory,
// numbers and texts alike.
TEST(RecordLayout, NativeFormatChangesNothing)
{
    const CPDataFormat native = CPNativeDataFormat();
    for (const CPRecordLayout* layout : AllLayouts()) {
        std::vector<unsigned char> r(layout->size, 0);
        unsigned seed = 0;
        Fill(*layout, r.data(), seed);
        const std::vector<unsigned char> original = r;
        CPRecordToFormat(*layout, r.data(), &native);
        EXPECT_EQ(r, original) << layout->name;
    }
}

} // namespace

namespace {

// The question is asked by byte offset, not by field name, so offsets inside a field (passWord +
// 3, noCarte + 1) and of a later array element (params[4]) must answer as well. The false cases
// show that the mark covers single fields: Mode has one that is marked and one that isn't.
TEST(RecordLayout, SecretsAreMarkedForEveryDescriber)
{
    EXPECT_TRUE(CPIsSecretOffset(kCompteInfosLayout, CompteInfos::passWord.offset + 3));
    EXPECT_TRUE(CPIsSecretOffset(kUserCompteLayout, UserCompte::password.offset));
    EXPECT_TRUE(CPIsSecretOffset(kQLMProUserPrefsLayout, QLMProUserPrefs::passWord.offset));
    EXPECT_TRUE(CPIsSecretOffset(kQLMComptePointagePrefsLayout, QLMComptePointagePrefs::password.offset));
    EXPECT_TRUE(CPIsSecretOffset(kQLMComptePointagePrefsLayout, QLMComptePointagePrefs::params[4].offset));
    EXPECT_TRUE(CPIsSecretOffset(kQLMExternLinkLayout, QLMExternLink::password.offset));
    EXPECT_TRUE(CPIsSecretOffset(kModeLayout, Mode::noCarte.offset + 1));
    EXPECT_FALSE(CPIsSecretOffset(kModeLayout, Mode::titulaireCarte.offset));
    EXPECT_FALSE(CPIsSecretOffset(kOperationLayout, Operation::libelle.offset));
    EXPECT_FALSE(CPIsSecretOffset(kCompteInfosLayout, CompteInfos::crypt.offset));
}

} // namespace
