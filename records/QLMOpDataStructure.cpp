/*
 * Reads and writes the fields of operation records held in a raw buffer, as bytes or as text.
 * QLMOpSchema carries the shared logic: it looks up the field's row, resolves links by name
 * through the account's record sets, treats month and status apart and leaves the rest to
 * CPDataStructure. Its subclasses supply a table, a list of links and a flag for the status. The
 * three tables keep the same 23 positions, so one set of field numbers serves them all. Setting a
 * link by name can add a record to the account, and so reach beyond the buffer.
 */
#include "records/QLMOpDataStructure.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/OperationRecords.h"
#include "records/QLMResourceSchema.h"
#include "records/QLMSchemaField.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr OSType kBool = kCPFieldBool, kCode = kCPFieldCode, kDate = kCPFieldDate, kNum = kCPFieldNum,
                 kPStr = kCPFieldPStr, kShrt = kCPFieldShrt;
// Positions counted from 1, so field 9 is kOpFields[8]. Moving a row in a table means changing
// these and the link lists too.
constexpr int16_t kMonthField = 9, kStatusField = 12, kFreeAmountField = 15;

// The type tells how a field is presented, not how it is stored: "cate" is declared a string, but
// the record holds a 16-bit id that GetFieldBytes turns into a name.
constexpr CPSchemaField kOpFields[] = {
    QLMSchemaField("date", kDate, Operation::date),
    QLMSchemaField("datP", kDate, Operation::datePointe),
    QLMSchemaField("libl", kPStr, Operation::libelle),
    QLMSchemaField("piec", kPStr, Operation::noPiece),
    QLMSchemaField("cate", kPStr, Operation::categorie),
    QLMSchemaField("affe", kPStr, Operation::affectation),
    QLMSchemaField("tier", kPStr, Operation::tiers),
    QLMSchemaField("affa", kPStr, Operation::affaire),
    QLMSchemaField("mois", kPStr, Operation::mois),
    QLMSchemaField("mode", kPStr, Operation::mode),
    QLMSchemaField("no  ", kPStr, Operation::noCheque),
    QLMSchemaField("stat", kPStr, Operation::status),
    QLMSchemaField("taux", kPStr, Operation::tva),
    QLMSchemaField("tva ", kNum, Operation::montantTva),
    QLMSchemaField("mont", kNum, Operation::montant),
    QLMSchemaField("mntO", kNum, Operation::montantOrigine),
    QLMSchemaField("devO", kCode, Operation::deviseOrigine),
    QLMSchemaField("fict", kBool, Operation::fictive),
    QLMSchemaField("rele", kPStr, Operation::releve),
    QLMSchemaField("tit?", kBool, Operation::isATitre),
    QLMSchemaField("titr", kPStr, Operation::titre),
    QLMSchemaField("qty ", kNum, Operation::quantity),
    QLMSchemaField("ssop", kShrt, Operation::sousOpsNbr),
};
static_assert(CPSchemaFitsRecord(kOpFields, sizeof(Operation)));

// Undefined rows keep the places of fields a sub-operation lacks. Dropping the first two would
// turn "cate" from field 5 into field 3, and kSharedLinks and kMonthField would point at the wrong
// rows.
constexpr CPSchemaField kSousOpFields[] = {
    CPUndefinedField(),
    CPUndefinedField(),
    QLMSchemaField("libl", kPStr, SousOperation::libelle),
    CPUndefinedField(),
    QLMSchemaField("cate", kPStr, SousOperation::categorie),
    QLMSchemaField("affe", kPStr, SousOperation::affectation),
    QLMSchemaField("tier", kPStr, SousOperation::tiers),
    QLMSchemaField("affa", kPStr, SousOperation::affaire),
    QLMSchemaField("mois", kPStr, SousOperation::mois),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    QLMSchemaField("taux", kPStr, SousOperation::tva),
    QLMSchemaField("tva ", kNum, SousOperation::montantTva),
    QLMSchemaField("mont", kNum, SousOperation::montant),
    QLMSchemaField("mntO", kNum, SousOperation::montantOrigine),
    QLMSchemaField("devO", kCode, SousOperation::deviseOrigine),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
};
static_assert(CPSchemaFitsRecord(kSousOpFields, sizeof(SousOperation)));

// Borrowed rows keep their position, kOpFields[4] staying field 5, and with it their offset in
// Operation. Row 15 is not a copy, because QLMOpCompDataStructure computes that value.
constexpr CPSchemaField kOpCompFields[] = {
    CPUndefinedField(),
    CPUndefinedField(),
    kOpFields[2],
    CPUndefinedField(),
    kOpFields[4],
    kOpFields[5],
    kOpFields[6],
    kOpFields[7],
    kOpFields[8],
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    kOpFields[12],
    kOpFields[13],
    QLMOutsideField("mont", kNum, -1, 8),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
    CPUndefinedField(),
};

using K = QLMRecordSetKind;
// Pairs a field number with the set its ids belong to. A field listed here must be 16 bits wide in
// the record, since it is read and written as a short.
constexpr QLMOpSchema::LinkField kOpLinks[] = {
    {5, K::kCategories}, {6, K::kAffectations}, {7, K::kTiers}, {8, K::kAffaires},
    {10, K::kModes},     {13, K::kTauxTVA},     {21, K::kTitres},
};
// Sub-operations and the shared fields have no mode nor security.
constexpr QLMOpSchema::LinkField kSharedLinks[] = {
    {5, K::kCategories}, {6, K::kAffectations}, {7, K::kTiers}, {8, K::kAffaires}, {13, K::kTauxTVA},
};

// Init needs room for a whole T, and the set may ask for more. Bytes past sizeof(T) stay zero: for
// a T of 100 bytes and a size of 120, the last 20.
template <class T, void (*Init)(T&)>
std::vector<unsigned char> DefaultOf(size_t size)
{
    std::vector<unsigned char> bytes(std::max(size, sizeof(T)));
    Init(*reinterpret_cast<T*>(bytes.data()));
    return bytes;
}

// A default record of the linked kind, at least size bytes.
std::vector<unsigned char> DefaultRecord(QLMRecordSetKind kind, size_t size)
{
    // A kind added to the link lists needs a case here, otherwise its model record is nothing but
    // zeros.
    switch (kind) {
    case K::kCategories: return DefaultOf<Categorie, InitCategorie>(size);
    case K::kAffectations: return DefaultOf<Affectation, InitAffectation>(size);
    case K::kTiers: return DefaultOf<UserTiers, InitUserTiers>(size);
    case K::kAffaires: return DefaultOf<UserAffaire, InitUserAffaire>(size);
    case K::kModes: return DefaultOf<Mode, InitMode>(size);
    case K::kTauxTVA: return DefaultOf<TauxTVA, InitTauxTVA>(size);
    case K::kTitres: return DefaultOf<Titre, InitTitre>(size);
    default: return std::vector<unsigned char>(size);
    }
}

bool SameLoosely(ConstStringPtr a, ConstStringPtr b) { return CPEqualPStrings(a, b, false); }

} // namespace

// fLinks is a span and copies nothing, so the array behind it must outlive the schema, as the
// constant lists above do.
QLMOpSchema::QLMOpSchema(QLMCompteSets* account, std::span<const CPSchemaField> fields, int32_t recordSize,
                         std::span<const LinkField> links, bool withStatus)
    : CPDataStructure(int16_t(fields.size()), fields, 634, recordSize), fAccount(account), fLinks(links),
      fWithStatus(withStatus)
{
}

// outSet is written only on a match, so a caller may read it only after true.
bool QLMOpSchema::FindLink(int16_t field, QLMRecordSetKind& outSet) const
{
    for (const LinkField& l : fLinks)
        if (l.field == field) {
            outSet = l.set;
            return true;
        }
    return false;
}

// For linked fields, month and status raw has no effect; only CPDataStructure receives it.
uint32_t QLMOpSchema::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw)
{
    QLMRecordSetKind kind;
    CPSchemaField f = FieldRow(field);
    if (FindLink(field, kind)) {
        Str255 name;
        // The record gives the id and the set gives the name. Without an account the set passed is
        // null.
        GetFieldTextVia(fAccount ? fAccount->GetRecordSet(kind) : nullptr, QLMGetShort(record, f.offset), name);
        return QLMPutText(out, CPPStringView(name));
    }
    // Month and status are shown as texts; their bytes are the stored value.
    if (field == kMonthField || (fWithStatus && field == kStatusField)) {
        // A buffer that is too small gets nothing rather than part of the value, and 0 reports it.
        if (f.extent <= 0 || out.size() < size_t(f.extent))
            return 0;
        std::memcpy(out.data(), static_cast<const unsigned char*>(record) + f.offset, size_t(f.extent));
        return uint32_t(f.extent);
    }
    return CPDataStructure::GetFieldBytes(record, field, out, raw);
}

// A linked field expects a name here, not an id, which mirrors what GetFieldBytes returns.
bool QLMOpSchema::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    QLMRecordSetKind kind;
    CPSchemaField f = FieldRow(field);
    if (FindLink(field, kind)) {
        CPResourceSet* set = fAccount ? fAccount->GetRecordSet(kind) : nullptr;
        Str255 name;
        CPSetPString(name, QLMValueText(value));
        // The model for a record created when the name is new. It has the set's record size, or
        // that of the kind's own type if larger.
        std::vector<unsigned char> model = DefaultRecord(kind, set ? set->GetRecordSizeOrZero() : 0);
        // Starts at 0, so the field ends up without a link if the lookup assigns no id.
        ResID id = 0;
        SetFieldFromTextVia(set, name, id, true, model.data());
        QLMSetShort(record, f.offset, id);
        return true;
    }
    if (field == kMonthField || (fWithStatus && field == kStatusField)) {
        // The length must match the field exactly, whereas GetFieldBytes accepts a larger buffer.
        if (f.extent <= 0 || value.size() != size_t(f.extent))
            return false;
        std::memcpy(static_cast<unsigned char*>(record) + f.offset, value.data(), size_t(f.extent));
        return true;
    }
    return CPDataStructure::SetFieldBytes(record, field, value);
}

StringPtr QLMOpSchema::GetFieldText(const void* record, int16_t field, StringPtr out, bool raw)
{
    CPSchemaField f = FieldRow(field);
    if (field == kMonthField && f.extent == 2) {
        // Emptied first, so that out is a valid empty string should CPGetMonthName leave it alone.
        out[0] = 0;
        return CPGetMonthName(QLMGetShort(record, f.offset), out);
    }
    if (fWithStatus && field == kStatusField) {
        uint8_t status = static_cast<const unsigned char*>(record)[f.offset];
        // The status texts lie three apart in list 350: status 0 takes string 22, 1 takes 25 and 2
        // takes 28.
        if (status <= 2)
            CPGetIndString(350, int16_t(22 + 3 * status), out);
        return out;
    }
    return CPDataStructure::GetFieldText(record, field, out, raw);
}

// On the month and status paths the text comes back as given, so the result does not tell whether
// it matched.
StringPtr QLMOpSchema::SetFieldFromText(void* record, int16_t field, StringPtr text)
{
    CPSchemaField f = FieldRow(field);
    if (field == kMonthField && f.extent == 2) {
        // Month names are tried first, then the text as a number: "3" stores 3, while "13" is out
        // of range and leaves the stored month as it was.
        for (int16_t m = 1; m <= 12; ++m) {
            Str255 name;
            if (SameLoosely(CPGetMonthName(m, name), text)) {
                QLMSetShort(record, f.offset, m);
                return text;
            }
        }
        int32_t m = CPPStringToInt(text);
        if (m >= 1 && m <= 12)
            QLMSetShort(record, f.offset, int16_t(m));
        return text;
    }
    if (fWithStatus && field == kStatusField) {
        // Unlike the month, a text that matches no status still writes, and the status becomes 1.
        uint8_t status = 1;
        for (uint8_t s = 0; s <= 2; ++s) {
            Str255 name;
            // The same string numbers as in GetFieldText; the two must change together for a
            // displayed status to be recognised again.
            if (SameLoosely(CPGetIndString(350, int16_t(22 + 3 * s), name), text)) {
                status = s;
                break;
            }
        }
        static_cast<unsigned char*>(record)[f.offset] = status;
        return text;
    }
    return CPDataStructure::SetFieldFromText(record, field, text);
}

// Passes true for the status because field 12 is defined in this table. The two other tables leave
// that row undefined, so their schemas pass false.
QLMOpDataStructure::QLMOpDataStructure(QLMCompteSets* account)
    : QLMOpSchema(account, kOpFields, int32_t(sizeof(Operation)), kOpLinks, true)
{
}

// Only the label is redirected: the value of field 11 still comes from its own row, noCheque.
StringPtr QLMOpData207Structure::GetFieldName(int16_t field, StringPtr out)
{
    return QLMOpDataStructure::GetFieldName(field == 11 ? 4 : field, out);
}

// Offsets are those of SousOperation, so the record given must be one, even though the field
// numbers match those of an operation.
QLMSousOpDataStructure::QLMSousOpDataStructure(QLMCompteSets* account)
    : QLMOpSchema(account, kSousOpFields, int32_t(sizeof(SousOperation)), kSharedLinks, false)
{
}

// Works on a full Operation record, of which it exposes only some fields.
QLMOpCompDataStructure::QLMOpCompDataStructure(QLMCompteSets* account)
    : QLMOpSchema(account, kOpCompFields, int32_t(sizeof(Operation)), kSharedLinks, false)
{
}

// Field 15 is the amount minus montantSousOp: an amount of 100 with 30 spread gives 70. It needs
// eight bytes of room, or it returns 0.
uint32_t QLMOpCompDataStructure::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out,
                                               bool raw)
{
    if (field != kFreeAmountField)
        return QLMOpSchema::GetFieldBytes(record, field, out, raw);
    if (out.size() < 8)
        return 0;
    const auto& op = *static_cast<const Operation*>(record);
    double free = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    std::memcpy(out.data(), &free, 8);
    return 8;
}

// The inverse of GetFieldBytes: with 30 already spread, a free part of 50 stores an amount of 80,
// and reading it back gives 50. montantSousOp itself is not changed.
bool QLMOpCompDataStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    if (field != kFreeAmountField)
        return QLMOpSchema::SetFieldBytes(record, field, value);
    if (value.size() != 8)
        return false;
    // The amount becomes the free part given plus the part spread over sub-operations.
    auto& op = *static_cast<Operation*>(record);
    double free;
    // Copied because a span of bytes promises no alignment for a double.
    std::memcpy(&free, value.data(), 8);
    op.Set(Operation::montant, free + op.Get(Operation::montantSousOp));
    return true;
}

// The caller's raw is dropped and false passed on, so asking for raw text makes no difference in
// this schema.
StringPtr QLMOpCompDataStructure::GetFieldText(const void* record, int16_t field, StringPtr out, bool)
{
    return QLMOpSchema::GetFieldText(record, field, out, false);
}
