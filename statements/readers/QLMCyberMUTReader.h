// The CyberMUT/FilBanque export (order 13): a tagged-line file, one value a
// line whose first character names it, made of account blocks each
// followed by its operations. Read on the tab stream with its own calls.
#pragma once

#include "statements/readers/QLMStatementReader.h"

#include <functional>

struct QLMCyberMUTHeader : QLMStatementHeader {
    // 0 unknown, 1 current account, 2 card outstanding, 3 deposit.
    uint8_t kind = 0;
    double initialBalance = 0;
};

struct QLMCyberMUTLine : QLMStatementLine {
    // The amount in the operation's own currency.
    double currencyAmount = 0;

    void Clear() { *this = QLMCyberMUTLine(); }
};

// What a reading of the whole file hands out, block after block.
struct QLMCyberMUTVisitor {
    std::function<void(const QLMCyberMUTHeader&)> block;
    std::function<void(const QLMCyberMUTHeader&, const QLMCyberMUTLine&)> operation;
    // The block's "]" was read (not called for a block the file cuts short).
    std::function<void(const QLMCyberMUTHeader&)> blockEnd;
};

class QLMCyberMUTReader {
public:
    explicit QLMCyberMUTReader(CPFormattedStream& stream) : fStream(stream) {}

    // The first field is one of the format lines; never raises; the stream
    // is left at its start.
    static bool Detect(CPFormattedStream& stream);
    // From the start, the format line and two more; false when the file has fewer.
    bool ReadFileHeader();
    // The block's lines up to "|" (operations follow) or "]" (none). The
    // header keeps what the block does not set.
    bool ReadAccount(QLMCyberMUTHeader& header, bool& noOperations);
    // One operation up to "|" (another follows) or "]" (the account ends).
    bool ReadOperation(QLMCyberMUTLine& line, bool& lastOperation);
    // Lines up to the next "]"; false at the end.
    bool SkipAccount();

    // The file in its calling order: the blocks of kinds 1 to 3 with their
    // operations, the others passed over.
    void ReadFile(const QLMCyberMUTVisitor& visitor);

private:
    // The next line that is not empty, as Mac Roman text; false at the end.
    bool NextLine(StringPtr text);

    CPFormattedStream& fStream;
};
