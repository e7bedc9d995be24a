/*
 * Reads and writes the fields of saved selections and filters. The schema's record supplies the
 * id, and the criteria live in a 564-byte mask kept in the resource set. Fields 2 to 39 take one
 * path: the mask is loaded by id into a holder, GetMaskField or SetMaskField handles the value,
 * and a write stores the mask back before the holder frees its lists. The filter schema adds field
 * 40, which is answered from the sheets instead of the mask.
 */
#include "records/QLMSelectionDataStructure.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/QLMSchemaField.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"

#include <cstring>
#include <vector>

namespace {

constexpr OSType kBool = kCPFieldBool, kEnum = kCPFieldEnum, kNum = kCPFieldNum, kPStr = kCPFieldPStr,
                 kShrt = kCPFieldShrt;
using M = QLMSelectionMask;

// A text declared with another size than the bytes the mask gives it.
template <uint16_t N>
constexpr CPSchemaField Declared(const char (&code)[5], CPText<N> f, int32_t size)
{
    // The declared size and the bytes held are separate values here: chq< declares 7 over the 8
    // bytes of its text, rel< declares 7 over 6.
    return {CPFourCC(code), kPStr, f.offset, size, N};
}

// Order matters: the entries are numbered from 1, the resource name first, so mode is 15, mois 21
// and affa 39. Inserting or moving an entry means renumbering IdListOf, ListSet, the two constants
// below and the bounds 2 and 39 in the accessors. Id lists are declared as texts because they are
// exchanged as names, not as handles.
#define QLM_SELECTION_FIELDS                                                                            \
    CPResourceNameField(), QLMSchemaField("libM", kShrt, M::libelleMode),                               \
        QLMSchemaField("libO", kEnum, M::libelleOperator), QLMSchemaField("libl", kPStr, M::libelle),   \
        QLMSchemaField("mntM", kShrt, M::montantMode), QLMSchemaField("mntT", kShrt, M::montantType),   \
        QLMSchemaField("mnt<", kNum, M::montantMin), QLMSchemaField("mnt>", kNum, M::montantMax),       \
        QLMSchemaField("datM", kShrt, M::dateMode), QLMSchemaField("dat<", kPStr, M::dateMin),          \
        QLMSchemaField("dat>", kPStr, M::dateMax), QLMSchemaField("prev", kBool, M::prevu),             \
        QLMSchemaField("enga", kBool, M::engage), QLMSchemaField("poin", kBool, M::pointe),             \
        QLMSchemaField("mode", kPStr, M::modes), QLMSchemaField("chqM", kShrt, M::chequeMode),          \
        Declared("chq<", M::chequeMin, 7), Declared("chq>", M::chequeMax, 7),                         \
        QLMSchemaField("cate", kPStr, M::categories), QLMSchemaField("affe", kPStr, M::affectations),   \
        QLMSchemaField("mois", kPStr, M::mois, 12), QLMSchemaField("daPM", kShrt, M::datePointeMode),   \
        QLMSchemaField("daP<", kPStr, M::datePointeMin), QLMSchemaField("daP>", kPStr, M::datePointeMax), \
        QLMSchemaField("relM", kShrt, M::releveMode), Declared("rel<", M::releveMin, 7),                \
        Declared("rel>", M::releveMax, 7), QLMSchemaField("selM", kShrt, M::selectionMode),             \
        QLMSchemaField("ssop", kBool, M::sousOps), QLMSchemaField("pieM", kShrt, M::pieceMode),         \
        Declared("pie<", M::pieceMin, 12), Declared("pie>", M::pieceMax, 12),                         \
        QLMSchemaField("tva ", kPStr, M::tauxTVA), QLMSchemaField("tvaM", kShrt, M::tvaMode),           \
        QLMSchemaField("tvaT", kShrt, M::tvaType), QLMSchemaField("tva<", kNum, M::tvaMin),             \
        QLMSchemaField("tva>", kNum, M::tvaMax), QLMSchemaField("tier", kPStr, M::tiers),               \
        QLMSchemaField("affa", kPStr, M::affaires)

constexpr CPSchemaField kSelectionFields[] = {QLM_SELECTION_FIELDS};
static_assert(CPSchemaFitsRecord(kSelectionFields, sizeof(QLMSelectionMask)));
// Field 40 has no bytes in the mask, so it is declared as an outside field and
// QLMFilterDataStructure handles it before the mask path is reached.
constexpr CPSchemaField kFilterFields[] = {QLM_SELECTION_FIELDS, QLMOutsideField("fset", kPStr, 0, 256)};
#undef QLM_SELECTION_FIELDS

constexpr int16_t kMonthsField = 21, kSheetField = 40;

// Field number -> the mask's id list.
bool IdListOf(int16_t field, CPField<Handle>& out)
{
    switch (field) {
    case 15: out = M::modes; return true;
    case 19: out = M::categories; return true;
    case 20: out = M::affectations; return true;
    case 33: out = M::tauxTVA; return true;
    case 38: out = M::tiers; return true;
    case 39: out = M::affaires; return true;
    default: return false;
    }
}

std::vector<ResID> IdsOfHandle(Handle h)
{
    // Ids take two bytes each, so a 6-byte handle gives 3 ids. An empty handle gives an empty
    // vector and is neither locked nor copied.
    std::vector<ResID> ids(CPGetHandleSize(h) / 2);
    if (!ids.empty()) {
        CPHandleLock lock(h);
        std::memcpy(ids.data(), lock.GetPtr(), ids.size() * 2);
    }
    return ids;
}

} // namespace

QLMSelectionDataStructure::QLMSelectionDataStructure(CPResourceSet* set, const QLMSelectionSets& sets)
    : QLMSelectionDataStructure(set, sets, kSelectionFields)
{
}

// The table passed here decides which fields exist; 564 is the size of QLMSelectionMask. fSets
// copies the pointers only, so the sets must outlive the schema.
QLMSelectionDataStructure::QLMSelectionDataStructure(CPResourceSet* set, const QLMSelectionSets& sets,
                                                     std::span<const CPSchemaField> fields)
    : QLMResourceSchema(set, fields, 379, 564, nullptr), fSets(sets)
{
}

// The cases must match those of IdListOf: one finds the list in the mask, the other the set that
// names its ids.
CPResourceSet* QLMSelectionDataStructure::ListSet(int16_t field) const
{
    switch (field) {
    case 15: return fSets.modes;
    case 19: return fSets.categories;
    case 20: return fSets.affectations;
    case 33: return fSets.tauxTVA;
    case 38: return fSets.tiers;
    case 39: return fSets.affaires;
    default: return nullptr;
    }
}

uint32_t QLMSelectionDataStructure::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out,
                                                  bool raw)
{
    // The name, field 1, and numbers past the mask's fields go to the base class without loading
    // the mask.
    if (field < 2 || field > 39)
        return CPResourceStructure::GetFieldBytes(record, field, out, raw);
    ResID id = *static_cast<const ResID*>(record);
    QLMSelectionMaskHolder mask;
    fSet->ReadResource(id, &mask.Get(), 564);
    return GetMaskField(mask.Get(), field, out, raw);
}

bool QLMSelectionDataStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    if (field < 2 || field > 39)
        return CPResourceStructure::SetFieldBytes(record, field, value);
    ResID id = *static_cast<const ResID*>(record);
    QLMSelectionMaskHolder mask;
    fSet->ReadResource(id, &mask.Get(), 564);
    bool stored = SetMaskField(mask.Get(), field, value);
    // The write has to come before the holder goes out of scope, since its destructor frees the
    // handles SetMaskField may have just allocated.
    fSet->WriteResource(id, &mask.Get(), 564);
    return stored;
}

uint32_t QLMSelectionDataStructure::GetMaskField(const QLMSelectionMask& mask, int16_t field,
                                                 std::span<unsigned char> out, bool raw)
{
    CPField<Handle> list{0};
    if (IdListOf(field, list)) {
        // A null handle is an empty list and reads as an empty text. The raw flag is not consulted
        // for lists or months.
        Handle h = mask.Get(list);
        return QLMPutText(out, h ? QLMNamesOfIds(ListSet(field), IdsOfHandle(h)) : std::string());
    }
    if (field == kMonthsField) {
        bool months[12];
        for (size_t m = 0; m < 12; ++m)
            months[m] = mask.Get(M::mois[m]) != 0;
        return QLMPutText(out, QLMMonthText(months));
    }
    // The table's offsets are offsets into the mask, so the mask's bytes are passed as the record.
    return CPDataStructure::GetFieldBytes(mask.Bytes(), field, out, raw);
}

bool QLMSelectionDataStructure::SetMaskField(QLMSelectionMask& mask, int16_t field, std::span<const unsigned char> value)
{
    CPField<Handle> list{0};
    if (IdListOf(field, list)) {
        std::vector<ResID> ids = QLMIdsOfNames(ListSet(field), QLMValueText(value));
        if (ids.empty())
            return true; // a text naming nothing keeps the list
        Handle h = mask.Get(list);
        uint32_t size = uint32_t(ids.size() * 2);
        if (!h) {
            h = CPNewHandle(size);
            mask.Set(list, h);
        } else {
            CPSetHandleSize(h, size);
        }
        // Resizing can move the block, so the lock is taken only afterwards; 3 ids need 6 bytes.
        CPHandleLock lock(h);
        std::memcpy(lock.GetPtr(), ids.data(), size);
        return true;
    }
    if (field == kMonthsField) {
        bool months[12];
        QLMMonthsOfText(QLMValueText(value), months);
        for (size_t m = 0; m < 12; ++m)
            mask.Set(M::mois[m], months[m] ? 1 : 0);
        return true;
    }
    return CPDataStructure::SetFieldBytes(mask.Bytes(), field, value);
}

// ---------------------------------------------------------------------------

QLMFilterDataStructure::QLMFilterDataStructure(CPResourceSet* set, CPResourceSet* sheets, const QLMSelectionSets& sets)
    : QLMSelectionDataStructure(set, sets, kFilterFields), fSheets(sheets)
{
}

StringPtr QLMFilterDataStructure::GetFieldName(int16_t field, StringPtr out)
{
    if (field == kSheetField)
        return CPGetIndString(390, 1, out);
    return QLMSelectionDataStructure::GetFieldName(field, out);
}

uint32_t QLMFilterDataStructure::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out,
                                               bool raw)
{
    if (field != kSheetField)
        return QLMSelectionDataStructure::GetFieldBytes(record, field, out, raw);
    ResID id = *static_cast<const ResID*>(record);
    ResID sheet = 0;
    Str255 name;
    name[0] = 0;
    // Without sheets, or when no sheet holds the filter, the name keeps its zero length and the
    // field reads as an empty text.
    if (fSheets && fSheets->FindParentOfSubItem(id, sheet))
        CPLinkedName(fSheets, sheet, name);
    return QLMPutText(out, CPPStringView(name));
}

bool QLMFilterDataStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    if (field != kSheetField)
        return QLMSelectionDataStructure::SetFieldBytes(record, field, value);
    if (!fSheets)
        return false;
    ResID id = *static_cast<const ResID*>(record);
    // The index is refreshed before the lookups, since the move below works on entry numbers.
    fSheets->RefreshIndex();
    Str255 name;
    CPSetPString(name, QLMValueText(value));
    ResID sheet = CPLinkedId(fSheets, name);
    // A name that matches no sheet leaves the filter where it is and still counts as handled.
    if (sheet == 0)
        return true;
    // With the sheet at entry 5, a filter at entry 2 goes to 5, because taking it out first moves
    // the sheet up to 4; a filter at entry 9 goes to 6.
    int16_t sheetEntry = fSheets->GetEntryOfId(sheet, true);
    int16_t entry = 0;
    if (!fSheets->FindSubItemEntry(id, entry))
        return true;
    // Just after the sheet's entry: the head of that sheet.
    fSheets->MoveResource(entry, int16_t(entry < sheetEntry ? sheetEntry : sheetEntry + 1));
    return true;
}
