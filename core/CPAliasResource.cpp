/*
 * Clears and byte-swaps the stored file-reference record, whose field offsets are pinned at
 * compile time because they are part of the stored layout.
 */
#include "core/CPAliasResource.h"

#include "core/CPDataFormat.h"

#include <cstddef>

static_assert(offsetof(CPAliasResource, fileCreator) == 70);
static_assert(offsetof(CPAliasResource, fileType) == 74);
static_assert(offsetof(CPAliasResource, hasAlias) == 78);
static_assert(offsetof(CPAliasResource, aliasID) == 80);

void CPInitAliasResource(CPAliasResource& record)
{
    record.fileCreator = 0;
    record.fileType = 0;
    record.hasAlias = 0;
    record.pad = 0;
    record.aliasID = 0;
}

// Swapping twice restores the value (0x0102, 0x0201, 0x0102), so one routine serves reading and
// writing.
void CPSwapAliasResource(CPAliasResource& record) { record.aliasID = ResID(CPSwap16(uint16_t(record.aliasID))); }

void CPAliasResourceToFormat(CPAliasResource& record, const CPDataFormat* format)
{
    // A null format leaves the record in host order.
    if (format != nullptr && format->byteOrder == kCPByteOrderSwapped)
        CPSwapAliasResource(record);
}

void CPAliasResourceFromFormat(CPAliasResource& record, const CPDataFormat* format)
{
    CPAliasResourceToFormat(record, format);
}
