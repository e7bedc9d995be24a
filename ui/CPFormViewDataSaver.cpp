#include "ui/CPFormViewDataSaver.h"

#include <cstring>
#include <memory>

namespace {

constexpr unsigned char kCountSuffix[] = "\x06_Count";

CPPString KeyWithSuffix(ConstStringPtr base, ConstStringPtr suffix)
{
    CPPString key(base);
    key.Append(suffix);
    return key;
}

CPPString ArchiveKey(ConstStringPtr base, uint32_t n)
{
    CPPString key(base);
    key.Append(std::string_view("_"));
    Str255 number;
    key.Append(CPNumToPString(int32_t(n), number));
    return key;
}

void CopyText(ConstStringPtr source, unsigned char (&destination)[256])
{
    std::memcpy(destination, source, size_t(source[0]) + 1);
}

// Little-endian fields, so the entries read the same on every machine.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutBytes(std::vector<uint8_t>& out, const unsigned char* bytes, size_t count)
{
    out.insert(out.end(), bytes, bytes + count);
}

uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

uint64_t GetU64(const uint8_t* p) { return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32; }

void PutRecord(std::vector<uint8_t>& out, const CPFormViewArrayDataItem& r)
{
    PutBytes(out, r.key, 256);
    PutU32(out, uint32_t(r.kind));
    PutBytes(out, r.text, 256);
    PutU32(out, 0);
    uint64_t bits;
    std::memcpy(&bits, &r.number, 8);
    PutU64(out, bits);
    PutU32(out, uint32_t(r.integer));
    out.push_back(r.boolean);
    PutBytes(out, r.reserved2, 3);
}

CPFormViewArrayDataItem GetRecord(const uint8_t* p)
{
    CPFormViewArrayDataItem r;
    std::memcpy(r.key, p, 256);
    r.kind = int32_t(GetU32(p + 256));
    std::memcpy(r.text, p + 260, 256);
    const uint64_t bits = GetU64(p + 520);
    std::memcpy(&r.number, &bits, 8);
    r.integer = int32_t(GetU32(p + 528));
    r.boolean = p[532];
    return r;
}

} // namespace

std::vector<uint8_t> CPEncodeFormDataArchive(ConstStringPtr name, const CPFormViewArrayDataItems& records)
{
    std::vector<uint8_t> out;
    PutBytes(out, name, size_t(name[0]) + 1);
    PutU32(out, records.GetCount());
    PutU32(out, kFormDataRecordSize);
    for (uint32_t i = 1; i <= records.GetCount(); ++i) {
        CPFormViewArrayDataItem r;
        records.GetItem(i, r);
        PutRecord(out, r);
    }
    return out;
}

bool CPDecodeFormDataArchive(std::span<const uint8_t> bytes, StringPtr name, CPFormViewArrayDataItems& records)
{
    records.RemoveAllItems();
    name[0] = 0;
    if (bytes.empty())
        return false;
    const size_t n = bytes[0];
    if (bytes.size() < 1 + n)
        return false;
    std::memcpy(name, bytes.data(), 1 + n);
    if (bytes.size() < 9 + n)
        return false;
    const uint32_t count = GetU32(bytes.data() + 1 + n);
    const uint32_t size = GetU32(bytes.data() + 5 + n);
    const size_t room = bytes.size() - 9 - n;
    if (size != kFormDataRecordSize || uint64_t(count) * kFormDataRecordSize > room)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        records.AddItem(GetRecord(bytes.data() + 9 + n + size_t(i) * kFormDataRecordSize));
    return true;
}

// ---------------------------------------------------------------------------
// The base: the store alone

void CPFormViewDataSaver::GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultText)
{
    CPCopyPString(defaultText, out);
    if (fSource)
        fSource->GetString(key, defaultText, out);
}

int32_t CPFormViewDataSaver::GetInt(ConstStringPtr key, int32_t defaultValue)
{
    int32_t value = defaultValue;
    if (fSource)
        fSource->GetInt(key, defaultValue, value);
    return value;
}

double CPFormViewDataSaver::GetDouble(ConstStringPtr key, double defaultValue)
{
    double value = defaultValue;
    if (fSource)
        fSource->GetDouble(key, value, defaultValue);
    return value;
}

bool CPFormViewDataSaver::GetBool(ConstStringPtr key, bool defaultValue)
{
    bool value = defaultValue;
    if (fSource)
        fSource->GetBool(key, defaultValue, value);
    return value;
}

// ---------------------------------------------------------------------------
// The array saver

CPFormViewArrayDataSaver::CPFormViewArrayDataSaver(CPPreferencesSource* source)
    : CPFormViewDataSaver(source), fRecords(5), fArchives(5)
{
}

CPFormViewArrayDataSaver::~CPFormViewArrayDataSaver() { RemoveAllArchives(); }

uint32_t CPFormViewArrayDataSaver::FindRecord(ConstStringPtr key) const
{
    for (uint32_t i = 1; i <= fRecords.GetCount(); ++i) {
        CPFormViewArrayDataItem r;
        fRecords.GetItem(i, r);
        if (CPEqualPStrings(r.key, key, false))
            return i;
    }
    return 0;
}

bool CPFormViewArrayDataSaver::ReadRecord(ConstStringPtr key, CPFormViewArrayDataItem& out) const
{
    const uint32_t index = FindRecord(key);
    if (index != 0)
        fRecords.GetItem(index, out);
    return index != 0;
}

template <class Set>
void CPFormViewArrayDataSaver::SetField(ConstStringPtr key, int32_t kind, Set set)
{
    CPFormViewArrayDataItem r;
    const uint32_t index = FindRecord(key);
    if (index != 0)
        fRecords.GetItem(index, r);
    else
        CopyText(key, r.key);
    r.kind = kind;
    set(r);
    if (index != 0)
        fRecords.SetItem(index, r);
    else
        fRecords.AddItem(r);
}

void CPFormViewArrayDataSaver::GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultText)
{
    CPFormViewArrayDataItem r;
    if (ReadRecord(key, r))
        CPCopyPString(r.text, out);
    else
        CPFormViewDataSaver::GetString(key, out, defaultText);
}

void CPFormViewArrayDataSaver::SetString(ConstStringPtr key, ConstStringPtr text)
{
    SetField(key, kFormDataText, [&](CPFormViewArrayDataItem& r) { CopyText(text, r.text); });
}

int32_t CPFormViewArrayDataSaver::GetInt(ConstStringPtr key, int32_t defaultValue)
{
    CPFormViewArrayDataItem r;
    return ReadRecord(key, r) ? r.integer : CPFormViewDataSaver::GetInt(key, defaultValue);
}

void CPFormViewArrayDataSaver::SetInt(ConstStringPtr key, int32_t value)
{
    SetField(key, kFormDataInteger, [&](CPFormViewArrayDataItem& r) { r.integer = value; });
}

double CPFormViewArrayDataSaver::GetDouble(ConstStringPtr key, double defaultValue)
{
    CPFormViewArrayDataItem r;
    return ReadRecord(key, r) ? r.number : CPFormViewDataSaver::GetDouble(key, defaultValue);
}

void CPFormViewArrayDataSaver::SetDouble(ConstStringPtr key, double value)
{
    SetField(key, kFormDataNumber, [&](CPFormViewArrayDataItem& r) { r.number = value; });
}

bool CPFormViewArrayDataSaver::GetBool(ConstStringPtr key, bool defaultValue)
{
    CPFormViewArrayDataItem r;
    return ReadRecord(key, r) ? r.boolean != 0 : CPFormViewDataSaver::GetBool(key, defaultValue);
}

void CPFormViewArrayDataSaver::SetBool(ConstStringPtr key, bool value)
{
    SetField(key, kFormDataBoolean, [&](CPFormViewArrayDataItem& r) { r.boolean = value ? 1 : 0; });
}

void CPFormViewArrayDataSaver::ReloadFromSource()
{
    CPPreferencesSource* source = GetSource();
    if (!source)
        return;
    for (uint32_t i = 1; i <= fRecords.GetCount(); ++i) {
        CPFormViewArrayDataItem r;
        fRecords.GetItem(i, r);
        switch (r.kind) {
        case kFormDataText: {
            Str255 text;
            source->GetString(r.key, r.text, text);
            CopyText(text, r.text);
            break;
        }
        case kFormDataNumber: source->GetDouble(r.key, r.number, r.number); break;
        case kFormDataInteger: source->GetInt(r.key, r.integer, r.integer); break;
        case kFormDataBoolean: {
            bool value = r.boolean != 0;
            source->GetBool(r.key, value, value);
            r.boolean = value ? 1 : 0;
            break;
        }
        default: break;
        }
        fRecords.SetItem(i, r);
    }
}

void CPFormViewArrayDataSaver::WriteToSource()
{
    CPPreferencesSource* source = GetSource();
    if (!source)
        return;
    for (uint32_t i = 1; i <= fRecords.GetCount(); ++i) {
        CPFormViewArrayDataItem r;
        fRecords.GetItem(i, r);
        switch (r.kind) {
        case kFormDataText: source->SetString(r.key, r.text); break;
        case kFormDataNumber: source->SetDouble(r.key, r.number); break;
        case kFormDataInteger: source->SetInt(r.key, r.integer); break;
        case kFormDataBoolean: source->SetBool(r.key, r.boolean != 0); break;
        default: break;
        }
    }
}

void CPFormViewArrayDataSaver::GetArchiveName(uint32_t index, StringPtr out) const
{
    CPFormViewArrayDataArchive archive;
    fArchives.GetItem(index, archive);
    CPCopyPString(archive.name, out);
}

const CPFormViewArrayDataItems* CPFormViewArrayDataSaver::GetArchiveRecords(uint32_t index) const
{
    CPFormViewArrayDataArchive archive;
    fArchives.GetItem(index, archive);
    return archive.values;
}

void CPFormViewArrayDataSaver::RemoveArchiveAt(uint32_t index)
{
    CPFormViewArrayDataArchive archive;
    fArchives.GetItem(index, archive);
    fArchives.RemoveItemAt(index);
    delete archive.values;
}

void CPFormViewArrayDataSaver::RemoveAllArchives()
{
    while (fArchives.GetCount() > 0)
        RemoveArchiveAt(fArchives.GetCount());
}

uint32_t CPFormViewArrayDataSaver::StoreArchive(ConstStringPtr name)
{
    for (uint32_t i = 1; i <= fArchives.GetCount(); ++i) {
        CPFormViewArrayDataArchive archive;
        fArchives.GetItem(i, archive);
        if (CPEqualPStrings(archive.name, name, false)) {
            UpdateArchiveAt(i);
            return i;
        }
    }
    auto values = std::make_unique<CPFormViewArrayDataItems>(5);
    values->AppendArray(fRecords);
    CPFormViewArrayDataArchive archive;
    CopyText(name, archive.name);
    archive.values = values.get();
    fArchives.AddItem(archive);
    values.release();
    return fArchives.GetCount();
}

void CPFormViewArrayDataSaver::UpdateArchiveAt(uint32_t index)
{
    CPFormViewArrayDataArchive archive;
    fArchives.GetItem(index, archive);
    if (!archive.values) {
        archive.values = new CPFormViewArrayDataItems(5);
        fArchives.SetItem(index, archive);
    }
    archive.values->RemoveAllItems();
    archive.values->AppendArray(fRecords);
}

void CPFormViewArrayDataSaver::RestoreArchiveAt(uint32_t index)
{
    CPFormViewArrayDataArchive archive;
    fArchives.GetItem(index, archive);
    if (!archive.values || archive.values->GetCount() == 0)
        return;
    fRecords.RemoveAllItems();
    fRecords.AppendArray(*archive.values);
}

void CPFormViewArrayDataSaver::SaveArchives(ConstStringPtr baseKey)
{
    const uint32_t count = CountArchives();
    CPPreferencesSource* source = GetSource();
    if (!source)
        return;
    source->SetInt(KeyWithSuffix(baseKey, kCountSuffix), int32_t(count));
    for (uint32_t n = 1; n <= count; ++n) {
        CPFormViewArrayDataArchive archive;
        fArchives.GetItem(n, archive);
        if (!archive.values)
            continue;
        const std::vector<uint8_t> bytes = CPEncodeFormDataArchive(archive.name, *archive.values);
        source->SetData(ArchiveKey(baseKey, n), bytes);
    }
}

void CPFormViewArrayDataSaver::LoadArchives(ConstStringPtr baseKey)
{
    RemoveAllArchives();
    CPPreferencesSource* source = GetSource();
    if (!source)
        return;
    int32_t count = 0;
    source->GetInt(KeyWithSuffix(baseKey, kCountSuffix), 0, count);
    for (int32_t n = 1; n <= count; ++n) {
        const std::optional<std::vector<uint8_t>> bytes = source->GetData(ArchiveKey(baseKey, uint32_t(n)));
        if (!bytes)
            continue;
        auto values = std::make_unique<CPFormViewArrayDataItems>(5);
        CPFormViewArrayDataArchive archive;
        CPDecodeFormDataArchive(*bytes, archive.name, *values);
        archive.values = values.get();
        fArchives.AddItem(archive);
        values.release();
    }
}
