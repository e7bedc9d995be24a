/*
 * Gathers event bytes in memory and appends them to the journal in one piece. Constructing the out
 * stream creates the journal if needed and removes a closing tag, so that new events land inside
 * the root element. Writes then go to the buffer and mark the owner as dirty, and Commit, called
 * at the latest by the destructor, moves the buffer to the end of the file.
 */
#include "sync/QLMProUserSyncOutStream.h"

#include "core/CPException.h"
#include "storage/CPFileStream.h"
#include "sync/QLMProUserFolderSynchronizer.h"

#include <algorithm>
#include <cstring>

void QLMSyncBufferStream::SetMarker(int32_t offset, uint8_t mode)
{
    int64_t at = offset;
    if (mode == kCPFromEnd)
        at = int64_t(fPending.size()) + offset;
    else if (mode == kCPFromMark)
        at = int64_t(fMarker) + offset;
    fMarker = uint32_t(std::clamp<int64_t>(at, 0, int64_t(fPending.size())));
}

void QLMSyncBufferStream::SetLength(uint32_t length)
{
    fPending.resize(length);
    fMarker = std::min(fMarker, length);
}

// Overwrites from the marker and grows only past the end: 5 bytes written at 8 in a buffer of 10
// make it 13 long.
void QLMSyncBufferStream::Write(const void* source, uint32_t& count)
{
    if (fMarker + count > fPending.size())
        fPending.resize(fMarker + count);
    std::memcpy(fPending.data() + fMarker, source, count);
    fMarker += count;
}

void QLMSyncBufferStream::Read(void* destination, uint32_t& count)
{
    // The caller gets back the count really read, 0 at the end.
    count = std::min<uint32_t>(count, uint32_t(fPending.size()) - fMarker);
    std::memcpy(destination, fPending.data() + fMarker, count);
    fMarker += count;
}

QLMProUserSyncOutStream::QLMProUserSyncOutStream(QLMProUserFolderSynchronizer& owner) : fOwner(owner)
{
    // True means a journal just created, still without events.
    if (owner.SynchronizeOutOpenStream())
        owner.fDirty = false;
    try {
        CPFileStream file(owner.GetJournalSpec());
        if (!file.Exists())
            return;
        file.Open(kCPReadWritePermission);
        fJournalLength = file.GetLength();
        // A journal closed but not renamed takes events again: its closing tag goes.
        static constexpr char kFooter[] = "</XMD>\r";
        constexpr uint32_t footer = sizeof kFooter - 1;
        if (fJournalLength >= footer) {
            char tail[footer];
            file.SetMarker(int32_t(fJournalLength - footer), kCPFromStart);
            file.ReadBytes(tail, footer);
            if (std::memcmp(tail, kFooter, footer) == 0) {
                fJournalLength -= footer;
                file.SetLength(fJournalLength);
                file.Flush();
            }
        }
        file.Close();
    } catch (...) {
    }
}

QLMProUserSyncOutStream::~QLMProUserSyncOutStream() { Commit(); }

void QLMProUserSyncOutStream::Write(const void* source, uint32_t& count)
{
    QLMSyncBufferStream::Write(source, count);
    fOwner.fDirty = true;
}

bool QLMProUserSyncOutStream::Commit()
{
    // Makes a second Commit, or the destructor after one, leave the file alone.
    if (fPending.empty())
        return true;
    // Emptied before writing, so the same bytes are never appended twice.
    const std::string bytes = std::move(fPending);
    Clear();
    try {
        CPFileStream file(fOwner.GetJournalSpec());
        file.Open(kCPReadWritePermission);
        file.SetMarker(0, kCPFromEnd);
        file.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        file.Flush();
        fJournalLength = file.GetLength();
        file.Close();
    } catch (...) {
        fOwner.Log("Problème de création du journal d'événements ^1", {"Journal.xmd"});
        return false;
    }
    return true;
}
