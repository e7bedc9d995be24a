// The room a document's resource file has left (its map's 16-bit offsets
// hold about 5,400 records and 64 KB of names in all), so that a benchmark
// sizes itself to what the file holds, and says so, instead of being refused.
#pragma once

#include "documents/MacResourceStorage.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <functional>

struct BenchRoom {
    uint32_t records = 0;
    uint32_t nameBytes = 0;
};

inline BenchRoom BenchRoomOf(CPResourceStorage* storage)
{
    BenchRoom room;
    if (auto* mac = dynamic_cast<MacResourceStorage*>(storage))
        if (MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(mac->GetRefNum())))
            file->GetRoom(room.records, room.nameBytes);
    return room;
}

// Whether that many more records with names of that many bytes in all (a
// name its length and one) fit, a fiftieth of the room spared for the
// records the program keeps beside them (orders, settings).
inline bool BenchFits(const BenchRoom& room, uint64_t records, uint64_t nameBytes)
{
    return records + room.records / 50 <= room.records && nameBytes + room.nameBytes / 50 <= room.nameBytes;
}

// The largest size up to asked whose records fit (need answers the records
// and name bytes of a size); says so when it is less than asked.
inline int BenchSizeToRoom(const BenchRoom& room, int asked, const char* what,
                           const std::function<void(int, uint64_t&, uint64_t&)>& need)
{
    int size = asked;
    for (; size > 0; --size) {
        uint64_t records = 0, nameBytes = 0;
        need(size, records, nameBytes);
        if (BenchFits(room, records, nameBytes))
            break;
    }
    if (size < asked)
        std::printf("%s: %d asked, the file has room for %u more records and %u bytes of names: sized to %d\n", what,
                    asked, room.records, room.nameBytes, size);
    return size;
}
