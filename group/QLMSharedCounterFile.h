// The shared counter file: the next quote, delivery-note and invoice numbers
// of every workstation of a business, as tab/CR records "Devis", "BL" and
// "Facture" with a decimal number each. Every access holds an fcntl lock on
// the file (exclusive for a write and for the whole read-increment-write of
// a take), which network file systems honour too: two workstations never
// take the same number. A write replaces the file whole under the lock, so
// that a stop at any point leaves the old numbers or the new ones.
#pragma once

#include "core/CPFilePath.h"

#include <cstdint>
#include <string>
#include <string_view>

// The three counters, by kind 1 quote, 2 delivery note, 3 invoice.
struct QLMPieceCounters {
    int32_t devis = 1;
    int32_t bl = 1;
    int32_t facture = 1;
    // Null for any other kind.
    int32_t* Of(int16_t kind);
};

class QLMSharedCounterFile {
public:
    explicit QLMSharedCounterFile(const CPFileSpec& spec) : fSpec(spec) {}

    // Creates the empty file, type 'TEXT', creator 'ttxt'.
    bool Create();
    bool Read(QLMPieceCounters& out);
    bool Write(const QLMPieceCounters& counters);
    // Reads, hands out the kind's number and rewrites the file, under one
    // exclusive lock. Another kind hands out nothing and rewrites the file
    // unchanged; outNumber is then left alone.
    bool Take(int16_t kind, int32_t& outNumber);

    // The file's text and back. Records may come in any order, names compare
    // ignoring case, other names are skipped, missing ones stay at 1; a name
    // without its number fails.
    static bool Parse(std::string_view text, QLMPieceCounters& out);
    static std::string Format(const QLMPieceCounters& counters);

private:
    CPFileSpec fSpec;
};
