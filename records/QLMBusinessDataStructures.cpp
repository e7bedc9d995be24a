#include "records/QLMBusinessDataStructures.h"

#include "core/CPPString.h"
#include "records/ImmobilisationRecords.h"
#include "records/QLMBusinessSchemaTables.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"

#include <cstring>

namespace {

constexpr int16_t kTauxField = 8;
constexpr int16_t kCategorieField = 10;

} // namespace

QLMCatFamilyDataStructure::QLMCatFamilyDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kQLMCatFamilyFields, 624, int32_t(sizeof(UserCatFamily)),
                        &QLMInitRecord<UserCatFamily, InitUserCatFamily>)
{
}

QLMArticleDataStructure::QLMArticleDataStructure(CPResourceSet* articles, CPResourceSet* categories,
                                                 CPResourceSet* rates)
    : QLMResourceSchema(articles, kQLMArticleFields, 635, int32_t(sizeof(Article)),
                        &QLMInitRecord<Article, InitArticle>),
      fCategories(categories), fRates(rates)
{
}

CPResourceSet* QLMArticleDataStructure::SetOfLink(int16_t field) const
{
    return field == kTauxField ? fRates : fCategories;
}

uint32_t QLMArticleDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                      std::span<unsigned char> out, bool raw)
{
    if (!raw && (field == kTauxField || field == kCategorieField)) {
        Str255 name;
        CPLinkedName(SetOfLink(field), QLMGetShort(local, OffsetOf(field)), name);
        return QLMPutText(out, CPPStringView(name));
    }
    return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
}

StringPtr QLMArticleDataStructure::SetFieldFromText(void* record, int16_t field, StringPtr text)
{
    if (field != kTauxField && field != kCategorieField)
        return QLMResourceSchema::SetFieldFromText(record, field, text);
    // A name, never created here.
    const int16_t id = CPLinkedId(SetOfLink(field), text);
    unsigned char bytes[2];
    std::memcpy(bytes, &id, 2);
    SetFieldBytes(record, field, bytes);
    return text;
}

QLMDeclarationTVADataStructure::QLMDeclarationTVADataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kQLMDeclarationTVAFields, 621, int32_t(sizeof(DeclarationTVA)),
                        &QLMInitRecord<DeclarationTVA, InitDeclarationTVA>)
{
}

QLMImmobilisationDataStructure::QLMImmobilisationDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kQLMImmobilisationFields, 622, int32_t(sizeof(Immobilisation)),
                        &QLMInitRecord<Immobilisation, InitImmobilisation>)
{
}

QLMExternLinkDataStructure::QLMExternLinkDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kQLMExternLinkFields, 623, int32_t(sizeof(QLMExternLink)),
                        &QLMInitRecord<QLMExternLink, InitQLMExternLink>)
{
}
