// Turns what a layout's reader delivers into lines of the downloaded
// statement list: appended to the list's stream, inserted among the
// module's lines, the newest imported date kept so that an overlapping file
// adds only what is new, and the balance the bank states recorded.
#pragma once

#include "statements/import/QLMStatementLayouts.h"
#include "statements/readers/QLMStatementReader.h"

#include <string>
#include <string_view>

class CPFormattedStream;
class CPStream;
class QLMCompteTelBase;
struct QLMInternetDataItem;
struct QLMCyberMUTHeader;
struct QLMCyberMUTLine;

// The options of a QIF reading.
struct QLMQIFOptions {
    int16_t type = 1;
    uint8_t mode = 1;
    uint8_t charset = 1;
    bool swapDayMonth = false;
};

class QLMStatementConverter {
public:
    QLMStatementConverter(QLMCompteTelBase& module, CPStream& list, bool interactive);

    // The skeleton shared by the layouts, with the layout's rules.
    void Convert(QLMStatementReader& reader, const QLMStatementLayout& layout);
    void ConvertQIF(CPFormattedStream& stream, const QLMQIFOptions& options);
    // A file that no layout recognised, read as QIF: when nothing comes of
    // it the user is told so, not asked for the balance.
    void ConvertUnrecognised(CPFormattedStream& stream, const QLMQIFOptions& options)
    {
        fUnrecognised = true;
        ConvertQIF(stream, options);
    }
    // utf8: the file's byte-order mark said UTF-8.
    void ConvertOFX(CPFormattedStream& stream, bool utf8 = false);
    // The account blocks of a CyberMUT/FilBanque export, each checked alone.
    void ConvertCyberMUT(CPFormattedStream& stream);

    // Lines written to the list.
    int32_t CountWritten() const { return fWritten; }
    // Operation lines passed over, dated on or before the last import's date
    // (the filter date, 0 when none).
    int32_t CountPassedOver() const { return fPassedOver; }
    CPDate GetFilterDate() const { return fL0; }
    // The file read: a refusal names it and the line its stream stands at.
    void SetSource(const std::string& utf8Name, CPStream& stream);
    // Refuses the file for the reason, with the line its reading reached and the file's name.
    [[noreturn]] void Refuse(ConstStringPtr reason) const;

private:
    bool AccountAccepted(ConstStringPtr fileAccount, bool insideLabel) const;
    // Whether the line is dated on or before the last import, counted so.
    bool PassedOver(CPDate date);
    // Written unless dated on or before the last import; L follows. The
    // reference the line ends with (given or found in the label) in
    // finalReference when asked.
    bool WriteOperation(CPDate date, ConstStringPtr label, double amount, ConstStringPtr reference,
                        bool findCheque = true, StringPtr finalReference = nullptr);
    // A record of the activity export: its amount and its commission, each
    // a line when not zero, then its balance.
    void WriteActivityRecord(const QLMStatementLine& line);
    void WriteCard(CPDate date, ConstStringPtr label, double amount, ConstStringPtr card);
    void Append(QLMInternetDataItem& item);
    // An amount the list keeps as read: finite, 2^53 smallest units at most;
    // else the import is refused, told with the line and the file.
    double Kept(double amount);
    void Balance(CPDate date, double balance);
    void EndImport(bool ask, bool statedBalance);
    // An amount of the given currency in the account's, through the group's
    // main currency; unchanged when the currency is not given, not known to
    // the group or the account's own.
    double InAccountCurrency(uint32_t currency, double amount) const;
    bool KnownCurrency(uint32_t currency) const;
    // A block's operation in the account's currency: its second amount when
    // the block is in another currency than the account's.
    double BlockAmount(const QLMCyberMUTHeader& header, const QLMCyberMUTLine& line) const;

    QLMCompteTelBase& fModule;
    CPStream& fList;
    bool fInteractive;
    CPDate fL0 = 0;
    CPDate fL = 0;
    int32_t fWritten = 0;
    int32_t fPassedOver = 0;
    bool fUnrecognised = false;
    std::string fSourceName;
    CPStream* fSource = nullptr;
};
