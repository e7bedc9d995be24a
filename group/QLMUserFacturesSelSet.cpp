/*
 * Converts between a selection held in memory as a fixed structure and its stored form, a criteria
 * stream whose length varies. Reading parses the stream into a fresh selection; adding and
 * replacing share StoreStream, which builds the stream and hands it to a callback that does the
 * actual storing. The set's fixed record size is lifted around each raw access.
 */
#include "group/QLMUserFacturesSelSet.h"

#include "core/CPHandle.h"
#include "group/QLMUserPreferences.h"

namespace {

constexpr QLMUserSetLabels kLabels{36, 37};

// Records of any length while it lives: the stream is neither cut nor padded.
class AnyLength {
public:
    explicit AnyLength(CPResourceSet& set) : fSet(set), fSize(set.GetRecordSize()) { set.SetRecordSize(-1); }
    // The former size comes back however the scope is left, an exception included.
    ~AnyLength() { fSet.SetRecordSize(fSize); }
    AnyLength(const AnyLength&) = delete;
    AnyLength& operator=(const AnyLength&) = delete;

private:
    CPResourceSet& fSet;
    int32_t fSize;
};

} // namespace

QLMUserFacturesSelSet::QLMUserFacturesSelSet(QLMUserPreferences* group, CPResourceStorage* storage,
                                             CPResourceSet* indexes)
    : QLMUserSortableSet_T<QLMFacturesSelMask>(group, kLabels, storage, CPFourCC("FSEL"), indexes,
                                               kQLMFacturesSelOrderId)
{
}

uint32_t QLMUserFacturesSelSet::GetResourceSize(ResID) { return uint32_t(sizeof(QLMFacturesSelMask)); }

uint32_t QLMUserFacturesSelSet::ReadRecord(ResID id, QLMFacturesSelMask& mask)
{
    QLMFacturesSelMask read;
    QLMFacturesSelMask::Init(read);
    {
        AnyLength any(*this);
        CPDataFormat format;
        const std::vector<unsigned char> bytes = ReadStoredResource(id, format);
        CPStackHandle stream(CPNewHandleWithData(bytes.data(), bytes.size()));
        if (GetGroup())
            QLMFacturesSelMask::ReadCriteria(read, stream.GetHandle(), format, *GetGroup());
    }
    // Assigned last, so an exception while reading leaves the caller's mask untouched. Without a
    // group the criteria are not read and the mask gets its initial state.
    mask = read;
    return uint32_t(sizeof mask);
}

template <class Store>
void QLMUserFacturesSelSet::StoreStream(const QLMFacturesSelMask& mask, Store store)
{
    if (!GetGroup())
        return;
    const CPDataFormat format = GetDataFormat();
    Handle written = nullptr;
    // The stream is complete before the set is touched, so a refusal here stores nothing.
    if (!QLMFacturesSelMask::WriteCriteria(mask, written, format, *GetGroup()))
        return;
    CPStackHandle stream(written);
    AnyLength any(*this);
    // The pointer must stay valid while the callback uses it. Locals are destroyed in reverse
    // order, so the lock goes before the handle it holds.
    CPHandleLock lock(stream.GetHandle());
    store(format, lock.GetPtr(), int32_t(CPGetHandleSize(stream.GetHandle())));
}

void QLMUserFacturesSelSet::WriteRecord(ResID id, const QLMFacturesSelMask& mask)
{
    StoreStream(mask, [&](const CPDataFormat& format, const void* bytes, int32_t size) {
        WriteResourceRaw(id, format, bytes, size);
    });
}

void QLMUserFacturesSelSet::AddRecord(ResID id, StringPtr name, const QLMFacturesSelMask& mask, int16_t* outPosition)
{
    StoreStream(mask, [&](const CPDataFormat& format, const void* bytes, int32_t size) {
        StoreNewResource(id, format, name, bytes, size, outPosition);
    });
}
