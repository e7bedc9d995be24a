// The common ground of the application's resource schemas: a field table
// over one record kind read and written through its set, link fields that
// show the name of the record an id points to, and the texts of month
// filters and id lists.
#pragma once

#include "storage/CPDataStructure.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPResourceSet;

// The initialiser of a record kind as the schemas call it.
template <class T, void (*Init)(T&)>
void QLMInitRecord(void* record)
{
    Init(*static_cast<T*>(record));
}

class QLMResourceSchema : public CPResourceStructure {
public:
    QLMResourceSchema(CPResourceSet* set, std::span<const CPSchemaField> fields, int16_t nameList, int32_t readSize,
                      InitProc init);

protected:
    // Field holds a 16-bit id of a record of linked, shown by its name.
    void Link(int16_t field, CPResourceSet* linked);
    CPResourceSet* LinkedSet(int16_t field) const;

    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;

    int32_t OffsetOf(int16_t field) const { return FieldRow(field).offset; }

private:
    std::vector<std::pair<int16_t, CPResourceSet*>> fLinks;
};

// A text value handed to SetFieldBytes, and one handed back by GetFieldBytes.
std::string_view QLMValueText(std::span<const unsigned char> value);
uint32_t QLMPutText(std::span<unsigned char> out, std::string_view text);

// Twelve letters, "O" for a month in the filter and "N" for one outside; a
// month is in when the text has its letter and that letter is not "N".
std::string QLMMonthText(const bool (&months)[12]);
void QLMMonthsOfText(std::string_view text, bool (&months)[12]);

// Names of the ids that the set has, a "," before every name but the one of
// the first id, at most 255 characters; and the ids of the pieces of a text
// cut at each "," that name a record of the set.
std::string QLMNamesOfIds(CPResourceSet* set, std::span<const ResID> ids);
std::vector<ResID> QLMIdsOfNames(CPResourceSet* set, std::string_view text);

int16_t QLMGetShort(const void* record, int32_t offset);
void QLMSetShort(void* record, int32_t offset, int16_t value);
