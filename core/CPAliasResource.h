// The stored file-reference record of type 'FILR' (82 bytes).
#pragma once

#include "core/CPTypes.h"

struct CPDataFormat;

// Packed as stored: copy a multi-byte field before taking its address or a reference.
#pragma pack(push, 2)
struct CPAliasResource {
    // The location in the older fixed-size form, kept as bytes.
    unsigned char fileSpec[70];
    OSType fileCreator;
    OSType fileType;
    uint8_t hasAlias;
    uint8_t pad;
    ResID aliasID;
};
#pragma pack(pop)
static_assert(sizeof(CPAliasResource) == 82);

// Clears every field but the bytes of fileSpec.
void CPInitAliasResource(CPAliasResource& record);
// Only aliasID is converted, and only for a swapped byte order.
void CPAliasResourceToFormat(CPAliasResource& record, const CPDataFormat* format);
void CPAliasResourceFromFormat(CPAliasResource& record, const CPDataFormat* format);
void CPSwapAliasResource(CPAliasResource& record);
