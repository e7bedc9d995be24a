/*
 * Describes the reference records as tables of fields and converts the fields whose stored form
 * differs from the value shown. Each constructor hands its table to QLMResourceSchema, which deals
 * with the fields that no override here claims. The overrides test literal field numbers, and a
 * number is the row's position in the table counted from 1, so a row added or removed in the
 * middle shifts the later numbers and breaks those tests. A read and the matching write have to
 * stay mirror images, because values read from one field are written back through the other path.
 */
#include "records/QLMReferenceDataStructures.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMSchemaField.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"

#include <cstring>
#include <string>

namespace {

constexpr OSType kBool = kCPFieldBool, kDate = kCPFieldDate, kEnum = kCPFieldEnum, kLong = kCPFieldLong,
                 kNum = kCPFieldNum, kPStr = kCPFieldPStr, kShrt = kCPFieldShrt;

// The three undefined rows hold positions 2 to 4, so that "gSol" stays field 5.
constexpr CPSchemaField kUserCompteFields[] = {
    CPResourceNameField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    QLMSchemaField("gSol", kBool, UserCompte::solde),
    QLMSchemaField("gTre", kBool, UserCompte::tresor),
    QLMSchemaField("gBil", kBool, UserCompte::bilan),
    QLMSchemaField("gFil", kBool, UserCompte::filters),
    QLMSchemaField("gPor", kBool, UserCompte::titres),
    QLMSchemaField("gBud", kBool, UserCompte::budget),
    QLMSchemaField("gEch", kBool, UserCompte::echeancier),
    QLMSchemaField("gPro", kBool, UserCompte::pro),
};
static_assert(CPSchemaFitsRecord(kUserCompteFields, sizeof(UserCompte)));

constexpr CPSchemaField kColorFields[] = {
    CPResourceNameField(),
    QLMSchemaField("red ", kShrt, QLMColorRecord::red),
    QLMSchemaField("gren", kShrt, QLMColorRecord::green),
    QLMSchemaField("blue", kShrt, QLMColorRecord::blue),
};
static_assert(CPSchemaFitsRecord(kColorFields, sizeof(QLMColorRecord)));

constexpr CPSchemaField kDeviseFields[] = {
    CPResourceNameField(),
    QLMSchemaField("taux", kNum, Devise::taux),
    QLMSchemaField("base", kNum, Devise::base),
    QLMSchemaField("monn", kPStr, Devise::monnaie),
    QLMSchemaField("symb", kPStr, Devise::symbol),
};
static_assert(CPSchemaFitsRecord(kDeviseFields, sizeof(Devise)));

// "post" (field 3) and "fami" (field 8) have no place in Categorie. The group document keeps them,
// and the overrides of QLMCategorieDataStructure fetch and store them there.
constexpr CPSchemaField kCategorieFields[] = {
    CPResourceNameField(),
    QLMSchemaField("dep ", kEnum, Categorie::type),
    QLMOutsideField("post", kPStr, 0, 256),
    QLMSchemaField("objt", kNum, Categorie::objectif),
    QLMSchemaField("colr", kShrt, Categorie::colorID),
    QLMSchemaField("icon", kShrt, Categorie::icon),
    QLMSchemaField("ncpt", kPStr, Categorie::noCompte),
    QLMOutsideField("fami", kPStr, 0, 256),
    QLMSchemaField("noex", kBool, Categorie::dontExportAchatVente),
    QLMSchemaField("noti", kBool, Categorie::dontExportTiers),
};
static_assert(CPSchemaFitsRecord(kCategorieFields, sizeof(Categorie)));

constexpr CPSchemaField kAffectationFields[] = {
    CPResourceNameField(),
    QLMSchemaField("objt", kNum, Affectation::objectif),
    QLMSchemaField("colr", kShrt, Affectation::colorID),
};
static_assert(CPSchemaFitsRecord(kAffectationFields, sizeof(Affectation)));

constexpr CPSchemaField kPosteFields[] = {
    CPResourceNameField(),
    QLMSchemaField("colr", kShrt, Poste::colorID),
};
static_assert(CPSchemaFitsRecord(kPosteFields, sizeof(Poste)));

// The first ten fields of both mode tables. Sharing them keeps fields 3, 4, 5 and 8 at the same
// numbers, which the overrides of both mode classes rely on. "chq " and "vir " are declared as
// text although the record holds ids, and "deb " and "crd " point at the kind alone although their
// value also carries the enabled flag; the overrides make up both differences.
#define QLM_MODE_COMMON_FIELDS                                                                 \
    CPResourceNameField(), QLMSchemaField("type", kEnum, Mode::type),                          \
        QLMSchemaField("chq ", kPStr, Mode::chequierID), QLMSchemaField("vir ", kPStr, Mode::virementID), \
        QLMSchemaField("deb ", kEnum, QLMNested(Mode::debitModeType, ModeTypeInfo::ModeType)),   \
        QLMSchemaField("deb1", kShrt, QLMNested(Mode::debitModeType, ModeTypeInfo::DeltaDay)),   \
        QLMSchemaField("deb2", kShrt, QLMNested(Mode::debitModeType, ModeTypeInfo::StopDay)),    \
        QLMSchemaField("crd ", kEnum, QLMNested(Mode::creditModeType, ModeTypeInfo::ModeType)),  \
        QLMSchemaField("crd1", kShrt, QLMNested(Mode::creditModeType, ModeTypeInfo::DeltaDay)),  \
        QLMSchemaField("crd2", kShrt, QLMNested(Mode::creditModeType, ModeTypeInfo::StopDay))

constexpr CPSchemaField kModeFields[] = {
    QLM_MODE_COMMON_FIELDS,
    QLMSchemaField("ncrt", kPStr, Mode::noCarte),
    QLMSchemaField("ecrt", kDate, Mode::expirationCarte),
    QLMSchemaField("tcrt", kPStr, Mode::titulaireCarte),
    QLMSchemaField("acrt", kPStr, Mode::noAppelCarte),
    QLMSchemaField("rsep", kBool, Mode::releveSepare),
    QLMSchemaField("colr", kShrt, Mode::colorID),
};
static_assert(CPSchemaFitsRecord(kModeFields, sizeof(Mode)));

// The four undefined rows stand where the account table has its card fields, 11 to 14, so "rsep"
// is field 15 and "colr" field 16 in both tables.
constexpr CPSchemaField kUserModeFields[] = {
    QLM_MODE_COMMON_FIELDS,
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    QLMSchemaField("rsep", kBool, Mode::releveSepare),
    QLMSchemaField("colr", kShrt, Mode::colorID),
};
#undef QLM_MODE_COMMON_FIELDS

constexpr CPSchemaField kNameOnlyFields[] = {CPResourceNameField()};

// "next" (field 4) is stored as a 16-bit position within the cheque book, not as a cheque number.
// QLMChequierDataStructure converts it, so the row must not be read directly.
constexpr CPSchemaField kChequierFields[] = {
    CPResourceNameField(),
    QLMSchemaField("pref", kPStr, Chequier::prefix),
    QLMSchemaField("frst", kLong, Chequier::first),
    QLMSchemaField("next", kLong, Chequier::next),
    QLMSchemaField("nbr ", kShrt, Chequier::number),
};
static_assert(CPSchemaFitsRecord(kChequierFields, sizeof(Chequier)));

// "spli" has to remain the last row: the constructor leaves it out by taking the first nine rows.
constexpr CPSchemaField kTitreFields[] = {
    CPResourceNameField(),
    QLMSchemaField("isin", kPStr, Titre::codeISIN),
    QLMSchemaField("sico", kPStr, Titre::codeSICOVAM),
    QLMSchemaField("iqty", kNum, Titre::initialQuantity),
    QLMSchemaField("isol", kNum, Titre::initialSolde),
    QLMSchemaField("ipmp", kNum, Titre::initialPAMP),
    QLMSchemaField("acha", kNum, Titre::coursAchat),
    QLMSchemaField("vent", kNum, Titre::coursVente),
    QLMSchemaField("updt", kDate, Titre::dateMAJ),
    QLMSchemaField("spli", kPStr, Titre::splits),
};
static_assert(CPSchemaFitsRecord(kTitreFields, sizeof(Titre)));

// Views the untyped record as T without a check; the schema's record kind has to match T.
template <class T>
T& As(void* p)
{
    return *static_cast<T*>(p);
}
template <class T>
const T& As(const void* p)
{
    return *static_cast<const T*>(p);
}

void InitColor(void* p) { std::memset(p, 0, sizeof(QLMColorRecord)); }

// The enabled flag and kind of a debit or credit part, as one byte: 0 when
// disabled, else the kind plus 1.
uint8_t PartKind(const Mode& mode, CPField<ModeTypeInfo> part)
{
    ModeTypeInfo info = mode.Get(part);
    return info.Get(ModeTypeInfo::Enabled) ? uint8_t(info.Get(ModeTypeInfo::ModeType) + 1) : 0;
}

// Writes the byte made by PartKind back. A 3 enables the part with kind 2; a 0 disables it and
// resets the kind to 0, so the former kind is not kept. The day fields of the part stay as they
// were.
void SetPartKind(Mode& mode, CPField<ModeTypeInfo> part, uint8_t v)
{
    ModeTypeInfo info = mode.Get(part);
    info.Set(ModeTypeInfo::Enabled, v > 0 ? 1 : 0);
    info.Set(ModeTypeInfo::ModeType, v > 0 ? v - 1 : 0);
    // The part was changed in a copy, so without this call the record would keep its old values.
    mode.Set(part, info);
}

// Fields 5 and 8 are the debit and credit kinds. ModePart takes any number but 5 for credit, so
// call it after IsModePart has accepted the field.
bool IsModePart(int16_t field) { return field == 5 || field == 8; }
CPField<ModeTypeInfo> ModePart(int16_t field) { return field == 5 ? Mode::debitModeType : Mode::creditModeType; }

} // namespace

// ---------------------------------------------------------------------------

QLMUserCompteDataStructure::QLMUserCompteDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kUserCompteFields, 382, 456, &QLMInitRecord<UserCompte, InitUserCompte>)
{
}

QLMColorDataStructure::QLMColorDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kColorFields, 380, int32_t(sizeof(QLMColorRecord)), &InitColor)
{
}

QLMDeviseDataStructure::QLMDeviseDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kDeviseFields, 381, 54, &QLMInitRecord<Devise, InitDevise>)
{
}

// Formats the rate and the base itself, to show five decimals; other fields keep the inherited
// text. The value still goes through GetFieldBytes, so raw has the same effect as on a plain read.
StringPtr QLMDeviseDataStructure::GetFieldText(const void* record, int16_t field, StringPtr out, bool raw)
{
    if (field != 2 && field != 3)
        return QLMResourceSchema::GetFieldText(record, field, out, raw);
    // Set to the empty string first, which is what the caller gets when the read does not return
    // the eight bytes of a double.
    out[0] = 0;
    unsigned char bytes[8];
    if (GetFieldBytes(record, field, bytes, raw) == 8) {
        double v;
        std::memcpy(&v, bytes, 8);
        CPNumberToPString(out, 5, false, v);
    }
    return out;
}

QLMCategorieDataStructure::QLMCategorieDataStructure(CPResourceSet* set, QLMCategoryGroup* group)
    : QLMResourceSchema(set, kCategorieFields, 384, 40, &QLMInitRecord<Categorie, InitCategorie>), fGroup(group)
{
}

// The group finds headings and families by the category's name, not its id, so the name is looked
// up in the set first. The local record is not consulted for these two fields.
uint32_t QLMCategorieDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                        std::span<unsigned char> out, bool raw)
{
    if (field != 3 && field != 8)
        return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
    Str255 category, name;
    fSet->GetResourceName(id, category);
    // Without a group, or when the category has no heading or family, this empty text is the
    // result.
    name[0] = 0;
    ResID owner = 0;
    if (fGroup) {
        bool found = field == 3 ? fGroup->GetCategoriePoste(category, owner) : fGroup->GetCategorieFamily(category, owner);
        if (found)
            CPLinkedName(field == 3 ? fGroup->GetPostesSet() : fGroup->GetFamiliesSet(), owner, name);
    }
    return QLMPutText(out, CPPStringView(name));
}

// For fields 3 and 8 the change goes to the group document and leaves the local record untouched.
// The category must already have its name in the set, since that name is the key. Without a group
// the write is refused.
bool QLMCategorieDataStructure::SetRecordFieldBytes(ResID id, void* local, int16_t field,
                                                    std::span<const unsigned char> value)
{
    if (field != 3 && field != 8)
        return QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
    if (!fGroup)
        return false;
    Str255 category, name;
    fSet->GetResourceName(id, category);
    CPSetPString(name, QLMValueText(value));
    return field == 3 ? fGroup->SetCategoriePoste(category, name, true) : fGroup->SetCategorieFamily(category, name, true);
}

QLMAffectationDataStructure::QLMAffectationDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kAffectationFields, 385, 10, &QLMInitRecord<Affectation, InitAffectation>)
{
}

QLMPosteDataStructure::QLMPosteDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kPosteFields, 383, 22, &QLMInitRecord<Poste, InitPoste>)
{
}

QLMUserModeDataStructure::QLMUserModeDataStructure(CPResourceSet* set) : QLMUserModeDataStructure(set, kUserModeFields) {}

// Lets the account's modes reuse the record size, name list and initialiser with their own table;
// both classes work on the same Mode record.
QLMUserModeDataStructure::QLMUserModeDataStructure(CPResourceSet* set, std::span<const CPSchemaField> fields)
    : QLMResourceSchema(set, fields, 386, 98, &QLMInitRecord<Mode, InitMode>)
{
}

uint32_t QLMUserModeDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                       std::span<unsigned char> out, bool raw)
{
    if (IsModePart(field)) {
        if (out.empty())
            return 0;
        out[0] = PartKind(As<Mode>(local), ModePart(field));
        return 1;
    }
    // A group mode has no cheque book or transfer, so both read as empty text whatever the record
    // holds.
    if (field == 3 || field == 4)
        return QLMPutText(out, "");
    return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
}

bool QLMUserModeDataStructure::SetRecordFieldBytes(ResID id, void* local, int16_t field,
                                                   std::span<const unsigned char> value)
{
    Mode& mode = As<Mode>(local);
    if (IsModePart(field)) {
        if (value.size() != 1)
            return false;
        SetPartKind(mode, ModePart(field), value[0]);
        return true;
    }
    // Any value clears the field here, and its content is ignored. The flag and the id are
    // alternatives and are reset together; QLMModeDataStructure counts on this to start from a
    // clean state before it sets one of them.
    if (field == 3) {
        mode.Set(Mode::askForChequier, 0);
        mode.Set(Mode::chequierID, 0);
        return true;
    }
    if (field == 4) {
        mode.Set(Mode::askForVirement, 0);
        mode.Set(Mode::virementID, 0);
        return true;
    }
    return QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
}

// The two sets are used at each read and write of fields 3 and 4, so they have to outlive the
// schema.
QLMModeDataStructure::QLMModeDataStructure(CPResourceSet* set, CPResourceSet* chequiers, CPResourceSet* destinations)
    : QLMUserModeDataStructure(set, kModeFields), fChequiers(chequiers), fTargets(destinations)
{
}

// The flag wins over the id: when it is set, the fixed text is returned and the id is not looked
// at. The text comes from the same list entries that SetRecordFieldBytes compares with, so a value
// read here is recognised when written back; change the entries in both places.
uint32_t QLMModeDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                   std::span<unsigned char> out, bool raw)
{
    if (field != 3 && field != 4)
        return QLMUserModeDataStructure::GetRecordFieldBytes(id, local, field, out, raw);
    const Mode& mode = As<Mode>(local);
    bool ask = field == 3 ? mode.Get(Mode::askForChequier) : mode.Get(Mode::askForVirement);
    Str255 text;
    if (ask)
        CPGetIndString(375, field == 3 ? 5 : 42, text);
    else
        CPLinkedName(field == 3 ? fChequiers : fTargets,
                     field == 3 ? mode.Get(Mode::chequierID) : mode.Get(Mode::virementID), text);
    return QLMPutText(out, CPPStringView(text));
}

bool QLMModeDataStructure::SetRecordFieldBytes(ResID id, void* local, int16_t field,
                                               std::span<const unsigned char> value)
{
    if (field != 3 && field != 4)
        return QLMUserModeDataStructure::SetRecordFieldBytes(id, local, field, value);
    // Cleared first; then "À la saisie" (exactly) asks at entry, a name links.
    QLMUserModeDataStructure::SetRecordFieldBytes(id, local, field, value);
    Mode& mode = As<Mode>(local);
    Str255 text, ask;
    CPSetPString(text, QLMValueText(value));
    // Empty text stops here with the flag and the id both cleared, meaning neither a question at
    // entry nor a link.
    if (text[0] == 0)
        return true;
    CPGetIndString(375, field == 3 ? 5 : 42, ask);
    // Tested before the name lookup, so a cheque book or destination that bears exactly this text
    // cannot be linked by name.
    bool asks = CPEqualPStrings(text, ask, true);
    if (field == 3) {
        if (asks)
            mode.Set(Mode::askForChequier, 1);
        else
            mode.Set(Mode::chequierID, CPLinkedId(fChequiers, text));
    } else {
        if (asks)
            mode.Set(Mode::askForVirement, 1);
        else
            mode.Set(Mode::virementID, CPLinkedId(fTargets, text));
    }
    return true;
}

// This set and the next two hold nothing but a name, so they have no record bytes to read and no
// initialiser.
QLMDicoDataStructure::QLMDicoDataStructure(CPResourceSet* set) : QLMResourceSchema(set, kNameOnlyFields, 387, 0, nullptr) {}
QLMDestinationDataStructure::QLMDestinationDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kNameOnlyFields, 388, 0, nullptr)
{
}
QLMFilterSetDataStructure::QLMFilterSetDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kNameOnlyFields, 389, 0, nullptr)
{
}

QLMChequierDataStructure::QLMChequierDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kChequierFields, 392, 16, &QLMInitRecord<Chequier, InitChequier>)
{
}

// Shows the number of the next cheque, worked out from the first number and the position, which
// counts from 1. With first 1000 and position 5 the result is 1000 + 5 - 1 = 1004. Changing the
// first number to 2000 alone therefore moves the next one to 2004.
uint32_t QLMChequierDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                       std::span<unsigned char> out, bool raw)
{
    if (field != 4)
        return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
    if (out.size() < 8)
        return 0;
    const Chequier& c = As<Chequier>(local);
    int32_t next = c.Get(Chequier::first) + c.Get(Chequier::next) - 1;
    // The number fills the first four of the eight bytes; the others are zeroed so that no
    // leftover content of the buffer is returned.
    std::memset(out.data(), 0, 8);
    std::memcpy(out.data(), &next, 4);
    return 8;
}

// Takes a four-byte or eight-byte value and uses its first four bytes. The position is computed
// against the first number now in the record, so when both change, field 3 has to be written
// before field 4.
bool QLMChequierDataStructure::SetRecordFieldBytes(ResID id, void* local, int16_t field,
                                                   std::span<const unsigned char> value)
{
    if (field != 4)
        return QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
    if (value.size() != 4 && value.size() != 8)
        return false;
    int32_t n;
    std::memcpy(&n, value.data(), 4);
    Chequier& c = As<Chequier>(local);
    // The reverse of the read: with first 1000, the number 1004 gives 1004 - 1000 + 1 = 5.
    c.Set(Chequier::next, int16_t(n - c.Get(Chequier::first) + 1));
    return true;
}

QLMTitreDataStructure::QLMTitreDataStructure(CPResourceSet* set, bool withoutSplits)
    : QLMResourceSchema(set, std::span<const CPSchemaField>(kTitreFields).first(withoutSplits ? 9 : 10), 391, 136,
                        &QLMInitRecord<Titre, InitTitre>)
{
}

// Builds one group per split, as in "{D1,1,2}{D2,1,10}" where D1 and D2 are dates, with nothing
// between the groups.
uint32_t QLMTitreDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                    std::span<unsigned char> out, bool raw)
{
    if (field != 10)
        return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
    const Titre& t = As<Titre>(local);
    // The count comes from the record and then indexes a fixed array, so it is held within 0 and
    // the array's size.
    int16_t n = std::clamp<int16_t>(t.Get(Titre::nbOfSplits), 0, Titre::splits.kCount);
    std::string text;
    for (int16_t i = 0; i < n; ++i) {
        TitreSplit s = t.Get(Titre::splits[size_t(i)]);
        Str255 date;
        CPDateToPString(s.Get(TitreSplit::date), date);
        text += "{";
        text += CPPStringView(date);
        text += "," + std::to_string(s.Get(TitreSplit::from)) + "," + std::to_string(s.Get(TitreSplit::to)) + "}";
    }
    // A Pascal string has a one-byte length, hence the limit of 255 characters.
    if (text.size() > 255)
        text.resize(255);
    return QLMPutText(out, text);
}

// Parses the text made by GetRecordFieldBytes and replaces the list of splits. A group with no
// comma or no usable date is skipped without taking a slot, so the kept splits stay contiguous
// from index 0. Groups beyond the array's capacity, and text after the last closing brace, are
// ignored.
bool QLMTitreDataStructure::SetRecordFieldBytes(ResID id, void* local, int16_t field,
                                                std::span<const unsigned char> value)
{
    if (field != 10)
        return QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
    Titre& t = As<Titre>(local);
    std::string_view text = QLMValueText(value);
    int16_t count = 0;
    size_t start = 0;
    while (count < Titre::splits.kCount) {
        size_t close = text.find('}', start);
        if (close == std::string_view::npos)
            break;
        std::string_view group = text.substr(start, close - start + 1);
        // Moved on before any of the skips below; otherwise a rejected group would be found again
        // without end.
        start = close + 1;
        // At least one character must stand between the braces. This also keeps the size() - 2
        // below from wrapping round on a lone "}".
        if (group.size() < 3)
            continue;
        // Both ends are dropped by position, so a group has to start with its brace, directly
        // after the previous one.
        std::string_view inner = group.substr(1, group.size() - 2);
        size_t comma = inner.find(',');
        if (comma == std::string_view::npos)
            continue;
        Str255 dateText;
        CPSetPString(dateText, inner.substr(0, comma));
        CPDate date = 0;
        if (!CPParseFieldDate(dateText, date) || date == 0)
            continue;
        std::string_view rest = inner.substr(comma + 1);
        size_t second = rest.find(',');
        Str255 fromText, toText;
        // From "D,1,2" the rest is "1,2", giving from "1" and to "2". With a single number, as in
        // "D,3", from gets the empty text and 3 goes to to.
        CPSetPString(fromText, second == std::string_view::npos ? std::string_view() : rest.substr(0, second));
        CPSetPString(toText, second == std::string_view::npos ? rest : rest.substr(second + 1));
        TitreSplit s;
        InitTitreSplit(s);
        s.Set(TitreSplit::date, date);
        s.Set(TitreSplit::from, int16_t(CPPStringToInt(fromText)));
        s.Set(TitreSplit::to, int16_t(CPPStringToInt(toText)));
        t.Set(Titre::splits[size_t(count)], s);
        ++count;
    }
    // Written even when no group was accepted, so an empty text clears the list. Old splits past
    // the count stay in the array but are no longer read.
    t.Set(Titre::nbOfSplits, count);
    return true;
}
