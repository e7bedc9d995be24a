// OFX statements, the SGML form (values without closing tags) and the XML
// form, also written on one line: the file is walked line by line, a line
// ending at a line break or before a tag, and tags are looked for as text,
// each search bounded by the closing tag of the aggregate around it.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "storage/CPTabCrStream.h"

#include <memory>
#include <span>
#include <string_view>

struct QLMOFXStatement {
    Str255 accountId = {0};
    Str255 accountType = {0};
    // The statement's currency (CURDEF) in reading order, 0 when not given.
    uint32_t currency = 0;
};

struct QLMOFXTransaction {
    CPDate date = 0;
    Str255 name = {0};
    double amount = 0;
    Str255 checkNumber = {0};
    Str255 memo = {0};
};

inline void InitOFXStatement(QLMOFXStatement& s) { s = QLMOFXStatement(); }
inline void InitOFXTransaction(QLMOFXTransaction& t) { t = QLMOFXTransaction(); }

class QLMOFXReader {
public:
    enum : int16_t { kBank = 1, kCreditCard = 2 };

    // utf8: the file's byte-order mark said UTF-8, whatever its header names.
    explicit QLMOFXReader(CPFormattedStream& source, bool utf8 = false);

    static bool Detect(CPFormattedStream& stream);

    bool SeekTag(std::string_view tag, std::string_view stopTag);
    bool ReadTagValue(std::string_view tag, std::string_view stopTag, StringPtr value, bool restore);
    bool ReadTagDate(std::string_view tag, std::string_view stopTag, CPDate& date, bool restore);
    bool ReadTagAmount(std::string_view tag, std::string_view stopTag, double& amount, bool restore);

    bool ReadSignOn();
    bool NextMessageSet(int16_t& kind);
    bool ReadStatementHeader(int16_t kind, QLMOFXStatement& statement);
    bool ReadTransaction(QLMOFXTransaction& transaction);
    bool ReadLedgerBalance(double& balance);
    bool EndStatement(int16_t kind);

private:
    // The charset of the file's texts, from its header.
    enum class Charset : uint8_t { kUnknown, kUTF8, kWindows };
    void NoteCharset(std::string_view line);
    static void DecodeValue(std::string_view raw, Charset charset, StringPtr value);
    void ValueOfLine(ConstStringPtr line, std::string_view tag, StringPtr value) const;
    static void DateOfValue(ConstStringPtr value, CPDate& date);
    static void AmountOfValue(StringPtr value, double& amount);
    // Several tags' values in one walk of the lines up to the one holding
    // stopTag (or the end), each as ReadTagValue would find it alone; the
    // marker comes back where it was.
    struct Wanted {
        std::string_view tag;
        StringPtr value;
        bool found = false;
        uint32_t end = 0; // where the line that holds it ends
    };
    void ReadTagValues(std::span<Wanted> wanted, std::string_view stopTag);

    // One line, split before a second tag that follows the first at once;
    // false when nothing was left to read.
    bool ReadLine(StringPtr line, bool& atEnd);
    std::string_view MessageSetEnd(int16_t kind) const;
    void ReadCurrency(std::string_view stopTag, QLMOFXStatement& statement);

    CPFormattedStream* fStream;
    int16_t fVersion = 0;
    Charset fCharset = Charset::kUnknown;
    // The opening read met the end, no line holding "<OFX>" or "</OFX>", every
    // line whole and without a second tag: SeekTag can find no "<OFX>".
    bool fWithoutOFXTag = false;
    // The lines read last, by where they start: every tag of a transaction
    // is looked for from its start again, so its few lines are read many
    // times over (the stream does not change while it is read).
    struct RememberedLine {
        const CPFormattedStream* stream = nullptr;
        uint32_t start = 0;
        uint32_t next = 0;
        bool atEnd = false;
        Str255 text;
    };
    static constexpr size_t kRememberedLines = 32;
    std::unique_ptr<RememberedLine[]> fRemembered = std::make_unique<RememberedLine[]>(kRememberedLines);
};

// Whether pattern occurs in text, ASCII case ignored.
bool QLMContainsTag(std::string_view text, std::string_view pattern);
