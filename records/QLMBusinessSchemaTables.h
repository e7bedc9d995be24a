// The field tables of the business records' schemas and of the sales
// documents' shared table, generated from records/tables/QLMBusinessSchemaFields.tsv.
#pragma once

#include "storage/CPDataStructure.h"

#include <cstdint>

extern const CPSchemaField kQLMCatFamilyFields[3];
extern const CPSchemaField kQLMArticleFields[11];
extern const CPSchemaField kQLMDeclarationTVAFields[18];
extern const CPSchemaField kQLMImmobilisationFields[11];
extern const CPSchemaField kQLMExternLinkFields[9];

// The 61 columns of a sales document and its lines; each field's offset is
// inside the part of the document that kQLMFactureFieldParts names.
enum QLMFacturePart : uint8_t {
    kQLMFactureHeaderPart,
    kQLMFactureClientPart,
    kQLMFactureLivraisonPart,
    kQLMFactureExtraPart,
    kQLMFactureLinePart,
    kQLMFactureNoPart, // computed when read
};
extern const CPSchemaField kQLMFactureFields[61];
extern const uint8_t kQLMFactureFieldParts[61];
