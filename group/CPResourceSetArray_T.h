// Records made of a header followed by any number of items (a budget item
// and its monthly amounts, an account's schedule and its entries): the
// stored length is the header's plus n items'. Both parts are converted by
// their own kind; a record shorter than its header reads as a default header.
#pragma once

#include "documents/QLMStoredRecord.h"
#include "core/CPStream.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

template <class H, class I, class Base>
class CPResourceSetArray_T : public Base {
public:
    using Base::Base;
    static constexpr uint32_t kHeaderSize = uint32_t(sizeof(H));
    static constexpr uint32_t kItemSize = uint32_t(sizeof(I));

    virtual void InitHeader(H& header) { QLMStoredRecord<H>::Init(header); }
    virtual void FlipRecordToFormat(H& header, const CPDataFormat& f) { QLMStoredRecord<H>::ToFormat(header, f); }
    virtual void FlipRecordFromFormat(H& header, const CPDataFormat& f) { QLMStoredRecord<H>::FromFormat(header, f); }
    virtual void FlipItemToFormat(I& item, const CPDataFormat& f) { QLMStoredRecord<I>::ToFormat(item, f); }
    virtual void FlipItemFromFormat(I& item, const CPDataFormat& f) { QLMStoredRecord<I>::FromFormat(item, f); }

    // A new record is a default header without items.
    uint32_t GetRecordSizeOrZero() override { return kHeaderSize; }
    void InitRecord(ResID, void* record) override { InitHeader(*static_cast<H*>(record)); }
    void ConvertToFormat(ResID, void* record, int32_t count, const CPDataFormat& format) override
    {
        Convert(static_cast<unsigned char*>(record), count, format, true);
    }
    void ConvertFromFormat(ResID, void* record, int32_t count, const CPDataFormat& format) override
    {
        Convert(static_cast<unsigned char*>(record), count, format, false);
    }

    // The header alone; false (and a default header) when the record is absent.
    bool ReadRecord(ResID id, H& out)
    {
        std::vector<unsigned char> bytes;
        return ReadWhole(id, out, bytes);
    }
    // Replaces the header, keeping the items.
    void WriteRecord(ResID id, const H& header)
    {
        H old;
        std::vector<unsigned char> bytes;
        ReadWhole(id, old, bytes);
        if (bytes.size() < kHeaderSize)
            bytes.resize(kHeaderSize, 0);
        std::memcpy(bytes.data(), &header, kHeaderSize);
        this->WriteResource(id, bytes.data(), int32_t(bytes.size()));
    }
    void ReadItems(ResID id, std::vector<I>& out)
    {
        H header;
        std::vector<unsigned char> bytes;
        out.clear();
        if (ReadWhole(id, header, bytes))
            Split(bytes, out);
    }
    // The existing header (a default one for a new record) with these items.
    void WriteItems(ResID id, ConstStringPtr name, const std::vector<I>& items)
    {
        H header;
        std::vector<unsigned char> bytes;
        ReadWhole(id, header, bytes);
        SetRecordWithItems(id, name, header, items);
    }
    bool ReadRecordWithItems(ResID id, H& header, std::vector<I>& items)
    {
        std::vector<unsigned char> bytes;
        items.clear();
        if (!ReadWhole(id, header, bytes))
            return false;
        Split(bytes, items);
        return true;
    }
    bool TryReadRecordWithItems(ResID id, H& header, std::vector<I>& items)
    {
        try {
            return id != 0 && this->HasResource(id) && ReadRecordWithItems(id, header, items);
        } catch (...) {
            return false;
        }
    }
    void WriteRecordWithItems(ResID id, const H& header, const std::vector<I>& items)
    {
        std::vector<unsigned char> bytes = Join(header, items);
        this->WriteResource(id, bytes.data(), int32_t(bytes.size()));
    }
    // id 0 takes a new one; the id given to the record in outId.
    void AddRecordWithItems(ResID id, ConstStringPtr name, const H& header, const std::vector<I>& items,
                            ResID& outId)
    {
        if (id == 0)
            id = this->NewUniqueId();
        std::vector<unsigned char> bytes = Join(header, items);
        Str255 text;
        CPCopyPString(name, text);
        this->AddResource(id, text, bytes.data(), int32_t(bytes.size()));
        outId = id;
    }
    // Whole records, header and items, in and out of a stream in its format.
    // An import under id 0 is dropped, one shorter than its header takes a
    // default header; an existing id takes the imported name and bytes.
    void ReadRecordFromStream(CPStream& stream, ResID id, StringPtr name, uint32_t count,
                              const CPDataFormat* format) override
    {
        std::vector<unsigned char> bytes(std::max(count, kHeaderSize), 0);
        if (count > 0)
            stream.ReadBytes(bytes.data(), count);
        if (id == 0)
            return;
        Convert(bytes.data(), int32_t(count), *format, false);
        if (count < kHeaderSize) {
            H header;
            InitHeader(header);
            std::memcpy(&header, bytes.data(), count);
            std::memcpy(bytes.data(), &header, kHeaderSize);
        }
        if (this->HasResource(id)) {
            this->SetResourceName(id, name);
            this->WriteResource(id, bytes.data(), int32_t(bytes.size()));
        } else {
            this->AddResource(id, name, bytes.data(), int32_t(bytes.size()));
        }
    }
    void WriteRecordToStream(CPStream& stream, ResID id, const CPDataFormat* format) override
    {
        H header;
        std::vector<unsigned char> bytes;
        ReadWhole(id, header, bytes);
        Convert(bytes.data(), int32_t(bytes.size()), *format, true);
        if (!bytes.empty())
            stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    }

    // Rewrites an existing record (renamed only when the name differs exactly), else adds it.
    void SetRecordWithItems(ResID id, ConstStringPtr name, const H& header, const std::vector<I>& items)
    {
        if (this->HasResource(id)) {
            WriteRecordWithItems(id, header, items);
            Str255 old;
            this->GetResourceName(id, old);
            if (!CPEqualPStrings(old, name, true)) {
                Str255 text;
                CPCopyPString(name, text);
                this->SetResourceName(id, text);
            }
            return;
        }
        ResID added = 0;
        AddRecordWithItems(id, name, header, items, added);
    }

protected:
    // The whole stored record in host form, and its header over a default one.
    bool ReadWhole(ResID id, H& header, std::vector<unsigned char>& bytes)
    {
        InitHeader(header);
        bytes.clear();
        if (!this->HasResource(id))
            return false;
        bytes.resize(this->GetResourceSize(id));
        if (!bytes.empty())
            bytes.resize(this->ReadResource(id, bytes.data(), int32_t(bytes.size())));
        std::memcpy(&header, bytes.data(), std::min<size_t>(bytes.size(), kHeaderSize));
        return true;
    }
    static void Split(const std::vector<unsigned char>& bytes, std::vector<I>& out)
    {
        for (size_t at = kHeaderSize; at + kItemSize <= bytes.size(); at += kItemSize) {
            I item;
            std::memcpy(&item, bytes.data() + at, kItemSize);
            out.push_back(item);
        }
    }
    static std::vector<unsigned char> Join(const H& header, const std::vector<I>& items)
    {
        std::vector<unsigned char> bytes(kHeaderSize + kItemSize * items.size());
        std::memcpy(bytes.data(), &header, kHeaderSize);
        for (size_t i = 0; i < items.size(); ++i)
            std::memcpy(bytes.data() + kHeaderSize + i * kItemSize, &items[i], kItemSize);
        return bytes;
    }

private:
    void Convert(unsigned char* bytes, int32_t count, const CPDataFormat& format, bool toFormat)
    {
        if (count <= 0)
            return;
        const size_t n = size_t(count);
        H header;
        std::memset(&header, 0, kHeaderSize);
        std::memcpy(&header, bytes, std::min<size_t>(n, kHeaderSize));
        toFormat ? FlipRecordToFormat(header, format) : FlipRecordFromFormat(header, format);
        std::memcpy(bytes, &header, std::min<size_t>(n, kHeaderSize));
        for (size_t at = kHeaderSize; at + kItemSize <= n; at += kItemSize) {
            I item;
            std::memcpy(&item, bytes + at, kItemSize);
            toFormat ? FlipItemToFormat(item, format) : FlipItemFromFormat(item, format);
            std::memcpy(bytes + at, &item, kItemSize);
        }
    }
};
