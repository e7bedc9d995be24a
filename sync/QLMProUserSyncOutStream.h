// The journal stream: what one event writes is gathered in memory and goes to
// the end of "Journal.xmd" in one synced write when the stream commits (or
// goes away), so the journal ends with whole events only.
#pragma once

#include "core/CPStream.h"

#include <string>
#include <utility>

class QLMProUserFolderSynchronizer;

// A stream over a growing text in memory.
class QLMSyncBufferStream : public CPStream {
public:
    QLMSyncBufferStream() = default;
    explicit QLMSyncBufferStream(std::string bytes) : fPending(std::move(bytes)) {}
    const std::string& Bytes() const { return fPending; }
    void Clear() { fPending.clear(); fMarker = 0; }

    void SetMarker(int32_t offset, uint8_t mode) override;
    uint32_t GetMarker() override { return fMarker; }
    void SetLength(uint32_t length) override;
    uint32_t GetLength() override { return uint32_t(fPending.size()); }
    void Write(const void* source, uint32_t& count) override;
    void Read(void* destination, uint32_t& count) override;

protected:
    std::string fPending;
    uint32_t fMarker = 0;
};

class QLMProUserSyncOutStream : public QLMSyncBufferStream {
public:
    // Makes the journal when missing (clearing the dirty flag then).
    explicit QLMProUserSyncOutStream(QLMProUserFolderSynchronizer& owner);
    ~QLMProUserSyncOutStream() override;
    QLMProUserSyncOutStream(const QLMProUserSyncOutStream&) = delete;
    QLMProUserSyncOutStream& operator=(const QLMProUserSyncOutStream&) = delete;

    // Appends what was written since the last commit; false (logged) when the
    // journal cannot take it, the gathered bytes then dropped.
    bool Commit();
    // The journal's length after the last commit.
    uint32_t GetJournalLength() const { return fJournalLength; }
    void Write(const void* source, uint32_t& count) override;

private:
    QLMProUserFolderSynchronizer& fOwner;
    uint32_t fJournalLength = 0;
};
