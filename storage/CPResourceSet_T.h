// Typed resource sets: the byte-level operations of a set reach typed
// operations over one stored record structure T.
#pragma once

#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <cstring>

// A set that is its own index (sorted, sortable, hierarchic): the index is
// built over the set itself.
template <class Index>
class CPIndexedResourceSet : public CPResourceSet, public Index {
public:
    // The set's operations win over the same names of the index and array parts.
    using CPResourceSet::CountEntries;
    using CPResourceSet::CountSubItems;
    using CPResourceSet::FindParentOfSubItem;
    using CPResourceSet::FindPositionInParent;
    using CPResourceSet::FindSubItemEntry;
    using CPResourceSet::GetEntryOfId;
    using CPResourceSet::GetIdAtEntry;
    using CPResourceSet::GetSubItemAt;
    using CPResourceSet::GetSubItemPosition;
    using CPResourceSet::ReadFromStream;
    using CPResourceSet::WriteToStream;

protected:
    // The set is the first base and is fully built when Index receives this as its set. With the
    // bases in the other order, Index would be given a set whose constructor has not run.
    template <class... IndexArgs>
    CPIndexedResourceSet(CPResourceStorage* storage, ResType type, int32_t recordSize, IndexArgs... indexArgs)
        : CPResourceSet(storage, type, recordSize), Index(this, indexArgs...)
    {
    }
};

// How a record kind is initialised and converted to and from a data format.
// Record kinds specialise it with their own routines; the default keeps the
// bytes as they are.
template <class T>
struct CPRecordTraits {
    // The bytes stay what the caller put in the buffer. The text import, for one, passes a
    // zero-filled record, which then starts as zeros.
    static void Init(T&) {}
    // Doing nothing fits only a T whose bytes read the same in each format; one with multi-byte
    // numbers needs a specialisation when formats differ in byte order.
    static void ToFormat(T&, const CPDataFormat&) {}
    static void FromFormat(T&, const CPDataFormat&) {}
};

// The typed operations over any set class Base (a plain, sorted, sortable,
// hierarchic or sub-set). Byte counts given to the byte-level operations are
// replaced by the size of T; a caller's smaller buffer is never overrun.
template <class T, class Base>
class CPTypedResourceSet : public Base {
public:
    using Base::Base;
    // Counts the padding of T as well, and is the byte count that the typed operations pass to
    // Base.
    static constexpr int32_t kSize = int32_t(sizeof(T));

    // Shares its name with the byte-level InitRecord below, which casts its pointer to T and calls
    // this one. That one gets no count, so its buffer must hold a whole T.
    virtual void InitRecord(ResID, T& record) { CPRecordTraits<T>::Init(record); }
    // The Base:: prefix here and in the other typed operations switches off virtual dispatch. A
    // plain WriteResource would reach the override below, which calls WriteRecord again, without
    // end.
    virtual void WriteRecord(ResID id, const T& record) { Base::WriteResource(id, &record, kSize); }
    // The raw byte-level operations are not overridden in this class, so an override of this or of
    // ReadRecordRaw affects typed calls only.
    virtual void WriteRecordRaw(ResID id, const CPDataFormat& format, const T& record)
    {
        Base::WriteResourceRaw(id, format, &record, kSize);
    }
    virtual uint32_t ReadRecord(ResID id, T& record) { return Base::ReadResource(id, &record, kSize); }
    virtual uint32_t ReadRecordRaw(ResID id, CPDataFormat& outFormat, T& record)
    {
        return Base::ReadResourceRaw(id, outFormat, &record, kSize);
    }
    virtual void AddRecord(ResID id, StringPtr name, const T& record, int16_t* outPosition = nullptr)
    {
        Base::AddResource(id, name, &record, kSize, outPosition);
    }
    virtual void InsertRecord(ResID afterId, ResID id, StringPtr name, const T& record,
                              int16_t* outPosition = nullptr)
    {
        Base::InsertResource(afterId, id, name, &record, kSize, outPosition);
    }
    virtual bool TryReadRecord(ResID id, T& record) { return Base::TryReadResource(id, &record, kSize); }
    virtual bool TryReadNamedRecord(ConstStringPtr name, ResID& outId, T& record)
    {
        return Base::TryReadNamedResource(name, outId, &record, kSize);
    }
    virtual void SetRecord(ResID id, ConstStringPtr name, const T& record)
    {
        Base::SetResource(id, name, &record, kSize);
    }
    // Answers false like a cancelled dialog, so EditResourceWithDialog changes nothing until a
    // derived class supplies an editor.
    virtual bool RunRecordEditDialog(StringPtr, T&) { return false; }
    virtual void ConvertRecordToFormat(ResID, T& record, const CPDataFormat& format)
    {
        CPRecordTraits<T>::ToFormat(record, format);
    }
    virtual void ConvertRecordFromFormat(ResID, T& record, const CPDataFormat& format)
    {
        CPRecordTraits<T>::FromFormat(record, format);
    }
    // The place to order members by fields of T; the byte-level CompareNames arrives here with two
    // whole records.
    virtual int16_t CompareRecords(ConstStringPtr nameA, const T& a, ConstStringPtr nameB, const T& b)
    {
        return Base::CompareNames(nameA, &a, sizeof(T), nameB, &b, sizeof(T));
    }

    // Byte-level operations routed to the typed ones.
    void InitRecord(ResID id, void* record) override { InitRecord(id, *static_cast<T*>(record)); }
    // With a T of 12 bytes, 8 bytes of data are stored as those 8 and four zeros, and of 20 bytes
    // only the first 12 are kept.
    void AddResource(ResID id, StringPtr name, const void* data, int32_t count,
                     int16_t* outPosition = nullptr) override
    {
        AddRecord(id, name, Whole(data, count), outPosition);
    }
    void InsertResource(ResID afterId, ResID id, StringPtr name, const void* data, int32_t count,
                        int16_t* outPosition = nullptr) override
    {
        InsertRecord(afterId, id, name, Whole(data, count), outPosition);
    }
    uint32_t ReadResource(ResID id, void* buffer, int32_t count) override
    {
        // The caller's buffer is used directly as a T, so it must be aligned for one and, when
        // count is negative, still have room for kSize bytes.
        if (Fits(count))
            return ReadRecord(id, *static_cast<T*>(buffer));
        T record;
        std::memset(&record, 0, sizeof(T));
        // Starts from the caller's bytes, so that whatever the read does not fill goes back
        // unchanged.
        std::memcpy(&record, buffer, size_t(count));
        uint32_t n = ReadRecord(id, record);
        std::memcpy(buffer, &record, size_t(count));
        // Answers no more than the caller received. With a T of 12 bytes and a count of 8, a read
        // of 12 answers 8 and a read of 5 answers 5.
        return n < uint32_t(count) ? n : uint32_t(count);
    }
    void WriteResource(ResID id, const void* data, int32_t count) override
    {
        WriteRecord(id, Whole(data, count));
    }
    bool TryReadResource(ResID id, void* buffer, int32_t count) override
    {
        if (Fits(count))
            return TryReadRecord(id, *static_cast<T*>(buffer));
        T record;
        std::memset(&record, 0, sizeof(T));
        std::memcpy(&record, buffer, size_t(count));
        bool ok = TryReadRecord(id, record);
        // Copied back on failure too; the buffer then holds its old bytes, except where
        // TryReadRecord changed the record.
        std::memcpy(buffer, &record, size_t(count));
        return ok;
    }
    bool TryReadNamedResource(ConstStringPtr name, ResID& outId, void* buffer, int32_t count) override
    {
        if (Fits(count))
            return TryReadNamedRecord(name, outId, *static_cast<T*>(buffer));
        T record;
        std::memset(&record, 0, sizeof(T));
        std::memcpy(&record, buffer, size_t(count));
        bool ok = TryReadNamedRecord(name, outId, record);
        std::memcpy(buffer, &record, size_t(count));
        return ok;
    }
    void SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count) override
    {
        SetRecord(id, name, Whole(data, count));
    }
    int16_t CompareNames(ConstStringPtr nameA, const void* dataA, uint32_t sizeA, ConstStringPtr nameB,
                         const void* dataB, uint32_t sizeB) override
    {
        // Both sides are compared as copies of full size, so a short record counts as ending in
        // zeros and null data as all zeros.
        return CompareRecords(nameA, Whole(dataA, int32_t(sizeA)), nameB, Whole(dataB, int32_t(sizeB)));
    }
    bool RunEditDialog(StringPtr name, void* record, uint32_t count) override
    {
        if (Fits(int32_t(count)))
            return RunRecordEditDialog(name, *static_cast<T*>(record));
        T whole = Whole(record, int32_t(count));
        bool ok = RunRecordEditDialog(name, whole);
        // Happens whatever the dialog answers, which matches the direct case above, where the
        // dialog works on the caller's own record.
        std::memcpy(record, &whole, count);
        return ok;
    }
    void ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override
    {
        Convert(id, record, count, format, true);
    }
    void ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override
    {
        Convert(id, record, count, format, false);
    }
    // The typed editor renames only when the name changed.
    bool EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition = nullptr) override
    {
        if (!this->HasResource(id))
            return false;
        T record;
        ReadRecord(id, record);
        Str255 oldName;
        this->GetResourceName(id, oldName);
        // The dialog starts from the present name. The length byte is copied along with the
        // characters, hence the + 1.
        std::memcpy(outName, oldName, size_t(oldName[0]) + 1);
        // Until here only the local record and outName have been touched, so a cancelled dialog
        // leaves the stored member alone.
        if (!RunRecordEditDialog(outName, record))
            return false;
        WriteRecord(id, record);
        if (CPPStringView(outName) != CPPStringView(oldName))
            this->SetResourceName(id, outName);
        // Looked up last, because the new data or name can move the member in a sorted set. The
        // edit is already stored by now, so a failing lookup answers 0 instead of raising.
        if (outPosition) {
            try {
                *outPosition = this->GetIndexOfId(id);
            } catch (...) {
                *outPosition = 0;
            }
        }
        return true;
    }

private:
    // A negative count stands for a whole record. With a kSize of 12, the counts -1, 12 and 20
    // fit, while 0 and 8 do not.
    static bool Fits(int32_t count) { return count < 0 || count >= kSize; }
    // A full record made of the caller's bytes, zero-padded when fewer.
    static T Whole(const void* data, int32_t count)
    {
        T record;
        // Clears the padding too, so records built from equal bytes start out equal throughout.
        // Filling a T bytewise requires it to be trivially copyable.
        std::memset(&record, 0, sizeof(T));
        if (data)
            std::memcpy(&record, data, Fits(count) ? sizeof(T) : size_t(count));
        return record;
    }
    // Converts in place when a whole T is there, leaving bytes beyond it alone. A shorter record
    // is converted in a zero-padded copy, of which only the first count bytes return: 8 of 12 in
    // the example of a 12-byte T.
    void Convert(ResID id, void* bytes, int32_t count, const CPDataFormat& format, bool toFormat)
    {
        if (Fits(count)) {
            T& record = *static_cast<T*>(bytes);
            toFormat ? ConvertRecordToFormat(id, record, format) : ConvertRecordFromFormat(id, record, format);
            return;
        }
        T record = Whole(bytes, count);
        toFormat ? ConvertRecordToFormat(id, record, format) : ConvertRecordFromFormat(id, record, format);
        std::memcpy(bytes, &record, size_t(count));
    }
};

// The typed form of a plain set. Its constructor supplies sizeof(T) as the record size, so the
// size given to the set cannot disagree with T.
template <class T>
class CPResourceSet_T : public CPTypedResourceSet<T, CPResourceSet> {
public:
    CPResourceSet_T(CPResourceStorage* storage, ResType type)
        : CPTypedResourceSet<T, CPResourceSet>(storage, type, int32_t(sizeof(T)))
    {
    }
};
