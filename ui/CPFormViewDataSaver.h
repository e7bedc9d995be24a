// Value savers keep named values of a form (texts, numbers, integers,
// booleans) under keys matched ignoring case and diacritics, backed by a
// preference store, and named snapshots of all the values: archives. The
// array saver caches the values in memory, writes them to the store only on
// request and stores each archive as one data entry of the store under
// B_1, B_2, ... with their number under B_Count. An archive entry is
// [name length, name, record count (32-bit LE), 536 (32-bit LE), records].
// Without a store it is an in-memory cache whose store operations do nothing.
// Keys and values are never logged; a secure field never writes through a saver.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPPString.h"
#include "ui/CPPreferencesSource.h"

#include <span>
#include <vector>

class CPFormViewDataSaver {
public:
    explicit CPFormViewDataSaver(CPPreferencesSource* source) : fSource(source) {}
    CPFormViewDataSaver(const CPFormViewDataSaver&) = delete;
    CPFormViewDataSaver& operator=(const CPFormViewDataSaver&) = delete;
    virtual ~CPFormViewDataSaver() = default;

    // The base asks the store directly.
    virtual void GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultText);
    virtual void SetString(ConstStringPtr key, ConstStringPtr text) = 0;
    virtual int32_t GetInt(ConstStringPtr key, int32_t defaultValue);
    virtual void SetInt(ConstStringPtr key, int32_t value) = 0;
    virtual double GetDouble(ConstStringPtr key, double defaultValue);
    virtual void SetDouble(ConstStringPtr key, double value) = 0;
    virtual bool GetBool(ConstStringPtr key, bool defaultValue);
    virtual void SetBool(ConstStringPtr key, bool value) = 0;
    virtual void ReloadFromSource() = 0;
    virtual void WriteToSource() = 0;
    virtual uint32_t CountArchives() const = 0;
    // Indexes from 1; one out of range raises CPException 7.
    virtual void GetArchiveName(uint32_t index, StringPtr out) const = 0;
    virtual void RemoveArchiveAt(uint32_t index) = 0;
    virtual uint32_t StoreArchive(ConstStringPtr name) = 0;
    virtual void UpdateArchiveAt(uint32_t index) = 0;
    virtual void RestoreArchiveAt(uint32_t index) = 0;
    virtual void LoadArchives(ConstStringPtr baseKey) = 0;
    virtual void SaveArchives(ConstStringPtr baseKey) = 0;

    CPPreferencesSource* GetSource() const { return fSource; }

private:
    CPPreferencesSource* fSource;
};

// Kinds of a record: the value set last.
enum : int32_t { kFormDataText = 1, kFormDataNumber = 2, kFormDataInteger = 3, kFormDataBoolean = 4 };

// One key and its values; also the stored layout of 536 bytes.
struct CPFormViewArrayDataItem {
    unsigned char key[256] = {0};
    int32_t kind = 0;
    unsigned char text[256] = {0};
    uint32_t reserved1 = 0;
    double number = 0;
    int32_t integer = 0;
    uint8_t boolean = 0;
    uint8_t reserved2[3] = {0, 0, 0};
};
static_assert(sizeof(CPFormViewArrayDataItem) == 536, "the stored record is 536 bytes");

constexpr uint32_t kFormDataRecordSize = 536;

using CPFormViewArrayDataItems = CPArray_T<CPFormViewArrayDataItem>;

struct CPFormViewArrayDataArchive {
    unsigned char name[256] = {0};
    // Owned by the saver; none for an archive without records.
    CPFormViewArrayDataItems* values = nullptr;
};

// An archive entry's bytes, and their reading; a name, count or size that
// the bytes cannot hold, or a size other than 536, reads as no records.
std::vector<uint8_t> CPEncodeFormDataArchive(ConstStringPtr name, const CPFormViewArrayDataItems& records);
bool CPDecodeFormDataArchive(std::span<const uint8_t> bytes, StringPtr name, CPFormViewArrayDataItems& records);

class CPFormViewArrayDataSaver : public CPFormViewDataSaver {
public:
    explicit CPFormViewArrayDataSaver(CPPreferencesSource* source = nullptr);
    ~CPFormViewArrayDataSaver() override;

    void GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultText) override;
    void SetString(ConstStringPtr key, ConstStringPtr text) override;
    int32_t GetInt(ConstStringPtr key, int32_t defaultValue) override;
    void SetInt(ConstStringPtr key, int32_t value) override;
    double GetDouble(ConstStringPtr key, double defaultValue) override;
    void SetDouble(ConstStringPtr key, double value) override;
    bool GetBool(ConstStringPtr key, bool defaultValue) override;
    void SetBool(ConstStringPtr key, bool value) override;
    void ReloadFromSource() override;
    void WriteToSource() override;
    uint32_t CountArchives() const override { return fArchives.GetCount(); }
    void GetArchiveName(uint32_t index, StringPtr out) const override;
    void RemoveArchiveAt(uint32_t index) override;
    uint32_t StoreArchive(ConstStringPtr name) override;
    void UpdateArchiveAt(uint32_t index) override;
    void RestoreArchiveAt(uint32_t index) override;
    void LoadArchives(ConstStringPtr baseKey) override;
    void SaveArchives(ConstStringPtr baseKey) override;

    const CPFormViewArrayDataItems& GetRecords() const { return fRecords; }
    // The records of archive index; none for an archive without records.
    const CPFormViewArrayDataItems* GetArchiveRecords(uint32_t index) const;

private:
    // 0 when no record has the key.
    uint32_t FindRecord(ConstStringPtr key) const;
    // The record of the key; false when there is none.
    bool ReadRecord(ConstStringPtr key, CPFormViewArrayDataItem& out) const;
    // The record of the key, a new one when there is none.
    template <class Set>
    void SetField(ConstStringPtr key, int32_t kind, Set set);
    void RemoveAllArchives();

    CPFormViewArrayDataItems fRecords;
    CPArray_T<CPFormViewArrayDataArchive> fArchives;
};
