/*
 * Pairs a kind of group set with the data structure for its records, and wraps that structure in a
 * form that exchanges fields as text. QLMMakeUserSetSection picks both by resource type and leaves
 * them in the section. The form numbers its fields from 1 in its own order, and its field methods
 * turn that number into the structure's through Underlying before they call it. It keeps a
 * reference to the structure, which must therefore outlive it.
 */
#include "group/QLMUserSetSections.h"

#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTitresSet.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "group/QLMUserTiersSet.h"
#include "records/QLMBusinessDataStructures.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMSelectionDataStructure.h"
#include "records/QLMTiersDataStructure.h"

// Takes all the fields in order, so form and schema numbers are the same. A field without a name
// keeps an empty one.
QLMExchangeForm::QLMExchangeForm(CPDataStructure& schema)
    : CPDataStructureRecordSchema(schema), fSchema(schema), fCodesForNameless(false)
{
    for (int16_t f = 1, n = schema.GetFieldCount(); f <= n; ++f)
        fFields.push_back(f);
}

// Takes chosen fields, numbered by their position in the list: with {2, 5}, field 2 of the form is
// field 5 of the schema. Fields without a name go by their code.
QLMExchangeForm::QLMExchangeForm(CPDataStructure& schema, std::vector<int16_t> fields)
    : CPDataStructureRecordSchema(schema), fSchema(schema), fFields(std::move(fields)), fCodesForNameless(true)
{
}

std::vector<int16_t> QLMExchangeForm::StoredFields(CPDataStructure& schema)
{
    std::vector<int16_t> fields;
    for (int16_t f = 1, n = schema.GetFieldCount(); f <= n; ++f) {
        OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
        int32_t offset = 0, size = 0;
        schema.GetFieldInfo(f, code, type, offset, size);
        // The type starts as undefined, so a field counts as stored only when GetFieldInfo gives
        // it a real type.
        if (type != kCPFieldUndefined)
            fields.push_back(f);
    }
    return fields;
}

// Gives 0 for a number outside the form, which the callers take as no such field. With fields {1,
// 2, 5}, 3 gives 5, while 0 and 4 give 0.
int16_t QLMExchangeForm::Underlying(int16_t field) const
{
    return field >= 1 && size_t(field) <= fFields.size() ? fFields[size_t(field - 1)] : int16_t(0);
}

StringPtr QLMExchangeForm::GetFieldName(int16_t field, StringPtr out)
{
    out[0] = 0;
    const int16_t f = Underlying(field);
    if (f == 0)
        return out;
    fSchema.GetFieldName(f, out);
    if (out[0] == 0 && fCodesForNameless) {
        OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
        int32_t offset = 0, size = 0;
        fSchema.GetFieldInfo(f, code, type, offset, size);
        CPSetPString(out, CPPString::FromOSType(code).View());
    }
    return out;
}

void QLMExchangeForm::GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size)
{
    // Set before the lookup, so an unknown field reads as undefined with offset and size 0.
    code = type = kCPFieldUndefined;
    offset = size = 0;
    if (const int16_t f = Underlying(field))
        fSchema.GetFieldInfo(f, code, type, offset, size);
}

StringPtr QLMExchangeForm::GetFieldText(const void* record, int16_t field, StringPtr out, bool raw)
{
    out[0] = 0;
    if (const int16_t f = Underlying(field))
        fSchema.GetFieldText(record, f, out, raw);
    return out;
}

// An unknown field is ignored without an error. Errors from the schema reach the caller, and a
// badly written text is noted on the way.
void QLMExchangeForm::SetFieldFromText(void* record, int16_t field, StringPtr text)
{
    const int16_t f = Underlying(field);
    if (f == 0)
        return;
    try {
        fSchema.SetFieldFromText(record, f, text);
    } catch (CPErrorCode code) {
        // Other errors say nothing about the text itself, so they pass through without replacing
        // the last refusal noted.
        if (code == kCPErrBadFieldText)
            NoteRefused(field, text);
        throw;
    }
}

bool QLMExchangeForm::SetFieldFromWrittenText(void* record, int16_t field, StringPtr text)
{
    if (CPRecordSchema::SetFieldFromWrittenText(record, field, text))
        return true;
    NoteRefused(field, text);
    return false;
}

// Keeps the latest refusal only, under the name this form gives the field, so a nameless field can
// be reported by its code.
void QLMExchangeForm::NoteRefused(int16_t field, ConstStringPtr text)
{
    Str255 name;
    GetFieldName(field, name);
    fRefusedField = std::string(CPPStringView(name));
    fRefusedText = std::string(CPPStringView(text));
}

// By the names this form gives, not the schema's.
bool QLMExchangeForm::FindFieldByName(ConstStringPtr name, int16_t& outField)
{
    // The index is made at the first search and kept, so names that change later are not seen.
    if (!fByNameMade) {
        for (int16_t f = 1, n = GetFieldCount(); f <= n; ++f) {
            Str255 fieldName;
            GetFieldName(f, fieldName);
            // emplace keeps the entry already there: when fields 3 and 7 share a name, the search
            // finds 3.
            fByName.emplace(std::string(CPPStringView(fieldName)), f);
        }
        fByNameMade = true;
    }
    // Names compare exactly: byte for byte.
    const auto found = fByName.find(std::string(CPPStringView(name)));
    // outField is left as it was when the name is unknown.
    if (found == fByName.end())
        return false;
    outField = found->second;
    return true;
}

// "CPTE" is not listed here, though QLMMakeUserSetSection accepts it. The codes are four
// characters long, so "TVA " and "SEL " need their trailing space.
const ResType kQLMUserSetSectionTypes[18] = {
    CPFourCC("DEVI"), CPFourCC("FCAT"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("MODE"), CPFourCC("TITR"),
    CPFourCC("COLO"), CPFourCC("TIER"), CPFourCC("EXTL"), CPFourCC("CLFO"), CPFourCC("AFFA"), CPFourCC("TVA "),
    CPFourCC("DTVA"), CPFourCC("ARTI"), CPFourCC("IMMO"), CPFourCC("SEL "), CPFourCC("FLTS"), CPFourCC("FLTR"),
};

// False means an unknown type only. True does not promise a set: when the group has none, the
// section has a null set and neither schema nor form, so callers must test them.
bool QLMMakeUserSetSection(QLMUserPreferences& g, ResType type, QLMUserSetSection& out)
{
    out = QLMUserSetSection();
    out.type = type;
    std::unique_ptr<CPDataStructure> schema;
    CPResourceSet* set = nullptr;
    auto with = [&](CPResourceSet* s, auto make) {
        set = s;
        // No structure is made for a missing set, so the makers below can count on a set that is
        // not null.
        if (s)
            schema = make(s);
    };
    // The sets a group may keep without a getter of their own.
    auto kept = [&](CPResourceSet* s, ResType t) { return s ? s : g.FindGroupSet(t); };
    // Found before the switch because two cases need it: "EXTL" as its own set, and "CLFO" for the
    // links of its records. It may still be null.
    CPResourceSet* const links = kept(g.GetExternLinksSet(), CPFourCC("EXTL"));
    switch (type) {
    case CPFourCC("DEVI"): with(g.GetDevisesSet(), [](CPResourceSet* s) { return std::make_unique<QLMDeviseDataStructure>(s); }); break;
    case CPFourCC("CATE"):
        with(g.GetCategoriesSet(), [](CPResourceSet* s) { return std::make_unique<QLMCategorieDataStructure>(s, nullptr); });
        break;
    case CPFourCC("AFFE"):
        with(g.GetAffectationsSet(), [](CPResourceSet* s) { return std::make_unique<QLMAffectationDataStructure>(s); });
        break;
    case CPFourCC("MODE"): with(g.GetModesSet(), [](CPResourceSet* s) { return std::make_unique<QLMUserModeDataStructure>(s); }); break;
    case CPFourCC("TITR"):
        with(g.GetTitresSet(), [](CPResourceSet* s) { return std::make_unique<QLMTitreDataStructure>(s); });
        break;
    case CPFourCC("COLO"): with(g.GetColorsSet(), [](CPResourceSet* s) { return std::make_unique<QLMColorDataStructure>(s); }); break;
    // "TIER" is the set from GetDicoSet; the one from GetTiersSet goes under "CLFO".
    case CPFourCC("TIER"): with(g.GetDicoSet(), [](CPResourceSet* s) { return std::make_unique<QLMDicoDataStructure>(s); }); break;
    case CPFourCC("CLFO"):
        with(g.GetTiersSet(), [&](CPResourceSet* s) {
            return std::make_unique<QLMTiersDataStructure>(s, links,
                                                           std::make_unique<QLMExternIDSetStore>(g.GetExternIDSet()));
        });
        break;
    case CPFourCC("FCAT"): with(kept(g.GetFamiliesSet(), CPFourCC("FCAT")), [](CPResourceSet* s) { return std::make_unique<QLMCatFamilyDataStructure>(s); }); break;
    case CPFourCC("EXTL"): with(links, [](CPResourceSet* s) { return std::make_unique<QLMExternLinkDataStructure>(s); }); break;
    case CPFourCC("DTVA"):
        with(g.FindGroupSet(CPFourCC("DTVA")), [](CPResourceSet* s) { return std::make_unique<QLMDeclarationTVADataStructure>(s); });
        break;
    case CPFourCC("ARTI"):
        with(g.GetArticlesSet(), [&](CPResourceSet* s) {
            return std::make_unique<QLMArticleDataStructure>(s, g.GetCategoriesSet(), g.GetTauxTVASet());
        });
        break;
    case CPFourCC("IMMO"):
        with(g.FindGroupSet(CPFourCC("IMMO")), [](CPResourceSet* s) { return std::make_unique<QLMImmobilisationDataStructure>(s); });
        break;
    case CPFourCC("AFFA"): with(g.GetAffairesSet(), [](CPResourceSet* s) { return std::make_unique<QLMAffaireDataStructure>(s); }); break;
    case CPFourCC("TVA "): with(g.GetTauxTVASet(), [](CPResourceSet* s) { return std::make_unique<QLMTauxTVADataStructure>(s); }); break;
    // The structure also needs the sets that selections refer to, the same six that
    // QLMUserSelectionSets gathers.
    case CPFourCC("SEL "): {
        QLMSelectionSets sets;
        sets.categories = g.GetCategoriesSet();
        sets.affectations = g.GetAffectationsSet();
        sets.modes = g.GetModesSet();
        sets.tauxTVA = g.GetTauxTVASet();
        sets.tiers = g.GetTiersSet();
        sets.affaires = g.GetAffairesSet();
        with(g.GetOpSelectionsSet(), [&](CPResourceSet* s) { return std::make_unique<QLMSelectionDataStructure>(s, sets); });
        break;
    }
    case CPFourCC("CPTE"):
        with(g.GetRudavarSet(), [](CPResourceSet* s) { return std::make_unique<QLMUserCompteDataStructure>(s); });
        break;
    // Known types without a structure here: the result is true, with the type filled in and the
    // set left null.
    case CPFourCC("FLTS"): case CPFourCC("FLTR"):
        break;
    default: return false;
    }
    out.set = set;
    if (schema) {
        // Moved into the section first, because the form is then built on a reference to the
        // structure there; the local pointer is empty from here on.
        out.schema = std::move(schema);
        // The VAT return's last fields have no name: they travel under their codes.
        if (type == CPFourCC("DTVA"))
            out.form = std::make_unique<QLMExchangeForm>(*out.schema, QLMExchangeForm::StoredFields(*out.schema));
        else
            out.form = std::make_unique<QLMExchangeForm>(*out.schema);
    }
    return true;
}

