#include "storage/CPRecordSchema.h"

#include "core/CPPString.h"
#include "storage/CPDataStructure.h"

bool CPRecordSchema::SetFieldFromWrittenText(void* record, int16_t field, StringPtr text)
{
    return CPSetWrittenFieldText(*this, record, field, text);
}

bool CPRecordSchema::FindFieldByName(ConstStringPtr name, int16_t& outField)
{
    return FindNextFieldByName(name, 0, outField);
}

bool CPRecordSchema::FindNextFieldByName(ConstStringPtr name, int16_t after, int16_t& outField)
{
    int16_t count = GetFieldCount();
    for (int16_t field = int16_t(after + 1); field <= count; ++field) {
        Str255 fieldName;
        GetFieldName(field, fieldName);
        if (CPEqualPStrings(fieldName, name, true)) {
            outField = field;
            return true;
        }
    }
    return false;
}
