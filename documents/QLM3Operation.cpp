/*
 * Converts, initialises and copies the account file's records by treating each disk record as the
 * memory record of the same size. Conversions and initialisers view the disk bytes as the memory
 * type and call that type's own function, in place. Copies move the whole image and change no byte
 * order, so a record read from disk is converted before it is copied to memory, and one to be
 * written is converted after the copy. The operation and sub-operation copies also cap text
 * lengths.
 */
#include "documents/QLM3Operation.h"

#include <cstring>

// These sizes are the file format: a field added to a shared layout changes them and stops the
// build here.
static_assert(sizeof(QLM3CompteDataHeader) == 18 && sizeof(QLM3CompteInfos) == 382);
static_assert(sizeof(QLM3Operation) == 252 && sizeof(QLM3SousOperation) == 168);

namespace {

// A disk record is the memory record's image: the same layout converts both.
template <class Disk, class Memory>
Memory& AsMemory(Disk& record)
{
    // Guards the cast below: with unequal sizes, a conversion could run past the end of the disk
    // record.
    static_assert(sizeof(Disk) == sizeof(Memory));
    return reinterpret_cast<Memory&>(record);
}

// Copies the bytes, then writes the text again clipped to `limit` characters.
template <class R, uint16_t S>
void ClipText(R& record, CPText<S> field, size_t limit)
{
    // The first byte of a text is its length. Only that byte is lowered: with a limit of 99, a
    // length of 120 becomes 99 and the characters after the 99th stay in the record, ignored.
    unsigned char* p = record.Bytes() + field.offset;
    if (p[0] > limit)
        p[0] = uint8_t(limit);
}

// The texts a disk record's fields hold at most.
template <class R>
void ClipOperationTexts(R& r)
{
    ClipText(r, R::libelle, 99);
    ClipText(r, R::noCheque, 7);
    ClipText(r, R::releve, 5);
    ClipText(r, R::noPiece, 12);
}

template <class R>
void ClipSousOperationTexts(R& r)
{
    ClipText(r, R::libelle, 99);
}

template <class From, class To>
void CopyImage(const From& source, To& destination)
{
    // Both records must have one size, as memcpy takes its count from the destination alone.
    static_assert(sizeof(From) == sizeof(To));
    std::memcpy(destination.Bytes(), source.Bytes(), sizeof(To));
}

} // namespace

void InitQLM3CompteDataHeader(QLM3CompteDataHeader& header)
{
    // Saved first because the initialiser is handed the whole header, type included.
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
// Changes the record itself; with a byte-swapping format, a second call would swap the fields
// back.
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
void QLM3SousOperationToFormat(QLM3SousOperation& r, const CPDataFormat* f)
{
    SousOperationToFormat(AsMemory<QLM3SousOperation, SousOperation>(r), f);
}
void QLM3SousOperationFromFormat(QLM3SousOperation& r, const CPDataFormat* f)
{
    SousOperationFromFormat(AsMemory<QLM3SousOperation, SousOperation>(r), f);
}

void CopyOperationToDisk(const Operation& source, QLM3Operation& d)
{
    CopyImage(source, d);
    ClipOperationTexts(d);
}

// The clip matters on reading too, since a length byte taken from a file can be anything up to
// 255.
void CopyOperationFromDisk(const QLM3Operation& source, Operation& d)
{
    CopyImage(source, d);
    ClipOperationTexts(d);
}

void CopySousOperationToDisk(const SousOperation& source, QLM3SousOperation& d)
{
    CopyImage(source, d);
    ClipSousOperationTexts(d);
}

void CopySousOperationFromDisk(const QLM3SousOperation& source, SousOperation& d)
{
    CopyImage(source, d);
    ClipSousOperationTexts(d);
}

// The same layout converts both forms: the memory record takes the converted bytes itself.
void OperationFromSlot(const unsigned char* source, Operation& d, const CPDataFormat* f)
{
    // Writes the converted fields straight into d and leaves the slot's bytes as they were, so the
    // same slot can be read again.
    CPRecordFromFormatOf(kOperationLayout, d.Bytes(), source, f);
    ClipOperationTexts(d);
}

void SousOperationFromSlot(const unsigned char* source, SousOperation& d, const CPDataFormat* f)
{
    CPRecordFromFormatOf(kSousOperationLayout, d.Bytes(), source, f);
    ClipSousOperationTexts(d);
}

// Unlike the operation copies, these two clip no text: the header passes through byte for byte.
void CopyCompteInfosToDisk(const CompteInfos& source, QLM3CompteInfos& d) { CopyImage(source, d); }
void CopyCompteInfosFromDisk(const QLM3CompteInfos& source, CompteInfos& d) { CopyImage(source, d); }
