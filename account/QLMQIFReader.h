// QIF files read line by line into an account block, transactions and
// their splits: a detector whose pre-scan decides where payee, label and
// number go, the charset and the order of dates, and the reading
// operations that a caller drives in a fixed loop. It writes nothing.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "storage/CPFormattedStream.h"

struct QLMQIFAccount {
    Str255 name = {0};
    Str255 typeText = {0};
    CPDate balanceDate = 0;
    bool hasBalance = false;
    double balance = 0;
};

struct QLMQIFTransaction {
    CPDate date = 0;
    Str255 payee = {0};
    Str255 label = {0};
    double amount = 0;
    unsigned char number[8] = {0};
    Str255 address = {0};
    Str255 category = {0};
    bool investment = false;
    uint8_t action = 0;
    Str255 security = {0};
    double quantity = 0;
    double price = 0;
    double commission = 0;
};

struct QLMQIFSplit {
    Str255 memo = {0};
    double amount = 0;
    Str255 category = {0};
};

inline void InitQIFAccount(QLMQIFAccount& a) { a = QLMQIFAccount(); }
inline void InitQIFTransaction(QLMQIFTransaction& t) { t = QLMQIFTransaction(); }
inline void InitQIFSplit(QLMQIFSplit& s) { s = QLMQIFSplit(); }

class QLMQIFReader {
public:
    enum : uint8_t { kModeStandard = 1, kModeLabelInNumber = 3, kModeLabelInPayee = 4 };
    enum : uint8_t { kCharsetWindows = 1, kCharsetUTF8 = 2 };
    // The account types of the lists: their records are no transactions.
    static bool IsListType(int16_t type) { return type >= 7 && type <= 10; }

    QLMQIFReader(CPFormattedStream& stream, uint8_t mode, uint8_t charset, bool swapDayMonth);

    // Whether the first field begins with "!" (after UTF-8's byte-order mark,
    // which makes charset UTF-8); with mode given, the pre-scan fills the
    // outputs that it finds. The stream is left at its start.
    static bool Detect(CPFormattedStream& stream, int16_t* type, uint8_t* mode, uint8_t* charset,
                       bool* swapDayMonth, bool* investment);
    static int16_t AccountTypeFromName(ConstStringPtr text);

    // 1 header, 2 "!Option:", 3 anything else; false at the end. Consumes nothing.
    bool NextLineKind(int16_t& kind);
    // 0 not a header, 1 "!" alone, 2 "!Type:" or "!Option:" (rest after it), 3 account, 4 other.
    int16_t ReadHeader(StringPtr rest);
    // A header line of the reading loop, read as ReadHeader answers it: a
    // "!Type:" line's section type into type, an account block into account
    // (accountRead when it was read to its end).
    int16_t ReadHeaderRecord(int16_t& type, QLMQIFAccount& account, bool& accountRead);
    bool ReadAccount(QLMQIFAccount& account);
    bool SkipOption();
    bool ScanTransaction(int16_t type, uint8_t& mode, uint8_t& charset, bool& investment, bool& splitFollows,
                         bool& monthFirst);
    // A date or number that does not read raises "Date incorrecte !" or
    // "Montant incorrect !" (list 258), an empty number line too; so does a
    // record without a date, the stream left after its first line. A "^"
    // alone gives a transaction without a date: no transaction. The file
    // ending inside a record (or a split, or an account block) raises
    // "Fichier coupé au milieu d'un enregistrement !".
    bool ReadTransaction(int16_t type, QLMQIFTransaction& transaction, bool& splitFollows, bool& openingBalance);
    bool ReadSplit(QLMQIFSplit& split, bool& moreSplits);

private:
    // The next non-empty line converted to Mac Roman; start is where it began.
    bool NextLine(StringPtr line, uint32_t& start, uint8_t charset);
    void PutBack(uint32_t start) { fStream.SetMarker(int32_t(start), kCPFromStart); }

    CPFormattedStream& fStream;
    uint8_t fMode;
    uint8_t fCharset;
    bool fSwapDayMonth;
};

// A number as a QIF line writes it, its thousands grouped by points or
// commas before its decimal separator; refused (false, with a beep) when
// empty or holding another character than a number's.
bool QLMQIFParseAmount(ConstStringPtr text, double& value);
bool QLMQIFParseQuantity(ConstStringPtr text, double& value);
