#include "documents/QLM3Operation.h"

#include <cstring>

static_assert(sizeof(QLM3CompteDataHeader) == 18 && sizeof(QLM3CompteInfos) == 382);
static_assert(sizeof(QLM3Operation) == 252 && sizeof(QLM3SousOperation) == 168);

namespace {

// A disk record is the memory record's image: the same layout converts both.
template <class Disk, class Memory>
Memory& AsMemory(Disk& record)
{
    static_assert(sizeof(Disk) == sizeof(Memory));
    return reinterpret_cast<Memory&>(record);
}

// Copies the bytes, then writes the text again clipped to `limit` characters.
template <class R, uint16_t S>
void ClipText(R& record, CPText<S> field, size_t limit)
{
    unsigned char* p = record.Bytes() + field.offset;
    if (p[0] > limit)
        p[0] = uint8_t(limit);
}

template <class From, class To>
void CopyImage(const From& source, To& destination)
{
    static_assert(sizeof(From) == sizeof(To));
    std::memcpy(destination.Bytes(), source.Bytes(), sizeof(To));
}

} // namespace

void InitQLM3CompteDataHeader(QLM3CompteDataHeader& header)
{
    const uint8_t type = header.Get(QLM3CompteDataHeader::type);
    InitCompteDataHeader(AsMemory<QLM3CompteDataHeader, CompteDataHeader>(header));
    header.Set(QLM3CompteDataHeader::type, type);
}

void InitQLM3CompteDataHeaderOfType(QLM3CompteDataHeader& header, uint8_t type)
{
    InitCompteDataHeader(AsMemory<QLM3CompteDataHeader, CompteDataHeader>(header));
    header.Set(QLM3CompteDataHeader::type, type);
}

void QLM3CompteDataHeaderToFormat(QLM3CompteDataHeader& h, const CPDataFormat* f)
{
    CompteDataHeaderToFormat(AsMemory<QLM3CompteDataHeader, CompteDataHeader>(h), f);
}
void QLM3CompteDataHeaderFromFormat(QLM3CompteDataHeader& h, const CPDataFormat* f)
{
    CompteDataHeaderFromFormat(AsMemory<QLM3CompteDataHeader, CompteDataHeader>(h), f);
}

void InitQLM3CompteInfos(QLM3CompteInfos& r) { InitCompteInfos(AsMemory<QLM3CompteInfos, CompteInfos>(r)); }
void InitQLM3Operation(QLM3Operation& r) { InitOperation(AsMemory<QLM3Operation, Operation>(r)); }
void InitQLM3SousOperation(QLM3SousOperation& r) { InitSousOperation(AsMemory<QLM3SousOperation, SousOperation>(r)); }

void QLM3CompteInfosToFormat(QLM3CompteInfos& r, const CPDataFormat* f)
{
    CompteInfosToFormat(AsMemory<QLM3CompteInfos, CompteInfos>(r), f);
}
void QLM3CompteInfosFromFormat(QLM3CompteInfos& r, const CPDataFormat* f)
{
    CompteInfosFromFormat(AsMemory<QLM3CompteInfos, CompteInfos>(r), f);
}
void QLM3OperationToFormat(QLM3Operation& r, const CPDataFormat* f)
{
    OperationToFormat(AsMemory<QLM3Operation, Operation>(r), f);
}
void QLM3OperationFromFormat(QLM3Operation& r, const CPDataFormat* f)
{
    OperationFromFormat(AsMemory<QLM3Operation, Operation>(r), f);
}
void QLM3OperationFromFormatOf(QLM3Operation& r, const unsigned char* source, const CPDataFormat* f)
{
    CPRecordFromFormatOf(kOperationLayout, r.Bytes(), source, f);
}
void QLM3SousOperationToFormat(QLM3SousOperation& r, const CPDataFormat* f)
{
    SousOperationToFormat(AsMemory<QLM3SousOperation, SousOperation>(r), f);
}
void QLM3SousOperationFromFormat(QLM3SousOperation& r, const CPDataFormat* f)
{
    SousOperationFromFormat(AsMemory<QLM3SousOperation, SousOperation>(r), f);
}

void QLM3SousOperationFromFormatOf(QLM3SousOperation& r, const unsigned char* source, const CPDataFormat* f)
{
    CPRecordFromFormatOf(kSousOperationLayout, r.Bytes(), source, f);
}

void CopyOperationToDisk(const Operation& source, QLM3Operation& d)
{
    CopyImage(source, d);
    ClipText(d, QLM3Operation::libelle, 99);
    ClipText(d, QLM3Operation::noCheque, 7);
    ClipText(d, QLM3Operation::releve, 5);
    ClipText(d, QLM3Operation::noPiece, 12);
}

void CopyOperationFromDisk(const QLM3Operation& source, Operation& d)
{
    CopyImage(source, d);
    ClipText(d, Operation::libelle, 99);
    ClipText(d, Operation::noCheque, 7);
    ClipText(d, Operation::releve, 5);
    ClipText(d, Operation::noPiece, 12);
}

void CopySousOperationToDisk(const SousOperation& source, QLM3SousOperation& d)
{
    CopyImage(source, d);
    ClipText(d, QLM3SousOperation::libelle, 99);
}

void CopySousOperationFromDisk(const QLM3SousOperation& source, SousOperation& d)
{
    CopyImage(source, d);
    ClipText(d, SousOperation::libelle, 99);
}

void CopyCompteInfosToDisk(const CompteInfos& source, QLM3CompteInfos& d) { CopyImage(source, d); }
void CopyCompteInfosFromDisk(const QLM3CompteInfos& source, CompteInfos& d) { CopyImage(source, d); }
