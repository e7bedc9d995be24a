#include "storage/CPImExStructure.h"

#include "storage/CPDataStructure.h"

CPImExStructure::CPImExStructure(bool columnNamesLine)
    : fSchema(nullptr), fColumnCount(0), fColumnNamesLine(columnNamesLine)
{
}

CPImExStructure::CPImExStructure(CPDataStructure* schema, bool columnNamesLine)
    : fSchema(schema), fColumnCount(schema ? schema->GetFieldCount() : 0), fColumnNamesLine(columnNamesLine)
{
}

CPImExStructure::CPImExStructure(CPDataStructure* schema, int16_t columnCount, bool columnNamesLine)
    : fSchema(schema), fColumnCount(columnCount), fColumnNamesLine(columnNamesLine)
{
}

bool CPImExStructure::HasColumnNamesLine() { return fColumnNamesLine; }
int16_t CPImExStructure::GetColumnCount() { return fColumnCount; }

void CPImExStructure::GetColumn(int16_t n, StringPtr outName, bool& outUsed)
{
    if (!fSchema)
        return;
    fSchema->GetFieldName(n, outName);
    outUsed = n <= fColumnCount;
}

bool CPImExStructure::FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed)
{
    if (!fSchema || !fSchema->FindFieldByName(name, outN))
        return false;
    outUsed = outN <= fColumnCount;
    return true;
}
