#include "storage/CPRecordSchema.h"

#include "core/CPPString.h"

bool CPRecordSchema::FindFieldByName(ConstStringPtr name, int16_t& outField)
{
    int16_t count = GetFieldCount();
    for (int16_t field = 1; field <= count; ++field) {
        Str255 fieldName;
        GetFieldName(field, fieldName);
        if (CPEqualPStrings(fieldName, name, true)) {
            outField = field;
            return true;
        }
    }
    return false;
}
