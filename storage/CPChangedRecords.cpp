/*
 * Collects changed ids and hands them to the writer at once or when the last hold ends; the ids
 * are dropped only after the writer returns true, so false or an exception keeps them.
 */
#include "storage/CPChangedRecords.h"

#include "core/CPException.h"

#include <cstring>

void CPChangedRecords::Changed(ResID id)
{
    fChanged.insert(id);
    if (fHolds == 0)
        WriteNow();
}

void CPChangedRecords::Write()
{
    if (!fChanged.empty() && fWriter(fChanged))
        fChanged.clear();
}

void CPChangedRecords::WriteNow() noexcept
{
    try {
        Write();
    } catch (...) {
        CPReportCaughtException();
    }
}

void CPChangedRecordsHold::Release() noexcept
{
    if (!fRecords)
        return;
    CPChangedRecords& records = *fRecords;
    // Cleared before the count drops, so that the destructor after an early Release does not lower
    // it twice.
    fRecords = nullptr;
    if (--records.fHolds == 0)
        records.WriteNow();
}

void CPChangedRecords::NoteAsOpened(ResID id, const void* bytes, size_t size)
{
    const auto* first = static_cast<const unsigned char*>(bytes);
    fOpened[id].assign(first, first + size);
}

bool CPChangedRecords::IsAsOpened(ResID id, const void* bytes, size_t size) const
{
    const auto it = fOpened.find(id);
    return it != fOpened.end() && it->second.size() == size &&
           (size == 0 || std::memcmp(it->second.data(), bytes, size) == 0);
}
