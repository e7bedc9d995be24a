// The column mapping of imports and exports: for each column of a delimited
// text the field it holds. The plain form maps column n to field n of a schema.
#pragma once

#include "core/CPTypes.h"

class CPDataStructure;

class CPImExStructure {
public:
    explicit CPImExStructure(bool columnNamesLine);
    CPImExStructure(CPDataStructure* schema, bool columnNamesLine);
    CPImExStructure(CPDataStructure* schema, int16_t columnCount, bool columnNamesLine);
    virtual ~CPImExStructure() = default;

    virtual bool HasColumnNamesLine();
    virtual int16_t GetColumnCount();
    // name: 256 bytes, the field's display name; used: n not above the count.
    virtual void GetColumn(int16_t n, StringPtr outName, bool& outUsed);
    virtual bool FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed);

protected:
    CPDataStructure* fSchema; // not owned, may be null
    int16_t fColumnCount;
    bool fColumnNamesLine;
};
